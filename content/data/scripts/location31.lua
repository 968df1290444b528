-- Icebreaker port, location 31 on the fourth island: The icebreaker brings guests by the hundred. It asks to run 4
-- lifts of any kind, welcome 67 tourists, earn 450 coins a period. The round the locations share (location_round.lua)
-- gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location31: the shared round did not load: " .. tostring(round))

round.play{
    location = "location31",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 275,
    goals = {
        {name = "any_lifts", icon = "icon_worker", target = 4},
        {name = "tourists", icon = "icon_tourist", target = 67},
        {name = "income", icon = "icon_coin", target = 450},
    },
}
