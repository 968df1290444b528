#pragma once

#include "engine/forms/popups/cPopupForm.h"

// The bubble over the clouds of the field ("clouds_bubble", scene "clouds_bubble"): while shown it follows its
// target and names it ("bubble/text" shows the text "<target name>_name").
class cCloudsBubble : public cPopupForm
{
public:
    static constexpr const char* kName = "clouds_bubble";

    explicit cCloudsBubble(cGameObject* parent);

    void UpdatePosition(cGameObject* target) override;
    void Update(float dt) override;
    void Hide() override;

private:
    cGameObject* m_pText = nullptr;
    cGameObject* m_pTarget = nullptr;
};
