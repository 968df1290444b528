/*
 * Tests how a resource source is built from a folder on disk. Files become resources named by
 * their lower-cased name without extension, with the kind chosen by extension, and .resource lists
 * declare further resources. Later sources override earlier ones by name, while handles taken
 * earlier keep what they hold. Each test starts and ends with destroyed singletons, adds folders
 * under a TempDir through the resource manager, then checks the source's resource list and the
 * registries through handles and FindProbe.
 */
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/cDataResource.h"
#include "engine/core/resources/cResourceFile.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "tests/core/resources/ResourceTestKinds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <string>

namespace {

class ResourceFileTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    cResourceFile* Open(const std::string& relative)
    {
        // Adding a path that is neither a file nor a folder still creates a source, so callers get
        // a non-null result.
        const std::string path = (m_dir.Path() / relative).string();
        ManagerWithTestKinds()->AddResourceFile(path);
        return cResourceManager::GetInstance()->FindResourceFile(path);
    }

    TempDir m_dir;
};

TEST_F(ResourceFileTest, FolderTreeBecomesNamedResourcesOfTheirKinds)
{
    m_dir.Write("data/ui/Tree.DDS", "texture bytes");
    m_dir.Write("data/ui/deeper/Menu.xml", "<menu a=\"1\"><item/></menu>");
    m_dir.Write("data/README", "no extension");
    m_dir.Write("data/.svn/entries.xml", "<hidden/>");
    m_dir.Write("data/sub/.svn/deep.xml", "<hidden/>");
    m_dir.Write("data/.SVN/Shown.xml", "<shown/>");
    const std::string before = GetCurrentDirectoryPath();

    cResourceFile* source = Open("data");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(GetCurrentDirectoryPath(), before) << "the scan restores the current folder";
    // Six files give four resources: Tree.DDS, Menu.xml, README and .SVN/Shown.xml. The lower-case
    // .svn folders are skipped at every depth.
    EXPECT_EQ(source->GetResources().size(), 4u);

    cProbeResource* tree = FindProbe("tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_STREQ(tree->GetTypeName(), "probe");
    EXPECT_EQ(std::filesystem::path(tree->GetResourceInfo().path), m_dir.Path() / "data/ui/Tree.DDS");

    cDataHandle readme("readme");
    ASSERT_TRUE(readme);
    // README has no extension and becomes data holding its 12 bytes, "no extension".
    EXPECT_EQ(readme->GetStream().GetSize(), 12u);

    cXmlHandle menu("menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetRoot().name, "menu");
    ASSERT_NE(menu->GetRoot().FindChild("item"), nullptr);

    EXPECT_TRUE(cXmlHandle("shown")) << "only \".svn\" in lower case is skipped";
    EXPECT_FALSE(cXmlHandle("entries"));
    EXPECT_FALSE(cXmlHandle("deep"));
}

TEST_F(ResourceFileTest, SubfoldersAreScannedBeforeFiles)
{
    m_dir.Write("data/a.probe", "file of the root");
    m_dir.Write("data/z/a.probe", "file of the subfolder");
    cResourceFile* source = Open("data");
    ASSERT_EQ(source->GetResources().size(), 2u);
    // The z subfolder's file is listed first; the root's a.probe is added after it and takes the
    // name.
    EXPECT_EQ(source->GetResources()[0]->GetResourceInfo().path.find("/z/") != std::string::npos, true);
    cResourceHandle<cResource> a("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(static_cast<cProbeResource*>(a.Get())->text, "file of the root") << "added last, wins";
}

TEST_F(ResourceFileTest, ResourceListsDeclareResources)
{
    m_dir.Write("data/lists/Things.resource",
                "<list>"
                "<resource name=\"One\" type=\"probe\" value=\"first\"/>"
                "<resource name=\"two\" type=\"no_such_kind\"/>"
                "<resource type=\"probe\" value=\"nameless\"/>"
                "<resource name=\"three\" type=\"probe\" value=\"third\"/>"
                "</list>");
    m_dir.Write("data/lists/Empty.resource", "<list><other name=\"x\"/></list>");
    m_dir.Write("data/lists/Broken.resource", "<list><resource name=\"lost\" type=\"probe\"></wrong></list>");
    ::testing::internal::CaptureStderr();
    cResourceFile* source = Open("data");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("without a name is skipped"), std::string::npos) << log;

    // Five resources: One, two and three from the list, plus Broken and Empty as data. The
    // nameless declaration is skipped and Things is not counted.
    EXPECT_EQ(source->GetResources().size(), 5u);
    EXPECT_TRUE(cDataHandle("broken")) << "a list that does not parse declares nothing";
    EXPECT_EQ(FindProbe("lost"), nullptr);
    EXPECT_EQ(FindProbe("things"), nullptr) << "a list that declares resources is no resource itself";
    cDataHandle empty("empty");
    ASSERT_TRUE(empty) << "a list that declares nothing becomes data";
    EXPECT_GT(empty->GetStream().GetSize(), 0u);

    cProbeResource* one = FindProbe("One");
    ASSERT_NE(one, nullptr) << "declared names are taken as written";
    EXPECT_TRUE(one->text.empty()) << "nothing is loaded before the first acquisition";
    EXPECT_EQ(one->Acquire(), 1);
    EXPECT_EQ(one->text, "first");
    one->Release();
    // An unknown kind falls back to data.
    cDataHandle two("two");
    EXPECT_TRUE(two);
    EXPECT_STREQ(two->GetTypeName(), "data");
}

TEST_F(ResourceFileTest, DeclarationRemovedFromTheListLoadsNothing)
{
    const auto list = m_dir.Write("data/Set.resource", "<l><resource name=\"gone\" type=\"probe\" value=\"v\"/></l>");
    Open("data");
    cProbeResource* gone = FindProbe("gone");
    ASSERT_NE(gone, nullptr);
    // The list is rewritten after opening, and the load then finds no declaration of "gone", so it
    // loads nothing, though the acquisition still counts.
    m_dir.Write("data/Set.resource", "<l><resource name=\"other\" type=\"probe\" value=\"v\"/></l>");
    EXPECT_EQ(gone->Acquire(), 1);
    EXPECT_EQ(gone->loads, 0);
    EXPECT_TRUE(gone->text.empty());
    gone->Release();
}

TEST_F(ResourceFileTest, AddingAPathTwiceOpensItOnce)
{
    m_dir.Write("data/x.probe", "x");
    cResourceFile* first = Open("data");
    ::testing::internal::CaptureStderr();
    cResourceFile* second = Open("data");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, second);
    // The second add returns the same source and logs no duplicate names.
    EXPECT_EQ(log.find("Duplicated"), std::string::npos) << log;
}

TEST_F(ResourceFileTest, LaterSourceOverridesEarlierByName)
{
    m_dir.Write("first/Menu.xml", "<first/>");
    m_dir.Write("second/sub/menu.xml", "<second/>");
    Open("first");
    // The handle is taken while only the first source exists.
    cXmlHandle held("menu");
    ::testing::internal::CaptureStderr();
    Open("second");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Duplicated:             xml  \"menu\""), std::string::npos) << log;
    cXmlHandle found("menu");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetRoot().name, "second");
    EXPECT_EQ(held->GetRoot().name, "first") << "a handle assigned before keeps its resource";
}

TEST_F(ResourceFileTest, FolderLinksBackUpDoNotScanForever)
{
    m_dir.Write("data/a.probe", "a");
    // self points back at data and up points at its parent, so following links would loop; the
    // scan logs a skip and still finds a.probe.
    std::filesystem::create_directory_symlink(".", m_dir.Path() / "data/self");
    std::filesystem::create_directory_symlink("..", m_dir.Path() / "data/up");
    ::testing::internal::CaptureStderr();
    cResourceFile* source = Open("data");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Resource folder skipped"), std::string::npos);
    EXPECT_FALSE(source->GetResources().empty());
    EXPECT_NE(FindProbe("a"), nullptr);
}

TEST_F(ResourceFileTest, FolderThatCannotBeEnteredGivesAnEmptySource)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    m_dir.Write("locked/a.probe", "a");
    m_dir.Write("outside.probe", "must not be found");
    // Read permission without execute leaves the folder impossible to enter.
    std::filesystem::permissions(m_dir.Path() / "locked", std::filesystem::perms::owner_read);
    // outside.probe sits in the current folder during the scan, so it would show up if failing to
    // enter "locked" left the scan reading the folder it started in.
    PushCurrentDirectory(m_dir.Str());
    cResourceFile* source = Open("locked");
    PopCurrentDirectory();
    EXPECT_TRUE(source->GetResources().empty());
    EXPECT_EQ(FindProbe("outside"), nullptr);
}

TEST_F(ResourceFileTest, NeitherFileNorFolderGivesAnEmptySource)
{
    cResourceFile* source = Open("missing");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->GetResources().empty());
}

} // namespace
