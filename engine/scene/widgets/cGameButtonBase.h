#pragma once

#include "engine/core/cFunctor.h"
#include "engine/scene/cGameObject.h"

#include <cstdint>
#include <string>

// The base of every clickable kind: turns the frame's mouse state into the button's named events. Entering the
// button's own collision model fires "on_mouse_over" (after the select sound), leaving it "on_mouse_out"; a left
// press over it plays the click sound and fires "on_mouse_down"; the release of a press that began on it, over it
// now or in the frame before, clicks (Click: "on_click"), reports the click when the button declares variants,
// and consumes the click so that nothing later in the walk sees it. "on_mouse_up" fires at every release the walk
// reaches, after "on_click". Kinds show the hovered and pressed states in RefreshVisuals.
//
// Properties: "click_snd" and "select_snd" (sound names, set only), "check_model" (used by the kinds), and
// "variants", read once when the button is first shown (clicks are reported only when it is not 1).
class cGameButtonBase : public cGameObject
{
public:
    // Analytics tokens: a click, and the first showing of a button with variants.
    static constexpr int kReportClicked = 2000000;
    static constexpr int kReportShown = 2000001;

    explicit cGameButtonBase(std::string name, cGameObject* parent = nullptr);

    bool IsHovered() const { return m_bHovered; }
    bool IsPressed() const { return m_bPressed; }
    bool IsPressBeganHere() const { return m_bPressBeganHere; }
    bool IsInitialised() const { return m_bInitialised; }
    int32_t GetVariants() const { return m_variants; }
    int32_t GetVariantNumber() const { return m_variantNumber; }
    bool GetCheckModel() const { return m_bCheckModel; }
    const std::string& GetClickSound() const { return m_clickSound; }
    const std::string& GetSelectSound() const { return m_selectSound; }

    // The scene's debug-bounds switch shows the object's box (debug mode 2) and hides it again; clickable kinds
    // outside this family follow it too.
    static void FollowDebugBounds(cGameObject& object);

    // With variants other than 1: reports a click (true) or the first showing (false) with "<name>_<variant>".
    void ReportClick(bool clicked);

    bool OnInput() override;
    void OnEnabledChanged() override;
    void Update(float dt) override;

    // What a completed click does: fires "on_click". Kinds may act otherwise.
    virtual void Click();
    // Shows the hovered and pressed states.
    virtual void RefreshVisuals() = 0;

protected:
    // The frame's input as the walk hands it to the button; false keeps the walk going into the children.
    bool ProcessInput();

    const cFunctorRef& GetClickEntry() const { return *m_pOnClick; }

    int32_t m_variantNumber = 0;

private:
    // The local pick ray hits the button's own collision model (children do not count).
    bool IsHitByPickRay();
    void PlaySound(const std::string& sound) const;
    void SetClickSound(const std::string& sound) { m_clickSound = sound; }
    void SetSelectSound(const std::string& sound) { m_selectSound = sound; }
    void ReadVariants();

    int32_t m_variants = 1;
    bool m_bHovered = false;
    bool m_bPressed = false;
    bool m_bPressBeganHere = false;
    bool m_bInitialised = false;
    bool m_bCheckModel = false;
    std::string m_clickSound;
    std::string m_selectSound;
    // Entries of the object's handler map, looked up once; handlers bound later land in the same entries.
    cFunctorRef* m_pOnClick;
    cFunctorRef* m_pOnMouseDown;
    cFunctorRef* m_pOnMouseUp;
    cFunctorRef* m_pOnMouseOver;
    cFunctorRef* m_pOnMouseOut;
};
