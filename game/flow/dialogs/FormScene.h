#pragma once

#include <string>

class cGameObject;

// Builds the form's subtree from the root of the compiled scene of that name (the form takes the root's
// properties, its children become the form's); a missing scene is logged and builds nothing (false).
bool LoadFormScene(cGameObject& form, const std::string& sceneName);
