// Affector lists and alternate key forms read from arbitrary bytes, then written back and applied to an emitter
// instance: every count must be bounded by the data, a list that reads must write back to bytes that read the
// same, and no curve, however broken its shape or order, may make Apply read outside its keys.
//
// The first byte chooses what the rest is: even, an affector list; odd, the alternate form of the affector whose
// kind and parameter the next two bytes give (modulo 9 and 21). Seeds: a list with one affector of each family
// and kind group, a list with an unknown kind, a vector alternate form of a pair kind, a packed colour form.
#include "engine/core/io/cMemoryStream.h"
#include "engine/particles/AffectorEntries.h"
#include "engine/particles/cAffectorRegistry.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterInstance.h"
#include "engine/particles/cParticleAffector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using tAffectors = std::vector<std::unique_ptr<cParticleAffector>>;

std::string Saved(const cParticleAffector& affector)
{
    cMemoryStream stream;
    affector.Save(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

// Particles at odd life fractions (before, inside and past their life, dead) with every alternative choice.
cEmitterInstance TestInstance()
{
    static const cEmitterDesc kNoAffectors;
    cEmitterInstance instance(kNoAffectors);
    instance.SetTime(0.75f);
    instance.SetStep(0.5f);
    const float ages[] = {0.0f, 0.5f, 2.0f, 1.0f};
    const float lives[] = {1.0f, 1.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
    {
        cEmitterParticle& particle = instance.GetParticles().emplace_back();
        particle.age = ages[i];
        particle.life = lives[i];
        particle.serial = -i * 1000003;
        for (uint8_t& choice : particle.alternatives)
            choice = static_cast<uint8_t>(i == 3 ? 255 : i);
    }
    return instance;
}

void ApplyAll(const tAffectors& affectors)
{
    cEmitterInstance instance = TestInstance();
    for (const auto& affector : affectors)
        affector->Apply(instance);
}

void CheckListRoundTrip(cMemoryStream& input)
{
    tAffectors read;
    if (!ReadAffectorList(input, read))
        return ApplyAll(read);
    cMemoryStream written;
    WriteAffectorList(written, read);
    written.Seek(0, cStream::ORIGIN_BEGIN);
    tAffectors again;
    if (!ReadAffectorList(written, again) || again.size() != read.size())
        std::abort();
    for (size_t i = 0; i < read.size(); ++i)
        if (Saved(*read[i]) != Saved(*again[i]) || read[i]->GetKind() != again[i]->GetKind() ||
            read[i]->GetParameter() != again[i]->GetParameter() ||
            read[i]->IsAlternative() != again[i]->IsAlternative())
            std::abort();
    ApplyAll(read);
}

void CheckAlternate(cMemoryStream& input, uint8_t kind, uint8_t parameter)
{
    tAffectors affectors;
    affectors.push_back(cAffectorRegistry::GetInstance()->CreateAffector(kind % 9, parameter % 21, false));
    affectors[0]->SetRandomSlot(kind);
    affectors[0]->SetAlternativePosition(parameter % 3);
    affectors[0]->LoadAlternate(input);
    ApplyAll(affectors);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 0xFFFFFF)
        return 0;
    cMemoryStream input;
    input.Write(data + 1, static_cast<uint32_t>(size - 1));
    input.Seek(0, cStream::ORIGIN_BEGIN);
    if (data[0] % 2 == 0)
        CheckListRoundTrip(input);
    else
    {
        input.Seek(2, cStream::ORIGIN_BEGIN);
        CheckAlternate(input, data[1], data[2]);
    }
    return 0;
}
