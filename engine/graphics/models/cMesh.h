#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/models/cAnimatedMesh.h"
#include "engine/graphics/models/cMaterialController.h"
#include "engine/graphics/models/cSceneResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cDirectXIndexBuffer;
class cDirectXVertexBuffer;
class cEffect;
class cModelController;
class cShaderResource;
struct MeshRecord;

// One drawable sub-mesh of a "gscene" model, named "file.mesh" ("file" alone names the record "dummy"). It keeps
// its model resource referenced, draws the record's triangles from the file's shared buffers (one draw per
// material, the record's first vertex as base vertex), and owns the controller that animates it; a controller that
// rewrites vertices gets a private copy of them. Loaded on the main or the loading thread, drawn on the main
// thread.
class cMesh : public cAnimatedMesh
{
public:
    cMesh();
    cMesh(const cMesh& other);
    cMesh& operator=(const cMesh& other) { return Assign(other); }
    virtual ~cMesh();

    // Copies the record, the buffers in use and the material controllers (sharing their materials); the
    // controller is the other's clone for this mesh.
    cMesh& Assign(const cMesh& other);
    // An empty name empties the mesh. A missing resource or record leaves the mesh drawing nothing.
    void Load(const std::string& name, bool loadTextures);
    void SetModel(const std::string& name) { Load(name, true); }
    // colour: red, green, blue, alpha; becomes the constant colour the materials multiply their textures by.
    virtual void Draw(const cColor& color);

    // The record's indices in the file's index buffer (null without a record); unlock with UnlockIndices.
    uint16_t* LockIndices(uint32_t mode);
    void UnlockIndices();
    // The private copy whole when there is one, else the record's vertices in the file's buffer; null without a
    // record. Step through them with the buffer's stride.
    void* LockVertices(uint32_t mode);
    void UnlockVertices();
    // The private vertex copy, made from the file's buffer on first use; null without a record.
    cDirectXVertexBuffer* GetOwnVertexBuffer() override;
    // For owners that rewrite the private copy themselves: draws vertices 0 .. n of it.
    void SetVertexCount(uint32_t n);
    // For owners that write their own triangles (the field's overlay): a private index buffer, empty at first,
    // replaces the record's; the first material then draws every triangle in it and the others draw nothing.
    // Null without a record.
    cDirectXIndexBuffer* GetOwnIndexBuffer();
    // Looks up the textures of every material once per Load (name, false).
    void LoadTextures();
    void SetUvOffset(float u, float v) override;
    cEffect* GetEffect() const;
    void SetEffect(cShaderResource* effect);

    cSceneResource* GetResource() const { return m_resource.Get(); }
    const MeshRecord* GetMeshRecord() const override { return m_pMeshRecord; }
    cDirectXVertexBuffer* GetVertexBuffer() const { return m_pVertexBuffer; }
    cDirectXIndexBuffer* GetIndexBuffer() const { return m_pIndexBuffer; }
    std::vector<cMaterialController>& GetMaterialControllers() { return m_materialControllers; }
    const std::vector<cMaterialController>& GetMaterialControllers() const { return m_materialControllers; }
    cModelController* GetController() const { return m_pController.get(); }
    bool AreTexturesRequested() const { return m_texturesRequested; }
    uint32_t GetFirstVertex() const { return m_firstVertex; }
    uint32_t GetEndVertex() const { return m_endVertex; }

private:
    void ClearRecord();
    void DrawOwnTriangles();

    cSceneResourceRef m_resource;
    const MeshRecord* m_pMeshRecord = nullptr;
    std::shared_ptr<cDirectXVertexBuffer> m_pOwnVertexBuffer;
    std::shared_ptr<cDirectXIndexBuffer> m_pOwnIndexBuffer;
    uint32_t m_firstVertex = 0;
    uint32_t m_endVertex = 0;
    cDirectXVertexBuffer* m_pVertexBuffer = nullptr;
    cDirectXIndexBuffer* m_pIndexBuffer = nullptr;
    std::vector<cMaterialController> m_materialControllers;
    std::unique_ptr<cModelController> m_pController;
    bool m_texturesRequested = true;
};
