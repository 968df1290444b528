#pragma once

#include <string>

// What a construction button shows for its building type.
enum class eAffordable : int
{
    // Opened, supplies enough, not held back: shown and enabled.
    Yes = 0,
    // Opened, but short of materials or workers, or the panel holds the type back: shown, disabled.
    Short = 1,
    // The running level has not opened the type: hidden.
    NotOpened = 2,
};

// Asks the building library whether the level opened the type, then compares the type's materials and workers
// with the current game state's (as unsigned numbers, as the stored counters were) and the panel's locked types.
eAffordable CanAffordBuilding(const std::string& type);

// The value limited to the closed interval between a and b, whichever of them is smaller being the lower end; a
// value inside is returned unchanged.
float Clamp(float value, float a, float b);
