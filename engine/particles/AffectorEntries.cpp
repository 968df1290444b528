/*
 * Reads and writes the affector lists of emitter files. ReadAffectorList reads the entry count,
 * checks it against the bytes left, then calls ReadAffectorEntry once per entry. Each entry's
 * header (parameter, kind, flag) picks one of three paths: an unknown parameter fails, an unknown
 * kind is skipped through a scratch affector, and a known pair gets its affector from the
 * registry, which then loads its own keys. The writers produce the same layout in the same order,
 * with each affector's Save supplying its keys.
 */
#include "engine/particles/AffectorEntries.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/particles/AffectorTypes.h"
#include "engine/particles/cAffectorRegistry.h"
#include "engine/particles/cParticleAffector.h"

namespace {

// Parameter, kind, flag and a key count of 0.
constexpr uint32_t kSmallestEntryBytes = 4 + 4 + 1 + 4;

// Reads the keys of an entry that names no affector, with the layout its parameter decides.
eAffectorEntryRead SkipEntryKeys(cStream& stream, uint32_t kind, uint32_t parameter)
{
    LOG_WARNING("Affector entry with unknown kind %u (parameter %u) skipped; the effect plays without it", kind,
                parameter);
    // The parameter alone decides the key layout, so a kind-0 affector with this entry's parameter
    // reads exactly this entry's keys. It is then dropped, leaving the stream at the next entry.
    // The entry's own flag is not passed on.
    const std::unique_ptr<cParticleAffector> scratch = cAffectorRegistry::GetInstance()->CreateAffector(
        ToInt(AffectorKind::EmitterTime), static_cast<int32_t>(parameter), false);
    // A failed Load means the keys themselves are damaged, so the position of the next entry is
    // unknown.
    return scratch->Load(stream) ? eAffectorEntryRead::Skipped : eAffectorEntryRead::Failed;
}

} // namespace

eAffectorEntryRead ReadAffectorEntry(cStream& stream, std::unique_ptr<cParticleAffector>& affector)
{
    // Emptied first, so every return other than Created leaves the caller with no affector.
    affector.reset();
    uint32_t parameter = 0;
    uint32_t kind = 0;
    uint8_t flag = 0;
    if (!StreamReadU32(stream, parameter) || !StreamReadU32(stream, kind) || !StreamReadU8(stream, flag))
    {
        LOG_ERROR("Affector entry refused: the stream ends inside its header");
        return eAffectorEntryRead::Failed;
    }
    if (parameter >= static_cast<uint32_t>(kAffectorParameterCount))
    {
        LOG_ERROR("Affector entry refused: parameter %u is unknown, so the size of its keys is too; the rest of "
                  "the list is dropped",
                  parameter);
        return eAffectorEntryRead::Failed;
    }
    // From here on the parameter is known, so the entry's end can still be found even when its
    // kind is not.
    if (kind >= static_cast<uint32_t>(kAffectorKindCount))
        return SkipEntryKeys(stream, kind, parameter);
    // Both numbers are now inside 0..8 and 0..20, and the registry fills every one of those 9 x 21
    // pairs, so a factory exists.
    affector = cAffectorRegistry::GetInstance()->CreateAffector(static_cast<int32_t>(kind),
                                                                static_cast<int32_t>(parameter), flag != 0);
    if (!affector->Load(stream))
    {
        // Dropped so a Failed result never comes with a half-loaded affector.
        affector.reset();
        return eAffectorEntryRead::Failed;
    }
    return eAffectorEntryRead::Created;
}

bool WriteAffectorEntry(cStream& stream, const cParticleAffector& affector)
{
    // The field order matches what ReadAffectorEntry reads. The && chain stops at the first failed
    // write, which can leave part of an entry on the stream.
    return StreamWriteU32(stream, static_cast<uint32_t>(ToInt(affector.GetParameter()))) &&
           StreamWriteU32(stream, static_cast<uint32_t>(ToInt(affector.GetKind()))) &&
           StreamWriteU8(stream, affector.IsAlternative() ? 1 : 0) && affector.Save(stream);
}

bool ReadAffectorList(cStream& stream, std::vector<std::unique_ptr<cParticleAffector>>& affectors)
{
    uint32_t count = 0;
    if (!StreamReadU32(stream, count))
    {
        LOG_ERROR("Affector list refused: the stream ends before its entry count");
        return false;
    }
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. For example, 40
    // bytes left allow at most 3 entries (40 / 13), so a claimed 4 is refused before anything is
    // reserved.
    const uint32_t left = stream.BytesLeft();
    if (count > left / kSmallestEntryBytes)
    {
        LOG_ERROR("Affector list refused: %u entries claimed but only %u bytes are left", count, left);
        return false;
    }
    const size_t before = affectors.size();
    affectors.reserve(before + count);
    for (uint32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<cParticleAffector> affector;
        const eAffectorEntryRead result = ReadAffectorEntry(stream, affector);
        if (result == eAffectorEntryRead::Failed)
        {
            // The affectors pushed so far stay in the vector, as the header promises; only the
            // count of those new ones is logged.
            LOG_ERROR("Affector list cut short at entry %u of %u; keeping the %u affectors read before it", i, count,
                      static_cast<unsigned>(affectors.size() - before));
            return false;
        }
        // Empty after Skipped, so skipped entries leave no gap in the list.
        if (affector)
            affectors.push_back(std::move(affector));
    }
    return true;
}

bool WriteAffectorList(cStream& stream, const std::vector<std::unique_ptr<cParticleAffector>>& affectors)
{
    // The count written is the vector's size, so every element is written as an entry and each
    // pointer must be non-null.
    if (!StreamWriteU32(stream, static_cast<uint32_t>(affectors.size())))
        return false;
    for (const auto& affector : affectors)
        if (!WriteAffectorEntry(stream, *affector))
            return false;
    return true;
}
