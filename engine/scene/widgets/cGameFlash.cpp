/*
 * Counts a timer down each frame; when it runs out the flash flips between shown and hidden and
 * restarts the timer for the new phase. Showing and hiding only change the node's alpha. The
 * "show_model" setter restarts the visible phase at once, whatever its value.
 */
#include "engine/scene/widgets/cGameFlash.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/core/Random.h"

cGameFlash::cGameFlash(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_drawable(false)
{
    SetDrawable(&m_drawable);
    cPropertyMap& properties = GetProperties();
    properties.BindFloat("visible_time", &m_visibleTime);
    properties.BindFloat("random_min", &m_randomMin);
    properties.BindFloat("random_max", &m_randomMax);
    properties.BindBool("manual", &m_bManual);
    properties.AddBinder<cBoolText>("show_model", this, nullptr, +[](cGameFlash* flash, const bool&) {
        flash->ShowModel();
    });
}

cGameFlash::~cGameFlash()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGameFlash::Update(float dt)
{
    m_timer -= dt;
    if (m_timer < 0.0f)
    {
        // A manual flash always ends hidden.
        SetShown(!m_bManual && !m_bShown);
        // The new phase's length: a flip to shown lasts visible_time, and a flip to hidden waits a
        // random span, between 5 and 10 seconds with the defaults.
        m_timer = m_bShown ? m_visibleTime : CosmeticRandomRange(m_randomMin, m_randomMax);
    }
    cGameObject::Update(dt);
}

void cGameFlash::ShowModel()
{
    m_timer = m_visibleTime;
    SetShown(true);
}

void cGameFlash::SetShown(bool shown)
{
    m_bShown = shown;
    GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, shown ? 1.0f : 0.0f));
}
