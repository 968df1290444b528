#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cTextDrawable.h"

// The object kind "text": a localized or literal text drawn by its text drawable. Its properties ("alignment",
// "text_id", "font_id", "text", "replaceMissingCharacters") are set only and go straight to the drawable.
class cGameText : public cGameObject
{
public:
    explicit cGameText(std::string name, cGameObject* parent = nullptr);
    ~cGameText() override;

    const char* GetTypeName() const override { return "text"; }
    cTextDrawable& GetTextDrawable() { return m_drawable; }

private:
    cTextDrawable m_drawable;
};
