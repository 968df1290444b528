-- The second location's script, Pine ridge: a location played for its goals alone, by the round the locations
-- share (location_round.lua), which gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete.
--
-- Two hotels stand on the slope: the ridge asks for a lift that draws more tourists, a third hotel to house them,
-- and 8000 coins.

local round = using("location_round")
assert(type(round) == "table", "location2: the shared round did not load: " .. tostring(round))

round.play{
    location = "location2",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 110,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 10},
        {name = "lifts", icon = "icon_worker", target = 1},
        {name = "money", icon = "icon_coin", target = 8000},
    },
}

-- The first pass of the ridge begins grandpa's quest of the things its guests lost on the slope.
function OnLevelComplete()
    if quest_get_progress("lost_things") == "" then
        quest_add("lost_things")
    end
end
