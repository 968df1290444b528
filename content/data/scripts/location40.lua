-- Crown peak, location 40 on the fourth island: The crown of the bay: the greatest resort of them all. It asks to
-- welcome 81 tourists, earn 540 coins a period, repair 4 breakdowns. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location40: the shared round did not load: " .. tostring(round))

round.play{
    location = "location40",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 320,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 81},
        {name = "income", icon = "icon_coin", target = 540},
        {name = "repairs", icon = "icon_material", target = 4},
    },
}

-- The island's story: the note at its first location's first play, the talk and the letter after its last
-- location's first pass.
round.story(40, {closes = "island3"})
