-- The fourth location's script, Rock garden: a location played for its goals alone, by the round the locations
-- share (location_round.lua), which gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete.
--
-- The rocks leave little room and slow the work cars: the garden asks for two lifts, twenty tourists and 18000
-- coins.

local round = using("location_round")
assert(type(round) == "table", "location4: the shared round did not load: " .. tostring(round))

round.play{
    location = "location4",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 130,
    -- The work cars pick their way between the rocks at this speed (100 on plain ground).
    car_speed = 70,
    goals = {
        {name = "lifts", icon = "icon_worker", target = 2},
        {name = "tourists", icon = "icon_tourist", target = 20},
        {name = "money", icon = "icon_coin", target = 18000},
    },
}
