#pragma once

#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/support/TestText.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

// Screens the preview hook (FROSTMARROWBAY_PREVIEW_PANEL) shows on their own, one after the other: the first once
// loading is done, each next after Tab; and whether the places of a screen where a picture belongs show one.
namespace PreviewScreens {

// A screen's pixels once its log line is there, and the screens a Tab brings (each Tab given a click's frames to
// show).
constexpr double kPicturesSeconds = 60.0;

// A place of a screen where a picture belongs, in the logical screen (1024 by 768, y up): its centre and half size.
struct sPicture
{
    const char* what;
    double x, y, halfWidth, halfHeight;
};

// A place whose mean colour tells the screen from the one before it (which may still be fading out), within
// kSignTolerance in each channel.
struct sSign
{
    sPicture place;
    ScreenPixels::sRgb mean;
};

constexpr int kSignTolerance = 30;

// A screen the hook shows, the line its log states then, the pictures it shows and the signs that it is the one.
struct sScreen
{
    const char* preview;
    const char* line;
    std::vector<sPicture> pictures;
    std::vector<sSign> signs = {};
};

inline ScreenPixels::sArea AreaOf(const sPicture& place)
{
    return ScreenPixels::AreaAround(place.x, place.y, place.halfWidth, place.halfHeight);
}

// The hook's value: every screen's preview, in order.
inline std::string PreviewList(const std::vector<sScreen>& screens)
{
    std::string list;
    for (const sScreen& screen : screens)
        list.append(list.empty() ? "" : ",").append(screen.preview);
    return list;
}

// The faults of the screen's picture places, one a line; empty when each holds a picture.
inline std::string Faults(const cWindowImage& image, const sScreen& screen)
{
    std::string faults;
    for (const sPicture& picture : screen.pictures)
    {
        const std::string fault = ScreenPixels::PictureFault(image, AreaOf(picture), picture.what);
        if (!fault.empty())
            faults += fault + "\n";
    }
    for (const sSign& sign : screen.signs)
    {
        const ScreenPixels::sRgb mean = ScreenPixels::MeanOf(image, AreaOf(sign.place));
        if (std::abs(mean.r - sign.mean.r) > kSignTolerance || std::abs(mean.g - sign.mean.g) > kSignTolerance ||
            std::abs(mean.b - sign.mean.b) > kSignTolerance)
            faults += std::string(sign.place.what) + ": another screen's colour " + std::to_string(mean.r) + ", " +
                      std::to_string(mean.g) + ", " + std::to_string(mean.b) + "\n";
    }
    return faults;
}

// Empty once a frame begun after the call shows the screen's pictures; else the faults of the last one, which stays
// in `image`.
inline std::string WaitForPictures(TitledWindow& window, const sScreen& screen, cWindowImage& image)
{
    std::string faults = "no frame after the screen's line";
    window.WaitForFrame(image, kPicturesSeconds, [&] {
        faults = Faults(image, screen);
        return faults.empty();
    }, std::chrono::milliseconds(250));
    return faults;
}

// Starts the game with the hook listing the screens and brings each in turn; `look` gets each screen once its log
// line is there. Fatal failures end the run (check HasFatalFailure after it).
template <class Look>
void ShowEach(const cContentGame& content, const std::vector<sScreen>& screens, Look look)
{
    ChildProcess::Options options = GameProcessOptions(content.display, content.root, "stderr.txt");
    options.environment.emplace_back("FROSTMARROWBAY_PREVIEW_PANEL=").append(PreviewList(screens));
    ChildProcess game(options);
    ASSERT_TRUE(game.Started());
    TitledWindow window(content.display.Display(), kGameTitle, &game);
    ASSERT_TRUE(window.Find(kGameStartSeconds)) << "waited for the game's window\n" << content.Log();
    const auto shownSoFar = [&] { return CountOf(content.Log(), "shows on its own"); };
    for (size_t step = 0; step < screens.size(); ++step)
    {
        const sScreen& screen = screens[step];
        SCOPED_TRACE(screen.preview);
        if (step == 0)
        {
            ASSERT_TRUE(WaitForFileText(content.LogPath(), screen.line, kGameStartSeconds)) << content.Log();
        }
        else
        {
            // One Tab at a time, each given time to show: a second Tab to the same screen would skip the next one.
            ASSERT_TRUE(WaitUntil(kPicturesSeconds, [&] {
                return window.Key("Tab") &&
                       window.WaitForAnswer([&] { return shownSoFar() > step; }, ButtonClicks::kClickAnswerFrames);
            })) << "waited after Tab for: " << screen.line << "\n" << content.Log();
        }
        ASSERT_NE(content.Log().find(screen.line), std::string::npos) << "another screen showed instead\n"
                                                                      << content.Log();
        look(screen, window);
    }
    game.Kill();
}

} // namespace PreviewScreens
