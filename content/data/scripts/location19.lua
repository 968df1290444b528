-- Frost river, location 19 on the third island: The river cuts the field in two; mind the ice. It asks to run 3 lifts
-- of any kind, welcome 49 tourists, earn 330 coins a period. The round the locations share (location_round.lua) gives
-- the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location19: the shared round did not load: " .. tostring(round))

round.play{
    location = "location19",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 215,
    goals = {
        {name = "any_lifts", icon = "icon_worker", target = 3},
        {name = "tourists", icon = "icon_tourist", target = 49},
        {name = "income", icon = "icon_coin", target = 330},
    },
}
