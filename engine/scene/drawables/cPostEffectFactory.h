#pragma once

#include "engine/core/cSingleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class cPostEffect;

// The post effects a post-effect chain may name: "pe_downfilter4" (4x downsample), "pe_hblur" and "pe_vblur" (the
// horizontal and vertical gaussian blur), "pe_motionblur". Created at first use.
class cPostEffectFactory : public cSingleton<cPostEffectFactory>
{
    friend class cSingleton<cPostEffectFactory>;

public:
    using tCreator = std::function<std::unique_ptr<cPostEffect>()>;

    // A new effect of the name; null for a name the factory does not know.
    std::unique_ptr<cPostEffect> Create(const std::string& name) const;
    void Register(const std::string& name, tCreator creator) { m_creators[name] = std::move(creator); }

private:
    cPostEffectFactory();
    ~cPostEffectFactory() override = default;

    std::map<std::string, tCreator> m_creators;
};
