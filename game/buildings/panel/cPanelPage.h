#pragma once

// The operations a page of the in-game control panel adds to its scene object kind: the construction pages, the
// material and worker pages and the building context page implement it as they arrive. The panel finds a page's
// operations by casting the page object; a page object of a plain kind has none (it is always available and its
// refresh and reset do nothing).
class cPanelPage
{
public:
    virtual ~cPanelPage() = default;

    // Re-reads what the player can afford and which of the page's buttons show (the page's update with a negative
    // time step).
    virtual void RefreshPage() = 0;
    // The page has something to offer: its page button and tab show.
    virtual bool IsPageAvailable() const = 0;
    // The per-level reset: deliveries stop, buttons come back.
    virtual void ResetPage() = 0;
};
