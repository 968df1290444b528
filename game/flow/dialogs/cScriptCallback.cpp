/*
 * Wraps a script state and a global function name so they can be called later, either directly or
 * through a functor that owns a copy. Every call first checks that the script server exists and
 * still has the state registered.
 */
#include "game/flow/dialogs/cScriptCallback.h"

#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"

namespace {

class cScriptCallbackFunctor : public cFunctor
{
public:
    explicit cScriptCallbackFunctor(cScriptCallback callback) : m_callback(std::move(callback)) {}

    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(this); }
    uintptr_t GetMethod() const override { return 0; }
    // Returns 1 when the function was called. Returns 0 when the name was empty or the state is
    // gone. The argument is not used.
    int32_t Invoke(uintptr_t) override { return m_callback.Call() ? 1 : 0; }

private:
    cScriptCallback m_callback;
};

} // namespace

cFunctorRef cScriptCallback::AsFunctor() const
{
    return cFunctorRef(new cScriptCallbackFunctor(*this));
}

bool cScriptCallback::Call(const std::string& function) const
{
    // The checks run in this order, so the server is asked about the state only when a name is
    // present and the server exists.
    if (function.empty() || !cScriptServer::IsCreated() || !cScriptServer::GetInstance()->IsRegistered(m_pScript))
        return false;
    m_pScript->CallFunction(function);
    return true;
}
