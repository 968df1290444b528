-- Midnight slope, location 28 on the fourth island: The sun never sets on this slope: the lifts run all night. It
-- asks to welcome 63 tourists, earn 420 coins a period, repair 3 breakdowns. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location28: the shared round did not load: " .. tostring(round))

round.play{
    location = "location28",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 260,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 63},
        {name = "income", icon = "icon_coin", target = 420},
        {name = "repairs", icon = "icon_material", target = 3},
    },
}
