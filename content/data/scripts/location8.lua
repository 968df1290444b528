-- Fir forest, location 8 on the second island: The forest leaves clearings only: plan every plot. It asks to welcome
-- 33 tourists, repair 2 breakdowns, gather 43000 coins. The round the locations share (location_round.lua) gives the
-- level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location8: the shared round did not load: " .. tostring(round))

round.play{
    location = "location8",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 160,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 33},
        {name = "repairs", icon = "icon_material", target = 2},
        {name = "money", icon = "icon_coin", target = 43000},
    },
}
