#include "engine/scene/widgets/cGameText.h"

#include "engine/core/PropertyBinders.h"

cGameText::cGameText(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
{
    SetDrawable(&m_drawable);
    cPropertyMap& properties = GetProperties();
    properties.AddBinder<cStringText>("alignment", &m_drawable, nullptr, &cTextDrawable::SetAlignment);
    properties.AddBinder<cStringText>("text_id", &m_drawable, nullptr, &cTextDrawable::SetTextById);
    properties.AddBinder<cIntText>("font_id", &m_drawable, nullptr, &cTextDrawable::SetFont);
    properties.AddBinder<cWideText>("text", &m_drawable, nullptr, &cTextDrawable::SetText);
    properties.AddBinder<cBoolText>("replaceMissingCharacters", &m_drawable, nullptr,
                                    &cTextDrawable::SetReplaceMissing);
}

cGameText::~cGameText()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}
