/*
 * Reads each location's scene and settings file straight from content and checks them against each
 * other on a 24 by 16 grid of 40-unit cells. The fixture turns the scene's ground pictures into
 * per-cell picture flags by testing each cell's centre against each picture's rectangle, reads the
 * settings' per-cell marks, places each building over its footprint, and gathers the panel
 * rectangles from the interface and goals scenes. The three tests then compare marks with pictures
 * outside the panel, require panel-covered cells to be blocked and empty, and check buildings,
 * roads, the single work cell and water away from the sides. Each test runs once for every
 * location from one to six.
 */
#include "engine/core/xml/cXmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each location's scene against its settings file, both read from content/data as written: the pictures of the
// ground lie exactly under the cells the settings mark (water under a lake, slope under a slope, blocked cells under
// rocks and firs, view points under their marker), and nothing the player meets lies under the game panel (its
// strip along the bottom and its goal slots at the top right), where it could neither be seen nor clicked.
constexpr int kLayoutWidth = 24;
constexpr int kLayoutHeight = 16;
constexpr float kCellSize = 40.0f;
// The field's top-left corner on the logical screen (y up): the field model is 960 by 640 around the field's place.
constexpr float kFieldLeft = 32.0f;
// With y up, row r's centre lies at 680 - 40r - 20: row 0 at 660, row 15 at 60; column c's centre
// is at 32 + 40c + 20, so column 23 sits at 972.
constexpr float kFieldTop = 680.0f;
// Drowning tourists appear only on water at least two columns from either side.
constexpr int kDrownMargin = 2;

// A file that cannot be opened yields empty text rather than an exception; the parse result kept
// in sDocument is what the fixture checks.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The numbers of a list written with blanks or commas between them.
std::vector<float> Numbers(std::string text)
{
    // Commas become blanks, so "1,2, 3" reads as three numbers; reading stops at the first token
    // that is not a number, and everything after it is dropped.
    std::replace(text.begin(), text.end(), ',', ' ');
    std::vector<float> numbers;
    std::istringstream in(text);
    for (float value = 0.0f; in >> value;)
        numbers.push_back(value);
    return numbers;
}

// Only direct children are searched, and the first one wins whose element name or "name" attribute
// matches; a null node gives null.
const cXmlNode* Child(const cXmlNode* node, const std::string& name)
{
    for (const cXmlNode* child = node ? node->firstChild : nullptr; child; child = child->next)
        if (child->name == name || cXmlNode::GetAttributeString(child, "name", "") == name)
            return child;
    return nullptr;
}

// A document's top element.
struct sDocument
{
    explicit sDocument(const std::string& path) { parsed = document.ParseText(ReadFile(path), path); }
    const cXmlNode* Top() const { return &document.root; }
    cXmlDocument document;
    bool parsed = false;
};

struct sRect
{
    float left, bottom, right, top;
    // The inequalities are strict, so a point exactly on an edge is outside, and the all-zero
    // rectangle that QuadRect returns for a bad matrix contains no point.
    bool Contains(float x, float y) const { return left < x && x < right && bottom < y && y < top; }
};

// The rectangle a "panel_quad" (one unit, centred) covers on screen under a parent at (x, y).
sRect QuadRect(const cXmlNode* quad, float x, float y)
{
    // "local" is read as a 12-number matrix: entries 0 and 4 are the x and y scales, which give
    // the unit quad's width and height, and 9 and 10 are the translation. For example, scales 200
    // and 100 at (50, 60) under a parent at the origin give left -50, bottom 10, right 150, top
    // 110.
    const std::vector<float> local = Numbers(cXmlNode::GetAttributeString(quad, "local", ""));
    if (local.size() != 12)
        return {0, 0, 0, 0};
    const float cx = x + local[9];
    const float cy = y + local[10];
    return {cx - local[0] / 2, cy - local[4] / 2, cx + local[0] / 2, cy + local[4] / 2};
}

// What the game panel covers of the screen: its strip along the bottom and the goal slots "goal_1" to "goal_3",
// each the size of the back of the scene "goals".
std::vector<sRect> PanelRects()
{
    const sDocument panel(FM_SOURCE_DIR "/content/data/scenes/interface.rscene");
    const sDocument goal(FM_SOURCE_DIR "/content/data/scenes/goals.rscene");
    // The strip's quad is placed at the origin; each goal slot moves the goals scene's back quad
    // by the slot's own translation. A slot without a 12-number matrix is skipped, which SetUp's
    // count of 4 then catches.
    std::vector<sRect> rects = {QuadRect(Child(panel.Top(), "panel_back"), 0.0f, 0.0f)};
    for (const char* slot : {"goal_1", "goal_2", "goal_3"})
    {
        const std::vector<float> place = Numbers(cXmlNode::GetAttributeString(Child(panel.Top(), slot), "local", ""));
        if (place.size() == 12)
            rects.push_back(QuadRect(Child(goal.Top(), "goal_back"), place[9], place[10]));
    }
    return rects;
}

// The marks a cell can carry, as the pictures name them.
enum eMark
{
    WATER,
    SLOPE,
    BLOCKED,
    VIEW,
    MARK_COUNT
};
const char* const kPictures[MARK_COUNT] = {"lake", "slope", "rocks", "view"};

int PictureMark(const std::string& name)
{
    // Fir pictures count as blocked, like rocks. Other names match by prefix, so "lake_2" is
    // water; any other name gives -1, which ReadPictures skips.
    if (name.rfind("fir", 0) == 0)
        return BLOCKED;
    for (int mark = 0; mark < MARK_COUNT; ++mark)
        if (name.rfind(kPictures[mark], 0) == 0)
            return mark;
    return -1;
}

struct sCell
{
    // Marks come from the settings file and pictures from the scene; the first test requires the
    // two arrays to agree outside the panel.
    bool marks[MARK_COUNT] = {};
    bool pictures[MARK_COUNT] = {};
    bool road = false;
    bool work = false;
    // The type of the building covering this cell, or empty if none does; Place uses it to report
    // overlaps.
    std::string building;
};


// Each type's footprint in cells; a plot of ground is named by its size ("ground_3_3").
std::pair<int, int> BuildingSize(const std::string& type)
{
    // "ground_3_3" becomes "3 3" and then the pair {3, 3}; any other count of numbers gives 0 by
    // 0, which Place rejects.
    if (type.rfind("ground_", 0) == 0)
    {
        std::string sizes = type.substr(7);
        std::replace(sizes.begin(), sizes.end(), '_', ' ');
        const std::vector<float> cells = Numbers(sizes);
        return cells.size() == 2 ? std::pair<int, int>{int(cells[0]), int(cells[1])} : std::pair<int, int>{0, 0};
    }
    // Any other type parses the building config again on each call and takes the "size" attribute
    // of the record whose name matches; an unknown type gives 0 by 0.
    const sDocument config(FM_SOURCE_DIR "/content/data/building_config.xml");
    for (const cXmlNode* record = Child(config.Top(), "building_config")->firstChild; record; record = record->next)
        if (cXmlNode::GetAttributeString(record, "name", "") == type)
        {
            const std::vector<float> size = Numbers(cXmlNode::GetAttributeString(record, "size", ""));
            return size.size() == 2 ? std::pair<int, int>{int(size[0]), int(size[1])} : std::pair<int, int>{0, 0};
        }
    return {0, 0};
}

class ContentLocationLayoutTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        const std::string location = GetParam();
        const sDocument scene(std::string(FM_SOURCE_DIR) + "/content/data/scenes/" + location + ".rscene");
        const sDocument settings(std::string(FM_SOURCE_DIR) + "/content/data/" + location + "_settings.xml");
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(scene.parsed && settings.parsed) << location;
        ReadPictures(scene.Top());
        ReadMarks(settings.Top());
        panel = PanelRects();
        ASSERT_EQ(panel.size(), 4u) << "the panel's strip and its three goal slots";
    }

    void ReadPictures(const cXmlNode* scene)
    {
        const cXmlNode* field = Child(scene, "field");
        ASSERT_NE(field, nullptr);
        // The sizes are compared as text, so the attribute must read exactly "24" and "16".
        EXPECT_EQ(cXmlNode::GetAttributeString(field, "width", ""), std::to_string(kLayoutWidth));
        EXPECT_EQ(cXmlNode::GetAttributeString(field, "height", ""), std::to_string(kLayoutHeight));
        const cXmlNode* ground = Child(scene, "ground");
        ASSERT_NE(ground, nullptr);
        const std::vector<float> place = Numbers(cXmlNode::GetAttributeString(ground, "local", ""));
        ASSERT_EQ(place.size(), 12u);
        for (const cXmlNode* picture = ground->firstChild; picture; picture = picture->next)
        {
            const int mark = PictureMark(cXmlNode::GetAttributeString(picture, "name", ""));
            if (mark < 0)
                continue;
            // The ground's translation serves as the parent offset for every picture. A cell is
            // flagged when its centre lies inside any picture of that mark, and the flags from
            // several pictures are OR-ed together.
            const sRect rect = QuadRect(picture, place[9], place[10]);
            for (int index = 0; index < kLayoutWidth * kLayoutHeight; ++index)
            {
                const float x = kFieldLeft + kCellSize * float(index % kLayoutWidth) + kCellSize / 2;
                const float y = kFieldTop - kCellSize * float(index / kLayoutWidth) - kCellSize / 2;
                cells[size_t(index)].pictures[mark] |= rect.Contains(x, y);
            }
        }
    }

    void ReadMarks(const cXmlNode* settings)
    {
        // Cells the settings leave out keep every mark false. A missing index reads as -1 and
        // fails the range check, and only the exact text "True" sets a flag.
        for (const cXmlNode* cell = Child(settings, "cells")->firstChild; cell; cell = cell->next)
        {
            const int index = std::atoi(cXmlNode::GetAttributeString(cell, "index", "-1").c_str());
            ASSERT_GE(index, 0);
            ASSERT_LT(index, kLayoutWidth * kLayoutHeight);
            sCell& marks = cells[size_t(index)];
            const auto is = [cell](const char* name) { return cXmlNode::GetAttributeString(cell, name, "") == "True"; };
            marks.marks[WATER] = is("water");
            marks.marks[SLOPE] = is("slope");
            marks.marks[BLOCKED] = is("unavailable");
            marks.marks[VIEW] = is("view");
            marks.road = is("road");
            marks.work = is("work");
        }
        // The buildings section is optional; without it no cell holds a building.
        const cXmlNode* buildings = Child(settings, "buildings");
        const cXmlNode* first = buildings ? buildings->firstChild : nullptr;
        for (const cXmlNode* building = first; building; building = building->next)
            Place(std::atoi(cXmlNode::GetAttributeString(building, "index", "-1").c_str()),
                  cXmlNode::GetAttributeString(building, "type", ""));
    }

    void Place(int index, const std::string& type)
    {
        // The footprint runs right and down from the top-left index: index 50 with size 3 by 2
        // covers columns 2 to 4 of rows 2 and 3.
        const auto [width, height] = BuildingSize(type);
        ASSERT_GT(width * height, 0) << type << " has no size";
        const int left = index % kLayoutWidth;
        const int top = index / kLayoutWidth;
        // A failed ASSERT returns from Place only, so ReadMarks still places the buildings that
        // follow.
        ASSERT_LE(left + width, kLayoutWidth) << type << " at " << index;
        ASSERT_LE(top + height, kLayoutHeight) << type << " at " << index;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
            {
                sCell& cell = cells[size_t(x + kLayoutWidth * y)];
                // An overlap is reported, and the later type then overwrites the cell's building.
                EXPECT_EQ(cell.building, "") << type << " at " << index << " overlaps " << cell.building;
                cell.building = type;
            }
    }

    // A cell whose middle the panel covers: a click there reaches the panel, not the field.
    bool UnderPanel(int index) const
    {
        const float x = kFieldLeft + kCellSize * float(index % kLayoutWidth) + kCellSize / 2;
        const float y = kFieldTop - kCellSize * float(index / kLayoutWidth) - kCellSize / 2;
        // The panel covers a cell if any one of the panel's rectangles holds the cell's centre.
        return std::any_of(panel.begin(), panel.end(), [x, y](const sRect& rect) { return rect.Contains(x, y); });
    }

    std::vector<sCell> cells = std::vector<sCell>(kLayoutWidth * kLayoutHeight);
    std::vector<sRect> panel;
};

TEST_P(ContentLocationLayoutTest, EachMarkedCellLiesUnderItsPictureAndEachPictureOnlyOverItsCells)
{
    for (int index = 0; index < kLayoutWidth * kLayoutHeight; ++index)
    {
        // Cells under the panel are left out of this comparison; the next test holds them to their
        // own rules.
        if (UnderPanel(index))
            continue;
        const sCell& cell = cells[size_t(index)];
        for (int mark = 0; mark < MARK_COUNT; ++mark)
            EXPECT_EQ(cell.marks[mark], cell.pictures[mark])
                << GetParam() << " cell " << index << " (" << index % kLayoutWidth << ", " << index / kLayoutWidth
                << "): " << kPictures[mark];
    }
}

TEST_P(ContentLocationLayoutTest, NothingLiesUnderTheGamePanelWhichBlocksItsCells)
{
    int under = 0;
    for (int index = 0; index < kLayoutWidth * kLayoutHeight; ++index)
    {
        if (!UnderPanel(index))
            continue;
        ++under;
        const sCell& cell = cells[size_t(index)];
        EXPECT_TRUE(cell.marks[BLOCKED]) << GetParam() << " cell " << index << " under the panel can be built on";
        for (int mark : {WATER, SLOPE, VIEW})
            EXPECT_FALSE(cell.marks[mark]) << GetParam() << " cell " << index << ": " << kPictures[mark]
                                           << " under the panel";
        EXPECT_FALSE(cell.road) << GetParam() << " cell " << index;
        EXPECT_EQ(cell.building, "") << GetParam() << " cell " << index;
    }
    EXPECT_GT(under, 0) << "the panel covers the field's bottom rows";
}

TEST_P(ContentLocationLayoutTest, BuildingsAndRoadsStandOnOpenLandAndAWorkRoadLeadsIn)
{
    int work = 0;
    bool drownable = false;
    for (int index = 0; index < kLayoutWidth * kLayoutHeight; ++index)
    {
        const sCell& cell = cells[size_t(index)];
        if (!cell.building.empty() || cell.road)
        {
            EXPECT_FALSE(cell.marks[BLOCKED] || cell.marks[WATER])
                << GetParam() << " cell " << index << " holds " << (cell.road ? "a road" : cell.building);
        }
        // A road and a building may not share a cell.
        EXPECT_FALSE(cell.road && !cell.building.empty()) << GetParam() << " cell " << index;
        if (cell.work)
        {
            ++work;
            // The single work cell counted below must also be a road.
            EXPECT_TRUE(cell.road) << GetParam() << " work cell " << index << " is no road";
        }
        const int x = index % kLayoutWidth;
        // Only water in columns 2 through 21 counts: x >= 2 and x + 2 < 24.
        drownable |= cell.marks[WATER] && x >= kDrownMargin && x + kDrownMargin < kLayoutWidth;
    }
    EXPECT_EQ(work, 1) << GetParam();
    EXPECT_TRUE(drownable) << GetParam() << ": tourists need water away from the sides to fall into";
}

// The name generator turns each location name into the test-name suffix, so a failure names its
// location.
INSTANTIATE_TEST_SUITE_P(Locations, ContentLocationLayoutTest,
                         ::testing::Values("location1", "location2", "location3", "location4", "location5",
                                           "location6"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
