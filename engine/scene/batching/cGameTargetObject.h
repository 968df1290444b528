#pragma once

#include "engine/scene/batching/cTargetGeometry.h"
#include "engine/scene/cGameObject.h"

// The object kind "target_object": batches the static meshes of its subtree through its target geometry. Its
// property "texture" (read when loaded) chooses single-texture mode; "texture_update" makes merged objects take
// their material's texture offset always. The scene's frame list holds the object itself and whatever its
// geometry passes on; the subtree is collected into a list of its own, sorted in the scene's order.
class cGameTargetObject : public cGameObject
{
public:
    // Position, diffuse colour, one texture coordinate pair (24 bytes a vertex).
    static constexpr uint32_t kVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    explicit cGameTargetObject(std::string name, cGameObject* parent = nullptr);
    ~cGameTargetObject() override;

    const char* GetTypeName() const override { return "target_object"; }
    void OnLoaded() override;
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;
    void Render() override;
    // Single-texture mode with the texture, or multi-texture mode with the empty name.
    virtual void InitGeometry(const std::string& texture);

    cTargetGeometry& GetTargetGeometry() { return m_geometry; }
    const cRenderList& GetOwnItems() const { return m_ownList; }

private:
    cTargetGeometry m_geometry;
    cRenderList m_ownList;
};
