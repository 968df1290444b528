/*
 * Builds the options form from a named scene, binds its checkboxes, sliders and buttons to
 * handlers, and stores each change in the configuration through cConfig. Device work (resetting,
 * the window, textures, saving) goes through a cOptionsBackend, which is either the one given or a
 * shared cGameOptionsBackend. Show reads the configuration into the controls and clears the change
 * flags, and the handlers write back as the player acts. OnClose reports which volumes changed,
 * hides the form (which saves the settings) and fires "close".
 */
#include "engine/forms/menus/cGameOptions.h"

#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/NumberCast.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/cPromoButtons.h"
#include "engine/forms/menus/cGameOptionsBackend.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kWindowKey = "video.window";
constexpr const char* kWidescreenKey = "video.widescreen";
constexpr const char* kWidthKey = "video.width";
constexpr const char* kHeightKey = "video.height";
constexpr const char* kSoundKey = "sound_volume";
constexpr const char* kMusicKey = "music_volume";
constexpr const char* kHardwareCursorKey = "hardware_cursor";
constexpr const char* kSystemCursorKey = "system_cursor";
constexpr const char* kFullScreenPath = "window_options/fullscreen";
constexpr const char* kSoundPath = "window_options/sound";
constexpr const char* kMusicPath = "window_options/music";
// Percentage points added or removed by one plus or minus click on a 0 .. 100 slider.
constexpr float kVolumeStep = 10.0f;

cConfig* Config()
{
    return cConfig::GetInstance();
}

bool ReadBool(const char* key)
{
    return StringToBool(Config()->GetText(key));
}

void WriteBool(const char* key, bool value)
{
    Config()->SetText(key, BoolToString(value));
}

bool IsLowQuality()
{
    // Low quality means exactly 800 x 600 in the configuration; any other size counts as not low.
    return TextToInt(Config()->GetText(kWidthKey)) == 800 && TextToInt(Config()->GetText(kHeightKey)) == 600;
}

bool IsChecked(cGameObject* box)
{
    return StringToBool(box->GetPropertyString("checked"));
}

void SetChecked(cGameObject* box, bool checked)
{
    box->SetProperty("checked", BoolToString(checked));
}

// A slider's position is a whole number (its "cur" refuses any other text): the volume in percent, rounded.
void SetSliderVolume(cGameObject* slider, float percent)
{
    // Example: a stored 0.333 arrives here as 33.3 and shows as 33.
    slider->SetProperty("cur", IntToString(SaturateToInt32(std::round(percent))));
}

// A slider's volume (0 .. 100) as the configuration's fraction, in "%f".
void WriteVolume(const char* key, cGameObject* slider)
{
    // Example: a "cur" of 75 is written as 75 / 100, that is "0.750000".
    const std::string value = FloatToString(TextToFloat(slider->GetPropertyString("cur")) / 100.0f);
    Config()->SetText(key, value);
    LOG_INFO("The options set \"%s\" to %s", key, value.c_str());
}

cOptionsBackend* GameBackend()
{
    // A function-local static, made on first use and shared by every options form built without a
    // backend of its own.
    static cGameOptionsBackend backend;
    return &backend;
}

} // namespace

cGameOptions::cGameOptions(const std::string& sceneName, cGameObject* parent, cOptionsBackend* backend)
    : cModalForm("Options Menu")
    , m_pBackToMenuEntry(&GetEventEntry("back_to_mmenu"))
    , m_pHelpEntry(&GetEventEntry("help"))
    , m_pCloseEntry(&GetEventEntry("close"))
    , m_pBackend(backend ? backend : GameBackend())
{
    if (!BuildFormFromScene(*this, sceneName))
        LOG_WARNING("cGameOptions : the scene \"%s\" is missing or damaged; the menu shows no controls",
                    sceneName.c_str());
    PlayAnimationLoop("working", true);
    // On a desktop no larger than 800 x 600 the full-screen box is disabled, and IsFullScreen then
    // always reports full screen.
    if (!m_pBackend->IsDesktopAbove800x600())
        if (cGameObject* fullScreen = FindByPath(kFullScreenPath))
            fullScreen->SetEnabled(false);
    // The widescreen box starts hidden; ShowScreenBoxes decides on each Show whether it appears.
    m_pWidescreen = FindByPath("window_options/widescreen");
    if (m_pWidescreen)
    {
        m_pWidescreen->SetEventHandler("on_click", MakeFunctor(this, &cGameOptions::OnWidescreen));
        m_pWidescreen->SetVisible(false);
    }
    BindControls();
    if (cGameObject* gcOf = FindByPath("window_options/gc_of"))
    {
        gcOf->SetVisible(true);
        gcOf->SetEventHandler("on_click", MakeFunctor(this, &cGameOptions::OnGcOf));
    }
    // A parent is queued to adopt the form only when one is given; cChildFormEntry passes null and
    // queues the form itself.
    if (parent)
        GetSceneManager()->QueueReparent(this, parent);
    BindPromoButtons(this);
}

void cGameOptions::BindControls()
{
    using tHandler = void (cGameOptions::*)(cGameObject*);
    struct sBinding
    {
        const char* path;
        const char* event;
        tHandler handler;
    };
    static const sBinding kByPath[] = {
        {kFullScreenPath, "on_click", &cGameOptions::OnFullScreen},
        {kSoundPath, "on_change", &cGameOptions::OnSoundVolume},
        {kMusicPath, "on_change", &cGameOptions::OnMusicVolume},
        {"window_options/sound/plus", "on_click", &cGameOptions::OnVolumeStep},
        {"window_options/sound/minus", "on_click", &cGameOptions::OnVolumeStep},
        {"window_options/music/plus", "on_click", &cGameOptions::OnVolumeStep},
        {"window_options/music/minus", "on_click", &cGameOptions::OnVolumeStep},
        {"window_options/hardware_cursor", "on_click", &cGameOptions::OnHardwareCursor},
        {"window_options/system_cursor", "on_click", &cGameOptions::OnSystemCursor},
        {"window_options/color_cursor", "on_click", &cGameOptions::OnColorCursor},
        {"window_options/low_quality", "on_click", &cGameOptions::OnLowQuality},
        {"window_options/help", "on_click", &cGameOptions::OnHelp},
        {"window_options/to_main_menu", "on_click", &cGameOptions::OnToMainMenu},
        {"window_options/close", "on_click", &cGameOptions::OnClose},
    };
    // The paths are taken from this form, and all four plus and minus buttons share OnVolumeStep,
    // which tells them apart by their own names and their parents' names.
    for (const sBinding& b : kByPath)
        SetChildEventHandler(b.path, b.event, MakeFunctor(this, b.handler));
    static const sBinding kByName[] = {
        {"support", "on_click", &cGameOptions::OnSupport},
        {"tell_a_friend", "on_click", &cGameOptions::OnTellAFriend},
        {"subscribe", "on_click", &cGameOptions::OnSubscribe},
    };
    // These three are found by name among all descendants rather than by path.
    for (const sBinding& b : kByName)
        SetDescendantEventHandler(b.path, b.event, MakeFunctor(this, b.handler));
}

// Example: a desktop above 800 x 600 with "video.window" true is windowed; with it false the game
// is full screen.
bool cGameOptions::IsFullScreen()
{
    // A small desktop always runs full screen.
    return !m_pBackend->IsDesktopAbove800x600() || !ReadBool(kWindowKey);
}

void cGameOptions::Show()
{
    cModalForm::Show();
    ShowScreenBoxes();
    ShowCursorBoxes();
    if (cGameObject* lowQuality = FindByPath("window_options/low_quality"))
        SetChecked(lowQuality, IsLowQuality());
    ShowSliders();
    // The flags say what the player changed while the menu was open; the writes of Show are not the player's.
    m_bSoundChanged = false;
    m_bMusicChanged = false;
    // The form keeps its x and y and moves to depth -1000, the same value cLogoForm uses as
    // kDepth.
    cMatrix world = GetNode().GetWorldMatrix();
    world.SetTranslation(cVector3(world.GetTranslation().x, world.GetTranslation().y, -1000.0f));
    GetNode().SetWorldMatrix(world);
    GetReportingAPI()->Report(kShownToken);
}

void cGameOptions::Hide()
{
    cModalForm::Hide();
    // Settings kept only in memory until the quit would be lost to a crash or a kill.
    m_pBackend->SaveSettings();
}

void cGameOptions::ShowScreenBoxes()
{
    const bool fullScreen = IsFullScreen();
    if (cGameObject* box = FindByPath(kFullScreenPath))
    {
        SetChecked(box, fullScreen);
        box->PrepareTree();
        box->SetVisible(true);
    }
    if (!m_pWidescreen)
        return;
    // At the native aspect the widescreen box is hidden; otherwise it is enabled only in full
    // screen and checked only when full screen and the setting are both on.
    if (m_pBackend->IsNativeAspect())
    {
        m_pWidescreen->SetVisible(false);
        return;
    }
    m_pWidescreen->SetEnabled(fullScreen);
    m_pWidescreen->SetVisible(true);
    m_pWidescreen->PrepareTree();
    SetChecked(m_pWidescreen, fullScreen && ReadBool(kWidescreenKey));
}

void cGameOptions::ShowCursorBoxes()
{
    // The boxes show the configuration as it is: the cursor the player chose stays chosen when the menu opens.
    if (cGameObject* box = FindByPath("window_options/hardware_cursor"))
        SetChecked(box, ReadBool(kHardwareCursorKey));
    if (cGameObject* box = FindByPath("window_options/system_cursor"))
        SetChecked(box, ReadBool(kSystemCursorKey));
    if (cGameObject* box = FindByPath("window_options/color_cursor"))
    {
        // When the colour-cursor box exists, the hardware cursor is forced to the opposite of the
        // system cursor before the box shows the system setting.
        WriteBool(kHardwareCursorKey, !ReadBool(kSystemCursorKey));
        SetChecked(box, ReadBool(kSystemCursorKey));
    }
}

void cGameOptions::ShowSliders()
{
    const float music = TextToFloat(Config()->GetText(kMusicKey));
    const float sound = TextToFloat(Config()->GetText(kSoundKey));
    if (cGameObject* slider = FindByPath(kMusicPath))
        SetSliderVolume(slider, music * 100.0f);
    if (cGameObject* slider = FindByPath(kSoundPath))
        SetSliderVolume(slider, sound * 100.0f);
}

bool cGameOptions::OnInput()
{
    // Only a new left press on a small desktop is looked at, and the input is never kept: every
    // path returns false.
    if (!InputEdges::WasMousePressed(0) || m_pBackend->IsDesktopAbove800x600())
        return false;
    cGameObject* box = FindByPath(kFullScreenPath);
    // A press on the full-screen box, which a small desktop disables, shows the backend's text
    // instead.
    if (box && box->GetNode().GetCollisionModel().IntersectRay(box->GetLocalPickRay()))
        m_pBackend->ShowText("window_mode_title", "window_mode_text");
    return false;
}

void cGameOptions::OnFullScreen(cGameObject* box)
{
    if (!box)
        return;
    const bool checked = IsChecked(box);
    // A box that already matches the current mode changes nothing and does not reset the device.
    if (checked == IsFullScreen())
        return;
    // The configuration stores "windowed", so a checked full-screen box writes false.
    WriteBool(kWindowKey, !checked);
    m_pBackend->ResetDevice();
    if (!m_pWidescreen)
        return;
    // Widescreen applies only in full screen: it is enabled with full screen and shows the saved
    // setting only then.
    m_pWidescreen->SetEnabled(checked);
    SetChecked(m_pWidescreen, checked && ReadBool(kWidescreenKey));
}

void cGameOptions::OnWidescreen(cGameObject* box)
{
    // A disabled box, as in windowed mode, is ignored.
    if (!box || !box->IsEnabled())
        return;
    const bool checked = IsChecked(box);
    if (checked == ReadBool(kWidescreenKey))
        return;
    WriteBool(kWidescreenKey, checked);
    m_pBackend->ResetDevice();
}

void cGameOptions::OnLowQuality(cGameObject* box)
{
    if (!box)
        return;
    const bool checked = IsChecked(box);
    if (checked == IsLowQuality())
        return;
    m_pBackend->SetHighQualityTextures(!checked);
    // A shown window is hidden while the size changes and the device resets, then shown again.
    const bool window = ReadBool(kWindowKey);
    if (window)
        m_pBackend->ShowWindow(false);
    // Leaving the low quality gives back the window a player who never chose a size gets, not a fixed 1024 x 768
    // that would shrink the window on a large screen.
    int width = 800, height = 600;
    if (!checked)
        m_pBackend->GetDefaultWindowSize(width, height);
    Config()->SetText(kWidthKey, std::to_string(width));
    Config()->SetText(kHeightKey, std::to_string(height));
    m_pBackend->ResetDevice();
    // The hardware cursor follows the choice: on with low quality, off without it.
    m_pBackend->SetHardwareCursor(checked);
    if (window)
        m_pBackend->ShowWindow(true);
}

void cGameOptions::OnSoundVolume(cGameObject* slider)
{
    if (!slider)
        return;
    m_bSoundChanged = true;
    WriteVolume(kSoundKey, slider);
}

void cGameOptions::OnMusicVolume(cGameObject* slider)
{
    if (!slider)
        return;
    m_bMusicChanged = true;
    WriteVolume(kMusicKey, slider);
}

void cGameOptions::OnVolumeStep(cGameObject* button)
{
    cGameObject* slider = button ? button->GetParent() : nullptr;
    if (!slider)
        return;
    (slider->GetName() == "sound" ? m_bSoundChanged : m_bMusicChanged) = true;
    const float step = button->GetName() == "plus" ? kVolumeStep : -kVolumeStep;
    // Example: 95 plus 10 clamps to 100, and 5 minus 10 clamps to 0.
    const float value = std::clamp(TextToFloat(slider->GetPropertyString("cur")) + step, 0.0f, 100.0f);
    // The slider fires "on_change" for the write, and the volume follows.
    SetSliderVolume(slider, value);
}

void cGameOptions::OnHardwareCursor(cGameObject* box)
{
    OnExclusiveCursor(box, kHardwareCursorKey, kSystemCursorKey, "window_options/system_cursor");
}

void cGameOptions::OnSystemCursor(cGameObject* box)
{
    OnExclusiveCursor(box, kSystemCursorKey, kHardwareCursorKey, "window_options/hardware_cursor");
}

void cGameOptions::OnExclusiveCursor(cGameObject* box, const char* key, const char* otherKey, const char* otherPath)
{
    if (!box || IsChecked(box) == ReadBool(key))
        return;
    // The other key is always written off first, so at most one of the two cursor keys ends up
    // true.
    WriteBool(otherKey, false);
    WriteBool(key, IsChecked(box));
    // The other box shows the cursor just switched off (its handler then finds nothing to change).
    if (cGameObject* other = FindByPath(otherPath))
        SetChecked(other, false);
}

void cGameOptions::OnColorCursor(cGameObject* box)
{
    if (!box)
        return;
    // Checked writes the system cursor on and the hardware cursor off; unchecked writes the
    // reverse.
    WriteBool(kHardwareCursorKey, !IsChecked(box));
    WriteBool(kSystemCursorKey, IsChecked(box));
}

void cGameOptions::OnHelp(cGameObject*)
{
    FireEntry(*m_pHelpEntry);
}

void cGameOptions::OnToMainMenu(cGameObject*)
{
    FireEntry(*m_pBackToMenuEntry);
}

void cGameOptions::OnClose(cGameObject*)
{
    if (m_bSoundChanged || m_bMusicChanged)
    {
        // Example: a change to the sound alone reports kSoundChangedToken, a change to the music
        // alone reports kMusicChangedToken, and changes to both report kBothChangedToken; nothing
        // is reported when neither changed.
        const int token = !m_bMusicChanged ? kSoundChangedToken
                          : !m_bSoundChanged ? kMusicChangedToken
                                             : kBothChangedToken;
        GetReportingAPI()->Report(token);
    }
    // Hide runs before "close" fires, so the settings are saved before the game reacts to the
    // closing.
    Hide();
    FireEntry(*m_pCloseEntry);
}

void cGameOptions::OnGcOf(cGameObject*)
{
    GetReportingAPI()->Report(kGcOfToken);
}

void cGameOptions::OnSupport(cGameObject*)
{
    GetReportingAPI()->Report(kSupportToken);
    ReportNamedEvent("Support tapped", "", "");
    // The support link is a localized text, turned into UTF-8 and opened through the shell.
    ShellOpen(ToUtf8(cTextManager::GetInstance()->GetText("tell_a_friend/support")));
}

void cGameOptions::OnTellAFriend(cGameObject* sender)
{
    GetReportingAPI()->Report(kTellAFriendToken);
    // Telling a friend also closes the menu, which includes its volume report and the save.
    OnClose(sender);
}

void cGameOptions::OnSubscribe(cGameObject*)
{
    LOG_INFO("cGameOptions::OnSubscribe");
    GetReportingAPI()->Report(kSubscribeToken);
}
