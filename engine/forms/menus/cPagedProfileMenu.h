#pragma once

#include "engine/forms/menus/cModalPagedPlayerListForm.h"
#include "engine/scene/cSceneTreeResource.h"

#include <string>

// The save-slot menu of cheat mode: the current profile's save slots in the scene "profile_menu", paged when they
// outnumber its rows. OK loads the chosen slot; slots are renamed and deleted, never created here (the "create"
// button serves as the rename button when the scene has none). Names are compared exactly. Every Show reloads the
// slots and selects the first. The menu fires no events.
class cPagedProfileMenu : public cModalPagedPlayerListForm
{
public:
    // Builds itself from "profile_menu" (held for the menu's life) and queues itself under the default camera.
    explicit cPagedProfileMenu(std::string name, cGameObject* parent = nullptr);

    void Show() override;
    void OnNameRenamed(const std::u16string& oldName, const std::u16string& newName) override;
    void OnNameChosen(const std::u16string& name) override;
    void OnNameDeleted(const std::u16string& name) override;

private:
    cSceneTreeHandle m_scene;
};
