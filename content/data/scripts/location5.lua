-- The fifth location's script, Sunny slope. The level calls Initialize at every start (the first and each restart,
-- after the level's numbers were zeroed), OnTimer once a second of play and OnRepairComplete for each repair.
--
-- The long slope pays well: it asks for twenty-four tourists, two repairs and 30000 coins. Its completion reveals
-- the first island's building on the map, whose end calls OnLevelComplete: Grandpa's second quest begins there.

local repairs = 0
local completed = false

local GOALS = {
    {name = "tourists", icon = "icon_tourist", target = 24, reached = function() return get_param("cur_tourist") end},
    {name = "repairs", icon = "icon_material", target = 2, reached = function() return repairs end},
    {name = "money", icon = "icon_coin", target = 30000, reached = function() return get_param("money") end},
}

-- The lots of the material and worker pages: count, price, seconds (the bonus lot only after research).
local function configure_supplies()
    material_config(0, 10, 140, 6.0)
    material_config(1, 25, 308, 10.0)
    material_config(2, 60, 672, 16.0)
    material_config(3, 90, 700, 12.0)
    worker_config(0, 1, 210, 5.0)
    worker_config(1, 2, 392, 8.0)
    worker_config(2, 4, 728, 12.0)
end

function Initialize()
    load_xml("location5_settings")
    for _, goal in ipairs(GOALS) do
        set_task(goal.name, goal.icon, goal.target, 1, "goals/location5/" .. goal.name)
    end
    configure_supplies()
    repairs = 0
    completed = false
    log("location5: initialised")
end

function OnRepairComplete(building)
    repairs = repairs + 1
end

-- Once a second of play: the goals follow the resort, and the level completes once every one is met.
function OnTimer(seconds)
    for _, goal in ipairs(GOALS) do
        modify_task(goal.name, goal.reached())
    end
    if not completed and is_level_completed() then
        completed = true
        log("location5: every goal is met")
        level_complete()
    end
end

-- The map calls it once it has revealed the building that the first five locations earned.
function OnLevelComplete()
    quest_add("grand_hotel")
end
