/*
 * Compiles small XML scenes into flat tables and checks the layout a reader would see. Compile
 * parses the text, runs the compiler with a scene name and wraps the tables through FromTables.
 * Node and NameOf then index the node table directly, so every expectation names a node by its
 * place in the depth-first block order. The tests cover child blocks, attributes read into fields
 * or kept as properties, sharing of strings, matrices and colours, refusal of damaged "local" text
 * with a log line, and the cut at the reader's depth limit.
 */
#include "engine/core/xml/cXmlDocument.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"

#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compiles the XML text as the scene `name` and checks the result as the reader would.
std::unique_ptr<cCompiledScene> Compile(const std::string& xml, const std::string& name = "menu")
{
    cXmlDocument document;
    // EXPECT rather than ASSERT: a failed parse is reported with the text and compilation still
    // goes ahead.
    EXPECT_TRUE(document.ParseText(xml)) << xml;
    return cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, name), name);
}

const cCompiledSceneNode& Node(const cCompiledScene& scene, size_t index)
{
    // at() throws on an index past the table, which fails the test instead of reading out of
    // range.
    return scene.GetTables().nodes.at(index);
}

std::string NameOf(const cCompiledScene& scene, size_t index)
{
    return scene.GetString(Node(scene, index).name);
}

TEST(SceneCompiler, TheRootIsNamedAfterTheSceneWithTheIdentityAndWhite)
{
    const auto scene = Compile("<scene/>");
    ASSERT_NE(scene, nullptr);
    const cCompiledSceneNode& root = scene->GetRoot();
    // The root takes the scene's name, not the element's "scene", and index 0 of the matrix and
    // colour tables.
    EXPECT_STREQ(scene->GetString(root.name), "menu");
    EXPECT_STREQ(scene->GetString(root.kind), "object");
    EXPECT_EQ(root.model, -1);
    EXPECT_EQ(root.motion, -1);
    EXPECT_EQ(root.matrix, 0);
    EXPECT_EQ(root.color, 0);
    EXPECT_EQ(scene->GetMatrix(root), cMatrix());
    EXPECT_EQ(scene->GetColor(root), cColor(1, 1, 1, 1));
    EXPECT_EQ(root.firstChild, root.endChild);
    EXPECT_EQ(scene->GetTables().nodes.size(), 1u);
}

TEST(SceneCompiler, ChildrenAreContiguousAndBlocksAreLaidOutDepthFirst)
{
    const auto scene = Compile(R"(<scene>
        <object name="a"><text name="a1"/><text name="a2"/></object>
        <button name="b"><object name="b1"/></button>
    </scene>)");
    ASSERT_NE(scene, nullptr);
    // Root's block [1, 3): a, b; then a's block [3, 5): a1, a2; then b's block [5, 6): b1.
    const char* names[] = {"menu", "a", "b", "a1", "a2", "b1"};
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(NameOf(*scene, i), names[i]) << i;
    EXPECT_EQ(Node(*scene, 0).firstChild, 1);
    EXPECT_EQ(Node(*scene, 0).endChild, 3);
    EXPECT_EQ(Node(*scene, 1).firstChild, 3);
    EXPECT_EQ(Node(*scene, 1).endChild, 5);
    EXPECT_EQ(Node(*scene, 2).firstChild, 5);
    EXPECT_EQ(Node(*scene, 2).endChild, 6);
    EXPECT_STREQ(scene->GetString(Node(*scene, 2).kind), "button");
    EXPECT_STREQ(scene->GetString(Node(*scene, 3).kind), "text");
}

TEST(SceneCompiler, MotionsAndAnimationsBelongToTheEnclosingObjectWhereverTheyStand)
{
    const auto scene = Compile(R"(<scene>
        <add_motion name="root_range" first="1" last="2"/>
        <object name="a">
            <object name="a1"/>
            <add_motion name="open" first="10" last="0" length="0.5" loop="true"/>
            <animation name="idle"/>
            <add_motion name="close"/>
            <animation name="walk" speed="-2.5"/>
        </object>
    </scene>)");
    ASSERT_NE(scene, nullptr);
    const cSceneTables& t = scene->GetTables();
    const cCompiledSceneNode& root = scene->GetRoot();
    // The add_motion at the top belongs to the root, whose one child is a.
    EXPECT_EQ(root.endRange - root.firstRange, 1);
    EXPECT_EQ(root.endChild - root.firstChild, 1);
    const cCompiledSceneNode& a = Node(*scene, 1);
    // "add_motion" after an object child leaves the child block alone.
    EXPECT_EQ(a.endChild - a.firstChild, 1);
    ASSERT_EQ(a.endRange - a.firstRange, 2);
    const cCompiledMotionRange& open = t.ranges[a.firstRange];
    EXPECT_STREQ(scene->GetString(open.name), "open");
    EXPECT_EQ(open.firstFrame, 10.0f);
    EXPECT_EQ(open.lastFrame, 0.0f);
    EXPECT_EQ(open.length, 0.5f);
    EXPECT_EQ(open.loop, 1u);
    const cCompiledMotionRange& close = t.ranges[a.firstRange + 1];
    EXPECT_EQ(close.loop, 0u);
    EXPECT_EQ(close.length, 0.0f);
    ASSERT_EQ(a.endAnimation - a.firstAnimation, 2);
    // An animation without speed reads as 1.
    EXPECT_EQ(t.animations[a.firstAnimation].speed, 1.0f);
    EXPECT_STREQ(scene->GetString(t.animations[a.firstAnimation + 1].name), "walk");
    EXPECT_EQ(t.animations[a.firstAnimation + 1].speed, -2.5f);
}

TEST(SceneCompiler, KnownAttributesFillTheNode)
{
    struct cRow
    {
        const char* attributes;
        std::function<void(const cCompiledScene&, const cCompiledSceneNode&)> check;
    };
    // shader_req matches only the exact lower-case words; visible takes "1" but reads "True" and
    // "yes" as 0; motion is lower-cased while model keeps its case; an empty name stores -1 and
    // the later of two names wins; color's first number is alpha, the last cColor argument, so
    // "0.25 1 0.5 0" is alpha 0.25 over 1, 0.5, 0, and reading stops at a bad number, keeping what
    // came before it.
    const cRow rows[] = {
        {R"(shader_req="must_be")", [](auto&, auto& n) { EXPECT_EQ(n.shaderRequirement, 1); }},
        {R"(shader_req="must_not_be")", [](auto&, auto& n) { EXPECT_EQ(n.shaderRequirement, 2); }},
        {R"(shader_req="must_be ")", [](auto&, auto& n) { EXPECT_EQ(n.shaderRequirement, 0); }},
        {R"(shader_req="MUST_BE")", [](auto&, auto& n) { EXPECT_EQ(n.shaderRequirement, 0); }},
        {R"(visible="True")", [](auto&, auto& n) { EXPECT_EQ(n.visible, 0); }},
        {R"(visible="yes")", [](auto&, auto& n) { EXPECT_EQ(n.visible, 0); }},
        {R"(visible="1")", [](auto&, auto& n) { EXPECT_EQ(n.visible, 1); }},
        {R"(enable="false")", [](auto&, auto& n) { EXPECT_EQ(n.enabled, 0); }},
        {"", [](auto&, auto& n) {
             // With no attributes both flags stay at 1.
             EXPECT_EQ(n.enabled, 1);
             EXPECT_EQ(n.visible, 1);
         }},
        {R"(motion="Doors.OPEN")", [](auto& s, auto& n) { EXPECT_STREQ(s.GetString(n.motion), "doors.open"); }},
        {R"(model="House.Roof")", [](auto& s, auto& n) { EXPECT_STREQ(s.GetString(n.model), "House.Roof"); }},
        // No name: index 0, the scene's own name.
        {"", [](auto& s, auto& n) { EXPECT_STREQ(s.GetString(n.name), "menu"); }},
        {R"(name="")", [](auto&, auto& n) { EXPECT_EQ(n.name, -1); }},
        {R"(name="a" name="b")", [](auto& s, auto& n) { EXPECT_STREQ(s.GetString(n.name), "b"); }},
        {R"(color="0.5")", [](auto& s, auto& n) { EXPECT_EQ(s.GetColor(n), cColor(1, 1, 1, 0.5f)); }},
        {R"(color="0.25 1 0.5 0")", [](auto& s, auto& n) { EXPECT_EQ(s.GetColor(n), cColor(1, 0.5f, 0, 0.25f)); }},
        {R"(color="0.25 x 0.5")", [](auto& s, auto& n) { EXPECT_EQ(s.GetColor(n), cColor(1, 1, 1, 0.25f)); }},
    };
    for (const cRow& row : rows)
    {
        SCOPED_TRACE(row.attributes);
        // The object under test is always node 1, the root's only child.
        const auto scene = Compile(std::string("<scene><object ") + row.attributes + "/></scene>");
        ASSERT_NE(scene, nullptr);
        row.check(*scene, Node(*scene, 1));
    }
}

TEST(SceneCompiler, LocalMatrixTakesTwelveNumbersRowByRow)
{
    const auto scene = Compile(R"(<scene><object local="1 2 3 4 5 6 7 8 9 10 11 12"/></scene>)");
    ASSERT_NE(scene, nullptr);
    const cMatrix& m = scene->GetMatrix(Node(*scene, 1));
    // Twelve numbers fill three columns of each row, and the fourth column is fixed at 0, 0, 0, 1.
    const float expected[4][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], expected[r][c]) << r << "," << c;
}

TEST(SceneCompiler, AShortLocalMatrixStartsFromTheIdentity)
{
    cMatrix m;
    // Five numbers fill row 0 and the first entry of row 1 over the identity, and the call returns
    // false because twelve were not read.
    EXPECT_FALSE(ParseMatrixText("2 0 0 0 2", m));
    const float expected[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], expected[r][c]) << r << "," << c;
    // m still held the scale from the previous call, so coming back as the identity shows each
    // parse starts from the identity.
    EXPECT_FALSE(ParseMatrixText("junk", m));
    EXPECT_EQ(m, cMatrix());
}

// A "local" the game cannot read whole is ignored with a line naming the scene, the object and the text: the object
// stands as it would without it (where an earlier "local" put it, or at its parent's origin), never where the
// numbers read before the damage would put it.
TEST(SceneCompiler, ALocalThatIsNotTwelveNumbersIsIgnoredWithALine)
{
    const char* const placed = "1 0 0 0 1 0 0 0 1 160 195 0";
    const char* const damaged[] = {
        "abc 12abc 0",
        "",
        "2 0 0 0 2",                     // cut short
        "1 0 0 0 1 0 0 0 1 12abc 195 0", // text within a number
        "1 0 0 0 1 0 0 0 1 160 195 x",
        "1 0 0 0 1 0 0 0 1 160 195 0abc", // text after the twelfth number
        "1 0 0 0 1 0 0 0 1 160 195 0 7",  // a thirteenth number
    };
    cMatrix at160;
    at160.m[3][0] = 160.0f;
    at160.m[3][1] = 195.0f;
    for (const std::string local : damaged)
    {
        SCOPED_TRACE(local);
        testing::internal::CaptureStderr();
        const auto scene = Compile(R"(<map><object name="zoom">)"
                                   R"(<level_button name="location1" local=")" + local + R"("/>)"
                                   R"(<level_button name="location2" local=")" + placed + R"(" local=")" + local +
                                   R"("/><object local=")" + local + R"("/></object></map>)",
                                   "map");
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(scene, nullptr);
        // Nodes: 0 map, 1 zoom, 2 location1, 3 location2, 4 the unnamed object.
        EXPECT_EQ(scene->GetMatrix(Node(*scene, 2)), cMatrix()) << "location1";
        EXPECT_EQ(scene->GetMatrix(Node(*scene, 3)), at160) << "location2 keeps its first placement";
        EXPECT_EQ(scene->GetMatrix(Node(*scene, 4)), cMatrix()) << "the unnamed object";
        // The line must appear exactly once per object, so a repeated or missing line fails; the
        // unnamed object shows as "<object>" in its path.
        const std::string refused = "\", which is not twelve numbers; the object is placed as if it had none";
        for (const char* object : {"map/zoom/location1", "map/zoom/location2", "map/zoom/<object>"})
            EXPECT_EQ(CountOf(log, std::string("Scene \"map\": the object \"") + object + "\" has the local \"" +
                                       local + refused),
                      1u)
                << object << "\n" << log;
    }
}

TEST(SceneCompiler, OtherAttributesBecomePropertiesInDocumentOrder)
{
    const auto scene = Compile(R"(<scene><button name="b" sound="click" text="" sound="again" sort="3"/></scene>)");
    ASSERT_NE(scene, nullptr);
    const cSceneTables& t = scene->GetTables();
    const cCompiledSceneNode& b = Node(*scene, 1);
    // Repeated attributes are all kept in document order, and sort stays a plain property.
    ASSERT_EQ(b.endProperty - b.firstProperty, 4);
    const std::pair<const char*, const char*> expected[] = {
        {"sound", "click"}, {"text", ""}, {"sound", "again"}, {"sort", "3"}};
    for (int i = 0; i < 4; ++i)
    {
        const cCompiledProperty& p = t.properties[b.firstProperty + i];
        EXPECT_STREQ(scene->GetString(p.name), expected[i].first);
        EXPECT_STREQ(scene->GetString(p.value), expected[i].second);
    }
    // An empty value stores -1, like an empty name.
    EXPECT_EQ(t.properties[b.firstProperty + 1].value, -1);
}

TEST(SceneCompiler, StringsMatricesAndColoursAreStoredOnce)
{
    const auto scene = Compile(R"(<scene>
        <object name="a" local="1 0 0 0 1 0 0 0 1 5 5 0" color="1 0 0 0"/>
        <object name="b" local="1 0 0 0 1 0 0 0 1 5 5 0" color="1 0 0 0.001"/>
        <object name="a" local="1 0 0 0 1 0 0 0 1 -0 5 0"/>
    </scene>)");
    ASSERT_NE(scene, nullptr);
    const cSceneTables& t = scene->GetTables();
    EXPECT_EQ(Node(*scene, 1).name, Node(*scene, 3).name);
    EXPECT_EQ(Node(*scene, 1).matrix, Node(*scene, 2).matrix);
    // -0 differs from the identity's 0 in its bits: a matrix of its own.
    EXPECT_NE(Node(*scene, 3).matrix, Node(*scene, 1).matrix);
    // Three matrices: the root's identity, the one shared by a and b, and the -0 one.
    EXPECT_EQ(t.matrices.size(), 3u);
    // Both pack to 0xFF000000: the second object gets the first one's exact floats.
    EXPECT_EQ(Node(*scene, 1).color, Node(*scene, 2).color);
    // Blue 0.001 times 255 is 0.255, which falls to 0 in a byte, so b reads back the first
    // object's exact zeros.
    EXPECT_EQ(scene->GetColor(Node(*scene, 2)), cColor(0, 0, 0, 1));
    // Two colours: white for the root and the shared one.
    EXPECT_EQ(t.colors.size(), 2u);
    size_t strings = 0;
    // Each of the four strings must occur exactly once among the offsets.
    for (const char* s : {"menu", "object", "a", "b"})
        strings += std::count_if(t.stringOffsets.begin(), t.stringOffsets.end(),
                                 [&](uint32_t o) { return std::string(t.pool.data() + o) == s; });
    EXPECT_EQ(strings, 4u);
    EXPECT_EQ(t.stringOffsets.size(), 4u);
}

TEST(SceneCompiler, TextsThatReadAlikeShareOneEntry)
{
    // Each text is read once; texts written apart that read to the same numbers still share their entry.
    const auto scene = Compile(R"(<scene>
        <object local="1 0 0 0 1 0 0 0 1 5 5 0" color="1 0.5 0.5 0.5"/>
        <object local=" 1 0 0 0 1 0 0 0 1 5.0 5 0" color="1 0.5 0.5 0.50"/>
        <object local="1 0 0 0 1 0 0 0 1 5 5 0" color="1 0.5 0.5 0.5"/>
        <object local="1 0 0 0 1 0 0 0 1 6 5 0" color="0.5"/>
    </scene>)");
    ASSERT_NE(scene, nullptr);
    for (size_t i : {2u, 3u})
    {
        // The leading space, 5.0 and 0.50 read to the same numbers as the first object's text, so
        // nodes 2 and 3 share its entries.
        EXPECT_EQ(Node(*scene, i).matrix, Node(*scene, 1).matrix) << i;
        EXPECT_EQ(Node(*scene, i).color, Node(*scene, 1).color) << i;
    }
    EXPECT_EQ(scene->GetMatrix(Node(*scene, 4)).m[3][0], 6.0f);
    EXPECT_EQ(scene->GetColor(Node(*scene, 4)), cColor(1, 1, 1, 0.5f));
    // Three of each: the root's identity and white, the shared entry, and node 4's own matrix and
    // translucent white.
    EXPECT_EQ(scene->GetTables().matrices.size(), 3u);
    EXPECT_EQ(scene->GetTables().colors.size(), 3u);
}

TEST(SceneCompiler, ManyNamesEachKeepTheirOwnString)
{
    std::string xml = "<scene>";
    for (int i = 0; i < 300; ++i)
        xml += "<object name=\"n" + std::to_string(i) + "\"/><object name=\"n" + std::to_string(i) + "\"/>";
    const auto scene = Compile(xml + "</scene>");
    ASSERT_NE(scene, nullptr);
    for (int i = 0; i < 300; ++i)
    {
        // Names n0 to n299 each sit on two adjacent nodes starting at node 1.
        const size_t first = 1 + 2 * static_cast<size_t>(i);
        EXPECT_EQ(NameOf(*scene, first), 'n' + std::to_string(i));
        EXPECT_EQ(Node(*scene, first).name, Node(*scene, first + 1).name) << i;
    }
    EXPECT_EQ(scene->GetTables().stringOffsets.size(), 302u) << "the scene's name, \"object\" and 300 names";
}

TEST(SceneCompiler, AnUnnamedSceneNamesItsRootNothingAndUnnamedObjectsObject)
{
    const auto scene = Compile("<scene><text/></scene>", "");
    ASSERT_NE(scene, nullptr);
    // With an empty scene name the root stores no name; the unnamed text then takes string 0,
    // which here is "object" because no scene name was stored before it.
    EXPECT_EQ(scene->GetRoot().name, -1);
    EXPECT_EQ(NameOf(*scene, 1), "object");
}

TEST(SceneCompiler, NestingPastTheReadersDepthIsCutWithALogLine)
{
    std::string xml;
    // The loop writes kMaxDepth + 3 nested elements, and the outermost becomes the root.
    for (int i = 0; i <= cCompiledScene::kMaxDepth + 2; ++i)
        xml += "<object>";
    for (int i = 0; i <= cCompiledScene::kMaxDepth + 2; ++i)
        xml += "</object>";
    testing::internal::CaptureStderr();
    const auto scene = Compile(xml);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nested deeper"), std::string::npos);
    ASSERT_NE(scene, nullptr);
    // Only the root and kMaxDepth levels under it survive: were kMaxDepth 4, seven elements would
    // yield five nodes.
    EXPECT_EQ(scene->GetTables().nodes.size(), size_t(cCompiledScene::kMaxDepth) + 1);
}

} // namespace
