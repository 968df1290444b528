#include "game/flow/dialogs/cScriptCallback.h"

#include "engine/core/cScriptInterface.h"
#include "engine/core/cScriptServer.h"

bool cScriptCallback::Call(const std::string& function) const
{
    if (function.empty() || !cScriptServer::IsCreated() || !cScriptServer::GetInstance()->IsRegistered(m_pScript))
        return false;
    m_pScript->CallFunction(function);
    return true;
}
