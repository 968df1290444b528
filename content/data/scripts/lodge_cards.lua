-- The ski instructor's card evening, begun by location3's OnLevelComplete the first time the lake is passed. The
-- instructor joins the portraits and invites the player to the lodge; on "yes" the card table "cards_lodge" opens,
-- and when it closes (every pair found, or skipped) the instructor pays the evening's prize in coins, which the
-- map's wealth shows, and the quest ends. "Not now" leaves the invitation with the instructor's portrait; each
-- later start of the game and each later pass of the lake (location3's quest_check) invites again.

local QUEST = "lodge_cards"
local PRIZE = 500

local forms = using("quest_forms")
assert(type(forms) == "table", "lodge_cards: the quest forms did not load: " .. tostring(forms))

function invite()
    quest_progress(QUEST, "invited")
    quest_display_dlg("instructor", "quest_bubble", "quests/lodge_cards/invite", "on_play", "on_later")
end

function on_init()
    forms.make()
    char_enable("instructor")
    char_quest("instructor", QUEST)
    quest_startup(QUEST, "on_resume")
    invite()
end

function on_resume()
    forms.make()
    invite()
end

function on_demand(name)
    if quest_get_progress(QUEST) ~= "done" then
        invite()
    end
end

function on_play()
    quest_progress(QUEST, "playing")
    show_game("cards_lodge", "on_cards_closed")
end

function on_later()
end

function on_character_click(name)
    if quest_get_progress(QUEST) == "invited" then
        invite()
    end
end

function on_cards_closed()
    add_param("wealth", PRIZE)
    quest_progress(QUEST, "done")
    quest_display_dlg("instructor", "quest_note", "quests/lodge_cards/done")
    quest_remove(QUEST)
end

function on_level_start(location)
    return false
end
