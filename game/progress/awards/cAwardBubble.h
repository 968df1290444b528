#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <string>

class cGameObject;

// The award room's info bubble: the award's description beside the hovered award, with its arrow ("up" or
// "down") toward it. Built over the room's child "bubble"; its height and depth are taken once, when the room is
// built.
class cAwardBubble
{
public:
    explicit cAwardBubble(cGameObject* bubble);

    // Places the bubble by the button's world position: above it (arrow down) or below it (arrow up), inside the
    // logical screen.
    void Show(const cVector3& at, const std::string& award, bool arrowUp);
    void Hide();
    // The award shown; empty while hidden.
    const std::string& GetAward() const { return m_award; }
    cGameObject* GetObject() const { return m_pBubble; }

private:
    float KeptOnScreen(float x) const;
    static void PointArrow(cGameObject* arrow, float x);

    cGameObject* m_pBubble;
    cGameObject* m_pUp = nullptr;
    cGameObject* m_pDown = nullptr;
    cGameObject* m_pTitle = nullptr;
    cGameObject* m_pDescription = nullptr;
    float m_height = 0.0f;
    // How far the bubble reaches left and right of its origin.
    float m_left = 0.0f;
    float m_right = 0.0f;
    float m_depth = 0.0f;
    std::string m_award;
};
