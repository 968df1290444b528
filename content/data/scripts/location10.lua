-- Old quarry, location 10 on the second island: The quarry's rocks hem in the slope. It asks to welcome 36 tourists,
-- earn 240 coins a period, repair 2 breakdowns. The round the locations share (location_round.lua) gives the level
-- its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location10: the shared round did not load: " .. tostring(round))

round.play{
    location = "location10",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 170,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 36},
        {name = "income", icon = "icon_coin", target = 240},
        {name = "repairs", icon = "icon_material", target = 2},
    },
}
