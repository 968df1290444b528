#pragma once

#include "engine/graphics/models/GSceneFormat.h"

#include <string_view>
#include <vector>

// A "gscene" file taken apart: every section as native records, and where the bytes of each vertex buffer
// (vertex count x stride) and each index buffer (count x 2) lie in the input, which must outlive this.
struct GSceneContents
{
    GSceneSections sections;
    std::vector<uint32_t> strides;               // per vertex-buffer record
    std::vector<std::string_view> vertexData;    // per vertex-buffer record
    std::vector<std::string_view> indexData;     // per index count
};

// Reads a whole file and checks every offset, count, range, index and name in it (the limits are listed at the
// top of GSceneReader.cpp). False, with one log line naming the first rule broken, when the file is refused.
bool ReadGScene(std::string_view bytes, GSceneContents& out);

// Bytes per vertex of a vertex-buffer record: from its format code, or from its declaration elements (up to the
// end marker) when the code is 0xffffffff. The elements must have been checked (ReadGScene does).
uint32_t GSceneVertexStride(const GSceneSections& sections, const VertexBufferRecord& record);
// The declaration elements of a record, end marker included; empty for a format code.
std::vector<D3DVERTEXELEMENT9> GSceneDeclaration(const GSceneSections& sections, const VertexBufferRecord& record);
