-- North bay, location 26 on the fourth island: The last island's harbour, frozen for half the year. It asks to
-- welcome 60 tourists, repair 3 breakdowns, gather 70000 coins. The round the locations share (location_round.lua)
-- gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location26: the shared round did not load: " .. tostring(round))

round.play{
    location = "location26",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 250,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 60},
        {name = "repairs", icon = "icon_material", target = 3},
        {name = "money", icon = "icon_coin", target = 70000},
    },
}

-- The island's story: the note at its first location's first play, the talk and the letter after its last
-- location's first pass.
round.story(26, {opens = "island3_start"})
