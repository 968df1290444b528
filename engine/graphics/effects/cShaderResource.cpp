/*
 * Creates the shader resource kinds and gives out counted references to shaders. Each kind,
 * registered with the resource manager, gets a factory that builds a cShaderResource carrying that
 * kind's name. FindShader looks a name up in a separate name-to-resource map and returns the
 * resource with one reference added. cShaderRef keeps exactly one reference: SetByName drops the
 * extra reference that FindShader added, and copy, assignment and destruction all go through Hold.
 */
#include "engine/graphics/effects/cShaderResource.h"

#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/effects/cEffect.h"

#include <map>

namespace
{
// Name to shader resource, kept apart from the base name registry; made empty on first use, gone at exit.
std::map<std::string, cShaderResource*>& ShaderHandleRegistry()
{
    static std::map<std::string, cShaderResource*> registry;
    return registry;
}

// Kind is a character array with internal linkage, so each kind gets its own factory that stamps
// its type name on the resource.
template <const char* Kind>
cResource* CreateShader(const std::string& name, const cResourceInfo& info)
{
    return new cShaderResource(name, info, Kind);
}

constexpr char kFx[] = "fx";
constexpr char kGlsl[] = "glsl";
constexpr char kPs3[] = "ps3shader";
} // namespace

cShaderResource::cShaderResource(const std::string& resourceName, const cResourceInfo& resourceInfo,
                                 const char* typeName)
    : cResource(resourceName, resourceInfo), m_typeName(typeName)
{
}

cShaderResource::~cShaderResource() = default;

void RegisterShaderResourceKinds()
{
    cResourceManager* manager = cResourceManager::GetInstance();
    manager->RegisterType(kFx, CreateShader<kFx>);
    manager->RegisterExtension("fx", kFx);
    manager->RegisterExtension("fxo", kFx);
    manager->RegisterType(kGlsl, CreateShader<kGlsl>);
    manager->RegisterExtension("glsl", kGlsl);
    manager->RegisterType(kPs3, CreateShader<kPs3>);
    manager->RegisterExtension("ps3shader", kPs3);
}

cShaderResource* FindShader(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const auto& registry = ShaderHandleRegistry();
    const auto it = registry.find(name);
    if (it == registry.end())
        return nullptr;
    // The caller receives this added reference and must release it.
    it->second->Acquire();
    return it->second;
}

cShaderRef::cShaderRef(const cShaderRef& other)
{
    Hold(other.m_pShader);
}

cShaderRef& cShaderRef::operator=(const cShaderRef& other)
{
    Hold(other.m_pShader);
    return *this;
}

cShaderRef::~cShaderRef()
{
    Hold(nullptr);
}

void cShaderRef::SetByName(const std::string& name)
{
    // FindShader has already added a reference and Hold adds another, so the extra one is released
    // here; for example, a count of 1 goes to 2, then 3, then back to 2, leaving one reference for
    // this holder.
    cShaderResource* found = FindShader(name);
    Hold(found);
    if (found)
        ReleaseResource(found);
}

void cShaderRef::Hold(cShaderResource* shader)
{
    // The new resource is acquired before the old one is released, so holding the same resource
    // again never drops its count to zero in between.
    if (shader)
        shader->Acquire();
    cShaderResource* old = m_pShader;
    m_pShader = shader;
    if (old)
        ReleaseResource(old);
}
