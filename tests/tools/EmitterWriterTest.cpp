/*
 * Tests the emitter writer, which turns XML effect descriptions into the engine's emitter effects
 * and emitter files. Describe parses XML text and hands the effect element to
 * ReadEmitterDescription, so the same reader is checked for the effects and affectors it builds
 * and for the reasons it gives when it refuses. The committed emitters are rebuilt from their
 * descriptions and compared byte for byte, and the fuzz seeds must stay identical copies of two of
 * them. Finally the tool's executable is run on damaged files, and each refusal must name the line
 * and the reason.
 */
#include "engine/core/xml/cXmlDocument.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterEffect.h"
#include "engine/particles/cParticleAffector.h"
#include "tests/tools/CommittedContent.h"
#include "tests/tools/ToolRun.h"
#include "tools/common/DescriptionTool.h"
#include "tools/emitter_writer/EmitterDescriptionXml.h"
#include "tools/emitter_writer/EmitterFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
bool Describe(const std::string& xml, cEmitterEffect& effect, std::string* error)
{
    cXmlDocument document;
    // A parse failure is recorded but the function goes on, so a case with malformed XML shows up
    // as a failed assertion rather than a crash.
    EXPECT_TRUE(document.ParseText(xml)) << xml;
    // The effect may be the document root or a direct child of it; when neither holds, root is
    // null and the description is refused without calling the reader.
    const cXmlNode* root = document.root.name == "effect" ? &document.root : document.root.FindChild("effect");
    return root && ReadEmitterDescription(*root, effect, error);
}
} // namespace

// The four affectors of the first emitter are split by kind into two emitter affectors and two
// particle affectors, each list keeping the order written; the second, empty emitter still counts
// as a description.
TEST(EmitterWriter, DescriptionsBecomeEffectsWithEachAffectorInItsList)
{
    cEmitterEffect effect;
    std::string error;
    // Parameter and kind may be given by number, as the "7" row shows, and the expectations below
    // show that kind 7 reads as ParticleLifeStoredBlend with alternative set.
    ASSERT_TRUE(Describe(R"(<effect name="glow" texture="particle_soft" loop="1">
        <emitter>
            <affector parameter="EmissionRate" kind="EmitterTime" keys="0 10  3 10"/>
            <affector parameter="Color" kind="ParticleLife" keys="0 1 0 0 1  1 1 0 0 0"/>
            <affector parameter="7" kind="7" alternative="1" keys="0 1 0 2  1 1 1 2"/>
            <affector parameter="SpawnBoxExtent" kind="KeyCrossed" keys="0 5 5 0"/>
        </emitter>
        <emitter/>
    </effect>)", effect, &error)) << error;
    EXPECT_EQ(effect.GetName(), "glow");
    EXPECT_EQ(effect.GetTextureName(), "particle_soft");
    EXPECT_TRUE(effect.IsLooping());
    ASSERT_EQ(effect.GetDescriptions().size(), 2u);
    const cEmitterDesc& desc = *effect.GetDescriptions()[0];
    ASSERT_EQ(desc.GetEmitterAffectors().size(), 2u);
    ASSERT_EQ(desc.GetParticleAffectors().size(), 2u);
    EXPECT_EQ(desc.GetParticleAffectors()[1]->GetKind(), AffectorKind::ParticleLifeStoredBlend);
    EXPECT_TRUE(desc.GetParticleAffectors()[1]->IsAlternative());
    EXPECT_EQ(desc.GetEmitterAffectors()[1]->GetParameter(), AffectorParameter::SpawnBoxExtent);
    // The EmissionRate keys "0 10  3 10" end at time 3, and the expected duration matches that
    // last key time.
    EXPECT_FLOAT_EQ(desc.GetDuration(), 3.0f);
}

TEST(EmitterWriter, DescriptionsTheEngineCouldNotPlayAreRefusedWithAReason)
{
    struct Case
    {
        const char* xml;
        const char* reason;
    };
    // Each row is invalid in one way only, and the reason is matched as a substring of the error,
    // so the rest of the wording may change.
    const Case cases[] = {
        {R"(<effect><emitter><affector parameter="Wind" kind="EmitterTime" keys="0 1"/></emitter></effect>)",
         "unknown parameter \"Wind\""},
        {R"(<effect><emitter><affector parameter="Size" kind="9" keys="0 1"/></emitter></effect>)", "unknown kind"},
        {R"(<effect><emitter><affector parameter="Velocity" kind="EmitterTime" keys="0 1 2"/></emitter></effect>)",
         "keys of 4 numbers"},
        {R"(<effect><emitter><affector parameter="Size" kind="EmitterTime" keys=""/></emitter></effect>)",
         "keys of 2 numbers"},
        {R"(<effect><emitter><affector parameter="Size" kind="ParticleLifeFreshBlend" keys="0 1"/></emitter></effect>)",
         "come in pairs"},
        {R"(<effect><emitter><affector parameter="Size" kind="EmitterTime" keys="0 one"/></emitter></effect>)",
         "\"one\" where a number belongs"},
        {R"(<effect><flame/></effect>)", "is not an emitter"},
    };
    for (const Case& row : cases)
    {
        cEmitterEffect effect;
        std::string error;
        // Both checks run for every row: the description must be refused and the error must carry
        // the row's reason.
        EXPECT_FALSE(Describe(row.xml, effect, &error)) << row.xml;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.xml << ": " << error;
    }
}

TEST(EmitterWriter, CommittedEmittersAreWhatTheToolMakesNow)
{
    // The list comes from the committed descriptions folder, so a description added there is
    // checked here with no change to this test.
    const std::vector<sDescribedFile> emitters = DescribedFiles(kEmitterDescriptions);
    EXPECT_FALSE(emitters.empty());
    for (const sDescribedFile& emitter : emitters)
    {
        std::string made, error;
        // The description is rebuilt with the same WriteDescribedFile and WriteEmitterFile pair
        // the tool runs, and the test stops at the first description that cannot be written.
        ASSERT_TRUE(WriteDescribedFile(std::string(FM_SOURCE_DIR) + "/" + emitter.description, "effect",
                                       WriteEmitterFile, made, error))
            << error;
        EXPECT_TRUE(IsCommittedAs(emitter.output, made)) << "regenerate with scripts/make-emitters.sh";
    }
}

// The fuzz target starts from copies of the game's effects (tools/README.md), which keep up with them.
TEST(EmitterWriter, TheFuzzSeedsCopiedFromContentAreTheCommittedEmitters)
{
    for (const char* name : {"snow", "sparkle"})
    {
        // The seeds must match the committed emitters byte for byte, so changing an emitter
        // without copying it to the corpus fails here.
        EXPECT_TRUE(IsCommittedAs(std::string("fuzz/corpus/fuzz_emitter_file/") + name + ".emitter",
                                  CommittedBytes(std::string("content/data/emitters/") + name + ".emitter")))
            << "copy content/data/emitters/" << name << ".emitter again";
    }
}

namespace
{
// line 1 <effect>, 2 <emitter>, 3 the affector
std::string Effect(const std::string& affector, const std::string& effectAttributes = " loop=\"1\"")
{
    return "<effect name=\"e\" texture=\"t\"" + effectAttributes + ">\n<emitter>\n" + affector +
           "\n</emitter>\n</effect>\n";
}

TEST(EmitterWriter, TheToolRefusesDamagedDescriptionsWithTheirLineAndReason)
{
    TempDir scratch;
    const std::string size = R"(<affector parameter="Size" kind="EmitterTime" keys="0 1  2 1"/>)";
    // The valid effect is written first, so each row below is refused for its own damage and not
    // because the tool fails on every input.
    ExpectWritten("emitter_writer/emitter_writer", Effect(size), scratch);
    // Each row gives a name, the file's bytes and the end of the expected message; the leading
    // line number shows where in the file the reader stopped.
    ExpectEachRefused(
        "emitter_writer/emitter_writer", DescriptionReader("effect", WriteEmitterFile),
        {
            {"empty file", "\n", ": the file is empty"},
            {"unclosed", "<effect name=\"e\">\n<emitter>\n" + size + "\n",
             ":2: <emitter> is never closed: the file ends first"},
            {"no emitter", "<effect name=\"e\"/>\n", ":1: <effect> has no emitter, so it would show nothing"},
            {"infinite key value", Effect(R"(<affector parameter="Size" kind="EmitterTime" keys="0 inf"/>)"),
             ":3: <affector parameter=\"Size\"> keys has \"inf\", which is not a finite number"},
            {"NaN key time", Effect(R"(<affector parameter="Size" kind="EmitterTime" keys="nan 1"/>)"),
             ":3: <affector parameter=\"Size\"> keys has \"nan\", which is not a finite number"},
            {"negative key time", Effect(R"(<affector parameter="Size" kind="EmitterTime" keys="-1 1"/>)"),
             ":3: <affector parameter=\"Size\"> has a key time of -1 where one from 0 to 3.4e38 belongs"},
            {"colour channel above 1",
             Effect(R"(<affector parameter="Color" kind="ParticleLife" keys="0 1 1.5 1 1"/>)"),
             ":3: <affector parameter=\"Color\"> has a key value of 1.5 where one from 0 to 1 belongs"},
            {"unknown kind", Effect(R"(<affector parameter="Size" kind="99" keys="0 1"/>)"),
             ":3: <affector parameter=\"Size\"> has an unknown kind \"99\""},
            {"loop of 2", Effect(size, " loop=\"2\""),
             ":1: <effect> loop has \"2\" where a whole number from 0 to 1 belongs"},
        },
        scratch);
}
} // namespace
