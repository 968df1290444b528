#pragma once

#include "engine/core/geometry/cBoundingBox.h"

// The logical screen that screens lay themselves out in (x and y, z 0): the graphics object's screen rectangle, or
// 1024 by 768 while it has none (no graphics object, or an empty rectangle).
cBoundingBox LogicalScreenBox();
