-- Glacier foot, location 16 on the third island: The first slope of the glacier island; its guests want the newer
-- houses. It asks to welcome 45 tourists, earn 300 coins a period, repair 2 breakdowns. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location16: the shared round did not load: " .. tostring(round))

round.play{
    location = "location16",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 200,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 45},
        {name = "income", icon = "icon_coin", target = 300},
        {name = "repairs", icon = "icon_material", target = 2},
    },
}

-- The island's story: the note at its first location's first play, the talk and the letter after its last
-- location's first pass.
round.story(16, {opens = "island2_start"})
