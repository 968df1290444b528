#pragma once

#include "engine/scene/drawables/cModelDrawable.h"
#include "engine/scene/widgets/cGameButtonBase.h"

// The object kind "button": a model whose texture holds the button's looks side by side. The right half is the
// hovered look, the lower half the pressed one (and both the disabled one); buttons with variants stack one row
// per variant instead and keep their look while pressed or disabled.
class cGameButton : public cGameButtonBase
{
public:
    explicit cGameButton(std::string name, cGameObject* parent = nullptr);
    ~cGameButton() override;

    const char* GetTypeName() const override { return "button"; }
    void RefreshVisuals() override;

    // The texture offset last given to the model; (0, 0) before the first.
    float GetUvU() const { return m_u; }
    float GetUvV() const { return m_v; }

private:
    cModelDrawable m_drawable;
    float m_u = 0.0f;
    float m_v = 0.0f;
};
