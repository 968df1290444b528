-- The game's main script. The game calls on_start when a new player starts: the player meets the intro dialog,
-- then the mayor's letter, then the hill at dusk; the first quest starts beside them. main runs each time the
-- player leaves the main menu for the map: the research lab is open to every player.
--
-- The holiday house: passing the first location offers it on the map ("try_house", added by that location's
-- script). Trying it shows grandpa's dialog about the house, after which the map offers it for sale
-- ("buy_house"); buying it with the player's money opens the lift's research at once and puts the house on the
-- map ("house"). The map shows each of these while the player's bonuses name it. On the map the player's money is
-- the wealth the global panel shows ("money" is the purse of a running level), and the price is the one the
-- house's button names.

local HOUSE_PRICE = 1000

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

function OnTryHouse()
    show_dialog("house", "on_house_shown")
end

function on_house_shown()
    remove_bonus("try_house")
    apply_bonus("buy_house")
end

-- Without the money grandpa tells the price again; the balance is read at the click.
function OnBuyHouse()
    if get_param("wealth") < HOUSE_PRICE then
        show_dialog("house", "")
        return
    end
    add_param("wealth", -HOUSE_PRICE)
    set_tech("raiting_button_0", true)
    remove_bonus("buy_house")
    apply_bonus("house")
end
