-- Snowdrift plain, location 30 on the fourth island: A flat plain that the snow fills from end to end. It asks to
-- welcome 66 tourists, run 8 shops of any kind, gather 76000 coins. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location30: the shared round did not load: " .. tostring(round))

round.play{
    location = "location30",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 270,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 66},
        {name = "any_shops", icon = "icon_worker", target = 8},
        {name = "money", icon = "icon_coin", target = 76000},
    },
}
