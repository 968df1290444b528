// Emitter effect files read from arbitrary bytes: every count and string must be bounded by the data, an effect
// that reads must write bytes that read back to the same effect (entries of unknown kinds are dropped, so not
// always the input's bytes), and playing what was read (curves of any shape and value, NaN and
// infinite rates, lives and sizes included) must stay inside each instance's particle limit.
//
// Seeds: the content's emitters (snow, sparkle), an effect without descriptions and the test suite's two-description
// file.
#include "engine/core/io/cMemoryStream.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterEffect.h"
#include "engine/particles/cEmitterInstance.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string BytesOf(const cMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

void Play(const cEmitterEffect& effect)
{
    const cEmitterCamera camera;
    for (const auto& description : effect.GetDescriptions())
    {
        cEmitterInstance instance(*description);
        uint32_t count = 0;
        for (int update = 0; update < 6; ++update)
        {
            instance.Update({1, 2, 3}, camera, 0.25f, count, update % 2 == 0, {1, 1, 1, 1});
            if (instance.GetParticles().size() > cEmitterInstance::kMaxParticles)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFF)
        return 0;
    cMemoryStream input;
    input.Write(data, static_cast<uint32_t>(size));
    input.Seek(0, cStream::ORIGIN_BEGIN);
    cEmitterEffect effect;
    if (!ReadEmitterEffect(input, effect, "fuzz"))
        return 0;
    cMemoryStream written;
    if (!WriteEmitterEffect(written, effect))
        std::abort();
    written.Seek(0, cStream::ORIGIN_BEGIN);
    cEmitterEffect again;
    cMemoryStream rewritten;
    if (!ReadEmitterEffect(written, again, "fuzz") || !WriteEmitterEffect(rewritten, again) ||
        BytesOf(rewritten) != BytesOf(written))
        std::abort();
    Play(effect);
    return 0;
}
