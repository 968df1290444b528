#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/cSingleton.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/materials/cMaterial.h"

#include <cstdint>
#include <memory>

class cBoundingBox;
class cDirectXTexture;

// One of seven half-intensity colours (red, green, yellow, blue, magenta, cyan, grey; never black) for an
// object's debug outline and tint, from the object's serial number: consecutive objects differ, objects seven
// apart share a colour. Heap addresses would make the colours change from run to run.
cColor DebugColorForId(uint32_t id);

// Draws the outline of an object's local box (its x-y rectangle at the box's minimum z) under the object's world
// matrix, over everything drawn before it: depth testing is off for the outline and the depth buffer is left
// alone. The debug tint of the model drawable takes its white texture from here. Made on the first debug draw,
// main thread only.
class cDebugBoxDrawer : public cSingleton<cDebugBoxDrawer>
{
    friend class cSingleton<cDebugBoxDrawer>;

public:
    // Vertex format: position and the packed diffuse colour, 16 bytes a vertex.
    static constexpr uint32_t kVertexFormat = 0x42;

    void Draw(const cBoundingBox& box, const cMatrix& world, uint32_t objectId);
    // Replaces the four corner vertices.
    void SetRectangle(const cBoundingBox& box, const cColor& color);
    // A 1 x 1 white texture, made on first use.
    cDirectXTexture* GetWhiteTexture();

    const cDirectXVertexBuffer& GetVertexBuffer() const { return m_vertices; }
    const cDirectXIndexBuffer& GetIndexBuffer() const { return m_indices; }

private:
    cDebugBoxDrawer();
    ~cDebugBoxDrawer() override;

    cDirectXVertexBuffer m_vertices;
    cDirectXIndexBuffer m_indices;
    cMaterial m_material;
    std::unique_ptr<cDirectXTexture> m_pWhite;
};
