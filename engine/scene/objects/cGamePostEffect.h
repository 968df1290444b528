#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cPostEffectDrawable.h"

// The object kind "posteffect": its post-effect chain ("effect") runs over everything drawn after its capture
// began, blended in by the object's alpha. Its subtree is collected under the scene's screen camera. The scene
// registers the kind only where shader effects are available, which is never in this game.
class cGamePostEffect : public cGameObject
{
public:
    explicit cGamePostEffect(std::string name, cGameObject* parent = nullptr);
    ~cGamePostEffect() override;

    const char* GetTypeName() const override { return "posteffect"; }
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;

    cPostEffectDrawable& GetPostEffect() { return m_drawable; }

private:
    cPostEffectDrawable m_drawable;
};
