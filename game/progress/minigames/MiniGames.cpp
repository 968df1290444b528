/*
 * Opens either mini-game the same way: Open makes the window under the scene root and hands it to
 * the mini-game host when one exists. It then shows the window and returns it to the caller.
 */
#include "game/progress/minigames/MiniGames.h"

#include "engine/scene/cSceneManager.h"
#include "game/progress/minigames/cCardGame.h"
#include "game/progress/minigames/cIspyGame.h"
#include "game/progress/minigames/cMiniGameHost.h"

namespace {

template <class Game>
Game* Open(const std::string& scene, const cFunctorRef& onClosed)
{
    auto* game = new Game(scene, onClosed, &GetSceneManager()->GetRoot());
    // Without a host the window is still made and shown.
    if (cMiniGameHost* host = GetMiniGameHost())
        host->OnWindowOpened(game);
    game->Show();
    return game;
}

} // namespace

cIspyGame* OpenIspyGame(const std::string& scene, const cFunctorRef& onClosed)
{
    return Open<cIspyGame>(scene, onClosed);
}

cCardGame* OpenCardGame(const std::string& scene, const cFunctorRef& onClosed)
{
    return Open<cCardGame>(scene, onClosed);
}
