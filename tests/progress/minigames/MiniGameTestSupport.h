#pragma once

#include "engine/core/SingletoneBase.h"
#include "engine/core/geometry/cRay.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/picking/cPickSource.h"
#include "game/progress/minigames/cMiniGameHost.h"
#include "game/services/cScopedService.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A piece of a mini-game scene (kind "piece"): picked by a 100 x 100 box around its origin, and its drawable plays
// the model animations named in its attribute "plays" (blank-separated) until the test finishes them, so a test
// decides when an effect, a turn or "win" is over.
class cPiece : public cGameObject, public cPickSource
{
public:
    cPiece(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
    {
        SetDrawable(&drawable);
        GetNode().GetCollisionModel().SetPickSource(this);
        GetProperties().BindString("plays", &m_plays);
    }
    ~cPiece() override { SetDrawable(nullptr); }

    void OnLoaded() override
    {
        std::istringstream names(m_plays);
        for (std::string name; names >> name;)
            drawable.known.insert(name);
    }
    cBoundingBox GetBounds() override
    {
        cBoundingBox box;
        box.SetFromPoints(cVector3(-50.0f, -50.0f, -1.0f), cVector3(50.0f, 50.0f, 1.0f));
        return box;
    }
    bool IntersectsSegment(const cRay& ray) override { return GetBounds().IntersectsSegment(ray); }
    bool IntersectRay(const cRay& ray, cVector3&) override { return IntersectsSegment(ray); }

    class cPieceDrawable : public cRecordingDrawable
    {
    public:
        void PlayAnimation(const std::string& name) override
        {
            plays.push_back(name);
            if (known.count(name))
                Start(name);
        }
        std::set<std::string> known;
        std::vector<std::string> plays;
    };

    int Plays(const std::string& name) const
    {
        int count = 0;
        for (const std::string& played : drawable.plays)
            count += played == name ? 1 : 0;
        return count;
    }

    cPieceDrawable drawable;

private:
    std::string m_plays;
};

// The dialogs' side as the games see it.
class cRecordingHost : public cMiniGameHost
{
public:
    void SetBusy(bool on) override
    {
        busy = on;
        busyChanges.push_back(on);
    }
    void OnMainMenu() override { ++mainMenus; }
    void OnWindowOpened(cGameObject* window) override { opened.push_back(window); }
    void OnWindowDestroyed(const cGameObject* window) override { destroyed.push_back(window); }

    bool busy = false;
    std::vector<bool> busyChanges;
    int mainMenus = 0;
    std::vector<cGameObject*> opened;
    std::vector<const cGameObject*> destroyed;
};

// Mini-game windows over scenes the test writes, a scene manager with recording neighbours, scripted mouse input
// with the pick ray through a chosen screen point, and frames that run the input walk and then the update walk as
// the game's frame does. Every close callback is counted.
class MiniGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        manager = GetSceneManager();
        manager->SetSound(&sound);
        manager->GetKinds().Register("piece", cObjectKindRegistry::CreatorOf<cPiece>);
        input = std::make_unique<cFakeInput>();
        installedHost.emplace(MiniGameHostSlot(), &host);
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    void WriteScene(const std::string& name, const std::string& xml)
    {
        folder.Write("data/scenes/" + name + ".rscene", xml);
    }
    void OpenFolder() { cResourceManager::GetInstance()->AddResourceFile((folder.Path() / "data").string()); }

    // The close callback every test hands over.
    cFunctorRef OnClosedHandler() { return MakeFunctor(this, &MiniGameTest::OnClosed); }
    void OnClosed(cGameObject* window) { closed.push_back(window); }

    // One frame: the input of the frame (the left button down or up), the input walk, then the update walk.
    void Frame(float dt = 0.1f, bool leftDown = false)
    {
        input->Frame(leftDown);
        manager->ProcessInput();
        manager->Update(dt);
    }
    // A press with the pick ray through the screen point, then the release in the next frame (without time).
    void ClickAt(float x, float y)
    {
        manager->SetPickRay(cRay(cVector3(x, y, -500.0f), cVector3(0.0f, 0.0f, 1000.0f)));
        Frame(0.0f, true);
        Frame(0.0f, false);
    }
    // Ends the named animation on every piece below the object that plays it.
    static void Finish(cGameObject& object, const std::string& name)
    {
        if (auto* piece = dynamic_cast<cPiece*>(&object); piece && piece->drawable.IsAnimationPlayingByName(name))
            piece->drawable.StopAnimation();
        for (cGameObject* child : object.GetChildren())
            Finish(*child, name);
    }
    static cPiece* Piece(cGameObject* window, const std::string& path)
    {
        return dynamic_cast<cPiece*>(window->FindByPath(path));
    }

    cSceneManager* manager = nullptr;
    cRecordingSound sound;
    cRecordingHost host;
    std::unique_ptr<cFakeInput> input;
    TempDir folder;
    std::vector<cGameObject*> closed;
    std::optional<cScopedService<cMiniGameHost>> installedHost;
};
