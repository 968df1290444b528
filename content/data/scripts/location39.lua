-- Frozen fjord, location 39 on the fourth island: The fjord's ice carries the road; mind the holes in it. It asks to
-- run 9 hotels of any kind, run 9 shops of any kind, gather 89500 coins. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location39: the shared round did not load: " .. tostring(round))

round.play{
    location = "location39",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 315,
    goals = {
        {name = "any_hotels", icon = "icon_worker", target = 9},
        {name = "any_shops", icon = "icon_worker", target = 9},
        {name = "money", icon = "icon_coin", target = 89500},
    },
}
