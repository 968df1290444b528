-- The speech bubbles and notes the quests show, run by each quest through using("quest_forms"), which returns the
-- table below. Forms are not saved: a quest makes them at its start and again when a saved game resumes it. Each
-- form is made under its own name for the level and with the suffix of each side of the map's portraits ("_r" for
-- the first three, "_l" for later ones).

local forms = {}

function forms.make()
    add_dialog_form("quest_bubble")
    add_dialog_form("quest_bubble_r")
    add_dialog_form("quest_bubble_l")
    add_dialog_form("quest_note")
    add_dialog_form("quest_note_r")
    add_dialog_form("quest_note_l")
end

return forms
