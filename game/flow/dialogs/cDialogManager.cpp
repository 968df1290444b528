/*
 * Implements the dialogs manager. Construction reads the dialog table, registers the script
 * functions and takes the mini-game host slot; destruction gives up the slot and unregisters.
 * Every script function goes through OnShow, which reads the name, the callback and the calling
 * script state from the Lua stack and forwards them to one Show* method. Each Show* method creates
 * its window under the scene root, adds dialogs and documents to the open list and shows the
 * window. CloseAll and ForgetWindow keep m_openWindows in step with the windows' lifetimes.
 */
#include "game/flow/dialogs/cDialogManager.h"

#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/dialogs/cDialogPlayer.h"
#include "game/flow/dialogs/cDocumentWindow.h"
#include "game/flow/dialogs/cMovieWindow.h"
#include "game/progress/minigames/MiniGames.h"

#include <algorithm>

namespace {

// What every script function is given: the window's name, the Lua function to call when it closes, and the state
// that asked.
struct sWindowRequest
{
    std::string name;
    std::string callback;
    cScriptInterface* script = nullptr;
};

// Name and callback come from stack positions 1 and 2. The script state is looked up from the
// stack itself, so the callback runs in the state that made the call.
sWindowRequest ReadRequest(const cScriptStack& stack)
{
    sWindowRequest request;
    stack.GetString(1, request.name);
    stack.GetString(2, request.callback);
    request.script = cScriptServer::GetInstance()->FindInterface(stack);
    return request;
}

cGameObject* SceneRoot()
{
    return &GetSceneManager()->GetRoot();
}

} // namespace

cDialogManager::cDialogManager()
{
    // The table is filled before the script functions exist, so no show_dialog can reach an unread
    // table.
    ReadScript();
    RegisterScriptFunctions(true);
    MiniGameHostSlot().Set(this);
}

cDialogManager::~cDialogManager()
{
    MiniGameHostSlot().ResetIf(this);
    RegisterScriptFunctions(false);
}

void cDialogManager::ReadScript()
{
    const cXmlHandle script(kScriptResource);
    if (!script)
    {
        LOG_WARNING("The dialog script \"%s\" is missing; scripts can show no dialog", kScriptResource);
        return;
    }
    ReadDialogScript(script->GetRoot(), m_dialogs);
}

// Show is a member-function pointer fixed at compile time. Each instantiation therefore has the
// one handler signature the registration table needs; the window pointer Show returns is dropped.
template <auto Show>
void cDialogManager::OnShow(cScriptStack* stack)
{
    const sWindowRequest request = ReadRequest(*stack);
    (this->*Show)(request.name, request.script, request.callback);
}

void cDialogManager::RegisterScriptFunctions(bool on)
{
    // At teardown the script server may already be gone, and then there is nothing to take back;
    // registering always goes ahead.
    if (!on && !cScriptServer::IsCreated())
        return;
    struct sScriptFunction
    {
        const char* name;
        void (cDialogManager::*handler)(cScriptStack*);
    };
    static constexpr sScriptFunction kFunctions[] = {
        {"show_dialog", &cDialogManager::OnShow<&cDialogManager::ShowDialog>},
        {"show_video", &cDialogManager::OnShow<&cDialogManager::ShowVideo>},
        {"show_document", &cDialogManager::OnShow<&cDialogManager::ShowDocument>},
        {"show_ispy", &cDialogManager::OnShow<&cDialogManager::ShowIspy>},
        {"show_game", &cDialogManager::OnShow<&cDialogManager::ShowCardGame>},
    };
    cScriptServer* server = cScriptServer::GetInstance();
    for (const sScriptFunction& function : kFunctions)
        server->RegisterFunction(function.name, on ? MakeFunctor(this, function.handler) : cFunctorRef());
}

void cDialogManager::Open(cGameObject* window)
{
    m_openWindows.push_back(window);
}

cDialogPlayer* cDialogManager::ShowDialog(const std::string& name, cScriptInterface* script,
                                          const std::string& callback)
{
    const auto found = m_dialogs.find(name);
    // An unknown name logs and returns null: no window is made and the script's callback never
    // runs.
    if (found == m_dialogs.end())
    {
        LOG_WARNING("show_dialog: there is no dialog \"%s\" in \"%s\"; nothing is shown", name.c_str(),
                    kScriptResource);
        return nullptr;
    }
    // The player's constructor takes the steps by value, so it holds its own copy of the dialog.
    auto* player = new cDialogPlayer(name, cScriptCallback(script, callback), found->second, SceneRoot());
    Open(player);
    player->Show();
    return player;
}

cMovieWindow* cDialogManager::ShowVideo(const std::string& name, cScriptInterface* script,
                                        const std::string& callback)
{
    // The movie is not put in the open list, so CloseAll leaves it alone.
    auto* window = new cMovieWindow(name, cScriptCallback(script, callback), SceneRoot());
    window->Show();
    return window;
}

cDocumentWindow* cDialogManager::ShowDocument(const std::string& name, cScriptInterface* script,
                                              const std::string& callback)
{
    auto* window = new cDocumentWindow(name, cScriptCallback(script, callback), SceneRoot());
    Open(window);
    window->Show();
    return window;
}

cIspyGame* cDialogManager::ShowIspy(const std::string& name, cScriptInterface* script, const std::string& callback)
{
    // The callback is passed on as a functor; the returned pointer is whatever OpenIspyGame gives.
    return OpenIspyGame(name, cScriptCallback(script, callback).AsFunctor());
}

cCardGame* cDialogManager::ShowCardGame(const std::string& name, cScriptInterface* script,
                                        const std::string& callback)
{
    return OpenCardGame(name, cScriptCallback(script, callback).AsFunctor());
}

void cDialogManager::OnMainMenu()
{
    if (!m_mainMenuHandler)
    {
        LOG_WARNING("A mini-game asked for the main menu, but no main-menu handler is bound; the game goes on");
        return;
    }
    InvokeFunctor(m_mainMenuHandler, 0);
}

void cDialogManager::CloseAll()
{
    // The list is emptied first: a window's destruction would otherwise edit it while it is walked.
    std::vector<cGameObject*> windows;
    windows.swap(m_openWindows);
    for (cGameObject* window : windows)
        window->RequestDelete();
    // The busy flag is cleared here directly, because the windows are deleted without running
    // their Hide.
    m_bBusy = false;
}

void cDialogManager::ForgetWindow(const cGameObject* window)
{
    // Erase-remove drops every occurrence of the pointer; a pointer that is not in the list leaves
    // it unchanged.
    m_openWindows.erase(std::remove(m_openWindows.begin(), m_openWindows.end(), window), m_openWindows.end());
}
