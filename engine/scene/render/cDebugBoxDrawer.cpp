/*
 * Draws a flat debug outline of a box and supplies a shared white texture. The constructor fills
 * the index buffer once with the eight outline indices and leaves the vertex buffer empty. Each
 * Draw rewrites the four corner vertices through SetRectangle, then binds both buffers. It draws
 * them as a line list with depth testing off, and afterwards restores depth testing and resets the
 * primitive type. The white texture is made lazily under the resource manager's lock.
 */
#include "engine/scene/render/cDebugBoxDrawer.h"

#include "engine/core/geometry/Color.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cGraphics.h"

#include <mutex>

namespace {

// The layout must match kVertexFormat's 16-byte stride, which the static_assert below checks.
struct cOutlineVertex
{
    float x, y, z;
    uint32_t color;
};
static_assert(sizeof(cOutlineVertex) == 16);

// The four sides of the rectangle as a line list.
constexpr uint16_t kOutlineIndices[8] = {0, 1, 1, 2, 2, 3, 3, 0};

} // namespace

cColor DebugColorForId(uint32_t id)
{
    // k runs from 1 to 7, so at least one channel is 0.5 and the colour is never black. For
    // example, id 0 gives k 1 (red), id 6 gives k 7 (grey) and id 7 wraps back to red.
    const uint32_t k = id % 7 + 1;
    return cColor((k & 1) ? 0.5f : 0.0f, (k & 2) ? 0.5f : 0.0f, (k & 4) ? 0.5f : 0.0f, 1.0f);
}

cDebugBoxDrawer::cDebugBoxDrawer() : m_vertices(kVertexFormat, nullptr, 0)
{
    m_indices.SetData(kOutlineIndices, 8);
}

cDebugBoxDrawer::~cDebugBoxDrawer() = default;

void cDebugBoxDrawer::SetRectangle(const cBoundingBox& box, const cColor& color)
{
    const uint32_t packed = PackColor(color.a, color.r, color.g, color.b);
    // All four corners take the minimum z, so the outline lies in one plane at the bottom of the
    // box.
    const float z = box.m_min.z;
    const cOutlineVertex corners[4] = {{box.m_min.x, box.m_min.y, z, packed},
                                       {box.m_max.x, box.m_min.y, z, packed},
                                       {box.m_max.x, box.m_max.y, z, packed},
                                       {box.m_min.x, box.m_max.y, z, packed}};
    m_vertices.Assign(corners, 4);
}

void cDebugBoxDrawer::Draw(const cBoundingBox& box, const cMatrix& world, uint32_t objectId)
{
    SetRectangle(box, DebugColorForId(objectId));
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetWorldMatrix(world);
    if (m_indices.GetCount() == 0)
        return;
    m_vertices.Bind();
    m_indices.Bind();
    // The caller's depth test state is saved so it can be put back after the outline is drawn over
    // everything.
    const bool depthTest = graphics->IsDepthTest();
    graphics->SetDepthTest(false);
    graphics->SetPrimitiveType(D3DPT_LINELIST);
    m_material.Apply();
    // A line list uses two indices per line, so 8 indices give 4 lines.
    graphics->DrawIndexed(0, m_vertices.GetCount(), 0, m_indices.GetCount() / 2);
    m_material.UpdateEffectVariables();
    graphics->SetDepthTest(depthTest);
    // This resets to triangle list, not to whatever type was set before the call.
    graphics->SetPrimitiveType(D3DPT_TRIANGLELIST);
}

cDirectXTexture* cDebugBoxDrawer::GetWhiteTexture()
{
    // Textures are made under the resource manager's lock, as on the loading thread.
    std::lock_guard<std::recursive_mutex> guard(cResourceManager::GetInstance()->GetLock());
    // Checking and creating under the same lock means only one texture is ever made, and later
    // calls return that same pointer.
    if (!m_pWhite)
    {
        // One opaque white ARGB pixel; the pitch is its 4 bytes.
        const uint32_t pixel = 0xffffffffu;
        m_pWhite = std::make_unique<cDirectXTexture>();
        m_pWhite->CreateFromRawData(1, 1, ENGINE_FORMAT_A8R8G8B8, &pixel, sizeof pixel, 0);
    }
    return m_pWhite.get();
}
