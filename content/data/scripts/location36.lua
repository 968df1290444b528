-- Storm plateau, location 36 on the fourth island: Storms wear down whatever stands on the plateau. It asks to
-- welcome 75 tourists, run 9 shops of any kind, gather 85000 coins. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location36: the shared round did not load: " .. tostring(round))

round.play{
    location = "location36",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 300,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 75},
        {name = "any_shops", icon = "icon_worker", target = 9},
        {name = "money", icon = "icon_coin", target = 85000},
    },
}
