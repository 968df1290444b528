/*
 * Maps post-effect names to creators. The constructor registers four names, each of which builds
 * its effect through CreatePostEffect with that name.
 */
#include "engine/scene/drawables/cPostEffectFactory.h"

#include "engine/graphics/effects/cPostEffect.h"

cPostEffectFactory::cPostEffectFactory()
{
    for (const char* name : {"pe_downfilter4", "pe_hblur", "pe_vblur", "pe_motionblur"})
        Register(name, [effect = std::string(name)] { return CreatePostEffect(effect); });
}

std::unique_ptr<cPostEffect> cPostEffectFactory::Create(const std::string& name) const
{
    const auto it = m_creators.find(name);
    // An unregistered name gives null rather than throwing.
    return it == m_creators.end() ? nullptr : it->second();
}
