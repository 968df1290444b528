/*
 * Serialize writes the manager's format version and game revision, then the settings, the listener
 * blocks and the game data. Deserialize reads them back in the same order, using the format
 * version to decide which parts exist. m_keptBlocks carries blocks without a reader from the last
 * read to the next write.
 */
#include "engine/app/profiles/cProfileData.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/cLogger.h"

void cProfileData::WriteSettings(cStream&)
{
}

bool cProfileData::ReadSettings(cStream&, int)
{
    return true;
}

void cProfileData::Serialize(cStream& stream)
{
    cProfileManager* manager = cProfileManager::GetInstance();
    StreamWriteU32(stream, uint32_t(manager->GetFormatVersion()));
    StreamWriteU32(stream, uint32_t(manager->GetGameRevision()));
    WriteSettings(stream);
    manager->GetListenerRegistry().SaveBlocks(m_name, stream, m_keptBlocks);
    WriteGameData(stream);
}

bool cProfileData::Deserialize(cStream& stream, bool legacy)
{
    // Cleared first, so blocks from an earlier read are not written back with this data.
    m_keptBlocks.clear();
    if (legacy)
        return ReadGameData(stream, -1);
    uint32_t formatVersion = 0;
    uint32_t gameRevision = 0;
    if (!StreamReadU32(stream, formatVersion) || !StreamReadU32(stream, gameRevision) ||
        !ReadSettings(stream, int(formatVersion)))
    {
        LOG_ERROR("Profile data too short for its header and settings");
        return false;
    }
    const cProfileListenerRegistry& listeners = cProfileManager::GetInstance()->GetListenerRegistry();
    // Data older than format version 102 has no block section, so the game data follows the
    // settings directly.
    if (formatVersion >= 102 && !listeners.LoadBlocks(m_name, stream, int(formatVersion), m_keptBlocks))
        return false;
    return ReadGameData(stream, int(gameRevision));
}
