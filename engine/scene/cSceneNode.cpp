/*
 * A scene node keeps a local matrix and colour and derives world ones from its parent's world
 * values. Setters raise dirty flags and mark the node and its ancestors stale. UpdateWorldMatrix
 * and UpdateColor recompute only when dirty or forced, and they raise a changed flag. The inverse
 * world and the world box are cached and rebuilt on first read. Each refresh reads the parent's
 * stored world values, so parents must be refreshed before their children.
 */
#include "engine/scene/cSceneNode.h"

#include "engine/core/geometry/MatrixMath.h"

// Per channel, the smaller value wins. Parent (1, 0.5, 1, 1) and child (0.8, 1, 1, 0.5) give (0.8,
// 0.5, 1, 0.5), so a child is never brighter or more opaque than its parent.
cColor ColorMin(const cColor& a, const cColor& b)
{
    return {b.r < a.r ? b.r : a.r, b.g < a.g ? b.g : a.g, b.b < a.b ? b.b : a.b, b.a < a.a ? b.a : a.a};
}

void cSceneNode::ComposeWorld(cMatrix& out) const
{
    // World = local × parent world, using the parent's stored m_world, which must already be
    // current.
    if (m_pParentNode)
        MatrixMultiply(m_local, out, m_pParentNode->m_world);
    else
        out = m_local;
}

bool cSceneNode::UpdateWorldMatrix(bool force)
{
    if (!force && !m_bWorldMatrixDirty)
        return false;
    m_bWorldMatrixDirty = false;
    // Straight into place: the refresh composes thousands of these a frame, and a returned matrix is copied twice.
    ComposeWorld(m_world);
    // A new world invalidates the cached inverse and world box.
    m_bInverseValid = false;
    m_bWorldBoxStale = true;
    m_bMatrixChanged = true;
    return true;
}

bool cSceneNode::UpdateColor(bool force)
{
    if (!force && !m_bWorldColorDirty)
        return false;
    // Reads the parent's stored world colour, so the parent must be refreshed first.
    m_worldColor = m_pParentNode ? ColorMin(m_pParentNode->m_worldColor, m_localColor) : m_localColor;
    m_bWorldColorDirty = false;
    m_bColorChanged = true;
    return true;
}

const cMatrix& cSceneNode::GetInverseWorld()
{
    if (m_bInverseValid)
        return m_inverseWorld;
    // While dirty, a fresh world is composed into the inverse slot, so the inverse reflects the
    // new placement without touching m_world or its dirty flag.
    if (m_bWorldMatrixDirty)
        ComposeWorld(m_inverseWorld);
    else
        m_inverseWorld = m_world;
    m_inverseWorld.MatrixInvertInPlace();
    m_bInverseValid = true;
    return m_inverseWorld;
}

void cSceneNode::SetWorldMatrix(const cMatrix& world)
{
    m_bInverseValid = false;
    m_bWorldBoxStale = true;
    m_bWorldMatrixDirty = true;
    MarkSubtreeStale();
    m_world = world;
    // Local = world × inverse parent world, so the next refresh, which the dirty flag forces,
    // recomposes exactly the world given here.
    if (m_pParentNode)
        MatrixMultiply(m_world, m_local, m_pParentNode->GetInverseWorld());
    else
        m_local = m_world;
}

void cSceneNode::UpdateBounds()
{
    m_worldBox = m_localBox;
    m_worldBox.Transform(m_world);
    m_bWorldBoxStale = false;
}

void cSceneNode::SetParentNode(cSceneNode* parent)
{
    m_pParentNode = parent;
    // A stale node attached to a new parent marks that parent's chain, so the refresh reaches it.
    if (parent && m_bSubtreeStale)
        parent->MarkSubtreeStale();
}

void cSceneNode::MarkSubtreeStale()
{
    // Stops at the first ancestor already stale, since its ancestors are marked too; marking then
    // costs only the unmarked part of the path.
    for (cSceneNode* node = this; node && !node->m_bSubtreeStale; node = node->m_pParentNode)
        node->m_bSubtreeStale = true;
}

void cSceneNode::MarkWorldMatrixDirty()
{
    m_bWorldMatrixDirty = true;
    MarkSubtreeStale();
    // The cached inverse belongs to the old placement; keeping it would rebase a child that is moved under this
    // node before the next refresh on where the node was, not where it is.
    m_bInverseValid = false;
}

void cSceneNode::SetLocalMatrix(const cMatrix& local)
{
    m_local = local;
    MarkWorldMatrixDirty();
}

void cSceneNode::SetPosition(const cVector3& position)
{
    m_local.SetTranslation(position);
    MarkWorldMatrixDirty();
}

void cSceneNode::SetLocalColor(const cColor& color)
{
    m_localColor = color;
    m_bWorldColorDirty = true;
    // The world matrix is left alone; only the colour is rederived.
    MarkSubtreeStale();
}

void cSceneNode::SetLocalBox(const cBoundingBox& box)
{
    m_localBox = box;
    // The subtree is not marked stale; the world box is rebuilt lazily on the next GetWorldBox.
    m_bWorldBoxStale = true;
}

const cBoundingBox& cSceneNode::GetWorldBox()
{
    if (m_bWorldBoxStale)
        UpdateBounds();
    return m_worldBox;
}
