-- The game's main script. The game calls on_start when a new player starts: the player meets the intro dialog,
-- then the mayor's letter, then the hill at dusk; the first quest starts beside them. main runs each time the
-- player leaves the main menu for the map: the research lab is open to every player.
function on_start()
    show_dialog("intro", "on_intro_closed")
    quest_add("first_steps")
end

function on_intro_closed()
    show_document("letter", "on_letter_closed")
end

function on_letter_closed()
    show_video("sample_movie", "")
end

function main()
    apply_bonus("research")
end
