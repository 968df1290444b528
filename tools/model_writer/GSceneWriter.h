#pragma once

#include "tools/model_writer/ModelDescription.h"

#include <string>
#include <vector>

// A file's sections with the bytes of its buffers, ready to be written (tests change them to make damaged files).
struct GSceneModel
{
    GSceneSections sections;
    std::vector<std::vector<uint8_t>> vertexData; // per vertex-buffer record
    std::vector<std::vector<uint16_t>> indexData; // per index count
};

// Lays a description out as a file: names interned in the string table, meshes of one vertex format sharing a
// vertex buffer, all indices in one index buffer, bones stored breadth first (children after their parent).
// The description is not checked here; read the written file back to know whether the engine accepts it.
GSceneModel BuildGSceneModel(const ModelDescription& description);

// The file's bytes: header, the sections back to back in table order, the vertex data, the index data.
std::string WriteGScene(const GSceneModel& model);
