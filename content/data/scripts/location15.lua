-- Lighthouse cape, location 15 on the second island: The island's last cape, where the keeper has news. It asks to
-- run 5 hotels of any kind, run 5 shops of any kind, gather 53500 coins. The round the locations share
-- (location_round.lua) gives the level its OnLoading, Initialize, OnTimer and OnRepairComplete. Written by
-- scripts/make-campaign.py from content/campaign/: change the sources and run it again.

local round = using("location_round")
assert(type(round) == "table", "location15: the shared round did not load: " .. tostring(round))

round.play{
    location = "location15",
    -- The supply lots cost this share of the first location's prices.
    supply_percent = 195,
    goals = {
        {name = "any_hotels", icon = "icon_worker", target = 5},
        {name = "any_shops", icon = "icon_worker", target = 5},
        {name = "money", icon = "icon_coin", target = 53500},
    },
}

-- The island's story: the note at its first location's first play, the talk and the letter after its last
-- location's first pass.
round.story(15, {closes = "island1"})
