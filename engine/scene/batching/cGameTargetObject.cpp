#include "engine/scene/batching/cGameTargetObject.h"

#include "engine/scene/cSceneManager.h"

cGameTargetObject::cGameTargetObject(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent)
{
    SetDrawable(&m_geometry);
    GetProperties().BindBool("texture_update", &m_geometry.AlwaysOffset());
}

cGameTargetObject::~cGameTargetObject()
{
    if (GetDrawable() == &m_geometry)
        SetDrawable(nullptr);
}

void cGameTargetObject::OnLoaded()
{
    InitGeometry(GetPropertyString("texture"));
}

void cGameTargetObject::InitGeometry(const std::string& texture)
{
    m_geometry.Init(kVertexFormat, texture);
}

void cGameTargetObject::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    if (HasFlag(FLAG_NO_DRAW) || (GetWorldAlpha() <= kInvisibleAlpha && GetDebugMode() == 0))
        return;
    // An object made by code rather than loaded from a scene merges with several textures.
    if (!m_geometry.IsInitialised())
        InitGeometry(std::string());
    AddRenderItem(list, camera, 0u);
    // The children only: the object itself is drawn by its geometry, and must not be merged into it.
    m_ownList.clear();
    const cCamera* childCamera = camera;
    for (cGameObject* child : GetChildren())
        if (child->IsVisible())
            child->CollectRenderItems(m_ownList, childCamera);
    GetSceneManager()->GetRenderer().SortItems(m_ownList);
    m_geometry.SetInverseWorld(GetNode().GetInverseWorld());
    m_geometry.Build(m_ownList, list);
}

void cGameTargetObject::Render()
{
    m_geometry.SetWorld(GetNode().GetWorldMatrix());
    cGameObject::Render();
}
