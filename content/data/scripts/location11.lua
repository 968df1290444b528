-- Twin lakes, location 11 on the second island: Two lakes and a narrow road between them. It asks to run 2 lifts of
-- any kind, run 4 hotels of any kind, gather 47500 coins. The round the locations share (location_round.lua) gives
-- the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location11: the shared round did not load: " .. tostring(round))

round.play{
    location = "location11",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 175,
    goals = {
        {name = "any_lifts", icon = "icon_worker", target = 2},
        {name = "any_hotels", icon = "icon_worker", target = 4},
        {name = "money", icon = "icon_coin", target = 47500},
    },
}
