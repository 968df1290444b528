#pragma once

#include "engine/graphics/models/GSceneFormat.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cDirectXIndexBuffer;
class cDirectXVertexBuffer;
class cStream;

// A loaded "gscene" file: its sections as native records, one managed vertex buffer per vertex-buffer record and
// one 16-bit index buffer per index count, and the mesh, motion and collision records by name (a later record of
// a name wins). Every range, index and name in it was checked when it was built, so users index the arrays and
// buffers without further tests. Read-only once built; the meshes of every instance share its buffers.
class cSceneData
{
public:
    // Builds from the stream's bytes (position to end); null, with a log line, when the file is refused.
    static std::unique_ptr<cSceneData> Build(cStream& stream);
    ~cSceneData();
    cSceneData(const cSceneData&) = delete;
    cSceneData& operator=(const cSceneData&) = delete;

    const MeshRecord* FindMeshRecord(const std::string& name) const { return Find(m_meshNames, name); }
    const MotionRecord* FindMotion(const std::string& name) const { return Find(m_motionNames, name); }
    const CollisionRecord* FindCollision(const std::string& name) const { return Find(m_collisionNames, name); }

    // The string of a name index (every name of a record is valid); "" for an index outside the table.
    const char* GetString(uint32_t index) const;
    const GSceneSections& GetSections() const { return m_sections; }
    size_t GetVertexBufferCount() const { return m_vertexBuffers.size(); }
    size_t GetIndexBufferCount() const { return m_indexBuffers.size(); }
    cDirectXVertexBuffer* GetVertexBuffer(uint32_t index) const { return m_vertexBuffers[index].get(); }
    cDirectXIndexBuffer* GetIndexBuffer(uint32_t index) const { return m_indexBuffers[index].get(); }

private:
    cSceneData() = default;

    template <class Record>
    static const Record* Find(const std::map<std::string, const Record*>& names, const std::string& name)
    {
        const auto it = names.find(name);
        return it == names.end() ? nullptr : it->second;
    }
    template <class Record>
    void EnterNames(std::vector<Record>& records, std::map<std::string, const Record*>& names);

    GSceneSections m_sections;
    std::vector<std::unique_ptr<cDirectXVertexBuffer>> m_vertexBuffers;
    std::vector<std::unique_ptr<cDirectXIndexBuffer>> m_indexBuffers;
    std::map<std::string, const MeshRecord*> m_meshNames;
    std::map<std::string, const MotionRecord*> m_motionNames;
    std::map<std::string, const CollisionRecord*> m_collisionNames;
};
