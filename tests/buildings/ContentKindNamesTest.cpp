/*
 * Cross-checks the names that pieces of the shipped content use for one another. These are panel
 * buttons walked from the interface scene, research keys in building_config, each location's
 * offered, placed and required types, upgrade buttons, award balance entries and the award room's
 * titles. SetUp starts the kit on the content directory, adds the English localization and loads
 * the texts, then fetches the building library. That fetch's stderr is kept in libraryLog.
 * Attributes reads XML lists generically, HasText checks localized keys, and PanelButtons collects
 * button names from a freshly made panel; the tests compare these against library lookups.
 */
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/widgets/cGameText.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/panel/cBuildingPage.h"
#include "game/progress/AwardTable.h"
#include "game/progress/cAwardManager.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The names the shipped content gives one another: the construction panel's buttons, the building types, their
// models and texts, the researches, the locations' offers and the award balance. A name that points at nothing
// shows as a hidden button, a building that cannot be made, an empty pop-up or an award no play can earn.
class ContentKindNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
        cResourceManager::GetInstance()->AddResourceFile("localization.en");
        // A fatal failure in SetUp stops the test before its body, which otherwise would fail at
        // every HasText check.
        ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
        // Only the library fetch is captured; the first test searches this log for not preloaded.
        CaptureStderr();
        library = cBuildingLibrary::GetInstance();
        libraryLog = GetCapturedStderr();
    }

    // A key counts as present only when its localized text is non-empty.
    static bool HasText(const std::string& key) { return !LocalizedText(key).empty(); }

    // Every element's attribute under the path of child names of the XML resource's root.
    static std::vector<std::string> Attributes(const std::string& resource, std::vector<std::string> path,
                                               const char* attribute)
    {
        std::vector<std::string> values;
        const cXmlHandle xml(resource);
        EXPECT_TRUE(xml) << resource;
        if (!xml)
            return values;
        // Every name but the last is followed with FindChild from the root, and the last name
        // filters the direct children where that walk ends. For {"researches", "research"} this
        // collects the attribute of each research element under researches. A one-name path such
        // as {"award"} filters the root's own children.
        const cXmlNode* parent = &xml->GetRoot();
        // A missing intermediate child leaves parent null, and the result is then an empty list.
        for (size_t i = 0; parent && i + 1 < path.size(); ++i)
            parent = parent->FindChild(path[i].c_str());
        for (const cXmlNode* child = parent ? parent->firstChild : nullptr; child; child = child->next)
            if (child->name == path.back())
                values.push_back(cXmlNode::GetAttributeString(child, attribute, ""));
        return values;
    }

    cGameLogicKit kit;
    cBuildingLibrary* library = nullptr;
    std::string libraryLog;
};

// The panel's buttons, named after the type they build.
std::set<std::string> PanelButtons()
{
    cBuildingPage::RegisterKinds();
    const cSceneTreeHandle scene("interface");
    EXPECT_TRUE(scene && scene->GetScene());
    std::set<std::string> names;
    if (!scene || !scene->GetScene())
        return names;
    // Each call makes a new panel object under the scene root; the location test's closing
    // comparison makes another.
    cGameObject* panel =
        GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "panel", &GetSceneManager()->GetRoot());
    // regex_match needs the whole name to match, so a name such as hotel_button_0_icon is not
    // collected.
    const std::regex button("(hotel|income|raiting)_button_[0-9]+");
    const std::function<void(const cGameObject&)> walk = [&](const cGameObject& object) {
        // The set collapses a button name that appears more than once in the tree.
        if (std::regex_match(object.GetName(), button))
            names.insert(object.GetName());
        for (const cGameObject* child : object.GetChildren())
            walk(*child);
    };
    walk(*panel);
    return names;
}

TEST_F(ContentKindNamesTest, EveryPanelButtonBuildsATypeWithItsModelAndName)
{
    EXPECT_EQ(libraryLog.find("not preloaded"), std::string::npos) << libraryLog;
    const std::set<std::string> buttons = PanelButtons();
    // Five hotels, six income and six rating buildings.
    EXPECT_EQ(buttons.size(), 17u);
    for (const std::string& type : buttons)
    {
        SCOPED_TRACE(type);
        const cBuildingType* record = library->FindBuildingType(type);
        ASSERT_NE(record, nullptr);
        EXPECT_GT(record->m_materials, 0);
        // The product is positive only when both sizes are non-zero and have the same sign.
        EXPECT_GT(record->m_sizeX * record->m_sizeY, 0);
        EXPECT_GT(record->m_upgradeCost[0], 0) << "a building the player can sell pays something";
        EXPECT_NE(library->FindModel(type), nullptr);
        EXPECT_TRUE(HasText(type)) << "the name its pop-ups show";
    }
}

TEST_F(ContentKindNamesTest, EveryResearchOfABuildingNamesATypeAndHasItsTitleAndDescription)
{
    // Each research element's building attribute is its key. The set known keeps these keys for
    // the order check below.
    const std::vector<std::string> researches = Attributes("building_config", {"researches", "research"}, "building");
    std::set<std::string> known(researches.begin(), researches.end());
    size_t buildingResearches = 0;
    for (const std::string& key : researches)
    {
        SCOPED_TRACE(key);
        EXPECT_TRUE(HasText(key)) << "the lab's title";
        EXPECT_TRUE(HasText("research\\" + key)) << "the pop-up's description";
        // Keys without # are not tied to a building type. For a key like a#b, only a is looked up
        // as a type.
        const size_t hash = key.find('#');
        if (hash == std::string::npos)
            continue;
        ++buildingResearches;
        EXPECT_NE(library->FindBuildingType(key.substr(0, hash)), nullptr);
    }
    // Three levels of each of the eleven hotel and income types, and one of each of the six lifts.
    EXPECT_EQ(buildingResearches, 39u);
    const cXmlHandle xml("building_config");
    ASSERT_TRUE(xml);
    // A research may name earlier researches in the attributes building_0 to building_9. Each one
    // present must be a key from the list above.
    for (const cXmlNode* research = xml->GetRoot().FindChild("researches")->firstChild; research;
         research = research->next)
        for (int digit = 0; digit <= 9; ++digit)
        {
            const std::string before =
                cXmlNode::GetAttributeString(research, ("building_" + std::to_string(digit)).c_str(), "");
            EXPECT_TRUE(before.empty() || known.count(before)) << before << " before "
                                                                  << cXmlNode::GetAttributeString(research, "building", "");
        }
}

TEST_F(ContentKindNamesTest, EveryTypeALocationOffersPlacesOrNeedsExistsAndEachLocationOffersSomethingNew)
{
    std::set<std::string> offeredBefore;
    // Each location number has a settings resource and a resource of the same name without the
    // _settings suffix.
    for (int location = 1; location <= 6; ++location)
    {
        const std::string settings = "location" + std::to_string(location) + "_settings";
        SCOPED_TRACE(settings);
        const std::vector<std::string> offered =
            Attributes(settings, {"available_building_types", "building"}, "name");
        const std::set<std::string> offers(offered.begin(), offered.end());
        for (const std::string& type : offered)
            EXPECT_NE(library->FindBuildingType(type), nullptr) << type;
        // Buildings already placed on the map are checked only for a model, not for a type record.
        for (const std::string& type : Attributes(settings, {"buildings", "building"}, "type"))
            EXPECT_NE(library->FindModel(type), nullptr) << type;
        // What the map asks of the player before the location opens: types, or levels of their research.
        for (const std::string& needed : Attributes("location" + std::to_string(location),
                                                    {"available_building_types", "building"}, "name"))
            EXPECT_NE(library->FindBuildingType(needed.substr(0, needed.find('#'))), nullptr) << needed;
        if (location > 1)
        {
            // Only sizes are compared: this location's own offer count must exceed the number of
            // distinct types that all earlier locations offered together. For example, five
            // offered types pass after a union of four.
            EXPECT_GT(offers.size(), offeredBefore.size()) << "nothing new to build";
        }
        offeredBefore.insert(offers.begin(), offers.end());
    }
    // The union of all six locations' offers must equal the panel's button set exactly.
    EXPECT_EQ(offeredBefore, PanelButtons()) << "the campaign offers every type of the panel";
    for (const std::string& button : Attributes("upgrade_buttons", {"group", "button"}, "name"))
        EXPECT_NE(library->FindBuildingType(button), nullptr) << button;
}

TEST_F(ContentKindNamesTest, EveryAwardTheBalanceCountsNamesBuildingsThatExist)
{
    std::set<std::string> types;
    // Type names come from the building elements under building_config's own building_config
    // child.
    for (const std::string& type : Attributes("building_config", {"building_config", "building"}, "name"))
        types.insert(type);
    std::set<std::string> counted;
    for (const std::string& type : Attributes("awards_balance", {"award"}, "type"))
    {
        SCOPED_TRACE(type);
        const cAwardEntry* entry = cAwardManager::GetInstance()->FindByType(type);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(AwardId(entry->name), 0) << entry->name;
        EXPECT_GT(entry->count, 0);
        counted.insert(entry->name);
        if (type == "saved_tourists")
            continue;
        // A type, or the stem of types that have no entry of their own.
        size_t matches = types.count(type);
        // A stem also matches each type named stem_ followed by anything, but only when that type
        // has no award entry of its own. For stem x, a type x_1 counts unless FindByType finds an
        // entry for x_1.
        for (const std::string& each : types)
            if (each.rfind(type + "_", 0) == 0 && !cAwardManager::GetInstance()->FindByType(each))
                ++matches;
        EXPECT_GT(matches, 0u) << "counts buildings no type makes";
    }
    // The awards of building and rescue; the others come with the locations' results.
    EXPECT_EQ(counted, (std::set<std::string>{"20hut", "20cottage", "60saved", "4school", "15cafe",
                                              "100income_build", "5vill"}));
    // The award room names each cup it shows.
    const cSceneTreeHandle scene("room_awards");
    ASSERT_TRUE(scene && scene->GetScene());
    cGameObject* room =
        GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "room", &GetSceneManager()->GetRoot());
    // Every index below kAwardCount needs title and description texts. The room's
    // podlogka/<name>/title must be a cGameText showing exactly the localized title.
    for (int index = 0; index < kAwardCount; ++index)
    {
        const std::string award = AwardName(index);
        EXPECT_TRUE(HasText("awards\\" + award + "_title")) << award;
        EXPECT_TRUE(HasText("awards\\" + award + "_descr")) << award;
        auto* title = dynamic_cast<cGameText*>(room->FindByPath("podlogka/" + award + "/title"));
        ASSERT_NE(title, nullptr) << award;
        EXPECT_EQ(title->GetTextDrawable().GetText(), LocalizedText("awards\\" + award + "_title")) << award;
    }
}

} // namespace
