#include "engine/particles/cGamePSystem.h"

#include "engine/scene/cSceneManager.h"

cGamePSystem::cGamePSystem(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    SetDrawable(&m_drawable);
    SetSort(kSortValue);
    cPropertyMap& properties = GetProperties();
    properties.AddBinder<cStringText>("particles", &m_drawable, nullptr, &cParticleDrawable::SetModel);
    properties.AddBinder<cStringText>("mode", &m_drawable, nullptr, &cParticleDrawable::SetModeText);
}

cGamePSystem::~cGamePSystem()
{
    // The base destructor fires "on_delete" after the drawable is gone: it must not be reachable then.
    SetDrawable(nullptr);
}

void RegisterParticleKinds()
{
    RegisterParticleResourceKind();
    cSceneManager::GetInstance()->GetKinds().Register("psystem", cObjectKindRegistry::CreatorOf<cGamePSystem>);
}
