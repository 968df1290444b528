#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/scene/picking/cCollisionModel.h"

// Per-component minimum; on equal components a's value is kept. A child's world colour is the minimum of its
// parent's world colour and its own colour, so a parent fading out caps the alpha of its whole subtree.
cColor ColorMin(const cColor& a, const cColor& b);

// The placement, tint, bounds and collision model of one scene object, linked to the node of the parent object.
//
// World values are derived lazily: writers of the local matrix, colour or box go through the setters, which mark
// what is stale; the hierarchy refresh of the scene (cGameObject::UpdateHierarchy, once a frame) recomputes a node
// only when it or one of its ancestors changed, passing a raised force flag down to the children of every node it
// recomputed. Every mark of staleness also marks the node's ancestors as having a stale node below them, so the
// refresh descends only into subtrees that hold one: a frame in which a few walkers move costs their paths down
// from the root, not a visit to every node. The parent link belongs to the parent object's child list.
//
// Matrices are row-vector matrices with the translation in the fourth row; world = local x parent world.
class cSceneNode
{
public:
    cSceneNode() = default;
    cSceneNode(const cSceneNode&) = delete;
    cSceneNode& operator=(const cSceneNode&) = delete;

    // Recompute when `force` is set or the local matrix changed; true when it recomputed, which forces the children.
    bool UpdateWorldMatrix(bool force);
    // Recompute when `force` is set or the local colour changed; true when it recomputed, which forces the children.
    bool UpdateColor(bool force);
    // The cached inverse of the world matrix. While the node is dirty it inverts local x parent world (the world
    // matrix the next refresh will produce) without storing that world matrix. A singular matrix inverts to itself.
    // Writing the local matrix or marking the node dirty drops the cache.
    const cMatrix& GetInverseWorld();
    // Places the node so that its world matrix becomes `world`: the local matrix is derived from the parent's
    // inverse world, and the next refresh recomputes the same world matrix and forces the children.
    void SetWorldMatrix(const cMatrix& world);
    // World box = local box transformed by the world matrix (an empty box stays empty).
    void UpdateBounds();

    cSceneNode* GetParentNode() const { return m_pParentNode; }
    // Only the child list of the parent object links and unlinks nodes. A stale node brings its mark to its new
    // ancestors.
    void SetParentNode(cSceneNode* parent);

    // Whether this node or one below it changed since the refresh last passed here.
    bool IsSubtreeStale() const { return m_bSubtreeStale; }
    // Marks this node and its ancestors; every marked node's ancestors are marked, so the climb stops at the first.
    void MarkSubtreeStale();
    // The refresh's visit; the refresh goes on into every marked child.
    void ClearSubtreeStale() { m_bSubtreeStale = false; }

    const cMatrix& GetLocalMatrix() const { return m_local; }
    void SetLocalMatrix(const cMatrix& local);
    void SetPosition(const cVector3& position);
    const cMatrix& GetWorldMatrix() const { return m_world; }
    cVector3 GetWorldPosition() const { return m_world.GetTranslation(); }

    const cColor& GetLocalColor() const { return m_localColor; }
    void SetLocalColor(const cColor& color);
    const cColor& GetWorldColor() const { return m_worldColor; }

    // What the node is picked by; released with the node.
    cCollisionModel& GetCollisionModel() { return m_collision; }
    const cCollisionModel& GetCollisionModel() const { return m_collision; }

    const cBoundingBox& GetLocalBox() const { return m_localBox; }
    void SetLocalBox(const cBoundingBox& box);
    // The world box, brought up to date first when it is stale.
    const cBoundingBox& GetWorldBox();

    bool IsWorldMatrixDirty() const { return m_bWorldMatrixDirty; }
    // Also drops the cached inverse.
    void MarkWorldMatrixDirty();
    bool IsColorDirty() const { return m_bWorldColorDirty; }
    bool IsWorldBoxStale() const { return m_bWorldBoxStale; }
    bool IsInverseValid() const { return m_bInverseValid; }

    // Raised by every recompute; consumers that cache data derived from the world values clear them after use.
    bool HasMatrixChanged() const { return m_bMatrixChanged; }
    bool HasColorChanged() const { return m_bColorChanged; }
    void ClearChangeMarks()
    {
        m_bMatrixChanged = false;
        m_bColorChanged = false;
    }

private:
    // out = local x parent world.
    void ComposeWorld(cMatrix& out) const;

    // The marks the refresh tests on every node come first, beside the parent link.
    cSceneNode* m_pParentNode = nullptr;
    bool m_bInverseValid = false;
    bool m_bWorldBoxStale = true;
    bool m_bWorldMatrixDirty = true;
    bool m_bWorldColorDirty = true;
    bool m_bColorChanged = false;
    bool m_bMatrixChanged = false;
    // A new node has never been refreshed.
    bool m_bSubtreeStale = true;
    cColor m_localColor{1.0f, 1.0f, 1.0f, 1.0f};
    cColor m_worldColor{1.0f, 1.0f, 1.0f, 1.0f};
    cMatrix m_local;
    cMatrix m_world;
    cMatrix m_inverseWorld;
    cBoundingBox m_localBox;
    cBoundingBox m_worldBox;
    cCollisionModel m_collision;
};
