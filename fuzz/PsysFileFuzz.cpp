// Psys particle effects read from arbitrary bytes: every length and count must be bounded by the data, a file
// that reads must write back to bytes that read the same, and a system built from whatever was read must play,
// update and stay within its particle bound. Seeds: the content effect, an effect without lists, odd numbers.
#include "engine/core/Random.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cParticle.h"
#include "engine/particles/cParticleEffectDesc.h"
#include "engine/particles/cParticleSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cMemoryStream stream;
    if (size > 0)
        stream.Write(data, uint32_t(size));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    cParticleEffectDesc desc;
    if (!ReadParticleEffectDesc(stream, desc, "fuzz.psys"))
        return 0;

    cMemoryStream written;
    WriteParticleEffectDesc(written, desc);
    written.Seek(0, cStream::ORIGIN_BEGIN);
    cParticleEffectDesc again;
    if (!ReadParticleEffectDesc(written, again, "again.psys"))
        std::abort();
    cMemoryStream rewritten;
    WriteParticleEffectDesc(rewritten, again);
    if (rewritten.GetSize() != written.GetSize() ||
        std::memcmp(rewritten.GetData(), written.GetData(), written.GetSize()) != 0)
        std::abort();

    SeedCosmeticRandom(1);
    cParticleSystem system(desc);
    const cEmitterCamera camera;
    // A few sequences are enough to reach every path; a file may name thousands.
    for (size_t k = 0; k < desc.sequences.size() && k < 4; ++k)
    {
        const cParticleSequence& sequence = desc.sequences[k];
        system.Play(sequence.name);
        for (int i = 0; i < 4; ++i)
            system.Update(0.05f, &camera);
        if (system.GetParticles().size() > cParticleSystem::kMaxParticles)
            std::abort();
        system.Clear();
    }
    return 0;
}
