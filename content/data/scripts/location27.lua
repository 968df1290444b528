-- Whale point, location 27 on the fourth island: Whale watchers and skiers share the cape. It asks to run 7 hotels of
-- any kind, run 7 shops of any kind, gather 71500 coins. The round the locations share (location_round.lua) gives the
-- level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location27: the shared round did not load: " .. tostring(round))

round.play{
    location = "location27",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 255,
    goals = {
        {name = "any_hotels", icon = "icon_worker", target = 7},
        {name = "any_shops", icon = "icon_worker", target = 7},
        {name = "money", icon = "icon_coin", target = 71500},
    },
}
