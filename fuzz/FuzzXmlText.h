#pragma once

#include "engine/core/xml/cXmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The fuzzer's bytes as the text of an XML file: parsed as a folder file is, with its name in the warnings.
inline bool ParseFuzzText(const uint8_t* data, size_t size, cXmlDocument& document, std::string_view fileName)
{
    return document.ParseText(std::string_view(reinterpret_cast<const char*>(data), size), fileName);
}
