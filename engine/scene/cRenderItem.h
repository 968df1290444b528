#pragma once

#include <cstdint>
#include <vector>

class cCamera;
class cGameObject;

// One entry of a frame's render list: the object whose Render draws it, the camera of the innermost camera object
// above it when it was collected (null: keep the current camera), the order flags, the layer it belongs to and the
// object's sort value and world depth as they were when it was collected. The list holds raw object pointers for
// one frame only: objects are deleted in the scene update, never between collection and drawing.
// Items are made by cGameObject::AddRenderItem, which copies the order keys while the object is in the cache: the
// sort then reads the list alone instead of visiting every object again.
struct cRenderItem
{
    // The object counts as opaque: its opaque flag is set and its world alpha is exactly 1.
    static constexpr uint32_t kOpaque = 0x80000000u;
    // Set by the sort, not by the collection: the item opens a layer drawn above others, so the depth buffer is
    // cleared before it is drawn.
    static constexpr uint32_t kDepthClear = 0x00000001u;

    cGameObject* m_pObject = nullptr;
    const cCamera* m_pCamera = nullptr;
    uint32_t m_flags = 0;
    // The serial of the nearest layer object above it (cSceneRenderer::SetLayer), 0 outside every layer.
    uint32_t m_layer = 0;
    int32_t m_sort = 0;
    // The world z, a NaN already turned into +infinity (the farthest).
    float m_depth = 0.0f;
};

using cRenderList = std::vector<cRenderItem>;
