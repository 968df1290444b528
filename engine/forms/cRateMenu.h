#pragma once

#include "engine/core/cFunctor.h"
#include "engine/forms/cModalForm.h"

#include <cstdint>

// The rate menu: a modal form built from the scene "rating" (the prompt's own menu) or "window_rating" (the
// window variant), with the choices to rate, to be reminded later or to decline. Its close handler receives the
// result once it has closed; then it deletes itself. Its star buttons ("but1", "but2", ...) play "tap" on a click
// (on the first of their children that is fully shown) and "untap" at the next press, which they consume; the
// menu's own "working" motion pauses meanwhile and the star joins it again in step.
class cRateMenu : public cModalForm
{
public:
    enum eVariant
    {
        VARIANT_WINDOW = 0,
        VARIANT_PROMPT = 1,
    };

    // Builds the subtree and queues the form under the scene root; whoever opened it shows it next.
    cRateMenu(int variant, const cFunctorRef& closeHandler);

    // A menu without content closes at once as "no thanks".
    void Show() override;
    void OnClosed() override;
    void Update(float dt) override;
    bool OnInput() override;

protected:
    // A tapped star pauses the menu's own "working" motion: that pause is not the end of the menu's work.
    bool UpdateWorking(float dt) override;

    int32_t GetResult() const { return m_result; }

private:
    void Build(int variant);
    void BindButtons();
    void OnRate(cGameObject* sender);
    void OnNoThanks(cGameObject* sender);
    void OnRemindLater(cGameObject* sender);
    void OnStar(cGameObject* sender);
    void TapPendingStar();
    void FinishUntap();

    cFunctorRef m_closeHandler;
    int32_t m_result = 0;
    // Stars are descendants of the menu, so these never outlive it.
    cGameObject* m_pPendingStar = nullptr;
    cGameObject* m_pTappedStar = nullptr;
    bool m_bUntapping = false;
};
