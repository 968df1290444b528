#pragma once

#include "engine/core/cFunctor.h"
#include "engine/forms/cModalForm.h"

#include <cstdint>

// The rate menu: a modal form built from the scene "rating" (the prompt's own menu) or "window_rating" (the
// window variant), with the choices to rate, to be reminded later or to decline. Its close handler receives the
// result once it has closed; then it deletes itself.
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

    int32_t GetResult() const { return m_result; }

private:
    void Build(int variant);
    void BindButtons();
    void OnRate(cGameObject* sender);
    void OnNoThanks(cGameObject* sender);
    void OnRemindLater(cGameObject* sender);

    cFunctorRef m_closeHandler;
    int32_t m_result = 0;
};
