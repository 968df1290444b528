#pragma once

#include "engine/forms/cModalForm.h"
#include "game/flow/dialogs/cScriptCallback.h"

#include <string>

// A page that a script shows (a letter, a newspaper, an instruction), built from the compiled scene of its name:
// the child "back" is the page, picked by its collision model, with the button "ok". A click beside the page or on
// "ok" closes the window; a click on the page does not. While it shows, the dialogs manager is busy. A scene
// without "back" closes on any click.
class cDocumentWindow : public cModalForm
{
public:
    cDocumentWindow(const std::string& name, cScriptCallback callback, cGameObject* parent);
    ~cDocumentWindow() override;

    bool OnInput() override;
    void Show() override;
    // Only an appearing or working window hides and calls the script back, so two ways of closing in one frame
    // call it once.
    void Hide() override;

    cGameObject* GetBack() const { return m_pBack; }

private:
    void OnOk(cGameObject*) { Hide(); }
    bool IsClickBesideThePage();

    cGameObject* m_pBack = nullptr;
    cScriptCallback m_callback;
};
