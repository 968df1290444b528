#include "engine/scene/widgets/cGameAnimButton.h"

#include "engine/scene/motion/cMotionPlayer.h"

cGameAnimButton::cGameAnimButton(std::string name, cGameObject* parent)
    : cGameButtonBase(std::move(name), parent)
    , m_drawable(false)
{
    SetDrawable(&m_drawable);
    SetProperty("select_snd", "button_select");
}

cGameAnimButton::~cGameAnimButton()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

std::string cGameAnimButton::GetLookName() const
{
    std::string look = !IsEnabled() ? "disabled" : IsPressed() ? "pushed" : IsHovered() ? "mouse_over" : "normal";
    if (GetVariants() != 1)
    {
        look += '_';
        look += std::to_string(m_variantNumber + 1);
    }
    return look;
}

void cGameAnimButton::RefreshVisuals()
{
    const std::string look = GetLookName();
    // Restarting a look that already plays would make it jump back to its first frame.
    if (GetAnimationName() != look)
        PlayAnimation(look);
    const cMotionPlayer* motion = GetMotionPlayer();
    if (!motion || motion->GetCurrentName() != look)
        PlayMotion(look);
}
