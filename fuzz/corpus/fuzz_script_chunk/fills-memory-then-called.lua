t = {}
function OnTimer() while true do t[#t + 1] = {} end end
