/*
 * Builds the profile menu from the "profile_menu" scene and binds the name list to the profile
 * manager. Name tests ask the manager instead of the list, and each create, rename or delete is
 * forwarded to it as it happens. Rows display each profile's information through OnRowFilled. OK
 * selects and repairs the chosen profile, hides the menu and fires "on_back".
 */
#include "engine/forms/menus/cProfileMenu.h"

#include "engine/app/profiles/ProfileFiles.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/forms/FormScenes.h"
#include "engine/scene/cSceneManager.h"

#include <string>
#include <vector>

namespace {

cProfileManager* Profiles()
{
    return cProfileManager::GetInstance();
}

std::vector<std::u16string> ProfileNames()
{
    std::vector<std::u16string> names;
    Profiles()->GetProfileNames(names);
    return names;
}

} // namespace

cProfileMenu::cProfileMenu(cGameObject* parent)
    : cPlayerListForm("Profile Menu", parent)
    , m_onBack(GetEventEntry("on_back"))
    , m_onCreateNew(GetEventEntry("on_create_new"))
{
    BuildFormFromScene(*this, "profile_menu");
    PlayAnimationLoop("working", true);
    SetupFromScene();
    cSceneManager* scene = GetSceneManager();
    scene->QueueReparent(this, scene->GetDefaultCamera());
}

void cProfileMenu::SetupFromScene()
{
    cGameObject* users = FindDescendant("window_users");
    if (!users)
        return;
    // The list is set up only when the scene provides "window_users"; otherwise the menu shows no
    // rows.
    SetupList(users, ProfileNames(), Profiles()->GetCurrentProfileName(), true);
    // Rows are collected by SetupList, so this runs after it.
    for (cGameObject* row : GetRows())
        row->SetProperty("replaceMissingCharacters", "true");
}

void cProfileMenu::Show()
{
    cPlayerListForm::Show();
    // Here the list is reloaded after the base Show, with the manager's current profile checked.
    SetNameList(ProfileNames(), Profiles()->GetCurrentProfileName());
}

bool cProfileMenu::IsNameFree(const std::u16string& name) const
{
    // A name too long to name the player's file is refused like a taken one.
    return !name.empty() && !Profiles()->ProfileExists(name) && IsStorableProfileName(name);
}

bool cProfileMenu::CanRename(const std::u16string& oldName, const std::u16string& newName) const
{
    // The old name is checked against the manager, not against the list.
    return Profiles()->ProfileExists(oldName) && IsNameFree(newName);
}

void cProfileMenu::OnNameCreated(const std::u16string& name)
{
    Profiles()->CreateProfile(name);
    // The list filled the new row before the player existed; now the row can show what was made of them.
    RefreshRows();
    FireEntry(m_onCreateNew);
}

void cProfileMenu::OnNameRenamed(const std::u16string& oldName, const std::u16string& newName)
{
    Profiles()->RenameProfile(oldName, newName);
}

void cProfileMenu::OnNameChosen(const std::u16string& name)
{
    Profiles()->SelectProfile(name);
    // The repair runs on the profile just selected.
    Profiles()->RepairDamagedProfile();
    Hide();
    // The menu is hidden before "on_back" fires.
    FireEntry(m_onBack);
}

void cProfileMenu::OnNameDeleted(const std::u16string& name)
{
    Profiles()->DeleteProfile(name);
}

void cProfileMenu::OnRowFilled(const std::u16string& name, cGameObject* row)
{
    // Blank rows pass an empty name here too.
    Profiles()->ShowProfileInfo(name, row);
}
