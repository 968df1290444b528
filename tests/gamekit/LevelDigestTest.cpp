#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/panel/PanelFunctions.h"
#include "game/level/cLevel.h"
#include "tests/gamekit/cLevelDigest.h"
#include "tests/gamekit/cShippedLocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each shipped location's state after the run below is kept in two files, its simulation and its looks
// (digests/simulation/<location>.txt, digests/looks/<location>.txt). A change of behaviour changes the simulation;
// a change to the walkers changes only the looks. When a change is meant the files are written anew: the test run
// with FM_BLESS_DIGESTS=1 (`make bless-digests`, tests/gamekit/README.md); a new location fails until its files are.
const char* const kDigestFolder = FM_SOURCE_DIR "/tests/gamekit/digests/";
const char* const kBlessVariable = "FM_BLESS_DIGESTS";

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

// The location's state after `seconds` of play; nothing when it could not be started or played.
std::optional<cLevelDigest> RunLocation(const std::string& name, int seconds)
{
    cShippedLocation location(kDigestSeed);
    if (!location.Start(name) || !location.WaitForGoals(kDigestStep) || !location.CloseGoals(kDigestStep))
        return std::nullopt;
    cDigestPlayer player(location.GetLevel());
    for (int second = 0; second < seconds; ++second)
    {
        player.Act();
        location.GetKit().StepFrames(kDigestFramesPerSecond, kDigestStep);
    }
    return cLevelDigest(location.GetLevel(), location.GetState());
}

bool IsBlessing()
{
    const char* bless = std::getenv(kBlessVariable);
    return bless && std::string(bless) == "1";
}

// The summary against the one kept in digests/<part>/<location>.txt; a blessing run writes it there instead.
void ExpectKept(const std::string& part, const std::string& name, const std::string& summary)
{
    const std::filesystem::path file = std::filesystem::path(kDigestFolder) / part / (name + ".txt");
    if (IsBlessing())
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << summary;
        return;
    }
    std::ifstream stream(file, std::ios::binary);
    ASSERT_TRUE(stream) << name << " has no kept " << part << " (" << file.string() << "); write it with `make "
                        << "bless-digests`. The state it stands for:\n" << summary;
    const std::string kept((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    EXPECT_EQ(cLevelDigest::Differences(kept, summary), "")
        << "the " << part << " of " << name << " differs from the kept one (" << file.string() << ") as above. When "
        << "the change is meant, write the kept files anew with `make bless-digests` and say in the commit why.";
}

class LevelDigestTest : public ::testing::TestWithParam<std::string>
{
};

// The simulation first: a failure that names only the looks leaves every outcome as it was.
TEST_P(LevelDigestTest, TheLocationPlaysAsItsKeptSimulationAndLooksSay)
{
    const std::string& name = GetParam();
    const std::optional<cLevelDigest> digest = RunLocation(name, kDigestSeconds);
    ASSERT_TRUE(digest) << name << " could not be started and played";
    ExpectKept("simulation", name, digest->GetSimulation());
    ExpectKept("looks", name, digest->GetLooks());
}

// The kept summaries hold whichever locations ran before in the same program (the test shards group them as their
// count falls): nothing of a run may stay behind for the next one.
TEST(LevelDigestRunTest, ASecondRunInTheSameProgramEndsInTheSameState)
{
    const std::vector<std::string> locations = ShippedLocations();
    ASSERT_FALSE(locations.empty()) << "no location*_settings.xml in content/data";
    const std::string& name = locations.front();
    const std::optional<cLevelDigest> first = RunLocation(name, kRepeatSeconds);
    const std::optional<cLevelDigest> second = RunLocation(name, kRepeatSeconds);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->GetSimulation(), first->GetSimulation());
    EXPECT_EQ(second->GetLooks(), first->GetLooks());
}

// A failing digest says which facts moved, not two hashes.
TEST(LevelDigestDifferencesTest, EachFactThatMovedIsNamedWithItsKeptAndNewValue)
{
    const std::string kept = "money: 1500\nlevel time: 60.0\nbuildings: 2\nbuilding: hut cells 0,0-1,1\n"
                             "building: kiosk cells 4,4-5,5\n";
    const struct
    {
        const char* label;
        std::string now;
        std::string differences;
    } cases[] = {
        {"the same", kept, ""},
        {"one value", "money: 1700\nlevel time: 60.0\nbuildings: 2\nbuilding: hut cells 0,0-1,1\n"
                      "building: kiosk cells 4,4-5,5\n",
         "money: kept 1500, now 1700\n"},
        {"a line of a list gone and one come",
         "money: 1500\nlevel time: 60.0\nbuildings: 2\nbuilding: hut cells 0,0-1,1\nbuilding: shed cells 2,2-3,3\n",
         "building: - kiosk cells 4,4-5,5\nbuilding: + shed cells 2,2-3,3\n"},
        {"a list grown", kept + "building: shed cells 2,2-3,3\n",
         "building: + shed cells 2,2-3,3\n"},
        {"a fact new and a fact gone", "money: 1500\nbuildings: 2\nbuilding: hut cells 0,0-1,1\n"
                                       "building: kiosk cells 4,4-5,5\nwealth: 40\n",
         "level time: - 60.0\nwealth: + 40\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cLevelDigest::Differences(kept, c.now), c.differences) << c.label;
}

INSTANTIATE_TEST_SUITE_P(ShippedLocations, LevelDigestTest, ::testing::ValuesIn(ShippedLocations()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
