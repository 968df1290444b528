#pragma once

#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/movie/cMoviePlayer.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/sound/RecordingSoundBackend.h"
#include "tests/sound_movie/MovieFixtures.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

// The texts of the test subtitles: "movies/clip/first" and "movies/clip/second".
inline std::string SubtitleTextsXml()
{
    return R"(<root><group><list name="texts"><group name="common"><group name="movies"><group name="clip">
        <phrase name="first" text="Dusk on the hill"/><phrase name="second" text="Snow"/>
        </group></group></group></list></group></root>)";
}

// A registered "xml" resource over the text, read from a file as a content folder's are (the caller keeps it alive
// while handles hold it).
inline std::unique_ptr<cResource> MakeXmlResource(const std::string& name, const std::string& text)
{
    static const TempDir folder;
    cResourceInfo info;
    info.path = folder.Write(name + ".xml", text).string();
    std::unique_ptr<cResource> made(cResourceManager::GetInstance()->CreateResource("xml", name, info));
    made->RegisterName();
    return made;
}

// Loads the test subtitles' texts into the text manager.
inline void LoadSubtitleTexts()
{
    const std::unique_ptr<cResource> texts = MakeXmlResource("subtitle_texts", SubtitleTextsXml());
    EXPECT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("subtitle_texts"), "pc"));
    texts->UnregisterName();
}

// Movie players in scenes built from source text, on the recording graphics device, with models "screen" (a unit
// quad with one textured material), "pair" (the quad with two materials), "bare" (no material) and "wide" (a
// 200 x 100 screen from the origin). A
// sound system on the recording sound back end (manual clock, no service thread) is started on request.
class MoviePlayerTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        InitMoviePlayer("", 0.0f);
        AddTexture("atlas.png");
        AddModel("screen", ScreenModel(1));
        AddModel("pair", ScreenModel(2));
        ModelDescription bare = ScreenModel(1);
        bare.meshes[0].materials.clear();
        AddModel("bare", bare);
        AddModel("wide", WideModel(200.0f, 100.0f));
    }
    void TearDown() override
    {
        SceneModelTest::TearDown();
        cSoundSystem::Configure({});
    }

    // A screen of width x height units from the origin, one textured material, drawn by scenes under an
    // orthographic camera as is.
    static ModelDescription WideModel(float width, float height)
    {
        ModelDescription model;
        model.meshes.push_back(gscene_test::Quad("dummy"));
        model.meshes.back().vertices = gscene_test::BytesOf({{0, 0, 0, 0xffffffffu, 0, 1},
                                                             {0, height, 0, 0xffffffffu, 0, 0},
                                                             {width, height, 0, 0xffffffffu, 1, 0},
                                                             {width, 0, 0, 0xffffffffu, 1, 1}});
        return model;
    }

    static ModelDescription ScreenModel(int materials)
    {
        ModelDescription model;
        model.meshes.push_back(gscene_test::Quad("dummy"));
        ModelMesh& mesh = model.meshes.back();
        if (materials == 2)
        {
            mesh.materials = {ModelMaterial{0, 1, {{"atlas.png", {}}, {"atlas.png", {}}}},
                              ModelMaterial{3, 1, {{"atlas.png", {}}}}};
        }
        return model;
    }

    // Registers a movie resource of the kind "ogv".
    void AddMovie(const std::string& name, const std::string& bytes) { Add("ogv", name, bytes.data(), bytes.size()); }

    // `deviceOpen` false stands for a machine without sound; an open device with no channels for an exhausted pool.
    cSoundSystem* StartSound(size_t channels = 8, bool deviceOpen = true)
    {
        cSoundSystem::Configure({[this, channels, deviceOpen] {
                                     auto backend = std::make_unique<cRecordingSoundBackend>(channels, deviceOpen);
                                     m_pSoundBackend = backend.get();
                                     return backend;
                                 },
                                 [] { return 0.0; }, false});
        return cSoundSystem::GetInstance();
    }

    // A movie player built from a scene: model "screen", the given extra attributes, the animations
    // "movie_play" and "idle".
    cMoviePlayer* Player(const std::string& attributes, const std::string& kind = "movie_player")
    {
        cGameObject* root = Build("<scene><" + kind + " name=\"movie\" " + attributes +
                                  R"(><animation name="movie_play" speed="1"/><animation name="idle" speed="2"/></)" +
                                  kind + "></scene>");
        if (!root)
            return nullptr;
        return dynamic_cast<cMoviePlayer*>(root->FindChild("movie"));
    }

    // One frame as the scene runs it: the update walk, then the object drawn in a frame of the device.
    void Frame(cMoviePlayer& player, float dt)
    {
        m_pManager->Update(dt);
        cGraphics::GetInstance()->BeginFrame();
        player.Render();
        cGraphics::GetInstance()->EndFrame();
    }

    // Frames of dt until the movie animation stops playing, at most `limit`.
    int FramesUntilTheEnd(cMoviePlayer& player, int limit, bool draw = true)
    {
        int frames = 0;
        for (; frames < limit && player.IsAnimationPlaying("movie_play"); ++frames)
        {
            if (draw)
                Frame(player, 0.1f);
            else
                m_pManager->Update(0.1f);
        }
        return frames;
    }

    cRecordingSoundBackend* m_pSoundBackend = nullptr;
};
