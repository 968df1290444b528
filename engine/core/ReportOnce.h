#pragma once

#include <string>

// True the first time `key` is asked about in this log, false ever after. For log lines about something missing
// that every frame or object would otherwise repeat (a texture, a model, a piece of music): the first line says
// it, the rest would bury the log. The memory belongs to the logger, so it lasts as long as the game's one log and
// starts empty with the fresh services each test makes. Keys of different kinds should carry a prefix
// ("texture:", "model:"). Any thread.
bool IsFirstReport(const std::string& key);
