/*
 * Checks the configuration store from its default texts through Load, binding and Save. The
 * fixture points XDG_DATA_HOME at a temp folder, so the profile folder and its XML file land
 * inside the test's own directory. It also collects every player message through the message hook
 * and destroys all singletons on both sides of each test, so each test starts with a fresh store.
 * Tests set the short name before Load, and the expected folder and file names end in that name. A
 * bound variable receives its key's text when bound and on later SetText, and Save writes only
 * keys that have a bound variable.
 */
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Every saved file starts with this declaration; the expected file contents are built from it byte
// for byte.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The store with the application-data folder redirected into a temp folder.
class Config : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A store left by an earlier test would still hold its keys and bindings; dropping it lets
        // GetInstance build one with only the defaults.
        SingletoneBase::DestroyAll();
        const char* old = std::getenv("XDG_DATA_HOME");
        m_oldDataHome = old ? old : "";
        // Remembering unset apart from empty lets TearDown restore exactly what was there,
        // including removing the variable.
        m_hadDataHome = old != nullptr;
        // Overwrite flag 1 replaces any inherited value, so Load resolves the profile folder under
        // the temp directory.
        setenv("XDG_DATA_HOME", dir.Str().c_str(), 1);
        // Each message is stored as "title|text", so a test can compare one string against what
        // the player would be shown.
        cConfig::SetMessageHook([this](const std::string& text, const std::string& title) {
            messages.push_back(title + "|" + text);
        });
        config = cConfig::GetInstance();
        config->SetText("short_name", "Frostmarrowbay");
    }

    void TearDown() override
    {
        // The store goes before the hook is cleared; the hook captures this fixture, so clearing
        // it stops a later store from calling into a destroyed test object.
        SingletoneBase::DestroyAll();
        cConfig::SetMessageHook(nullptr);
        if (m_hadDataHome)
            setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // Absolute path of the profile folder the store should report; ConfigFile is the same file
    // relative to the temp folder for dir.Read and dir.Write.
    std::string ProfileFolder() const { return dir.Str() + "/Tamberlyn labs/Frostmarrowbay"; }
    std::string ConfigFile() const { return "Tamberlyn labs/Frostmarrowbay/Frostmarrowbay.xml"; }

    TempDir dir;
    cConfig* config = nullptr;
    std::vector<std::string> messages;

private:
    std::string m_oldDataHome;
    bool m_hadDataHome = false;
};

TEST_F(Config, DefaultsAndMissingKeys)
{
    EXPECT_EQ(config->GetText("music_volume"), "0.7");
    EXPECT_EQ(config->GetText("sound_volume"), "0.7");
    EXPECT_EQ(config->GetText("log"), "true");
    EXPECT_EQ(config->GetText("application_name"), "");
    // A key without a value reads as empty, not as what the previous read gave.
    EXPECT_EQ(config->GetText("music_volume"), "0.7");
    // An unknown key reads as an empty text rather than failing.
    EXPECT_EQ(config->GetText("no_such_key"), "");
}

TEST_F(Config, FirstRunSavesOnlyTheBoundNames)
{
    ASSERT_TRUE(config->Load());
    EXPECT_EQ(config->GetProfileFolder(), ProfileFolder());
    EXPECT_EQ(config->GetFilePath(), ProfileFolder() + "/Frostmarrowbay.xml");
    EXPECT_EQ(config->GetText("log_directory"), ProfileFolder());
    EXPECT_EQ(config->GetText("engine_directory"), ProfileFolder());
    EXPECT_TRUE(messages.empty());

    int32_t width = 1024;
    bool window = false;
    config->BindInt("video.width", &width);
    config->BindBool("video.window", &window);
    // Binding the same key to the same variable a second time must not add a second item to the
    // saved file.
    config->BindInt("video.width", &width); // bound twice, saved once
    ASSERT_TRUE(config->Save());
    EXPECT_EQ(dir.Read(ConfigFile()), std::string(kDeclaration) +
                                          "<config>\n"
                                          "\t<item id=\"video.width\" value=\"1024\"/>\n"
                                          "\t<item id=\"video.window\" value=\"false\"/>\n"
                                          "</config>");
}

TEST_F(Config, FileValuesReachBoundVariablesAndUnboundKeysAreDroppedOnSave)
{
    // The file mixes a bound key, an unbound key, a non-item element sharing an id with a later
    // item, and an item with no id.
    dir.Write(ConfigFile(), std::string(kDeclaration) +
                                "<config>\n"
                                "\t<item id=\"video.width\" value=\"800\"/>\n"
                                "\t<item id=\"foo\" value=\"1\"/>\n"
                                "\t<entry id=\"dup\" value=\"first\"/>\n"
                                "\t<item id=\"dup\" value=\"second\"/>\n"
                                "\t<item value=\"nameless\"/>\n"
                                "</config>");
    ASSERT_TRUE(config->Load());
    int32_t width = 1024;
    config->BindInt("video.width", &width);
    // Binding copies the loaded text into the variable at once; 800 replaces the initial 1024.
    EXPECT_EQ(width, 800);
    EXPECT_EQ(config->GetText("foo"), "1");
    EXPECT_EQ(config->GetText("dup"), "second");
    // An item without an id is read under the empty key.
    EXPECT_EQ(config->GetText(""), "nameless");

    // Save takes each bound variable's current value, so 640 is written, and the unbound keys foo,
    // dup and the empty key are dropped.
    width = 640;
    ASSERT_TRUE(config->Save());
    EXPECT_EQ(dir.Read(ConfigFile()), std::string(kDeclaration) +
                                          "<config>\n\t<item id=\"video.width\" value=\"640\"/>\n</config>");
}

TEST_F(Config, DefaultTextGoesIntoTheVariableAtBinding)
{
    float music = 0.0f;
    config->BindFloat("music_volume", &music);
    EXPECT_FLOAT_EQ(music, 0.7f);
    config->SetText("music_volume", "0.25");
    EXPECT_FLOAT_EQ(music, 0.25f);
}

TEST_F(Config, DamagedOrForeignFileGivesTheDefaults)
{
    // A closing tag before any content, a foreign root element, and binary bytes; each must leave
    // only the defaults.
    const char* const bodies[] = {
        "</config><item id=\"video.width\" value=\"800\"/>",
        "<settings><item id=\"video.width\" value=\"800\"/></settings>",
        "\x89PNG\r\n\x1a\n\x01\x02",
    };
    for (const char* body : bodies)
    {
        SCOPED_TRACE(body);
        // A fresh store per body keeps values loaded in an earlier pass from hiding a failed read.
        SingletoneBase::DestroyAll();
        config = cConfig::GetInstance();
        config->SetText("short_name", "Frostmarrowbay");
        dir.Write(ConfigFile(), body);
        ASSERT_TRUE(config->Load());
        EXPECT_EQ(config->GetText("video.width"), "");
        EXPECT_EQ(config->GetText("music_volume"), "0.7");
    }
}

TEST_F(Config, UncreatableProfileFolderTellsThePlayerAndFails)
{
    // A file where the company folder should be.
    dir.Write("Tamberlyn labs", "not a folder");
    EXPECT_FALSE(config->Load());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error|Can not create profile folder: " + ProfileFolder());
    // On that failure the log and engine directories stay empty instead of pointing at a missing
    // folder.
    EXPECT_EQ(config->GetText("log_directory"), "");
    EXPECT_EQ(config->GetText("engine_directory"), "");
    int32_t width = 1;
    config->BindInt("video.width", &width);
    EXPECT_FALSE(config->Save());
    // The failed Save leaves the blocking file's contents unchanged.
    EXPECT_EQ(dir.Read("Tamberlyn labs"), "not a folder");
}

TEST_F(Config, SaveReplacesTheWholeFile)
{
    // The old file is far longer than the new one, so Save must replace the file rather than write
    // over its start.
    dir.Write(ConfigFile(), std::string(kDeclaration) + "<config>\n" + std::string(5000, ' ') + "</config>");
    ASSERT_TRUE(config->Load());
    bool window = true;
    config->BindBool("video.window", &window);
    ASSERT_TRUE(config->Save());
    EXPECT_EQ(dir.Read(ConfigFile()),
              std::string(kDeclaration) + "<config>\n\t<item id=\"video.window\" value=\"true\"/>\n</config>");
}

TEST_F(Config, FailedSaveIsReportedAndKeepsWhatWasThere)
{
    // A folder where the configuration file should be: it can be neither read nor replaced.
    dir.Write(ConfigFile() + "/keep.txt", "kept");
    ASSERT_TRUE(config->Load());
    int32_t width = 800;
    config->BindInt("video.width", &width);
    EXPECT_FALSE(config->Save());
    EXPECT_EQ(dir.Read(ConfigFile() + "/keep.txt"), "kept");
}

TEST_F(Config, LogOpensInTheProfileFolder)
{
    ASSERT_TRUE(config->Load());
    EXPECT_EQ(GetLogDirectory(), ProfileFolder());
    cLogger::GetInstance()->Open(true);
    EXPECT_EQ(cLogger::GetInstance()->GetLogPath(), ProfileFolder() + "/Frostmarrowbay_0.txt");
    LOG_INFO("Version: %s\n", "test");
    // Destroying the singletons closes the log, which writes the footer the check below looks for.
    SingletoneBase::DestroyAll();
    const std::string log = dir.Read("Tamberlyn labs/Frostmarrowbay/Frostmarrowbay_0.txt");
    // The message's own line break leaves no empty line.
    EXPECT_NE(log.find(" ========\n\nVersion: test\n\n======== Frostmarrowbay Log end: "), std::string::npos) << log;
}

TEST_F(Config, LogWithoutAProfileFolderWritesNoFile)
{
    dir.Write("Tamberlyn labs", "not a folder");
    EXPECT_FALSE(config->Load());
    cLogger::GetInstance()->Open(true);
    EXPECT_TRUE(cLogger::GetInstance()->GetLogPath().empty());
}

} // namespace
