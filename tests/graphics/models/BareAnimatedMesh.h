#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/models/cAnimatedMesh.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/models/cSceneData.h"

#include <memory>
#include <string_view>

// Loads a gscene file's bytes without the resource manager; null when the reader refuses them.
inline std::unique_ptr<cSceneData> BuildScene(std::string_view bytes)
{
    cMemoryStream stream;
    if (!bytes.empty())
        stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    return cSceneData::Build(stream);
}

// A mesh record for a controller to animate without a device or materials (benchmarks and fuzz targets): the
// private vertex copy is made the way cMesh makes it; texture offsets are only remembered.
class cBareAnimatedMesh final : public cAnimatedMesh
{
public:
    explicit cBareAnimatedMesh(const MeshRecord* record) : m_pRecord(record) {}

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

    float uvOffset[2] = {0.0f, 0.0f};

private:
    const MeshRecord* m_pRecord;
    std::unique_ptr<cDirectXVertexBuffer> m_pOwn;
};
