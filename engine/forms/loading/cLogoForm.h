#pragma once

#include "engine/forms/cGameForm.h"

#include <atomic>
#include <string>

class cTextureResource;

// One splash logo before the loading screen: built from the scene of its own name, placed in front of the scene,
// skippable by a new click once its skip delay has run out, and showing the next form of the chain (another logo
// or the loading screen) as it starts to disappear. While it has not closed, the next form's property "logo_end"
// reads "false". It queues itself under the scene root when made.
//
// The loading thread asks IsOnScreen; everything else runs on the main thread.
class cLogoForm : public cGameForm
{
public:
    static constexpr float kSkipDelay = 0.3f;
    // In front of the scene's usual depth.
    static constexpr float kDepth = -1000.0f;

    cLogoForm(const std::string& logoName, cGameForm* nextForm);

    // Layer 0 of the first material of the descendant "logo" shows the texture (one reference of its own);
    // nothing without a texture or such a material.
    void SetLogoTexture(cTextureResource* texture);

    // Moves an appearing logo SECONDS into its appearing, at most to its end: a fade from black that starts after
    // the player has looked at a black window that long goes on from where that black has led.
    void AppearFrom(float seconds);

    void Update(float dt) override;
    // Skips the logo on a new press of the left button; never keeps the input from others.
    bool OnInput() override;
    void SelectState(uint32_t state) override;

    // The logo's visible byte as the loading thread may read it.
    bool IsOnScreen() const { return m_bOnScreen.load(); }
    float GetSkipDelay() const { return m_skipDelay; }
    cGameForm* GetNextForm() const { return m_pNextForm; }
    // The next form goes away before this logo (the window closed during loading): show nothing after it.
    void ForgetNextForm() { m_pNextForm = nullptr; }

private:
    void Skip();

    cGameForm* m_pNextForm;
    float m_skipDelay = kSkipDelay;
    std::atomic<bool> m_bOnScreen{false};
};
