/*
 * Tests cGameOptions, the options menu, against a scene written to a temporary directory and a
 * backend that records what the menu asks of the device, cursor, window and message box. Open
 * writes the scene as data/options.rscene, registers that directory, creates the menu with the
 * backend, updates once and shows it. It then drops the calls and events Show produced, so each
 * test sees only its own. Settings live in cConfig keys, and Box, Slider and Click find controls
 * under "window_options". The last tests load the game's own texts and scene from FM_SOURCE_DIR.
 */
#include "engine/core/io/FileSystem.h"
#include "engine/core/cConfig.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/resources/cResourceInfo.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/io/cStream.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/forms/menus/cGameOptions.h"
#include "engine/forms/menus/cOptionsBackend.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "tests/forms/FormKindFakes.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/forms/PromoTestSupport.h"
#include "tests/scene/BoxPick.h"
#include "tests/scene/FakeInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The menu's panel with every control it looks for; the check boxes and sliders are the stand-in kinds.
const char* const kFullScene = R"(<options>
  <object name="window_options">
    <fake_check_box name="fullscreen"/>
    <fake_check_box name="widescreen"/>
    <fake_slider name="sound"><object name="plus"/><object name="minus"/></fake_slider>
    <fake_slider name="music"><object name="plus"/><object name="minus"/></fake_slider>
    <fake_check_box name="hardware_cursor"/>
    <fake_check_box name="system_cursor"/>
    <fake_check_box name="low_quality"/>
    <object name="help"/>
    <object name="to_main_menu"/>
    <object name="close"/>
    <object name="gc_of" visible="false"/>
    <object name="links"><object name="support"/><object name="tell_a_friend"/><object name="subscribe"/></object>
  </object>
</options>)";

// This scene holds only the colour cursor box, so that box is tested without the two separate
// cursor boxes.
const char* const kColorCursorScene = R"(<options>
  <object name="window_options"><fake_check_box name="color_cursor"/></object>
</options>)";

// Records what the menu asks of the device, the cursor, the window and the OK box. A reset records the video
// keys it finds, so the order of writes and resets shows.
class cRecordingOptionsBackend : public cOptionsBackend
{
public:
    // The tests set desktopAbove and nativeAspect to choose the desktop the menu sees.
    bool IsDesktopAbove800x600() override { return desktopAbove; }
    bool IsNativeAspect() override { return nativeAspect; }
    // A large desktop's default window, so leaving the low quality shows which size it goes back to.
    void GetDefaultWindowSize(int& width, int& height) override
    {
        width = 1176;
        height = 882;
    }
    void ResetDevice() override
    {
        // The store hands out one shared buffer: each text is copied before the next read.
        const auto get = [](const char* key) { return std::string(cConfig::GetInstance()->GetText(key)); };
        const std::string width = get("video.width");
        const std::string height = get("video.height");
        const std::string window = get("video.window");
        const std::string wide = get("video.widescreen");
        // With the full scene and windowed defaults, entering low quality records "reset 800x600
        // window=true wide=false".
        calls.push_back("reset " + width + "x" + height + " window=" + window + " wide=" + wide);
    }
    void SetHighQualityTextures(bool allowed) override
    {
        calls.push_back(allowed ? "textures high" : "textures compressed");
    }
    void SetHardwareCursor(bool on) override { calls.push_back(on ? "hardware cursor on" : "hardware cursor off"); }
    void ShowWindow(bool visible) override { calls.push_back(visible ? "show window" : "hide window"); }
    void ShowText(const std::string& title, const std::string& text) override
    {
        calls.push_back("box " + title + " " + text);
    }
    void SaveSettings() override
    {
        // The window key is read at save time, so a test sees whether an earlier full-screen
        // change was saved.
        calls.push_back("save window=" + std::string(cConfig::GetInstance()->GetText("video.window")));
    }
    // It returns the recorded calls and empties the list, so the next check starts from nothing.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    bool desktopAbove = true;
    bool nativeAspect = false;
    std::vector<std::string> calls;
};

// Loads the text table of the file as the resource "texts" into the text manager.
void LoadTexts(const std::string& path)
{
    cResourceInfo info;
    info.path = path;
    // The resource is owned here and destroyed when the helper returns. RegisterName makes it
    // reachable as "texts" for the handle passed to the text manager.
    std::unique_ptr<cResource> resource(cResourceManager::GetInstance()->CreateResource("xml", "texts", info));
    resource->RegisterName();
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
}

class GameOptionsTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // These registrations let the scene tags fake_check_box and fake_slider create those
        // classes.
        manager->GetKinds().Register("fake_check_box", cObjectKindRegistry::CreatorOf<cFakeCheckBox>);
        manager->GetKinds().Register("fake_slider", cObjectKindRegistry::CreatorOf<cFakeSlider>);
        ReportingWithContentEvents(events);
        // The volume keys run from 0 to 1 and the sliders from 0 to 100, so 0.7 shows as 70. A
        // 1024x768 window with both cursors off is the default starting point.
        Set({{"video.window", "true"}, {"video.widescreen", "false"}, {"video.width", "1024"},
             {"video.height", "768"}, {"hardware_cursor", "false"}, {"system_cursor", "false"},
             {"sound_volume", "0.7"}, {"music_volume", "0.5"}});
    }

    void Set(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [key, text] : values)
            cConfig::GetInstance()->SetText(key, text);
    }
    std::string Get(const char* key) { return cConfig::GetInstance()->GetText(key); }

    // The menu from the scene, attached under the root and shown.
    cGameOptions* Open(const char* scene = kFullScene)
    {
        dir.Write("data/options.rscene", scene);
        cResourceManager::GetInstance()->AddResourceFile((dir.Path() / "data").string());
        options = new cGameOptions("options", &manager->GetRoot(), &backend);
        manager->Update(0.0f);
        options->Show();
        // The calls and events of the first Show are dropped, so every expectation counts only
        // what follows Open.
        backend.Take();
        events.sent.clear();
        return options;
    }
    cFakeCheckBox* Box(const char* name)
    {
        // The dynamic_cast gives null when the object at the path is not of that kind.
        return dynamic_cast<cFakeCheckBox*>(options->FindByPath(std::string("window_options/") + name));
    }
    cFakeSlider* Slider(const char* name)
    {
        return dynamic_cast<cFakeSlider*>(options->FindByPath(std::string("window_options/") + name));
    }
    void Click(const char* path) { options->FindByPath(std::string("window_options/") + path)->FireEvent("on_click"); }
    // Each value of each sent event becomes "event value", for example "options_menu shown".
    std::vector<std::string> SentValues()
    {
        std::vector<std::string> values;
        for (const auto& sent : events.sent)
            for (const auto& [name, value] : sent.values)
                values.push_back(sent.name + " " + value);
        return values;
    }

    TempDir dir;
    cEventRecorder events;
    cRecordingOptionsBackend backend;
    cGameOptions* options = nullptr;
};

TEST_F(GameOptionsTest, ShowLoadsEveryControlFromTheConfiguration)
{
    Set({{"video.window", "false"}, {"video.widescreen", "true"}, {"video.width", "800"}, {"video.height", "600"}});
    Open();
    EXPECT_EQ(options->GetName(), "Options Menu");
    EXPECT_EQ(manager->GetModalTop(), options);
    EXPECT_TRUE(Box("fullscreen")->IsChecked());
    EXPECT_TRUE(Box("fullscreen")->IsVisible());
    EXPECT_TRUE(Box("widescreen")->IsChecked());
    EXPECT_TRUE(Box("widescreen")->IsEnabled());
    EXPECT_TRUE(Box("widescreen")->IsVisible());
    // An 800x600 mode shows as low quality.
    EXPECT_TRUE(Box("low_quality")->IsChecked());
    EXPECT_FLOAT_EQ(Slider("sound")->GetCur(), 70.0f);
    EXPECT_FLOAT_EQ(Slider("music")->GetCur(), 50.0f);
    // The sliders' writes rewrite the volume keys in "%f".
    EXPECT_EQ(Get("sound_volume"), "0.700000");
    EXPECT_EQ(Get("music_volume"), "0.500000");
    EXPECT_TRUE(options->FindByPath("window_options/gc_of")->IsVisible());
    // Show's own writes are no changes: nothing was reset.
    EXPECT_TRUE(backend.calls.empty());
    EXPECT_FALSE(options->IsSoundChanged());
    EXPECT_FLOAT_EQ(options->GetNode().GetWorldMatrix().GetTranslation().z, -1000.0f);
}

TEST_F(GameOptionsTest, ShowReportsTheMenuAndReopensWithTheCurrentConfiguration)
{
    Open();
    Box("low_quality")->SetChecked(true);
    Slider("sound")->SetCur(20.0f);
    options->Hide();
    // The configuration changes while the menu is hidden. Show reads it again, so 1024x768
    // unchecks low quality and 0.3 shows as 30.
    Set({{"video.width", "1024"}, {"video.height", "768"}, {"sound_volume", "0.3"}});
    options->Show();
    EXPECT_FALSE(Box("low_quality")->IsChecked());
    EXPECT_FLOAT_EQ(Slider("sound")->GetCur(), 30.0f);
    EXPECT_EQ(SentValues().back(), "options_menu shown");
}

TEST_F(GameOptionsTest, LowQualityResizesResetsSwitchesTheCursorAndTheTextures)
{
    struct sCase
    {
        const char* window;
        std::vector<std::string> on;
        std::vector<std::string> off;
    };
    // Each case lists the calls made on entering and on leaving low quality. Textures change
    // first, then the device is reset, then the cursor changes. Entering uses 800x600 and leaving
    // returns to the backend's default window of 1176x882. Only a windowed program hides and shows
    // its window around the reset.
    const sCase cases[] = {
        {"true",
         {"textures compressed", "hide window", "reset 800x600 window=true wide=false", "hardware cursor on",
          "show window"},
         {"textures high", "hide window", "reset 1176x882 window=true wide=false", "hardware cursor off",
          "show window"}},
        // Full screen: the window stays as it is.
        {"false",
         {"textures compressed", "reset 800x600 window=false wide=false", "hardware cursor on"},
         {"textures high", "reset 1176x882 window=false wide=false", "hardware cursor off"}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.window);
        // Each case reruns the fixture's setup for a fresh configuration and tears down at its
        // end.
        SetUp();
        Set({{"video.window", c.window}});
        Open();
        Box("low_quality")->Click();
        EXPECT_EQ(backend.Take(), c.on);
        EXPECT_EQ(Get("video.width"), "800");
        EXPECT_EQ(Get("video.height"), "600");
        Box("low_quality")->Click();
        EXPECT_EQ(backend.Take(), c.off);
        EXPECT_EQ(Get("video.width"), "1176");
        EXPECT_EQ(Get("video.height"), "882");
        TearDown();
    }
}

TEST_F(GameOptionsTest, FullScreenResetsTheDeviceAndGovernsTheWidescreenBox)
{
    Set({{"video.widescreen", "true"}});
    Open();
    EXPECT_FALSE(Box("fullscreen")->IsChecked());
    // In a window the widescreen box is shown disabled and unchecked.
    EXPECT_TRUE(Box("widescreen")->IsVisible());
    EXPECT_FALSE(Box("widescreen")->IsEnabled());
    EXPECT_FALSE(Box("widescreen")->IsChecked());
    // The unchecked, disabled box leaves the stored widescreen choice untouched.
    EXPECT_EQ(Get("video.widescreen"), "true");

    Box("fullscreen")->Click();
    EXPECT_EQ(Get("video.window"), "false");
    // Going full screen resets with the stored widescreen choice, and the box then shows and
    // allows it.
    EXPECT_EQ(backend.Take(), std::vector<std::string>{"reset 1024x768 window=false wide=true"});
    EXPECT_TRUE(Box("widescreen")->IsEnabled());
    EXPECT_TRUE(Box("widescreen")->IsChecked());

    Box("widescreen")->Click();
    EXPECT_EQ(Get("video.widescreen"), "false");
    EXPECT_EQ(backend.Take(), std::vector<std::string>{"reset 1024x768 window=false wide=false"});

    Box("fullscreen")->Click();
    EXPECT_EQ(Get("video.window"), "true");
    EXPECT_EQ(backend.Take(), std::vector<std::string>{"reset 1024x768 window=true wide=false"});
    EXPECT_FALSE(Box("widescreen")->IsEnabled());
    // A disabled widescreen box changes nothing, even when its state is written.
    Box("widescreen")->SetChecked(true);
    EXPECT_EQ(Get("video.widescreen"), "false");
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(GameOptionsTest, TheWidescreenBoxIsHiddenWhenTheModeHasTheDesktopsAspect)
{
    backend.nativeAspect = true;
    Set({{"video.window", "false"}});
    Open();
    EXPECT_FALSE(Box("widescreen")->IsVisible());
}

TEST_F(GameOptionsTest, ASmallDesktopKeepsFullScreenAndExplainsWhyOnAClick)
{
    backend.desktopAbove = false;
    Open();
    cFakeCheckBox* fullScreen = Box("fullscreen");
    EXPECT_FALSE(fullScreen->IsEnabled());
    // Such a desktop always runs full screen, whatever the configuration says.
    EXPECT_TRUE(fullScreen->IsChecked());
    // The pick box spans x 0..100, y 0..50 and z -1..1 around the full-screen box. Each ray starts
    // at z -1010 and runs 20 along z, reaching the menu at -1000, so x 50 hits the box and x 500
    // misses it.
    cBoundingBox area;
    area.SetFromPoints(cVector3(0, 0, -1), cVector3(100, 50, 1));
    cBoxPick boxPick(area);
    fullScreen->GetNode().GetCollisionModel().SetPickSource(&boxPick);
    manager->UpdateHierarchy(&manager->GetRoot());
    cFakeInput input;
    int inputEvents = 0;
    struct cCounter
    {
        int* count;
        void On(cGameObject*) { ++*count; }
    } counter{&inputEvents};
    options->SetEventHandler("on_input", MakeFunctor(&counter, &cCounter::On));

    struct sPress
    {
        float x;
        bool pressed;
        std::vector<std::string> calls;
    };
    const sPress presses[] = {
        {50, true, {"box window_mode_title window_mode_text"}},
        {500, true, {}},     // elsewhere
        {50, false, {}},     // held, not pressed in this frame
    };
    for (const sPress& p : presses)
    {
        // A released frame followed by a pressed one is a press in this frame, and a second
        // pressed frame turns it into a held button.
        input.Frame(false);
        input.Frame(true);
        if (!p.pressed)
            input.Frame(true);
        // The shown menu sits at z -1000.
        manager->SetPickRay(cRay(cVector3(p.x, 25.0f, -1010.0f), cVector3(0.0f, 0.0f, 20.0f)));
        // OnInput returns false in all three cases, and on_input is never fired (checked after the
        // loop). Only the fresh press on the box opens the message.
        EXPECT_FALSE(options->OnInput());
        EXPECT_EQ(backend.Take(), p.calls);
    }
    EXPECT_EQ(inputEvents, 0);
    // The pick source is unhooked because boxPick lives only in this test.
    fullScreen->GetNode().GetCollisionModel().SetPickSource(nullptr);
}

TEST_F(GameOptionsTest, VolumeStepsMoveTheSliderByTenWithinItsRange)
{
    struct sCase
    {
        const char* slider;
        float start;
        const char* button;
        float cur;
        const char* key;
        const char* volume;
    };
    // Each step is ten, clamped to 0..100. For example 95 + 10 becomes 100, giving "1.000000", 5 -
    // 10 becomes 0, and a slider already at 100 stays there.
    const sCase cases[] = {
        {"sound", 95, "plus", 100, "sound_volume", "1.000000"},
        {"sound", 5, "minus", 0, "sound_volume", "0.000000"},
        {"music", 40, "plus", 50, "music_volume", "0.500000"},
        {"music", 100, "plus", 100, "music_volume", "1.000000"},
    };
    Open();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.slider) + " " + c.button);
        Slider(c.slider)->SetCur(c.start);
        Click((std::string(c.slider) + "/" + c.button).c_str());
        EXPECT_FLOAT_EQ(Slider(c.slider)->GetCur(), c.cur);
        EXPECT_EQ(Get(c.key), c.volume);
    }
}

TEST_F(GameOptionsTest, CloseReportsWhichVolumesThePlayerChanged)
{
    struct sCase
    {
        std::vector<const char*> moved;
        std::vector<std::string> sent;
    };
    const sCase cases[] = {
        {{}, {}},
        {{"sound"}, {"options_menu sound_changed"}},
        {{"music"}, {"options_menu music_changed"}},
        {{"sound", "music"}, {"options_menu sound_and_music_changed"}},
    };
    for (const sCase& c : cases)
    {
        // Each case starts from a fresh fixture so that only that case's slider moves count.
        SetUp();
        Open();
        int closes = 0;
        struct cCounter
        {
            int* count;
            // Only calls with a sender are counted.
            void On(cGameObject* sender) { *count += sender != nullptr; }
        } counter{&closes};
        options->SetEventHandler("close", MakeFunctor(&counter, &cCounter::On));
        for (const char* slider : c.moved)
            Slider(slider)->SetCur(10.0f);
        Click("close");
        // Only volumes moved since Show are reported, as one event value, and nothing is sent when
        // neither moved.
        EXPECT_EQ(SentValues(), c.sent);
        // Close starts the disappear state and fires the form's close event once.
        EXPECT_EQ(options->GetState(), cGameForm::STATE_DISAPPEAR);
        EXPECT_EQ(closes, 1);
        TearDown();
    }
}

// A program that is killed after the player changed a setting keeps it: closing the menu writes the files.
TEST_F(GameOptionsTest, ClosingTheMenuWritesTheSettingsToTheirFiles)
{
    Open();
    Box("fullscreen")->Click();
    EXPECT_EQ(backend.Take(), std::vector<std::string>{"reset 1024x768 window=false wide=false"});
    Click("close");
    // The save sees window=false, so the earlier full-screen change reaches the files.
    EXPECT_EQ(backend.Take(), std::vector<std::string>{"save window=false"});
    options->Show();
    options->Hide();
    EXPECT_EQ(backend.Take(), std::vector<std::string>{"save window=false"}) << "however the menu is closed";
}

// The menu shows the cursor choice as it is, whichever of the two boxes holds it.
TEST_F(GameOptionsTest, OpeningTheMenuKeepsTheCursorThePlayerChose)
{
    struct sCase
    {
        const char* hardware;
        const char* system;
    };
    // The three cases cover each box holding the choice and neither holding it.
    const sCase cases[] = {{"false", "true"}, {"true", "false"}, {"false", "false"}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.hardware) + " " + c.system);
        SetUp();
        Set({{"hardware_cursor", c.hardware}, {"system_cursor", c.system}});
        Open();
        // Hiding and showing again must write back the same cursor keys and checks.
        options->Hide();
        options->Show();
        EXPECT_EQ(Get("hardware_cursor"), c.hardware);
        EXPECT_EQ(Get("system_cursor"), c.system);
        EXPECT_EQ(Box("hardware_cursor")->IsChecked(), StringToBool(c.hardware));
        EXPECT_EQ(Box("system_cursor")->IsChecked(), StringToBool(c.system));
        TearDown();
    }
}

TEST_F(GameOptionsTest, CursorBoxesExcludeEachOther)
{
    Set({{"hardware_cursor", "true"}});
    Open();
    // Opening the menu keeps the hardware cursor the hardware box shows.
    EXPECT_EQ(Get("hardware_cursor"), "true");
    EXPECT_TRUE(Box("hardware_cursor")->IsChecked());
    EXPECT_FALSE(Box("system_cursor")->IsChecked());

    // Checking one cursor box clears the other's key and check. Clicking a checked box unchecks
    // it, which leaves both cursors off.
    Box("system_cursor")->Click();
    EXPECT_EQ(Get("system_cursor"), "true");
    EXPECT_EQ(Get("hardware_cursor"), "false");
    EXPECT_FALSE(Box("hardware_cursor")->IsChecked()) << "the box shows the cursor switched off";
    Box("hardware_cursor")->Click();
    EXPECT_EQ(Get("hardware_cursor"), "true");
    EXPECT_EQ(Get("system_cursor"), "false");
    EXPECT_FALSE(Box("system_cursor")->IsChecked());
    Box("hardware_cursor")->Click();
    EXPECT_EQ(Get("hardware_cursor"), "false");
    EXPECT_EQ(Get("system_cursor"), "false");
}

TEST_F(GameOptionsTest, TheCursorManagerFollowsTheCursorBoxesAtOnce)
{
    cCursorManager* cursors = cCursorManager::GetInstance();
    Open();
    Box("system_cursor")->Click();
    EXPECT_TRUE(cursors->IsSystemCursor());
    EXPECT_FALSE(cursors->IsHardwareCursor());
    Box("hardware_cursor")->Click();
    EXPECT_TRUE(cursors->IsHardwareCursor());
    EXPECT_FALSE(cursors->IsSystemCursor());
}

TEST_F(GameOptionsTest, TheColourCursorBoxChoosesBetweenSystemAndHardwareCursor)
{
    Set({{"system_cursor", "true"}});
    Open(kColorCursorScene);
    // The colour cursor box shows checked while system_cursor is true, and a click swaps that for
    // the hardware cursor.
    EXPECT_TRUE(Box("color_cursor")->IsChecked());
    EXPECT_EQ(Get("hardware_cursor"), "false");
    Box("color_cursor")->Click();
    EXPECT_EQ(Get("hardware_cursor"), "true");
    EXPECT_EQ(Get("system_cursor"), "false");
}

TEST_F(GameOptionsTest, HelpAndBackFireTheFormsEventsAndTellAFriendCloses)
{
    Open();
    std::vector<std::string> fired;
    struct cNamed
    {
        std::string name;
        std::vector<std::string>* log;
        void On(cGameObject*) { log->push_back(name); }
    } help{"help", &fired}, back{"back", &fired}, close{"close", &fired};
    options->SetEventHandler("help", MakeFunctor(&help, &cNamed::On));
    options->SetEventHandler("back_to_mmenu", MakeFunctor(&back, &cNamed::On));
    options->SetEventHandler("close", MakeFunctor(&close, &cNamed::On));
    Click("help");
    Click("to_main_menu");
    // Tell a friend reports itself, fires the close event and starts the disappear state.
    Click("links/tell_a_friend");
    EXPECT_EQ(fired, (std::vector<std::string>{"help", "back", "close"}));
    EXPECT_EQ(SentValues(), std::vector<std::string>{"options_menu tell_a_friend"});
    EXPECT_EQ(options->GetState(), cGameForm::STATE_DISAPPEAR);
}

TEST_F(GameOptionsTest, SupportReportsAndOpensTheLocalizedAddress)
{
    TempDir texts;
    LoadTexts(texts.Write("texts.xml", R"(<root><group><list name="texts"><group name="common">
        <group name="default"><group name="tell_a_friend">
        <phrase name="support" text="https://frostmarrowbay.example/support"/></group></group>
        </group></list></group></root>)")
                  .string());
    cOpenerRecorder opener;
    Open();
    Click("links/support");
    Click("links/subscribe");
    Click("gc_of");
    // Each link reports its own event, and gc_of is still clicked although the scene creates it
    // invisible.
    EXPECT_EQ(SentValues(), (std::vector<std::string>{"options_menu support", "Support tapped ",
                                                      "promo newsletter", "options_menu gc_of"}));
    const std::string link = "https://frostmarrowbay.example/support";
    // The argument is the link's length plus one for the newline the recording ends with.
    EXPECT_EQ(opener.Opened(link.size() + 1), link + "\n");
}

TEST_F(GameOptionsTest, TheGamesTextsHoldEveryTextTheMenuShows)
{
    // The game's English texts must define every label and message the menu shows.
    LoadTexts(std::string(FM_SOURCE_DIR "/content/localization.en/texts.xml"));
    for (const char* key : {"options/labels/title", "options/labels/fullscreen", "options/labels/widescreen",
                            "options/labels/sound", "options/labels/music", "options/labels/hardware_cursor",
                            "options/labels/system_cursor", "options/labels/low_quality", "options/labels/close",
                            "options/labels/support", "window_mode_title", "window_mode_text"})
        EXPECT_FALSE(cTextManager::GetInstance()->GetText(key).empty()) << key;
    const std::u16string& support = cTextManager::GetInstance()->GetText("tell_a_friend/support");
    EXPECT_EQ(support.rfind(u"https://", 0), 0u);
}

TEST_F(GameOptionsTest, TheGamesSceneDrivesTheSettingsThroughTheRealControls)
{
    // The game's content becomes the current directory so that "data" resolves there. The scene
    // then builds real slider and check box kinds.
    PushCurrentDirectory(std::string(FM_SOURCE_DIR "/content"));
    cResourceManager::GetInstance()->AddResourceFile("data");
    options = new cGameOptions("options", &manager->GetRoot(), &backend);
    manager->Update(0.0f);
    options->Show();
    cGameObject* sound = options->FindByPath("window_options/sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_STREQ(sound->GetTypeName(), "slider");
    // The real slider shows the 0.7 volume as 70, and one plus step gives 80 and 0.8.
    EXPECT_EQ(sound->GetPropertyString("cur"), "70");
    EXPECT_EQ(options->FindByPath("window_options/fullscreen")->GetPropertyString("checked"), "false");
    options->FindByPath("window_options/sound/plus")->FireEvent("on_click");
    EXPECT_EQ(sound->GetPropertyString("cur"), "80");
    EXPECT_EQ(Get("sound_volume"), "0.800000");
    options->FindByPath("window_options/low_quality")->SetProperty("checked", "true");
    EXPECT_EQ(Get("video.width"), "800");
    // The default configuration is windowed, so checking low quality through the property makes
    // the same five backend calls as the windowed case above.
    EXPECT_EQ(backend.Take().size(), 5u);
    PopCurrentDirectory();
}

TEST_F(GameOptionsTest, AMissingSceneLeavesAMenuWithoutControls)
{
    options = new cGameOptions("no_such_scene", &manager->GetRoot(), &backend);
    manager->Update(0.0f);
    options->Show();
    // Without a scene the menu has no children, yet it still becomes the modal top and makes no
    // backend calls.
    EXPECT_TRUE(options->GetChildren().IsEmpty());
    EXPECT_EQ(manager->GetModalTop(), options);
    EXPECT_TRUE(backend.calls.empty());
}

} // namespace
