-- The fifth location's script. The map calls OnLevelComplete once it has revealed the building that the first
-- five locations earned (the reveal after every fifth location): Grandpa's second quest begins there.
function OnLevelComplete()
    quest_add("grand_hotel")
end
