#pragma once

class cLevel;

// The names the settings file and scripts set on the level ("drown_probability", "max_people", the medal times,
// the "*_check" periods, "money", ...), bound to the level's parts, the current game state and the resources
// panel's medal times.
void BindLevelVariables(cLevel& level);
