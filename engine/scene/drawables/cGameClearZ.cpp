/*
 * A scene object that owns a depth-clearing drawable and detaches it before destruction.
 */
#include "engine/scene/drawables/cGameClearZ.h"

cGameClearZ::cGameClearZ(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent)
{
    SetDrawable(&m_drawable);
}

cGameClearZ::~cGameClearZ()
{
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}
