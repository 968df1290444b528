#include "engine/core/io/cMemoryStream.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/particles/cParticleEffectDesc.h"
#include "tools/psys_writer/PsysDescriptionXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Describe(const std::string& xml, cParticleEffectDesc& desc, std::string& error)
{
    cXmlDocument document;
    EXPECT_TRUE(document.ParseText(xml)) << xml;
    return ReadPsysDescription(document.root, desc, &error);
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(PsysWriter, ADescriptionFillsEveryFieldItNames)
{
    cParticleEffectDesc d;
    std::string error;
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
    EXPECT_FLOAT_EQ(d.colorKeys[0].b, 0.25f);
    EXPECT_FLOAT_EQ(d.colorKeys[0].a, 0.0f);
    ASSERT_EQ(d.sequences.size(), 1u);
    EXPECT_EQ(d.sequences[0].name, "burst");
    EXPECT_TRUE(d.sequences[0].loop);
}

TEST(PsysWriter, MistakesInADescriptionAreRefusedByName)
{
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
    const std::string root = FM_SOURCE_DIR;
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(FileBytes(root + "/content/psys/sparks.xml")));
    cParticleEffectDesc d;
    std::string error;
    ASSERT_TRUE(ReadPsysDescription(document.root, d, &error)) << error;
    cMemoryStream written;
    WriteParticleEffectDesc(written, d);
    const std::string committed = FileBytes(root + "/content/data/particles/sparks.psys");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.GetData()), written.GetSize()), committed)
        << "run scripts/make-psys.sh";
    EXPECT_EQ(d.sequences.size(), 2u);
}

} // namespace
