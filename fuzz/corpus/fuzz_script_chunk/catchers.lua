function OnBuild(a, b, c) return pcall(error, a) , coroutine.resume(coroutine.create(function() return b .. c end)) end
