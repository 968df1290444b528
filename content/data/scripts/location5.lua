-- The fifth location's script, Sunny slope: a location played for its goals, by the round the locations share
-- (location_round.lua), which gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete.
--
-- The long slope pays well: it asks for twenty-four tourists, two repairs and 30000 coins. Its completion reveals
-- the first island's building on the map, whose end calls OnLevelComplete: Grandpa's second quest begins there.

local round = using("location_round")
assert(type(round) == "table", "location5: the shared round did not load: " .. tostring(round))

round.play{
    location = "location5",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 140,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 24},
        {name = "repairs", icon = "icon_material", target = 2},
        {name = "money", icon = "icon_coin", target = 30000},
    },
}

-- The map calls it once it has revealed the building that the first five locations earned.
function OnLevelComplete()
    quest_add("grand_hotel")
end
