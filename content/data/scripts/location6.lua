-- The sixth location's script, Far island: a location played for its goals alone, by the round the locations share
-- (location_round.lua), which gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete.
--
-- The first location of the second island: thirty tourists, four shops and 40000 coins.

local round = using("location_round")
assert(type(round) == "table", "location6: the shared round did not load: " .. tostring(round))

round.play{
    location = "location6",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 150,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 30},
        {name = "shops", icon = "icon_worker", target = 4},
        {name = "money", icon = "icon_coin", target = 40000},
    },
}
