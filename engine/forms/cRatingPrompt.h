#pragma once

#include "engine/app/profiles/cProfileListener.h"
#include "engine/core/cFunctor.h"
#include "engine/core/cSingleton.h"

#include <cstdint>

// Asks the player to rate the game: opens the rate menu (rate now, remind me later, no thanks), remembers in the
// shared profile data whether the player has rated or declined (listener block 0 of "profiles.data": i32 highest
// threshold offered, then the done and declined bytes), reports each choice, and opens the rating link when the
// player chooses to rate. Main thread; the closing runs under the scene lock, as the menu may be built while the
// loading thread still attaches forms.
class cRatingPrompt : public cSingleton<cRatingPrompt>, public cProfileListener
{
    friend class cSingleton<cRatingPrompt>;

public:
    static constexpr int kListenerVersion = 0;
    static constexpr int kRateMenuEvent = 1000010;

    // What the menu hands back when it closes.
    enum eResult
    {
        RESULT_RATE = 0,
        RESULT_NO_THANKS = 1,
        RESULT_REMIND_LATER = 2,
        RESULT_RATE_FROM_WINDOW = 3,
    };

    bool IsDone() const { return m_bDone; }
    bool IsDeclined() const { return m_bDeclined; }
    bool IsOpen() const { return m_bOpen; }
    int32_t GetThreshold() const { return m_threshold; }
    void SetCloseHandler(const cFunctorRef& handler) { m_closeHandler = handler; }

    // Offers the prompt's own menu. Refused (false) once the player has rated, while a menu is open, or when a
    // threshold is given and one at least as high was offered before. The handler receives the result.
    bool ShowRateButton(const cFunctorRef& closeHandler, int32_t threshold);
    // Opens the window variant of the menu (the caller sets the close handler first); false while one is open.
    bool OpenRateMenu();
    // The menu's closing: records and reports the choice, hands the result to the close handler and, after the
    // choice to rate, opens the rating link. Ignored while no menu is open.
    void OnRateMenuClosed(int32_t result);

    void Load(const std::u16string& profileName, cStream& stream, int version) override;
    void Save(const std::u16string& profileName, cStream& stream) override;
    void Clear(const std::u16string& profileName) override;

private:
    cRatingPrompt();
    ~cRatingPrompt() override;

    void ReportChoice(int32_t result) const;
    void OpenMenu(int variant);

    int32_t m_threshold = -1;
    bool m_bDone = false;
    bool m_bDeclined = false;
    bool m_bOpen = false;
    cFunctorRef m_closeHandler;
    bool m_bLinkPending = false;
};

// The rating prompt, created on first use (start-up creates it before the profile list is read).
cRatingPrompt* GetRatingPrompt();
