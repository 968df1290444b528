-- The first location's script. The level calls OnLoading once it is built, Initialize at every start (the first
-- and each restart, after the level's numbers were zeroed), on_goal_closed when the goals window closes and
-- on_game_started when the opening fall has ended.

function OnLoading()
    log("location1: the level is loading")
end

function Initialize()
    -- The money, workers, materials, people and medal times of the meadow.
    load_xml("location1_settings")
    local starts = tonumber(get_loc_var("starts")) or 0
    set_loc_var("starts", tostring(starts + 1))
    log("location1: start " .. get_loc_var("starts") .. " initialised")
end

function on_goal_closed()
    log("location1: the goals are read")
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
end
