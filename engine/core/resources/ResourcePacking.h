#pragma once

#include <string>

// The packing tool behind the "-pack" switch: writes the source "data" into "my_data" and the localization
// source into "my_localization" in the current folder, stored, or compressed with the default method when
// `compress` is set ("-compress"). Each output file is replaced, so a shorter archive never keeps a stale tail.
// False (with a log line) when an output cannot be written or a source was never opened.
bool PackResourceSources(const std::string& localizationSource, bool compress);
