#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file's bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

// Writes the bytes to a temporary file beside `path` and renames it over `path`, so a failed write never leaves a
// half-written file behind; false when either step fails.
bool ReplaceFileWith(const std::string& path, const std::string& bytes);
