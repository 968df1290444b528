-- Windy pass, location 13 on the second island: The wind wears the buildings out: keep the repair crews busy. It asks
-- to run 2 lifts of any kind, welcome 40 tourists, earn 270 coins a period. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location13: the shared round did not load: " .. tostring(round))

round.play{
    location = "location13",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 185,
    goals = {
        {name = "any_lifts", icon = "icon_worker", target = 2},
        {name = "tourists", icon = "icon_tourist", target = 40},
        {name = "income", icon = "icon_coin", target = 270},
    },
}
