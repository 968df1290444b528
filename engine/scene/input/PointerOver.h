#pragma once

class cGameObject;

// The pointer is over an object when its local pick ray, taken as the segment from the origin to origin plus
// direction, meets the local box of the object's node. Kinds that pick by their box (sliders, check boxes, menu
// items, edit boxes) use this instead of the collision model.
bool IsPointerOver(cGameObject& object);
