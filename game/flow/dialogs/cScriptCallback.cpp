#include "game/flow/dialogs/cScriptCallback.h"

#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"

bool cScriptCallback::Call(const std::string& function) const
{
    if (function.empty() || !cScriptServer::IsCreated() || !cScriptServer::GetInstance()->IsRegistered(m_pScript))
        return false;
    m_pScript->CallFunction(function);
    return true;
}
