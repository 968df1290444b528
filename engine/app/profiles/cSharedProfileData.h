#pragma once

#include "engine/app/profiles/cProfileData.h"

// The one nameless profile data whose serialized form lives inside the profile list file. The default object
// stores no settings and no game data: it only gives the shared listener blocks a place to be stored.
class cSharedProfileData : public cProfileData
{
public:
    void WriteGameData(cStream& stream) override;
    bool ReadGameData(cStream& stream, int gameRevision) override;

    virtual void OnProfileCreated(const std::u16string& name);
    virtual void OnProfileRenamed(const std::u16string& oldName, const std::u16string& newName);
    virtual void OnProfileDeleted(const std::u16string& name);

    static cSharedProfileData& GetDefault();
};
