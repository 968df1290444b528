/*
 * Drives cMoviePlayer through the MoviePlayerTest fixture: each test registers generated Ogg
 * Theora clips with AddMovie, builds a player from a property string with Player, starts it with
 * PlayAnimation("movie_play") and steps it with Frame. It then checks the playback's frame
 * texture, the device's draw calls and world matrix, the sound voice and the subtitle line. Most
 * clips are flat grey frames at ten a second, so one 0.1 s step moves to the next picture, and a
 * texel's colour, computed with Channel, tells which picture is shown. Playback opens on a
 * "movie_play" animation, not on setting "video", and a missing, damaged or silent clip must still
 * end or show nothing.
 */
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/device/cSamplerState.h"
#include "engine/graphics/text/cTextObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundVoice.h"
#include "tests/sound_movie/MoviePlayerFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Flat frames of these lumas (neutral chroma), 10 frames a second, 64 x 48.
std::string GreyClip(std::vector<uint8_t> lumas)
{
    // Each luma becomes one whole frame, so the clip lasts a tenth of a second per entry, e.g.
    // {60, 120, 180} lasts 0.3 s.
    std::vector<sYuv> frames;
    for (uint8_t luma : lumas)
        frames.push_back({luma, 128, 128});
    return OggTheoraFile(FlatClip(frames));
}

// The studio-range luma as the frame writer turns it into each colour channel.
int Channel(int luma)
{
    // Worked values: luma 60 gives 298 * 44 = 13112, shifted right by 8 to 51; luma 16 gives 0;
    // luma 235 gives 298 * 219 = 65262, which becomes 254, so the clamp only bites below 16 or
    // well above 235.
    return std::clamp((298 * (luma - 16)) >> 8, 0, 255);
}

// Follows the drawable's mesh to the material of the given controller slot; the test's model must
// have that many slots.
cMaterial& FirstMaterial(cMoviePlayer& player, size_t slot = 0)
{
    return *player.GetMovieDrawable().GetMesh()->GetMaterialControllers()[slot].GetMaterial().Get();
}

TEST_F(MoviePlayerTest, BothKindsMakeMoviePlayersThatReportTheirOwnKind)
{
    for (const char* kind : {"movie_player", "ogv_movie_player"})
    {
        // No parent is given, so the test deletes each made object itself at the end of the round.
        cGameObject* made = m_pManager->GetKinds().Create(m_pManager->GetKinds().FindKind(kind), "m", nullptr);
        ASSERT_NE(dynamic_cast<cMoviePlayer*>(made), nullptr) << kind;
        EXPECT_STREQ(made->GetTypeName(), kind);
        // The player's generic drawable must be its movie drawable, so the scene draws the movie
        // through the ordinary drawable path.
        EXPECT_EQ(made->GetDrawable(), &static_cast<cMoviePlayer*>(made)->GetMovieDrawable());
        delete made;
    }
    EXPECT_EQ(cResourceManager::GetInstance()->GetTypeByExtension("ogv"), "ogv");
}

TEST_F(MoviePlayerTest, OnlyMovieAnimationsAreKeptAndPlayingOneOpensTheVideo)
{
    AddMovie("clip", GreyClip({60, 120, 180}));
    cMoviePlayer* player = Player(R"(model="screen")");
    ASSERT_NE(player, nullptr);
    cMovieDrawable& drawable = player->GetMovieDrawable();
    // Only the "movie_play" animation is kept from the screen model, so a single entry is
    // expected.
    ASSERT_EQ(drawable.GetAnimations().size(), 1u);
    EXPECT_EQ(drawable.GetAnimations().at("movie_play"), 1.0f);

    // Setting the video starts nothing, nor does an animation without the prefix.
    player->SetProperty("video", "clip");
    EXPECT_EQ(player->GetPropertyString("video"), "clip");
    // "idle" lacks the "movie_" prefix, so it neither opens the clip nor becomes the current
    // animation.
    player->PlayAnimation("idle");
    EXPECT_FALSE(drawable.GetPlayback().HasMovie());
    EXPECT_EQ(drawable.GetAnimationName(), "");

    player->PlayAnimation("movie_play");
    EXPECT_TRUE(drawable.GetPlayback().HasMovie());
    EXPECT_TRUE(player->IsAnimationPlaying("movie_play"));
    // Another prefixed name is not reported as playing while "movie_play" runs.
    EXPECT_FALSE(player->IsAnimationPlaying("movie_other"));
    EXPECT_EQ(player->GetAnimationName(), "movie_play");

    player->StopAnimation();
    EXPECT_FALSE(player->IsAnyAnimationPlaying());
    EXPECT_FALSE(drawable.GetPlayback().HasMovie());
    // Stopping closes the clip but the drawable still remembers which animation was current.
    EXPECT_TRUE(drawable.IsCurrentAnimation("movie_play"));
}

TEST_F(MoviePlayerTest, FilterWordsReachEveryMaterialAndOtherWordsChangeNothing)
{
    cMoviePlayer* player = Player(R"(model="pair")");
    ASSERT_NE(player, nullptr);
    const struct
    {
        const char* text;
        // The expected sampler filter value; each entry is checked after the previous one, so
        // entries that name no filter expect whatever the one before left, e.g. "1" and "" still
        // expect 3 after "anisotropic".
        uint32_t mode;
    } cases[] = {{"linear", 1}, {"Linear", 1}, {"anisotropic", 3}, {"1", 3}, {"", 3}, {"true", 1}, {"point", 1}};
    for (const auto& c : cases)
    {
        player->SetProperty("filter", c.text);
        // The "pair" model has two material slots and every layer of both must take the same
        // filter.
        for (size_t slot : {0u, 1u})
            for (const cTextureLayer& layer : FirstMaterial(*player, slot).m_layers)
                EXPECT_EQ(layer.GetSamplerState()->filter, c.mode) << c.text << " slot " << slot;
    }
}

TEST_F(MoviePlayerTest, ThePictureIsTheFirstMaterialsTextureAndFollowsTheFrameClock)
{
    AddMovie("clip", GreyClip({60, 120, 180}));
    cMoviePlayer* player = Player(R"(model="screen" video="clip")");
    ASSERT_NE(player, nullptr);
    // The node's x of 300 must show up as the world matrix's translation when the picture is
    // drawn.
    player->GetNode().SetPosition(cVector3(300.0f, 200.0f, 50.0f));
    m_pManager->UpdateHierarchy(player);
    player->PlayAnimation("movie_play");
    cMoviePlayback& playback = player->GetMovieDrawable().GetPlayback();
    cDirectXTexture* frame = playback.GetFrameTexture();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), 64u);
    EXPECT_EQ(FirstMaterial(*player).m_layers[0].GetTexture(), frame);

    // The first step of 0 s shows the first picture (luma 60); each later 0.1 s step at ten frames
    // a second moves one picture on, to 120 and then 180.
    const std::pair<float, int> steps[] = {{0.0f, 60}, {0.1f, 120}, {0.1f, 180}};
    for (const auto& [dt, luma] : steps)
    {
        Device()->ClearCallLog();
        Frame(*player, dt);
        // Exactly one draw per frame, with the frame texture bound to stage 0.
        EXPECT_EQ(Device()->CountCalls(eGpuCall::Draw), 1u);
        EXPECT_EQ(Device()->GetTexture(0), frame->GetGpuTexture());
        EXPECT_EQ(cGraphics::GetInstance()->GetWorldMatrix().m[3][0], 300.0f);
        const tBgra texel = TexelAt(*frame, 10, 10);
        EXPECT_EQ(texel, (tBgra{Channel(luma), Channel(luma), Channel(luma), 255})) << "luma " << luma;
    }
}

TEST_F(MoviePlayerTest, TheMovieEndsOnceAndKeepsItsLastPicture)
{
    AddMovie("clip", GreyClip({60, 120, 180}));
    cMoviePlayer* player = Player(R"(model="screen" video="clip")");
    ASSERT_NE(player, nullptr);
    player->PlayAnimation("movie_play");
    // The clip has three pictures, so at least three frames pass before it ends, and it must end
    // before the count reaches 20.
    const int frames = FramesUntilTheEnd(*player, 20);
    EXPECT_GE(frames, 3);
    EXPECT_LT(frames, 20);
    cDirectXTexture* frame = player->GetMovieDrawable().GetPlayback().GetFrameTexture();
    EXPECT_EQ(TexelAt(*frame, 0, 0)[0], Channel(180));
    // Once ended, further frames leave the last picture (luma 180) in the texture.
    Frame(*player, 0.1f);
    EXPECT_EQ(TexelAt(*frame, 0, 0)[0], Channel(180));

    // Playing again starts from the beginning.
    player->PlayAnimation("movie_play");
    EXPECT_TRUE(player->IsAnimationPlaying("movie_play"));
    // A zero step after replaying shows the first picture again, luma 60.
    Frame(*player, 0.0f);
    EXPECT_EQ(TexelAt(*player->GetMovieDrawable().GetPlayback().GetFrameTexture(), 0, 0)[0], Channel(60));
}

TEST_F(MoviePlayerTest, AnAlphaCompanionMakesTheDarkOfItsLumaTransparent)
{
    AddMovie("clip", GreyClip({120}));
    sMovieDescription companion = FlatClip({{16, 128, 128}});
    // The companion's left half keeps luma 16 and its right half gets 235, so with a 64-wide frame
    // column 4 lies in the dark half and column 60 in the bright half.
    companion.draw = [](int, sMovieImage& image) {
        image.Fill(16, 128, 128);
        for (int row = 0; row < image.height; ++row)
            for (int column = image.width / 2; column < image.width; ++column)
                image.y[static_cast<size_t>(row * image.width + column)] = 235;
    };
    // The companion is found by the movie's name with "_alpha" appended; HasAlpha confirms it was
    // picked up.
    AddMovie("clip_alpha", OggTheoraFile(companion));
    cMoviePlayer* player = Player(R"(model="screen" video="clip")");
    ASSERT_NE(player, nullptr);
    player->PlayAnimation("movie_play");
    EXPECT_TRUE(player->GetMovieDrawable().GetPlayback().HasAlpha());
    Frame(*player, 0.0f);
    cDirectXTexture* frame = player->GetMovieDrawable().GetPlayback().GetFrameTexture();
    // The colour channels come from the main clip alone; only alpha follows the companion's luma,
    // 0 over the dark half and 255 over the bright half.
    EXPECT_EQ(TexelAt(*frame, 4, 10), (tBgra{Channel(120), Channel(120), Channel(120), 0}));
    EXPECT_EQ(TexelAt(*frame, 60, 10), (tBgra{Channel(120), Channel(120), Channel(120), 255}));
    // The material blends by the texture's alpha.
    ASSERT_NE(FirstMaterial(*player).m_pBlendState, nullptr);
}

TEST_F(MoviePlayerTest, TheSoundTrackPlaysThroughAVoiceWhosePositionLeadsThePicture)
{
    cSoundSystem* sound = StartSound();
    AddMovie("talk", ClipWithSound(120, 3.0));
    cMoviePlayer* player = Player(R"(model="screen" video="talk")");
    ASSERT_NE(player, nullptr);
    player->PlayAnimation("movie_play");
    cMoviePlayback& playback = player->GetMovieDrawable().GetPlayback();
    ASSERT_NE(playback.GetVoice(), nullptr);
    EXPECT_EQ(sound->GetVoiceCount(), 1u);
    EXPECT_TRUE(playback.GetVoice()->IsPlaying());
    // The movie's sound track plays as an ordinary voice, not as music.
    EXPECT_FALSE(playback.GetVoice()->IsMusic());

    // The frame time moves the clock; one second of sound played moves it to the sound's position.
    Frame(*player, 0.25f);
    EXPECT_NEAR(playback.GetTime(), 0.25f, 1e-4f);
    cRecordingChannel* channel = nullptr;
    // The last channel of the recording backend that is playing is taken as the voice's channel.
    for (cRecordingChannel* made : m_pSoundBackend->made)
        if (made->playing)
            channel = made;
    ASSERT_NE(channel, nullptr);
    channel->PlayOut(1);
    Frame(*player, 0.0f);
    // After one second of sound was played out, the clock jumps from 0.25 s to the sound's
    // position of about 1 s even with a zero step.
    EXPECT_NEAR(playback.GetTime(), 1.0f, 0.01f);
    // The clock never goes back to an earlier sound position.
    Frame(*player, 0.5f);
    // The 0.5 s frame then adds to 1.0, giving 1.5, instead of falling back to a sound position
    // that has not moved.
    EXPECT_NEAR(playback.GetTime(), 1.5f, 0.01f);

    player->StopAnimation();
    // Stopping releases the voice, leaving the sound system with none.
    EXPECT_EQ(playback.GetVoice(), nullptr);
    EXPECT_EQ(sound->GetVoiceCount(), 0u);
}

TEST_F(MoviePlayerTest, OnAModelWithoutMaterialTheMovieRunsSilentlyAndStillEnds)
{
    cSoundSystem* sound = StartSound();
    AddMovie("talk", ClipWithSound(120, 0.5));
    cMoviePlayer* player = Player(R"(model="bare" video="talk")");
    ASSERT_NE(player, nullptr);
    player->PlayAnimation("movie_play");
    // The "bare" model has no material, so no voice is made even though the clip has sound.
    EXPECT_EQ(player->GetMovieDrawable().GetPlayback().GetVoice(), nullptr);
    EXPECT_EQ(sound->GetVoiceCount(), 0u);
    // Nobody reads the sound track, so the picture alone decides the end (it would otherwise play for ever).
    EXPECT_LT(FramesUntilTheEnd(*player, 30), 30);
}

TEST_F(MoviePlayerTest, AMovieThatIsNeverDrawnStillRunsToItsEnd)
{
    AddMovie("clip", GreyClip({60, 120, 180}));
    // No model: nothing is drawn, so the pictures are decoded as the movie's time passes.
    cMoviePlayer* player = Player(R"(video="clip")");
    ASSERT_NE(player, nullptr);
    player->PlayAnimation("movie_play");
    EXPECT_LT(FramesUntilTheEnd(*player, 30, false), 30);
    EXPECT_EQ(TexelAt(*player->GetMovieDrawable().GetPlayback().GetFrameTexture(), 0, 0)[0], Channel(180));
}

TEST_F(MoviePlayerTest, AVoiceThatFindsNoChannelDoesNotHoldTheMovieOpen)
{
    // A device whose channels are all taken: the voice stops at its first update, its track unread.
    cSoundSystem* sound = StartSound(0, true);
    AddMovie("talk", ClipWithSound(120, 0.5));
    cMoviePlayer* player = Player(R"(model="screen" video="talk")");
    ASSERT_NE(player, nullptr);
    player->PlayAnimation("movie_play");
    // This update lets the voice find no free channel and stop before any frame runs, so the movie
    // must end on its pictures alone.
    sound->Update();
    EXPECT_LT(FramesUntilTheEnd(*player, 30), 30);
}

TEST_F(MoviePlayerTest, AMissingMovieOrSubtitleFilePlaysAndShowsNothing)
{
    CaptureStderr();
    cMoviePlayer* player = Player(R"(model="screen" video="nowhere" subtitle="no_subtitles")");
    // The missing subtitle resource is reported by name on stderr while the player is built.
    EXPECT_NE(GetCapturedStderr().find("no_subtitles"), std::string::npos);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->GetMovieDrawable().GetPlayback().GetSubtitles().empty());
    player->PlayAnimation("movie_play");
    EXPECT_FALSE(player->GetMovieDrawable().GetPlayback().HasMovie());
    // With no clip opened, the animation does not count as playing, and no frame texture is made.
    EXPECT_FALSE(player->IsAnyAnimationPlaying());
    Frame(*player, 0.1f);
    EXPECT_EQ(player->GetMovieDrawable().GetPlayback().GetFrameTexture(), nullptr);
}

// A movie file damaged each way, or not there: the player shows nothing, the scene goes on, and a line names it.
TEST_F(MoviePlayerTest, ADamagedOrMissingMovieShowsNothingWithALineNamingIt)
{
    const std::string whole = GreyClip({60, 120, 180});
    std::string flipped = whole;
    flipped[0] ^= 0x01; // "OggS" no longer reads
    struct sCase
    {
        const char* damage;
        const char* name;
        // Empty bytes also make the "emptied" case: a registered resource with nothing in it.
        std::string bytes; // the name is not registered when the case says "missing"
    };
    const sCase cases[] = {
        {"missing", "nowhere", ""},
        {"emptied", "emptied", ""},
        {"cut to its first page", "cut", whole.substr(0, 60)},
        {"a bit flipped in its magic", "flipped", flipped},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.damage);
        const bool missing = std::string(c.damage) == "missing";
        if (!missing)
            AddMovie(c.name, c.bytes);
        CaptureStderr();
        cMoviePlayer* player = Player(std::string("model=\"screen\" video=\"") + c.name + "\"");
        ASSERT_NE(player, nullptr);
        player->PlayAnimation("movie_play");
        Frame(*player, 0.1f);
        const std::string log = GetCapturedStderr();
        // A missing resource is reported with the fixed "is missing or damaged" text; a registered
        // but unreadable one with a line starting with its quoted name.
        const std::string line = missing ? std::string("Movie ") + c.name + " (.ogv) is missing or damaged"
                                         : std::string("Movie \"") + c.name + "\" ";
        // Exactly one line across both PlayAnimation and Frame: the failure is reported once, not
        // again on each frame.
        EXPECT_EQ(CountOf(log, line), 1u) << log;
    }
}

// Subtitles, with the game's main font as font 0.
class MovieSubtitleDrawTest : public MoviePlayerTest
{
protected:
    void SetUp() override
    {
        MoviePlayerTest::SetUp();
        cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
        ASSERT_EQ(CreateGraphicsText()->AddFont(0, "main_font"), 0);
        // Loads the text keys that the subtitle titles name, such as "movies/clip/first".
        LoadSubtitleTexts();
        m_subtitles = MakeXmlResource("clip_subtitles", R"(<subtitles>
            <line start="0.5" end="2" title="movies/clip/first"/>
            <line start="2.2" end="3" title="movies/clip/second"/></subtitles>)");
        // Four pictures at ten a second, with the subtitle lines running to 3 s.
        AddMovie("clip", GreyClip({60, 120, 180, 200}));
    }
    void TearDown() override
    {
        MoviePlayerTest::TearDown();
        m_subtitles.reset();
    }
    std::unique_ptr<cResource> m_subtitles;
};

TEST_F(MovieSubtitleDrawTest, TheLineOfTheMomentFadesInFrontOfThePictureAtHeightY)
{
    // A screen of 200 x 100 units at (300, 200, 50), its subtitle line at y 40.
    cMoviePlayer* player = Player(R"(model="wide" video="clip" subtitle="clip_subtitles" font_id="0" y="40")");
    ASSERT_NE(player, nullptr);
    player->GetNode().SetPosition(cVector3(300.0f, 200.0f, 50.0f));
    m_pManager->UpdateHierarchy(player);
    // The text renderer's rectangle before drawing, compared after drawing to check that the
    // subtitle pass restores it.
    const cTextRect rendererRect = CreateGraphicsText()->m_rect;
    EXPECT_EQ(std::stof(player->GetPropertyString("y")), 40.0f);
    cMovieDrawable& drawable = player->GetMovieDrawable();
    ASSERT_EQ(drawable.GetPlayback().GetSubtitles().size(), 2u);
    player->PlayAnimation("movie_play");

    Frame(*player, 0.25f);
    EXPECT_EQ(drawable.GetShownSubtitle(), -1);
    Frame(*player, 0.5f); // 0.75 s: a quarter second into the first line
    EXPECT_EQ(drawable.GetShownSubtitle(), 0);
    // 0.75 s is 0.25 s into a line that starts at 0.5 s; a line fades in over its first half
    // second, so its alpha is 0.25 / 0.5 = 0.5.
    EXPECT_NEAR(drawable.GetPlayback().GetSubtitleAlpha(), 0.5f, 1e-4f);
    // Thirteen letters, two triangles each, centred across the screen's 200 units.
    const cTextGeometry& line = drawable.GetSubtitleText();
    int triangles = 0;
    for (const cTextGeometry::cDrawRange& range : line.GetRanges())
        triangles += range.primitiveCount;
    EXPECT_EQ(triangles, 26); // "Dusk on the hill" without its blanks
    EXPECT_EQ(line.m_flags, cMovieDrawable::kSubtitleLayout);
    // Drawn last, with the line's opacity, from x 0 (plus the centring), at height y, one unit in front of the
    // picture.
    const cMatrix& world = cGraphics::GetInstance()->GetWorldMatrix();
    const float width = line.GetBoundingBox().m_max.x - line.GetBoundingBox().m_min.x;
    // The line is centred across the 200-unit screen: half of what is left beside the text's
    // width, less the box's left edge.
    EXPECT_NEAR(world.m[3][0], (200.0f - width) / 2.0f - line.GetBoundingBox().m_min.x, 0.01f);
    EXPECT_EQ(world.m[3][1], 40.0f);
    // The node sits at z 50; the subtitle is drawn at 49, one unit nearer than the picture.
    EXPECT_EQ(world.m[3][2], 49.0f);
    EXPECT_NEAR(cGraphics::GetInstance()->m_constantColor.a, 0.5f, 1e-4f);
    EXPECT_EQ(CreateGraphicsText()->m_rect.right, rendererRect.right); // the renderer's rectangle is given back

    // 2.05 s falls after the first line's end at 2 s and before the second's start at 2.2 s.
    Frame(*player, 1.3f); // 2.05 s: between the lines
    EXPECT_EQ(drawable.GetShownSubtitle(), -1);
    // 2.5 s lies within the second line's 2.2 s to 3 s.
    Frame(*player, 0.45f); // 2.5 s
    EXPECT_EQ(drawable.GetShownSubtitle(), 1);
}

TEST_F(MovieSubtitleDrawTest, WithoutAFontNoLineIsLaidOut)
{
    cMoviePlayer* player = Player(R"(model="screen" video="clip" subtitle="clip_subtitles")");
    ASSERT_NE(player, nullptr);
    player->PlayAnimation("movie_play");
    Frame(*player, 1.0f);
    // The line of the moment is still chosen, but with no font_id nothing is laid out for it.
    EXPECT_EQ(player->GetMovieDrawable().GetShownSubtitle(), 0);
    EXPECT_TRUE(player->GetMovieDrawable().GetSubtitleText().GetRanges().empty());
}

} // namespace
