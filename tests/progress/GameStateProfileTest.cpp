#include "game/progress/cGameState.h"
#include "tests/app/profiles/ProfileTestSupport.h"
#include "tests/progress/SavedBytes.h"

#include "engine/app/profiles/ProfileFiles.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/scene/cGameObject.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// The file name of the player "Abc".
constexpr const char* kAbcFile = "659899.profile";

class GameStateProfile : public ProfileTest
{
protected:
    void InitGame()
    {
        Manager()->SetSettingsStore(&settings);
        Manager()->Init(CreateGameState, nullptr, cGameState::kGameDataVersion, 0);
    }
    void Restart()
    {
        SingletoneBase::DestroyAll();
        InitGame();
    }
    // A profile file of format 104 around the given game block, written from the format.
    void WriteProfileFile(const std::string& gameBlock) const
    {
        cSavedBytes payload;
        payload.U32(104).U32(0).F32(0.5f).F32(0.5f).U8(1).U8(1).U8(1).U8(0).U32(0);
        payload.bytes += gameBlock;
        cMemoryStream payloadStream;
        payloadStream.Write(payload.bytes.data(), uint32_t(payload.bytes.size()));
        cMemoryStream file;
        WriteChecksummedBlock(payloadStream, file);
        dir.Write(kAbcFile, std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize()));
    }
};
} // namespace

TEST_F(GameStateProfile, ANewPlayerGetsAGameStateThatIsSavedAndReadBackAtTheNextStart)
{
    InitGame();
    ASSERT_TRUE(Manager()->CreateProfile(u"Abc"));
    ASSERT_TRUE(Manager()->SelectProfile(u"Abc"));
    cGameState* state = cGameState::GetCurrent();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(static_cast<cProfile*>(state), Manager()->GetCurrentProfile());
    EXPECT_FALSE(state->IsGameDataLoaded());
    state->GetPurse().Set(cPurse::eItem::Wealth, 4321);
    state->m_locations["location2"] = {3, 40};
    state->m_awards = {5};
    state->GetLedger().Set(cLedger::eItem::Money, 99); // the running level's money is not kept
    ASSERT_TRUE(state->Save());

    Restart();
    state = cGameState::GetCurrent();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetName(), u"Abc");
    EXPECT_TRUE(state->IsGameDataLoaded());
    EXPECT_EQ(state->GetPurse().GetWealth(), 4321);
    EXPECT_EQ(state->m_locations, (std::map<std::string, cLocationRecord>{{"location2", {3, 40}}}));
    EXPECT_EQ(state->m_awards, (std::vector<int32_t>{5}));
    EXPECT_EQ(state->GetLedger().GetMoney(), 0);
}

TEST_F(GameStateProfile, TheGameBlockIsTheLastPartOfTheProfileFile)
{
    InitGame();
    ASSERT_TRUE(Manager()->CreateProfile(u"Abc"));
    ASSERT_TRUE(Manager()->SelectProfile(u"Abc"));
    ASSERT_TRUE(Manager()->GetCurrentProfile()->Save());
    // Container (8), format and revision (8), settings (12), no listener blocks (4), then the new player's block.
    const std::string file = ReadBytes(InDir(kAbcFile));
    ASSERT_EQ(file.size(), 8u + 8u + 12u + 4u + 90u);
    std::string block(90, '\0');
    block[33] = 1;
    EXPECT_EQ(file.substr(32), block);
}

TEST_F(GameStateProfile, ADamagedGameBlockMarksTheProfileDamagedAndKeepsItsFile)
{
    InitGame();
    ASSERT_TRUE(Manager()->CreateProfile(u"Abc"));
    // The location map claims an entry whose key runs past the end of the data.
    WriteProfileFile(cSavedBytes().F32(1.0f).F32(0.0f).I32(0).I32(500).U32(1).U32(200).bytes);
    ASSERT_TRUE(Manager()->SelectProfile(u"Abc"));
    cProfile* profile = Manager()->GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->IsLoaded());
    const cGameState* damaged = static_cast<const cGameState*>(profile);
    EXPECT_EQ(damaged->GetPurse().GetWealth(), 0);
    EXPECT_EQ(damaged->m_fLevelTime, 0.0f);
    // A damaged profile never becomes the current game state.
    EXPECT_EQ(cGameState::GetCurrent(), nullptr);

    EXPECT_FALSE(Manager()->RepairDamagedProfile());
    EXPECT_TRUE(Exists(std::string(kAbcFile) + ".bad"));
    ASSERT_NE(cGameState::GetCurrent(), nullptr);
    EXPECT_EQ(cGameState::GetCurrent()->GetName(), u"Abc");
    EXPECT_TRUE(cGameState::GetCurrent()->IsLoaded());
}

// A block whose checksum holds but whose numbers the game cannot serve (a bit flip before the checksum was made,
// a file from elsewhere) loads: each refused number is logged with the player's file and the field, and takes a
// new player's value; the rest of the player's progress stays and the profile is not counted as damaged.
TEST_F(GameStateProfile, NumbersTheGameCannotServeAreRefusedNamingTheFileAndTheRestIsKept)
{
    InitGame();
    ASSERT_TRUE(Manager()->CreateProfile(u"Abc"));
    cSavedBytes block;
    block.F32(1.0f).F32(std::numeric_limits<float>::quiet_NaN()).I32(0).I32(2147483647);
    block.U32(2).Str("location2").I32(3).I32(40).Str("location2147483645").I32(1).I32(2147483647);
    block.U32(0).U8(0).Str("").F32(0.0f).U8(1).I32(0);
    block.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).I32(0).U32(0).U32(0).I32(0).U32(0).I32(0).U32(0);
    WriteProfileFile(block.bytes);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Manager()->SelectProfile(u"Abc"));
    const std::string log = testing::internal::GetCapturedStderr();
    const cGameState* state = cGameState::GetCurrent();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->IsLoaded());
    EXPECT_EQ(state->m_fIncomeTimer, 0.0f);
    EXPECT_EQ(state->m_fLevelTime, 1.0f);
    EXPECT_EQ(state->GetPurse().GetWealth(), 2147483647) << "the highest wealth is a wealth the game serves";
    EXPECT_EQ(state->m_locations, (std::map<std::string, cLocationRecord>{{"location2", {3, 40}}}));
    for (const char* field : {"income_timer is nan", "locations/location2147483645 is 2147483645, outside 1 to 40"})
        EXPECT_NE(log.find(std::string(kAbcFile) + ": " + field), std::string::npos) << field << "\n" << log;
}

TEST_F(GameStateProfile, ShowInfoReadsThePlayersFileWhenItWasNotLoadedYet)
{
    InitGame();
    cSavedBytes block;
    block.F32(0).F32(0).I32(0).I32(0).U32(0).U32(0).U8(0).U32(0).F32(0).U8(0).I32(6);
    for (int field = 0; field < 13; ++field)
        block.U32(0);
    WriteProfileFile(block.bytes);

    cGameState state;
    state.SetName(u"Abc");
    cGameObject form("profile_info");
    auto* logo = new cGameObject("logo", &form);
    state.ShowInfo(&form);
    EXPECT_TRUE(state.IsGameDataLoaded());
    EXPECT_FALSE(state.m_bMale);
    EXPECT_EQ(logo->GetPropertyString("logo"), "6");
}
