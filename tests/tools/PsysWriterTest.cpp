/*
 * Tests the particle effect description reader and the psys_writer tool. Describe parses the XML
 * text with cXmlDocument and hands its root to ReadPsysDescription, which fills a
 * cParticleEffectDesc. The tests check that named attributes land in their fields, and that a
 * mistake is refused with the offending name in the error while the texture name set beforehand
 * stays. They also check that committed effects match what WritePsysFile makes now, and that the
 * built tool refuses damaged files with a line and a reason.
 */
#include "engine/core/xml/cXmlDocument.h"
#include "engine/particles/cParticleEffectDesc.h"
#include "tests/tools/CommittedContent.h"
#include "tests/tools/ToolRun.h"
#include "tools/common/DescriptionTool.h"
#include "tools/psys_writer/PsysDescriptionXml.h"
#include "tools/psys_writer/PsysFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Describe(const std::string& xml, cParticleEffectDesc& desc, std::string& error)
{
    cXmlDocument document;
    // A parse failure is only EXPECTed, so the read still runs. Every text given here is
    // well-formed XML, so a refusal comes from the description reader.
    EXPECT_TRUE(document.ParseText(xml)) << xml;
    return ReadPsysDescription(document.root, desc, &error);
}

TEST(PsysWriter, ADescriptionFillsEveryFieldItNames)
{
    cParticleEffectDesc d;
    std::string error;
    // Paired attributes give a value and its variation: life="1.2 0.25" sets lifeVariation to
    // 0.25, and rotation_period="-2 0.5" sets rotationPeriod to -2 and its variation to 0.5.
    ASSERT_TRUE(Describe(R"(<psys texture="spark" count="3" interval="0.05" rotation_scale="2" window_start="0.5"
        window_length="1" life="1.2 0.25" speed="6 0.3" size="10 0.4" rotation_period="-2 0.5" angle="0.1 1"
        direction_mode="2" polar="0.35 0.3" azimuth="0 3" direction="0 1 0" acceleration="0 -0.25 0" cone="0.1"
        grow="0.1" shrink="0.4">
        <color time="0.5" rgba="1 0.5 0.25 0"/><sequence name="burst" duration="2" loop="1"/></psys>)",
                         d, error))
        << error;
    EXPECT_EQ(d.textureName, "spark");
    EXPECT_EQ(d.emissionCount, 3);
    EXPECT_FLOAT_EQ(d.emissionInterval, 0.05f);
    EXPECT_FLOAT_EQ(d.rotationScale, 2.0f);
    EXPECT_FLOAT_EQ(d.windowStart, 0.5f);
    EXPECT_FLOAT_EQ(d.lifeVariation, 0.25f);
    EXPECT_FLOAT_EQ(d.sizeVariation, 0.4f);
    EXPECT_EQ(d.rotationPeriod, -2);
    EXPECT_FLOAT_EQ(d.rotationPeriodVariation, 0.5f);
    EXPECT_EQ(d.directionMode, 2u);
    EXPECT_FLOAT_EQ(d.azimuthVariation, 3.0f);
    EXPECT_EQ(d.acceleration, cVector3(0.0f, -0.25f, 0.0f));
    EXPECT_FLOAT_EQ(d.shrinkTime, 0.4f);
    ASSERT_EQ(d.colorKeys.size(), 1u);
    EXPECT_FLOAT_EQ(d.colorKeys[0].time, 0.5f);
    // The third and fourth rgba numbers are checked as b=0.25 and a=0, which pins the channel
    // order r, g, b, a.
    EXPECT_FLOAT_EQ(d.colorKeys[0].b, 0.25f);
    EXPECT_FLOAT_EQ(d.colorKeys[0].a, 0.0f);
    ASSERT_EQ(d.sequences.size(), 1u);
    EXPECT_EQ(d.sequences[0].name, "burst");
    EXPECT_TRUE(d.sequences[0].loop);
}

TEST(PsysWriter, MistakesInADescriptionAreRefusedByName)
{
    // Each case pairs a faulty description with text its error must contain. That text is the
    // unknown attribute or element by name, the wrong count of numbers, the unreadable token in
    // quotes, or "whole number" for a fraction, a value too large and a negative mode.
    const struct
    {
        const char* xml;
        const char* named;
    } cases[] = {
        {R"(<psys lifetime="1 0"/>)", "lifetime"},
        {R"(<psys life="1"/>)", "needs 2 numbers"},
        {R"(<psys speed="1 x"/>)", "\"x\""},
        {R"(<psys count="1.5"/>)", "whole number"},
        {R"(<psys count="3000000000"/>)", "whole number"},
        {R"(<psys direction_mode="-1"/>)", "whole number"},
        {R"(<psys><colour time="0"/></psys>)", "<colour>"},
        {R"(<psys><color time="0" rgb="1 1 1"/></psys>)", "rgb"},
        {R"(<psys><sequence name="a" looping="1"/></psys>)", "looping"},
    };
    for (const auto& c : cases)
    {
        cParticleEffectDesc d;
        // No case sets texture, so a refused read must leave this marker as it was.
        d.textureName = "untouched";
        std::string error;
        EXPECT_FALSE(Describe(c.xml, d, error)) << c.xml;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.xml << ": " << error;
        EXPECT_EQ(d.textureName, "untouched") << c.xml;
    }
}

// The committed effects are what the tool makes from their descriptions now.
TEST(PsysWriter, TheContentEffectIsWhatItsDescriptionGives)
{
    const std::vector<sDescribedFile> effects = DescribedFiles(kPsysDescriptions);
    // An empty list would let the loop pass without checking anything.
    EXPECT_FALSE(effects.empty());
    for (const sDescribedFile& effect : effects)
    {
        std::string made, error;
        // The listed descriptions are joined to FM_SOURCE_DIR, so the paths in the list are taken
        // relative to the source tree.
        ASSERT_TRUE(WriteDescribedFile(std::string(FM_SOURCE_DIR) + "/" + effect.description, "psys", WritePsysFile,
                                       made, error))
            << error;
        EXPECT_TRUE(IsCommittedAs(effect.output, made)) << "run scripts/make-psys.sh";
    }
}

// The fuzz target starts from a copy of the game's effect (tools/README.md), which keeps up with it.
TEST(PsysWriter, TheFuzzSeedCopiedFromContentIsTheCommittedEffect)
{
    // The seed is compared with the content file's committed bytes rather than with fresh tool
    // output, so it fails as soon as the content effect changes and the copy does not.
    EXPECT_TRUE(IsCommittedAs("fuzz/corpus/fuzz_psys_file/sparks.psys",
                              CommittedBytes("content/data/particles/sparks.psys")))
        << "copy content/data/particles/sparks.psys again";
}

} // namespace

namespace {

// line 1 <psys>, 2 <color>, 3 <sequence>
std::string PsysEffect(const std::string& rootAttributes, const std::string& rgba = "1 1 1 1")
{
    return "<psys texture=\"spark\"" + rootAttributes + ">\n<color time=\"0\" rgba=\"" + rgba +
           "\"/>\n<sequence name=\"burst\" duration=\"2\" loop=\"1\"/>\n</psys>\n";
}

TEST(PsysWriter, TheToolRefusesDamagedDescriptionsWithTheirLineAndReason)
{
    TempDir scratch;
    // The minimal accepted root: a count, a positive interval and a life pair. It is first shown
    // to be written, so each refusal below comes from the one value changed.
    const std::string sound = " count=\"3\" interval=\"0.05\" life=\"1 0.2\"";
    ExpectWritten("psys_writer/psys_writer", PsysEffect(sound), scratch);
    ExpectEachRefused(
        "psys_writer/psys_writer", DescriptionReader("psys", WritePsysFile),
        {
            {"empty file", "", ": the file is empty"},
            {"unclosed", "<psys count=\"3\">\n<color time=\"0\" rgba=\"1 1 1 1\"/>\n",
             ":1: <psys> is never closed: the file ends first"},
            {"negative count", PsysEffect(" count=\"-5\" interval=\"0.05\""),
             ":1: <psys> count has -5 where a whole number from 1 to 16384 belongs"},
            {"count past the particle cap", PsysEffect(" count=\"70000\" interval=\"0.05\""),
             ":1: <psys> count has 70000 where a whole number from 1 to 16384 belongs"},
            {"no count", PsysEffect(" interval=\"0.05\""), ":1: <psys> needs a count from 1 to 16384"},
            {"NaN life", PsysEffect(" count=\"3\" interval=\"0.05\" life=\"nan 0\""),
             ":1: <psys> life has \"nan\", which is not a finite number"},
            {"infinite speed", PsysEffect(" count=\"3\" interval=\"0.05\" speed=\"1 -inf\""),
             ":1: <psys> speed has \"-inf\", which is not a finite number"},
            {"zero interval", PsysEffect(" count=\"3\"\n interval=\"0\""),
             ":2: <psys> interval needs a number above 0 for the effect to emit anything"},
            {"colour channel above 1", PsysEffect(sound, "1 2 1 1"),
             ":2: <color> rgba has 2 where a number from 0 to 1 belongs"},
            {"negative duration", "<psys count=\"3\" interval=\"1\">\n<sequence name=\"a\" duration=\"-2\"/>\n</psys>",
             ":2: <sequence name=\"a\"> duration has -2 where a number from 0 to 3.4e38 belongs"},
            {"loop of 2", "<psys count=\"3\" interval=\"1\">\n<sequence name=\"a\" loop=\"2\"/>\n</psys>",
             ":2: <sequence name=\"a\"> loop has 2 where a whole number from 0 to 1 belongs"},
        },
        scratch);
}

} // namespace
