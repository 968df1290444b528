#pragma once

#include "engine/scene/cRenderItem.h"

#include <cstddef>
#include <cstdint>

class cCamera;
class cGameObject;
class cRenderTargetDrawable;

// What a kind that draws its children as a sub-scene of its own shares with the others of its sort (the camera
// screen, the render target): its own render list, collected and sorted among itself when the kind is drawn;
// the render targets its subtree pushed during the update, taken off the device's stack there and pushed again,
// cleared, right before the sub-scene is drawn; and the tint, which goes to the drawable that shows the result
// while the children keep the parent's colour. Main thread only.
class cSubScene
{
public:
    static constexpr size_t kReservedItems = 30000;

    // Around the kind's base update: notes the depth of the device's render-target stack.
    void BeginUpdate();
    // The targets pushed since BeginUpdate are counted and, with pop, taken off the stack.
    void EndUpdate(bool pop);
    // The owner's world colour becomes the drawable's colour, and the owner's own colour the parent's world
    // colour, so that the children are not tinted twice.
    static void MoveTintToDrawable(cGameObject& owner, cRenderTargetDrawable& drawable);
    // Pushes the counted targets again, each cleared to the colour.
    void PushCountedTargets(uint32_t clearColor) const;

    // True while Draw collects the owner's subtree.
    bool IsCollecting() const { return m_bCollecting; }
    // The owner's visible children into the own list (what the owner's collection does while IsCollecting).
    void CollectChildren(cGameObject& owner, const cCamera*& camera);
    // Collects, sorts and draws the owner's subtree through the camera into the own list.
    void Draw(cGameObject& owner, const cCamera* camera);
    // After the sub-scene: the saved camera applied again when another one is current, then the drawable's pooled
    // target popped and shown with the depth test off (its state restored).
    static void ShowPooledTarget(cRenderTargetDrawable& drawable, cCamera* saved);

    int32_t GetPushedTargets() const { return m_pushedTargets; }
    const cRenderList& GetItems() const { return m_items; }

private:
    cRenderList m_items;
    size_t m_depthBefore = 0;
    int32_t m_pushedTargets = 0;
    bool m_bCollecting = false;
};
