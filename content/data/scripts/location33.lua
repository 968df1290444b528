-- Wolf ridge, location 33 on the fourth island: A narrow ridge between rocks and the lake. It asks to run 8 hotels of
-- any kind, run 8 shops of any kind, gather 80500 coins. The round the locations share (location_round.lua) gives the
-- level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location33: the shared round did not load: " .. tostring(round))

round.play{
    location = "location33",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 285,
    goals = {
        {name = "any_hotels", icon = "icon_worker", target = 8},
        {name = "any_shops", icon = "icon_worker", target = 8},
        {name = "money", icon = "icon_coin", target = 80500},
    },
}
