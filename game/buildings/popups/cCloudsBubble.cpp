/*
 * Builds the clouds bubble from its scene; each frame while it is shown and has a target, it
 * follows that target and names it.
 */
#include "game/buildings/popups/cCloudsBubble.h"

#include "engine/core/cLogger.h"
#include "engine/forms/FormScenes.h"

cCloudsBubble::cCloudsBubble(cGameObject* parent) : cPopupForm(kName, parent)
{
    if (!BuildFormFromScene(*this, kName))
        LOG_ERROR("The clouds bubble needs the scene \"%s\", which is missing", kName);
    m_pText = FindByPath("bubble/text");
    // Without the text object the bubble still follows its target but names nothing.
    if (!m_pText)
        LOG_ERROR("The scene \"%s\" has no \"bubble/text\": the bubble names nothing", kName);
}

void cCloudsBubble::UpdatePosition(cGameObject* target)
{
    m_pTarget = target;
    cPopupForm::UpdatePosition(target);
}

void cCloudsBubble::Update(float dt)
{
    cPopupForm::Update(dt);
    if (!m_pTarget || GetState() == STATE_HIDDEN || GetState() == STATE_CLOSED)
        return;
    FollowTarget(m_pTarget);
    // A target named "a" shows the text id "a_name"; the text is set again every frame.
    if (m_pText)
        m_pText->SetProperty("text_id", m_pTarget->GetName() + "_name");
}

void cCloudsBubble::Hide()
{
    cPopupForm::Hide();
    m_pTarget = nullptr;
}
