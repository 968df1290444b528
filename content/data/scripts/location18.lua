-- Reindeer meadow, location 18 on the third island: A wide meadow: room for a village of cottages. It asks to welcome
-- 48 tourists, run 6 shops of any kind, gather 58000 coins. The round the locations share (location_round.lua) gives
-- the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location18: the shared round did not load: " .. tostring(round))

round.play{
    location = "location18",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 210,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 48},
        {name = "any_shops", icon = "icon_worker", target = 6},
        {name = "money", icon = "icon_coin", target = 58000},
    },
}
