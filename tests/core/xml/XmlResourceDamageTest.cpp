/*
 * Tests that damaged XML text is never used in part. A cXmlResource built over a damaged stream
 * still loads, but with an empty tree, and writes a line to stderr that names the resource and its
 * path. cConfig::ReadText refuses damaged text and keeps its defaults. The fixture destroys all
 * singletons before and after each test, so every cConfig instance starts from its defaults.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/cConfig.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/xml/cXmlResource.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Two award children, so the test with the whole file can see that reading did not stop after the
// first one.
constexpr const char* kBalance = "<awards>\n"
                                 "\t<award type=\"saved_tourists\" count=\"10\"/>\n"
                                 "\t<award type=\"built_hotels\" count=\"3\"/>\n"
                                 "</awards>\n";

// The ways a content or player XML file arrives damaged.
struct sDamage
{
    const char* damage;
    std::string text;
};

// Four copies are derived from the whole text: empty, the first half, everything before the last
// "</" (which drops the root's closing tag), and one changed byte. A fifth fixed text has
// mismatched tags.
std::vector<sDamage> DamagedCopies(const std::string& whole)
{
    std::string flipped = whole;
    // Flipping the lowest bit of the first "=" breaks the first attribute without changing the
    // text's length.
    flipped[whole.find('=')] ^= 0x01; // '=' becomes '<'
    return {
        {"emptied", ""},
        {"cut off in the middle", whole.substr(0, whole.size() / 2)},
        {"its root never closed", whole.substr(0, whole.rfind("</"))},
        {"a bit flipped", flipped},
        {"mismatched tags", "<awards><award></awards>"},
    };
}

class XmlResourceDamageTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }
};

// A configuration file of the content read as text: the damage is named with the file, and the game gets an empty
// document rather than the part before the damage.
TEST_F(XmlResourceDamageTest, ADamagedXmlFileIsReadEmptyWithALineNamingIt)
{
    for (const sDamage& c : DamagedCopies(kBalance))
    {
        SCOPED_TRACE(c.damage);
        auto* bytes = new cMemoryStream();
        bytes->Write(c.text.data(), uint32_t(c.text.size()));
        cResourceInfo info;
        info.SetStream(bytes);
        info.path = "data/awards_balance.xml";
        cXmlResource resource("awards_balance", info);
        CaptureStderr();
        // Load still reports success, so the game carries on with an empty tree instead of
        // failing.
        EXPECT_TRUE(resource.Load()) << "the resource stays usable, empty";
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(resource.GetRoot().firstChild, nullptr);
        // The damage line must appear exactly once per load.
        EXPECT_EQ(CountOf(log, "XML awards_balance (data/awards_balance.xml) is damaged; the game goes on without "
                               "what it describes"),
                  1u)
            << log;
        // Different first and last positions mean the path appears at least twice: once in the
        // resource's line and once in the parser's.
        EXPECT_NE(log.find("data/awards_balance.xml)"), log.rfind("data/awards_balance.xml)"))
            << "the parser's own line names the file as well\n" << log;
    }
}

// An intact file loads silently and keeps both children.
TEST_F(XmlResourceDamageTest, TheWholeFileIsReadWithoutALine)
{
    auto* bytes = new cMemoryStream();
    bytes->Write(kBalance, uint32_t(std::string(kBalance).size()));
    cResourceInfo info;
    info.SetStream(bytes);
    info.path = "data/awards_balance.xml";
    cXmlResource resource("awards_balance", info);
    CaptureStderr();
    EXPECT_TRUE(resource.Load());
    EXPECT_EQ(GetCapturedStderr(), "");
    ASSERT_NE(resource.GetRoot().firstChild, nullptr);
    EXPECT_NE(resource.GetRoot().firstChild->next, nullptr);
}

// The player's saved configuration: damage of any kind gives the defaults, never half of the file's values.
TEST_F(XmlResourceDamageTest, ADamagedConfigurationTextLeavesTheDefaults)
{
    const std::string whole = "<config>\n\t<item id=\"music_volume\" value=\"0.1\"/>\n"
                              "\t<item id=\"sound_volume\" value=\"0.2\"/>\n</config>\n";
    for (const sDamage& c : DamagedCopies(whole))
    {
        SCOPED_TRACE(c.damage);
        // Destroying the singletons on every pass gives each damaged copy a fresh cConfig, so one
        // pass cannot leave values for the next.
        SingletoneBase::DestroyAll();
        cConfig* config = cConfig::GetInstance();
        CaptureStderr();
        EXPECT_FALSE(config->ReadText(c.text, "Frostmarrowbay.xml"));
        const std::string log = GetCapturedStderr();
        EXPECT_NE(log.find("Frostmarrowbay.xml"), std::string::npos) << log;
        // 0.7 is the value both entries hold when no text has been read; it differs from the
        // file's 0.1 and 0.2.
        EXPECT_EQ(config->GetText("music_volume"), "0.7");
        EXPECT_EQ(config->GetText("sound_volume"), "0.7");
    }
    // The intact text is accepted and its value replaces the default, which shows the damaged
    // copies failed because of the damage.
    cConfig* config = cConfig::GetInstance();
    EXPECT_TRUE(config->ReadText(whole, "Frostmarrowbay.xml"));
    EXPECT_EQ(config->GetText("music_volume"), "0.1");
}

} // namespace
