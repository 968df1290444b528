-- The first location's script. The level calls OnLoading once it is built, Initialize at every start (the first
-- and each restart, after the level's numbers were zeroed), on_goal_closed when the goals window closes,
-- on_game_started when the opening fall has ended, OnTimer once a second of play, OnBuild/OnBuildComplete and
-- OnRepairComplete for the player's buildings and OnLevelComplete when the results window closes.
--
-- The meadow teaches the round of the game in three goals: build a hotel, build a second shop beside the one that
-- stands, and repair the hotel once it has broken down (the script breaks the first hotel a while after it opens,
-- so that every player meets a repair). From the first hotel's opening until its repair the context menus offer no
-- sale and no removal: a tutorial hotel sold before it broke down would leave the repair goal out of reach (the
-- flag of allow_demolish locks them). The repaired hotel reopens a level higher, the meadow's reward for the first
-- repair. The heliport the script places by the road flies balloon trips for the
-- tourists: each landing pays, and the first shows a dialog. Passing the meadow for the first time offers the
-- holiday house on the map. The goals and the supply lots are the round the locations share (location_round.lua).

local HELIPORT_CELL = 176
local FLIGHT_WORKERS = 0
local FLIGHT_SECONDS = 6.0
local FLIGHT_REWARD = 150
-- Seconds between the first hotel's opening and its breakdown.
local BREAKDOWN_DELAY = 20.0
-- The level the first hotel reopens at after its repair.
local TUTORIAL_REWARD_LEVEL = 1

local round = using("location_round")
assert(type(round) == "table", "location1: the shared round did not load: " .. tostring(round))

local goals = round.new("location1", {
    {name = "hotels", icon = "icon_worker", target = 1},
    {name = "shops", icon = "icon_coin", target = 2},
    {name = "repairs", icon = "icon_material", target = 1},
})

local heliport = 0
local flying = false
local flights = 0
local hotels = 0
local hotel = nil
local breakdown_in = -1.0
local passed_before = false

function OnLoading()
    log("location1: the level is loading")
    goals:load()
end

local function place_heliport()
    heliport = build_custom(HELIPORT_CELL, "heliport")
    custom_command(heliport, "add_button", "cb_balloon", "on_flight", "can_fly", "heliport_hint")
    custom_command(heliport, "hint_update", "cb_balloon", "line/text", "text", FLIGHT_SECONDS .. " s")
end

function Initialize()
    -- The money, workers, materials, people and medal times of the meadow.
    load_xml("location1_settings")
    local starts = tonumber(get_loc_var("starts")) or 0
    set_loc_var("starts", tostring(starts + 1))
    goals:start()
    round.configure_supplies(100)
    flying = false
    flights = 0
    hotels = 0
    hotel = nil
    breakdown_in = -1.0
    allow_demolish(false)
    passed_before = is_level_completed(1)
    place_heliport()
    log("location1: start " .. get_loc_var("starts") .. " initialised")
end

-- The first quest's tour points at the hotels page once the goals are read, not over them.
function on_goal_closed()
    log("location1: the goals are read")
    quest_check("first_steps")
end

function on_game_started()
    log("location1: play begins")
end

-- The building's handle is the argument of both.
function OnBuild(building)
    log("location1: building " .. tostring(building) .. " ordered")
end

function OnBuildComplete(building)
    log("location1: building " .. tostring(building) .. " complete")
    local standing = building_count("hotel_button_0")
    if standing > hotels and hotel == nil then
        hotel = building
        breakdown_in = BREAKDOWN_DELAY
        allow_demolish(true)
    end
    hotels = standing
    log("location1: " .. hotels .. " hotels stand")
end

function OnRepairComplete(building)
    log("location1: repair " .. (goals.repairs + 1) .. " is done")
    if building == hotel then
        allow_demolish(false)
        -- Never a step down: a player who upgraded a hotel already keeps the levels.
        if building_count("hotel_button_0", "upgrade", TUTORIAL_REWARD_LEVEL) == 0 then
            upgrade(hotel, TUTORIAL_REWARD_LEVEL)
        end
    end
    goals:repaired()
end

function OnTimer(seconds)
    if breakdown_in > 0 then
        breakdown_in = breakdown_in - seconds
        if breakdown_in <= 0 then
            break_building(hotel)
            log("location1: the hotel has broken down")
        end
    end
    goals:follow()
end

function can_fly(building)
    return not flying
end

function on_flight(building)
    flying = true
    custom_command(building, "hint_icon", "cb_balloon", "icon", true)
    custom_command(building, "run_job", "building_bars", FLIGHT_WORKERS, FLIGHT_SECONDS, "on_flight_done")
    play_sound("helicopter")
    log("location1: a balloon flight starts")
end

function on_flight_done(building)
    flying = false
    flights = flights + 1
    custom_command(building, "hint_icon", "cb_balloon", "icon", false)
    add_param("money", FLIGHT_REWARD)
    log("location1: balloon flight " .. flights .. " has landed")
    if flights == 1 then
        display_dlg("location1_flight", "on_flight_dialog_closed")
    end
end

function on_flight_dialog_closed()
    log("location1: the flight dialog is closed")
end

function OnLevelComplete()
    log("location1: the results are read")
    -- The first pass offers the holiday house on the map.
    if not passed_before then
        apply_bonus("try_house")
    end
end
