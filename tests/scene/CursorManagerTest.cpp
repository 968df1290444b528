#include "engine/app/shell/cWin32Application.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/cConfig.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceInfo.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/textures/TextureResourceKinds.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "platform/gpu/GpuTypes.h"
#include "tests/app/FakePlatform.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Stand-ins for cursors the window shows: only their addresses are compared, SDL never sees them.
char g_arrowTag;
char g_roadTag;
SDL_Cursor* const kArrow = reinterpret_cast<SDL_Cursor*>(&g_arrowTag);

// The window records the cursor it was given; its standard arrow is a distinct value.
class cCursorWindow : public FakeWindow
{
public:
    using FakeWindow::FakeWindow;
    SDL_Cursor* GetArrowCursor() override { return kArrow; }
};

class CursorManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        double* now = &m_now;
        cWin32Application::GetInstance()->UsePlatform(std::make_unique<cCursorWindow>(&record),
                                                      std::make_unique<FakeClock>(now));
        record.cursor = reinterpret_cast<SDL_Cursor*>(&g_roadTag); // anything but the values under test
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    cCursorManager* Cursors() { return cCursorManager::GetInstance(); }
    // Two software cursors, the second without an offset of its own.
    void AddSoftwareCursors()
    {
        Cursors()->AddCursor("cursor", "cursor_model");
        Cursors()->AddCursor("road", "road_model");
        Cursors()->SetCursorOffset("cursor", 3.0f, -4.0f, 0.0f);
    }

    FakeWindow::Record record;
    double m_now = 0.0;
};

TEST_F(CursorManagerTest, RequestsApplyAtTheNextUpdateAndUnknownNamesKeepTheDrawnCursor)
{
    AddSoftwareCursors();
    cCursorManager* cursors = Cursors();
    EXPECT_EQ(cursors->GetCurrentMesh(), nullptr);
    EXPECT_EQ(cursors->GetCurrentOffset(), cVector3(0.0f, 0.0f, 0.0f)); // no offset applied yet

    cursors->SetCursor("cursor");
    EXPECT_EQ(cursors->GetCurrentName(), "");
    cursors->Update(0.0f);
    EXPECT_EQ(cursors->GetCurrentName(), "cursor");
    const cMesh* arrowMesh = cursors->GetCurrentMesh();
    ASSERT_NE(arrowMesh, nullptr);
    EXPECT_EQ(cursors->GetCurrentOffset(), cVector3(3.0f, -4.0f, 0.0f));

    // "road" has a mesh but no offset: the offset of the cursor before stays.
    cursors->SetCursor("road");
    cursors->Update(0.0f);
    EXPECT_NE(cursors->GetCurrentMesh(), arrowMesh);
    EXPECT_EQ(cursors->GetCurrentOffset(), cVector3(3.0f, -4.0f, 0.0f));
    const cMesh* roadMesh = cursors->GetCurrentMesh();

    // A name without a mesh becomes current, but the road keeps being drawn.
    cursors->SetCursor("demolish");
    cursors->Update(0.0f);
    EXPECT_EQ(cursors->GetCurrentName(), "demolish");
    EXPECT_EQ(cursors->GetCurrentMesh(), roadMesh);
}

TEST_F(CursorManagerTest, TheSoftwareCursorIsPlacedAtTheMousePointPlusItsHotSpot)
{
    AddSoftwareCursors();
    cCursorManager* cursors = Cursors();
    cursors->SetCursor("cursor");
    cursors->Update(0.0f);
    const cVector3 at = cursors->GetCursorPosition(100.0f, 50.0f);
    EXPECT_FLOAT_EQ(at.z, -5.0f);
    // The hot spot shifts the drawn cursor by its offset.
    cursors->SetCursorOffset("cursor2", 0.0f, 0.0f, 0.0f);
    cursors->AddCursor("cursor2", "cursor_model");
    cursors->SetCursor("cursor2");
    cursors->Update(0.0f);
    const cVector3 plain = cursors->GetCursorPosition(100.0f, 50.0f);
    EXPECT_FLOAT_EQ(at.x - plain.x, 3.0f);
    EXPECT_FLOAT_EQ(at.y - plain.y, -4.0f);
}

TEST_F(CursorManagerTest, ShowSetsTheWindowCursorOfEachMode)
{
    cCursorManager* cursors = Cursors();
    SDL_Cursor* const hardware = reinterpret_cast<SDL_Cursor*>(&g_roadTag);
    // The manager frees what it keeps, so the test keeps only empty cursors in it and checks a real one below.
    cursors->AddHardwareCursor("cursor", nullptr);
    cursors->SetCursor("cursor");
    cursors->Update(0.0f);

    struct Case
    {
        bool hardware;
        bool system;
        bool visible;
        SDL_Cursor* expected;
    };
    const Case cases[] = {
        {false, false, true, nullptr}, // software: the window shows none, the game draws its own
        {false, false, false, nullptr},
        {false, true, true, kArrow}, // system arrow
        {false, true, false, nullptr},
        {true, false, true, nullptr}, // the hardware cursor of "cursor" is empty: hidden
        {true, true, false, nullptr},
    };
    for (const Case& c : cases)
    {
        cursors->SetHardwareCursor(c.hardware);
        cursors->SetSystemCursor(c.system);
        record.cursor = hardware;
        cursors->Show(c.visible);
        EXPECT_EQ(record.cursor, c.expected) << c.hardware << c.system << c.visible;
        EXPECT_EQ(cursors->IsVisible(), c.visible);
    }
}

TEST_F(CursorManagerTest, HardwareModeShowsTheArrowForANameWithoutAHardwareCursor)
{
    cCursorManager* cursors = Cursors();
    cursors->AddHardwareCursor("cursor", nullptr);
    cursors->SetHardwareCursor(true);
    cursors->SetCursor("road");
    cursors->Update(0.0f);
    EXPECT_EQ(record.cursor, kArrow);
    cursors->SetCursor("cursor");
    cursors->Update(0.0f);
    EXPECT_EQ(record.cursor, nullptr); // the empty hardware cursor hides the pointer
}

TEST_F(CursorManagerTest, SwitchingHardwareModeDropsAPendingRequest)
{
    AddSoftwareCursors();
    cCursorManager* cursors = Cursors();
    cursors->SetCursor("cursor");
    cursors->Update(0.0f);
    cursors->SetCursor("road");
    cursors->SetHardwareCursor(true);
    EXPECT_EQ(cursors->GetRequestedName(), "cursor");
    cursors->Update(0.0f);
    EXPECT_EQ(cursors->GetCurrentName(), "cursor");

    // Setting the same mode again changes nothing, the request stays.
    cursors->SetCursor("road");
    cursors->SetHardwareCursor(true);
    EXPECT_EQ(cursors->GetRequestedName(), "road");
}

TEST_F(CursorManagerTest, TheConfigurationKeysHoldTheModes)
{
    cConfig* config = cConfig::GetInstance();
    config->SetText("system_cursor", "1"); // read before the manager binds the key
    cCursorManager* cursors = Cursors();
    EXPECT_TRUE(cursors->IsSystemCursor());
    EXPECT_FALSE(cursors->IsHardwareCursor());

    config->SetText("hardware_cursor", "true");
    EXPECT_TRUE(cursors->IsHardwareCursor());
    config->SetText("system_cursor", "no");
    EXPECT_FALSE(cursors->IsSystemCursor());

    cursors->SetSystemCursor(true);
    EXPECT_EQ(config->GetText("system_cursor"), "true");
    EXPECT_EQ(config->GetText("hardware_cursor"), "true");
}

// The start shows the game's own cursor at once in the mode the player left: the drawn arrow with both modes
// off, the game's colour cursor in hardware mode, the system arrow in system mode; a first start gets hardware.
TEST_F(CursorManagerTest, TheStartShowsTheGamesCursorInTheModeThePlayerChose)
{
    struct sCase
    {
        const char* hardwareKey; // null: not in the configuration
        const char* systemKey;
        bool hardwareMode;
        bool systemMode;
        SDL_Cursor* window; // the hardware cursor of "cursor" is kept empty: the manager frees what it keeps
    };
    const sCase cases[] = {
        {"false", "false", false, false, nullptr},
        {"true", "false", true, false, nullptr},
        {"false", "true", false, true, kArrow},
        {nullptr, nullptr, true, false, nullptr},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.hardwareKey ? c.hardwareKey : "none");
        SetUp();
        if (c.hardwareKey)
        {
            cConfig::GetInstance()->SetText("hardware_cursor", c.hardwareKey);
            cConfig::GetInstance()->SetText("system_cursor", c.systemKey);
        }
        AddSoftwareCursors();
        Cursors()->AddHardwareCursor("cursor", nullptr);
        Cursors()->StartCursor("cursor");
        EXPECT_EQ(Cursors()->IsHardwareCursor(), c.hardwareMode);
        EXPECT_EQ(Cursors()->IsSystemCursor(), c.systemMode);
        EXPECT_EQ(Cursors()->GetCurrentName(), "cursor");
        EXPECT_NE(Cursors()->GetCurrentMesh(), nullptr) << "the drawn arrow is ready from the first frame";
        EXPECT_TRUE(Cursors()->IsVisible());
        EXPECT_EQ(record.cursor, c.window);
        TearDown();
    }
}

TEST_F(CursorManagerTest, ActivationTogglesTheArrowOnlyForTheSoftwareCursor)
{
    cCursorManager* cursors = Cursors();
    cWin32Application* application = cWin32Application::GetInstance();
    application->BroadcastActive(false);
    EXPECT_EQ(record.cursor, kArrow);
    application->BroadcastActive(true);
    EXPECT_EQ(record.cursor, nullptr);

    cursors->SetSystemCursor(true);
    cursors->Show(true);
    application->BroadcastActive(false);
    application->BroadcastActive(true);
    EXPECT_EQ(record.cursor, kArrow);
}

TEST_F(CursorManagerTest, AnUnreadableCursorImageKeepsAnEmptyCursorWithALogLine)
{
    cCursorManager* cursors = Cursors();
    cursors->LoadHardwareCursor("cursor", "no_such_image", 0, 0);
    cursors->SetHardwareCursor(true);
    cursors->SetCursor("cursor");
    cursors->Update(0.0f);
    EXPECT_EQ(record.cursor, nullptr);

    cDecodedImage wrongFormat;
    ASSERT_TRUE(wrongFormat.Allocate(4, 4, D3DFMT_X8R8G8B8));
    EXPECT_EQ(cCursorManager::CreateColorCursor(wrongFormat, 0, 0), nullptr);
}

TEST_F(CursorManagerTest, AColourCursorIsMadeFromAnImageWithItsHotSpotInside)
{
    cDecodedImage image;
    ASSERT_TRUE(image.Allocate(8, 8, D3DFMT_A8R8G8B8));
    // Colour cursors need a real video driver: a private X server.
    XvfbServer display;
    ASSERT_TRUE(display.Start()) << display.Error();
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Cursor* cursor = cCursorManager::CreateColorCursor(image, 40, -3); // the hot spot is clamped inside
    ASSERT_NE(cursor, nullptr) << SDL_GetError();
    Cursors()->AddHardwareCursor("cursor", cursor);
    Cursors()->SetHardwareCursor(true);
    Cursors()->SetCursor("cursor");
    Cursors()->Update(0.0f);
    EXPECT_EQ(record.cursor, cursor);
    SingletoneBase::DestroyAll(); // frees the cursor
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(CursorManagerTest, TheContentArrowBecomesTheHardwareCursor)
{
    RegisterTextureResourceKinds();
    std::ifstream file(std::string(FM_SOURCE_DIR) + "/content/data/textures/cursor_arrow.png", std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(png.empty());
    cResourceInfo info;
    auto* stream = new cMemoryStream();
    stream->Write(png.data(), uint32_t(png.size()));
    info.SetStream(stream);
    std::unique_ptr<cResource> image(cResourceManager::GetInstance()->CreateResourceByExtension("png", "cursor_arrow", info));
    ASSERT_NE(image, nullptr);
    image->RegisterName();

    XvfbServer display;
    ASSERT_TRUE(display.Start()) << display.Error();
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Cursors()->LoadHardwareCursor("cursor", "cursor_arrow", 1, 1); // the arrow's tip
    Cursors()->SetHardwareCursor(true);
    Cursors()->SetCursor("cursor");
    Cursors()->Update(0.0f);
    EXPECT_NE(record.cursor, nullptr) << "the content image made a colour cursor";
    EXPECT_NE(record.cursor, kArrow);
    EXPECT_NE(record.cursor, reinterpret_cast<SDL_Cursor*>(&g_roadTag));
    image->UnregisterName();
    image.reset();
    SingletoneBase::DestroyAll();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
