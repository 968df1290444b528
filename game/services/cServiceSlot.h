#pragma once

#include "game/services/cStandInReport.h"

#include <cassert>

// The one way the game reaches a service that lives in a library above the caller (the game panel, the running
// level, the results screen, a mini-game's host) or an object of which one is current (the open goals window, the
// selected building). The owner installs itself (`Set`) while it can answer and takes itself back (`Reset`, or
// `ResetIf` from a destructor that may no longer be the installed one); a test installs a fake for its own scope
// with `cScopedService`.
//
// A slot made with a stand-in answers `Get` with it while nothing is installed, so its callers never test for
// null: the stand-in does nothing and answers as if nothing were there. While a level runs, the first answer a
// stand-in gives is logged (once per slot and level, cStandInReport): a level without its panel or screen is a
// wiring fault the game survives. A slot without a stand-in only answers `Find`, null while nothing is installed.
//
// Slots live for the whole process and are never torn down: a slot is constant-initialised (`constinit` at file or
// class scope, or a function-local static beside its stand-in in the file that owns the interface) and trivially
// destructible, so an owner that goes during the program's exit still finds its slot. Main thread only.
template <class T>
class cServiceSlot
{
public:
    // `what` names the service in the log ("game panel"); `standInDoes` says what the stand-in answers
    // ("nothing blocks, nothing is placed").
    constexpr cServiceSlot(const char* what, T& standIn, const char* standInDoes)
        : m_pStandIn(&standIn), m_report(what, standInDoes)
    {
    }
    constexpr explicit cServiceSlot(const char* what) : m_report(what, "") {}

    cServiceSlot(const cServiceSlot&) = delete;
    cServiceSlot& operator=(const cServiceSlot&) = delete;

    // The installed service, else the stand-in. Only a slot made with a stand-in answers.
    T& Get()
    {
        if (m_pInstalled)
            return *m_pInstalled;
        assert(m_pStandIn && "Get on a slot without a stand-in: use Find");
        m_report.Note();
        return *m_pStandIn;
    }
    // The installed service, or null.
    T* Find() const { return m_pInstalled; }
    bool IsInstalled() const { return m_pInstalled != nullptr; }

    // Null is the same as Reset.
    void Set(T* service) { m_pInstalled = service; }
    void Reset() { m_pInstalled = nullptr; }
    // For an owner that goes: takes it out only while it is still the installed one.
    void ResetIf(const T* service)
    {
        if (m_pInstalled == service)
            m_pInstalled = nullptr;
    }

private:
    T* m_pStandIn = nullptr;
    T* m_pInstalled = nullptr;
    cStandInReport m_report;
};

// The slot of `T` with a `tStandIn` as its stand-in, both made on first use and kept for the process: the body of
// a lower library's slot accessor (`GamePanelSlot`). The texts are read on the first call only.
template <class T, class tStandIn>
cServiceSlot<T>& StandInSlot(const char* what, const char* standInDoes)
{
    static tStandIn standIn;
    static cServiceSlot<T> slot(what, standIn, standInDoes);
    return slot;
}
