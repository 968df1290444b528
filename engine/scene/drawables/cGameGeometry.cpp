/*
 * A scene object drawing its embedded model drawable. It skips collecting itself when nothing
 * would draw, while its children are still collected.
 */
#include "engine/scene/drawables/cGameGeometry.h"

cGameGeometry::cGameGeometry(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_drawable(false)
{
    // The flag is cleared after the base constructor, so the object starts out batchable; SetModel
    // sets it again for skinned models.
    SetFlag(FLAG_NO_BATCHING, false);
    SetDrawable(&m_drawable);
}

cGameGeometry::~cGameGeometry()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it or its mesh.
    if (GetNode().GetCollisionModel().GetMeshSource() == m_drawable.GetMesh())
        GetNode().GetCollisionModel().SetSource(nullptr);
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGameGeometry::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    if (GetDrawable() != &m_drawable)
    {
        cGameObject::CollectRenderItems(list, camera);
        return;
    }
    const cMesh* mesh = m_drawable.GetMeshView();
    // An unprepared drawable counts as drawing. Once prepared, it needs a mesh record and at least
    // one material slot.
    const bool drawsSomething =
        m_drawable.IsUnprepared() || (mesh->GetMeshRecord() && !mesh->GetMaterialControllers().empty());
    CollectRenderItemsAs(list, camera, drawsSomething);
}
