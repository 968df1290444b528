#pragma once

#include "engine/core/resources/cResource.h"

#include <memory>
#include <string>

class cEffect;

// The shader kinds "fx" (extensions "fx" and "fxo"), "glsl" and "ps3shader". With the effects switch off they
// load nothing: a shader resource can be declared, found, referenced and released like any resource, but it holds
// no effect. They use the base name registry.
class cShaderResource : public cResource
{
public:
    cShaderResource(const std::string& resourceName, const cResourceInfo& resourceInfo, const char* typeName);
    ~cShaderResource() override;

    bool Load() override { return true; }
    bool Unload() override { return true; }
    const char* GetTypeName() const override { return m_typeName; }

    // The compiled effect; null in this build (no effect compiler exists).
    cEffect* GetEffect() const { return m_pEffect.get(); }

private:
    const char* m_typeName;
    std::unique_ptr<cEffect> m_pEffect;
};

// Registers the three shader kinds and their extensions (the graphics device does it at construction).
void RegisterShaderResourceKinds();

// The shader resource of the name in the shader-handle registry, with one more reference; null for an empty name
// or no match. The shader kinds enter only the base name registry, so in this build nothing is found here.
cShaderResource* FindShader(const std::string& name);

// Holds one reference to a shader resource found by FindShader (null for none).
class cShaderRef
{
public:
    cShaderRef() = default;
    cShaderRef(const cShaderRef& other);
    cShaderRef& operator=(const cShaderRef& other);
    ~cShaderRef();

    void SetByName(const std::string& name);
    void SetByNameCStr(const char* name) { SetByName(name ? name : ""); }
    cShaderResource* Get() const { return m_pShader; }

private:
    void Hold(cShaderResource* shader);

    cShaderResource* m_pShader = nullptr;
};
