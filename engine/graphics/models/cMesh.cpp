/*
 * Loads one mesh record from a named scene resource, builds a material controller per material and
 * an animation controller, and draws from either the file's shared buffers or private copies. Load
 * resolves the resource, then the record. Only after that does it create the controller, which
 * reads the record through this mesh. A controller that needs its own vertices triggers
 * GetOwnVertexBuffer, which copies the record's vertices and moves the draw range to 0..count.
 * Assign rebuilds another mesh's state the same way and clones its controller. Draw lets the
 * controller write vertices first, then issues one indexed draw per material, or a single draw
 * from the private index buffer.
 */
#include "engine/graphics/models/cMesh.h"

#include "engine/core/ReportOnce.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/models/cModelController.h"
#include "engine/graphics/models/cSceneData.h"
#include "engine/graphics/effects/cShaderResource.h"

#include <algorithm>

cMesh::cMesh() = default;

cMesh::cMesh(const cMesh& other)
{
    Assign(other);
}

cMesh::~cMesh()
{
    // The controller goes first because it refers to this mesh and to its record.
    m_pController.reset();
    m_materialControllers.clear();
    m_pOwnVertexBuffer.reset();
    m_pOwnIndexBuffer.reset();
}

cMesh& cMesh::Assign(const cMesh& other)
{
    if (&other == this)
        return *this;
    // Read before any field is overwritten, so a mesh that had a private copy before the
    // assignment gets a fresh one after it.
    const bool hadOwnCopy = m_pOwnVertexBuffer != nullptr;
    m_pMeshRecord = other.m_pMeshRecord;
    m_firstVertex = other.m_firstVertex;
    m_endVertex = other.m_endVertex;
    m_pVertexBuffer = other.m_pVertexBuffer;
    m_resource = other.m_resource;
    m_pIndexBuffer = other.m_pIndexBuffer;
    m_materialControllers = other.m_materialControllers;
    m_texturesRequested = other.m_texturesRequested;
    // Cloned after the record is copied, because the controller's constructor reads the record
    // through this mesh.
    m_pController = other.m_pController ? other.m_pController->Clone(*this) : nullptr;
    // The other's private copy is shared rather than pointed at, so it lives as long as either mesh draws it.
    m_pOwnVertexBuffer = other.m_pOwnVertexBuffer;
    m_pOwnIndexBuffer = other.m_pOwnIndexBuffer;
    if (hadOwnCopy || (m_pController && m_pController->NeedsOwnVertexBuffer()))
    {
        // The shared pointer is dropped so GetOwnVertexBuffer copies from the file's buffer again.
        // It also points the vertex buffer and the draw range at the new copy.
        m_pOwnVertexBuffer.reset();
        GetOwnVertexBuffer();
    }
    return *this;
}

void cMesh::ClearRecord()
{
    // With no vertex buffer, Draw returns at once.
    m_pMeshRecord = nullptr;
    m_pVertexBuffer = nullptr;
    m_pIndexBuffer = nullptr;
    m_pOwnIndexBuffer.reset();
}

void cMesh::Load(const std::string& name, bool loadTextures)
{
    if (name.empty())
    {
        ClearRecord();
        return;
    }
    // Only the first dot splits the name: "tree.trunk" gives file "tree" and record "trunk", and
    // "tree" alone gives record "dummy".
    const size_t dot = name.find('.');
    const std::string file = name.substr(0, dot);
    const std::string record = dot == std::string::npos ? "dummy" : name.substr(dot + 1);
    m_resource.SetByName(file);
    // Logged once per file name, however many meshes ask for it.
    if (!m_resource && IsFirstReport("model:" + file))
        LOG_ERROR("Model %s.gscene is missing; the objects that use it draw nothing", file.c_str());
    const cSceneData* scene = m_resource ? m_resource->GetData() : nullptr;
    const MeshRecord* found = scene ? scene->FindMeshRecord(record) : nullptr;
    if (!found)
    {
        // The controller would point into a file the handle may just have let go of.
        ClearRecord();
        m_pController.reset();
        return;
    }
    m_pMeshRecord = found;
    m_pVertexBuffer = scene->GetVertexBuffer(found->vertexBuffer);
    m_firstVertex = found->vertices.first;
    m_endVertex = found->vertices.end;
    m_pIndexBuffer = scene->GetIndexBuffer(found->indexBuffer);
    // The material controllers and the controller are rebuilt from scratch. The controller is
    // created only once the record and buffers are set, because Create reads them through this
    // mesh.
    m_materialControllers.clear();
    m_pController.reset();
    m_texturesRequested = loadTextures;
    const GSceneSections& s = scene->GetSections();
    for (uint32_t i = found->materials.first; i < found->materials.end; ++i)
        m_materialControllers.emplace_back(*found, s.materials[i], loadTextures);
    m_pController = cModelController::Create(*this);
    // Private copies from an earlier load are dropped before the new controller decides whether it
    // needs one.
    m_pOwnVertexBuffer.reset();
    m_pOwnIndexBuffer.reset();
    if (m_pController && m_pController->NeedsOwnVertexBuffer())
        GetOwnVertexBuffer();
}

cDirectXVertexBuffer* cMesh::GetOwnVertexBuffer()
{
    // Returns the existing copy if there is one. Otherwise it copies the record's vertex range
    // into a new non-dynamic buffer. If the lock fails, the copy gets no vertices.
    if (m_pOwnVertexBuffer)
        return m_pOwnVertexBuffer.get();
    if (!m_pMeshRecord)
        return nullptr;
    const cSceneData& scene = *m_pMeshRecord->pScene;
    cDirectXVertexBuffer* source = scene.GetVertexBuffer(m_pMeshRecord->vertexBuffer);
    auto copy = std::make_shared<cDirectXVertexBuffer>();
    copy->CopyFormat(*source);
    copy->SetDynamic(false);
    const uint32_t count = m_pMeshRecord->vertices.Count();
    if (count > 0)
    {
        const void* vertices = source->Lock(m_pMeshRecord->vertices.first, count, 0);
        copy->Assign(vertices, vertices ? count : 0);
        if (vertices)
            source->Unlock();
    }
    m_pOwnVertexBuffer = copy;
    // From here on the copy is drawn from base vertex 0. Example: record vertices 100..160 give a
    // copy of 60 vertices, drawn as 0..60.
    m_firstVertex = 0;
    m_endVertex = copy->GetCount();
    m_pVertexBuffer = copy.get();
    return m_pVertexBuffer;
}

cDirectXIndexBuffer* cMesh::GetOwnIndexBuffer()
{
    if (!m_pMeshRecord)
        return nullptr;
    // Created empty on the first call. Every call points the index buffer at it, which switches
    // Draw to DrawOwnTriangles.
    if (!m_pOwnIndexBuffer)
        m_pOwnIndexBuffer = std::make_shared<cDirectXIndexBuffer>();
    m_pIndexBuffer = m_pOwnIndexBuffer.get();
    return m_pIndexBuffer;
}

void cMesh::SetVertexCount(uint32_t n)
{
    // Changes only the draw range, not the buffer drawn from.
    m_firstVertex = 0;
    m_endVertex = n;
}

void cMesh::LoadTextures()
{
    // The flag is set by Load(name, true) or by an earlier call, so textures are looked up at most
    // once per load. The flag is set even when there is no record.
    if (m_texturesRequested)
        return;
    m_texturesRequested = true;
    if (!m_pMeshRecord)
        return;
    const GSceneSections& s = m_pMeshRecord->pScene->GetSections();
    // Controller i is paired with material record first + i, up to the smaller of the two counts.
    const uint32_t pairs = std::min<uint32_t>(uint32_t(m_materialControllers.size()), m_pMeshRecord->materials.Count());
    for (uint32_t i = 0; i < pairs; ++i)
        m_materialControllers[i].LoadTextures(*m_pMeshRecord, s.materials[m_pMeshRecord->materials.first + i]);
}

void cMesh::SetUvOffset(float u, float v)
{
    for (cMaterialController& controller : m_materialControllers)
        controller.SetUvOffset(u, v);
}

cEffect* cMesh::GetEffect() const
{
    // The effect comes from the first material only.
    if (m_materialControllers.empty() || !m_materialControllers[0].GetMaterial())
        return nullptr;
    const cShaderResource* effect = m_materialControllers[0].GetMaterial()->m_pEffect;
    return effect ? effect->GetEffect() : nullptr;
}

void cMesh::SetEffect(cShaderResource* effect)
{
    for (cMaterialController& controller : m_materialControllers)
        if (controller.GetMaterial())
            controller.GetMaterial()->SetEffect(effect);
}

void cMesh::Draw(const cColor& color)
{
    if (!m_pVertexBuffer || m_materialControllers.empty())
        return;
    // The controller writes its vertices before the buffer is bound, so the bind uploads this frame's vertices.
    if (m_pController)
        m_pController->ApplyToVertices(GetEffect());
    m_pVertexBuffer->Bind();
    if (m_pIndexBuffer)
        m_pIndexBuffer->Bind();
    cGraphics* graphics = cGraphics::GetInstance();
    // Set once for every material drawn in this call.
    graphics->m_constantColor = color;
    if (m_pOwnIndexBuffer)
    {
        DrawOwnTriangles();
        return;
    }
    for (const cMaterialController& controller : m_materialControllers)
    {
        const cMaterial* material = controller.GetMaterial().Get();
        if (material)
            material->Apply();
        // Each material draws its own index range with the same base vertex. Example: first 100
        // and end 160 give base 100 and 60 vertices.
        graphics->DrawIndexed(int32_t(m_firstVertex), m_endVertex - m_firstVertex, controller.GetStartIndex(),
                              controller.GetPrimitiveCount());
        if (material)
            material->UpdateEffectVariables();
    }
}

void cMesh::DrawOwnTriangles()
{
    // Three indices make one triangle: 30 indices give 10, and any one or two left over are
    // ignored. Fewer than three draw nothing.
    const uint32_t triangles = m_pOwnIndexBuffer->GetCount() / 3;
    const cMaterial* material = m_materialControllers.front().GetMaterial().Get();
    if (triangles == 0)
        return;
    if (material)
        material->Apply();
    cGraphics::GetInstance()->DrawIndexed(int32_t(m_firstVertex), m_endVertex - m_firstVertex, 0, triangles);
    if (material)
        material->UpdateEffectVariables();
}

uint16_t* cMesh::LockIndices(uint32_t mode)
{
    if (m_pMeshRecord && m_pOwnIndexBuffer)
        return static_cast<uint16_t*>(m_pOwnIndexBuffer->Lock(0, 0, mode));
    if (!m_pMeshRecord || !m_pIndexBuffer)
        return nullptr;
    return static_cast<uint16_t*>(m_pIndexBuffer->Lock(m_pMeshRecord->indices.first, m_pMeshRecord->indices.Count(), mode));
}

void cMesh::UnlockIndices()
{
    // This unlocks whichever index buffer is in use, which matches what LockIndices locked when
    // there is a record.
    if (m_pIndexBuffer)
        m_pIndexBuffer->Unlock();
}

void* cMesh::LockVertices(uint32_t mode)
{
    if (!m_pMeshRecord)
        return nullptr;
    if (m_pOwnVertexBuffer)
        return m_pOwnVertexBuffer->Lock(0, 0, mode);
    // The record's own vertex range within the file's shared buffer.
    cDirectXVertexBuffer* file = m_pMeshRecord->pScene->GetVertexBuffer(m_pMeshRecord->vertexBuffer);
    return file->Lock(m_pMeshRecord->vertices.first, m_pMeshRecord->vertices.Count(), mode);
}

void cMesh::UnlockVertices()
{
    if (!m_pMeshRecord)
        return;
    if (m_pOwnVertexBuffer)
        m_pOwnVertexBuffer->Unlock();
    else
        m_pMeshRecord->pScene->GetVertexBuffer(m_pMeshRecord->vertexBuffer)->Unlock();
}
