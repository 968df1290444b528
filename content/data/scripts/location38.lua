-- Crown glacier, location 38 on the fourth island: The glacier of the crown: big, cold and rich. It asks to welcome
-- 78 tourists, repair 4 breakdowns, gather 88000 coins. The round the locations share (location_round.lua) gives the
-- level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location38: the shared round did not load: " .. tostring(round))

round.play{
    location = "location38",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 310,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 78},
        {name = "repairs", icon = "icon_material", target = 4},
        {name = "money", icon = "icon_coin", target = 88000},
    },
}
