/*
 * Builds the material of one sub-mesh from a material record. It makes one texture layer per
 * texture name, sets clamp or wrap address modes and a fixed set of stage combiners, and sets the
 * blend mode. Textures are resolved by name either at construction or later through LoadTextures.
 * A missing texture is logged once per name and its layer is marked missing. The setters forward
 * to the material the controller holds, and they ignore the call when there is no material or the
 * layer index is out of range.
 */
#include "engine/graphics/models/cMaterialController.h"

#include "engine/core/ReportOnce.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/models/cSceneData.h"
#include "engine/graphics/textures/cTextureResource.h"

#include <algorithm>
#include <string>

namespace
{
// Missing textures are reported with the controller's source name and the line of the lookup that missed, as
// the engine has always reported them.
constexpr const char* kMaterialControllerSource = "cMaterialController";

// Returns false and marks the layer missing when the name yields no handle. Otherwise the layer
// takes the handle's resource.
bool ResolveTexture(cTextureLayer& layer, const char* name, int line)
{
    cTextureHandle handle;
    handle.AssignString(name);
    if (!handle)
    {
        // Once per name: every material and frame that misses the same texture would repeat the line.
        if (IsFirstReport(std::string("texture:") + name))
            cLogger::GetInstance()->Log(cLogger::LEVEL_ERROR, kMaterialControllerSource, line,
                                        "texture missing: %s; its surfaces show a magenta and black checker", name);
        layer.SetMissing();
        return false;
    }
    layer.SetTextureResource(handle.Get());
    return true;
}
} // namespace

cMaterialController::cMaterialController(const MeshRecord& mesh, const MaterialRecord& record, bool loadTextures)
    : m_startIndex(record.startIndex), m_primitiveCount(record.primitiveCount)
{
    const cSceneData& scene = *mesh.pScene;
    const GSceneSections& s = scene.GetSections();
    auto* material = new cMaterial();
    m_material.Reset(material);
    // A layer is added even for an empty name or when loadTextures is clear. This keeps layer i
    // paired with texture name first + i, which LoadTextures relies on later.
    for (uint32_t t = record.textures.first; t < record.textures.end; ++t)
    {
        material->m_layers.emplace_back();
        const char* name = scene.GetString(s.textureNames[t]);
        if (*name && loadTextures)
            ResolveTexture(material->m_layers.back(), name, 47);
    }
    // Only the first min(mode count, layer count) layers get modes. Example: 3 layers and 1 mode
    // set layer 0 only. Any mode value other than clamp becomes wrap.
    const uint32_t modes = std::min<uint32_t>(record.addressModes.Count(), uint32_t(material->m_layers.size()));
    for (uint32_t i = 0; i < modes; ++i)
    {
        const AddressModeRecord& mode = s.addressModes[record.addressModes.first + i];
        material->m_layers[i].SetAddressMode(mode.u == kGSceneAddressClamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP,
                                             mode.v == kGSceneAddressClamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP);
    }
    // A material with no layers gets no stage states at all.
    if (!material->m_layers.empty())
    {
        // Stage 0 modulates the texture by the constant colour; further layers only modulate alpha.
        material->m_stageStates.resize(material->m_layers.size());
        cTextureStageState& first = material->m_stageStates[0];
        first.colorOp = first.alphaOp = D3DTOP_MODULATE;
        first.colorArg1 = first.alphaArg1 = D3DTA_TEXTURE;
        first.colorArg2 = first.alphaArg2 = D3DTA_TFACTOR;
        // Each stage after the first passes on the colour of the stage before it.
        for (size_t i = 1; i < material->m_stageStates.size(); ++i)
        {
            cTextureStageState& stage = material->m_stageStates[i];
            stage.colorOp = D3DTOP_SELECTARG1;
            stage.colorArg1 = D3DTA_CURRENT;
            stage.alphaOp = D3DTOP_MODULATE;
            stage.alphaArg1 = D3DTA_TEXTURE;
            stage.alphaArg2 = D3DTA_CURRENT;
        }
    }
    material->SetBlendMode(1);
}

void cMaterialController::LoadTextures(const MeshRecord& mesh, const MaterialRecord& record)
{
    cMaterial* material = m_material.Get();
    if (!material)
        return;
    const cSceneData& scene = *mesh.pScene;
    const GSceneSections& s = scene.GetSections();
    // Pairs layer i with texture name first + i, up to the smaller of the two counts. Layers that
    // already have a texture, and layers with empty names, are skipped, so a repeated call looks
    // up only what is still unresolved.
    const uint32_t pairs = std::min<uint32_t>(record.textures.Count(), uint32_t(material->m_layers.size()));
    for (uint32_t i = 0; i < pairs; ++i)
    {
        cTextureLayer& layer = material->m_layers[i];
        const char* name = scene.GetString(s.textureNames[record.textures.first + i]);
        if (!layer.GetTexture() && *name)
            ResolveTexture(layer, name, 114);
    }
}

void cMaterialController::SetUvOffset(float u, float v)
{
    // Without a material the offset is dropped.
    if (m_material)
        m_material->SetUvOffset(u, v);
}

void cMaterialController::SetLayerTexture(uint32_t i, cDirectXTexture* texture)
{
    // A layer index at or past the layer count does nothing.
    if (m_material && i < m_material->m_layers.size())
        m_material->m_layers[i].SetTexture(texture);
}

void cMaterialController::SetLayerTextureResource(uint32_t i, cTextureResource* resource)
{
    if (m_material && i < m_material->m_layers.size())
        m_material->m_layers[i].SetTextureResource(resource);
}

void cMaterialController::GetUvOffset(float& u, float& v) const
{
    u = v = 0.0f;
    if (!m_material || m_material->m_layers.empty())
        return;
    // The offset is read from row 3 of the first layer's texture matrix. The other layers are not
    // consulted.
    const cMatrix& m = m_material->m_layers[0].m_matrix;
    u = m.m[3][0];
    v = m.m[3][1];
}
