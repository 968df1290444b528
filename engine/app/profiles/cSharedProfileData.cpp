#include "engine/app/profiles/cSharedProfileData.h"

void cSharedProfileData::WriteGameData(cStream&)
{
}

bool cSharedProfileData::ReadGameData(cStream&, int)
{
    return true;
}

void cSharedProfileData::OnProfileCreated(const std::u16string&)
{
}

void cSharedProfileData::OnProfileRenamed(const std::u16string&, const std::u16string&)
{
}

void cSharedProfileData::OnProfileDeleted(const std::u16string&)
{
}

cSharedProfileData& cSharedProfileData::GetDefault()
{
    // Never destroyed: the profile manager keeps a pointer to it and may be torn down at process exit.
    static auto* instance = new cSharedProfileData();
    return *instance;
}
