-- Royal piste, location 37 on the fourth island: The king's old slope: only the finest houses will do. It asks to run
-- 5 lifts of any kind, welcome 76 tourists, earn 510 coins a period. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location37: the shared round did not load: " .. tostring(round))

round.play{
    location = "location37",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 305,
    goals = {
        {name = "any_lifts", icon = "icon_worker", target = 5},
        {name = "tourists", icon = "icon_tourist", target = 76},
        {name = "income", icon = "icon_coin", target = 510},
    },
}
