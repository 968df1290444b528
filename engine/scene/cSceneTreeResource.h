#pragma once

#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"

#include <memory>
#include <string_view>

class cCompiledScene;
struct cCompiledSceneNode;

// Kind "scene_resource" (extension "rscene"): a scene of object descriptions in its compiled form. A file of a
// folder source holds the scene's XML source, compiled at every load; an archive entry holds the binary form,
// which the packing tool writes from the loaded scene; a resource declared in a resource list is compiled from its
// declaring element. A source that cannot be read or does not parse, and a binary form the reader refuses, are
// logged and leave the scene loaded before (if any): Load then reports false.
class cSceneTreeResource : public cResource
{
public:
    cSceneTreeResource(const std::string& resourceName, const cResourceInfo& resourceInfo);
    ~cSceneTreeResource() override;

    bool Load() override;
    // Frees the compiled scene, but only when it can be loaded again (a stream or a path to load from).
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    // The binary form of the loaded scene; without one, the stored bytes.
    void ReadRawData(cStream& target) override;
    void LoadFromXml(cXmlNode* element) override;
    // The packing tool loads every scene and stores its binary form, never the source text.
    bool CanSaveUnloaded() const override { return false; }
    const char* GetTypeName() const override { return "scene_resource"; }

    // Compiles the element's subtree (the element stands for the scene root) into a new compiled scene that
    // replaces the loaded one; false, keeping the old one, when the result is refused.
    bool CompileXml(const cXmlNode& element);
    // Writes the binary form of the loaded scene; false when there is none or the stream took fewer bytes.
    bool WriteBinary(cStream& stream) const;

    // Null while nothing is loaded.
    const cCompiledScene* GetScene() const { return m_pScene.get(); }
    // cCompiledScene::FindNode on the loaded scene ("scene/child/grandchild", or below a start node); null while
    // nothing is loaded.
    const cCompiledSceneNode* FindNode(std::string_view path, const cCompiledSceneNode* start = nullptr) const;

    static cResourceRegistry<cSceneTreeResource>& Registry();

private:
    std::unique_ptr<cCompiledScene> m_pScene;
};

using cSceneTreeHandle = cResourceHandle<cSceneTreeResource>;

cResource* CreateSceneTreeResource(const std::string& name, const cResourceInfo& info);
// Registers the kind "scene_resource" with its extension "rscene" (the scene manager does it at construction).
void RegisterSceneTreeResourceKind();
