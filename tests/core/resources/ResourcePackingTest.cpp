/*
 * Tests PackResourceSources, which writes each open source into an archive in the current
 * directory: "data" goes to my_data and the named localization source to my_localization. SetUp
 * writes two source directories into a temporary directory and makes it the current directory, so
 * the relative names resolve there. TearDown restores the directory before it destroys the
 * singletons. The tests reopen the archives as sources to read their entries back, and check
 * failure logs, the replacement of an older archive and that no ".part" file is left.
 */
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/ResourcePacking.h"
#include "engine/core/resources/cResourceFile.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "tests/core/resources/ResourceTestKinds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ResourcePackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        m_dir.Write("data/ui/Menu.xml", "<menu><item/></menu>");
        m_dir.Write("data/Words.probe", std::string(5000, 'w'));
        m_dir.Write("localization.en/Texts.probe", "hello");
        // Later relative paths, both the sources and the archives, resolve inside the temporary
        // directory.
        PushCurrentDirectory(m_dir.Str());
    }
    void TearDown() override
    {
        PopCurrentDirectory();
        SingletoneBase::DestroyAll();
    }

    static void OpenSources()
    {
        cResourceManager* manager = ManagerWithTestKinds();
        // Directories are opened as resource sources by name.
        manager->AddResourceFile("data");
        manager->AddResourceFile("localization.en");
    }

    TempDir m_dir;
};

TEST_F(ResourcePackingTest, WritesBothArchivesThatOpenAsSources)
{
    for (bool compress : {false, true})
    {
        SCOPED_TRACE(compress);
        SingletoneBase::DestroyAll();
        OpenSources();
        ASSERT_TRUE(PackResourceSources("localization.en", compress));
        // The sources are closed, and only the archives are opened, so every resource found below
        // comes from them.
        SingletoneBase::DestroyAll();
        ManagerWithTestKinds()->AddResourceFile("my_data");
        ManagerWithTestKinds()->AddResourceFile("my_localization");
        // The archive holds Menu.xml from the subdirectory and Words.probe: 2 entries.
        EXPECT_EQ(cResourceManager::GetInstance()->FindResourceFile("my_data")->GetResources().size(), 2u);
        // Entries are found by their lowercased file name without directory or extension:
        // "ui/Menu.xml" is "menu".
        cXmlHandle menu("menu");
        ASSERT_TRUE(menu);
        EXPECT_NE(menu->GetRoot().FindChild("item"), nullptr);
        cProbeResource* texts = FindProbe("texts");
        ASSERT_NE(texts, nullptr);
        texts->Acquire();
        EXPECT_EQ(texts->text, "hello");
        texts->Release();
        // The words compress very well: only the compressed archive is small.
        EXPECT_EQ(m_dir.Read("my_data").size() < 1000, compress);
    }
}

TEST_F(ResourcePackingTest, ReplacesALongerOldArchive)
{
    // A 100000-byte old archive must not leave a tail past the new one, which stays under 200
    // bytes.
    m_dir.Write("my_localization", std::string(100000, 'x'));
    OpenSources();
    ASSERT_TRUE(PackResourceSources("localization.en", false));
    EXPECT_LT(m_dir.Read("my_localization").size(), 200u);
}

TEST_F(ResourcePackingTest, MissingSourceFailsWithALogLine)
{
    // Only "data" is open, so the localization source named below is missing.
    cResourceManager::GetInstance()->AddResourceFile("data");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PackResourceSources("localization.fr", false));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Nothing to pack: the source localization.fr is not open"), std::string::npos) << log;
    EXPECT_FALSE(m_dir.Read("my_data").empty()) << "the source that is open is still packed";
}

TEST_F(ResourcePackingTest, AFailedPackKeepsThePreviousArchive)
{
    m_dir.Write("my_localization", "previous archive");
    // An output that cannot be replaced: the archive is written aside, then cleaned away.
    m_dir.Write("my_data/keep", "x");
    cResourceManager::GetInstance()->AddResourceFile("data");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PackResourceSources("localization.fr", false));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Neither archive is written: the localization source is not open, and my_data cannot be
    // replaced.
    EXPECT_EQ(m_dir.Read("my_localization"), "previous archive") << "a source that is not open writes nothing";
    EXPECT_NE(log.find("Packing data failed; my_data is left as it was"), std::string::npos) << log;
    EXPECT_EQ(m_dir.Read("my_data/keep"), "x");
    // The temporary ".part" output is removed after the failure.
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "my_data.part"));
}

TEST_F(ResourcePackingTest, LeavesNoPartFileBehind)
{
    OpenSources();
    ASSERT_TRUE(PackResourceSources("localization.en", false));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "my_data.part"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "my_localization.part"));
}

} // namespace
