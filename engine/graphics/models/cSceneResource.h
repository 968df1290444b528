#pragma once

#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"

#include <memory>

class cSceneData;

// Kind "gscene" (extension "gscene"): a compiled model file. Loading builds a new cSceneData and replaces the
// old one; bytes that cannot be read or a file the reader refuses leave what was loaded before (logged), and the
// load still counts as done, so users that find no record simply draw nothing.
class cSceneResource : public cResource
{
public:
    cSceneResource(const std::string& resourceName, const cResourceInfo& resourceInfo);
    ~cSceneResource() override;

    bool Load() override;
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    const char* GetTypeName() const override { return "gscene"; }

    // Null while nothing is loaded.
    cSceneData* GetData() const { return m_pData.get(); }

    // The registry of this class, made on first use.
    static cResourceRegistry<cSceneResource>& Registry();
    // Acquires the resource of the name (loading it on first use); null for an empty or unknown name.
    static cSceneResource* Find(const std::string& name);

private:
    std::unique_ptr<cSceneData> m_pData;
};

// Holds one reference to a gscene resource; SetByName takes the found one and releases the one held before.
class cSceneResourceRef : public cResourceHandle<cSceneResource>
{
public:
    void SetByName(const std::string& name) { Assign(name); }
};

cResource* CreateSceneResource(const std::string& name, const cResourceInfo& info);
// Registers the kind "gscene" with its extension (the graphics device does it at construction).
void RegisterSceneResourceKind();
