/*
 * Keeps two id-keyed listener maps, one per profile and one shared, and moves their blocks in and
 * out of profile data. SaveBlocks captures each listener's output in memory, then writes it as id,
 * version, length and bytes. LoadBlocks copies each block into its own memory stream and hands it
 * to the listener for that id. It moves blocks with unknown ids into kept and clears every
 * listener that received no block.
 */
#include "engine/app/profiles/cProfileListenerRegistry.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/app/profiles/cProfileListener.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"

#include <set>

namespace {

std::vector<uint8_t> BytesOf(const cMemoryStream& block)
{
    const uint8_t* bytes = block.GetData();
    // The copy runs from the block's start to its size, whatever its current position.
    return std::vector<uint8_t>(bytes, bytes + block.GetSize());
}

} // namespace

void cProfileListenerRegistry::AddListener(int id, cProfileListener* listener, bool shared, bool perProfile,
                                           int version)
{
    // The two flags are independent: a listener can sit in both maps, and with both flags false
    // the call registers nothing.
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
    // An empty name selects the shared map.
    return profileName.empty() ? m_shared : m_perProfile;
}

void cProfileListenerRegistry::SaveBlocks(const std::u16string& profileName, cStream& stream,
                                          const KeptBlocks& kept) const
{
    // A listener registered since the block was kept owns its id again: its own block replaces the kept one.
    KeptBlocks blocks = kept;
    for (const auto& [id, entry] : GetListenersFor(profileName))
    {
        cMemoryStream block;
        entry.listener->Save(profileName, block);
        // The block is stamped with the version registered now, not the version it was read with.
        blocks[id] = sKeptBlock{entry.version, BytesOf(block)};
    }
    StreamWriteU32(stream, uint32_t(blocks.size()));
    for (const auto& [id, block] : blocks)
    {
        StreamWriteU32(stream, uint32_t(id));
        StreamWriteU32(stream, uint32_t(block.version));
        StreamWriteU32(stream, uint32_t(block.bytes.size()));
        // An empty block writes only its three header fields, with length 0.
        if (!block.bytes.empty())
            stream.Write(block.bytes.data(), uint32_t(block.bytes.size()));
    }
}

bool cProfileListenerRegistry::LoadBlocks(const std::u16string& profileName, cStream& stream, int formatVersion,
                                          KeptBlocks& kept) const
{
    const ListenerMap& listeners = GetListenersFor(profileName);
    kept.clear();
    uint32_t count = 0;
    // Before version 102 the count stays 0, so no block is read and every listener is cleared.
    if (formatVersion >= 102 && !StreamReadU32(stream, count))
        return false;
    std::set<int> loaded;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        uint32_t version = 0;
        uint32_t length = 0;
        // Before version 103 there is no version field, and the version stays 0. The bytes-left
        // test stops WriteFromStream from copying past the data.
        if (!StreamReadU32(stream, id) || (formatVersion >= 103 && !StreamReadU32(stream, version)) ||
            !StreamReadU32(stream, length) || stream.BytesLeft() < length)
        {
            LOG_ERROR("Profile listener block %u runs past the end of the data", i);
            return false;
        }
        cMemoryStream block;
        block.WriteFromStream(stream, length);
        // Rewound so the listener reads from the block's first byte. Because the listener sees
        // only its own block, whatever it leaves unread does not shift the outer stream.
        block.Seek(0, cStream::ORIGIN_BEGIN);
        const auto found = listeners.find(int(id));
        if (found == listeners.end())
        {
            LOG_INFO("Profile listener block with id %u has no reader in this build; it is kept as it is", id);
            // If an id repeats in the data, the later block replaces the earlier one here, or is
            // handed to the listener again.
            kept[int(id)] = sKeptBlock{int(version), BytesOf(block)};
            continue;
        }
        found->second.listener->Load(profileName, block, int(version));
        loaded.insert(int(id));
    }
    // This clear pass runs only after every block was read; a failure above returns before it.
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
