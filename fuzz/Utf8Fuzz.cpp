// UTF-8 decoding of arbitrary bytes never reads past the text, and UTF-16 text survives the round trip.
#include "engine/core/text/StringEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = ToWide(narrow);
    if (wide.size() > narrow.size() || ToLowerWide(wide).size() != wide.size())
        std::abort();
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
    {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit != 0)
            units.push_back(unit);
    }
    if (ToWide(ToUtf8(units)) != units)
        std::abort();
    std::vector<std::string> tokens;
    SplitCommandLine(tokens, narrow);
    return 0;
}
