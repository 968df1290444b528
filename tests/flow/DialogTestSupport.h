#pragma once

#include "engine/core/SingletoneBase.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/core/geometry/cRay.h"
#include "engine/forms/cGameForm.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/picking/cPickSource.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/ScriptRecords.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A speaker or prop of a dialog scene: its drawable plays only the animations it knows (until Finish) and writes
// every request into `plays`. The prop named "stage" knows "wave"; speakers know "show" and "hide".
class cStageProbe : public cGameObject
{
public:
    cStageProbe(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
    {
        SetDrawable(&drawable);
        if (name == "stage")
            drawable.known = {"wave"};
    }
    ~cStageProbe() override { SetDrawable(nullptr); }

    class cStageDrawable : public cRecordingDrawable
    {
    public:
        void PlayAnimation(const std::string& name) override
        {
            plays.push_back(name);
            if (known.count(name))
                Start(name);
        }
        std::set<std::string> known = {"show", "hide"};
        std::vector<std::string> plays;
    };

    // How often the animation was asked for.
    int Plays(const std::string& name) const
    {
        return static_cast<int>(std::count(drawable.plays.begin(), drawable.plays.end(), name));
    }
    void Finish() { drawable.StopAnimation(); }

    cStageDrawable drawable;
};

// A page picked by a box of 200 x 100 units around its origin.
class cPageProbe : public cGameObject, public cPickSource
{
public:
    cPageProbe(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
    {
        m_box.SetFromPoints(cVector3(-100.0f, -50.0f, -1.0f), cVector3(100.0f, 50.0f, 1.0f));
        GetNode().GetCollisionModel().SetPickSource(this);
    }
    cBoundingBox GetBounds() override { return m_box; }
    bool IntersectsSegment(const cRay& ray) override { return m_box.IntersectsSegment(ray); }
    bool IntersectRay(const cRay& ray, cVector3&) override { return IntersectsSegment(ray); }

private:
    cBoundingBox m_box;
};

// The dialogs with their windows over a content folder the test writes (scenes, "strings", scripts), a scene
// manager with recording sound and quest services, scripted mouse input and frames that run the input walk and
// the update walk as the game's frame does. Scripts may call the native "record"(text), which appends to Records().
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        Records().clear();
        manager = GetSceneManager();
        manager->SetSound(&sound);
        manager->SetQuests(&quests);
        manager->GetKinds().Register("stage", cObjectKindRegistry::CreatorOf<cStageProbe>);
        manager->GetKinds().Register("page", cObjectKindRegistry::CreatorOf<cPageProbe>);
        cScriptServer::GetInstance()->RegisterFunction("record", MakeFunctor(&RecordScriptText));
        input = std::make_unique<cFakeInput>();
    }
    void TearDown() override
    {
        scripts.clear();
        SingletoneBase::DestroyAll();
    }

    static std::vector<std::string>& Records() { return ScriptRecords(); }

    void Write(const std::string& relative, const std::string& text) { folder.Write("data/" + relative, text); }
    void WriteScene(const std::string& name, const std::string& xml) { Write("scenes/" + name + ".rscene", xml); }
    // The dialog script "strings" with these dialogs inside its container.
    void WriteStrings(const std::string& dialogs)
    {
        Write("strings.xml", "<strings><group><group name=\"dialogs\"><dialogs>" + dialogs +
                                 "</dialogs></group></group></strings>");
    }
    // Opens the folder and creates the dialogs manager, which reads "strings" and registers its functions (before
    // any script state is made, so every script sees them).
    cDialogManager* Start()
    {
        cResourceManager::GetInstance()->AddResourceFile((folder.Path() / "data").string());
        return cDialogManager::GetInstance();
    }
    // Loads the script (its chunk runs) and calls its global.
    void Call(const std::string& script, const std::string& function)
    {
        cScriptHandle& handle = scripts[script];
        if (!handle)
            handle.Assign(script);
        ASSERT_TRUE(handle && handle->GetInterface()) << script;
        handle->GetInterface()->CallFunction(function);
    }
    // The script "story": show_<kind>(name, "on_done") from its global "open", and on_done records "done".
    void WriteStory(const std::string& kind, const std::string& name)
    {
        Write("scripts/story.lua", "function open() show_" + kind + "(\"" + name +
                                       "\", \"on_done\") end\nfunction on_done() record(\"done\") end\n");
    }

    // One frame: the input of the frame (the left button down or up), the input walk, then the update walk.
    void Frame(float dt = 0.1f, bool leftDown = false)
    {
        input->Frame(leftDown);
        manager->ProcessInput();
        manager->Update(dt);
    }
    static bool IsClosing(const cGameForm& form) { return form.GetState() >= cGameForm::STATE_DISAPPEAR; }
    size_t RootChildren() const { return manager->GetRoot().GetChildren().Size(); }

    // A press in one frame and the release in the next.
    void Click()
    {
        Frame(0.1f, true);
        Frame(0.1f, false);
    }

    cSceneManager* manager = nullptr;
    cRecordingSound sound;
    cRecordingQuests quests;
    std::unique_ptr<cFakeInput> input;
    TempDir folder;
    std::map<std::string, cScriptHandle> scripts;
};
