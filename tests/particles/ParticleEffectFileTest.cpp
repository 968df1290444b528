/*
 * Checks the binary reader and writer for particle effect descriptions and the resource kind that
 * loads them. The layout tested here starts with 144 fixed bytes. It continues with a
 * length-prefixed texture name, a count-prefixed list of 20-byte colour keys, and a count-prefixed
 * list of sequences. Each sequence holds a length-prefixed name, a 4-byte duration and a loop
 * byte. Tests round-trip a description whose fields all differ, damage files by rewriting single
 * 32-bit fields, and check that a refused read leaves the target unchanged. The resource tests go
 * through a resource set and the particle registry, resetting all singletons around each test.
 */
#include "PsysTestSupport.h"

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/particles/cParticleResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Every field with a value of its own, so a swapped or shifted field shows.
cParticleEffectDesc FullEffect()
{
    cParticleEffectDesc d;
    d.emissionCount = 7;
    d.reserved0 = 0xDEADBEEF;
    d.emissionInterval = 0.25f;
    d.rotationScale = 1.5f;
    d.windowStart = 0.5f;
    d.windowLength = 2.5f;
    d.life = 3.0f;
    d.lifeVariation = 0.1f;
    d.speed = 4.0f;
    d.speedVariation = 0.2f;
    d.size = 5.0f;
    d.sizeVariation = 0.3f;
    d.rotationPeriod = -6;
    d.rotationPeriodVariation = 0.4f;
    d.angle = 7.0f;
    d.angleVariation = 0.5f;
    d.directionMode = 2;
    for (int i = 0; i < 6; ++i)
        d.reservedPairs[i] = 10.0f + float(i);
    d.polarAngle = 0.6f;
    d.polarVariation = 0.7f;
    d.azimuth = 0.8f;
    d.azimuthVariation = 0.9f;
    d.direction = {1.0f, 2.0f, 3.0f};
    d.acceleration = {-1.0f, -2.0f, -3.0f};
    d.cone = 0.125f;
    d.growTime = 0.75f;
    d.shrinkTime = 0.875f;
    d.textureName = "spark";
    d.colorKeys = {{0.0f, 1.0f, 0.5f, 0.25f, 1.0f}, {1.0f, 0.0f, 0.1f, 0.2f, 0.3f}};
    d.sequences = {{"burst", 2.0f, false}, {"smoke", 4.5f, true}};
    return d;
}

// Compares the writer's bytes, so every serialised field counts and floats compare bit for bit.
void ExpectSame(const cParticleEffectDesc& a, const cParticleEffectDesc& b)
{
    cMemoryStream sa, sb;
    WriteParticleEffectDesc(sa, a);
    WriteParticleEffectDesc(sb, b);
    ASSERT_EQ(sa.GetSize(), sb.GetSize());
    EXPECT_EQ(std::memcmp(sa.GetData(), sb.GetData(), sa.GetSize()), 0);
}

bool Read(const std::string& bytes, cParticleEffectDesc& desc)
{
    cMemoryStream stream;
    // An empty string skips the write and leaves an empty stream for the reader.
    if (!bytes.empty())
        stream.Write(bytes.data(), uint32_t(bytes.size()));
    // The stream is rewound so the reader starts at byte 0. "test.psys" is the name the reader
    // puts in its log lines.
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    return ReadParticleEffectDesc(stream, desc, "test.psys");
}

TEST(ParticleEffectFile, EveryFieldIsReadFromItsPlaceAndTheWriterGivesTheSameBytes)
{
    const cParticleEffectDesc full = FullEffect();
    const std::string bytes = PsysBytes(full);
    // The expected size works out as 144 fixed bytes, plus 4 + 5 for "spark", plus 4 + 2 keys ×
    // 20, plus 4 + 2 sequences × (4 + 5-letter name + 5), which is 229 bytes.
    ASSERT_EQ(bytes.size(), 144u + 4 + 5 + 4 + 2 * 20 + 4 + (4 + 5 + 5) * 2) << "the layout's own size";
    cParticleEffectDesc d;
    ASSERT_TRUE(Read(bytes, d));
    EXPECT_EQ(d.emissionCount, 7);
    EXPECT_EQ(d.reserved0, 0xDEADBEEFu);
    EXPECT_FLOAT_EQ(d.emissionInterval, 0.25f);
    EXPECT_FLOAT_EQ(d.rotationScale, 1.5f);
    EXPECT_FLOAT_EQ(d.windowStart, 0.5f);
    EXPECT_FLOAT_EQ(d.windowLength, 2.5f);
    EXPECT_FLOAT_EQ(d.lifeVariation, 0.1f);
    EXPECT_FLOAT_EQ(d.speed, 4.0f);
    EXPECT_FLOAT_EQ(d.sizeVariation, 0.3f);
    EXPECT_EQ(d.rotationPeriod, -6) << "the period is a signed integer";
    EXPECT_FLOAT_EQ(d.angleVariation, 0.5f);
    EXPECT_EQ(d.directionMode, 2u);
    EXPECT_FLOAT_EQ(d.reservedPairs[5], 15.0f);
    EXPECT_FLOAT_EQ(d.azimuthVariation, 0.9f);
    EXPECT_EQ(d.direction, cVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(d.acceleration, cVector3(-1.0f, -2.0f, -3.0f));
    EXPECT_FLOAT_EQ(d.cone, 0.125f);
    EXPECT_FLOAT_EQ(d.shrinkTime, 0.875f);
    EXPECT_EQ(d.textureName, "spark");
    ASSERT_EQ(d.colorKeys.size(), 2u);
    EXPECT_FLOAT_EQ(d.colorKeys[1].time, 1.0f);
    EXPECT_FLOAT_EQ(d.colorKeys[1].a, 0.3f);
    ASSERT_EQ(d.sequences.size(), 2u);
    EXPECT_EQ(d.sequences[1].name, "smoke");
    EXPECT_FLOAT_EQ(d.sequences[1].duration, 4.5f);
    EXPECT_TRUE(d.sequences[1].loop);
    EXPECT_FALSE(d.sequences[0].loop);

    cMemoryStream written;
    WriteParticleEffectDesc(written, d);
    // Writing the description just read must reproduce the input byte for byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.GetData()), written.GetSize()), bytes);
}

TEST(ParticleEffectFile, AnEffectWithoutKeysOrSequencesLoadsAndAnyNonZeroLoopByteLoops)
{
    cParticleEffectDesc bare = FullEffect();
    bare.colorKeys.clear();
    bare.sequences.clear();
    cParticleEffectDesc d;
    ASSERT_TRUE(Read(PsysBytes(bare), d));
    EXPECT_TRUE(d.colorKeys.empty());
    EXPECT_TRUE(d.sequences.empty());

    cParticleEffectDesc looping = bare;
    looping.sequences = {{"a", 1.0f, false}};
    std::string bytes = PsysBytes(looping);
    // The last byte is the last sequence's loop flag, and a value of 2 must read as looping.
    bytes.back() = 2;
    ASSERT_TRUE(Read(bytes, d));
    ASSERT_EQ(d.sequences.size(), 1u);
    EXPECT_TRUE(d.sequences[0].loop);
}

TEST(ParticleEffectFile, ReadingOverADescriptionReplacesItsListsWhateverTheirLengths)
{
    cParticleEffectDesc d;
    ASSERT_TRUE(Read(PsysBytes(FullEffect()), d));
    cParticleEffectDesc fewer = FullEffect();
    fewer.colorKeys.resize(1);
    // One key instead of two, three sequences instead of two, and an empty texture name show that
    // the reader replaces the lists rather than merging them.
    fewer.sequences = {{"x", 1.0f, true}, {"y", 2.0f, false}, {"z", 3.0f, true}};
    fewer.textureName.clear();
    ASSERT_TRUE(Read(PsysBytes(fewer), d));
    ExpectSame(d, fewer);
}

// A damaged file is refused with a log line and the description keeps what it held.
TEST(ParticleEffectFile, DamagedFilesAreRefusedWithALogLineAndLeaveTheDescriptionAsItWas)
{
    const std::string good = PsysBytes(FullEffect());
    // The offsets into good are: the texture-name length at 144, the key count at 153 (after the
    // 4-byte length and "spark"), and the sequence count at 197 (after the count and two 20-byte
    // keys).
    const size_t listsAt = 144;
    const size_t keysAt = listsAt + 4 + 5;
    const size_t sequencesAt = keysAt + 4 + 40;
    // Overwrites the four bytes at `at` with value, least significant byte first.
    auto withU32 = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    const struct
    {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"cut inside the fixed fields", good.substr(0, 100)},
        {"cut before the texture name", good.substr(0, listsAt)},
        {"texture name longer than the file", withU32(listsAt, 1000)},
        {"texture name length past the limit", withU32(listsAt, 0xFFFFFFFF)},
        {"key count past the bytes left", withU32(keysAt, 3)},
        {"key count that would overflow a size", withU32(keysAt, 0x80000000)},
        {"sequence count past the bytes left", withU32(sequencesAt, 3)},
        {"sequence name past the bytes left", withU32(sequencesAt + 4, 200)},
        {"cut before the last loop byte", good.substr(0, good.size() - 1)},
    };
    for (const auto& c : cases)
    {
        cParticleEffectDesc d = FullEffect();
        // The sentinel texture name and FullEffect's two sequences reveal whether a failed read
        // wrote anything into d.
        d.textureName = "kept";
        CaptureStderr();
        EXPECT_FALSE(Read(c.bytes, d)) << c.why;
        const std::string log = GetCapturedStderr();
        EXPECT_NE(log.find("test.psys"), std::string::npos) << c.why << ": the log names the file";
        EXPECT_EQ(d.textureName, "kept") << c.why;
        EXPECT_EQ(d.sequences.size(), 2u) << c.why;
    }
}

TEST(ParticleEffectFile, BytesAfterTheLastSequenceAreIgnoredWithAWarning)
{
    cParticleEffectDesc d;
    CaptureStderr();
    // Three stray bytes after the last sequence are reported as a warning, but the read succeeds
    // with unchanged content.
    EXPECT_TRUE(Read(PsysBytes(FullEffect()) + "xyz", d));
    EXPECT_NE(GetCapturedStderr().find("3 bytes after"), std::string::npos);
    ExpectSame(d, FullEffect());
}

class ParticleResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All singletons are torn down first, so the registry starts empty for every test.
        SingletoneBase::DestroyAll();
        RegisterParticleResourceKind();
    }
    void TearDown() override
    {
        // Resources are cleared before the singletons they registered with are destroyed.
        resources.Clear();
        SingletoneBase::DestroyAll();
    }
    cResourceSet resources;
};

TEST_F(ParticleResourceTest, PsysFilesAreParticleResourcesWhoseDescriptionOutlivesTheirLastRelease)
{
    cResource* made = resources.Add("psys", "sparks", PsysBytes(FullEffect()));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "particle");
    {
        cParticleHandle handle("sparks");
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->GetDesc().textureName, "spark");
    }
    // After the handle leaves scope, the reference count is 0. The registry still returns the same
    // resource, with its description intact.
    EXPECT_EQ(made->GetRefCount(), 0);
    auto* resource = GetParticleResourceRegistry().Find("sparks");
    ASSERT_EQ(resource, made);
    EXPECT_EQ(resource->GetDesc().sequences.size(), 2u) << "unloading keeps the description";
}

TEST_F(ParticleResourceTest, ADamagedFileLeavesAnEmptyDescriptionThatEmitsNothing)
{
    std::string bytes = PsysBytes(FullEffect());
    // Cutting the file to 50 bytes ends it inside the fixed block, so the load fails.
    bytes.resize(50);
    resources.Add("psys", "broken", bytes);
    CaptureStderr();
    cParticleHandle handle("broken");
    const std::string log = GetCapturedStderr();
    ASSERT_TRUE(handle);
    EXPECT_NE(log.find("broken"), std::string::npos);
    // The handle is still valid, but its description is empty and emits nothing.
    EXPECT_EQ(handle->GetDesc().emissionCount, 0);
    EXPECT_TRUE(handle->GetDesc().sequences.empty());
}

TEST_F(ParticleResourceTest, ASecondResourceOfTheSameNameReplacesTheFirstWithAWarning)
{
    resources.Add("psys", "dup", PsysBytes(FullEffect()));
    CaptureStderr();
    // Adding a second "dup" logs a warning naming it, and the registry then returns the second
    // resource.
    cResource* second = resources.Add("psys", "dup", PsysBytes(SimpleEffect()));
    EXPECT_NE(GetCapturedStderr().find("dup"), std::string::npos);
    EXPECT_EQ(GetParticleResourceRegistry().Find("dup"), second);
}

} // namespace
