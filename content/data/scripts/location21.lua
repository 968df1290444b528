-- Sled valley, location 21 on the third island: A long valley where the sledges race past the shops. It asks to run 6
-- hotels of any kind, run 6 shops of any kind, gather 62500 coins. The round the locations share (location_round.lua)
-- gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location21: the shared round did not load: " .. tostring(round))

round.play{
    location = "location21",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 225,
    goals = {
        {name = "any_hotels", icon = "icon_worker", target = 6},
        {name = "any_shops", icon = "icon_worker", target = 6},
        {name = "money", icon = "icon_coin", target = 62500},
    },
}
