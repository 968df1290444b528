/*
 * Loads, holds and writes one compiled scene for the resource manager. Load reads the resource's
 * bytes and picks their form by the source: without a path they are read as the binary form, with
 * one they are parsed as XML and handed to CompileXml, which LoadFromXml also uses. Every route
 * replaces m_pScene only when a new scene came out, so a failed load leaves the earlier scene in
 * place. ReadRawData and WriteBinary hand the compiled form back out.
 */
#include "engine/scene/cSceneTreeResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"

cSceneTreeResource::cSceneTreeResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

cSceneTreeResource::~cSceneTreeResource() = default;

bool cSceneTreeResource::Load()
{
    cMemoryStream bytes;
    if (!info.ReadData(bytes))
    {
        LOG_ERROR("Scene \"%s\" could not be read; keeping what was loaded before", name.c_str());
        return false;
    }
    if (info.path.empty())
    {
        std::unique_ptr<cCompiledScene> scene = cCompiledScene::Read(bytes, name);
        if (!scene)
            return false;
        m_pScene = std::move(scene);
        return true;
    }
    // A damaged text (mismatched tags, cut off, empty) compiles as a scene of the root alone: none of its objects
    // can be trusted, and a partial menu would look whole.
    cXmlDocument document;
    // A failed parse is only logged: the document is still compiled, so Load's result comes from
    // CompileXml and a damaged text can still report true.
    if (!document.Parse(bytes, info.path))
        LOG_ERROR("Scene \"%s\" (%s) is damaged; it is shown empty", name.c_str(), info.path.c_str());
    return CompileXml(document.root);
}

bool cSceneTreeResource::Unload()
{
    // With neither a stream nor a path, Load could not bring the scene back, so it is kept; Unload
    // reports true either way.
    if (info.stream || !info.path.empty())
        m_pScene.reset();
    return true;
}

void cSceneTreeResource::RegisterName()
{
    Registry().Register(this);
}

void cSceneTreeResource::UnregisterName()
{
    Registry().Unregister(this);
}

void cSceneTreeResource::ReadRawData(cStream& target)
{
    // The compiled form wins over the stored bytes whenever a scene is loaded.
    if (m_pScene)
        m_pScene->Write(target);
    else
        cResource::ReadRawData(target);
}

void cSceneTreeResource::LoadFromXml(cXmlNode* element)
{
    if (element)
        CompileXml(*element);
}

bool cSceneTreeResource::CompileXml(const cXmlNode& element)
{
    // The compiled tables pass the same checks as an archive's binary form (cCompiledScene::FromTables).
    std::unique_ptr<cCompiledScene> scene =
        cCompiledScene::FromTables(cSceneCompiler::Compile(element, name, info.path), name);
    if (!scene)
        return false;
    m_pScene = std::move(scene);
    return true;
}

bool cSceneTreeResource::WriteBinary(cStream& stream) const
{
    return m_pScene && m_pScene->Write(stream);
}

const cCompiledSceneNode* cSceneTreeResource::FindNode(std::string_view path, const cCompiledSceneNode* start) const
{
    return m_pScene ? m_pScene->FindNode(path, start) : nullptr;
}

cResourceRegistry<cSceneTreeResource>& cSceneTreeResource::Registry()
{
    return cResourceRegistry<cSceneTreeResource>::Get();
}

cResource* CreateSceneTreeResource(const std::string& name, const cResourceInfo& info)
{
    return new cSceneTreeResource(name, info);
}

void RegisterSceneTreeResourceKind()
{
    cResourceManager* manager = cResourceManager::GetInstance();
    // Files with the extension "rscene" are then created through CreateSceneTreeResource.
    manager->RegisterType("scene_resource", CreateSceneTreeResource);
    manager->RegisterExtension("rscene", "scene_resource");
}
