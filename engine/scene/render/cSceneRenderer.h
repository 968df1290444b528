#pragma once

#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/materials/cMaterialPtr.h"
#include "engine/scene/cRenderItem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cDirectXTexture;
class cGameObject;
class cSceneLightList;

// The render order: sort value (ascending), then opaque items before transparent ones, then far before near
// (greater world z first). A depth that is not a number sorts as the farthest, so the order stays a strict weak
// order whatever the matrices hold.
bool RenderItemLess(const cRenderItem& a, const cRenderItem& b);

// Draws the scene once a frame: collects the visible tree into a flat list of render items, sorts it by
// RenderItemLess (unstable: equal keys may come in any order) within its layers and draws the items, applying an item's camera only
// when it differs from the last one applied and switching fixed-function lighting only when an object's wish
// ("light_rec") differs from the current state, and only when lighting was on when the frame began. The list
// keeps its capacity from frame to frame. Main thread only; takes no lock (objects are deleted in the scene
// update, never between collection and drawing).
//
// Motion blur: while blur is on and its time is above zero, the frame is drawn into the blur target and composed
// over the previous frame by the blur material on a full-screen quad. Only a build with shader effects makes a
// blur target; without one (this build) the blur passes draw nothing of their own, the scene goes straight to the
// screen and only the timer runs. A change of the device's screen mode within one class of modes ({1, 2} or any
// other value) restarts the blur.
//
// Layers: forms that open over other forms (a question over a text box, over the credits, over a menu) carry the
// sort values of their own scenes, which need not lie above those of the form below. Each layer is an object whose
// subtree draws above the subtrees of the layers put on before it: where its sort values would fall below or among
// theirs, every sort value of its subtree is raised by one offset (just above the highest of the layers below), and
// the depth buffer is cleared before its first item, so that the nearer depths of a lower layer cannot hide it.
// Sort values outside the layers, and the order inside each layer, are kept. With fewer than two layers on screen
// nothing changes.
class cSceneRenderer
{
public:
    static constexpr size_t kReservedItems = 50000;

    cSceneRenderer();

    // The scene's lights, whose marks each frame clears and whose marked lights each collection switches on (the
    // scene manager's; null: none).
    void SetSceneLights(cSceneLightList* lights) { m_pLights = lights; }

    // One frame of the tree below the root; lighting ends as it began.
    void RenderFrame(cGameObject& root);
    // Collects, sorts and draws one tree into the list, starting with the camera (null: the device's current one).
    void RenderScene(cGameObject& root, cRenderList& list, const cCamera* camera);
    // Runs the blur timer down; at zero the blur passes stop.
    void Update(float dt);
    // Turns blur on for the given seconds, or off.
    void SetBlur(bool on, float seconds);
    // Starts the blur again from what is left of its half second and notes the device's current screen mode.
    void RestartBlur();
    // The texture the blurred frame is drawn into and the material that composes it over the previous frame (its
    // layers read the target). Null: no blur target. The renderer does not own the texture.
    void SetBlurTarget(cDirectXTexture* target, const cMaterialPtr& material);
    // Puts the list in RenderItemLess order, each layer's sort values raised as far as its place among the layers
    // asks (see above), and marks the first item of every layer drawn above another with kDepthClear. The keys are
    // the ones the items carry (cGameObject::AddRenderItem), folded into a compact array of integers that is sorted
    // instead of the items, so the sort visits no object.
    void SortItems(cRenderList& list);

    // Puts the object on top of the layers (after taking it out of them) or takes it out; the object's FLAG_LAYER
    // follows. Main thread only.
    void SetLayer(cGameObject& object, bool on);
    // The object is going: its entry goes, without touching the object.
    void ForgetLayer(const cGameObject& object);
    // The serials of the layers' objects, lowest first.
    const std::vector<uint32_t>& GetLayers() const { return m_layers; }

    const cRenderList& GetItems() const { return m_items; }
    bool WasLightingOnAtFrameStart() const { return m_bLightingAtFrameStart; }
    bool IsBlurOn() const { return m_bBlurOn; }
    float GetBlurTime() const { return m_blurTime; }
    // Whether this frame runs the blur passes.
    bool IsBlurring() const { return m_bBlurOn && m_blurTime > 0.0f; }
    // The screen mode the blur was set up for.
    int32_t GetBlurMode() const { return m_blurMode; }
    // How strongly the blurred frame shows, from 1 at a fresh half second down to 0 when the time runs out.
    float GetBlurWeight() const { return m_blurWeight; }

    // The length of one blur, in seconds.
    static constexpr float kBlurSeconds = 0.5f;

private:
    // Restarts the blur or notes the new mode when the device's screen mode moved since the blur was set up.
    void FollowScreenMode();
    // The frame goes into the blur target (when there is one), cleared.
    void BeginBlurPass();
    // The blur target is drawn back over the previous target under the screen camera.
    void EndBlurPass();
    // The weight follows the time left.
    void ComposeBlur();
    // The object's drawing, with the camera and lighting it asks for.
    void DrawItem(const cRenderItem& item, const cCamera*& current, bool& lighting);
    // The place of the layer's span in m_spans; m_spans.size() when none has that serial.
    size_t SpanIndex(uint32_t serial) const;
    // The sort values of each layer's items: their range and the offset it is raised by. True when two layers or
    // more have items in the list (only then does anything change).
    bool MeasureLayers(const cRenderList& list);
    // The item's sort value as its layer raises it.
    int32_t LayeredSort(const cRenderItem& item) const;
    // In the sorted list: kDepthClear on the first item of every layer but the lowest one drawn.
    void MarkLayerStarts(cRenderList& list);

    // The three keys of an item folded into one 96-bit unsigned number whose order is the draw order (high: the
    // sort value, then the flags; low: the depth), and the item's place in the collected list.
    struct cSortKey
    {
        static constexpr int kDigits = 12;
        uint64_t high;
        uint32_t low;
        uint32_t index;
    };
    // The same in 64 bits when the frame's sort values lie within 2^31 of the lowest and opacity is the only flag:
    // the sort value's rank above the lowest (31 bits), transparency (1 bit), the depth (32 bits).
    struct cNarrowKey
    {
        static constexpr int kDigits = 8;
        uint64_t key;
        uint32_t index;
    };
    // Puts the list in the order of the keys `makeKey(item, sort value as its layer raises it)` gives.
    template <class Key, class MakeKey>
    void SortByKeys(cRenderList& list, bool layered, std::vector<Key>& keys, std::vector<Key>& buffer,
                    MakeKey makeKey);

    // One layer of the list being sorted: its serial, the lowest and highest sort value of its items, the offset
    // they are raised by, whether it has items in the list, and whether its first sorted item was met.
    struct cLayerSpan
    {
        uint32_t serial;
        int64_t low;
        int64_t high;
        int64_t lift;
        bool drawn;
        bool opened;
    };

    cRenderList m_items;
    // The layers, lowest first, by their objects' serials: serials are never reused, so the entry of an object that
    // went unnoticed matches no item.
    std::vector<uint32_t> m_layers;
    std::vector<cLayerSpan> m_spans;
    cSceneLightList* m_pLights = nullptr;
    // Scratch space of the sort; all keep their capacity like the list.
    std::vector<cSortKey> m_keys;
    std::vector<cSortKey> m_keyBuffer;
    std::vector<cNarrowKey> m_narrowKeys;
    std::vector<cNarrowKey> m_narrowBuffer;
    cRenderList m_sorted;
    bool m_bLightingAtFrameStart = false;
    bool m_bBlurOn = false;
    float m_blurTime = 0.0f;
    int32_t m_blurMode = 0;
    float m_blurWeight = 0.0f;
    cDirectXTexture* m_pBlurTarget = nullptr;
    cMaterialPtr m_blurMaterial;
    // The camera the blur quad is drawn under, and its placement.
    cCamera m_screenCamera;
    cMatrix m_blurMatrix;
};
