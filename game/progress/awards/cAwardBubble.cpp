#include "game/progress/awards/cAwardBubble.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/device/LogicalScreen.h"
#include "engine/scene/cGameObject.h"

#include <algorithm>

cAwardBubble::cAwardBubble(cGameObject* bubble) : m_pBubble(bubble)
{
    if (!m_pBubble)
        return;
    m_pUp = m_pBubble->FindChild("up");
    m_pDown = m_pBubble->FindChild("down");
    m_pTitle = m_pBubble->FindChild("bubble_title");
    m_pDescription = m_pBubble->FindChild("bubble_description");
    const cBoundingBox& box = m_pBubble->GetNode().GetWorldBox();
    const cVector3 origin = m_pBubble->GetNode().GetWorldPosition();
    m_height = box.IsEmpty() ? 0.0f : box.GetCorner(7).y - box.GetCorner(0).y;
    m_left = box.IsEmpty() ? 0.0f : origin.x - box.m_min.x;
    m_right = box.IsEmpty() ? 0.0f : box.m_max.x - origin.x;
    m_depth = origin.z;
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
    if (m_pTitle)
        m_pTitle->SetProperty("text_id", "awards\\" + award + "_title");
    if (m_pDescription)
        m_pDescription->SetProperty("text_id", "awards\\" + award + "_descr");
    const float x = KeptOnScreen(at.x);
    const float y = arrowUp ? at.y - m_height / 2.0f : at.y + m_height / 2.0f;
    m_pBubble->GetNode().SetWorldMatrix(MakeTranslationMatrix(cVector3(x, y, m_depth)));
    PointArrow(m_pUp, at.x - x);
    PointArrow(m_pDown, at.x - x);
    m_pBubble->SetVisible(true);
}

// Centred on an award near the screen's edge, the bubble would reach past it and cut its text off: it moves inward
// just enough to stay whole (a bubble wider than the screen keeps its left edge on it).
float cAwardBubble::KeptOnScreen(float x) const
{
    const cBoundingBox screen = LogicalScreenBox();
    return std::max(std::min(x, screen.m_max.x - m_right), screen.m_min.x + m_left);
}

// The arrow keeps pointing at the award while the bubble stands aside.
void cAwardBubble::PointArrow(cGameObject* arrow, float x)
{
    if (!arrow)
        return;
    cMatrix local = arrow->GetNode().GetLocalMatrix();
    local.m[3][0] = x;
    arrow->GetNode().SetLocalMatrix(local);
}

void cAwardBubble::Hide()
{
    if (m_pBubble)
        m_pBubble->SetVisible(false);
    m_award.clear();
}
