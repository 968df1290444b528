-- Star lake, location 34 on the fourth island: The clearest lake of the north: skaters, and now and then a swimmer.
-- It asks to welcome 72 tourists, earn 480 coins a period, repair 4 breakdowns. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location34: the shared round did not load: " .. tostring(round))

round.play{
    location = "location34",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 290,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 72},
        {name = "income", icon = "icon_coin", target = 480},
        {name = "repairs", icon = "icon_material", target = 4},
    },
}
