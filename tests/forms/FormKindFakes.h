#pragma once

#include "engine/core/properties/PropertyBinders.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/scene/cGameObject.h"

#include <string>

// Stand-ins for the control kinds the menus drive, with the behaviour the menus rely on and nothing more.

// A check box: fires "on_click" with itself whenever its "checked" property changes, by a click or a write.
class cFakeCheckBox : public cGameObject
{
public:
    cFakeCheckBox(std::string name, cGameObject* parent)
        : cGameObject(std::move(name), parent)
        , m_click(GetEventEntry("on_click"))
    {
        GetProperties().AddBinder<cBoolText>("checked", this, &cFakeCheckBox::IsChecked, &cFakeCheckBox::SetChecked);
    }
    bool IsChecked() const { return m_bChecked; }
    void SetChecked(const bool& checked)
    {
        if (checked == m_bChecked)
            return;
        m_bChecked = checked;
        FireEntry(m_click);
    }
    // What the player's click does.
    void Click() { SetChecked(!m_bChecked); }

private:
    cFunctorRef& m_click;
    bool m_bChecked = false;
};

// A slider: fires "on_change" with itself whenever its "cur" property is written.
class cFakeSlider : public cGameObject
{
public:
    cFakeSlider(std::string name, cGameObject* parent)
        : cGameObject(std::move(name), parent)
        , m_change(GetEventEntry("on_change"))
    {
        GetProperties().AddBinder<cFloatText>("cur", this, &cFakeSlider::GetCur, &cFakeSlider::SetCur);
    }
    float GetCur() const { return m_cur; }
    void SetCur(const float& cur)
    {
        m_cur = cur;
        ++changes;
        FireEntry(m_change);
    }

    int changes = 0;

private:
    cFunctorRef& m_change;
    float m_cur = 0.0f;
};

// A panel whose local box comes from its "box" property ("min x, y, z, max x, y, z"), as a model would give it.
class cFakePanel : public cGameObject
{
public:
    cFakePanel(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent)
    {
        GetProperties().AddBinder<cStringText>("box", this, nullptr, &cFakePanel::SetBox);
    }
    void SetBox(const std::string& text)
    {
        float v[6] = {};
        if (TextToFloats(text, v, 6) != 6)
            return;
        cBoundingBox box;
        box.SetFromPoints(cVector3(v[0], v[1], v[2]), cVector3(v[3], v[4], v[5]));
        GetNode().SetLocalBox(box);
    }
};
