#pragma once

#include "engine/app/profiles/cProfileListenerRegistry.h"

#include <string>

class cStream;

// Root of all profile data: the serialized form is format version, game revision, settings, the listener
// blocks of this data's name and the game data.
class cProfileData
{
public:
    virtual ~cProfileData() = default;

    // Writes the game data block.
    virtual void WriteGameData(cStream& stream) = 0;
    // Reads the game data block; gameRevision is -1 for a legacy file. False when the block is damaged.
    virtual bool ReadGameData(cStream& stream, int gameRevision) = 0;
    virtual void WriteSettings(cStream& stream);
    // False when the block runs past the data.
    virtual bool ReadSettings(cStream& stream, int formatVersion);

    void Serialize(cStream& stream);
    // False when the data is damaged (it runs short, or a part reports damage); what was read before stays.
    bool Deserialize(cStream& stream, bool legacy);

    const std::u16string& GetName() const { return m_name; }
    void SetName(const std::u16string& name) { m_name = name; }

protected:
    std::u16string m_name;

private:
    // The listener blocks read from this data that no listener of this build took (see SaveBlocks).
    cProfileListenerRegistry::KeptBlocks m_keptBlocks;
};
