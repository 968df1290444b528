/*
 * Keeps two maps of profile listeners by id. One serves the profile with the empty name and the
 * other serves named profiles. SaveBlocks writes a count, then each listener's id, version, byte
 * length and bytes. LoadBlocks reads that layout back, skips ids that have no listener, and clears
 * every listener whose block was absent. RemoveListener takes a listener out of both maps.
 */
#include "engine/app/cProfileListenerRegistry.h"

#include "engine/core/StreamHelpers.h"
#include "engine/app/cProfileListener.h"
#include "engine/core/cLogger.h"
#include "engine/core/cMemoryStream.h"

#include <set>

void cProfileListenerRegistry::AddListener(int id, cProfileListener* listener, bool shared, bool perProfile,
                                           int version)
{
    // With both flags set, the same entry goes into both maps; with neither, the listener is not
    // registered at all.
    const sEntry entry{listener, version};
    if (shared)
        m_shared.emplace(id, entry);
    if (perProfile)
        m_perProfile.emplace(id, entry);
}

void cProfileListenerRegistry::RemoveListener(cProfileListener* listener)
{
    for (ListenerMap* map : {&m_shared, &m_perProfile})
        std::erase_if(*map, [listener](const auto& item) { return item.second.listener == listener; });
}

const cProfileListenerRegistry::ListenerMap& cProfileListenerRegistry::GetListenersFor(
    const std::u16string& profileName) const
{
    return profileName.empty() ? m_shared : m_perProfile;
}

void cProfileListenerRegistry::SaveBlocks(const std::u16string& profileName, cStream& stream) const
{
    const ListenerMap& listeners = GetListenersFor(profileName);
    StreamWriteU32(stream, uint32_t(listeners.size()));
    for (const auto& [id, entry] : listeners)
    {
        // The listener saves into its own stream first, so the block's length is known before the
        // block is written.
        cMemoryStream block;
        entry.listener->Save(profileName, block);
        StreamWriteU32(stream, uint32_t(id));
        StreamWriteU32(stream, uint32_t(entry.version));
        StreamWriteU32(stream, block.GetSize());
        block.Seek(0, cStream::ORIGIN_BEGIN);
        stream.WriteFromStream(block, cStream::kWholeStream);
    }
}

bool cProfileListenerRegistry::LoadBlocks(const std::u16string& profileName, cStream& stream,
                                          int formatVersion) const
{
    const ListenerMap& listeners = GetListenersFor(profileName);
    uint32_t count = 0;
    // Without a count, the loop reads no blocks, and every listener is cleared below.
    if (formatVersion >= 102 && !StreamReadU32(stream, count))
        return false;
    std::set<int> loaded;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        uint32_t version = 0;
        uint32_t length = 0;
        // The version field exists only from format 103 on; older blocks pass version 0 to Load. A
        // length larger than the remaining bytes fails the whole load.
        if (!StreamReadU32(stream, id) || (formatVersion >= 103 && !StreamReadU32(stream, version)) ||
            !StreamReadU32(stream, length) || stream.BytesLeft() < length)
        {
            LOG_ERROR("Profile listener block %u runs past the end of the data", i);
            return false;
        }
        cMemoryStream block;
        // The block is copied out even for an unknown id. This keeps the stream positioned at the
        // next block's header, and a listener never sees bytes beyond its own block.
        block.WriteFromStream(stream, length);
        block.Seek(0, cStream::ORIGIN_BEGIN);
        const auto found = listeners.find(int(id));
        if (found == listeners.end())
            continue;
        found->second.listener->Load(profileName, block, int(version));
        loaded.insert(int(id));
    }
    // Each listener with no block in the data is cleared instead of keeping its state from before
    // the load.
    for (const auto& [id, entry] : listeners)
        if (!loaded.contains(id))
            entry.listener->Clear(profileName);
    return true;
}

void cProfileListenerRegistry::ClearAll(const std::u16string& profileName) const
{
    for (const auto& [id, entry] : GetListenersFor(profileName))
        entry.listener->Clear(profileName);
}
