#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/cTextManager.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/drawables/cGameGeometry.h"
#include "engine/scene/drawables/cTextDrawable.h"
#include "engine/scene/widgets/cGameButtonBase.h"
#include "game/flow/GameKinds.h"
#include "game/progress/quests/cQuestManager.h"
#include "tests/flow/FlowScenePixelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Laid-out text may touch its area's edge by the rounding of its glyph quads.
constexpr float kEdgeSlack = 1.0f;

struct sPlacedText
{
    std::string path;
    cTextDrawable* text;
};

void CollectTexts(cGameObject& object, const std::string& path, std::vector<sPlacedText>& texts)
{
    const std::string own = path + "/" + object.GetName();
    if (auto* text = dynamic_cast<cTextDrawable*>(object.GetDrawable()))
        texts.push_back({own, text});
    for (cGameObject* child : object.GetChildren())
        CollectTexts(*child, own, texts);
}

// Every scene the game ships, by name.
std::vector<std::string> ShippedScenes()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FM_SOURCE_DIR "/content/data/scenes"))
        if (entry.path().extension() == ".rscene")
            names.push_back(entry.path().stem().string());
    return names;
}

// The texts the shipped scenes name by key, in English and the game's font, laid out in the areas their models give
// them: a menu, panel, window or letter whose text runs out of its box draws it over the box's neighbours.
class ShippedTextsFitTest : public FlowScenePixelTest
{
protected:
    ShippedTextsFitTest() : FlowScenePixelTest(64, 48) {}
    // Every kind the game registers, so the game panel's pages are built with their buttons.
    void RegisterKinds(cSceneManager&) override { RegisterGameKinds(); }
};

TEST_F(ShippedTextsFitTest, EveryTextAShippedSceneNamesFitsItsArea)
{
    size_t checked = 0;
    for (const std::string& scene : ShippedScenes())
    {
        auto* holder = new cGameObject("holder", &cSceneManager::GetInstance()->GetRoot());
        cGameObject* root = BuildShipped(scene, holder);
        std::vector<sPlacedText> texts;
        if (root)
            CollectTexts(*root, scene, texts);
        for (const sPlacedText& placed : texts)
        {
            const cBoundingBox area = placed.text->GetBox();
            if (area.IsEmpty() || placed.text->GetText().empty())
                continue;
            placed.text->Layout();
            const cBoundingBox& laid = placed.text->GetTextLayout().GetBoundingBox();
            if (laid.IsEmpty())
                continue;
            ++checked;
            const float width = laid.m_max.x - laid.m_min.x, height = laid.m_max.y - laid.m_min.y;
            EXPECT_LE(width, area.m_max.x - area.m_min.x + kEdgeSlack)
                << placed.path << " \"" << WideToUtf8(placed.text->GetText()) << "\" is too wide";
            EXPECT_LE(height, area.m_max.y - area.m_min.y + kEdgeSlack)
                << placed.path << " \"" << WideToUtf8(placed.text->GetText()) << "\" is too tall";
        }
        delete holder;
    }
    EXPECT_GT(checked, 100u) << "the menus', panels' and windows' labels";
}

// --- labels and counters beside their neighbours

// A text that touches a picture or another text reads as one smudge: two units of the logical screen keep them
// apart. A button's label keeps four from each side of the button's frame, or it reads as filling the frame.
constexpr float kGap = 2.0f;
constexpr float kButtonMargin = 4.0f;

// A screen of a shipped scene as the game shows it: what the game shows and hides there (paths from the scene's
// root); everything else as the scene ships it.
struct sSceneState
{
    std::string scene;
    std::string name;
    std::vector<std::string> show;
    std::vector<std::string> hide;
};

// The texts the game puts into a counter or label that ships empty or with "0": the widest of them is laid out.
// A candidate is a text, or with "#" in front, the key of one.
struct sWidestText
{
    std::string scene;
    std::string path;
    std::vector<std::string> candidates;
};

std::vector<std::string> Keys(const std::string& prefix, int count)
{
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("#" + prefix + std::to_string(i));
    return keys;
}

std::vector<std::string> BuildingNames()
{
    std::vector<std::string> names = Keys("hotel_button_", 5);
    for (const char* prefix : {"raiting_button_", "income_button_"})
        for (const std::string& key : Keys(prefix, 6))
            names.push_back(key);
    return names;
}

// Every goal text of every location.
std::vector<std::string> GoalTexts()
{
    std::vector<std::string> texts;
    const auto& chapters = cTextManager::GetInstance()->GetChapters();
    const auto goals = chapters.find("goals");
    if (goals == chapters.end())
        return texts;
    for (const auto& [section, phrases] : goals->second)
        for (const auto& [phrase, text] : phrases)
            if (section != "window")
                texts.push_back("#goals/" + section + "/" + phrase);
    return texts;
}

// The widest numbers a location can show: money of seven digits, a period's income of five, tourists, materials and
// research points of four to six, workers of two digits each side, times past the hour and a goal's target of five
// digits (the largest money goal asks for 89500); the short goal counters serve targets under 100.
const std::string kMoney = "9999999", kFiveDigits = "99999", kSixDigits = "999999", kCount = "9999";
const std::string kWorkers = "99/99", kTime = "99:59", kShortTarget = "99";

std::vector<sWidestText> WidestTexts()
{
    std::vector<sWidestText> widest = {
        {"interface", "money_icon/money", {kMoney}},
        {"interface", "income", {kFiveDigits}},
        {"interface", "back_0/tourist/tourist", {kCount}},
        {"interface", "back_1/bag_icon/bag", {kCount}},
        {"interface", "back_4/material_icon/material", {kFiveDigits}},
        {"interface", "back_5/worker_icon/worker", {kWorkers}},
        {"interface", "page_0/tourist_big_icon/tourist", {kCount}},
        {"interface", "page_1/bag_big_icon/bag", {kCount}},
        {"interface", "page_4/material_big_icon/material", {kFiveDigits}},
        {"interface", "page_5/worker_big_icon/worker", {kWorkers}},
        {"interface", "line/cur_time", {kTime}},
        {"interface", "line/goal_time", {kTime}},
        {"goals", "cur", {kShortTarget}},
        {"goals", "need", {kShortTarget}},
        {"goals", "long_cur", {kFiveDigits}},
        {"goals", "long_need", {kFiveDigits}},
        {"global_panel", "line/money_icon/money", {kMoney}},
        {"global_panel", "line/income", {kFiveDigits}},
        {"global_panel", "line/time", {kTime}},
        {"global_panel", "line/research_points", {kSixDigits}},
    };
    for (const char* task : {"task_1", "task_2", "task_3"})
    {
        const std::string row = std::string("window_goal/") + task;
        widest.push_back({"window_goals", row + "/goal", GoalTexts()});
        widest.push_back({"window_goals", row + "/goal_icon/cur", {kShortTarget}});
        widest.push_back({"window_goals", row + "/goal_icon/need", {kShortTarget}});
        widest.push_back({"window_goals", row + "/goal_icon/long_cur", {kFiveDigits}});
        widest.push_back({"window_goals", row + "/goal_icon/long_need", {kFiveDigits}});
    }
    for (const char* medal : {"gold", "silver", "bronze"})
    {
        widest.push_back({"window_goals", std::string("window_goal/") + medal + "_time", {kTime}});
        widest.push_back({"window_goals", std::string("window_goal/") + medal + "_rp", {kCount}});
    }
    widest.push_back({"window_goals", "window_goal/common_rp", {kCount}});
    for (const char* number : {"money", "bonus", "rp", "rp_sum", "money_sum"})
        widest.push_back({"window_result", number, {kCount}});
    widest.push_back({"window_result", "time", {kTime}});
    for (const char* slot : {"root/slot_1/criteria/", "root/slot_2/criteria/", "root/slot_3/criteria/"})
        for (const char* kind : {"money/text", "people/text", "income/text"})
            widest.push_back({"location_hint", std::string(slot) + kind, {kSixDigits}});
    for (const char* info : {"raiting_info", "hotel_info", "bonus_info", "income_info"})
    {
        widest.push_back({"research_lab", std::string(info) + "/cost", {kCount}});
        widest.push_back({"research_lab", std::string(info) + "/time", {kTime}});
    }
    // A building's pop-ups: workers and materials a repair or an upgrade takes, the price of a sale or a purchase.
    for (const char* popup : {"repair_popup", "upgrade_popup"})
    {
        widest.push_back({popup, "hotel_button_popup/w", {kShortTarget}});
        widest.push_back({popup, "hotel_button_popup/m", {"999"}});
    }
    for (const char* popup : {"sell_popup", "buy_popup"})
        widest.push_back({popup, "hotel_button_popup/cost", {kFiveDigits}});
    for (int i = 0; i < 6; ++i)
    {
        const std::string button = "line/upg_button_" + std::to_string(i);
        widest.push_back({"global_panel", button + "/title", BuildingNames()});
        widest.push_back({"global_panel", button + "/cost", {kCount}});
    }
    // The research scene's buttons: a special building's name with the level its price buys.
    for (const std::string special : {"heliport", "str", "tour", "dop", "mat"})
    {
        const std::string key = "#" + special + "_";
        widest.push_back({"city", special + "/title", {key + "1", key + "2", key + "3"}});
        widest.push_back({"city", special + "/cost", {kCount}});
    }
    return widest;
}

// States in which, under each of the parents, one child of the list shows and the others hide: the panel's pages,
// a window's alternative medals, the lab's info boxes, one requirement of a slot. `also` shows with each.
std::vector<sSceneState> OneAtATime(const std::string& scene, const std::vector<std::string>& parents,
                                    const std::vector<std::string>& children, const std::vector<std::string>& also = {})
{
    std::vector<sSceneState> states;
    for (const std::string& shown : children)
    {
        sSceneState state{scene, shown, also, {}};
        for (const std::string& parent : parents)
            for (const std::string& child : children)
                (child == shown ? state.show : state.hide).push_back(parent.empty() ? child : parent + "/" + child);
        states.push_back(state);
    }
    return states;
}

std::vector<std::string> Numbered(const std::string& prefix, int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

void Append(std::vector<sSceneState>& states, const std::vector<sSceneState>& more)
{
    states.insert(states.end(), more.begin(), more.end());
}

// A goal row with its icon and star: the short counters, the long ones, and the check of a goal met in the
// counters' place.
std::vector<sSceneState> GoalRows(const std::string& scene, const std::string& row)
{
    const std::vector<std::string> shortCounters = {row + "cur", row + "slash", row + "need"};
    const std::vector<std::string> longCounters = {row + "long_cur", row + "long_slash", row + "long_need"};
    std::vector<std::string> icons = {row + "icon_coin", row + "star_1"};
    std::vector<std::string> longShown = icons;
    longShown.insert(longShown.end(), longCounters.begin(), longCounters.end());
    std::vector<std::string> met = icons;
    met.push_back(row + "goal_done_check");
    std::vector<std::string> allCounters = shortCounters;
    allCounters.insert(allCounters.end(), longCounters.begin(), longCounters.end());
    return {{scene, row + " short", icons, {}},
            {scene, row + " long", longShown, shortCounters},
            {scene, row + " met", met, allCounters}};
}

// The lab's info box of one research, running or waiting for another.
std::vector<sSceneState> ResearchLabStates()
{
    std::vector<sSceneState> states;
    const std::vector<std::string> infos = {"raiting_info", "hotel_info", "bonus_info", "income_info"};
    for (const auto& [running, waiting] : {std::pair{"research_process", "another_research"},
                                           std::pair{"another_research", "research_process"}})
        for (sSceneState state : OneAtATime("research_lab", {""}, infos))
        {
            state.hide.push_back(state.name + "/" + waiting);
            state.name += std::string(" ") + running;
            states.push_back(state);
        }
    return states;
}

// A location's requirement pop-up: each slot names one requirement, a building by one of its researches.
std::vector<sSceneState> LocationHintStates()
{
    const std::vector<std::string> kinds = {"money", "people", "income"};
    std::vector<std::string> slots, buildings, otherKinds;
    for (const std::string& slot : Numbered("root/slot_", 1, 3))
    {
        slots.push_back(slot + "/criteria");
        buildings.push_back(slot + "/criteria/building");
        for (const std::string& kind : kinds)
            otherKinds.push_back(slot + "/criteria/" + kind);
    }
    std::vector<sSceneState> states = OneAtATime("location_hint", slots, kinds);
    for (sSceneState& state : states)
        state.hide.insert(state.hide.end(), buildings.begin(), buildings.end());
    for (sSceneState state :
         OneAtATime("location_hint", buildings,
                    {"hotel_button_0#1", "income_button_0#1", "raiting_button_0#1", "hotel_button_1#1",
                     "income_button_1#1", "raiting_button_2#1", "raiting_button_5#1"}))
    {
        state.hide.insert(state.hide.end(), otherKinds.begin(), otherKinds.end());
        states.push_back(state);
    }
    return states;
}

std::vector<sSceneState> SceneStates()
{
    // The game panel: one page of the strip at a time, with the medal star of the top bar.
    std::vector<sSceneState> states = OneAtATime("interface", {""}, Numbered("page_", 0, 6), {"line/gold"});
    Append(states, GoalRows("goals", ""));
    for (const char* task : {"task_1", "task_2", "task_3"})
        Append(states, GoalRows("window_goals", std::string("window_goal/") + task + "/goal_icon/"));
    // The map's upgrade tiles with the gold star of a finished one.
    sSceneState finished{"global_panel", "upgrades finished", {}, {}};
    for (const std::string& tile : Numbered("line/upg_button_", 0, 5))
        finished.show.push_back(tile + "/done");
    states.push_back(finished);
    // The results window: its medal, or "Done" without one.
    Append(states, OneAtATime("window_result", {"window_results"}, {"gold", "silver", "bronze", "done"}));
    Append(states, ResearchLabStates());
    // The map's holiday house card: offered to try, then for sale.
    Append(states, OneAtATime("map", {"zoom_parent/zoom_parent_scale/bonus"}, {"try_house", "buy_house"}));
    Append(states, LocationHintStates());
    // An income building's count stands on the badge of the look of its level, and only the stars up to the level
    // show: its first two looks share the first badge, so the first level's star shows with the count there. The
    // higher looks move the count onto their higher roofs.
    for (const std::string& building : Numbered("income_button_", 0, 5))
        states.push_back({building, "first level", {"info/level_1"}, {"info/level_2", "info/level_3"}});
    return states;
}

// What a player sees of a scene in one state: its texts and pictures, each as a box of the logical screen.
struct sShown
{
    std::string path;
    cBoundingBox box;
    bool text;
    cGameObject* object;
};

std::string Describe(const cBoundingBox& box)
{
    std::ostringstream out;
    out << "x " << box.m_min.x << ".." << box.m_max.x << ", y " << box.m_min.y << ".." << box.m_max.y;
    return out.str();
}

cBoundingBox WorldBox(const cGameObject& object, const cBoundingBox& local)
{
    const cMatrix& world = object.GetNode().GetWorldMatrix();
    cBoundingBox box;
    for (const cVector3& corner : {local.m_min, local.m_max})
    {
        cVector3 out;
        TransformCoord(out, corner, world);
        box.AddPoint(out);
    }
    return box;
}

// Where the layout puts the text inside its area, as the text renderer places it.
cBoundingBox PlacedText(cTextDrawable& text)
{
    text.Layout();
    const cBoundingBox& laid = text.GetTextLayout().GetBoundingBox();
    const cBoundingBox area = text.GetBox();
    if (laid.IsEmpty() || area.IsEmpty())
        return {};
    const float width = float(int32_t(area.m_max.x - area.m_min.x));
    const int32_t height = int32_t(area.m_max.y - area.m_min.y);
    const float laidWidth = laid.m_max.x - laid.m_min.x, laidHeight = laid.m_max.y - laid.m_min.y;
    const uint32_t flags = uint32_t(text.GetAlignment());
    float x = 0.0f;
    if ((flags & TEXT_ALIGN_MASK) == TEXT_ALIGN_RIGHT)
        x = width - laid.m_max.x;
    else if ((flags & TEXT_ALIGN_MASK) == TEXT_ALIGN_CENTER)
        x = (width - laidWidth) * 0.5f - laid.m_min.x;
    float y = 0.0f;
    if ((flags & TEXT_PLACE_MASK) == TEXT_PLACE_TOP)
        y = float(height) - laidHeight;
    else if ((flags & TEXT_PLACE_MASK) == TEXT_PLACE_CENTER)
        y = float(height / 2) - laidHeight * 0.5f;
    const cVector3 shift(area.m_min.x + x, area.m_min.y + y, 0.0f);
    cBoundingBox placed;
    placed.AddPoint(laid.m_min + shift);
    placed.AddPoint(laid.m_max + shift);
    return placed;
}

// The small pictures a text stands beside (coins, stars, people, materials, workers, flasks).
bool IsPicture(cGameObject& object)
{
    auto* geometry = dynamic_cast<cGameGeometry*>(&object);
    if (!geometry || !geometry->GetModelDrawable().GetMesh())
        return false;
    const cSceneResource* model = geometry->GetModelDrawable().GetMesh()->GetResource();
    return model && model->GetName().rfind("icon_", 0) == 0;
}

void CollectShown(cGameObject& object, const std::string& path, std::vector<sShown>& shown)
{
    if (!object.IsVisible())
        return;
    if (auto* text = dynamic_cast<cTextDrawable*>(object.GetDrawable()); text && !text->GetText().empty())
    {
        const cBoundingBox placed = PlacedText(*text);
        if (!placed.IsEmpty())
            shown.push_back({path, WorldBox(object, placed), true, &object});
    }
    else if (IsPicture(object) && !object.GetNode().GetLocalBox().IsEmpty())
        shown.push_back({path, WorldBox(object, object.GetNode().GetLocalBox()), false, &object});
    for (cGameObject* child : object.GetChildren())
        CollectShown(*child, path.empty() ? child->GetName() : path + "/" + child->GetName(), shown);
}

bool Apart(const cBoundingBox& a, const cBoundingBox& b)
{
    return a.m_max.x + kGap <= b.m_min.x || b.m_max.x + kGap <= a.m_min.x || a.m_max.y + kGap <= b.m_min.y ||
           b.m_max.y + kGap <= a.m_min.y;
}

std::string Label(const sShown& item)
{
    if (!item.text)
        return "the picture " + item.path;
    auto* text = static_cast<cTextDrawable*>(item.object->GetDrawable());
    return item.path + " \"" + WideToUtf8(text->GetText()) + "\"";
}

bool Inside(const cBoundingBox& inner, const cBoundingBox& outer, float margin)
{
    return inner.m_min.x >= outer.m_min.x + margin && inner.m_max.x <= outer.m_max.x - margin &&
           inner.m_min.y >= outer.m_min.y + margin && inner.m_max.y <= outer.m_max.y - margin;
}

bool BoxesOverlap(const cBoundingBox& a, const cBoundingBox& b)
{
    return a.m_min.x < b.m_max.x && b.m_min.x < a.m_max.x && a.m_min.y < b.m_max.y && b.m_min.y < a.m_max.y;
}

// A row's or strip's back beside the text (a sibling named "...back") that the text starts on and runs off.
std::string BackFault(const sShown& item)
{
    cGameObject* parent = item.object->GetParent();
    if (!parent)
        return {};
    for (cGameObject* sibling : parent->GetChildren())
    {
        const std::string& name = sibling->GetName();
        if (sibling == item.object || !sibling->IsVisible() || name.size() < 4 ||
            name.compare(name.size() - 4, 4, "back") != 0 || sibling->GetNode().GetLocalBox().IsEmpty())
            continue;
        const cBoundingBox back = WorldBox(*sibling, sibling->GetNode().GetLocalBox());
        if (BoxesOverlap(item.box, back) && !Inside(item.box, back, kGap))
            return Label(item) + " (" + Describe(item.box) + ") runs off its back " + name + " (" + Describe(back) +
                   ")";
    }
    return {};
}

// The texts and pictures that touch or overlap each other, and the button labels that run into their frame's edge.
std::vector<std::string> LayoutFaults(const std::vector<sShown>& shown)
{
    std::vector<std::string> faults;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const sShown& item = shown[i];
        for (size_t j = i + 1; j < shown.size(); ++j)
            if ((item.text || shown[j].text) && !Apart(item.box, shown[j].box))
                faults.push_back(Label(item) + " (" + Describe(item.box) + ") touches " + Label(shown[j]) + " (" +
                                 Describe(shown[j].box) + ")");
        if (const std::string fault = item.text ? BackFault(item) : std::string(); !fault.empty())
            faults.push_back(fault);
        cGameObject* parent = item.object->GetParent();
        if (!item.text || !parent || !dynamic_cast<cGameButtonBase*>(parent))
            continue;
        const cBoundingBox frame = parent->GetNode().GetWorldBox();
        if (!frame.IsEmpty() &&
            (item.box.m_min.x < frame.m_min.x + kButtonMargin || item.box.m_max.x > frame.m_max.x - kButtonMargin))
            faults.push_back(Label(item) + " (" + Describe(item.box) + ") leaves no margin in its button (" +
                             Describe(frame) + ")");
    }
    return faults;
}

void SetPath(cGameObject& root, const std::string& path, bool visible)
{
    cGameObject* object = root.FindByPath(path);
    EXPECT_TRUE(object) << path;
    if (object)
        object->SetVisible(visible);
}

std::u16string Candidate(const std::string& candidate)
{
    return candidate.rfind('#', 0) == 0 ? LocalizedText(candidate.substr(1)) : ToWide(candidate);
}

// Sets the widest of the candidates, as laid out in the text's own area.
void SetWidest(cGameObject& root, const sWidestText& widest)
{
    cGameObject* object = root.FindByPath(widest.path);
    auto* text = object ? dynamic_cast<cTextDrawable*>(object->GetDrawable()) : nullptr;
    ASSERT_TRUE(text) << widest.scene << ": " << widest.path;
    std::u16string best;
    float bestWidth = -1.0f;
    for (const std::string& candidate : widest.candidates)
    {
        text->SetText(Candidate(candidate));
        const cBoundingBox placed = PlacedText(*text);
        const float width = placed.IsEmpty() ? 0.0f : placed.m_max.x - placed.m_min.x;
        if (width > bestWidth)
        {
            bestWidth = width;
            best = text->GetText();
        }
    }
    text->SetText(best);
}

// The states listed for a scene, else the scene as it ships.
std::vector<sSceneState> StatesOf(const std::string& scene, const std::vector<sSceneState>& all)
{
    std::vector<sSceneState> states;
    std::copy_if(all.begin(), all.end(), std::back_inserter(states),
                 [&](const sSceneState& state) { return state.scene == scene; });
    if (states.empty())
        states.push_back({scene, "as shipped", {}, {}});
    return states;
}

TEST_F(ShippedTextsFitTest, EveryLabelAndCounterKeepsClearOfThePicturesAndTextsBesideIt)
{
    const std::vector<sWidestText> widest = WidestTexts();
    const std::vector<sSceneState> all = SceneStates();
    size_t looked = 0;
    for (const std::string& scene : ShippedScenes())
    {
        // A fault that several states share is told once, with the first state that shows it.
        std::set<std::string> told;
        for (const sSceneState& state : StatesOf(scene, all))
        {
            auto* holder = new cGameObject("holder", &cSceneManager::GetInstance()->GetRoot());
            cGameObject* root = BuildShipped(scene, holder);
            if (!root)
            {
                delete holder;
                continue;
            }
            for (const sWidestText& text : widest)
                if (text.scene == scene)
                    SetWidest(*root, text);
            for (const std::string& path : state.show)
                SetPath(*root, path, true);
            for (const std::string& path : state.hide)
                SetPath(*root, path, false);
            cSceneManager::GetInstance()->UpdateHierarchy(holder);
            std::vector<sShown> shown;
            CollectShown(*root, "", shown);
            looked += shown.size();
            for (const std::string& fault : LayoutFaults(shown))
                if (told.insert(fault).second)
                    ADD_FAILURE() << scene << " (" << state.name << "): " << fault;
            delete holder;
        }
    }
    EXPECT_GT(looked, 300u) << "the labels, counters and pictures of the menus, panels and windows";
}

// --- the lab's captions

// Two texts side by side on one line read as one line of words unless the space between them is clearly wider than
// a word space: three quarters of their height (twelve units between captions of the lab's size, three word spaces
// of the game's font there).
constexpr float kLineSpacePerHeight = 0.75f;
// A caption keeps clear of the logical screen's sides, which are the window's: eight units, six pixels of the
// smallest window the game opens.
constexpr float kScreenWidth = 1024.0f, kScreenMargin = 8.0f;
constexpr const char* kCaptionSuffix = "_title";

// Two texts on one line (each reaches at least half the other's height into it) with too narrow a space between.
bool RunTogether(const sShown& a, const sShown& b)
{
    const float heightA = a.box.m_max.y - a.box.m_min.y, heightB = b.box.m_max.y - b.box.m_min.y;
    const float shared = std::min(a.box.m_max.y, b.box.m_max.y) - std::max(a.box.m_min.y, b.box.m_min.y);
    if (shared < 0.5f * std::min(heightA, heightB))
        return false;
    const float space = std::max(a.box.m_min.x, b.box.m_min.x) - std::min(a.box.m_max.x, b.box.m_max.x);
    return space < kLineSpacePerHeight * std::max(heightA, heightB);
}

// The lab's items stand in rows of up to eleven across the whole screen, each with its caption (the research's name
// and level) under it on the lab's dark ground. However many of them the player's progress shows, a caption keeps
// clear of the screen's sides and of the captions beside it: a row whose captions run together reads as one line,
// and one that runs to the window's edge looks cut off.
TEST_F(ShippedTextsFitTest, EveryCaptionOfTheLabsItemsKeepsClearOfTheCaptionsBesideItAndTheScreensSides)
{
    auto* holder = new cGameObject("holder", &cSceneManager::GetInstance()->GetRoot());
    cGameObject* lab = BuildShipped("research_lab", holder);
    cGameObject* back = lab ? lab->FindChild("back") : nullptr;
    ASSERT_TRUE(back);
    cSceneManager::GetInstance()->UpdateHierarchy(holder);
    std::vector<sShown> captions;
    size_t items = 0;
    for (cGameObject* child : back->GetChildren())
    {
        const std::string& name = child->GetName();
        if (!child->GetPropertyString("hint").empty())
        {
            ++items;
            EXPECT_TRUE(back->FindChild(name + kCaptionSuffix)) << name << " has no caption";
        }
        auto* text = dynamic_cast<cTextDrawable*>(child->GetDrawable());
        if (!text || name.size() <= std::strlen(kCaptionSuffix) ||
            name.compare(name.size() - std::strlen(kCaptionSuffix), std::string::npos, kCaptionSuffix) != 0)
            continue;
        EXPECT_FALSE(text->GetText().empty()) << name << " has no text";
        const cBoundingBox placed = PlacedText(*text);
        if (!placed.IsEmpty())
            captions.push_back({name, WorldBox(*child, placed), true, child});
    }
    EXPECT_GT(items, 50u) << "the lab's researches";
    EXPECT_EQ(captions.size(), items) << "a caption for every item";
    for (size_t i = 0; i < captions.size(); ++i)
    {
        const sShown& caption = captions[i];
        EXPECT_GE(caption.box.m_min.x, kScreenMargin) << Label(caption) << " (" << Describe(caption.box) << ")";
        EXPECT_LE(caption.box.m_max.x, kScreenWidth - kScreenMargin)
            << Label(caption) << " (" << Describe(caption.box) << ")";
        for (size_t j = i + 1; j < captions.size(); ++j)
            EXPECT_FALSE(RunTogether(caption, captions[j]))
                << Label(caption) << " (" << Describe(caption.box) << ") runs together with " << Label(captions[j])
                << " (" << Describe(captions[j].box) << ")";
    }
    delete holder;
}

// --- the arrows at the game panel's tabs

// An arrow the game panel's tabs are pointed at with, and the pages that can show above the tab while it points.
struct sTabArrow
{
    std::string tab;
    std::vector<std::string> pages;
};

// The cards (the pages' buttons), texts and pictures a player reads above the tabs while a page shows, and the tabs'
// own labels.
std::vector<sShown> ShownAboveTheTabs(cGameObject& panel, const std::string& page)
{
    std::vector<sShown> shown;
    cGameObject* shownPage = panel.FindChild(page);
    EXPECT_TRUE(shownPage) << page;
    if (!shownPage)
        return shown;
    CollectShown(*shownPage, page, shown);
    for (cGameObject* card : shownPage->GetChildren())
        if (dynamic_cast<cGameButtonBase*>(card) && card->IsVisible() && !card->GetNode().GetLocalBox().IsEmpty())
            shown.push_back({page + "/" + card->GetName(), WorldBox(*card, card->GetNode().GetLocalBox()), false, card});
    for (cGameObject* tab : panel.GetChildren())
        if (tab->GetName().rfind("button_", 0) == 0)
            CollectShown(*tab, tab->GetName(), shown);
    return shown;
}

// The arrow's parts (its shaft and its tip) where the quests put the arrow for the tab.
std::vector<sShown> ArrowAt(cGameObject& arrow, const cGameObject& tab)
{
    arrow.GetNode().SetWorldMatrix(MakeTranslationMatrix(cQuestManager::ArrowPointOf(tab)));
    cSceneManager::GetInstance()->UpdateHierarchy(&arrow);
    std::vector<sShown> parts;
    for (cGameObject* part : arrow.GetChildren())
        parts.push_back({"the arrow's " + part->GetName(), WorldBox(*part, part->GetNode().GetLocalBox()), false, part});
    return parts;
}

// The game panel's arrows point down at a page tab from the strip of the page above it: the tour's at the hotels
// tab while the hotels page shows (a click on any tab takes it away), the shortages' at the materials and the
// workers tab while a page of buildings shows, whose disabled card was clicked. Where the quests place each one, it
// covers none of those pages' cards, names and figures and none of the tabs' labels: an arrow over a card's name
// hides what the player is to build.
TEST_F(ShippedTextsFitTest, ThePanelsArrowsAtItsTabsLeaveEveryCardAndLabelInSight)
{
    const std::vector<std::string> buildingPages = {"page_0", "page_1", "page_2"};
    const sTabArrow arrows[] = {{"button_0", {"page_0"}}, {"button_4", buildingPages}, {"button_5", buildingPages}};
    const std::vector<std::string> pages = Numbered("page_", 0, 6);
    size_t looked = 0;
    for (const sTabArrow& pointed : arrows)
        for (const std::string& page : pointed.pages)
        {
            auto* holder = new cGameObject("holder", &cSceneManager::GetInstance()->GetRoot());
            cGameObject* panel = BuildShipped("interface", holder);
            cGameObject* arrow = BuildShipped("super_arrow", holder);
            cGameObject* tab = panel ? panel->FindChild(pointed.tab) : nullptr;
            ASSERT_TRUE(tab && arrow) << pointed.tab;
            for (const std::string& other : pages)
                SetPath(*panel, other, other == page);
            cSceneManager::GetInstance()->UpdateHierarchy(holder);
            const std::vector<sShown> shown = ShownAboveTheTabs(*panel, page);
            for (const sShown& part : ArrowAt(*arrow, *tab))
                for (const sShown& item : shown)
                {
                    ++looked;
                    EXPECT_TRUE(Apart(part.box, item.box))
                        << "the arrow at " << pointed.tab << " over " << page << ": " << part.path << " ("
                        << Describe(part.box) << ") covers " << Label(item) << " (" << Describe(item.box) << ")";
                }
            delete holder;
        }
    EXPECT_GT(looked, 100u) << "the cards and labels of the pages and tabs";
}

} // namespace
