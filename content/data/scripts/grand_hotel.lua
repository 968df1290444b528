-- The second quest, begun by location5's OnLevelComplete once the map has shown the first group's new building.
-- Grandpa asks the player to save up for a grand hotel. The quest reads the player's money through the task
-- functions once a second; when a level's purse reaches the target it pays the reward (materials, workers and
-- wealth) and ends. The progress text keeps the step, so a saved game resumes where it was; forms are made again
-- at every start.

local QUEST = "grand_hotel"
local TARGET = 5000

local forms = using("quest_forms")
assert(type(forms) == "table", "grand_hotel: the quest forms did not load: " .. tostring(forms))

local function show_goal()
    quest_display_dlg("grandpa", "quest_note", "quests/grand_hotel/goal")
end

local function finish()
    add_param("materials", 40)
    add_param("workers", 2)
    add_param("wealth", 1)
    quest_progress(QUEST, "done")
    quest_display_dlg("grandpa", "quest_note", "quests/grand_hotel/done")
    quest_remove(QUEST)
end

function offer()
    quest_display_dlg("grandpa", "quest_bubble", "quests/grand_hotel/offer", "on_accept", "on_later")
end

function on_init()
    forms.make()
    char_quest("grandpa", QUEST)
    quest_progress(QUEST, "offer")
    quest_startup(QUEST, "on_resume")
    log("Quest begins: ", get_text("quests/grand_hotel/title"))
    offer()
end

function on_resume()
    forms.make()
    if quest_get_progress(QUEST) == "offer" then
        offer()
    end
end

function on_accept()
    quest_progress(QUEST, "saving")
    show_goal()
end

function on_later()
end

function on_character_click(name)
    local step = quest_get_progress(QUEST)
    if step == "offer" then
        offer()
    elseif step == "saving" then
        show_goal()
    end
end

function on_timer()
    if quest_get_progress(QUEST) == "saving" and get_param("money") >= TARGET then
        finish()
    end
end

function on_level_start(location)
    return false
end
