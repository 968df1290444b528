-- Birch hollow, location 29 on the fourth island: A quiet hollow among the birches, and little room in it. It asks to
-- run 4 lifts of any kind, run 7 hotels of any kind, gather 74500 coins. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location29: the shared round did not load: " .. tostring(round))

round.play{
    location = "location29",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 265,
    goals = {
        {name = "any_lifts", icon = "icon_worker", target = 4},
        {name = "any_hotels", icon = "icon_worker", target = 7},
        {name = "money", icon = "icon_coin", target = 74500},
    },
}
