/*
 * Runs the rate menu's lifecycle and keeps its outcome in the profile. ShowRateButton and
 * OpenRateMenu mark a menu as open and a link as pending, then OpenMenu builds a cRateMenu whose
 * close handler is OnRateMenuClosed. That method maps the result, updates the done and declined
 * flags, reports the choice, hands the result to the stored handler and, after a rate, opens the
 * rating link. Load, Save and Clear keep the threshold and both flags as this listener's block;
 * the constructor registers the listener and the destructor removes it while the profile manager
 * still exists.
 */
#include "engine/forms/cRatingPrompt.h"

#include "engine/app/profiles/cProfileListenerRegistry.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/analytics/cReportEvent.h"
#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/forms/cPromoLinks.h"
#include "engine/forms/cRateMenu.h"
#include "engine/scene/cSceneManager.h"

#include <mutex>
#include <string>

namespace {

// An event without a definition and without values.
void ReportNamed(const char* name)
{
    GetReportingAPI();
    cReportEvent event{std::string(name)};
}

} // namespace

cRatingPrompt* GetRatingPrompt()
{
    return cRatingPrompt::GetInstance();
}

cRatingPrompt::cRatingPrompt()
{
    cProfileManager::GetInstance()->GetListenerRegistry().AddListener(PROFILE_LISTENER_RATING_PROMPT, this, true,
                                                                      false, kListenerVersion);
}

cRatingPrompt::~cRatingPrompt()
{
    if (cProfileManager::IsCreated())
        cProfileManager::GetInstance()->GetListenerRegistry().RemoveListener(this);
}

bool cRatingPrompt::ShowRateButton(const cFunctorRef& closeHandler, int32_t threshold)
{
    // Example: with 5 stored, threshold 5 is refused and 6 is accepted and stored; -1 skips the
    // comparison and leaves the stored threshold as it is.
    if (m_bDone || m_bOpen || (threshold != -1 && m_threshold >= threshold))
        return false;
    m_closeHandler = closeHandler;
    m_bOpen = true;
    if (threshold != -1)
        m_threshold = threshold;
    ReportNamed("Rate Button appears");
    m_bLinkPending = true;
    OpenMenu(cRateMenu::VARIANT_PROMPT);
    return true;
}

bool cRatingPrompt::OpenRateMenu()
{
    if (m_bOpen)
        return false;
    m_bOpen = true;
    m_bLinkPending = true;
    OpenMenu(cRateMenu::VARIANT_WINDOW);
    return true;
}

void cRatingPrompt::OpenMenu(int variant)
{
    cRateMenu* menu = new cRateMenu(variant, MakeFunctor(this, &cRatingPrompt::OnRateMenuClosed));
    menu->Show();
}

void cRatingPrompt::OnRateMenuClosed(int32_t result)
{
    // A second close, or one after Load or Clear reset the open flag, does nothing.
    if (!m_bOpen)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(GetSceneManager()->GetLock());
        // Only the rate results keep done set; remind later and no thanks clear it, so the menu
        // can be offered again, and no thanks also sets declined, which this method never clears.
        m_bDone = true;
        switch (result)
        {
        case RESULT_RATE_FROM_WINDOW:
            ReportNamed("Rate tapped");
            // The window's rate is reported, handed on and acted on as a plain rate, so the link
            // opens for both variants.
            result = RESULT_RATE;
            break;
        case RESULT_REMIND_LATER:
            m_bDone = false;
            ReportNamed("Remind Me Later tapped");
            break;
        case RESULT_NO_THANKS:
            m_bDone = false;
            m_bDeclined = true;
            ReportNamed("No Thanks tapped");
            break;
        default:
            break;
        }
        ReportChoice(result);
        // The handler is copied and cleared and the open flag dropped before the call, so the
        // handler can open a new menu and install its own handler without it being overwritten.
        const cFunctorRef handler = m_closeHandler;
        m_closeHandler = cFunctorRef();
        m_bOpen = false;
        InvokeFunctor(handler, static_cast<uintptr_t>(result));
    }
    // Runs after the scene lock is released, so the link opens outside it.
    if (!m_bLinkPending)
        return;
    m_bLinkPending = false;
    if (result == RESULT_RATE)
        cPromoLinks::GetInstance()->Open(cPromoLinks::LINK_RATE);
}

void cRatingPrompt::ReportChoice(int32_t result) const
{
    // Rate and any unknown result give 0, remind later 1, no thanks 2.
    const int choice = result == RESULT_NO_THANKS ? 2 : result == RESULT_REMIND_LATER ? 1 : 0;
    cReportingAPI* api = GetReportingAPI();
    cReportEvent event(kRateMenuEvent);
    event.SetParamValue(0, choice);
    if (m_threshold == -1)
        return;
    // Example: threshold 5 and remind later set parameter 2 to 0 and replace "N" with "5".
    event.SetParamValue(choice + 1, 0);
    api->ReplaceParams("N", std::to_string(m_threshold), event);
}

void cRatingPrompt::Load(const std::u16string&, cStream& stream, int)
{
    int32_t threshold = -1;
    uint8_t done = 0;
    uint8_t declined = 0;
    // Reads in Save's order; any short read discards all three values.
    if (StreamReadI32(stream, threshold) && StreamReadU8(stream, done) && StreamReadU8(stream, declined))
    {
        m_threshold = threshold;
        m_bDone = done != 0;
        m_bDeclined = declined != 0;
    }
    else
    {
        LOG_WARNING("The rating prompt's stored block is cut short; the prompt starts afresh");
        m_threshold = -1;
        m_bDone = false;
        m_bDeclined = false;
    }
    // A freshly loaded profile never has a menu open.
    m_closeHandler = cFunctorRef();
    m_bOpen = false;
}

void cRatingPrompt::Save(const std::u16string&, cStream& stream)
{
    StreamWriteI32(stream, m_threshold);
    StreamWriteU8(stream, m_bDone ? 1 : 0);
    StreamWriteU8(stream, m_bDeclined ? 1 : 0);
}

void cRatingPrompt::Clear(const std::u16string&)
{
    m_threshold = -1;
    m_bDone = false;
    m_bOpen = false;
    m_closeHandler = cFunctorRef();
}
