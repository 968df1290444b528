-- The sixth location's script, Far island. The level calls Initialize at every start (the first and each restart,
-- after the level's numbers were zeroed), OnTimer once a second of play and OnRepairComplete for each repair.
--
-- The first location of the second island: thirty tourists, four shops and 40000 coins.

local repairs = 0
local completed = false

local GOALS = {
    {name = "tourists", icon = "icon_tourist", target = 30, reached = function() return get_param("cur_tourist") end},
    {name = "shops", icon = "icon_worker", target = 4, reached = function() return building_count("income_button_0") end},
    {name = "money", icon = "icon_coin", target = 40000, reached = function() return get_param("money") end},
}

-- The lots of the material and worker pages: count, price, seconds (the bonus lot only after research).
local function configure_supplies()
    material_config(0, 10, 150, 6.0)
    material_config(1, 25, 330, 10.0)
    material_config(2, 60, 720, 16.0)
    material_config(3, 90, 750, 12.0)
    worker_config(0, 1, 225, 5.0)
    worker_config(1, 2, 420, 8.0)
    worker_config(2, 4, 780, 12.0)
end

function Initialize()
    load_xml("location6_settings")
    for _, goal in ipairs(GOALS) do
        set_task(goal.name, goal.icon, goal.target, 1, "goals/location6/" .. goal.name)
    end
    configure_supplies()
    repairs = 0
    completed = false
    log("location6: initialised")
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
        log("location6: every goal is met")
        level_complete()
    end
end
