#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cOkMessageBox.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/level/cLevel.h"
#include "tests/gamekit/cShippedLocation.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ContentLinks.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>

namespace {

std::string ShippedScene(const std::string& location)
{
    return ReadWholeFile(std::string(FM_SOURCE_DIR "/content/data/scenes/") + location + ".rscene");
}

// The location's scene with every placement in it (the field's too) written as twelve times 1e38.
std::string EveryPlacementPastTheFloats(const std::string& location)
{
    std::string local = "local=\"1e38";
    for (int i = 1; i < 12; ++i)
        local += " 1e38";
    return std::regex_replace(ShippedScene(location), std::regex("local=\"[^\"]*\""), local + "\"");
}

// The location's scene with its field's width and height written as given.
std::string FieldSized(const std::string& location, const std::string& width, const std::string& height)
{
    return std::regex_replace(ShippedScene(location),
                              std::regex("(<geometry name=\"field\"[^>]*) width=\"[^\"]*\" height=\"[^\"]*\""),
                              "$1 width=\"" + width + "\" height=\"" + height + "\"");
}

// A location's script or scene damaged in the game's content, the location started as the map starts it: the level
// would show an empty resort that no goal can ever end (or a field no tourist can walk), so the log names the file
// and the player goes back with a message; the game goes on.
TEST(DamagedLocationPlayTest, ALocationThatCouldNeverEndIsLeftWithAMessageNamingTheFile)
{
    struct sCase
    {
        const char* location;
        std::optional<std::string> text; // none: the file is gone
        const char* cause;
        // The damaged file below the content folder; the location's script when none is given.
        std::string file = {};
    };
    const sCase cases[] = {
        {"location7", "", "location7.lua is empty"},
        {"location23", "", "location23.lua is empty"},
        {"location40", "", "location40.lua is empty"},
        {"location7", std::nullopt, "its script location7.lua is missing"},
        {"location7", "-- every line lost but this comment\n", "location7.lua set no goals"},
        {"location7", "function Initialize() end", "location7.lua set no goals"},
        {"location7", "function Initialize( end", "location7.lua did not run to its end"},
        {"location7", EveryPlacementPastTheFloats("location7"),
         "/data/scenes/location7.rscene has cells of inf by inf (40 by 40 in its model)",
         "data/scenes/location7.rscene"},
        {"location7", FieldSized("location7", "0", "16"),
         "/data/scenes/location7.rscene has a width of \"0\", no whole number from 1 to 16384",
         "data/scenes/location7.rscene"},
        {"location7", FieldSized("location7", "nan", "16"),
         "/data/scenes/location7.rscene has a width of \"nan\", no whole number from 1 to 16384",
         "data/scenes/location7.rscene"},
        {"location7", FieldSized("location7", "24", "-16"),
         "/data/scenes/location7.rscene has a height of \"-16\", no whole number from 1 to 16384",
         "data/scenes/location7.rscene"},
        {"location7", FieldSized("location7", "24", "16385"),
         "/data/scenes/location7.rscene has a height of \"16385\", no whole number from 1 to 16384",
         "data/scenes/location7.rscene"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.location) + ": " + c.cause);
        TempDir folder;
        const std::string file = c.file.empty() ? std::string("data/scripts/") + c.location + ".lua" : c.file;
        LinkFolderWith(FM_SOURCE_DIR "/content", folder.Path(), {{file, c.text.value_or("")}});
        if (!c.text)
            std::filesystem::remove(folder.Path() / file);
        cShippedLocation location;
        location.SetContentFolder(folder.Str());
        testing::internal::CaptureStderr();
        const bool playable = location.Start(c.location, true);
        cOkMessageBox* box = GetOkMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsBusy()) << "the box tells the player";
        location.GetKit().StepFrames(120);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(playable);
        EXPECT_EQ(CountOf(log, std::string("The location \"") + c.location + "\" could never be completed: "), 1u)
            << log;
        EXPECT_EQ(CountOf(log, std::string(c.cause) + "; the player goes back to the map"), 1u) << log;
        EXPECT_EQ(cLevel::GetCurrent(), nullptr) << "the level went";
    }
}

// The same start with the shipped script: the level stays and nothing is said of it.
TEST(DamagedLocationPlayTest, TheShippedLocationStaysWithoutAWord)
{
    cShippedLocation location;
    testing::internal::CaptureStderr();
    const bool playable = location.Start("location7", true);
    ASSERT_NE(GetOkMessageBox(), nullptr);
    EXPECT_FALSE(GetOkMessageBox()->IsBusy());
    location.GetKit().StepFrames(120);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(playable);
    EXPECT_EQ(CountOf(log, "could never be completed"), 0u) << log;
    EXPECT_NE(cLevel::GetCurrent(), nullptr);
}

// The location's settings offer building types the configuration lacks: the log names the file and each type,
// the rest are offered and the level plays on.
TEST(DamagedLocationPlayTest, OfferedTypesThatDoNotExistAreNamedAndTheLevelPlaysOn)
{
    const std::string settings = "data/location7_settings.xml";
    std::string text = ReadWholeFile(std::string(FM_SOURCE_DIR "/content/") + settings);
    const std::string shipped = "<building name=\"hotel_button_0\"/>";
    const size_t at = text.find(shipped);
    ASSERT_NE(at, std::string::npos) << "the shipped settings no longer offer the hut";
    text.insert(at, "<building name=\"nope_9\"/><building name=\"\"/>");
    TempDir folder;
    LinkFolderWith(FM_SOURCE_DIR "/content", folder.Path(), {{settings, text}});
    cShippedLocation location;
    location.SetContentFolder(folder.Str());
    testing::internal::CaptureStderr();
    const bool playable = location.Start("location7", true) && location.WaitForGoals(0.1f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(playable);
    for (const char* type : {"\"nope_9\"", "\"\""})
        EXPECT_EQ(CountOf(log, std::string("location7_settings.xml: available_building_types/building name ") + type +
                                   " is no building type; it is not offered"),
                  1u)
            << type << "\n" << log;
    EXPECT_TRUE(cBuildingLibrary::GetInstance()->IsBuildingOpened("hotel_button_0")) << "the rest are offered";
}

} // namespace
