-- Grandpa's quest of the lost things, begun by location2's OnLevelComplete the first time the ridge is passed.
-- The ridge's guests lost their things on the slope; on "yes" the hidden-object picture "ispy_slope" opens, and
-- when it closes (everything found, or skipped) grandpa pays the finder's reward in coins, which the map's wealth
-- shows, and the quest ends. "Not now" leaves the offer with grandpa's portrait. The progress text keeps the step;
-- a game closed while the picture was open offers the search again at the next start.

local QUEST = "lost_things"
local REWARD = 300

local forms = using("quest_forms")
assert(type(forms) == "table", "lost_things: the quest forms did not load: " .. tostring(forms))

function offer()
    quest_progress(QUEST, "offer")
    quest_display_dlg("grandpa", "quest_bubble", "quests/lost_things/offer", "on_search", "on_later")
end

function on_init()
    forms.make()
    char_quest("grandpa", QUEST)
    quest_startup(QUEST, "on_resume")
    offer()
end

function on_resume()
    forms.make()
    offer()
end

function on_search()
    quest_progress(QUEST, "searching")
    show_ispy("ispy_slope", "on_search_closed")
end

function on_later()
end

function on_character_click(name)
    if quest_get_progress(QUEST) == "offer" then
        offer()
    end
end

function on_search_closed()
    add_param("wealth", REWARD)
    quest_progress(QUEST, "done")
    quest_display_dlg("grandpa", "quest_note", "quests/lost_things/done")
    quest_remove(QUEST)
end

function on_level_start(location)
    return false
end
