#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/materials/cMaterialPtr.h"
#include "engine/scene/cRenderItem.h"
#include "engine/scene/drawables/cStillDrawable.h"

#include <cstdint>
#include <string>
#include <vector>

class cGameObject;
class cMaterial;
class cMesh;

// Merges the static meshes of a subtree into one vertex buffer and one index buffer, rebuilt every frame from
// the subtree's render items, so that many small textured objects draw with a few indexed calls. Vertices are
// written in the owner's space, and only for the objects that changed (a different object at a list position
// changes every position after it, whose vertices then move; so does anything else that moves an object's
// vertices in the buffer). Consecutive objects with the same texture share a
// batch; with a single texture (Init with a name) everything of that texture is one draw.
//
// What it cannot merge is passed on: items flagged opaque always, and in single-texture mode anything of another
// texture, go back to the scene's frame list; in multi-texture mode the objects without a usable material, with
// several texture layers or marked not batchable stay in the batch order and draw themselves in their turn.
//
// Limits: 30000 vertices and 30000 indices. An object that would not fit is refused before anything of it is
// written (the log says "targetgeometry vb overflow" or "... ib overflow" with what was needed and the room) and
// goes back to the frame list, so it is drawn the ordinary way. Main thread only.
class cTargetGeometry : public cStillDrawable
{
public:
    static constexpr uint32_t kVertexCapacity = 30000;
    static constexpr uint32_t kIndexCapacity = 30000;

    cTargetGeometry();
    ~cTargetGeometry() override;

    // A texture name switches single-texture mode on with a material of that texture; the buffers take the
    // vertex format and their capacities.
    void Init(uint32_t fvf, const std::string& texture);
    bool IsInitialised() const { return m_bInitialised; }
    // The merge of one frame: the owner's sorted subtree items, and the scene's frame list for what is passed on.
    void Build(const cRenderList& items, cRenderList& frameList);
    void Draw() override;
    void Update(float) override {}
    void SetModel(const std::string&) override {}

    void SetInverseWorld(const cMatrix& inverse) { m_inverseWorld = inverse; }
    void SetWorld(const cMatrix& world) { m_world = world; }
    // Merged texture coordinates always take the material's texture offset ("texture_update").
    bool& AlwaysOffset() { return m_bAlwaysOffset; }

    // One draw of the batch order: a range of merged triangles with their material, or an object drawing itself.
    struct cBatch
    {
        cGameObject* pPassThrough = nullptr;
        cMaterialPtr material;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        uint32_t vertexCount = 0;
    };
    const std::vector<cBatch>& GetBatches() const { return m_batches; }
    uint32_t GetVertexCount() const { return m_vertexCount; }
    uint32_t GetIndexCount() const { return m_indexCount; }
    // Objects whose vertices the last build wrote, in list order.
    const std::vector<cGameObject*>& GetRewritten() const { return m_rewritten; }
    const cDirectXVertexBuffer& GetVertexBuffer() const { return m_vertices; }
    bool IsSingleTexture() const { return m_bSingleTexture; }

private:
    struct cPart;

    bool Accepts(const cPart& part) const;
    bool Fits(const cPart& part);
    void PassThrough(const cRenderItem& item, cRenderList& frameList);
    void Merge(const cPart& part, bool changed);
    void StartBatch(const cMaterial* source);
    void CloseBatch();
    void WriteVertices(const cPart& part);
    void AppendIndices(const cPart& part);
    void FinishBatchMaterials();
    void DrawRange(const cMaterial* material, uint32_t firstIndex, uint32_t indexCount, bool& bind);

    // The object at each list position in the last build, and where its vertices started (none: not merged).
    struct cPrevious
    {
        cGameObject* object = nullptr;
        uint32_t start = UINT32_MAX;
    };

    cMaterialPtr m_singleMaterial;
    std::vector<cPrevious> m_previous;
    std::vector<uint16_t> m_indices;
    std::vector<cBatch> m_batches;
    cBatch m_current;
    std::vector<cGameObject*> m_rewritten;
    cDirectXVertexBuffer m_vertices;
    cDirectXIndexBuffer m_indexBuffer;
    uint32_t m_vertexCount = 0;
    uint32_t m_indexCount = 0;
    bool m_bAlwaysOffset = false;
    bool m_bSingleTexture = false;
    bool m_bInitialised = false;
    bool m_bAnyRewritten = false;
    // The overflow line is written once until a build fits again, not once a frame.
    bool m_bOverflowLogged = false;
    cMatrix m_inverseWorld;
    cMatrix m_world;
};
