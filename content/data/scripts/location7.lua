-- Harbour hill, location 7 on the second island: The ferry brings guests from the mainland; build close to the pier.
-- It asks to run 2 lifts of any kind, welcome 31 tourists, earn 210 coins a period. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location7: the shared round did not load: " .. tostring(round))

round.play{
    location = "location7",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 155,
    goals = {
        {name = "any_lifts", icon = "icon_worker", target = 2},
        {name = "tourists", icon = "icon_tourist", target = 31},
        {name = "income", icon = "icon_coin", target = 210},
    },
}
