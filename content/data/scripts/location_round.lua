-- The round every location's script shares, run by the location's script through using("location_round"), which
-- returns the table below: the location's goals set at each start and followed once a second and after every
-- repair, the level completing once every goal is met, and the supply lots of the material and worker pages priced
-- from the first location's.
--
-- The work cars' speed is the game's for every car made from then on, so each location sets it as it loads, before
-- its start makes the cars: the location's own where its ground slows them, else the plain one.
--
-- A location whose play is only its goals hands its name, goals and price percentage to play(), which defines the
-- level's OnLoading, Initialize, OnTimer and OnRepairComplete; a location with more to do builds its own from new(),
-- load(), start(), follow(), repaired() and configure_supplies(). story() tells the islands' story at their first and
-- last locations.

local round = {}
round.__index = round

-- The first location's lots: count, price, seconds (the fourth material lot is the bonus lot, offered only after
-- research).
local MATERIAL_LOTS = {{10, 100, 6.0}, {25, 220, 10.0}, {60, 480, 16.0}, {90, 500, 12.0}}
local WORKER_LOTS = {{1, 150, 5.0}, {2, 280, 8.0}, {4, 520, 12.0}}
-- The work cars' speed on plain ground.
local CAR_SPEED = 100
-- The game panel's colours ("alpha red green blue"): the first, the income's warning red while the resort is short
-- of places or repairs, and its green otherwise (the colour the panel's scene gives it).
local PANEL_COLOURS = {"1 1 1 1", "1 1 0.45 0.35", "1 0.7 1 0.7"}

-- The buildings of every level of a kind: "hotel_button" counts hotel_button_0 to hotel_button_4.
local LEVELS = {hotel_button = 4, income_button = 5, raiting_button = 5}

local function count_all(kind)
    local count = 0
    for level = 0, LEVELS[kind] do
        count = count + building_count(kind .. "_" .. level)
    end
    return count
end

-- How far the resort has come towards each kind of goal, by the goal's name: the first level of a kind
-- ("hotels": huts), or every level of it ("any_hotels").
local MEASURES = {
    tourists = function() return get_param("cur_tourist") end,
    money = function() return get_param("money") end,
    income = function() return get_param("income") end,
    hotels = function() return building_count("hotel_button_0") end,
    shops = function() return building_count("income_button_0") end,
    lifts = function() return building_count("raiting_button_0") end,
    any_hotels = function() return count_all("hotel_button") end,
    any_shops = function() return count_all("income_button") end,
    any_lifts = function() return count_all("raiting_button") end,
    repairs = function(self) return self.repairs end,
}

-- A location's goals: a list of {name, icon, target}, each name one of MEASURES, and the work cars' speed there
-- (nil: plain ground). A name the round cannot measure is a script error, so the location fails to load with a log
-- line instead of never completing.
function round.new(location, goals, car_speed)
    for _, goal in ipairs(goals) do
        if not MEASURES[goal.name] then
            error(location .. ": the goal \"" .. tostring(goal.name) .. "\" is none the locations can measure")
        end
    end
    return setmetatable({location = location, goals = goals, car_speed = car_speed or CAR_SPEED, repairs = 0,
                         completed = false}, round)
end

-- As the level loads, before its first start: the work cars' speed.
function round:load()
    worker_speed(self.car_speed)
end

-- At every start (the first and each restart): the goals window gets the goals with their texts, the panel its
-- colours, and nothing is counted yet.
function round:start()
    setupColor(PANEL_COLOURS[1], PANEL_COLOURS[2], PANEL_COLOURS[3])
    for _, goal in ipairs(self.goals) do
        set_task(goal.name, goal.icon, goal.target, 1, "goals/" .. self.location .. "/" .. goal.name)
    end
    self.repairs = 0
    self.completed = false
end

-- The goals follow the resort; the level completes once, when every goal is met.
function round:follow()
    for _, goal in ipairs(self.goals) do
        modify_task(goal.name, MEASURES[goal.name](self))
    end
    if not self.completed and is_level_completed() then
        self.completed = true
        log(self.location .. ": every goal is met")
        level_complete()
    end
end

function round:repaired()
    self.repairs = self.repairs + 1
    self:follow()
end

-- The lots at the percentage of the first location's prices, rounded to whole coins.
function round.configure_supplies(percent)
    local function price(base)
        return math.floor(base * percent / 100 + 0.5)
    end
    for index, lot in ipairs(MATERIAL_LOTS) do
        material_config(index - 1, lot[1], price(lot[2]), lot[3])
        -- The research "mat_3" offers these instead: half as much again for the same price and time.
        material_config(index - 1, math.floor(lot[1] * 3 / 2), price(lot[2]), lot[3], true)
    end
    for index, lot in ipairs(WORKER_LOTS) do
        worker_config(index - 1, lot[1], price(lot[2]), lot[3])
    end
end

-- A location played for its goals alone: {location = name, goals = {...}, supply_percent = n, car_speed = n or
-- nil, random_from = seconds or nil}. Its settings file is "<name>_settings". The settings' random events wait for
-- the medal times to pass, or, where random_from is given, for that much play.
function round.play(description)
    local location = description.location
    local goals = round.new(location, description.goals, description.car_speed)
    function OnLoading()
        goals:load()
    end
    function Initialize()
        load_xml(location .. "_settings")
        goals:start()
        round.configure_supplies(description.supply_percent)
        if description.random_from then
            start_random_at(description.random_from)
        end
        log(location .. ": initialised")
    end
    function OnTimer(seconds)
        goals:follow()
    end
    function OnRepairComplete(building)
        goals:repaired()
    end
    return goals
end

-- The islands' story around a location: {opens = note, closes = island}. The note shows at the first play of an
-- island's first location; the island's talk ("<island>_end") and then its letter ("<island>_letter") follow the
-- first pass of its last location. A later play tells nothing again.
function round.story(number, story)
    local passed_before = nil
    function on_game_started()
        if passed_before ~= nil then
            return
        end
        passed_before = is_level_completed(number)
        if story.opens and not passed_before then
            display_dlg(story.opens, "")
        end
    end
    if not story.closes then
        return
    end
    -- The map calls it after revealing the building a group of five earned, in a state of its own: there the
    -- location is passed already, and only a first pass gets the reveal.
    function OnLevelComplete()
        if passed_before then
            return
        end
        show_dialog(story.closes .. "_end", "on_island_talk_closed")
    end
    function on_island_talk_closed()
        show_document(story.closes .. "_letter", "")
    end
end

return round
