#include "engine/scene/widgets/cGameText.h"

cGameText::cGameText(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
{
    SetDrawable(&m_drawable);
    m_drawable.BindTextProperties(GetProperties(), true);
}

cGameText::~cGameText()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}
