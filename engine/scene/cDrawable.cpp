/*
 * Default bodies for the optional drawable operations: no properties, nothing to prepare, no mesh,
 * a default matrix and box, and always forward.
 */
#include "engine/scene/cDrawable.h"

bool cDrawable::SetProperty(int32_t, const std::string&)
{
    return false;
}

bool cDrawable::GetProperty(int32_t, std::string&)
{
    return false;
}

void cDrawable::SetAnimationForward(bool) {}

bool cDrawable::IsAnimationForward()
{
    return true;
}

// The only default with an effect: it records the owner that GetOwner returns.
void cDrawable::Attach(cGameObject* owner)
{
    m_pOwner = owner;
}

bool cDrawable::IsUnprepared()
{
    return false;
}

void cDrawable::Prepare() {}

cMesh* cDrawable::GetMesh()
{
    return nullptr;
}

const cMesh* cDrawable::GetMeshView()
{
    return nullptr;
}

cMatrix cDrawable::GetMatrix()
{
    return cMatrix();
}

cBoundingBox cDrawable::GetBox()
{
    return cBoundingBox();
}
