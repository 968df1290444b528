/*
 * Fires the cheat events of an invisible scene object from the drag results the cheat manager
 * reports each frame; the manager creates it and asks for its deletion.
 */
#include "engine/forms/cheats/cCheatGestureObject.h"

#include "engine/forms/cheats/cCheatManager.h"
#include "engine/scene/cSceneManager.h"

cCheatGestureObject::cCheatGestureObject()
    : cGameObject("cheat_manager"), m_onMultyTouch(GetEventEntry("on_multy_touch")),
      m_slides{&GetEventEntry("on_slide_left"), &GetEventEntry("on_slide_right"), &GetEventEntry("on_slide_up"),
               &GetEventEntry("on_slide_down")}
{
    cSceneManager* scene = GetSceneManager();
    scene->QueueReparent(this, &scene->GetRoot());
}

cCheatGestureObject::~cCheatGestureObject()
{
    // Checked first so that a teardown after the manager is gone does not create one.
    if (cCheatManager::IsCreated())
        cCheatManager::GetInstance()->ForgetGestureObject(this);
}

void cCheatGestureObject::Update(float dt)
{
    cGameObject::Update(dt);
    bool withCtrl = false;
    const int32_t direction = GetCheatManager()->Poll(withCtrl);
    if (withCtrl)
        FireEntry(m_onMultyTouch);
    if (direction >= cCheatManager::DIRECTION_LEFT && direction <= cCheatManager::DIRECTION_DOWN)
        FireEntry(*m_slides[direction - 1]);
}
