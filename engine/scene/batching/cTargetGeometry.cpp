/*
 * Merges the meshes of a sorted render list into one dynamic vertex buffer, in the owner's space,
 * and one 16-bit index list, so runs that share a first-layer texture draw as one range. Init
 * sizes both to fixed capacities and picks single- or multi-texture mode. Build walks the list
 * each frame, sends opaque, refused or overflowing items to the frame list, and merges the rest.
 * Draw then replays the ranges. Vertices are rewritten only for parts that changed, moved or
 * animate; indices are rebuilt on every Build.
 */
#include "engine/scene/batching/cTargetGeometry.h"

#include "engine/core/geometry/Color.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/models/cModelController.h"
#include "engine/graphics/models/cSceneData.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cGameObject.h"

#include <cstring>

namespace {

// The element offset of the first texture coordinate set.
constexpr uint32_t kTexture0 = D3DFVF_TEX1;
constexpr uint32_t kLinear = 1;

// Texture x diffuse for colour and alpha: merged vertices carry their object's tint in their colour.
void MakeVertexTinted(cMaterial& material)
{
    cTextureStageState stage;
    stage.colorOp = stage.alphaOp = D3DTOP_MODULATE;
    stage.colorArg1 = stage.alphaArg1 = D3DTA_TEXTURE;
    stage.colorArg2 = stage.alphaArg2 = D3DTA_DIFFUSE;
    // Stage 0 is replaced when the material has one, so the tint stage overrides the clone's own
    // first stage; later stages stay.
    if (material.m_stageStates.empty())
        material.m_stageStates.push_back(stage);
    else
        material.m_stageStates[0] = stage;
    // The effects switch is off in this build: no "default_color" effect.
    if (!material.m_layers.empty())
        material.m_layers[0].SetFilter(kLinear);
}

cDirectXTexture* FirstTexture(const cMaterial* material)
{
    // A null material or one without layers yields a null texture, so two untextured materials
    // count as sharing a texture.
    return material && !material->m_layers.empty() ? material->m_layers[0].GetTexture() : nullptr;
}

bool HasElement(const cDirectXVertexBuffer& buffer, uint32_t element)
{
    return buffer.GetElementOffset(element) < buffer.GetStride();
}

} // namespace

// One item as the merge sees it.
struct cTargetGeometry::cPart
{
    cGameObject* object = nullptr;
    cMesh* mesh = nullptr;
    const MeshRecord* record = nullptr;
    const cMaterial* material = nullptr;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

cTargetGeometry::cTargetGeometry() = default;

cTargetGeometry::~cTargetGeometry() = default;

void cTargetGeometry::Init(uint32_t fvf, const std::string& texture)
{
    // Any non-empty name selects single-texture mode. A repeated Init drops the previous single
    // material first.
    m_bSingleTexture = !texture.empty();
    m_singleMaterial.Reset(nullptr);
    if (m_bSingleTexture)
    {
        m_singleMaterial.Reset(new cMaterial(cTextureHandle(texture)));
        MakeVertexTinted(*m_singleMaterial.Get());
    }
    m_vertices.SetFormat(fvf, nullptr, 0);
    m_vertices.SetDynamic(true);
    // Both buffers get their full capacity once here. Build never grows them, which is why Fits
    // turns parts away.
    m_vertices.Resize(kVertexCapacity);
    m_indices.resize(kIndexCapacity);
    m_bInitialised = true;
}

// --- the merge

void cTargetGeometry::Build(const cRenderList& items, cRenderList& frameList)
{
    m_vertexCount = 0;
    m_indexCount = 0;
    // Entry i pairs this build's i-th item with the last build's i-th item; resizing keeps the
    // entries of positions both builds share.
    m_previous.resize(items.size());
    m_batches.clear();
    m_current = cBatch();
    m_rewritten.clear();
    m_bAnyRewritten = false;
    bool overflow = false;
    bool changed = false;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const cRenderItem& item = items[i];
        cGameObject* object = item.m_pObject;
        // A faded-out item is neither merged nor passed on, and its entry in m_previous is left as
        // it was.
        if (object->GetWorldAlpha() < cGameObject::kInvisibleAlpha)
            continue;
        // Once one position holds a different object, every later merged part in this build is
        // rewritten too.
        changed = changed || object != m_previous[i].object;
        m_previous[i].object = object;
        // Vertices that would land elsewhere than last time are written again, also when the move comes from an
        // object before them that faded out or is no longer merged (the object list alone does not show that).
        const bool moved = m_previous[i].start != m_vertexCount;
        // Marked unmerged until Merge is chosen, so an item that merges next build after being
        // refused here always counts as moved.
        m_previous[i].start = UINT32_MAX;
        cPart part;
        part.object = object;
        cDrawable* drawable = object->GetDrawable();
        part.mesh = drawable ? drawable->GetMesh() : nullptr;
        part.record = part.mesh ? part.mesh->GetMeshRecord() : nullptr;
        // Without a mesh record or material controller the part keeps a null material, which
        // Accepts refuses.
        if (part.record && !part.mesh->GetMaterialControllers().empty())
        {
            part.material = part.mesh->GetMaterialControllers().front().GetMaterial().Get();
            part.vertexCount = part.record->vertices.Count();
            part.indexCount = part.record->indices.Count();
        }
        if (item.m_flags & cRenderItem::kOpaque)
            frameList.push_back(item);
        else if (!Accepts(part))
            PassThrough(item, frameList);
        else if (!Fits(part))
        {
            // The batch stays open, so a later, smaller part may still fit and merge.
            overflow = true;
            frameList.push_back(item);
        }
        else
        {
            m_previous[i].start = m_vertexCount;
            Merge(part, changed || moved);
        }
    }
    CloseBatch();
    FinishBatchMaterials();
    // The overflow message appears once, then again only after a build without overflow.
    if (!overflow)
        m_bOverflowLogged = false;
    if (m_indexCount > 0 && m_bAnyRewritten)
        m_indexBuffer.SetData(m_indices.data(), m_indexCount);
}

bool cTargetGeometry::Accepts(const cPart& part) const
{
    // Parts with several layers or FLAG_NO_BATCHING are refused. In single-texture mode a part
    // must also share the single material's first texture.
    if (!part.material || part.material->m_layers.size() > 1 || part.object->HasFlag(cGameObject::FLAG_NO_BATCHING))
        return false;
    return !m_bSingleTexture || FirstTexture(part.material) == FirstTexture(m_singleMaterial.Get());
}

bool cTargetGeometry::Fits(const cPart& part)
{
    const uint32_t vertices = m_vertexCount + part.vertexCount;
    const uint32_t indices = m_indexCount + part.indexCount;
    // With 100 vertices merged, a 40-vertex part needs 140, and it fits only if 140 is within
    // kVertexCapacity and the index total is within kIndexCapacity.
    if (vertices <= kVertexCapacity && indices <= kIndexCapacity)
        return true;
    if (!m_bOverflowLogged)
    {
        if (vertices > kVertexCapacity)
            LOG_ERROR("targetgeometry vb overflow %u/%u", vertices, kVertexCapacity);
        else
            LOG_ERROR("targetgeometry ib overflow %u/%u", indices, kIndexCapacity);
        LOG_ERROR("Object '%s' is drawn on its own instead of merged", part.object->GetName().c_str());
        m_bOverflowLogged = true;
    }
    return false;
}

void cTargetGeometry::PassThrough(const cRenderItem& item, cRenderList& frameList)
{
    // In multi-texture mode, a refused item becomes a batch of its own that Draw renders in list
    // order between the merged ranges, and it is not added to the frame list.
    if (m_bSingleTexture)
    {
        frameList.push_back(item);
        return;
    }
    CloseBatch();
    cBatch pass;
    pass.pPassThrough = item.m_pObject;
    pass.firstIndex = m_indexCount;
    m_batches.push_back(pass);
}

void cTargetGeometry::StartBatch(const cMaterial* source)
{
    m_current = cBatch();
    m_current.firstIndex = m_indexCount;
    if (source)
        source->Clone(m_current.material);
}

void cTargetGeometry::CloseBatch()
{
    // An empty current batch is dropped, so consecutive pass-throughs leave no empty ranges
    // between them.
    if (m_current.indexCount > 0)
        m_batches.push_back(m_current);
    StartBatch(nullptr);
}

void cTargetGeometry::Merge(const cPart& part, bool changed)
{
    // Objects load their own materials, so a shared texture, not a shared material, makes a batch.
    if (!m_current.material.Get())
        part.material->Clone(m_current.material);
    else if (FirstTexture(m_current.material.Get()) != FirstTexture(part.material))
    {
        CloseBatch();
        StartBatch(part.material);
    }
    m_current.vertexCount += part.vertexCount;
    m_current.indexCount += part.indexCount;

    cModelController* controller = part.mesh->GetController();
    // A playing animation rewrites the mesh's own vertices; it is applied here, as a draw would, before they are
    // read.
    if (controller && controller->IsPlaying() && controller->NeedsOwnVertexBuffer())
    {
        controller->ApplyToVertices(nullptr);
        changed = true;
    }
    cSceneNode& node = part.object->GetNode();
    if (changed || node.HasMatrixChanged() || node.HasColorChanged())
    {
        node.ClearChangeMarks();
        WriteVertices(part);
        m_rewritten.push_back(part.object);
        m_bAnyRewritten = true;
    }
    AppendIndices(part);
    // m_vertexCount advances whether or not the vertices were rewritten, so unchanged parts keep
    // the range their old vertices occupy.
    m_vertexCount += part.vertexCount;
}

void cTargetGeometry::WriteVertices(const cPart& part)
{
    const cDirectXVertexBuffer* source = part.mesh->GetVertexBuffer();
    const auto* from = static_cast<const uint8_t*>(part.mesh->LockVertices(1));
    if (!from || !source || part.vertexCount == 0)
    {
        if (from)
            part.mesh->UnlockVertices();
        return;
    }
    auto* to = static_cast<uint8_t*>(m_vertices.Lock(m_vertexCount, part.vertexCount, 0));
    if (!to)
    {
        part.mesh->UnlockVertices();
        return;
    }
    // Positions go from world space into the owner's local space, since DrawRange sets m_world as
    // the world matrix.
    const cMatrix toOwner = part.object->GetNode().GetWorldMatrix() * m_inverseWorld;
    const cColor& tint = part.object->GetNode().GetWorldColor();
    // The object's tint fills the colour only when the source has no diffuse element; otherwise
    // the source colour is copied unchanged.
    const uint32_t packedTint = PackColor(tint.a, tint.r, tint.g, tint.b);
    float du = 0.0f, dv = 0.0f;
    const cModelController* controller = part.mesh->GetController();
    // Build already ensured the material controller list is not empty.
    if (m_bAlwaysOffset || (controller && controller->IsFrameController() && controller->IsPlaying()))
        part.mesh->GetMaterialControllers().front().GetUvOffset(du, dv);
    const uint32_t inStride = source->GetStride(), outStride = m_vertices.GetStride();
    const bool hasColour = HasElement(*source, D3DFVF_DIFFUSE), hasUv = HasElement(*source, kTexture0);
    const uint32_t inPosition = source->GetElementOffset(D3DFVF_XYZ);
    const uint32_t inColour = source->GetElementOffset(D3DFVF_DIFFUSE), inUv = source->GetElementOffset(kTexture0);
    const uint32_t outPosition = m_vertices.GetElementOffset(D3DFVF_XYZ);
    const uint32_t outColour = m_vertices.GetElementOffset(D3DFVF_DIFFUSE);
    const uint32_t outUv = m_vertices.GetElementOffset(kTexture0);
    for (uint32_t v = 0; v < part.vertexCount; ++v)
    {
        const uint8_t* in = from + size_t(v) * inStride;
        uint8_t* out = to + size_t(v) * outStride;
        cVector3 position;
        std::memcpy(&position, in + inPosition, sizeof(position));
        TransformCoord(position, cVector3(position), toOwner);
        std::memcpy(out + outPosition, &position, sizeof(position));
        uint32_t colour = packedTint;
        if (hasColour)
            std::memcpy(&colour, in + inColour, sizeof(colour));
        std::memcpy(out + outColour, &colour, sizeof(colour));
        float uv[2] = {0.0f, 0.0f};
        if (hasUv)
            std::memcpy(uv, in + inUv, sizeof(uv));
        uv[0] += du;
        uv[1] += dv;
        std::memcpy(out + outUv, uv, sizeof(uv));
    }
    m_vertices.Unlock();
    part.mesh->UnlockVertices();
}

void cTargetGeometry::AppendIndices(const cPart& part)
{
    const uint16_t* indices = part.mesh->LockIndices(1);
    if (indices)
    {
        for (uint32_t i = 0; i < part.indexCount; ++i)
            m_indices[m_indexCount + i] = uint16_t(indices[i] + m_vertexCount);
        part.mesh->UnlockIndices();
    }
    // The count advances even when the lock fails, keeping index ranges in step with the vertex
    // ranges.
    m_indexCount += part.indexCount;
}

void cTargetGeometry::FinishBatchMaterials()
{
    for (cBatch& batch : m_batches)
        if (batch.material.Get())
            MakeVertexTinted(*batch.material.Get());
}

// --- drawing

void cTargetGeometry::Draw()
{
    cGraphics* graphics = cGraphics::GetInstance();
    const bool lighting = graphics->IsLighting();
    graphics->SetLighting(false);
    bool bind = true;
    if (m_bSingleTexture)
        DrawRange(m_singleMaterial.Get(), 0, m_indexCount, bind);
    else
        for (const cBatch& batch : m_batches)
        {
            if (batch.pPassThrough)
            {
                batch.pPassThrough->Render();
                // A pass-through object binds its own state, so the merged buffers and world are
                // bound again before the next range.
                bind = true;
            }
            else
                DrawRange(batch.material.Get(), batch.firstIndex, batch.indexCount, bind);
        }
    graphics->SetLighting(lighting);
}

void cTargetGeometry::DrawRange(const cMaterial* material, uint32_t firstIndex, uint32_t indexCount, bool& bind)
{
    if (indexCount == 0 || !material)
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    if (bind)
    {
        m_vertices.Bind();
        m_indexBuffer.Bind();
        graphics->SetWorldMatrix(m_world);
        bind = false;
    }
    material->Apply();
    // Indices form a triangle list: a batch of 36 indices draws 12 triangles, and any merged
    // vertex is reachable.
    graphics->DrawIndexed(0, m_vertexCount, firstIndex, indexCount / 3);
    material->UpdateEffectVariables();
}
