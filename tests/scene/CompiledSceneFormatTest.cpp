/*
 * Checks cCompiledScene::Read against byte images written by cTestScene: a small menu scene whose
 * nodes refer to shared tables of strings, matrices, colours, animations, properties and motion
 * ranges by index, and to their children by half-open [first, end) index ranges into the node
 * table. Read scenes are checked table by table, written back byte for byte and searched by
 * slash-separated path. Damaged or cut images must give null, with a refusal naming "fixture"
 * logged to stderr. A chain of nodes shows that the depth of the tree is bounded by
 * cCompiledScene::kMaxDepth.
 */
#include "engine/scene/cCompiledScene.h"
#include "tests/scene/SceneBinaryWriter.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::unique_ptr<cCompiledScene> ReadBytes(const std::string& bytes)
{
    // "fixture" is the scene name that each refusal message quotes.
    cMemoryStream stream = StreamOf(bytes);
    return cCompiledScene::Read(stream, "fixture");
}

// Root "menu" with two children: "play" (a button with a property, an animation speed and a motion range, moved
// and tinted) and "quit" (hidden, disabled, with a child of its own).
cTestScene MenuScene()
{
    cTestScene s;
    // Node fields hold indices into this list: 0 "menu", 2 "play", 8 "quit", 9 "icon", 10
    // "house.roof", 11 "menu.open".
    s.strings = {"menu", "object", "play", "button", "sound", "click", "idle", "open", "quit", "icon", "house.roof",
                 "menu.open"};
    // Matrix 1 holds its translation (10, 20, 30) in elements 12 .. 14; the read test checks y 20.
    s.matrices = {cTestScene::Identity(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}};
    s.colors = {{1, 1, 1, 1}, {1, 0, 0, 0.5f}};
    // Name index 6 is "idle", with speed 2.
    s.animations = {{6, 2.0f}};
    // Both properties are named "sound" (index 4); the second has value -1, which reads back as
    // "".
    s.properties = {{4, 5}, {4, -1}};
    // Named "open" (index 7), from frame 10 to frame 0, length 1.5, looping.
    s.ranges = {{7, 10.0f, 0.0f, 1.5f, 1}};
    cTestSceneNode root;
    root.name = 0;
    root.kind = 1;
    root.firstChild = 1;
    // Children are nodes 1 and 2; the end index 3 is excluded.
    root.endChild = 3;
    cTestSceneNode play;
    play.name = 2;
    play.kind = 3;
    play.model = 10;
    play.motion = 11;
    play.matrix = 1;
    play.color = 1;
    play.firstAnimation = 0;
    play.endAnimation = 1;
    play.firstProperty = 0;
    play.endProperty = 2;
    play.firstRange = 0;
    play.endRange = 1;
    // An empty child range placed at 3, where the next node's children begin.
    play.firstChild = play.endChild = 3;
    cTestSceneNode quit;
    quit.name = 8;
    quit.kind = 1;
    quit.visible = 0;
    quit.enabled = 0;
    // Value 2 is accepted, while 3 is refused as an unknown shader requirement.
    quit.shader = 2;
    quit.firstChild = 3;
    // Node 3, "icon", is the only child of "quit".
    quit.endChild = 4;
    cTestSceneNode icon;
    icon.name = 9;
    icon.kind = 1;
    // An empty range at 4, the end of the node table.
    icon.firstChild = icon.endChild = 4;
    s.nodes = {root, play, quit, icon};
    return s;
}

TEST(CompiledSceneFormat, ReadsEveryTableOfAWrittenScene)
{
    const auto scene = ReadBytes(MenuScene().Bytes());
    ASSERT_NE(scene, nullptr);
    const cSceneTables& t = scene->GetTables();
    ASSERT_EQ(t.nodes.size(), 4u);
    const cCompiledSceneNode& play = t.nodes[1];
    EXPECT_STREQ(scene->GetString(play.name), "play");
    EXPECT_STREQ(scene->GetString(play.kind), "button");
    EXPECT_STREQ(scene->GetString(play.model), "house.roof");
    EXPECT_STREQ(scene->GetString(play.motion), "menu.open");
    EXPECT_EQ(scene->GetMatrix(play).GetTranslation().y, 20.0f);
    EXPECT_EQ(scene->GetColor(play), cColor(1, 0, 0, 0.5f));
    ASSERT_EQ(t.animations.size(), 1u);
    EXPECT_STREQ(scene->GetString(t.animations[0].name), "idle");
    EXPECT_EQ(t.animations[0].speed, 2.0f);
    // Value index -1 reads as "" rather than failing.
    EXPECT_STREQ(scene->GetString(t.properties[1].value), "");
    ASSERT_EQ(t.ranges.size(), 1u);
    EXPECT_EQ(t.ranges[0].firstFrame, 10.0f);
    EXPECT_EQ(t.ranges[0].lastFrame, 0.0f);
    EXPECT_EQ(t.ranges[0].length, 1.5f);
    EXPECT_EQ(t.ranges[0].loop, 1u);
    const cCompiledSceneNode& quit = t.nodes[2];
    EXPECT_EQ(quit.visible, 0);
    EXPECT_EQ(quit.enabled, 0);
    EXPECT_EQ(quit.shaderRequirement, 2);
    // Every node and range reaches its scene.
    for (const cCompiledSceneNode& node : t.nodes)
        EXPECT_EQ(node.pScene, scene.get());
    EXPECT_EQ(t.ranges[0].pScene, scene.get());
}

TEST(CompiledSceneFormat, SectionsAreFoundByTheirOffsetsInAnyOrder)
{
    cTestScene reversed = MenuScene();
    // The sections are written in reverse order; the reader locates each one only through its
    // offset.
    reversed.reversed = true;
    const auto scene = ReadBytes(reversed.Bytes());
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->GetString(scene->GetTables().nodes[3].name), "icon");
    EXPECT_EQ(scene->GetTables().ranges[0].length, 1.5f);
}

TEST(CompiledSceneFormat, ARootAloneHasAnEmptyChildRangeAndEmptyTablesAreNotRead)
{
    cTestScene minimal = cTestScene::Minimal();
    // Offsets of empty sections are not used, whatever they say.
    minimal.pairs[5] = std::make_pair(0xFFFFFFF0u, 0u);
    const auto scene = ReadBytes(minimal.Bytes());
    ASSERT_NE(scene, nullptr);
    const cCompiledSceneNode& root = scene->GetRoot();
    EXPECT_EQ(root.firstChild, root.endChild);
    EXPECT_EQ(root.firstAnimation, root.endAnimation);
    EXPECT_TRUE(scene->GetTables().animations.empty());
    EXPECT_TRUE(scene->GetTables().ranges.empty());
}

TEST(CompiledSceneFormat, WritingAReadSceneGivesTheSameBytesAndTables)
{
    const std::string bytes = MenuScene().Bytes();
    const auto scene = ReadBytes(bytes);
    ASSERT_NE(scene, nullptr);
    cMemoryStream written;
    ASSERT_TRUE(scene->Write(written));
    // Write must reproduce the input bytes exactly, so no field may be lost or normalised on
    // reading.
    EXPECT_EQ(BytesOf(written), bytes);
}

TEST(CompiledSceneFormat, StringsOutsideTheTableReadEmpty)
{
    const auto scene = ReadBytes(MenuScene().Bytes());
    ASSERT_NE(scene, nullptr);
    // Index -1, index 12 (one past the last of the 12 strings) and a huge index all read as ""
    // instead of failing.
    EXPECT_STREQ(scene->GetString(-1), "");
    EXPECT_STREQ(scene->GetString(12), "");
    EXPECT_STREQ(scene->GetString(1 << 30), "");
}

TEST(CompiledSceneFormat, FindsNodesByPath)
{
    cTestScene s = MenuScene();
    // A second child named "play" after the first: only the first is searched.
    s.nodes[0].endChild = 4;
    s.nodes[2].firstChild = s.nodes[2].endChild = 4;
    s.nodes[3].name = 2;
    s.nodes[1].firstChild = 4;
    s.nodes[1].endChild = 4;
    const auto scene = ReadBytes(s.Bytes());
    ASSERT_NE(scene, nullptr);
    const cCompiledSceneNode* nodes = scene->GetTables().nodes.data();
    EXPECT_EQ(scene->FindNode("menu"), &nodes[0]);
    EXPECT_EQ(scene->FindNode("menu/quit"), &nodes[2]);
    EXPECT_EQ(scene->FindNode("menu/play"), &nodes[1]);
    // The first path segment must be the root's own name, compared case by case ("Menu" fails).
    EXPECT_EQ(scene->FindNode("other/quit"), nullptr);
    EXPECT_EQ(scene->FindNode("Menu"), nullptr);
    EXPECT_EQ(scene->FindNode("menu/none"), nullptr);
    // Given a start node, the path is looked up among that node's children, with no root segment.
    EXPECT_EQ(scene->FindNode("quit", &nodes[0]), &nodes[2]);
}

TEST(CompiledSceneFormat, SearchStopsUnderTheFirstChildOfAName)
{
    cTestScene s = MenuScene();
    // "quit" renamed "play": "menu/play/icon" looks only under the first "play", which has no children.
    s.nodes[2].name = 2;
    const auto scene = ReadBytes(s.Bytes());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->FindNode("menu/play/icon"), nullptr);
}

// Each row damages the menu scene in one way; the reader must refuse it with a log line, never read past the
// bytes or build a web of nodes.
struct cDamage
{
    // Shown through SCOPED_TRACE so that a failure names the row.
    const char* what;
    std::function<void(cTestScene&)> damage;
    // A substring that the refusal must contain.
    const char* log;
};

TEST(CompiledSceneFormat, RefusesDamagedScenesWithALogLine)
{
    // "node count overflows" gives a count so large that the reader must still find the table
    // outside the file. "string without its zero" keeps one root node over a pool of four bytes
    // with no terminator. "node its own child" and "root a child" break the rule that a node's
    // children have higher indices than the node, and "child of two nodes" gives "icon" to both
    // "play" and "quit".
    const cDamage rows[] = {
        {"no nodes", [](cTestScene& s) { s.nodes.clear(); }, "no root node"},
        {"pool past the end", [](cTestScene& s) { s.pairs[0] = std::make_pair(0u, 100000u); }, "outside the file"},
        {"nodes past the end", [](cTestScene& s) { s.pairs[2] = std::make_pair(0xFFFFFFFFu, 1u); }, "outside the file"},
        {"node count overflows", [](cTestScene& s) { s.pairs[2] = std::make_pair(0u, 0x7FFFFFFFu); },
         "outside the file"},
        {"string offset outside the pool", [](cTestScene& s) { s.rawPool = std::string("menu", 4); },
         "outside the pool"},
        {"string without its zero", [](cTestScene& s) {
             s.strings = {"menu"};
             s.rawPool = std::string("menu");
             s.nodes.resize(1);
             s.nodes[0] = {};
             s.nodes[0].kind = 0;
         },
         "has no end"},
        {"name index too large", [](cTestScene& s) { s.nodes[1].name = 12; }, "string that is not there"},
        {"kind missing", [](cTestScene& s) { s.nodes[2].kind = -1; }, "string that is not there"},
        {"model index negative", [](cTestScene& s) { s.nodes[1].model = -2; }, "string that is not there"},
        {"matrix index too large", [](cTestScene& s) { s.nodes[1].matrix = 2; }, "matrix or colour"},
        {"colour index negative", [](cTestScene& s) { s.nodes[1].color = -1; }, "matrix or colour"},
        {"animations outside their table", [](cTestScene& s) { s.nodes[1].endAnimation = 2; }, "records lie outside"},
        {"properties reversed", [](cTestScene& s) { s.nodes[1].firstProperty = 2, s.nodes[1].endProperty = 1; }, "records lie outside"},
        {"ranges start negative", [](cTestScene& s) { s.nodes[1].firstRange = -1; }, "records lie outside"},
        {"unknown shader requirement", [](cTestScene& s) { s.nodes[2].shader = 3; }, "shader requirement"},
        {"root name with a path separator", [](cTestScene& s) { s.strings[0] = "l/ading"; }, "name holds a \"/\""},
        {"children outside the table", [](cTestScene& s) { s.nodes[2].endChild = 5; }, "outside the node table"},
        {"node its own child", [](cTestScene& s) { s.nodes[3].firstChild = 3, s.nodes[3].endChild = 4; },
         "do not come after it"},
        {"child of two nodes", [](cTestScene& s) { s.nodes[1].firstChild = 3, s.nodes[1].endChild = 4; },
         "child of two nodes"},
        {"root a child", [](cTestScene& s) { s.nodes[0].firstChild = 0; }, "do not come after it"},
        {"property without a name", [](cTestScene& s) { s.properties[0].first = -1; }, "property names"},
        {"property value too large", [](cTestScene& s) { s.properties[1].second = 99; }, "property names"},
        {"animation name too large", [](cTestScene& s) { s.animations[0].first = 99; }, "animation names"},
        {"range name too large", [](cTestScene& s) { s.ranges[0].name = 99; }, "motion range names"},
    };
    for (const cDamage& row : rows)
    {
        SCOPED_TRACE(row.what);
        cTestScene scene = MenuScene();
        row.damage(scene);
        // Refusals are written to stderr, so it is captured to search for the expected line.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadBytes(scene.Bytes()), nullptr);
        const std::string log = testing::internal::GetCapturedStderr();
        // Every refusal begins by quoting the scene name passed to Read.
        EXPECT_NE(log.find("Scene \"fixture\" refused"), std::string::npos) << log;
        EXPECT_NE(log.find(row.log), std::string::npos) << log;
    }
}

TEST(CompiledSceneFormat, RefusesEveryCutOfAGoodScene)
{
    const std::string bytes = MenuScene().Bytes();
    testing::internal::CaptureStderr();
    // Every prefix from 0 bytes up to one byte short must be refused; the captured log only keeps
    // the output quiet.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(ReadBytes(bytes.substr(0, size)), nullptr) << size;
    testing::internal::GetCapturedStderr();
}

// A chain of nodes, each the only child of the one before.
cTestScene Chain(int depth)
{
    cTestScene s = cTestScene::Minimal();
    s.nodes.resize(depth + 1);
    for (int i = 0; i <= depth; ++i)
    {
        s.nodes[i].kind = 1;
        s.nodes[i].firstChild = i + 1;
        // Node i's only child is node i + 1, and the last node has an empty range at the table's
        // end. For depth 2 the ranges are [1, 2), [2, 3) and [3, 3).
        s.nodes[i].endChild = i < depth ? i + 2 : i + 1;
    }
    return s;
}

TEST(CompiledSceneFormat, DepthIsBoundedSoBuildingRecursesABoundedNumberOfTimes)
{
    // A chain kMaxDepth levels deep is accepted; one level more is refused as "too deep".
    EXPECT_NE(ReadBytes(Chain(cCompiledScene::kMaxDepth).Bytes()), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadBytes(Chain(cCompiledScene::kMaxDepth + 1).Bytes()), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("too deep"), std::string::npos);
}

} // namespace
