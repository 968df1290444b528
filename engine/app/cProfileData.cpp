/*
 * Writes and reads a profile in one fixed order: format version, game revision, settings, this
 * profile's listener blocks, then the game data. Deserialize expects exactly the layout that
 * Serialize produces.
 */
#include "engine/app/cProfileData.h"

#include "engine/core/StreamHelpers.h"
#include "engine/app/cProfileManager.h"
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
    manager->GetListenerRegistry().SaveBlocks(m_name, stream);
    WriteGameData(stream);
}

bool cProfileData::Deserialize(cStream& stream, bool legacy)
{
    // Legacy data has no header, so the game data is read at once, with revision -1.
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
    // Listener blocks exist only from format 102 on. Older data loads none, and no listener is
    // cleared.
    if (formatVersion >= 102 &&
        !cProfileManager::GetInstance()->GetListenerRegistry().LoadBlocks(m_name, stream, int(formatVersion)))
        return false;
    return ReadGameData(stream, int(gameRevision));
}
