#include "engine/particles/cGameEmitter.h"

#include "engine/scene/cSceneManager.h"

#include <cstdlib>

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
    const std::string levels = GetPropertyString("sim_over_parent");
    if (!levels.empty())
        m_drawable.SetSimulateOverAncestor(std::atoi(levels.c_str()));
}

void RegisterEmitterKinds()
{
    RegisterEmitterResourceKind();
    cSceneManager::GetInstance()->GetKinds().Register("emitter", cObjectKindRegistry::CreatorOf<cGameEmitter>);
}
