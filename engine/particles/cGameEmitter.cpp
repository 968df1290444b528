#include "engine/particles/cGameEmitter.h"

#include "engine/core/CheckedNumbers.h"
#include "engine/scene/cSceneManager.h"

cGameEmitter::cGameEmitter(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    SetDrawable(&m_drawable);
    cPropertyMap& properties = GetProperties();
    properties.AddBinder<cStringText>("emitter", &m_drawable, nullptr, &cEmitterDrawable::SetEmitter);
    properties.AddBinder<cStringText>("shader", &m_drawable, nullptr, &cEmitterDrawable::SetShader);
}

cGameEmitter::~cGameEmitter()
{
    // The base destructor fires "on_delete" after the drawable is gone: it must not be reachable then.
    SetDrawable(nullptr);
}

void cGameEmitter::OnLoaded()
{
    // How many levels up the tree the particles live: a word must not quietly read as the emitter itself.
    constexpr cIntRange kLevels{0, INT32_MAX};
    const std::string levels = GetPropertyString("sim_over_parent");
    int32_t count = 0;
    if (!levels.empty() && AcceptIntText({GetName(), "sim_over_parent"}, levels, kLevels,
                                         "the particles live in world space", count))
        m_drawable.SetSimulateOverAncestor(count);
}

void RegisterEmitterKinds()
{
    RegisterEmitterResourceKind();
    cSceneManager::GetInstance()->GetKinds().Register("emitter", cObjectKindRegistry::CreatorOf<cGameEmitter>);
}
