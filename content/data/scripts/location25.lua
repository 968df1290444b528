-- Summit station, location 25 on the third island: The top of the glacier island: a resort for the bold. It asks to
-- run 3 lifts of any kind, welcome 58 tourists, earn 390 coins a period. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location25: the shared round did not load: " .. tostring(round))

round.play{
    location = "location25",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 245,
    goals = {
        {name = "any_lifts", icon = "icon_worker", target = 3},
        {name = "tourists", icon = "icon_tourist", target = 58},
        {name = "income", icon = "icon_coin", target = 390},
    },
}

-- The island's story: the note at its first location's first play, the talk and the letter after its last
-- location's first pass.
round.story(25, {closes = "island2"})
