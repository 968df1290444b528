/*
 * Lets a scene object run a chain of post effects over everything drawn after its capture begins.
 * The owner's "effect" property fills the effect and target lists. BeginCapture pushes a target
 * when the drawable is active and the chain is not empty. Draw then pops that target, passes it
 * through each effect in order, and blends the last output with the popped picture using the
 * owner's world alpha. m_bCapturing links the two calls, so Draw does nothing unless BeginCapture
 * pushed first.
 */
#include "engine/scene/drawables/cPostEffectDrawable.h"

#include "engine/core/properties/PropertyBinders.h"
#include "engine/core/text/TextUtils.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/effects/cEffect.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cPostEffectFactory.h"

cPostEffectDrawable::cPostEffectDrawable()
    : m_bActive(AreEffectsEnabled())
    , m_blender("textureblender")
{
}

cPostEffectDrawable::~cPostEffectDrawable() = default;

void cPostEffectDrawable::Attach(cGameObject* owner)
{
    cDrawable::Attach(owner);
    // The binder has no getter (nullptr), and the unary plus turns the captureless lambda into a
    // plain function pointer for the setter.
    owner->GetProperties().AddBinder<cStringText>("effect", this, nullptr,
                                                  +[](cPostEffectDrawable* self, const std::string& text) {
                                                      self->SetEffectChain(text);
                                                  });
}

void cPostEffectDrawable::SetEffectChain(const std::string& text)
{
    // Each new text replaces the whole chain, so a later empty text leaves no effects.
    m_effects.clear();
    m_targets.clear();
    size_t start = 0;
    while (start <= text.size())
    {
        // For example, "pe_hblur, pe_vblur" yields "pe_hblur" (comma at 8), then start 9. find
        // returns npos, min turns it into 18, and trimming gives "pe_vblur". Start 19 then passes
        // the size and the loop stops.
        const size_t comma = std::min(text.find(',', start), text.size());
        std::string name = text.substr(start, comma - start);
        TrimString(name);
        // An empty name ends parsing, so "a,,b" and a trailing comma both stop at the empty entry.
        if (name.empty())
            return;
        start = comma + 1;
        std::unique_ptr<cPostEffect> effect = cPostEffectFactory::GetInstance()->Create(name);
        // An effect without a target of its own would draw over the screen: it is left out.
        std::unique_ptr<cDirectXTexture> target(effect ? effect->CreateTarget() : nullptr);
        if (!target)
            continue;
        m_effects.push_back(std::move(effect));
        m_targets.push_back(std::move(target));
    }
}

bool cPostEffectDrawable::BeginCapture()
{
    // Without a chain nothing would draw the captured picture back: no capture.
    if (m_bActive && !m_bCapturing && !m_effects.empty())
    {
        cGraphics::GetInstance()->PushRenderTarget(nullptr);
        m_bCapturing = true;
    }
    // The result is the active flag even when nothing was pushed because the chain is empty.
    return m_bActive;
}

void cPostEffectDrawable::Draw()
{
    if (!m_bCapturing || !GetOwner())
        return;
    m_bCapturing = false;
    cGraphics* graphics = cGraphics::GetInstance();
    cDirectXTexture* source = graphics->PopRenderTarget();
    cDirectXTexture* input = source;
    for (size_t i = 0; i < m_effects.size(); ++i)
    {
        m_effects[i]->Render(input, m_targets[i].get());
        input = m_targets[i].get();
    }
    // With alpha 0.25, factor1 becomes 0.25 and factor2 becomes 0.75, with the captured source as
    // the second texture.
    const float alpha = GetOwner()->GetWorldAlpha();
    m_blender.m_blendFactor1 = alpha;
    m_blender.m_blendFactor2 = 1.0f - alpha;
    m_blender.m_pSecondTexture = source;
    m_blender.Render(input, graphics->GetCurrentRenderTarget());
}
