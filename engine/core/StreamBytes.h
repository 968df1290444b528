#pragma once

#include <string>
#include <string_view>

class cStream;

// The bytes from the stream's position to its end. A memory stream is viewed in place; any other stream is
// read into `storage`. The stream's position is not moved.
std::string_view RemainingBytes(cStream& stream, std::string& storage);
