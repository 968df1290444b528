// A saved game read from arbitrary bytes: every count and length must be bounded by the data, a failed read must
// leave a new player's state, and whatever was read must write back to bytes that read back the same.
#include "game/progress/cGameState.h"

#include "engine/core/io/cMemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::string SavedBytes(cGameState& state)
{
    cMemoryStream stream;
    state.Save(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

bool LoadBytes(cGameState& state, const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    return state.Load(stream, 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFF)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    cGameState state;
    const bool loaded = LoadBytes(state, input);
    const std::string saved = SavedBytes(state);
    if (!loaded)
    {
        cGameState fresh;
        if (saved != SavedBytes(fresh))
            std::abort();
        return 0;
    }
    // A block is never longer when written back than what was read (bools shrink to 0 or 1, nothing grows).
    if (saved.size() > size)
        std::abort();
    cGameState again;
    if (!LoadBytes(again, saved) || SavedBytes(again) != saved)
        std::abort();
    state.GetLastPassedLocation();
    state.GetNextLocationName();
    return 0;
}
