#pragma once

class cBoundingBox;

// The box of one field cell, centred on the origin (z 0 to 0), published by the field grid when it is first set
// up; empty until then. Buildings measure their footprints with it.
const cBoundingBox& GetFieldCellBox();
void PublishFieldCellBox(const cBoundingBox& box);
