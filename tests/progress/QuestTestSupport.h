#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/forms/cGameForm.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "game/progress/cGameState.h"
#include "game/progress/quests/cQuestHost.h"
#include "game/progress/quests/cQuestManager.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/scene/BoxPick.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/support/ScriptRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestStreams.h"

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// A plain speech bubble that tells the quests when it has closed, as the game's does.
class cClosingDialogForm : public cGameForm
{
public:
    using cGameForm::cGameForm;
    void OnClosed() override { GetSceneManager()->GetQuests().OnDialogClosed(GetName()); }
};

// A host that makes plain forms for speech bubbles and writes down what the quest manager asks of the screens.
class cRecordingQuestHost : public cQuestHost
{
public:
    explicit cRecordingQuestHost(std::vector<std::string>& calls) : m_calls(calls) {}
    cGameForm* CreateDialogForm(const std::string& name) override { return new cClosingDialogForm(name); }
    void SetDialogText(cGameForm& form, const std::string& textId, cScriptInterface*,
                       const std::vector<std::string>& callbacks) override
    {
        std::string call = "text " + form.GetName() + " " + textId;
        for (const std::string& callback : callbacks)
            call += " " + callback;
        m_calls.push_back(call);
    }
    void ArrangeCharacters() override { m_calls.push_back("arrange"); }
    void HideHint() override { m_calls.push_back("hide hint"); }
    void ReleaseBuild() override { m_calls.push_back("release build"); }
    bool IsLevelMapVisible() const override { return mapVisible; }
    bool IsLevelMapWorking() const override { return mapVisible && mapWorking; }

    // The level map as a test moves it: no map at all unless the test shows it.
    bool mapVisible = false;
    bool mapWorking = false;

private:
    std::vector<std::string>& m_calls;
};

// A scene object picked by a box of 100 x 100 units around its origin.
class cMarkedProbe : public cGameObject
{
public:
    cMarkedProbe(const std::string& name, cGameObject* parent)
        : cGameObject(name, parent), m_pick(Box())
    {
        GetNode().GetCollisionModel().SetPickSource(&m_pick);
    }

private:
    static cBoundingBox Box()
    {
        cBoundingBox box;
        box.SetFromPoints(cVector3(-50.0f, -50.0f, -1.0f), cVector3(50.0f, 50.0f, 1.0f));
        return box;
    }

    cBoxPick m_pick;
};

// The quest manager over a content folder the test writes, with a current game state, a recording sound service
// and host, and the native "record"(text) that scripts use to say what ran.
class QuestTest : public ProgressTest
{
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        Records().clear();
        manager = GetSceneManager();
        manager->SetSound(&sound);
        cScriptServer::GetInstance()->RegisterFunction("record", MakeFunctor(&RecordScriptText));
        quests = GetQuestManager();
        auto recordingHost = std::make_unique<cRecordingQuestHost>(hostCalls);
        host = recordingHost.get();
        quests->SetHost(std::move(recordingHost));
        manager->SetQuests(quests);
        state = std::make_unique<cGameState>();
        state->MakeCurrent();
        input = std::make_unique<cFakeInput>();
    }
    void TearDown() override
    {
        if (caller)
            cScriptServer::DestroyInterface(caller);
        state.reset();
        ProgressTest::TearDown();
    }

    static std::vector<std::string>& Records() { return ScriptRecords(); }

    void Write(const std::string& relative, const std::string& text) { folder.Write("data/" + relative, text); }
    void WriteQuest(const std::string& name, const std::string& lua) { Write("scripts/" + name + ".lua", lua); }
    // The game's own script of that name (content/data/scripts), written as a quest of the test's folder, with the
    // shared scripts it runs through "using".
    void WriteContentQuest(const std::string& name)
    {
        std::ifstream file(std::string(FM_SOURCE_DIR) + "/content/data/scripts/" + name + ".lua");
        std::stringstream text;
        text << file.rdbuf();
        ASSERT_FALSE(text.str().empty()) << name;
        WriteQuest(name, text.str());
        const std::string code = std::regex_replace(text.str(), std::regex("--[^\n]*"), "");
        const std::regex used(R"re(using\("([a-z_0-9]+)"\))re");
        for (auto it = std::sregex_iterator(code.begin(), code.end(), used); it != std::sregex_iterator(); ++it)
            if ((*it)[1].str() != name)
                WriteContentQuest((*it)[1].str());
    }
    // Calls the global in the running quest, as a dialog's answer does.
    void CallInQuest(const std::string& quest, const std::string& function)
    {
        const cScriptHandle script(quest);
        ASSERT_TRUE(script && script->GetInterface()) << quest;
        script->GetInterface()->CallFunction(function);
    }
    // The player's answer (or, without one, click) as the game's speech bubble takes it: the form starts to go, the
    // quest hears the answer, and the form has closed once the disappearing ends, unless the answer showed it again.
    void AnswerIn(cGameForm& form, const std::string& quest, const std::string& answer)
    {
        form.Hide();
        if (!answer.empty())
            CallInQuest(quest, answer);
        if (form.GetState() == cGameForm::STATE_DISAPPEAR)
            form.SelectState(cGameForm::STATE_CLOSED);
    }
    bool ShowsDialog(const std::string& form) const
    {
        cGameForm* found = quests->GetDialogForm(form);
        return found && found->IsVisible();
    }
    void Open() { cResourceManager::GetInstance()->AddResourceFile((folder.Path() / "data").string()); }
    // Runs Lua in a script state of the test's own (the main script's part in the game).
    void RunAsGame(const std::string& lua)
    {
        if (!caller)
            caller = cScriptServer::GetInstance()->CreateInterface("caller");
        ASSERT_TRUE(caller->RunChunk(StreamOf(lua)));
    }
    // Active quests as the saved game lists them, started by the next update.
    void Activate(std::initializer_list<std::string> names)
    {
        state->m_activeQuests.assign(names.begin(), names.end());
        quests->Reset();
    }
    void Frame(float dt = 0.1f, bool leftDown = false)
    {
        input->Frame(leftDown);
        quests->Update(dt);
        manager->Update(dt);
    }
    // Saves the current game state and loads it into a fresh one, which becomes current.
    void SaveAndLoad()
    {
        cMemoryStream stream;
        state->Save(stream);
        stream.Seek(0, 0);
        auto loaded = std::make_unique<cGameState>();
        ASSERT_TRUE(loaded->Load(stream, 0));
        state = std::move(loaded);
        state->MakeCurrent();
    }

    cSceneManager* manager = nullptr;
    cQuestManager* quests = nullptr;
    cRecordingSound sound;
    std::vector<std::string> hostCalls;
    // Owned by the quest manager.
    cRecordingQuestHost* host = nullptr;
    std::unique_ptr<cGameState> state;
    std::unique_ptr<cFakeInput> input;
    TempDir folder;
    cScriptInterface* caller = nullptr;
};
