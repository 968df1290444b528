#include "engine/scene/cGameObject.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/geometry/cFrustum.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/cLogger.h"
#include "engine/core/properties/cNameRegistry.h"
#include "engine/scene/cDrawable.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/scene/cSceneServices.h"
#include "engine/scene/motion/cMotionPlayer.h"
#include "engine/scene/render/cDebugBoxDrawer.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Objects are also made on the loading thread.
std::atomic<uint32_t> g_nextSerial{1};

// With the scene's culling on, an object under a camera whose world box lies wholly outside that camera's view is
// not collected. An empty box (nothing placed yet) is never culled.
bool IsCulled(cSceneNode& node, const cCamera* camera)
{
    const cSceneServices* services = cSceneServices::Get();
    if (!camera || !services || !services->IsCullingOn())
        return false;
    const cBoundingBox& box = node.GetWorldBox();
    if (box.IsEmpty())
        return false;
    cFrustum frustum;
    frustum.SetFromMatrix(camera->GetView() * camera->GetProjection());
    return !frustum.IsBoxVisible(box);
}

// The walks visit children scattered over the heap, and the first read of each (its flags, near its start) waits
// for memory; the children a few places ahead are fetched while the walk is busy with this one and its subtree.
constexpr size_t kChildAhead = 3;

// Its flags, the node's marks and its world colour lie in its first three cache lines.
constexpr int kWalkLines = 3;
// The hierarchy refresh also reads the local matrix and writes the world matrix, in the two lines after those.
constexpr int kRefreshLines = 5;

void PrefetchChild(const cObjectChildList& children, size_t index, int lines = kWalkLines)
{
    if (index + kChildAhead >= children.Size())
        return;
    const char* child = reinterpret_cast<const char*>(children[index + kChildAhead]);
    for (int line = 0; line < lines; ++line)
        __builtin_prefetch(child + 64 * line);
}

} // namespace

cGameObject::cGameObject(std::string name, cGameObject* parent)
    : m_children(this)
    , m_name(std::move(name))
    , m_properties(this)
    , m_serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed))
{
    if (parent)
        ChangeParent(parent, false);
    UpdateHierarchy(true, true);
}

cGameObject::~cGameObject()
{
    FireEventId(ID_ON_DELETE);
    ChangeParent(nullptr, false);
    if (cSceneServices* services = cSceneServices::Get())
    {
        std::lock_guard<std::recursive_mutex> guard(services->GetLock());
        services->OnObjectDestroyed(this);
    }
    // The children go while this object is still whole: their "on_delete" handlers may look at their parent.
    m_children.DestroyAll();
}

const char* cGameObject::GetTypeName() const
{
    return "object";
}

// --- tree

bool cGameObject::IsInSubtreeOf(const cGameObject* ancestor) const
{
    for (const cGameObject* object = this; object; object = object->m_pParent)
        if (object == ancestor)
            return true;
    return false;
}

bool cGameObject::ChangeParent(cGameObject* parent, bool keepWorld)
{
    if (parent == m_pParent)
        return false;
    const cMatrix world = m_node.GetWorldMatrix();
    if (m_pParent)
        m_pParent->m_children.Remove(this);
    m_pParent = parent;
    if (parent)
        parent->m_children.Add(this);
    if (keepWorld)
        m_node.SetWorldMatrix(world);
    m_node.MarkWorldMatrixDirty();
    OnParentChanged();
    return true;
}

void cGameObject::SetParent(cGameObject* parent, bool keepWorld)
{
    if (parent && parent->IsInSubtreeOf(this))
    {
        // A cycle would make every later walk recurse forever.
        LOG_ERROR("Object \"%s\" not moved under \"%s\": that is inside its own subtree", m_name.c_str(),
                  parent->m_name.c_str());
        return;
    }
    if (!ChangeParent(parent, keepWorld) || parent || !m_bDeleteRequested)
        return;
    // Marked, then detached before its old parent's walk reached it: nobody would free it any more.
    if (cSceneServices* services = cSceneServices::Get())
    {
        std::lock_guard<std::recursive_mutex> guard(services->GetLock());
        services->DeleteDetached(this);
    }
}

void cGameObject::MoveWithinParent(bool toFirst)
{
    if (m_pParent)
        m_pParent->m_children.MoveChild(this, toFirst);
}

cGameObject* cGameObject::FindChild(std::string_view name) const
{
    for (cGameObject* child : m_children)
        if (child->m_name == name)
            return child;
    return nullptr;
}

cGameObject* cGameObject::FindDescendant(std::string_view name) const
{
    for (cGameObject* child : m_children)
    {
        if (child->m_name == name)
            return child;
        if (cGameObject* found = child->FindDescendant(name))
            return found;
    }
    return nullptr;
}

cGameObject* cGameObject::FindByPath(std::string_view path) const
{
    const size_t slash = path.find('/');
    cGameObject* child = FindChild(path.substr(0, slash));
    if (!child || slash == std::string_view::npos || slash + 1 == path.size())
        return child;
    return child->FindByPath(path.substr(slash + 1));
}

void cGameObject::FindChildren(std::initializer_list<std::string_view> names, std::vector<cGameObject*>& out) const
{
    for (std::string_view name : names)
        out.push_back(FindChild(name));
}

void cGameObject::FindNumberedChildren(std::string_view prefix, std::vector<cGameObject*>& out,
                                       int firstNumber) const
{
    std::string name(prefix);
    for (int number = firstNumber;; ++number)
    {
        name.resize(prefix.size());
        name += std::to_string(number);
        cGameObject* child = FindChild(name);
        if (!child)
            return;
        out.push_back(child);
    }
}

cGameObject* cGameObject::FindChildByProperty(std::string_view name, const std::string& value) const
{
    for (cGameObject* child : m_children)
    {
        std::string text;
        child->m_properties.GetPropertyByName(name, text);
        if (text == value)
            return child;
    }
    return nullptr;
}

// --- state

void cGameObject::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    m_bVisible = visible;
    m_node.MarkSubtreeStale();
}

void cGameObject::SetEnabled(bool enabled)
{
    if (enabled != m_bEnabled)
        m_node.MarkSubtreeStale();
    m_bEnabled = enabled;
    OnEnabledChanged();
}

void cGameObject::SetSortRecursive(int32_t sort)
{
    m_sort = sort;
    for (cGameObject* child : m_children)
        child->SetSortRecursive(sort);
}

void cGameObject::SetModal(bool on)
{
    if (cSceneServices* services = cSceneServices::Get())
        services->SetModal(this, on);
}

void cGameObject::RequestDelete()
{
    cSceneServices* services = cSceneServices::Get();
    if (!services)
    {
        m_bDeleteRequested = true;
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(services->GetLock());
    m_bDeleteRequested = true;
    if (!m_pParent)
        services->DeleteDetached(this);
}

void cGameObject::SetDrawable(cDrawable* drawable)
{
    m_pDrawable = drawable;
    if (drawable)
        drawable->Attach(this);
}

// --- events

void cGameObject::SetEventHandler(std::string_view event, const cFunctorRef& handler)
{
    GetEventEntry(event) = handler;
}

cFunctorRef& cGameObject::GetEventEntry(std::string_view event)
{
    return m_eventHandlers[cNameRegistry::Intern(event)];
}

bool cGameObject::HasEventHandler(std::string_view event) const
{
    const auto found = m_eventHandlers.find(cNameRegistry::Intern(event));
    return found != m_eventHandlers.end() && found->second;
}

void cGameObject::FireEvent(std::string_view event)
{
    FireEventId(cNameRegistry::Intern(event));
}

void cGameObject::FireEventId(int32_t id)
{
    const auto found = m_eventHandlers.find(id);
    if (found != m_eventHandlers.end())
        FireEntry(found->second);
}

// --- properties

cPropertyOwner::Set cGameObject::SetBuiltinProperty(int32_t id, const std::string& text)
{
    switch (id)
    {
    case ID_SORT:
        return cIntText::Read(text, m_sort) ? Set::Taken : Set::Refused;
    case ID_VISIBLE:
        SetVisible(StringToBool(text));
        return Set::Taken;
    case ID_OPAQUE:
        SetOpaque(StringToBool(text));
        return Set::Taken;
    case ID_LIGHT_REC:
        SetFlag(FLAG_LIGHT_REC, StringToBool(text));
        return Set::Taken;
    case ID_COLLISION:
        SetCollisionModel(text);
        return Set::Taken;
    default:
        return m_pDrawable && m_pDrawable->SetProperty(id, text) ? Set::Taken : Set::NotBuiltin;
    }
}

void cGameObject::SetOpaque(bool opaque)
{
    SetFlag(FLAG_OPAQUE, opaque);
    cMesh* mesh = m_pDrawable ? m_pDrawable->GetMesh() : nullptr;
    if (!mesh)
        return;
    for (cMaterialController& slot : mesh->GetMaterialControllers())
        if (slot.GetMaterial())
            slot.GetMaterial()->SetOpaque(opaque);
}

bool cGameObject::GetBuiltinProperty(int32_t id, std::string& text)
{
    switch (id)
    {
    case ID_SORT:
        text = IntToString(m_sort);
        return true;
    case ID_VISIBLE:
        text = BoolToString(m_bVisible);
        return true;
    case ID_OPAQUE:
        text = BoolToString(HasFlag(FLAG_OPAQUE));
        return true;
    case ID_LIGHT_REC:
        text = BoolToString(HasFlag(FLAG_LIGHT_REC));
        return true;
    default:
        return m_pDrawable && m_pDrawable->GetProperty(id, text);
    }
}

// --- virtual operations

bool cGameObject::OnInput()
{
    FireEventId(ID_ON_INPUT);
    return false;
}

void cGameObject::SetModel(const std::string& name)
{
    m_modelName = name;
    if (m_pDrawable)
        m_pDrawable->SetModel(name);
}

void cGameObject::SetCollisionModel(const std::string& reference)
{
    cCollisionModel& collision = m_node.GetCollisionModel();
    collision.SetCollisionMesh(reference);
    if (collision.HasData())
        m_node.SetLocalBox(collision.GetBounds());
}

// --- walks

void cGameObject::Update(float dt)
{
    if (m_pDrawable)
        m_pDrawable->Update(dt);
    if (m_pMotion && m_pMotion->IsPlaying())
        m_pMotion->Update(dt);
    m_children.MarkUnchanged();
    for (size_t index = 0; index < m_children.Size();)
    {
        PrefetchChild(m_children, index);
        cGameObject* child = m_children[index];
        if (child->m_bDeleteRequested)
        {
            // The later children move up one place: the walk goes on at the same position.
            delete m_children.TakeAt(index);
            continue;
        }
        if (child->m_bVisible)
            child->Update(dt);
        if (!m_children.IsUnchanged())
            return;
        ++index;
    }
}

void cGameObject::UpdateHierarchy(bool forceTransform, bool forceColor)
{
    m_node.ClearSubtreeStale();
    // The flags travel by value: a local whose address is taken gets a checked frame of its own in the sanitizer
    // build, once per node and frame.
    forceTransform = m_node.UpdateWorldMatrix(forceTransform);
    forceColor = m_node.UpdateColor(forceColor);
    const bool visible = m_bVisible && (!m_pParent || m_pParent->m_bVisibleInTree);
    const bool enabled = m_bEnabled && (!m_pParent || m_pParent->m_bEnabledInTree);
    const bool inTreeChanged = visible != m_bVisibleInTree || enabled != m_bEnabledInTree;
    m_bVisibleInTree = visible;
    m_bEnabledInTree = enabled;
    const bool forced = forceTransform || forceColor || inTreeChanged;
    for (size_t index = 0; index < m_children.Size(); ++index)
    {
        PrefetchChild(m_children, index, forceTransform ? kRefreshLines : kWalkLines);
        cGameObject* child = m_children[index];
        if (forced || child->m_node.IsSubtreeStale())
            child->UpdateHierarchy(forceTransform, forceColor);
    }
}

void cGameObject::DispatchInput(bool blocked)
{
    PrepareInput();
    cSceneServices* services = cSceneServices::Get();
    if (!blocked)
        blocked = OnInput();
    else if (services && services->GetModalTop() == this)
        blocked = OnInput();
    // A camera among the children publishes its pick ray for its later siblings only: the ray the walk brought
    // here is put back when it leaves this object.
    const cRay ray = services ? services->GetPickRay() : cRay();
    DispatchInputToChildren(blocked, services);
    if (services)
        services->SetPickRay(ray);
}

void cGameObject::DispatchInputToChildren(bool blocked, cSceneServices* services)
{
    m_children.MarkUnchanged();
    for (size_t index = 0; index < m_children.Size(); ++index)
    {
        if (services && services->IsClickConsumed())
            return;
        cGameObject* child = m_children[index];
        if (child->m_bVisible && child->m_bEnabled)
            child->DispatchInput(blocked);
        if (!m_children.IsUnchanged())
            return;
    }
}

cRay cGameObject::GetLocalPickRay()
{
    const cSceneServices* services = cSceneServices::Get();
    if (!services)
        return cRay();
    const cRay& world = services->GetPickRay();
    const cMatrix& toLocal = m_node.GetInverseWorld();
    cVector3 origin;
    cVector3 end;
    TransformCoord(origin, world.m_origin, toLocal);
    TransformCoord(end, world.m_origin + world.m_direction, toLocal);
    return cRay(origin, end - origin);
}

bool cGameObject::IsPicked()
{
    if (m_node.GetCollisionModel().IntersectRay(GetLocalPickRay()))
        return true;
    for (cGameObject* child : m_children)
        if (child->m_bVisible && child->m_bEnabled && child->IsPicked())
            return true;
    return false;
}

void cGameObject::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    CollectRenderItemsAs(list, camera, m_pDrawable != nullptr);
}

void cGameObject::CollectRenderItemsAs(cRenderList& list, const cCamera*& camera, bool hasSomethingToDraw)
{
    if (HasFlag(FLAG_NO_DRAW))
        return;
    const float alpha = GetWorldAlpha();
    if (alpha <= kInvisibleAlpha && m_debugMode == 0)
        return;
    const size_t first = list.size();
    // Only the object itself is culled: its children have boxes of their own and may reach beyond its box.
    if ((hasSomethingToDraw || HasFlag(FLAG_ALWAYS_COLLECT) || m_debugMode != 0) && !IsCulled(m_node, camera))
    {
        const bool opaque = HasFlag(FLAG_OPAQUE) && alpha == 1.0f;
        AddRenderItem(list, camera, opaque ? cRenderItem::kOpaque : 0u);
    }
    // A camera object among the children changes this copy: it holds for its later siblings and their subtrees,
    // not for what the caller collects after this object.
    const cCamera* childCamera = camera;
    for (size_t index = 0; index < m_children.Size(); ++index)
    {
        PrefetchChild(m_children, index);
        cGameObject* child = m_children[index];
        if (child->m_bVisible)
            child->CollectRenderItems(list, childCamera);
    }
    if (!HasFlag(FLAG_LAYER))
        return;
    // The subtree's items lie together from `first` on; a layer nested deeper has already claimed its own.
    for (size_t i = first; i < list.size(); ++i)
        if (list[i].m_layer == 0)
            list[i].m_layer = m_serial;
}

float cGameObject::GetRenderDepth() const
{
    const float z = m_node.GetWorldMatrix().m[3][2];
    return std::isnan(z) ? std::numeric_limits<float>::infinity() : z;
}

void cGameObject::AddRenderItem(cRenderList& list, const cCamera* camera, uint32_t flags)
{
    list.push_back({this, camera, flags, 0u, m_sort, GetRenderDepth()});
}

void cGameObject::Render()
{
    if (HasFlag(FLAG_NO_DRAW))
        return;
    if (m_pDrawable)
        m_pDrawable->Draw();
    if (m_debugMode == 2)
        cDebugBoxDrawer::GetInstance()->Draw(m_node.GetLocalBox(), m_node.GetWorldMatrix(), m_serial);
}

void cGameObject::DrawTree()
{
    if (!m_bVisible)
        return;
    if (m_pDrawable)
        m_pDrawable->Draw();
    for (cGameObject* child : m_children)
        if (child->m_bVisible)
            child->DrawTree();
}

void cGameObject::PrepareTree()
{
    if (m_pDrawable)
        m_pDrawable->Prepare();
    for (cGameObject* child : m_children)
        child->PrepareTree();
}
