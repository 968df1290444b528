#include "engine/app/shell/cGameInterface.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/sound/movie/cMoviePlayer.h"
#include "platform/window/cInputSystem.h"
#include "tests/graphics/textures/TestImages.h"
#include "tests/support/XWindowCommands.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>
#include <string>

namespace {

constexpr float kStep = 1.0f / 30.0f;

// The frame loop's client: a fixed movie-time step per frame, whatever the wall clock did, and the scene drawn
// under the game's camera.
class cMovieGame : public cGameInterface
{
public:
    bool CanRender() override { return cGraphics::GetInstance()->IsDeviceReady(); }
    bool Update(float) override
    {
        GetSceneManager()->Update(kStep);
        ++frames;
        if (onFrame)
            onFrame(frames);
        return true;
    }
    void PausedTick() override {}
    void Render() override
    {
        cGraphics* graphics = cGraphics::GetInstance();
        graphics->BeginFrame();
        GetSceneManager()->Render();
        graphics->EndFrame();
    }

    int frames = 0;
    std::function<void(int)> onFrame;
};

int ChannelDistance(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 24; shift += 8)
        largest = std::max(largest, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return largest;
}

// The picture in the frame texture when the window was read: 0xRRGGBB texels, row by row from the top.
struct sPicture
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> texels;
};

sPicture CopyPicture(cDirectXTexture& frame)
{
    sPicture picture{frame.GetWidth(), frame.GetHeight(), {}};
    uint32_t pitch = 0, height = 0;
    const auto* bits = static_cast<const uint8_t*>(frame.Lock(&pitch, &height));
    for (uint32_t v = 0; v < picture.height; ++v)
        for (uint32_t u = 0; u < picture.width; ++u)
        {
            const uint8_t* texel = bits + size_t(v) * pitch + size_t(u) * 4;
            picture.texels.push_back((uint32_t(texel[2]) << 16) | (uint32_t(texel[1]) << 8) | texel[0]);
        }
    frame.Unlock();
    return picture;
}

// The picture's colour at the texel under window pixel (x, y) of the sample scene's screen: 1024 x 576 units from
// (0, 96), the texture's top row at the screen's top edge (window row 96).
uint32_t ExpectedPicture(const sPicture& picture, int x, int y)
{
    const auto u = static_cast<uint32_t>((x + 0.5f) / 1024.0f * float(picture.width));
    const auto v = static_cast<uint32_t>((y - 96 + 0.5f) / 576.0f * float(picture.height));
    return picture.texels[size_t(v) * picture.width + u];
}

// Pixels of the window rows [top, bottom) that differ clearly from the movie's picture there (filtering blurs the
// picture's sharp edges a little: those differ by less).
int PixelsOffThePicture(const cWindowImage& image, const sPicture& picture, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 8; x < 1016; ++x)
            if (ChannelDistance(image.At(x, y), ExpectedPicture(picture, x, y)) > 64)
                ++count;
    return count;
}

// Pixels of the window rows [top, bottom) brighter than mid grey.
int BrightPixels(const cWindowImage& image, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x)
            if (ChannelDistance(image.At(x, y), 0) > 128)
                ++count;
    return count;
}

// The graphics driver stays loaded until the process ends, as it does in the game: unloaded at the end of the test,
// the allocations it keeps for the process's life would show as leaks without a name (the leak check's list of
// system libraries could not know them).
void KeepGraphicsDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"_dri.so", "gallium", "mesa", "LLVM"})
                if (name.find(part) != std::string::npos)
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// For a person to look at: FM_TEST_SCREENSHOTS names a folder that receives the capture as a PNG.
void KeepScreenshot(const cWindowImage& image, const std::string& name)
{
    const char* folder = std::getenv("FM_TEST_SCREENSHOTS");
    if (!folder)
        return;
    std::vector<uint32_t> argb(image.pixels.size());
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xff000000u | image.pixels[i];
    const std::vector<uint8_t> png = test_images::Encode(test_images::eFileKind::Png, argb, uint32_t(image.width),
                                                         uint32_t(image.height));
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// The content's movie sample in a real window on a private X server, read back from the server as a screenshot:
// the window shows the decoded picture where the screen is, and the subtitle line of the moment over its lower
// part.
TEST(MoviePlayerUnderX, ThePlayingSampleShowsItsPictureAndItsSubtitle)
{
    XvfbServer display;
    ASSERT_TRUE(display.Start()) << display.Error();
    unsetenv("SDL_VIDEODRIVER");
    SingletoneBase::DestroyAll();
    cInputSystem::Get().Reset();
    PushCurrentDirectory(FM_SOURCE_DIR "/content");

    cWin32Application* app = cWin32Application::GetInstance();
    cStartParams params;
    params.singleInstance = false;
    ASSERT_TRUE(app->CreateMainWindow(params, "fmb", "Movie test"));
    const unsigned long window = FindWindowByTitle(display.Display(), "Movie test", 20.0);
    ASSERT_NE(window, 0u);
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetScreenRect(0, 0, 1024, 768);
    cTextManager::GetInstance();
    InitMoviePlayer("", 0.0f);
    cResourceManager::GetInstance()->AddResourceFile("data");
    cResourceManager::GetInstance()->AddResourceFile("localization.en");
    ASSERT_TRUE(graphics->CreateDevice(cVideoMode{0, 0, 1024, 768, 32, 0, false, false}));
    KeepGraphicsDriverLoaded();
    ASSERT_EQ(CreateGraphicsText()->AddFont(0, "main_font"), 0);
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
    cSceneManager* scene = GetSceneManager();
    MakeDefaultGameCamera(scene->GetScreenCamera());

    cGameObject* sample = nullptr;
    {
        const cSceneTreeHandle source("movie_sample");
        ASSERT_TRUE(source && source->GetScene());
        sample = scene->CreateObjectFromNode(&source->GetScene()->GetRoot(), &scene->GetRoot());
    }
    ASSERT_NE(sample, nullptr);
    auto* player = dynamic_cast<cMoviePlayer*>(sample->FindChild("movie"));
    ASSERT_NE(player, nullptr);
    sample->PlayAnimation("movie_sample");
    ASSERT_TRUE(sample->IsAnimationPlaying("movie_sample"));

    // 1.2 s of movie time: the first line (0.5 s to 2 s) is shown whole.
    cWindowImage image;
    sPicture picture;
    bool captured = false;
    cMovieGame game;
    game.onFrame = [&](int frame) {
        if (frame != 36)
            return;
        // The window shows the last frame drawn; the frame texture still holds its picture.
        captured = CaptureWindow(display.Display(), window, image);
        if (cDirectXTexture* texture = player->GetMovieDrawable().GetPlayback().GetFrameTexture())
            picture = CopyPicture(*texture);
        app->Quit();
    };
    app->RunGame(&game);
    ASSERT_TRUE(captured);
    KeepScreenshot(image, "movie_player.png");
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 768);
    EXPECT_EQ(player->GetMovieDrawable().GetShownSubtitle(), 0);
    EXPECT_TRUE(player->IsAnimationPlaying("movie_sample"));

    ASSERT_EQ(picture.width, 256u);
    // The screen (window rows 96 to 671) is the picture, texel for texel, within filtering: less than one pixel
    // in a hundred differs clearly (the sharp edges of the hill and the snow flakes).
    EXPECT_LT(PixelsOffThePicture(image, picture, 96, 672), 1008 * 576 / 100);
    // The subtitle line stands in the dark band below the picture, 40 units over the window's bottom (its letters
    // reach up from window row 728); the band above the picture holds nothing.
    EXPECT_GT(BrightPixels(image, 690, 735), 400);
    EXPECT_EQ(BrightPixels(image, 0, 90), 0);
    EXPECT_EQ(BrightPixels(image, 735, 768), 0);

    delete sample;
    SingletoneBase::DestroyAll();
    cInputSystem::Get().Reset();
    PopCurrentDirectory();
}

} // namespace
