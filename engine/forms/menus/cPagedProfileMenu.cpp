/*
 * Builds the save-slot menu from the "profile_menu" scene and ties its list hooks to the profile
 * manager's save slots. The constructor loads the scene, fills the "window_users" list from the
 * manager with the first slot checked, and queues the menu under the default camera. Show refills
 * the list the same way. Renaming and deleting forward to the manager, and OK loads the chosen
 * slot, then hides.
 */
#include "engine/forms/menus/cPagedProfileMenu.h"

#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/cLogger.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"

#include <vector>

namespace {

constexpr const char* kSceneName = "profile_menu";

std::vector<std::u16string> SaveSlotNames()
{
    std::vector<std::u16string> names;
    cProfileManager::GetInstance()->GetSaveSlotNames(names);
    return names;
}

std::u16string FirstOf(const std::vector<std::u16string>& names)
{
    // An empty slot list yields an empty current name, so no row gets checked.
    return names.empty() ? std::u16string() : names.front();
}

} // namespace

cPagedProfileMenu::cPagedProfileMenu(std::string name, cGameObject* parent)
    : cModalPagedPlayerListForm(std::move(name), parent)
    , m_scene(kSceneName)
{
    // A missing scene still leaves a usable form; it simply has no nodes to fill.
    const cCompiledScene* scene = m_scene ? m_scene->GetScene() : nullptr;
    if (scene)
        LoadFromNode(scene->GetRoot());
    else
        LOG_WARNING("cPagedProfileMenu : the scene \"%s\" is missing or damaged; the menu shows no slots", kSceneName);
    PlayAnimationLoop("working", true);
    if (cGameObject* users = FindDescendant("window_users"))
    {
        const std::vector<std::u16string> names = SaveSlotNames();
        SetupListWithTemplate(users, names, FirstOf(names), m_scene->FindNode("profile_menu/window_users"));
    }
    cSceneManager* sceneManager = GetSceneManager();
    sceneManager->QueueReparent(this, sceneManager->GetDefaultCamera());
}

void cPagedProfileMenu::Show()
{
    const std::vector<std::u16string> names = SaveSlotNames();
    // The list is refilled before the base Show so the rows already hold the fresh slots when they
    // appear.
    SetNameList(names, FirstOf(names));
    cModalPagedPlayerListForm::Show();
}

void cPagedProfileMenu::OnNameRenamed(const std::u16string& oldName, const std::u16string& newName)
{
    cProfileManager::GetInstance()->RenameSaveSlot(oldName, newName);
}

void cPagedProfileMenu::OnNameChosen(const std::u16string& name)
{
    // OK with nothing current loads no slot but still closes the menu.
    if (!name.empty())
        cProfileManager::GetInstance()->LoadSaveSlot(name);
    Hide();
}

void cPagedProfileMenu::OnNameDeleted(const std::u16string& name)
{
    cProfileManager::GetInstance()->DeleteSaveSlot(name);
}
