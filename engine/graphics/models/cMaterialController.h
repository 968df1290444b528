#pragma once

#include "engine/graphics/materials/cMaterialPtr.h"

#include <cstdint>

class cDirectXTexture;
class cTextureResource;
struct MaterialRecord;
struct MeshRecord;

// One sub-mesh of a mesh: its material (built from a material record of the model file, shared by copies of the
// mesh) and the triangles it draws from the index buffer.
class cMaterialController
{
public:
    // Layers from the record's texture names (looked up now when loadTextures is set), address modes for as many
    // layers as the record has modes, the stage combiners, alpha blending.
    cMaterialController(const MeshRecord& mesh, const MaterialRecord& material, bool loadTextures);
    virtual ~cMaterialController() = default;
    cMaterialController(const cMaterialController&) = default;
    cMaterialController& operator=(const cMaterialController&) = default;

    // Looks up the textures of layers that have none.
    void LoadTextures(const MeshRecord& mesh, const MaterialRecord& material);
    void SetUvOffset(float u, float v);
    // Layer i draws the texture object; no reference is taken, the layer's resource stays.
    void SetLayerTexture(uint32_t i, cDirectXTexture* texture);
    // Layer i takes the resource (one reference; null allowed) and its texture object.
    void SetLayerTextureResource(uint32_t i, cTextureResource* resource);
    // The texture offset of the first layer; (0, 0) without a material or a layer.
    void GetUvOffset(float& u, float& v) const;

    const cMaterialPtr& GetMaterial() const { return m_material; }
    uint32_t GetStartIndex() const { return m_startIndex; }
    uint32_t GetPrimitiveCount() const { return m_primitiveCount; }

private:
    cMaterialPtr m_material;
    uint32_t m_startIndex = 0;
    uint32_t m_primitiveCount = 0;
};
