#include "engine/core/text/TextTables.h"
#include "engine/core/io/cMemoryStream.h"

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as a binary text table. A table that reads whole is written and read again, which gives
// the same tables (repeated names in the input collapse, so the bytes may differ).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cMemoryStream in;
    in.Write(data, static_cast<uint32_t>(size));
    in.Seek(0, cStream::ORIGIN_BEGIN);
    tChapterTable chapters;
    if (!ReadTextChapters(in, chapters))
        return 0;
    cMemoryStream written;
    WriteTextChapters(written, chapters);
    written.Seek(0, cStream::ORIGIN_BEGIN);
    tChapterTable again;
    if (!ReadTextChapters(written, again) || again != chapters)
        __builtin_trap();
    return 0;
}
