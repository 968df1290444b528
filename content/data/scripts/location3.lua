-- The third location's script, Frozen lake: a location played for its goals alone, by the round the locations
-- share (location_round.lua), which gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete.
--
-- Tourists fall through the ice now and then: the lake asks for a resort of sixteen tourists, three shops and 14000
-- coins. The ice thins as the day goes on: from five minutes of play the lake's random events (a tourist through
-- the ice, a breakdown) may come, long before the medal times have passed.

local round = using("location_round")
assert(type(round) == "table", "location3: the shared round did not load: " .. tostring(round))

round.play{
    location = "location3",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 120,
    random_from = 300,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 16},
        {name = "shops", icon = "icon_worker", target = 3},
        {name = "money", icon = "icon_coin", target = 14000},
    },
}

-- The first pass of the lake begins the instructor's card evening; a later pass, while the invitation is still
-- open, has the instructor ask again.
function OnLevelComplete()
    local step = quest_get_progress("lodge_cards")
    if step == "" then
        quest_add("lodge_cards")
    elseif step ~= "done" then
        quest_check("lodge_cards")
    end
end
