-- Lantern village, location 12 on the second island: The village wants shops of every kind. It asks to welcome 39
-- tourists, run 5 shops of any kind, gather 49000 coins. The round the locations share (location_round.lua) gives the
-- level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location12: the shared round did not load: " .. tostring(round))

round.play{
    location = "location12",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 180,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 39},
        {name = "any_shops", icon = "icon_worker", target = 5},
        {name = "money", icon = "icon_coin", target = 49000},
    },
}
