#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The font file's table directory, checked before any reader looks inside the tables: the header and every table
// record lie in the file, every table lies in the file, and every table's bytes add up to the checksum its record
// carries (for "head", with its checkSumAdjustment field taken as 0, as the format defines). A changed byte in any
// table, a cut file or offsets past the end are refused with the reason in `error`. A collection ("ttcf") is
// checked for its first font, the one the baker reads.
//
// Limits: at most 1,024 tables (fonts carry a few dozen); files up to 4 GiB (offsets are 32-bit).
bool CheckFontFile(const std::vector<uint8_t>& bytes, std::string& error);
