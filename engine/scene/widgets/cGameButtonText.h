#pragma once

#include "engine/scene/drawables/cTextDrawable.h"
#include "engine/scene/widgets/cGameButtonBase.h"

#include <cstdint>
#include <string>

// The object kind "button_text": a button of the button family drawn as a text, which changes font and colour
// with its state: "fontid_s" and "color_s" while hovered, "fontid_n" and "color_n" normally, "fontid_d" and
// "color_d" while disabled (pressed has no look of its own). A font id of -1 keeps the font, a colour of 0
// (0xAARRGGBB) keeps the colour. "alignment", "text_id", "font_id" and "text" go to the text drawable.
class cGameButtonText : public cGameButtonBase
{
public:
    explicit cGameButtonText(std::string name, cGameObject* parent = nullptr);
    ~cGameButtonText() override;

    const char* GetTypeName() const override { return "button_text"; }
    void RefreshVisuals() override;

    cTextDrawable& GetTextDrawable() { return m_drawable; }

private:
    cTextDrawable m_drawable;
    int32_t m_fontSelected = -1;
    int32_t m_fontNormal = -1;
    int32_t m_fontDisabled = -1;
    uint32_t m_colorSelected = 0x2000FF00u;
    uint32_t m_colorNormal = 0xFFFFFFFFu;
    uint32_t m_colorDisabled = 0;
};
