#pragma once

#include "engine/scene/cRenderItem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cGameObject;

// The render order: sort value (ascending), then opaque items before transparent ones, then far before near
// (greater world z first). A depth that is not a number sorts as the farthest, so the order stays a strict weak
// order whatever the matrices hold.
bool RenderItemLess(const cRenderItem& a, const cRenderItem& b);

// Draws the scene once a frame: collects the visible tree into a flat list of render items, sorts it by
// RenderItemLess (unstable: equal keys may come in any order) and draws the items, applying an item's camera only
// when it differs from the last one applied and switching fixed-function lighting only when an object's wish
// ("light_rec") differs from the current state, and only when lighting was on when the frame began. The list
// keeps its capacity from frame to frame. Main thread only; takes no lock (objects are deleted in the scene
// update, never between collection and drawing).
//
// Motion blur: while blur is on and its time is above zero, the frame is meant to be drawn into the blur target
// and composed over the previous frame. The target needs shader effects, which are off in this build, so blur
// stays off unless a caller turns it on, and then only its timer runs; the scene is drawn straight to the screen.
class cSceneRenderer
{
public:
    static constexpr size_t kReservedItems = 50000;

    cSceneRenderer();

    // One frame of the tree below the root; lighting ends as it began.
    void RenderFrame(cGameObject& root);
    // Collects, sorts and draws one tree into the list, starting with the camera (null: the device's current one).
    void RenderScene(cGameObject& root, cRenderList& list, const cCamera* camera);
    // Runs the blur timer down; at zero the blur passes stop.
    void Update(float dt);
    // Turns blur on for the given seconds, or off.
    void SetBlur(bool on, float seconds);
    // Starts the blur again from what is left of its half second, for a screen mode of another class.
    void RestartBlur();
    // Puts the list in RenderItemLess order. The keys are read out of the objects once into a compact array that
    // is sorted instead of the items, so the sort does not chase object pointers at every comparison.
    void SortItems(cRenderList& list);

    const cRenderList& GetItems() const { return m_items; }
    bool WasLightingOnAtFrameStart() const { return m_bLightingAtFrameStart; }
    bool IsBlurOn() const { return m_bBlurOn; }
    float GetBlurTime() const { return m_blurTime; }
    // Whether this frame runs the blur passes.
    bool IsBlurring() const { return m_bBlurOn && m_blurTime > 0.0f; }

private:
    // The object's drawing, with the camera and lighting it asks for.
    void DrawItem(const cRenderItem& item, const cCamera*& current, bool& lighting);

    // The three keys of an item and its place in the collected list.
    struct cSortKey
    {
        int32_t sort;
        uint32_t flags;
        float depth;
        uint32_t index;
    };

    cRenderList m_items;
    // Scratch space of the sort; both keep their capacity like the list.
    std::vector<cSortKey> m_keys;
    cRenderList m_sorted;
    bool m_bLightingAtFrameStart = false;
    bool m_bBlurOn = false;
    float m_blurTime = 0.0f;
};
