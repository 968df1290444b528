#pragma once

#include "engine/core/cFunctor.h"
#include "engine/core/cSingleton.h"
#include "game/flow/dialogs/DialogScript.h"
#include "game/progress/minigames/cMiniGameHost.h"

#include <string>
#include <vector>

class cCardGame;
class cDialogPlayer;
class cDocumentWindow;
class cGameObject;
class cIspyGame;
class cMovieWindow;
class cScriptInterface;
class cScriptStack;

// The story windows that scripts open: dialogs, documents, movies and the two mini-games. The manager reads every
// dialog of the game once from the XML resource "strings", registers the script functions "show_dialog",
// "show_video", "show_document", "show_ispy" and "show_game" (each takes the window's name and the name of a Lua
// function to call when it closes, possibly empty), remembers the windows it opened (all but the movies) and keeps
// the busy flag, set while a dialog, a document or a mini-game shows, which the rest of the game reads to hold back
// clicks and quest timers. Windows are created under the scene root and shown at once. While it lives it is the
// mini-games' host (game/progress/minigames). Main thread only.
class cDialogManager : public cSingleton<cDialogManager>, public cMiniGameHost
{
    friend class cSingleton<cDialogManager>;

public:
    static constexpr const char* kScriptResource = "strings";

    const cDialogTable& GetDialogs() const { return m_dialogs; }

    // The windows behind the script functions; null when nothing was opened (no dialog of that name).
    cDialogPlayer* ShowDialog(const std::string& name, cScriptInterface* script, const std::string& callback);
    cMovieWindow* ShowVideo(const std::string& name, cScriptInterface* script, const std::string& callback);
    cDocumentWindow* ShowDocument(const std::string& name, cScriptInterface* script, const std::string& callback);
    cIspyGame* ShowIspy(const std::string& name, cScriptInterface* script, const std::string& callback);
    cCardGame* ShowCardGame(const std::string& name, cScriptInterface* script, const std::string& callback);

    // Deletes every window of the open list (deferred), empties the list and clears the busy flag; no close
    // callback runs. Movie windows are not in the list and stay.
    void CloseAll();
    bool IsBusy() const { return m_bBusy; }
    // A dialog or document window is open: it holds every screen (cQuestService::HoldsInput).
    static bool IsStoryWindowOpen() { return IsCreated() && GetInstance()->IsBusy(); }
    void SetBusy(bool busy) override { m_bBusy = busy; }
    const std::vector<cGameObject*>& GetOpenWindows() const { return m_openWindows; }
    // Windows leave the list when they are destroyed, so it never holds a dead window.
    void ForgetWindow(const cGameObject* window);

    // What the mini-games' menu button calls (invoked with a null argument); unset, the button is logged and does
    // nothing. The game binds its main-menu handler here.
    void SetMainMenuHandler(const cFunctorRef& handler) { m_mainMenuHandler = handler; }
    void OnMainMenu() override;
    void OnWindowOpened(cGameObject* window) override { Open(window); }
    void OnWindowDestroyed(const cGameObject* window) override { ForgetWindow(window); }

private:
    cDialogManager();
    ~cDialogManager() override;

    void ReadScript();
    // Registers the script functions, or with `on` false takes them back (a function left registered would call
    // into a manager that is gone).
    void RegisterScriptFunctions(bool on);
    // The script function of one Show* operation (the table of names in the .cpp).
    template <auto Show>
    void OnShow(cScriptStack* stack);
    void Open(cGameObject* window);

    cDialogTable m_dialogs;
    std::vector<cGameObject*> m_openWindows;
    cFunctorRef m_mainMenuHandler;
    bool m_bBusy = false;
};
