#pragma once

#include "engine/scene/drawables/cModelDrawable.h"
#include "engine/scene/widgets/cGameButtonBase.h"

#include <string>

// The object kind "anim_button": a button that shows its looks by the model animation and the motion of the
// look's name over its subtree: "normal", "mouse_over", "pushed" or "disabled", with "_<variant + 1>" appended
// when the button declares variants.
class cGameAnimButton : public cGameButtonBase
{
public:
    explicit cGameAnimButton(std::string name, cGameObject* parent = nullptr);
    ~cGameAnimButton() override;

    const char* GetTypeName() const override { return "anim_button"; }
    void RefreshVisuals() override;

    // The name of the look the button's state asks for now.
    std::string GetLookName() const;

private:
    cModelDrawable m_drawable;
};
