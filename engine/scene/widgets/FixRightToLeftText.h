#pragma once

#include <string>

// A line in logical order, rearranged into the order a left-to-right renderer must draw it: the line is cut into
// runs where the direction changes (Hebrew letters and presentation forms are right-to-left, blanks keep the
// direction of the run they are in), the right-to-left runs are reversed, and the runs are put out last first. A
// line without right-to-left letters comes back unchanged.
std::u16string FixRightToLeftText(const std::u16string& text);
