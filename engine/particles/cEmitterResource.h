#pragma once

#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"

#include <memory>

class cEmitterEffect;

// Kind "emitter" (extension "emitter"): one emitter effect file (cEmitterEffect.h has the format and the
// reader's limits). A file that cannot be read or is refused is logged and leaves the effect loaded before, if
// any; a resource that never loaded holds no effect, and no emitter is built from it.
class cEmitterResource : public cResource
{
public:
    cEmitterResource(const std::string& resourceName, const cResourceInfo& resourceInfo);
    ~cEmitterResource() override;

    bool Load() override;
    // Deletes the effect; the next acquisition reads the file again.
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    const char* GetTypeName() const override { return "emitter"; }

    // Null while no effect is loaded.
    const cEmitterEffect* GetEffect() const { return m_pEffect.get(); }

private:
    std::unique_ptr<cEmitterEffect> m_pEffect;
};

using cEmitterHandle = cResourceHandle<cEmitterResource>;

cResourceRegistry<cEmitterResource>& GetEmitterResourceRegistry();
// Registers the kind "emitter" with its extension.
void RegisterEmitterResourceKind();
