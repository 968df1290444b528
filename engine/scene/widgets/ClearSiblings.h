#pragma once

#include <string_view>

class cGameObject;

// Sets the property to "false" on every other child of the object's parent, whatever their kinds: the radios and
// menu items of one group uncheck each other this way.
void ClearSiblings(cGameObject& object, std::string_view property);
