-- The first location's script. The level calls OnLoading once it is built, Initialize at every start (the first
-- and each restart, after the level's numbers were zeroed), on_goal_closed when the goals window closes,
-- on_game_started when the opening fall has ended, OnBuild/OnBuildComplete for the player's buildings and
-- OnLevelComplete when the results window closes.
--
-- The meadow's goal is its first balloon flight from the heliport the script places by the road; the hotels the
-- player builds are counted for the log. The heliport's flight button is enabled while no flight is under way; a
-- flight takes 6 s and needs no worker (the pilot flies). The first landing shows a dialog, and the level completes
-- once the dialog is closed.

local HELIPORT_CELL = 176
local FLIGHT_WORKERS = 0
local FLIGHT_SECONDS = 6.0

local heliport = 0
local flying = false
local flights = 0

function OnLoading()
    log("location1: the level is loading")
end

-- The lots of the material and worker pages: count, price, seconds (the bonus lot only after research).
local function configure_supplies()
    material_config(0, 10, 100, 6.0)
    material_config(1, 25, 220, 10.0)
    material_config(2, 60, 480, 16.0)
    material_config(3, 90, 500, 12.0)
    worker_config(0, 1, 150, 5.0)
    worker_config(1, 2, 280, 8.0)
    worker_config(2, 4, 520, 12.0)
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
    set_task("flights", "icon_worker", 1, 1, "goals/location1/flights")
    configure_supplies()
    flying = false
    flights = 0
    place_heliport()
    log("location1: start " .. get_loc_var("starts") .. " initialised")
end

function on_goal_closed()
    log("location1: the goals are read")
end

function on_game_started()
    log("location1: play begins")
end

local function check_goals()
    if is_level_completed() then
        log("location1: every goal is met")
        level_complete()
    end
end

-- The building's handle is the argument of both.
function OnBuild(building)
    log("location1: building " .. tostring(building) .. " ordered")
end

function OnBuildComplete(building)
    log("location1: building " .. tostring(building) .. " complete")
    log("location1: " .. building_count("hotel_button_0") .. " hotels stand")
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
    modify_task("flights", flights)
    log("location1: balloon flight " .. flights .. " has landed")
    if flights == 1 then
        display_dlg("location1_flight", "on_flight_dialog_closed")
    else
        check_goals()
    end
end

function on_flight_dialog_closed()
    log("location1: the flight dialog is closed")
    check_goals()
end

function OnLevelComplete()
    log("location1: the results are read")
end
