/*
 * Checks the affector registry, the key-data formats and the entry-list reader of the particle
 * library. Registry tests create every kind and parameter pair and compare its family class with a
 * table written out here. Key tests save curves to a cMemoryStream and compare the result with
 * byte strings built by ByteWriter; they also read alternate forms that convert units, unpack
 * colours or merge three curves. Damage tests capture stderr to match the log line of each refused
 * read, then check the curve was emptied, and list tests feed ReadAffectorList streams mixing
 * known, unknown and cut-short entries.
 */
#include "ParticleTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/SingletoneBase.h"
#include "engine/particles/AffectorEntries.h"
#include "engine/particles/AffectorRandomTable.h"

#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using enum AffectorParameter;
using enum AffectorKind;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The family each parameter's key data has, written out independently of the library's own rule.
const char* ExpectedFamily(int32_t parameter)
{
    if (parameter == 8)
        return "colour";
    if (parameter <= 2 || parameter == 20)
        return "vector";
    return "scalar";
}

// Tries each family class in turn. "none" means no class matched, which fails any comparison with
// ExpectedFamily.
const char* FamilyOf(const cParticleAffector& affector)
{
    if (dynamic_cast<const cScalarAffector*>(&affector))
        return "scalar";
    if (dynamic_cast<const cVectorAffector*>(&affector))
        return "vector";
    if (dynamic_cast<const cColorAffector*>(&affector))
        return "colour";
    return "none";
}

// A failed save is reported through EXPECT_TRUE, but the bytes written so far are still returned
// for the caller to compare.
std::string SavedBytes(const cParticleAffector& affector)
{
    cMemoryStream stream;
    EXPECT_TRUE(affector.Save(stream));
    return BytesOf(stream);
}

// Keys that fit the kind's shape: two pairs for pair kinds, two keys otherwise; distinct values per component.
KeyRows SampleKeys(AffectorKind kind, AffectorParameter parameter)
{
    // Width is the number of floats in a key's value: 4 colour channels, 3 vector components or 1
    // scalar.
    const size_t width = std::string(ExpectedFamily(ToInt(parameter))) == "colour"   ? 4
                         : std::string(ExpectedFamily(ToInt(parameter))) == "vector" ? 3
                                                                                      : 1;
    // Pair kinds get keys at two times, each time twice, for a lower and an upper key. Every curve
    // ends at 1.5.
    const std::vector<float> times = IsPairKind(kind) ? std::vector<float>{0.25f, 0.25f, 1.5f, 1.5f}
                                                      : std::vector<float>{0.25f, 1.5f};
    KeyRows keys;
    for (size_t k = 0; k < times.size(); ++k)
    {
        std::vector<float> key = {times[k]};
        for (size_t c = 0; c < width; ++c)
            key.push_back(0.125f * static_cast<float>(k + 1) + 0.0625f * static_cast<float>(c));
        keys.push_back(key);
    }
    return keys;
}

// Covers 9 kinds by 21 parameters through the registry's raw integer interface.
TEST(AffectorRegistry, CreatesEveryKindAndParameterWithItsFamilyAndDefaults)
{
    for (int32_t kind = 0; kind < 9; ++kind)
    {
        for (int32_t parameter = 0; parameter < 21; ++parameter)
        {
            // Alternates the flag by parity so that each kind is created with both flag values.
            const bool alternative = (kind + parameter) % 2 == 1;
            const auto affector = cAffectorRegistry::GetInstance()->CreateAffector(kind, parameter, alternative);
            ASSERT_NE(affector, nullptr) << kind << "/" << parameter;
            EXPECT_EQ(ToInt(affector->GetKind()), kind);
            EXPECT_EQ(ToInt(affector->GetParameter()), parameter);
            EXPECT_EQ(affector->IsAlternative(), alternative);
            EXPECT_EQ(affector->GetRandomSlot(), 0);
            // 255 is the alternative position before any is set.
            EXPECT_EQ(affector->GetAlternativePosition(), 255);
            EXPECT_EQ(affector->GetEndTime(), 0.0f) << "no keys yet";
            EXPECT_STREQ(FamilyOf(*affector), ExpectedFamily(parameter)) << kind << "/" << parameter;
        }
    }
}

TEST(AffectorRegistry, NumbersOutsideTheTablesCreateNothing)
{
    // The CreateAffector helper takes enum values. The registry's method below takes raw integers,
    // so numbers outside the enums can be tried.
    const auto colour = CreateAffector(ParticleLife, Color, true);
    ASSERT_NE(colour, nullptr);
    EXPECT_STREQ(FamilyOf(*colour), "colour");
    EXPECT_TRUE(colour->IsAlternative());

    // Parameter 21 and kind 9 are one past the ranges the loops above cover. The negative numbers
    // and INT32_MAX probe both ends.
    const std::vector<std::pair<int32_t, int32_t>> unknown = {{0, 21}, {9, 3}, {-1, 0}, {0, -1}, {INT32_MAX, 0}};
    for (const auto& [kind, parameter] : unknown)
        EXPECT_EQ(cAffectorRegistry::GetInstance()->CreateAffector(kind, parameter, false), nullptr)
            << kind << "/" << parameter;
}

TEST(AffectorRegistry, CreationFillsTheRandomTableAndDestructionSparesItsAffectors)
{
    // Destroys every singleton so that the registry's next creation happens inside this test.
    SingletoneBase::DestroyAll();
    EXPECT_FALSE(cAffectorRegistry::IsCreated());
    SeedCosmeticRandom(1);
    // Making an affector creates the registry, which fills the random table from the stream seeded
    // just before.
    const auto survivor = MakeAffector(EmitterTime, Size, {{2, 1}});
    EXPECT_TRUE(cAffectorRegistry::IsCreated());
    const int afterCreation = CosmeticRandom();
    // Reseeding to 1 replays the draws. Each table entry must equal the next float draw, and the
    // raw draw after them must equal the one taken right after creation.
    SeedCosmeticRandom(1);
    for (float entry : AffectorRandomTable)
        EXPECT_EQ(entry, CosmeticRandomFloat());
    EXPECT_EQ(CosmeticRandom(), afterCreation) << "the table took exactly its 100 draws";

    // The survivor must still answer after the registry is gone: its end time is the 2 of its only
    // key.
    SingletoneBase::DestroyAll();
    EXPECT_FALSE(cAffectorRegistry::IsCreated());
    EXPECT_EQ(survivor->GetEndTime(), 2.0f);
}

TEST(AffectorKeyData, LayoutsMatchTheirByteTables)
{
    struct Case
    {
        const char* why;
        AffectorParameter parameter;
        KeyRows keys;
        std::string bytes;
    };
    // Key data is a 32-bit count followed by each key's floats. The colour key row {0.5, 0.25,
    // 0.75, 1, 1} is written as 0.5, 1, 0.25, 0.75, 1.
    const std::vector<Case> cases = {
        {"scalar, no keys: the count alone", Size, {}, ByteWriter().U32(0).Bytes()},
        {"scalar: time, value", Size, {{0.5f, 3}}, ByteWriter().U32(1).Floats({0.5f, 3}).Bytes()},
        {"vector, two keys: 4 + 2 x 16 bytes", Velocity, {{0, 1, 2, 3}, {1, 4, 5, 6}},
         ByteWriter().U32(2).Floats({0, 1, 2, 3, 1, 4, 5, 6}).Bytes()},
        {"colour, one key: alpha comes first on the stream", Color, {{0.5f, 0.25f, 0.75f, 1, 1}},
         ByteWriter().U32(1).Floats({0.5f, 1, 0.25f, 0.75f, 1}).Bytes()},
    };
    for (const Case& row : cases)
    {
        const auto written = MakeAffector(EmitterTime, row.parameter, row.keys);
        EXPECT_EQ(SavedBytes(*written), row.bytes) << row.why;

        const auto read = CreateAffector(EmitterTime, row.parameter);
        // The trailing bytes test that Load reads exactly the key bytes and stops there.
        cMemoryStream stream = StreamOf(row.bytes + "next");
        ASSERT_TRUE(read->Load(stream)) << row.why;
        EXPECT_EQ(ReadString(stream, 4), "next") << row.why << ": nothing follows the last key";
        EXPECT_EQ(SavedBytes(*read), row.bytes) << row.why;
    }
    // A vector key takes 16 bytes, so 4 + 2 x 16 = 36. A colour key takes 20, so 4 + 20 = 24.
    EXPECT_EQ(SavedBytes(*MakeAffector(EmitterTime, Velocity, {{0, 1, 2, 3}, {1, 4, 5, 6}})).size(), 36u);
    EXPECT_EQ(SavedBytes(*MakeAffector(EmitterTime, Color, {{0, 1, 1, 1, 1}})).size(), 24u);

    // Distinct channel values show which stream float lands in which colour member.
    const auto colour = CreateAffector(EmitterTime, Color);
    cMemoryStream stream = StreamOf(ByteWriter().U32(1).Floats({0.5f, 1, 0.25f, 0.75f, 1}).Bytes());
    ASSERT_TRUE(colour->Load(stream));
    const cColorKey& key = dynamic_cast<const cColorAffector&>(*colour).GetCurve().at(0);
    EXPECT_EQ(key.time, 0.5f);
    EXPECT_EQ(key.value, (cColor{0.25f, 0.75f, 1, 1})) << "red, green, blue, alpha in memory";
}

TEST(AffectorKeyData, EveryKindAndParameterSurvivesWriteAndRead)
{
    std::vector<std::unique_ptr<cParticleAffector>> written;
    // Makes one affector per kind and parameter, flags every third parameter as an alternative,
    // and writes all of them as one list.
    for (int32_t kind = 0; kind < kAffectorKindCount; ++kind)
        for (int32_t parameter = 0; parameter < kAffectorParameterCount; ++parameter)
            written.push_back(MakeAffector(static_cast<AffectorKind>(kind), static_cast<AffectorParameter>(parameter),
                                           SampleKeys(static_cast<AffectorKind>(kind),
                                                      static_cast<AffectorParameter>(parameter)),
                                           parameter % 3 == 0));
    cMemoryStream stream;
    ASSERT_TRUE(WriteAffectorList(stream, written));
    // Rewinds so the same stream can be read back.
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    std::vector<std::unique_ptr<cParticleAffector>> read;
    ASSERT_TRUE(ReadAffectorList(stream, read));
    // The reader must consume the whole list and leave nothing over.
    EXPECT_TRUE(stream.IsEof());
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "kind " << ToInt(written[i]->GetKind()) << " parameter "
                                        << ToInt(written[i]->GetParameter()));
        EXPECT_EQ(read[i]->GetKind(), written[i]->GetKind());
        EXPECT_EQ(read[i]->GetParameter(), written[i]->GetParameter());
        EXPECT_EQ(read[i]->IsAlternative(), written[i]->IsAlternative());
        // 1.5 is the last key time that SampleKeys gives every curve.
        EXPECT_EQ(read[i]->GetEndTime(), 1.5f);
        EXPECT_EQ(SavedBytes(*read[i]), SavedBytes(*written[i]));
        EXPECT_GT(SavedBytes(*read[i]).size(), 4u) << "the keys themselves were written";
    }
}

TEST(AffectorKeyData, AlternateScalarFormTurnsAngleDegreesIntoRadians)
{
    struct Case
    {
        AffectorParameter parameter;
        float expected;
    };
    // The three angular parameters multiply by 0.017453292, so 180 becomes about 3.14159. The
    // other parameters keep 180.
    const std::vector<Case> cases = {
        {Angle, 180 * 0.017453292f},
        {AngularVelocity, 180 * 0.017453292f},
        {AngularAcceleration, 180 * 0.017453292f},
        {Size, 180},
        {VelocityX, 180},
        {EmissionRate, 180},
    };
    // One key at time 2 with value 180.
    const std::string bytes = ByteWriter().U32(1).Floats({2, 180}).Bytes();
    for (const Case& row : cases)
    {
        const auto affector = CreateAffector(EmitterTime, row.parameter);
        cMemoryStream stream = StreamOf(bytes);
        ASSERT_TRUE(affector->LoadAlternate(stream));
        const cScalarKey& key = dynamic_cast<const cScalarAffector&>(*affector).GetCurve().at(0);
        EXPECT_EQ(key.time, 2.0f) << "times are not scaled";
        EXPECT_FLOAT_EQ(key.value, row.expected) << ToInt(row.parameter);
    }
    // Ties the factor used above to half a turn in radians, so a wrong constant shows up here
    // rather than in every row.
    EXPECT_NEAR(180 * 0.017453292f, 3.14159f, 1e-5f);
}

TEST(AffectorKeyData, AlternateColourFormUnpacksArgb)
{
    // Two keys at time 9 that the load must replace.
    const auto affector = MakeAffector(EmitterTime, Color, {{9, 0, 0, 0, 0}, {9, 0, 0, 0, 0}});
    // Each key is a float time followed by one packed 32-bit colour. As the expected values below
    // show, the top byte becomes alpha and the next three red, green and blue, each divided by
    // 255.
    cMemoryStream stream = StreamOf(ByteWriter().U32(2).F32(0.5f).U32(0x80FF0000).F32(1).U32(0xFF336699).Bytes());
    ASSERT_TRUE(affector->LoadAlternate(stream));
    const cColorCurve& curve = dynamic_cast<const cColorAffector&>(*affector).GetCurve();
    ASSERT_EQ(curve.size(), 2u) << "the old keys are gone";
    EXPECT_EQ(curve[0].time, 0.5f);
    EXPECT_EQ(curve[0].value, (cColor{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(curve[1].value, (cColor{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
}

TEST(AffectorKeyData, AlternateVectorFormMergesThreeScalarCurves)
{
    struct Case
    {
        const char* why;
        AffectorKind kind;
        std::string bytes;
        cVectorCurve expected;
    };
    // Each form is three scalar curves (x, y, z), each a count and its keys. The merged curve gets
    // one key per distinct time, with every component sampled there: x runs from 1 to 2 over 0 to
    // 1, so it is 1.5 at 0.5. For pair kinds each component splits into lower and upper pairs, so
    // x's pairs (1, 2) at 0 and (3, 5) at 1 give 2 and 3.5 at 0.5.
    const std::vector<Case> cases = {
        {"single kind: one key per merged time; 1.000001 counts as 1", EmitterTime,
         ByteWriter().U32(2).Floats({0, 1, 1, 2}).U32(1).Floats({0.5f, 7}).U32(1).Floats({1.000001f, 3}).Bytes(),
         {{0, {1, 7, 3}}, {0.5f, {1.5f, 7, 3}}, {1, {2, 7, 3}}}},
        {"pair kind: a lower and an upper key per merged time", EmitterTimeStoredBlend,
         ByteWriter()
             .U32(4).Floats({0, 1, 0, 2, 1, 3, 1, 5})
             .U32(2).Floats({0, 0, 0, 10})
             .U32(2).Floats({0.5f, 7, 0.5f, 9})
             .Bytes(),
         {{0, {1, 0, 7}}, {0, {2, 10, 9}}, {0.5f, {2, 0, 7}}, {0.5f, {3.5f, 10, 9}}, {1, {3, 0, 7}}, {1, {5, 10, 9}}}},
        // Key-crossed samples single curves, so its alternate form is single as well (splitting it into pairs
        // would take every second key of each component for an upper curve that kind never reads).
        {"key-crossed is a single kind", KeyCrossed,
         ByteWriter().U32(2).Floats({0, 1, 1, 2}).U32(1).Floats({0, 5}).U32(1).Floats({0, 6}).Bytes(),
         {{0, {1, 5, 6}}, {1, {2, 5, 6}}}},
        {"a NaN time has no place and is left out", ParticleLife,
         ByteWriter().U32(1).Floats({0, 1}).U32(1).Floats({NAN, 5}).U32(0).Bytes(),
         {{0, {1, 5, 0}}}},
        {"three empty curves give no keys", ParticleLifeFreshBlend, ByteWriter().U32(0).U32(0).U32(0).Bytes(), {}},
    };
    // In the NaN row the dropped key still gives y its 5 at time 0, while z has no keys and reads
    // 0.
    for (const Case& row : cases)
    {
        // Starts from one key at time 4, so every expected key comes from the loaded data alone.
        const auto affector = MakeAffector(row.kind, Velocity, {{4, 4, 4, 4}});
        cMemoryStream stream = StreamOf(row.bytes);
        ASSERT_TRUE(affector->LoadAlternate(stream)) << row.why;
        const cVectorCurve& curve = dynamic_cast<const cVectorAffector&>(*affector).GetCurve();
        ASSERT_EQ(curve.size(), row.expected.size()) << row.why;
        for (size_t i = 0; i < curve.size(); ++i)
        {
            EXPECT_FLOAT_EQ(curve[i].time, row.expected[i].time) << row.why << " key " << i;
            EXPECT_FLOAT_EQ(curve[i].value.x, row.expected[i].value.x) << row.why << " key " << i;
            EXPECT_FLOAT_EQ(curve[i].value.y, row.expected[i].value.y) << row.why << " key " << i;
            EXPECT_FLOAT_EQ(curve[i].value.z, row.expected[i].value.z) << row.why << " key " << i;
        }
    }
}

TEST(AffectorKeyData, DamagedKeyDataIsRefusedAndLeavesNoKeys)
{
    struct Case
    {
        const char* why;
        AffectorParameter parameter;
        bool alternate;
        std::string bytes;
        const char* log;
    };
    // Each damaged stream must make the load fail and log the given text. The key count is
    // compared with the bytes left, e.g. 3 keys of 8 bytes against only 20 bytes of floats.
    const std::vector<Case> cases = {
        {"no count", Size, false, "\x01\x00", "ends before the key count"},
        {"more keys than bytes", Size, false, ByteWriter().U32(3).Floats({0, 1, 1, 2, 2}).Bytes(), "3 keys of 8 bytes"},
        {"a count no memory could hold", Color, false, ByteWriter().U32(0xFFFFFFFF).Floats({0, 1}).Bytes(),
         "4294967295 keys of 20 bytes"},
        {"vector keys cut short", Velocity, false, ByteWriter().U32(1).Floats({0, 1, 2}).Bytes(), "1 keys of 16 bytes"},
        {"packed colours are 8 bytes a key", Color, true, ByteWriter().U32(2).F32(0).U32(0).Bytes(),
         "2 keys of 8 bytes"},
        {"vector form missing its z curve", PositionOffset, true, ByteWriter().U32(1).Floats({0, 1}).U32(0).Bytes(),
         "ends before the key count"},
        {"angle form cut short", Angle, true, ByteWriter().U32(2).Floats({0, 90}).Bytes(), "2 keys of 8 bytes"},
    };
    for (const Case& row : cases)
    {
        // Starts from sample keys, so the final check proves a failed load clears the curve
        // instead of leaving the old keys.
        const auto affector = MakeAffector(ParticleLife, row.parameter, SampleKeys(ParticleLife, row.parameter));
        cMemoryStream stream = StreamOf(row.bytes);
        CaptureStderr();
        // CaptureStderr before and GetCapturedStderr after bracket exactly this read's log output.
        const bool loaded = row.alternate ? affector->LoadAlternate(stream) : affector->Load(stream);
        const std::string log = GetCapturedStderr();
        EXPECT_FALSE(loaded) << row.why;
        EXPECT_NE(log.find(row.log), std::string::npos) << row.why << ": " << log;
        EXPECT_EQ(SavedBytes(*affector), ByteWriter().U32(0).Bytes()) << row.why << ": the old keys are gone too";
    }
}

TEST(AffectorEntries, EntryHeaderCarriesParameterKindAndFlag)
{
    // An entry is a 32-bit parameter, a 32-bit kind, one flag byte, then the key data.
    const std::string bytes =
        ByteWriter().U32(ToInt(Color)).U32(ToInt(ParticleLife)).U8(7).U32(1).Floats({0, 1, 0.5f, 0.5f, 0.5f}).Bytes();
    cMemoryStream stream = StreamOf(bytes);
    std::unique_ptr<cParticleAffector> affector;
    ASSERT_EQ(ReadAffectorEntry(stream, affector), eAffectorEntryRead::Created);
    EXPECT_EQ(affector->GetParameter(), Color);
    EXPECT_EQ(affector->GetKind(), ParticleLife);
    EXPECT_TRUE(affector->IsAlternative()) << "any non-zero flag byte is true";

    cMemoryStream written;
    ASSERT_TRUE(WriteAffectorEntry(written, *affector));
    std::string expected = bytes;
    // The flag sits at byte 8, after the two 4-byte fields, and is written back as 1, not the 7
    // that was read.
    expected[8] = 1;
    EXPECT_EQ(BytesOf(written), expected);
}

TEST(AffectorEntries, UnknownNumbersAreSkippedOrRefusedWithALogLine)
{
    struct Case
    {
        const char* why;
        std::string list;
        bool ok;
        size_t affectors;
        const char* log;
    };
    // The size entry is 4 + 4 + 1 + 4 + 8 = 21 bytes and the colour entry 33. Both use known
    // numbers.
    const std::string size = ByteWriter().U32(ToInt(Size)).U32(0).U8(0).U32(1).Floats({1, 2}).Bytes();
    const std::string colour = ByteWriter().U32(ToInt(Color)).U32(6).U8(0).U32(1).Floats({1, 1, 1, 1, 1}).Bytes();
    const std::string unknownKind = ByteWriter().U32(ToInt(Velocity)).U32(9).U8(0).U32(1).Floats({0, 1, 2, 3}).Bytes();
    const std::string unknownParameter = ByteWriter().U32(21).U32(0).U8(0).U32(1).Floats({0, 1}).Bytes();
    // An unknown kind is skipped by its parameter's key size, so reading goes on, but an unknown
    // parameter gives no key size and ends the list. A claim of 5 entries against one 21-byte
    // entry is refused before any is read, while a claim of 3 against 54 bytes reads two entries
    // and keeps them.
    const std::vector<Case> cases = {
        {"an unknown kind is skipped over its keys", ByteWriter().U32(3).Raw(size + unknownKind + colour).Bytes(),
         true, 2, "unknown kind 9 (parameter 1) skipped"},
        {"an unknown parameter ends the list", ByteWriter().U32(3).Raw(size + unknownParameter + colour).Bytes(),
         false, 1, "parameter 21 is unknown"},
        {"a header cut short", ByteWriter().U32(2).Raw(size).U32(1).U32(0).Bytes(), false, 1,
         "ends inside its header"},
        {"an unknown kind whose keys are cut short",
         ByteWriter().U32(2).Raw(size).U32(ToInt(Size)).U32(12).U8(0).U32(2).Floats({0, 1}).Bytes(), false, 1,
         "2 keys of 8 bytes"},
        {"more entries than bytes", ByteWriter().U32(5).Raw(size).Bytes(), false, 0, "5 entries claimed"},
        {"more entries than entries", ByteWriter().U32(3).Raw(size + colour).Bytes(), false, 2,
         "cut short at entry 2 of 3"},
        {"no count", "\x02", false, 0, "ends before its entry count"},
    };
    for (const Case& row : cases)
    {
        cMemoryStream stream = StreamOf(row.list);
        std::vector<std::unique_ptr<cParticleAffector>> affectors;
        CaptureStderr();
        // The list keeps whatever entries it read before a failure, so the count is checked on
        // failures as well.
        EXPECT_EQ(ReadAffectorList(stream, affectors), row.ok) << row.why;
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(affectors.size(), row.affectors) << row.why;
        EXPECT_NE(log.find(row.log), std::string::npos) << row.why << ": " << log;
    }
}

} // namespace
