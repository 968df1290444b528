-- Polar gardens, location 32 on the fourth island: Ice sculptures in every corner, and buyers for every shop. It asks
-- to welcome 69 tourists, repair 4 breakdowns, gather 79000 coins. The round the locations share (location_round.lua)
-- gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location32: the shared round did not load: " .. tostring(round))

round.play{
    location = "location32",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 280,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 69},
        {name = "repairs", icon = "icon_material", target = 4},
        {name = "money", icon = "icon_coin", target = 79000},
    },
}
