#pragma once

#include "engine/forms/menus/cPlayerListForm.h"

// The profile menu ("Profile Menu", scene "profile_menu"): the player list over the profile manager. Its rows
// show the player profiles, name tests ignore case as the manager does, creating, renaming and deleting change
// the manager's list at once, and OK switches to the chosen player, hides the menu and fires "on_back". A new
// player is announced with "on_create_new" but becomes current only through OK. Every Show reloads the list.
class cProfileMenu : public cPlayerListForm
{
public:
    // Builds itself from its scene (it may run on the loading thread) and queues itself under the default camera.
    explicit cProfileMenu(cGameObject* parent = nullptr);

    void Show() override;

    bool IsNameFree(const std::u16string& name) const override;
    bool CanRename(const std::u16string& oldName, const std::u16string& newName) const override;
    void OnNameCreated(const std::u16string& name) override;
    void OnNameRenamed(const std::u16string& oldName, const std::u16string& newName) override;
    void OnNameChosen(const std::u16string& name) override;
    void OnNameDeleted(const std::u16string& name) override;
    void OnRowFilled(const std::u16string& name, cGameObject* row) override;

private:
    void SetupFromScene();

    cFunctorRef& m_onBack;
    cFunctorRef& m_onCreateNew;
};
