#pragma once

// The hover and press state of the kinds that do their own clicking (check boxes, radios, menu items): the pointer
// over the object, and a press that began over it while the pointer has not left it since.
class cPointerPress
{
public:
    // Hover follows the pointer; leaving drops the press. True when the hover changed.
    bool TrackHover(bool over)
    {
        if (over == m_bHover)
            return false;
        m_bHover = over;
        m_bPressed = m_bPressed && over;
        return true;
    }
    bool IsHovered() const { return m_bHover; }
    bool IsPressed() const { return m_bPressed; }
    void SetPressed(bool pressed) { m_bPressed = pressed; }

private:
    bool m_bHover = false;
    bool m_bPressed = false;
};
