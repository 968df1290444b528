#pragma once

#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/particles/cParticleEffectDesc.h"

// Kind "particle" (extension "psys"): one particle effect file (cParticleEffectDesc.h has the format and the
// reader's limits). The description lives as long as the resource: unloading keeps it, and the next load reads
// the file again over it. A file that cannot be read or is refused is logged and leaves the description as it
// was (all zeros before any successful read, which emits nothing).
class cParticleResource : public cResource
{
public:
    cParticleResource(const std::string& resourceName, const cResourceInfo& resourceInfo);

    bool Load() override;
    // Keeps the description (systems built from it may outlive a reference count of 0).
    bool Unload() override { return true; }
    void RegisterName() override;
    void UnregisterName() override;
    const char* GetTypeName() const override { return "particle"; }

    const cParticleEffectDesc& GetDesc() const { return m_desc; }

private:
    cParticleEffectDesc m_desc;
};

using cParticleHandle = cResourceHandle<cParticleResource>;

cResourceRegistry<cParticleResource>& GetParticleResourceRegistry();
// Registers the kind "particle" with the extension "psys".
void RegisterParticleResourceKind();
