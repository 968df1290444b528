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
    {"location1", "976d24ae68b2569f"},
    {"location2", "125273527605cf3b"},
    {"location3", "8f594c088429acac"},
    {"location4", "42989104bbae0740"},
    {"location5", "7a6a32fc132c1335"},
    {"location6", "d0a9a8b00e59b96c"},
    {"location7", "428411bc280efc7c"},
    {"location8", "4da150cb6d1dc784"},
    {"location9", "c4358edd2e36750c"},
    {"location10", "c96f3e573043d358"},
    {"location11", "26314e66140fd330"},
    {"location12", "a9de56d3c367aaba"},
    {"location13", "9baa562d889e97ee"},
    {"location14", "fb6870364f05eb6e"},
    {"location15", "7a697c282587c477"},
    {"location16", "e4c9e5cb84b6b286"},
    {"location17", "6ca1544ede4c0a04"},
    {"location18", "7f463473690dbc3b"},
    {"location19", "44d9de2ae7a8724c"},
    {"location20", "ec264be8d91a75c7"},
    {"location21", "21be4321a2385d8a"},
    {"location22", "47a7f615997ed3fa"},
    {"location23", "773a0bad820a0b1f"},
    {"location24", "db53e6f65e8904aa"},
    {"location25", "5c0052504eff5360"},
    {"location26", "46ffb0e05d53540e"},
    {"location27", "6c9607e77e4a1503"},
    {"location28", "eb85e3956a63ff20"},
    {"location29", "420a3ea0f663c248"},
    {"location30", "46cddecf357f3985"},
    {"location31", "62886e06667c9293"},
    {"location32", "ab401d6a9ff2ff4a"},
    {"location33", "45d72f350a50e774"},
    {"location34", "4d9f504b56db19d7"},
    {"location35", "191cc3d00b68cb8a"},
    {"location36", "ab94bde3e4e821ab"},
    {"location37", "3c363afb64796658"},
    {"location38", "36fa653b0946ecc4"},
    {"location39", "d6ee68b1dc0e2e50"},
    {"location40", "ea48041d0d8016f7"},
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
