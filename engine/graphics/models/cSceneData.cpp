/*
 * Turns a gscene stream into a cSceneData. The reader parses the remaining bytes into native
 * sections, and the sections move into the new object. Each vertex-buffer record and each index
 * count then gets a device buffer filled with the file's raw bytes. Finally the mesh, motion and
 * collision records are tied back to the object and entered by name, and GetString resolves name
 * indices into the string table.
 */
#include "engine/graphics/models/cSceneData.h"

#include "engine/core/io/StreamBytes.h"
#include "engine/graphics/models/GSceneReader.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"

#include <cstring>

namespace
{
// Sizes the buffer to n elements and copies the file's bytes straight into it.
void FillBuffer(cDirectXBuffer& buffer, uint32_t n, std::string_view bytes)
{
    // The buffer is sized even when there is nothing to copy, so a record without bytes still gets
    // a buffer of n elements, left unfilled.
    buffer.Resize(n);
    if (n == 0 || bytes.empty())
        return;
    // A failed lock leaves the buffer sized but unfilled.
    if (void* target = buffer.Lock(0, n, 0))
    {
        std::memcpy(target, bytes.data(), bytes.size());
        buffer.Unlock();
    }
}
} // namespace

std::unique_ptr<cSceneData> cSceneData::Build(cStream& stream)
{
    std::string storage;
    const std::string_view bytes = RemainingBytes(stream, storage);
    GSceneContents contents;
    if (!ReadGScene(bytes, contents))
        return nullptr;
    // The object is made with new rather than make_unique because the constructor is private.
    std::unique_ptr<cSceneData> data(new cSceneData());
    data->m_sections = std::move(contents.sections);
    const GSceneSections& s = data->m_sections;
    for (size_t i = 0; i < s.vertexBuffers.size(); ++i)
    {
        const VertexBufferRecord& record = s.vertexBuffers[i];
        const std::vector<D3DVERTEXELEMENT9> elements = GSceneDeclaration(s, record);
        auto buffer = std::make_unique<cDirectXVertexBuffer>(record.fvf, elements.data(), uint32_t(elements.size()));
        FillBuffer(*buffer, record.vertexCount, contents.vertexData[i]);
        data->m_vertexBuffers.push_back(std::move(buffer));
    }
    for (size_t i = 0; i < s.indexCounts.size(); ++i)
    {
        auto buffer = std::make_unique<cDirectXIndexBuffer>();
        FillBuffer(*buffer, s.indexCounts[i], contents.indexData[i]);
        data->m_indexBuffers.push_back(std::move(buffer));
    }
    // Names are entered only after the sections moved into the object, so the stored pointers and
    // pScene point at the object's own records.
    data->EnterNames(data->m_sections.meshes, data->m_meshNames);
    data->EnterNames(data->m_sections.motions, data->m_motionNames);
    data->EnterNames(data->m_sections.collisions, data->m_collisionNames);
    return data;
}

cSceneData::~cSceneData() = default;

template <class Record>
void cSceneData::EnterNames(std::vector<Record>& records, std::map<std::string, const Record*>& names)
{
    for (Record& record : records)
    {
        record.pScene = this;
        names[GetString(record.name)] = &record;
    }
}

const char* cSceneData::GetString(uint32_t index) const
{
    // An index past the offset table gives an empty string instead of reading outside the table.
    if (index >= m_sections.stringOffsets.size())
        return "";
    return m_sections.strings.data() + m_sections.stringOffsets[index];
}
