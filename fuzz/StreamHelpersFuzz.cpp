// Saved strings, string lists and name maps read from arbitrary bytes: every length and count must be bounded by
// the data, whatever it claims.
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/cMemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFF)
        return 0;
    cMemoryStream stream;
    stream.Write(data, static_cast<uint32_t>(size));
    for (int kind = 0; kind < 3; ++kind)
    {
        stream.Seek(0, cStream::ORIGIN_BEGIN);
        std::string text;
        std::vector<std::string> texts;
        std::map<std::string, int32_t> map;
        size_t total = 0;
        if (kind == 0 && SaveReadString(stream, text))
            total = text.size();
        if (kind == 1 && SaveReadStringVector(stream, texts))
            for (const auto& t : texts)
                total += t.size();
        if (kind == 2 && SaveReadStringIntMap(stream, map))
            for (const auto& [key, value] : map)
                total += key.size();
        if (total > size)
            std::abort();
    }
    return 0;
}
