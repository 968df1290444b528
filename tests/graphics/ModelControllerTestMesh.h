#pragma once

#include "engine/core/cMemoryStream.h"
#include "engine/graphics/cAnimatedMesh.h"
#include "engine/graphics/cDirectXVertexBuffer.h"
#include "engine/graphics/cSceneData.h"
#include "tests/graphics/GSceneTestModels.h"

#include <cstring>
#include <memory>
#include <string>

namespace gscene_test
{
inline std::unique_ptr<cSceneData> LoadScene(const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    return cSceneData::Build(stream);
}

// A bare mesh for controllers to animate: one record of a loaded file, its private vertex copy made the way
// the game's mesh makes it, and the last texture offset it was given.
class cTestAnimatedMesh : public cAnimatedMesh
{
public:
    cTestAnimatedMesh(const cSceneData& scene, const std::string& name) : m_pRecord(scene.FindMeshRecord(name)) {}

    const MeshRecord* GetMeshRecord() const override { return m_pRecord; }
    cDirectXVertexBuffer* GetOwnVertexBuffer() override
    {
        if (m_pOwn || !m_pRecord)
            return m_pOwn.get();
        const cDirectXVertexBuffer& file = *m_pRecord->pScene->GetVertexBuffer(m_pRecord->vertexBuffer);
        m_pOwn = std::make_unique<cDirectXVertexBuffer>();
        m_pOwn->CopyFormat(file);
        m_pOwn->Assign(file.GetBytes() + size_t(m_pRecord->vertices.first) * file.GetStride(),
                       m_pRecord->vertices.Count());
        return m_pOwn.get();
    }
    void SetUvOffset(float u, float v) override
    {
        uvOffset[0] = u;
        uvOffset[1] = v;
    }

    // Float f of vertex v in the private copy.
    float Float(uint32_t v, uint32_t byteOffset) const
    {
        float f;
        std::memcpy(&f, m_pOwn->GetBytes() + size_t(v) * m_pOwn->GetStride() + byteOffset, 4);
        return f;
    }
    cVector3 Position(uint32_t v) const { return {Float(v, 0), Float(v, 4), Float(v, 8)}; }

    float uvOffset[2] = {-1.0f, -1.0f};

private:
    const MeshRecord* m_pRecord;
    std::unique_ptr<cDirectXVertexBuffer> m_pOwn;
};
} // namespace gscene_test
