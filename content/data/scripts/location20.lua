-- Aurora camp, location 20 on the third island: Guests stay up for the northern lights and spend all night. It asks
-- to welcome 51 tourists, repair 3 breakdowns, gather 61000 coins. The round the locations share (location_round.lua)
-- gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by scripts/make-campaign.py from
-- content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location20: the shared round did not load: " .. tostring(round))

round.play{
    location = "location20",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 220,
    goals = {
        {name = "tourists", icon = "icon_tourist", target = 51},
        {name = "repairs", icon = "icon_material", target = 3},
        {name = "money", icon = "icon_coin", target = 61000},
    },
}
