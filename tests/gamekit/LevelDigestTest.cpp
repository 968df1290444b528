#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/panel/PanelFunctions.h"
#include "game/level/cLevel.h"
#include "tests/gamekit/cLevelDigest.h"
#include "tests/gamekit/cShippedLocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Every shipped location's digest after the run below. A change of behaviour changes a digest: when the change is
// meant, its line here is updated (tests/gamekit/README.md); a new location fails until its line is added.
const std::map<std::string, std::string> kLocationDigests = {
    {"location1", "bb3a15fcc2d7f672"},
    {"location2", "c5cc2888204c5b94"},
    {"location3", "68fd539199706f9c"},
    {"location4", "860fd5c2541f95d7"},
    {"location5", "a3483f08284d124c"},
    {"location6", "9c2a3181cca08211"},
    {"location7", "828fa5f1876d1006"},
    {"location8", "59e4690e3a654a42"},
    {"location9", "e079d753da06cf65"},
    {"location10", "2c1748885ea60d87"},
    {"location11", "5a3335b80dedcf23"},
    {"location12", "4408275a96d18067"},
    {"location13", "6e2cddc20df28a6b"},
    {"location14", "b4595452a01d2350"},
    {"location15", "175551d9350e0411"},
    {"location16", "41b6777a28323263"},
    {"location17", "f61a5414dfbde779"},
    {"location18", "8061b18314b530c9"},
    {"location19", "a12960cf947d7b15"},
    {"location20", "1f668335945a16a3"},
    {"location21", "45fdada8f475a1b6"},
    {"location22", "84c9a3ab14f8864d"},
    {"location23", "7d78453342dae561"},
    {"location24", "d91711b05e8d2725"},
    {"location25", "03771f948e63bbe9"},
    {"location26", "ece75dba4e9f2579"},
    {"location27", "8503e45da568897b"},
    {"location28", "3fa5e1154c0077ae"},
    {"location29", "c1951d1b7e68ce2a"},
    {"location30", "572df2ed68acb5e6"},
    {"location31", "944b25f437d4e548"},
    {"location32", "3d38339563c3856f"},
    {"location33", "594ff4280db4c279"},
    {"location34", "d767ec0315ab1380"},
    {"location35", "306c94f927ec4412"},
    {"location36", "269baed57dcc1fe9"},
    {"location37", "193ea70bd510c0dc"},
    {"location38", "0c00f12ca0a43c0d"},
    {"location39", "9ddcadb9d008cf02"},
    {"location40", "6d909ab6c20ad96e"},
};

// The run: a fixed seed, a fixed frame step and a fixed span of play after the goals close.
constexpr uint32_t kDigestSeed = 20261215;
constexpr float kDigestStep = 0.1f;
constexpr int kDigestFramesPerSecond = 10;
constexpr int kDigestSeconds = 60;
// The span of the repeated run: long enough for buildings to stand and walkers to walk.
constexpr int kRepeatSeconds = 10;

// The locations content/data holds a settings file for ("location1" for "location1_settings.xml"), in name order.
std::vector<std::string> ShippedLocations()
{
    const std::string suffix = "_settings.xml";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FM_SOURCE_DIR "/content/data"))
    {
        const std::string file = entry.path().filename().string();
        if (file.rfind("location", 0) == 0 && file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A plain player, once a second of game time: calls the helicopter for a drowning tourist, and builds an offered
// type that the supplies cover at the first cell (in index order) where it fits. The types take turns in name
// order, each try starting after the type built last, so every offered kind gets built.
class cDigestPlayer
{
public:
    explicit cDigestPlayer(cLevel& level) : m_level(level) {}

    void Act()
    {
        m_level.GetRescue().Start();
        std::vector<const cBuildingType*> offered;
        cBuildingLibrary* library = cBuildingLibrary::GetInstance();
        for (const auto& [name, type] : library->GetBuildingTypes())
            if (library->IsBuildingOpened(name))
                offered.push_back(&type);
        for (size_t turn = 0; turn < offered.size(); ++turn)
        {
            const size_t index = (m_next + turn) % offered.size();
            if (CanAffordBuilding(offered[index]->m_name) == eAffordable::Yes && Build(*offered[index]))
            {
                m_next = index + 1;
                return;
            }
        }
    }

private:
    bool Build(const cBuildingType& type)
    {
        cFieldGrid& grid = m_level.GetGrid();
        for (int32_t cell = 0; cell < grid.GetCellCount(); ++cell)
        {
            const int32_t x = cell % grid.GetWidth();
            const int32_t y = cell / grid.GetWidth();
            if (grid.CheckPlacement({x, y, x + type.m_sizeX, y + type.m_sizeY}, type))
            {
                grid.ClearHighlights();
                return grid.PlaceBuilding(cell, type.m_name, false) != nullptr;
            }
        }
        grid.ClearHighlights();
        return false;
    }

    cLevel& m_level;
    size_t m_next = 0;
};

// The location's state after `seconds` of play; false when it could not be started or played.
bool RunLocation(const std::string& name, int seconds, std::string& digest, std::string& summary)
{
    cShippedLocation location(kDigestSeed);
    if (!location.Start(name) || !location.WaitForGoals(kDigestStep) || !location.CloseGoals(kDigestStep))
        return false;
    cDigestPlayer player(location.GetLevel());
    for (int second = 0; second < seconds; ++second)
    {
        player.Act();
        location.GetKit().StepFrames(kDigestFramesPerSecond, kDigestStep);
    }
    const cLevelDigest state(location.GetLevel(), location.GetState());
    digest = state.GetDigest();
    summary = state.GetSummary();
    return true;
}

class LevelDigestTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(LevelDigestTest, TheLocationPlaysAsItsKeptDigestSays)
{
    const std::string& name = GetParam();
    std::string digest, summary;
    ASSERT_TRUE(RunLocation(name, kDigestSeconds, digest, summary)) << name << " could not be started and played";
    const std::string line = "    {\"" + name + "\", \"" + digest + "\"},";
    const auto kept = kLocationDigests.find(name);
    ASSERT_NE(kept, kLocationDigests.end()) << name << " has no kept digest; add its line to kLocationDigests:\n"
                                            << line << "\nThe state it stands for:\n" << summary;
    EXPECT_EQ(digest, kept->second) << "the run of " << name << " ends in another state. When the change is meant, "
                                    << "its line in kLocationDigests becomes:\n" << line << "\nThe state now:\n"
                                    << summary;
}

// The kept digests hold whichever locations ran before in the same program (the test shards group them as their
// count falls): nothing of a run may stay behind for the next one.
TEST(LevelDigestRunTest, ASecondRunInTheSameProgramEndsInTheSameState)
{
    const std::vector<std::string> locations = ShippedLocations();
    ASSERT_FALSE(locations.empty()) << "no location*_settings.xml in content/data";
    const std::string& name = locations.front();
    std::string first, second, firstSummary, secondSummary;
    ASSERT_TRUE(RunLocation(name, kRepeatSeconds, first, firstSummary));
    ASSERT_TRUE(RunLocation(name, kRepeatSeconds, second, secondSummary));
    EXPECT_EQ(secondSummary, firstSummary);
}

INSTANTIATE_TEST_SUITE_P(ShippedLocations, LevelDigestTest, ::testing::ValuesIn(ShippedLocations()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
