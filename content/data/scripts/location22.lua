-- Hot springs, location 22 on the third island: Warm pools in the snow, and guests who swim too far. It asks to
-- welcome 54 tourists, earn 360 coins a period, repair 3 breakdowns. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location22: the shared round did not load: " .. tostring(round))

round.play{
    location = "location22",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 230,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 54},
        {name = "income", icon = "icon_coin", target = 360},
        {name = "repairs", icon = "icon_material", target = 3},
    },
}
