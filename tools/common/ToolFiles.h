#pragma once

#include <string>

// Writes the bytes to a temporary file beside `path` and renames it over `path`, so a failed write never leaves a
// half-written file behind; false when either step fails.
bool ReplaceFileWith(const std::string& path, const std::string& bytes);
