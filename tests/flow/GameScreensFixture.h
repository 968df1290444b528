#pragma once

#include "game/buildings/BuildingConfigResearch.h"
#include "game/flow/GameKinds.h"
#include "game/flow/cGame.h"
#include "game/flow/cStartScreen.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/flow/MapTestSupport.h"

#include <optional>

// The start screen's stages over the game's own content, with the game object: every screen built and handed to
// the game, as a player finds them once loading is done.
class GameScreensFixture : public MapTestBase
{
protected:
    void SetUp() override
    {
        StartWorld(FM_SOURCE_DIR "/content");
        RegisterGameKinds();
        installedResearch.emplace(ResearchButtonsSlot(), &BuildingConfigResearch());
        game.emplace();
        start = new cStartScreen(&GetSceneManager()->GetRoot());
        start->SetGame(&*game);
        start->SetLevelStarter(&*game);
        start->SetPause(nullptr);
        // As the game's start does: the splash logos' scene loads before the first stage.
        start->AddSplashLogos(true, {});
        while (start->RunStage())
            ;
        // The screen's own update sees loading done and hands the screens to the game.
        start->Update(0.1f);
        kit.Step();
    }
    void TearDown() override
    {
        MapTestBase::TearDown();
    }

    std::optional<cGame> game;
    std::optional<cScopedService<cResearchButtons>> installedResearch;
    cStartScreen* start = nullptr;
};
