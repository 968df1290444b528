-- The first quest. Grandpa Tove greets the new player and offers to show the way. On "yes" the step is "build":
-- on the map his note and the arrow point at the first location (the object marked "location1"), where the hotels
-- page is; once the location's goals are read, they point at the level's hotels page (marked "hotels_page") and
-- the quest waits for the click on it. A note never waits for what its screen does not offer, and the map's note lets the map answer
-- (manual stop keeps it up while the player goes on). The progress text keeps the step, so a saved game resumes at
-- the step it was at; forms are not saved, so every start makes them again. On "no", the quest waits for a click on
-- Grandpa's portrait to ask again, also after a restart: a player who said "not now" is not greeted anew each time
-- the map shows.

local QUEST = "first_steps"

local forms = using("quest_forms")
assert(type(forms) == "table", "first_steps: the quest forms did not load: " .. tostring(forms))

local function make_forms()
    forms.make()
    add_scene("super_arrow")
    add_scene("super_arrow2")
end

function greet()
    quest_display_dlg("grandpa", "quest_bubble", "quests/first_steps/welcome", "on_yes", "on_no")
end

-- The notes stay while the arrow points: a click elsewhere does not take the instruction away before it is done.
function point_at_location()
    quest_display_dlg("grandpa", "quest_note", "quests/first_steps/open")
    dlg_manual_stop(true)
    show_form("super_arrow", "location1")
end

function point_at_hotels()
    quest_display_dlg("grandpa", "quest_note", "quests/first_steps/build")
    dlg_manual_stop(true)
    show_form("super_arrow", "hotels_page")
    check_click("hotels_page", "on_hotels_clicked")
end

function on_init()
    make_forms()
    char_enable("grandpa")
    char_quest("grandpa", QUEST)
    quest_progress(QUEST, "greeting")
    quest_startup(QUEST, "on_resume")
    greet()
end

function on_resume()
    make_forms()
    local step = quest_get_progress(QUEST)
    if step == "greeting" then
        greet()
    elseif step == "build" then
        point_at_location()
    end
end

function on_yes()
    quest_progress(QUEST, "build")
    point_at_location()
end

function on_no()
    quest_progress(QUEST, "declined")
end

function on_character_click(name)
    local step = quest_get_progress(QUEST)
    if step == "greeting" or step == "declined" then
        quest_progress(QUEST, "greeting")
        greet()
    end
end

function on_hotels_clicked()
    hide_form("super_arrow")
    dlg_close()
    quest_display_dlg("grandpa", "quest_note", "quests/first_steps/done")
    quest_progress(QUEST, "done")
    quest_remove(QUEST)
end

-- The first location tells the quest once its goals window has been read (location1.lua's quest_check): the
-- level's hotels page is there to point at, and the note no longer covers the goals.
function on_demand(name)
    if quest_get_progress(QUEST) == "build" then
        point_at_hotels()
    end
end

-- A level's start hides every quest form. Back on the map with the hotels page not yet opened, the note points at
-- the location again.
function on_level_complete(location)
    if quest_get_progress(QUEST) == "build" then
        point_at_location()
    end
end
