#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Replaces every occurrence of `from` in `text` by `to`, scanning left to right and resuming right after the
// inserted text, so an inserted `to` is never searched again. An empty `from` changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// Removes every leading and trailing byte whose value is 0x00..0x20. Bytes 0x80 and above are text (UTF-8)
// and stay. Returns false when the text was empty on entry, else true.
bool TrimString(std::string& text);
// The same bytes trimmed from a view.
std::string_view TrimView(std::string_view text);

// A number as a change is shown to the player: "+5", "0", "-3".
std::string SignedNumberText(int64_t value);

// Removes every leading, then every trailing unit whose code is 32 or less (blanks and control characters).
std::u16string TrimBlanks(const std::u16string& text);
