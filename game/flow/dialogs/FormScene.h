#pragma once

#include <string>

class cGameObject;

// Builds the form's subtree from the root of the compiled scene of that name (the form takes the root's
// properties, its children become the form's); a missing scene is logged and builds nothing (false).
bool LoadFormScene(cGameObject& form, const std::string& sceneName);
// Shows or hides a part the form's scene may lack: nothing for a null object.
void ShowIf(cGameObject* object, bool visible);
// Plays the motion and the animation of that name together; nothing for a null object.
void PlayBoth(cGameObject* object, const std::string& name);
// Whether the object plays a motion or an animation of that name; false for a null object.
bool IsPlaying(const cGameObject* object, const std::string& name);
