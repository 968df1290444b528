#include "game/progress/awards/cAwardBubble.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/scene/cGameObject.h"

cAwardBubble::cAwardBubble(cGameObject* bubble) : m_pBubble(bubble)
{
    if (!m_pBubble)
        return;
    m_pUp = m_pBubble->FindChild("up");
    m_pDown = m_pBubble->FindChild("down");
    m_pTitle = m_pBubble->FindChild("bubble_title");
    m_pDescription = m_pBubble->FindChild("bubble_description");
    const cBoundingBox& box = m_pBubble->GetNode().GetWorldBox();
    m_height = box.IsEmpty() ? 0.0f : box.GetCorner(7).y - box.GetCorner(0).y;
    m_depth = m_pBubble->GetNode().GetWorldPosition().z;
    m_pBubble->SetVisible(false);
}

void cAwardBubble::Show(const cVector3& at, const std::string& award, bool arrowUp)
{
    if (!m_pBubble)
        return;
    if (m_award != award)
        Hide();
    m_award = award;
    if (m_pUp)
        m_pUp->SetVisible(arrowUp);
    if (m_pDown)
        m_pDown->SetVisible(!arrowUp);
    if (m_pDescription)
        m_pDescription->SetProperty("text_id", "awards\\" + award + "_descr");
    const float y = arrowUp ? at.y - m_height / 2.0f : at.y + m_height / 2.0f;
    m_pBubble->GetNode().SetWorldMatrix(MakeTranslationMatrix(cVector3(at.x, y, m_depth)));
    m_pBubble->SetVisible(true);
}

void cAwardBubble::Hide()
{
    if (m_pBubble)
        m_pBubble->SetVisible(false);
    m_award.clear();
}
