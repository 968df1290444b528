#include "game/flow/ExitQuestion.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/cLogger.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cYesNoMessageBox.h"
#include "game/flow/links/cExternalLinks.h"

namespace {

bool CanAsk()
{
    const cYesNoMessageBox* box = GetQuestionBox();
    return box && !box->GetChildren().IsEmpty();
}

} // namespace

void CloseRequestExit(uintptr_t)
{
    LOG_INFO("The player asks to end the game");
    if (CanAsk())
        return ShowQuestionBox(LocalizedText("exit_title"), LocalizedText("quit_game"), MakeFunctor(&OnExitConfirmed),
                               cFunctorRef());
    LOG_WARNING("The exit question has no box to show: the game ends without asking");
    OnExitConfirmed();
}

void OnExitConfirmed(cGameObject*)
{
    // Logged before the end, which takes a while (saving, the threads, a sanitizer build's leak check): a slow end
    // can be told apart from an answer that never came.
    LOG_INFO("The player ends the game");
    if (cExternalLinks::IsCreated())
        cExternalLinks::GetInstance()->OpenExitLinks();
    if (cWin32Application::IsCreated())
        cWin32Application::GetInstance()->Quit();
}
