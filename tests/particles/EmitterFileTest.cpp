/*
 * Tests for reading and writing emitter effect files and for loading them as resources. Files are
 * built field by field with ByteWriter: a description count, then each description's emitter-level
 * and particle-level affector entries, then the texture name, the effect name and a loop byte.
 * ReadEmitterEffect must either fill a cEmitterEffect completely or refuse the file, log the
 * source name and leave the effect unchanged. WriteEmitterEffect must reproduce the same bytes.
 * The fixture destroys all singletons before and after each test so resource registrations do not
 * carry over.
 */
#include "EmitterTestSupport.h"

#include "engine/core/SingletoneBase.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/particles/cEmitterResource.h"
#include "engine/particles/cParticleAffector.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum AffectorParameter;
using enum AffectorKind;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Emitter files written field by field. An entry is parameter, kind, flag and its keys.
ByteWriter& ScalarEntry(ByteWriter& w, AffectorParameter parameter, AffectorKind kind, bool flag,
                        std::initializer_list<float> timeValuePairs)
{
    // Parameter and kind are written as 32-bit values and the flag as one byte, followed by the
    // key count. The key count is half the float count, because each scalar key is a time and a
    // value.
    w.U32(ToInt(parameter)).U32(ToInt(kind)).U8(flag ? 1 : 0).U32(uint32_t(timeValuePairs.size() / 2));
    return w.Floats(timeValuePairs);
}

ByteWriter& String(ByteWriter& w, const std::string& text)
{
    // A string is its 32-bit length followed by the raw characters, with no terminator.
    return w.U32(uint32_t(text.size())).Raw(text);
}

// Two descriptions: the first lasts 2 s with two alternative particle sizes and a plain colour affector; the
// second lasts 0.5 s and has no particle affectors.
std::string TwoDescriptionFile(const std::string& name = "sparkle", bool loop = true)
{
    ByteWriter w;
    // The first value is the description count; the next is the first description's
    // emitter-affector count.
    w.U32(2);
    w.U32(2);
    ScalarEntry(w, EmissionRate, EmitterTime, false, {0, 40, 2, 40});
    // Stored-blend size: its eight floats are four keys forming two pairs of equal time.
    ScalarEntry(w, Size, EmitterTimeStoredBlend, false, {0, 5, 0, 9, 1, 5, 1, 9});
    // Three particle-level entries follow. The colour entry in the middle is written by hand
    // because a colour key takes five floats instead of two.
    w.U32(3);
    ScalarEntry(w, Size, ParticleLifeStoredBlend, true, {0, 1, 0, 2, 1, 1, 1, 2});
    w.U32(ToInt(Color)).U32(ToInt(ParticleLife)).U8(0).U32(1).Floats({0, 1, 0.5f, 0.5f, 0.5f});
    ScalarEntry(w, Size, ParticleLife, true, {0, 3, 1, 3});
    // Second description: one emitter entry whose only key is at 0.5 s, then no particle entries.
    w.U32(1);
    ScalarEntry(w, Angle, KeyCrossed, false, {0.5f, 1});
    w.U32(0);
    // The texture name is 15 characters and the default name 7, so texture name, effect name and
    // loop byte take 19 + 11 + 1 = 31 bytes. The damaged-file cases rely on that count.
    String(w, "no_such_texture");
    String(w, name);
    return w.U8(loop ? 1 : 0).Bytes();
}

class EmitterFileTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }
};

TEST_F(EmitterFileTest, ReadsDescriptionsNamesAndLoopAndNumbersTheAffectors)
{
    cEmitterEffect effect;
    cMemoryStream stream = StreamOf(TwoDescriptionFile());
    ASSERT_TRUE(ReadEmitterEffect(stream, effect, "test"));
    EXPECT_EQ(effect.GetName(), "sparkle");
    EXPECT_TRUE(effect.IsLooping());
    EXPECT_EQ(effect.GetTextureName(), "no_such_texture");
    EXPECT_EQ(effect.GetTexture(), nullptr) << "an unknown texture leaves the particles untextured";
    ASSERT_EQ(effect.GetDescriptions().size(), 2u);

    const cEmitterDesc& first = *effect.GetDescriptions()[0];
    // A description's duration is the end time of its emitter-level curves, here 2 from the
    // emission rate's last key.
    EXPECT_FLOAT_EQ(first.GetDuration(), 2.0f);
    EXPECT_TRUE(first.HasParameter(EmissionRate));
    EXPECT_TRUE(first.HasParameter(Color));
    EXPECT_FALSE(first.HasParameter(Velocity));
    // Only flagged entries count as alternatives: the two flagged sizes give 2 and the unflagged
    // colour 0. Alternative positions number the flagged entries in file order, and the others get
    // kNoAlternative.
    EXPECT_EQ(first.GetAlternativeCount(Size), 2u);
    EXPECT_EQ(first.GetAlternativeCount(Color), 0u) << "an affector without the flag is no alternative";
    const auto& particle = first.GetParticleAffectors();
    EXPECT_EQ(particle[0]->GetAlternativePosition(), 0);
    EXPECT_EQ(particle[1]->GetAlternativePosition(), kNoAlternative);
    EXPECT_EQ(particle[2]->GetAlternativePosition(), 1);
    // The emitter-level stored blend, the second entry, takes random slot 0.
    EXPECT_EQ(first.GetEmitterAffectors()[1]->GetRandomSlot(), 0) << "the first emitter-level stored blend";

    const cEmitterDesc& second = *effect.GetDescriptions()[1];
    EXPECT_FLOAT_EQ(second.GetDuration(), 0.5f);
    EXPECT_TRUE(second.GetParticleAffectors().empty());
}

TEST_F(EmitterFileTest, WriterAndReaderAgreeByteForByte)
{
    // Reading then writing must round-trip exactly, including the unknown texture name.
    cEmitterEffect effect;
    cMemoryStream in = StreamOf(TwoDescriptionFile());
    ASSERT_TRUE(ReadEmitterEffect(in, effect, "test"));
    cMemoryStream out;
    ASSERT_TRUE(WriteEmitterEffect(out, effect));
    EXPECT_EQ(BytesOf(out), TwoDescriptionFile());
}

TEST_F(EmitterFileTest, AnEffectWithoutDescriptionsLoadsAndADescriptionWithoutEmitterAffectorsLastsNothing)
{
    ByteWriter none;
    // No descriptions, an empty texture name, the name "empty" and a zero loop byte.
    String(String(none.U32(0), ""), "empty").U8(0);
    cEmitterEffect effect;
    cMemoryStream stream = StreamOf(none.Bytes());
    ASSERT_TRUE(ReadEmitterEffect(stream, effect, "test"));
    EXPECT_TRUE(effect.GetDescriptions().empty());
    EXPECT_FALSE(effect.IsLooping());

    ByteWriter onlyParticles;
    // One description with no emitter entries and one particle entry whose keys reach 5 s.
    onlyParticles.U32(1).U32(0).U32(1);
    ScalarEntry(onlyParticles, Size, ParticleLife, false, {0, 1, 5, 1});
    String(String(onlyParticles, ""), "p").U8(0);
    cMemoryStream second = StreamOf(onlyParticles.Bytes());
    ASSERT_TRUE(ReadEmitterEffect(second, effect, "test"));
    EXPECT_FLOAT_EQ(effect.GetDescriptions()[0]->GetDuration(), 0.0f) << "particle curves do not count";
}

TEST_F(EmitterFileTest, DamagedFilesAreRefusedWithALogLineAndLeaveTheEffectAsItWas)
{
    const std::string good = TwoDescriptionFile();
    struct Case
    {
        const char* why;
        std::string bytes;
        const char* log;
    };
    // Each case must make the read fail and log both the reason and the source name. The effect
    // must keep its earlier name and have no descriptions.
    const std::vector<Case> cases = {
        {"empty", "", "ends before its description count"},
        {"a description count no file could hold", ByteWriter().U32(0x7FFFFFFF).U32(0).U32(0).Bytes(),
         "2147483647 descriptions claimed"},
        {"more descriptions than an effect may have",
         [] {
             ByteWriter w;
             // Writes kMaxDescriptions + 1 empty descriptions that are otherwise valid, so only
             // the count limit refuses the file. The log expects 33, one past the limit.
             w.U32(cEmitterEffect::kMaxDescriptions + 1);
             for (uint32_t i = 0; i <= cEmitterEffect::kMaxDescriptions; ++i)
                 w.U32(0).U32(0);
             String(String(w, ""), "x").U8(0);
             return w.Bytes();
         }(),
         "33 descriptions claimed"},
        {"an affector count past the end", ByteWriter().U32(1).U32(1000).U32(0).Bytes(), "1000 entries claimed"},
        {"an unknown parameter", ByteWriter().U32(1).U32(1).U32(21).U32(0).U8(0).U32(0).U32(0).Bytes(),
         "parameter 21 is unknown"},
        {"keys cut short", good.substr(0, 30), "description 0 of 2 is damaged"},
        {"a texture name longer than the file", good.substr(0, good.size() - 31) + ByteWriter().U32(999).Raw("abc").Bytes(),
         "cut short"},
        {"no loop byte", good.substr(0, good.size() - 1), "cut short"},
    };
    for (const Case& row : cases)
    {
        cEmitterEffect effect;
        // A name set before reading shows whether a refused read changed the effect.
        effect.SetName("before");
        cMemoryStream stream = StreamOf(row.bytes);
        CaptureStderr();
        EXPECT_FALSE(ReadEmitterEffect(stream, effect, "damaged.emitter")) << row.why;
        const std::string log = GetCapturedStderr();
        EXPECT_NE(log.find(row.log), std::string::npos) << row.why << ": " << log;
        EXPECT_NE(log.find("damaged.emitter"), std::string::npos) << row.why << ": " << log;
        EXPECT_EQ(effect.GetName(), "before") << row.why;
        EXPECT_TRUE(effect.GetDescriptions().empty()) << row.why;
    }
}

TEST_F(EmitterFileTest, AnUnknownKindIsSkippedAndTheRestOfTheFileStillLoads)
{
    ByteWriter w;
    w.U32(1).U32(2);
    // Kind 9 is not a known kind, so its entry is skipped along with its one key. The angle entry
    // after it still loads and sets the duration to its last key, 4.
    ScalarEntry(w, Size, AffectorKind(9), false, {0, 1});
    ScalarEntry(w, Angle, EmitterTime, false, {0, 1, 4, 1});
    // No particle entries, then an empty texture name, the name "skip" and loop byte 1.
    String(String(w.U32(0), ""), "skip").U8(1);
    cEmitterEffect effect;
    cMemoryStream stream = StreamOf(w.Bytes());
    CaptureStderr();
    ASSERT_TRUE(ReadEmitterEffect(stream, effect, "test"));
    GetCapturedStderr();
    const cEmitterDesc& desc = *effect.GetDescriptions()[0];
    EXPECT_EQ(desc.GetEmitterAffectors().size(), 1u);
    EXPECT_FALSE(desc.HasParameter(Size)) << "an entry that made no affector sets no flag";
    EXPECT_FLOAT_EQ(desc.GetDuration(), 4.0f);
}

// The resource kind, loaded through the resource manager like a content file.
class EmitterResourceTest : public EmitterFileTest
{
protected:
    // Registers the emitter kind first so the resource set can create the resource. The set
    // returns a base pointer, which is cast to the emitter resource type.
    cEmitterResource* Add(const std::string& name, const std::string& bytes)
    {
        RegisterEmitterResourceKind();
        return dynamic_cast<cEmitterResource*>(m_resources.Add("emitter", name, bytes));
    }
    // Resources are cleared before the singletons are destroyed.
    void TearDown() override
    {
        m_resources.Clear();
        EmitterFileTest::TearDown();
    }
    cResourceSet m_resources;
};

TEST_F(EmitterResourceTest, TheKindLoadsOnFirstUseAndUnloadsWithItsLastUser)
{
    // Adding the resource does not load it. The effect stays null until a handle names it, and is
    // released again when that handle, its last user, goes out of scope.
    cEmitterResource* resource = Add("sparkle", TwoDescriptionFile());
    ASSERT_NE(resource, nullptr);
    EXPECT_STREQ(resource->GetTypeName(), "emitter");
    EXPECT_EQ(resource->GetEffect(), nullptr);
    {
        cEmitterHandle handle("sparkle");
        ASSERT_EQ(handle.Get(), resource);
        ASSERT_NE(resource->GetEffect(), nullptr);
        EXPECT_EQ(resource->GetEffect()->GetDescriptions().size(), 2u);
    }
    EXPECT_EQ(resource->GetEffect(), nullptr);
}

TEST_F(EmitterResourceTest, ALoadReplacesTheWholeEffectAndADamagedOneKeepsIt)
{
    cEmitterResource* resource = Add("fx", TwoDescriptionFile("one"));
    cEmitterHandle handle("fx");
    const cEmitterEffect* first = resource->GetEffect();
    ASSERT_NE(first, nullptr);
    // Loading again while the handle holds the resource builds the effect again from the same
    // bytes, still named "one".
    ASSERT_TRUE(resource->Load());
    ASSERT_NE(resource->GetEffect(), nullptr);
    EXPECT_EQ(resource->GetEffect()->GetName(), "one");
    EXPECT_EQ(resource->GetEffect()->GetDescriptions().size(), 2u);

    // Two bytes cannot hold the 32-bit description count. The load fails, logs the resource name,
    // and the earlier effect stays.
    cMemoryStream* damaged = new cMemoryStream();
    damaged->Write("\x05\x00", 2);
    resource->GetResourceInfo().SetStream(damaged);
    CaptureStderr();
    EXPECT_FALSE(resource->Load());
    EXPECT_NE(GetCapturedStderr().find("\"fx\" refused"), std::string::npos);
    ASSERT_NE(resource->GetEffect(), nullptr);
    EXPECT_EQ(resource->GetEffect()->GetName(), "one");
}

} // namespace
