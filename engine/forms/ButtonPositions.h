#pragma once

class cGameObject;

// Where a screen's buttons stand, so that the whole-program tests click where the game says instead of at places
// they guessed: a log line for each shown object of the screen's subtree with a bound "on_click",
// `The screen "<screen>" offers "<path>" at (x, y)`: the button's path below the screen (as
// `cGameObject::FindByPath` takes it) and its place in the logical screen (1024 by 768, y up). Forms under the
// screen are left out: every form logs its own buttons once it works.
void LogButtonPositions(cGameObject& screen);

// The same line for one object below the screen that takes clicks without a bound "on_click" (the screen finds
// what was clicked itself, as the global panel does for its portraits). The object's world place must be current.
void LogButtonPosition(const cGameObject& screen, const cGameObject& object);
