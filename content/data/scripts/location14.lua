-- Cloud terrace, location 14 on the second island: A high slope with the best view of the island. It asks to welcome
-- 42 tourists, repair 2 breakdowns, gather 52000 coins. The round the locations share (location_round.lua) gives the
-- level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location14: the shared round did not load: " .. tostring(round))

round.play{
    location = "location14",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 190,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 42},
        {name = "repairs", icon = "icon_material", target = 2},
        {name = "money", icon = "icon_coin", target = 52000},
    },
}
