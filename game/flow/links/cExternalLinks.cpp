/*
 * Holds the three external links read at start-up, and builds the splash logo list and the
 * publisher logo set-up from the textures the content registers. Init fills all three strings, so
 * it must run before SetupPublisherLogos reads the website link. Missing files leave their strings
 * empty. Opening goes through OpenIfAny, which skips empty links.
 */
#include "game/flow/links/cExternalLinks.h"

#include "engine/core/cFunctor.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/scene/cGameObject.h"
#include "game/flow/links/LinkFile.h"
#include "platform/os/OsFileSystem.h"

namespace {

bool TextureExists(const char* name)
{
    return GetTextureRegistry().Find(name) != nullptr;
}

std::string ReadShortcut(const char* path)
{
    // The file is checked first so a missing shortcut stays silent; only an existing file that
    // cannot be read, or has no usable address, logs.
    return OsIsFile(path) ? ReadLinkFile(path) : std::string();
}

void OpenIfAny(const std::string& link)
{
    if (!link.empty())
        ShellOpen(link);
}

} // namespace

void cExternalLinks::Init()
{
    cResourceManager::GetInstance()->AddResourceFile("fsdata");
    m_website = ReadShortcut(kWebsiteFile);
    m_play = ReadShortcut(kPlayFile);
    // The wrapper is kept as its own path and is not read as a shortcut.
    m_wrapper = OsIsFile(kWrapperProgram) ? kWrapperProgram : "";
}

void cExternalLinks::OpenWebsite()
{
    OpenIfAny(m_website);
}

void cExternalLinks::OpenExitLinks()
{
    OpenIfAny(m_play);
    OpenIfAny(m_wrapper);
}

cLoadingScreen::tLogoList BuildSplashLogoList()
{
    cLoadingScreen::tLogoList logos;
    // Example: with textures "splash" and "splash2", the list is corvex_logo_splash, portal_logo,
    // then dvk_logo with splash2.
    if (TextureExists("splash"))
    {
        logos.emplace_back("corvex_logo_splash", "");
        logos.emplace_back("portal_logo", "");
    }
    else
    {
        logos.emplace_back("corvex_logo", "");
    }
    for (const char* texture : {"splash1", "splash2"})
        if (TextureExists(texture))
            logos.emplace_back("dvk_logo", texture);
    return logos;
}

void SetupPublisherLogos(cGameObject& form)
{
    if (cGameObject* logo = form.FindDescendant("dvk_logo"))
    {
        const bool linkable = TextureExists("logo_a") && TextureExists("logo_na");
        cExternalLinks* links = cExternalLinks::GetInstance();
        const bool hasWebsite = !links->GetWebsiteLink().empty();
        // Visibility and enabling are set independently: a logo with its textures but no website
        // shows disabled, and the click handler is bound only when both hold.
        logo->SetVisible(linkable);
        logo->SetEnabled(hasWebsite);
        if (linkable && hasWebsite)
            logo->SetEventHandler("on_click", MakeFunctor(links, &cExternalLinks::OnPublisherLogoClick));
    }
    if (cGameObject* copyright = form.FindDescendant("dvk_copyright"))
        copyright->SetVisible(true);
}
