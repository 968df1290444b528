-- Avalanche gully, location 23 on the third island: The snow slides now and then: repair what it breaks. It asks to
-- run 3 lifts of any kind, run 6 hotels of any kind, gather 65500 coins. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location23: the shared round did not load: " .. tostring(round))

round.play{
    location = "location23",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 235,
    goals = {
        {name = "any_lifts", icon = "icon_worker", target = 3},
        {name = "any_hotels", icon = "icon_worker", target = 6},
        {name = "money", icon = "icon_coin", target = 65500},
    },
}
