#pragma once

#include "engine/graphics/effects/cTextureBlenderPostEffect.h"
#include "engine/scene/drawables/cStillDrawable.h"

#include <memory>
#include <string>
#include <vector>

class cDirectXTexture;

// Runs a chain of screen post effects over the picture drawn since its capture began and blends the result over
// that picture in proportion to the owner's alpha. Active only where shader effects are available, so in this
// game it captures and draws nothing. The owner's property "effect" (set only) names the chain: post-effect names
// separated by commas; an empty name ends the chain, unknown names are skipped.
class cPostEffectDrawable : public cStillDrawable
{
public:
    cPostEffectDrawable();
    ~cPostEffectDrawable() override;

    void SetEffectChain(const std::string& text);
    // Pushes a pooled screen-sized target when active and the chain is not empty, so that what follows is drawn
    // into it; returns active.
    bool BeginCapture();
    // Whether the chain runs; set from the effects switch when the drawable is made.
    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    size_t GetChainLength() const { return m_effects.size(); }

    void Attach(cGameObject* owner) override;
    // Pops the captured picture, runs the chain over it and blends the last result over it into the target below.
    // Only a capture of its own is popped.
    void Draw() override;
    void Update(float) override {}
    void SetModel(const std::string&) override {}

private:
    bool m_bActive = false;
    // A capture is pushed and waits for Draw to pop it.
    bool m_bCapturing = false;
    std::vector<std::unique_ptr<cPostEffect>> m_effects;
    // One target per effect of the chain, in the same order.
    std::vector<std::unique_ptr<cDirectXTexture>> m_targets;
    cTextureBlenderPostEffect m_blender;
};
