#pragma once

#include "engine/particles/cParticleDrawable.h"
#include "engine/scene/cGameObject.h"

// The "psystem" object kind: a psys effect in the scene, drawn late (sort value 100). Properties (set only):
// "particles" names the effect, "mode" set to exactly "parent" spreads the particles over the parent's mesh.
class cGamePSystem : public cGameObject
{
public:
    static constexpr int32_t kSortValue = 100;

    cGamePSystem(const std::string& name, cGameObject* parent);
    ~cGamePSystem() override;

    const char* GetTypeName() const override { return "psystem"; }

    cParticleDrawable& GetParticleDrawable() { return m_drawable; }

private:
    cParticleDrawable m_drawable;
};

// Registers the resource kind "particle" and the object kind "psystem" with the scene manager.
void RegisterParticleKinds();
