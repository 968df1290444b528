-- Eagle rock, location 24 on the third island: A crag above the sea with a famous view. It asks to welcome 57
-- tourists, run 7 shops of any kind, gather 67000 coins. The round the locations share (location_round.lua) gives the
-- level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location24: the shared round did not load: " .. tostring(round))

round.play{
    location = "location24",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 240,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 57},
        {name = "any_shops", icon = "icon_worker", target = 7},
        {name = "money", icon = "icon_coin", target = 67000},
    },
}
