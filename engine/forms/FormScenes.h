#pragma once

#include <string>

class cGameObject;

// Builds the form's subtree from the root of the named compiled scene (cGameObject::LoadFromNode); the scene is
// released again afterwards. False, with the form left as it was, when the scene is missing or did not load.
bool BuildFormFromScene(cGameObject& form, const std::string& sceneName);
