#pragma once

#include "engine/core/cSingleton.h"

#include <map>
#include <string>

// The web addresses the game opens for more games and for rating, built once from the product's short name.
// They are opened only through ShellOpen: the desktop's opener with one argument, never a shell, and only for
// http(s) addresses.
class cPromoLinks : public cSingleton<cPromoLinks>
{
    friend class cSingleton<cPromoLinks>;

public:
    enum eLink
    {
        LINK_MORE_GAMES = 0,
        LINK_RATE = 2,
    };

    // The shortening service every link starts with.
    static constexpr const char* kBaseAddress = "https://bit.ly/";

    // Fills the links: base address, short name and the link's suffix, with nothing in between.
    void Build(const std::string& shortName, const std::string& baseAddress = kBaseAddress);
    // Opens the address of the link; an id without an address opens nothing (logged).
    void Open(int id);
    const std::map<int, std::string>& GetLinks() const { return m_links; }

private:
    cPromoLinks();

    std::map<int, std::string> m_links;
};

// The configuration's "short_name", read at the first call and kept for the rest of the run.
const std::string& GetShortName();
