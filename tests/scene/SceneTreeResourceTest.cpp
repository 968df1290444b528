/*
 * Tests the scene_resource kind from start to finish. A scene is compiled from XML in a temporary
 * data folder, looked up through cSceneTreeHandle, built into cGameObjects by the scene manager,
 * and flattened to text by Dump for comparison. The fixture clears all singletons before and after
 * each test and runs it inside the temporary folder. Each test reaches the scene manager before
 * loading. The cases cover packing into an archive, a load refused over an already loaded scene,
 * damaged source text, an unreadable placement, and a scene declared inside a resource list.
 */
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/ResourcePacking.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "tests/scene/SceneBinaryWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestText.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// panel's local holds twelve numbers, and Dump shows the first of the last three as x100. Its
// color 0.75 shows as alpha 0.75 and sort 2 as s2. title is hidden and close is disabled, which
// Dump writes as "-e" and "v-".
constexpr const char* kMenuXml = R"(<scene>
    <object name="panel" local="1 0 0 0 1 0 0 0 1 100 50 0" color="0.75" sort="2">
        <add_motion name="open" first="0" last="30" length="1" loop="1"/>
        <object name="title" caption="Frost" visible="false"/>
        <object name="close" enable="0"><animation name="spin" speed="2"/></object>
    </object>
    <object name="footer" shader_req="must_not_be"/>
</scene>)";

// The built tree as text: names, visibility, enabling, placement, alpha and one property, depth first.
std::string Dump(cGameObject& object)
{
    // Each object prints as its name, v or - for visible, e or - for enabled, its local x
    // translation, local alpha, sort and caption property, then its children inside brackets.
    std::string text = object.GetName() + (object.IsVisible() ? " v" : " -") + (object.IsEnabled() ? "e" : "-") +
                       " x" + std::to_string(object.GetNode().GetLocalMatrix().GetTranslation().x) + " a" +
                       std::to_string(object.GetNode().GetLocalColor().a) + " s" + std::to_string(object.GetSort()) +
                       " [" + object.GetPropertyString("caption") + "] (";
    for (cGameObject* child : object.GetChildren())
        text += Dump(*child);
    return text + ")";
}

class SceneTreeResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts with no singletons, so no resource manager or scene manager carries over from an
        // earlier test.
        SingletoneBase::DestroyAll();
        m_dir.Write("data/scenes/Menu.rscene", kMenuXml);
        m_dir.Write("localization.en/readme.txt", "texts");
        // Relative paths such as "data" now resolve inside the temporary folder. TearDown pops the
        // folder before clearing the singletons.
        PushCurrentDirectory(m_dir.Str());
    }
    void TearDown() override
    {
        PopCurrentDirectory();
        SingletoneBase::DestroyAll();
    }

    static std::string BinaryOf(const cSceneTreeResource& resource)
    {
        cMemoryStream stream;
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(resource.WriteBinary(stream));
        return BytesOf(stream);
    }

    // The scene manager registers the kind; then the sources are read.
    static void OpenSource(const std::string& source)
    {
        GetSceneManager();
        cResourceManager::GetInstance()->AddResourceFile(source);
    }

    static std::string BuildAndDump(const std::string& name)
    {
        cSceneTreeHandle handle(name);
        EXPECT_TRUE(handle && handle->GetScene());
        // Returns an empty string after the failed expectation, so a missing scene fails the
        // comparison instead of being dereferenced.
        if (!handle || !handle->GetScene())
            return "";
        // Built under the manager's root and deleted here once it has been dumped.
        cGameObject* object =
            GetSceneManager()->CreateObjectFromNode(&handle->GetScene()->GetRoot(), &GetSceneManager()->GetRoot());
        const std::string text = Dump(*object);
        delete object;
        return text;
    }

    TempDir m_dir;
};

TEST_F(SceneTreeResourceTest, AFolderSceneIsCompiledFromItsXml)
{
    OpenSource("data");
    cSceneTreeHandle menu("menu");
    ASSERT_TRUE(menu);
    const cCompiledScene* scene = menu->GetScene();
    ASSERT_NE(scene, nullptr);
    // Both lookups return the same node, and its path starts with the resource name "menu", not
    // the XML's scene element.
    EXPECT_EQ(menu->FindNode("menu/panel/close"), scene->FindNode("menu/panel/close"));
    EXPECT_NE(menu->FindNode("menu/panel/close"), nullptr);
    EXPECT_STREQ(menu->GetTypeName(), "scene_resource");
    // The whole tree in one string: panel holds title and close, and footer sits beside panel
    // under the root named menu.
    EXPECT_EQ(BuildAndDump("menu"),
              "menu ve x0.000000 a1.000000 s0 [] (panel ve x100.000000 a0.750000 s2 [] ("
              "title -e x0.000000 a1.000000 s0 [Frost] ()close v- x0.000000 a1.000000 s0 [] ())"
              "footer ve x0.000000 a1.000000 s0 [] ())");
}

TEST_F(SceneTreeResourceTest, PackingStoresTheBinaryFormThatLoadsAsTheSameTree)
{
    OpenSource("data");
    // localization.en is added as a source for PackResourceSources. The packed result is then read
    // from the file my_data.
    cResourceManager::GetInstance()->AddResourceFile("localization.en");
    std::string fromXml;
    std::string treeFromXml = BuildAndDump("menu");
    {
        cSceneTreeHandle menu("menu");
        // The binary written from the XML-compiled scene is what each packed round must reproduce
        // byte for byte.
        fromXml = BinaryOf(*menu.Get());
    }
    for (bool compress : {false, true})
    {
        SCOPED_TRACE(compress);
        ASSERT_TRUE(PackResourceSources("localization.en", compress));
        // Clearing the singletons forgets the folder source, so the lookup after it finds the
        // scene through my_data.
        SingletoneBase::DestroyAll();
        OpenSource("my_data");
        cSceneTreeHandle menu("menu");
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->GetResourceInfo().path.empty()) << "read from the archive";
        ASSERT_NE(menu->GetScene(), nullptr);
        EXPECT_EQ(BinaryOf(*menu.Get()), fromXml);
        EXPECT_EQ(BuildAndDump("menu"), treeFromXml);
        if (!compress)
        {
            // Checked only without compression, where any source text in the archive would appear
            // as plain bytes.
            EXPECT_EQ(m_dir.Read("my_data").find("<scene"), std::string::npos) << "no source text in the archive";
        }
        // The next round packs from the folder again.
        menu.Reset();
        // The handle was reset just before, so it does not outlive the singletons cleared here.
        SingletoneBase::DestroyAll();
        OpenSource("data");
        cResourceManager::GetInstance()->AddResourceFile("localization.en");
    }
}

TEST_F(SceneTreeResourceTest, ARefusedLoadKeepsTheSceneLoadedBefore)
{
    GetSceneManager();
    cResourceInfo info;
    // Loads from a memory stream rather than a file, with the valid bytes of cTestScene::Minimal.
    info.SetStream(new cMemoryStream(StreamOf(cTestScene::Minimal().Bytes())));
    cSceneTreeResource resource("scene", info);
    ASSERT_TRUE(resource.Load());
    const cCompiledScene* good = resource.GetScene();
    ASSERT_NE(good, nullptr);
    cTestScene damaged = cTestScene::Minimal();
    // One node field is set to a value the loader refuses, so the Load below fails on otherwise
    // valid bytes.
    damaged.nodes[0].matrix = 5;
    resource.GetResourceInfo().SetStream(new cMemoryStream(StreamOf(damaged.Bytes())));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(resource.Load());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Scene \"scene\" refused"), std::string::npos);
    // The refused load keeps the earlier scene: the same pointer comes back.
    EXPECT_EQ(resource.GetScene(), good);
    // Unloading frees it (there is a stream to load it from again); loading again reads the damaged bytes.
    resource.Unload();
    EXPECT_EQ(resource.GetScene(), nullptr);
}

// Every way a scene's text can be damaged: none of its objects is trusted, the scene holds its root alone (a menu
// read up to the damage would look whole without its last buttons), and one line names the file.
TEST_F(SceneTreeResourceTest, ADamagedFolderSceneIsItsRootAloneWithALineNamingTheFile)
{
    const std::string menu = kMenuXml;
    // A copy with its first '=' altered, which breaks the first attribute of the text.
    std::string flipped = menu;
    flipped[menu.find('=')] ^= 0x01; // '=' becomes '<'
    struct sCase
    {
        const char* damage;
        std::string text;
    };
    // Each case is text the parser cannot finish: bad nesting, the first half only, no closing
    // scene tag, nothing at all, and one altered byte.
    const sCase cases[] = {
        {"mismatched tags", "<scene><object></panel></scene>"},
        {"cut off in the middle", menu.substr(0, menu.size() / 2)},
        {"its root never closed", menu.substr(0, menu.rfind("</scene>"))},
        {"emptied", ""},
        {"a bit flipped", flipped},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.damage);
        // Each round clears the singletons and opens the folder again, so the rewritten
        // Broken.rscene is read fresh instead of being reused from the round before.
        SingletoneBase::DestroyAll();
        m_dir.Write("data/scenes/Broken.rscene", c.text);
        OpenSource("data");
        testing::internal::CaptureStderr();
        // The capture surrounds only the handle's creation, because the expected lines are written
        // while the handle is made.
        cSceneTreeHandle broken("broken");
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(broken);
        ASSERT_NE(broken->GetScene(), nullptr);
        EXPECT_NE(broken->FindNode("broken"), nullptr);
        // Exactly one node, the root named after the resource; nothing from the partly read text
        // is kept.
        EXPECT_EQ(broken->GetScene()->GetTables().nodes.size(), 1u);
        EXPECT_EQ(CountOf(log, "data/scenes/Broken.rscene) is damaged; it is shown empty"), 1u) << log;
        // The path appears twice: once in the damage line and once in the XML parser's line.
        EXPECT_EQ(CountOf(log, "data/scenes/Broken.rscene)"), 2u) << "the XML line names it as well\n" << log;
        broken.Reset();
    }
}

// The map's location button with text in its placement: the line names the file it came from, and the button is
// built at its parent's origin, where it would stand without the placement.
TEST_F(SceneTreeResourceTest, AFolderSceneNamesItsFileWhenItIgnoresAPlacement)
{
    // The root element here is map, not scene, and the tree still builds, under the name "map".
    m_dir.Write("data/scenes/Map.rscene", R"(<map><object name="location1" local="abc 12abc 0"/></map>)");
    OpenSource("data");
    testing::internal::CaptureStderr();
    const std::string tree = BuildAndDump("map");
    const std::string log = testing::internal::GetCapturedStderr();
    // The line opens with the scene's name and then, in brackets, its file path; the object is
    // named by its full path map/location1.
    EXPECT_EQ(CountOf(log, "Scene \"map\" ("), 1u) << log;
    EXPECT_EQ(CountOf(log, "/data/scenes/Map.rscene): the object \"map/location1\" has the local \"abc 12abc 0\", "
                           "which is not twelve numbers"),
              1u)
        << log;
    // x0: the unreadable placement leaves location1 at its parent's origin, and the build still
    // succeeds.
    EXPECT_EQ(tree, "map ve x0.000000 a1.000000 s0 [] (location1 ve x0.000000 a1.000000 s0 [] ())");
}

TEST_F(SceneTreeResourceTest, AListedSceneCompilesFromItsDeclaringElement)
{
    // A .resource list declares the scene inline. The resource element's children become the tree,
    // and its name becomes the root and the handle's name.
    m_dir.Write("data/Popups.resource",
                "<list><resource name=\"popup\" type=\"scene_resource\" sort=\"9\">"
                "<object name=\"frame\"><text name=\"label\"/></object></resource></list>");
    OpenSource("data");
    cSceneTreeHandle popup("popup");
    ASSERT_TRUE(popup);
    const cCompiledScene* scene = popup->GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->FindNode("popup/frame/label"), nullptr);
    // name, type and sort on the declaring element do not become properties of the root: its
    // property range is empty.
    EXPECT_EQ(scene->GetRoot().firstProperty, scene->GetRoot().endProperty) << "the element's own attributes";
}

} // namespace
