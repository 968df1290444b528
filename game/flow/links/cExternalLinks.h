#pragma once

#include "engine/core/cSingleton.h"
#include "engine/forms/loading/cLoadingScreen.h"

#include <string>

class cGameObject;

// The links a distribution may carry beside the program, in the working folder: "website.url" (the publisher's
// site: the publisher logo opens it), "play.url" and "fscommand/wgame.exe" (both opened when the player confirms
// quitting). Read once at start-up; a missing file leaves its link empty without a word. The two shortcut files
// are read for their web address (LinkFile.h): one without a usable address leaves its link empty, with a log
// line, so that the logo never offers a click that opens nothing. Everything is opened through ShellOpen, which
// takes only web addresses and existing files and never a shell.
class cExternalLinks : public cSingleton<cExternalLinks>
{
    friend class cSingleton<cExternalLinks>;

public:
    static constexpr const char* kWebsiteFile = "./website.url";
    static constexpr const char* kPlayFile = "./play.url";
    static constexpr const char* kWrapperProgram = "./fscommand/wgame.exe";

    // Adds the resource source "fsdata", then reads the three links.
    void Init();

    // The web address of the website shortcut; empty when there is none.
    const std::string& GetWebsiteLink() const { return m_website; }
    const std::string& GetPlayLink() const { return m_play; }
    // The wrapper program's path when it exists, else empty.
    const std::string& GetWrapperLink() const { return m_wrapper; }

    // Opens the website when there is one.
    void OpenWebsite();
    void OnPublisherLogoClick(cGameObject*) { OpenWebsite(); }
    // On the way out: the play link, then the wrapper program, each when present.
    void OpenExitLinks();

private:
    cExternalLinks() = default;

    std::string m_website;
    std::string m_play;
    std::string m_wrapper;
};

// The splash logos before the loading screen, from the splash textures the content declares: "corvex_logo", or
// with a texture "splash" "corvex_logo_splash" and "portal_logo"; then "dvk_logo" once with "splash1" and once with
// "splash2" for each of those textures that exists.
cLoadingScreen::tLogoList BuildSplashLogoList();

// In the form's subtree: the publisher logo "dvk_logo" shows when both its textures "logo_a" and "logo_na" exist,
// is enabled when there is a website link, and then opens it when clicked; "dvk_copyright" is shown.
void SetupPublisherLogos(cGameObject& form);
