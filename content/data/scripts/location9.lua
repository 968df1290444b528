-- Ice falls, location 9 on the second island: The frozen falls draw sightseers, and now and then one slips into the
-- pool. It asks to run 4 hotels of any kind, run 4 shops of any kind, gather 44500 coins. The round the locations
-- share (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location9: the shared round did not load: " .. tostring(round))

round.play{
    location = "location9",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 165,
    goals = {
        {name = "any_hotels", icon = "icon_worker", target = 4},
        {name = "any_shops", icon = "icon_worker", target = 4},
        {name = "money", icon = "icon_coin", target = 44500},
    },
}
