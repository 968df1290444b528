// Reads the input as a "gscene" model file and walks what a loaded file offers its users.
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/models/cSceneData.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cMemoryStream stream;
    // An empty input writes nothing, so Build reads an empty stream.
    if (size)
        stream.Write(data, uint32_t(size));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    const std::unique_ptr<cSceneData> scene = cSceneData::Build(stream);
    // A null result means the reader refused the input, and the run ends without checks.
    if (!scene)
        return 0;
    // Everything the reader accepted must be indexable without further checks.
    const GSceneSections& s = scene->GetSections();
    for (const MeshRecord& mesh : s.meshes)
    {
        // Each mesh's name, read from the string table and looked up again, must find a record, or
        // the run aborts.
        if (!scene->FindMeshRecord(scene->GetString(mesh.name)))
            std::abort();
        const cDirectXIndexBuffer* indices = scene->GetIndexBuffer(mesh.indexBuffer);
        // The index buffer's bytes are read as 16-bit indices.
        const auto* values = reinterpret_cast<const uint16_t*>(indices->GetBytes());
        // Each index in the mesh's range must be below its vertex count, and its vertex range must
        // end inside its vertex buffer.
        for (uint32_t i = mesh.indices.first; i < mesh.indices.end; ++i)
            if (values[i] >= mesh.vertices.Count() ||
                mesh.vertices.end > scene->GetVertexBuffer(mesh.vertexBuffer)->GetCount())
                std::abort();
        // Every texture name of every material the mesh uses is fetched from the string table.
        for (uint32_t m = mesh.materials.first; m < mesh.materials.end; ++m)
            for (uint32_t t = s.materials[m].textures.first; t < s.materials[m].textures.end; ++t)
                (void)scene->GetString(s.textureNames[t]);
    }
    return 0;
}
