#include "engine/forms/cFrameworkUtils.h"

#include "engine/app/shell/ProgramEntry.h"
#include "engine/core/CheckedNumbers.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/cConfig.h"
#include "engine/core/io/cFileFinder.h"
#include "engine/core/cLogger.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/scene/cursor/cCursorManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

namespace {

constexpr const char* kConfigResource = "game_config";
constexpr const char* kConfigFile = "game_config.xml";

std::string Attribute(const cXmlNode& element, std::string_view name, const std::string& fallback = "")
{
    return cXmlNode::GetAttributeString(&element, name, fallback);
}

bool BoolAttribute(const cXmlNode& element, std::string_view name)
{
    return StringToBool(Attribute(element, name));
}

// Calls `read` for every child element of the section with the tag; other children are ignored.
template <class Read>
void ForEachChild(const cXmlNode& section, std::string_view tag, Read read)
{
    for (const cXmlNode* child = section.firstChild; child; child = child->next)
    {
        if (child->name == tag)
            read(*child);
    }
}

bool HoldsSomething(const std::string& folder)
{
    return cFileFinder(folder + "/*.*").HasFound();
}

void ReadTexts(const cXmlNode& section, const std::string& platform)
{
    ForEachChild(section, "text", [&](const cXmlNode& text) {
        const std::string name = Attribute(text, "name");
        const cXmlHandle resource(name);
        if (!cTextManager::GetInstance()->LoadTexts(resource, platform))
            LOG_ERROR("Error loading TextManager from \"%s\"", name.c_str());
    });
}

void ReadTextSwitches(const cXmlNode& section)
{
    cTextObject* text = CreateGraphicsText();
    text->m_mirror = BoolAttribute(section, "invert_horizontal");
    text->m_noWrap = BoolAttribute(section, "skip_wrap");
    const std::string language = Attribute(section, "localename");
    if (!language.empty())
        ForceLanguage(language);
}

void ReadAppStore(const cXmlNode& section)
{
    LOG_INFO("Setting AppStore vars...");
    cConfig* config = cConfig::GetInstance();
    config->SetText("app_link", Attribute(section, "link"));
    config->SetText("app_enabled", Attribute(section, "enabled", "false"));
    config->SetText("app_visible", Attribute(section, "visible", "false"));
}

// A font's "color" (red, green and blue from 0 to 1) tints its text; one that is not three such numbers is left
// out with a log line, and the text keeps its object's colour.
void ReadFontTint(cTextObject& text, int32_t id, const std::string& colour)
{
    if (colour.empty())
        return;
    float rgb[3] = {-1.0f, -1.0f, -1.0f};
    const bool valid = TextToFloats(colour, rgb, 3) == 3 &&
                       std::all_of(std::begin(rgb), std::end(rgb), [](float c) { return c >= 0.0f && c <= 1.0f; });
    if (!valid)
    {
        LOG_WARNING("Font id %i: the colour \"%s\" is not three numbers from 0 to 1; its text keeps its own colour",
                    id, colour.c_str());
        return;
    }
    text.SetFontTint(id, cColor(rgb[0], rgb[1], rgb[2], 1.0f));
}

void ReadFonts(const cXmlNode& section)
{
    cTextObject* text = CreateGraphicsText();
    ForEachChild(section, "font", [&](const cXmlNode& font) {
        // A font without an id is font 0; one whose id is no number is font 0 as well, logged.
        const cXmlNode* idText = font.FindAttribute("id");
        const int32_t id =
            idText ? CheckedIntText({kConfigFile, "font/id"}, idText->value, {INT32_MIN, INT32_MAX}, 0) : 0;
        text->AddFont(id, Attribute(font, "name"));
        text->SetFontFiltering(id, BoolAttribute(font, "no_filter"));
        ReadFontTint(*text, id, Attribute(font, "color"));
    });
}

// A hot spot lies on the cursor's image, which is never this large.
constexpr cFloatRange kHotSpotPixels{-1024.0, 1024.0};

// One coordinate of a hot spot to the nearest whole pixel; 0, logged, when it is no finite number on an image.
int HotSpotPixel(float value, const char* field)
{
    return CheckedFloatToInt({kConfigFile, field}, std::round(double(value)), kHotSpotPixels, "the game uses 0")
        .value_or(0);
}

// The hardware form of a cursor: its image and the hot spot in whole pixels (numbers missing are 0).
void ReadHardwareCursor(cCursorManager& cursors, const std::string& name, const cXmlNode& cursor)
{
    const std::string image = Attribute(cursor, "image");
    if (image.empty())
        return;
    float hotSpot[2] = {0.0f, 0.0f};
    TextToFloats(Attribute(cursor, "hot_spot"), hotSpot, 2);
    cursors.LoadHardwareCursor(name, image, HotSpotPixel(hotSpot[0], "cursor/hot_spot x"),
                               HotSpotPixel(hotSpot[1], "cursor/hot_spot y"));
}

void ReadCursors(const cXmlNode& section)
{
    cCursorManager* cursors = cCursorManager::GetInstance();
    ForEachChild(section, "cursor", [&](const cXmlNode& cursor) {
        const std::string name = Attribute(cursor, "name");
        cursors->AddCursor(name, Attribute(cursor, "model"));
        const std::string offset = Attribute(cursor, "offset");
        if (!offset.empty())
        {
            float xyz[3];
            TextToFloat3(offset, xyz);
            cursors->SetCursorOffset(name, xyz[0], xyz[1], xyz[2]);
        }
        ReadHardwareCursor(*cursors, name, cursor);
    });
}

} // namespace

std::string cFrameworkUtils::GetLocalizationFolder(const std::string& prefix)
{
    const std::string language = GetLanguage();
    if (!language.empty() && HoldsSomething(prefix + "localization." + language))
        return prefix + "localization." + language;
    if (HoldsSomething(prefix + "localization.en"))
        return prefix + "localization.en";
    return prefix + "localization";
}

void cFrameworkUtils::InitEngine(const std::string& platform)
{
    cXmlResource* resource = FindXmlResource(kConfigResource);
    if (!resource)
    {
        LOG_FATAL("game_config.xml is missing!");
        return;
    }
    const cXmlNode& root = resource->GetRoot();
    // A file that does not parse reads as an empty root: the engine starts without texts, fonts and cursors,
    // which shows on screen, and the log says where to look.
    if (!root.firstChild)
        LOG_ERROR("game_config.xml holds no settings (damaged or empty); the engine starts without its texts, "
                  "fonts and cursors");
    ReadConfig(root, platform);
    LOG_INFO("Engine is initialized.");
    ReleaseResource(resource);
}

void cFrameworkUtils::ReadConfig(const cXmlNode& root, const std::string& platform)
{
    for (const cXmlNode* section = root.firstChild; section; section = section->next)
    {
        if (section->name == "texts")
            ReadTexts(*section, platform);
        else if (section->name == "config")
            ReadTextSwitches(*section);
        else if (section->name == "appstore")
            ReadAppStore(*section);
        else if (section->name == "fonts")
            ReadFonts(*section);
        else if (section->name == "cursors")
            ReadCursors(*section);
    }
}
