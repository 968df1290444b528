/*
 * Runs the quest scripts and answers the script functions they call. Quest names come in through
 * quest_add or Reset into a pending list, and each Update starts them, stops those removed by
 * quest_remove, passes on level completion, checks a requested click, shows waiting dialogs and
 * sends on_timer. m_questScripts maps names to scripts for sending events, while m_quests keeps
 * the running order; both hold script references. Speech bubble and scene forms are made once per
 * name and hung under the camera. The current cGameState holds the saved side: active quests,
 * progress, start functions and character bindings.
 */
#include "game/progress/quests/cQuestManager.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/cGameForm.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "game/progress/cGameState.h"
#include "game/progress/quests/cQuestHost.h"

#include <algorithm>

namespace {

const char* const kSuperWorking = "super_working";
// The second arrow the game panel points with is the first one's scene again.
const char* const kSecondArrow = "super_arrow2";
const char* const kArrowScene = "super_arrow";
// Optional child of a target; when present, its position is used instead of the target's for
// placing arrows and forms.
const char* const kArrowPoint = "arrow_point";


bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether the object is still somewhere below root; compares addresses only, never touches the object.
bool IsInTree(const cGameObject& root, const cGameObject* object)
{
    // Depth-first over the whole scene; runs in each update while a click target is set.
    for (const cGameObject* child : root.GetChildren())
        if (child == object || IsInTree(*child, object))
            return true;
    return false;
}

// Whether the object and every parent above it show; read from the flags themselves, so a change made in this
// frame counts before the scene's next hierarchy pass.
bool Shows(const cGameObject& object)
{
    // Walks up through GetParent until the root's null parent.
    for (const cGameObject* at = &object; at; at = at->GetParent())
        if (!at->IsVisible())
            return false;
    return true;
}

// Whether the quest's script has its start function or one of the events the game sends quests.
bool DefinesAQuestFunction(cScriptInterface& script, const std::string& startFunction)
{
    static const char* const kEvents[] = {"on_timer", "on_level_start", "on_level_complete", "on_demand",
                                          "on_character_click"};
    const auto defines = [&script](const char* event) { return script.HasFunction(event); };
    // The start function is either the one saved by quest_startup or "on_init".
    return script.HasFunction(startFunction) || std::any_of(std::begin(kEvents), std::end(kEvents), defines);
}

// Looks up without inserting, unlike operator[]; works for maps whose values are pointers, giving
// null for an unknown name.
template <class tMap>
typename tMap::mapped_type FindIn(const tMap& map, const std::string& name)
{
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

} // namespace

// Starts with the silent host so m_pHost is never null.
cQuestManager::cQuestManager() : m_pHost(std::make_unique<cQuestHost>())
{
    RegisterScriptFunctions(true);
}

cQuestManager::~cQuestManager()
{
    // Registers an empty functor under each name instead of one bound to this manager.
    RegisterScriptFunctions(false);
    // The scene manager forgets its quests only when they are this manager.
    if (cSceneManager::IsCreated() && &GetSceneManager()->GetQuests() == this)
        GetSceneManager()->SetQuests(nullptr);
}

void cQuestManager::RegisterScriptFunctions(bool on)
{
    static const std::pair<const char*, tQuestFunction> kFunctions[] = {
        {"add_dialog_form", &cQuestManager::OnAddDialogForm},
        {"add_scene", &cQuestManager::OnAddScene},
        {"quest_add", &cQuestManager::OnQuestAdd},
        {"quest_check", &cQuestManager::OnQuestCheck},
        {"quest_get_progress", &cQuestManager::OnQuestGetProgress},
        {"quest_progress", &cQuestManager::OnQuestProgress},
        {"quest_remove", &cQuestManager::OnQuestRemove},
        {"quest_startup", &cQuestManager::OnQuestStartup},
        {"quest_get_param", &cQuestManager::OnQuestGetParam},
        {"quest_display_dlg", &cQuestManager::OnQuestDisplayDlg},
        {"dlg_manual_stop", &cQuestManager::OnDlgManualStop},
        {"dlg_close", &cQuestManager::OnDlgClose},
        {"show_form", &cQuestManager::OnShowForm},
        {"hide_form", &cQuestManager::OnHideForm},
        {"check_click", &cQuestManager::OnCheckClick},
        {"allow_control", &cQuestManager::OnAllowControl},
        {"char_enable", &cQuestManager::OnCharEnable},
        {"char_quest", &cQuestManager::OnCharQuest},
        {"release_build", &cQuestManager::OnReleaseBuild},
    };
    // At teardown the script server may already be gone; registering assumes it exists.
    if (!on && !cScriptServer::IsCreated())
        return;
    cScriptServer* server = cScriptServer::GetInstance();
    for (const auto& [name, handler] : kFunctions)
        server->RegisterFunction(name, on ? MakeFunctor(this, handler) : cFunctorRef());
}

void cQuestManager::SetHost(std::unique_ptr<cQuestHost> host)
{
    // A null host falls back to the silent base, keeping every m_pHost call valid.
    m_pHost = host ? std::move(host) : std::make_unique<cQuestHost>();
}

// --- the frame

void cQuestManager::Update(float dt)
{
    // A quest both added and removed since the last update starts here and is stopped right after.
    StartPendingQuests();
    StopRemovedQuests();
    if (cGameState* state = cGameState::GetCurrent(); state && !state->m_lastLocation.empty())
    {
        // Copied and cleared before sending, so a location set again by a quest's handler waits
        // for the next update.
        const std::string location = state->m_lastLocation;
        state->m_lastLocation.clear();
        OnLevelComplete(location);
    }
    // m_hiddenMap is reset by every dialog, form, click check and quest removal, so the map screen
    // comes back only when none of these happened since HideAll.
    if (m_hiddenMap && m_pHost->IsLevelMapWorking())
        ShowMapScreenAgain();
    CheckClick();
    ShowWaitingDialogs();
    // quest_add calls MakeDue, so a new quest brings on an on_timer at the next advance.
    if (m_timer.Advance(dt))
        SendToAll("on_timer", nullptr);
}

void cQuestManager::StartPendingQuests()
{
    // A quest's start may add further quests: they wait for the next update, as quest_add promises.
    const std::vector<std::string> pending = std::move(m_pendingAdd);
    m_pendingAdd.clear();
    for (const std::string& name : pending)
        StartQuest(name);
}

void cQuestManager::StartQuest(const std::string& name)
{
    tScriptRef script;
    script.Assign(name);
    // Either an empty reference or a script without an interface means the quest cannot run.
    if (!script || !script->GetInterface())
    {
        LOG_ERROR("Quest \"%s\" has no script: it stays stopped, and active in the saved game", name.c_str());
        return;
    }
    const std::string& path = script->GetResourceInfo().path;
    // Only for the log lines: the resource path, or the quest's name with ".lua" when none is
    // known.
    const std::string file = path.empty() ? name + ".lua" : path;
    if (!script->HasRunChunk())
    {
        LOG_ERROR("Quest \"%s\": its script %s failed to load; the quest stays stopped and its saved state is kept",
                  name.c_str(), file.c_str());
        return;
    }
    std::string function = "on_init";
    if (const cGameState* state = cGameState::GetCurrent())
        if (const auto it = state->m_questStartup.find(name); it != state->m_questStartup.end())
            function = it->second;
    // A script that defines nothing the game calls (an empty file, a lone newline, only comments, "return nil")
    // runs without a word: the quest would hang on its first step, its offer never made and its reward never paid.
    if (!DefinesAQuestFunction(*script->GetInterface(), function))
    {
        LOG_ERROR("Quest \"%s\": its script %s is empty; the quest stays stopped and its saved state is kept",
                  name.c_str(), file.c_str());
        return;
    }
    // Entered before the call, so the start function can already receive events and see itself
    // running.
    m_questScripts[name] = script;
    m_quests.push_back(script);
    if (script->GetInterface()->CallFunction(function))
        return;
    LOG_ERROR("Quest \"%s\" failed in its start function \"%s\": it stays stopped and its saved state is kept",
              name.c_str(), function.c_str());
    // The failed start may itself have restarted or stopped quests: only this start's own entries go.
    if (const auto it = m_questScripts.find(name); it != m_questScripts.end() && it->second.Get() == script.Get())
        m_questScripts.erase(it);
    // Only the first entry holding this very script goes, matched by pointer.
    const auto own = std::find_if(m_quests.begin(), m_quests.end(),
                                  [&script](const tScriptRef& quest) { return quest.Get() == script.Get(); });
    if (own != m_quests.end())
        m_quests.erase(own);
}

void cQuestManager::StopRemovedQuests()
{
    // Returning early leaves the remembered map state alone when nothing was removed.
    if (m_pendingRemove.empty())
        return;
    const std::vector<std::string> removed = std::move(m_pendingRemove);
    m_pendingRemove.clear();
    m_hiddenMap.reset();
    for (const std::string& name : removed)
    {
        m_questScripts.erase(name);
        // The quest's queued dialogs go with it.
        m_questions.Drop(name);
    }
    // Every running entry with a removed name goes, whatever its position.
    std::erase_if(m_quests, [&removed](const tScriptRef& quest) { return Contains(removed, quest->GetName()); });
}

void cQuestManager::CheckClick()
{
    cGameObject* target = GetClickTarget();
    if (!target)
        return;
    cSceneManager* scene = GetSceneManager();
    // The camera gets its input pass first, whether or not the left button went down.
    if (cGameObject* camera = scene->GetDefaultCamera())
        camera->DispatchInput(false);
    if (!InputEdges::WasMousePressed(InputEdges::kLeftButton))
        return;
    // The input pass runs handlers that may delete the target.
    target = GetClickTarget();
    // A miss, or a press somewhere else, leaves the check armed for the next click.
    if (!target || !target->GetNode().GetCollisionModel().IntersectRay(target->GetLocalPickRay()))
        return;
    target->DispatchInput(false);
    // on_click fires only if the target survived its own input pass.
    if (GetClickTarget() == target)
        target->FireEvent("on_click");
    // Cleared before the callback, so the callback can arm a new check.
    m_pClickTarget = nullptr;
    m_clickMarker.clear();
    cScriptInterface* script = m_pClickScript;
    m_pClickScript = nullptr;
    // The script may have been unregistered since it armed the check, so it is called only if the
    // server still knows it.
    if (script && cScriptServer::GetInstance()->IsRegistered(script))
        script->CallFunction(m_clickFunction);
}

cGameObject* cQuestManager::GetClickTarget() const
{
    if (!m_pClickTarget || !cSceneManager::IsCreated())
        return nullptr;
    // A target that left the tree or is hidden counts as none, though m_pClickTarget itself stays
    // set.
    const bool live = IsInTree(GetSceneManager()->GetRoot(), m_pClickTarget) && Shows(*m_pClickTarget);
    return live ? m_pClickTarget : nullptr;
}

bool cQuestManager::HasCurrentForm() const
{
    // While a manual stop is set no form counts as current, even a visible one.
    return !m_bManualStop && std::any_of(m_dialogForms.begin(), m_dialogForms.end(),
                                         [](const auto& entry) { return entry.second->IsVisible(); });
}

std::vector<std::string> cQuestManager::GetRunningQuests() const
{
    std::vector<std::string> names;
    // Names in start order, as a copy that later starts and stops cannot disturb.
    for (const tScriptRef& quest : m_quests)
        names.push_back(quest->GetName());
    return names;
}

cGameForm* cQuestManager::GetDialogForm(const std::string& name) const
{
    return FindIn(m_dialogForms, name);
}

cGameForm* cQuestManager::GetSceneForm(const std::string& name) const
{
    return FindIn(m_sceneForms, name);
}

// --- events

bool cQuestManager::SendTo(const std::string& quest, const std::string& function, const std::string* argument)
{
    const auto it = m_questScripts.find(quest);
    if (it == m_questScripts.end() || !it->second->GetInterface())
        return false;
    // Held here: the call may stop the quest and drop the manager's own references.
    const tScriptRef script = it->second;
    cScriptInterface* state = script->GetInterface();
    // The argument is pushed just before the call that takes it.
    if (argument)
        state->AddStringArg(*argument);
    state->CallFunction(function);
    // True means the quest runs, not that its function succeeded.
    return true;
}

void cQuestManager::SendToAll(const std::string& function, const std::string* argument)
{
    // Iterates a snapshot of names, so the quests' own calls cannot change the loop.
    for (const std::string& name : GetRunningQuests())
        SendTo(name, function, argument);
}

bool cQuestManager::OnLevelStart(const std::string& location)
{
    // Stops at the first quest whose handler returns true: with A, B and C running and B taking
    // over, C never hears of the level.
    for (const std::string& name : GetRunningQuests())
    {
        const auto it = m_questScripts.find(name);
        if (it == m_questScripts.end() || !it->second->GetInterface())
            continue;
        const tScriptRef script = it->second;
        cScriptInterface* state = script->GetInterface();
        state->AddStringArg(location);
        state->CallFunction("on_level_start");
        bool takesOver = false;
        // takesOver stays false when the handler returns nothing boolean.
        state->GetBoolResult(takesOver);
        if (takesOver)
            return true;
    }
    return false;
}

void cQuestManager::OnLevelComplete(const std::string& location)
{
    SendToAll("on_level_complete", &location);
}

void cQuestManager::SendOnDemand(const std::string& quest)
{
    // The quest receives its own name as the argument.
    SendTo(quest, "on_demand", &quest);
}

void cQuestManager::OnCharacterClick(const std::string& character)
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    // A copy: the quests' answers may bind more quests to the character.
    const std::vector<std::string> quests = state->m_characterQuests[character];
    size_t heard = 0;
    for (const std::string& quest : quests)
        heard += SendTo(quest, "on_character_click", &character) ? 1 : 0;
    if (heard == 0)
        LOG_INFO("No running quest listens at the portrait of \"%s\"", character.c_str());
}

// --- forms

void cQuestManager::ShowSuperWorking(const std::string& scene, cGameObject* object)
{
    cGameForm* form = GetSceneForm(scene);
    if (!object || !form)
        return;
    // Placed at the arrow point with z forced to 0, then shown with the looping motion.
    form->GetNode().SetWorldMatrix(MakeTranslationMatrix(ArrowPointOf(*object)));
    form->Show();
    form->PlayMotion(kSuperWorking);
}

void cQuestManager::HideSuperWorking(const std::string& scene)
{
    cGameForm* form = GetSceneForm(scene);
    if (!form)
        return;
    form->StopMotionByName(kSuperWorking);
    form->Hide();
}

void cQuestManager::HideAll()
{
    RememberMapScreen();
    for (const auto& [name, form] : m_dialogForms)
        form->SetVisible(false);
    for (const auto& [name, form] : m_sceneForms)
        form->SetVisible(false);
    m_pClickTarget = nullptr;
    m_pClickScript = nullptr;
    m_clickMarker.clear();
    // The armed click check and every queued dialog are dropped as well.
    m_questions.Clear();
}

void cQuestManager::Reset()
{
    // Drops everything running; the forms stay, and the saved active quests start again at the
    // next update.
    m_questions.Clear();
    m_hiddenMap.reset();
    m_questScripts.clear();
    m_quests.clear();
    // A quest added before the reset is in the saved game's list already: waiting twice, it would start twice.
    m_pendingAdd.clear();
    if (const cGameState* state = cGameState::GetCurrent())
        m_pendingAdd.insert(m_pendingAdd.end(), state->m_activeQuests.begin(), state->m_activeQuests.end());
}

cGameObject* cQuestManager::FindObjectByMarker(const cGameObject& root, const std::string& marker)
{
    for (cGameObject* child : root.GetChildren())
    {
        // Exact match, in pre-order: a child is checked before its descendants, and an earlier
        // sibling's whole subtree before a later sibling.
        if (child->GetPropertyString("marker") == marker)
            return child;
        if (cGameObject* found = FindObjectByMarker(*child, marker))
            return found;
    }
    return nullptr;
}

cVector3 cQuestManager::ArrowPointOf(const cGameObject& target)
{
    const cGameObject* point = target.FindChild(kArrowPoint);
    const cVector3 at = (point ? *point : target).GetNode().GetWorldPosition();
    // The depth is dropped, so forms placed here sit at z 0.
    return {at.x, at.y, 0.0f};
}

cGameObject* cQuestManager::FindMarked(const std::string& marker) const
{
    return FindObjectByMarker(GetSceneManager()->GetRoot(), marker);
}

void cQuestManager::AttachUnderCamera(cGameObject* form)
{
    cSceneManager* scene = GetSceneManager();
    cGameObject* camera = scene->GetDefaultCamera();
    // The move is queued, not done at once; without a camera the form goes under the scene's root.
    scene->QueueReparent(form, camera ? camera : &scene->GetRoot());
}

// --- script functions

void cQuestManager::OnAddDialogForm(cScriptStack* stack)
{
    // Script arguments are numbered from 1.
    const std::string name = stack->StringAt(1);
    // Every quest makes the shared speech bubbles at each start: a second form of a name would stand over the
    // first, which no dlg_close could reach any more.
    if (GetDialogForm(name))
        return;
    cGameForm* form = m_pHost->CreateDialogForm(name);
    if (!form)
    {
        LOG_ERROR("add_dialog_form: no speech bubble \"%s\" can be made here; the quest's dialogs with it do not show",
                  name.c_str());
        return;
    }
    m_dialogForms[name] = form;
    AttachUnderCamera(form);
}

void cQuestManager::OnAddScene(cScriptStack* stack)
{
    const std::string name = stack->StringAt(1);
    auto* form = new cGameForm(name);
    // Both arrow names are built from the same scene, but they are kept as separate forms.
    const std::string scene = name == kSecondArrow ? kArrowScene : name;
    if (!BuildFormFromScene(*form, scene))
        LOG_ERROR("add_scene: the scene \"%s\" is missing; the form \"%s\" stays empty", scene.c_str(), name.c_str());
    // Stored even when empty, so later show_form and hide_form calls find it.
    m_sceneForms[name] = form;
    AttachUnderCamera(form);
}

void cQuestManager::OnQuestAdd(cScriptStack* stack)
{
    const std::string name = stack->StringAt(1);
    // Done before the checks, so even an already active quest brings the timer forward.
    m_timer.MakeDue();
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    if (Contains(state->m_activeQuests, name))
    {
        // Adding an active quest does not queue it again but gives the player control.
        m_bControlAllowed = true;
        return;
    }
    // The saved list changes now; the start waits for the next update.
    state->m_activeQuests.push_back(name);
    m_pendingAdd.push_back(name);
}

void cQuestManager::OnQuestCheck(cScriptStack* stack)
{
    SendOnDemand(stack->StringAt(1));
}

void cQuestManager::OnQuestGetProgress(cScriptStack* stack)
{
    cGameState* state = cGameState::GetCurrent();
    // operator[] adds an empty progress entry for a quest never seen before.
    stack->PushString(state ? state->m_questProgress[stack->StringAt(1)] : std::string());
}

void cQuestManager::OnQuestProgress(cScriptStack* stack)
{
    if (cGameState* state = cGameState::GetCurrent())
        state->m_questProgress[stack->StringAt(1)] = stack->StringAt(2);
}

void cQuestManager::OnQuestRemove(cScriptStack* stack)
{
    const std::string name = stack->StringAt(1);
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    const auto it = std::find(state->m_activeQuests.begin(), state->m_activeQuests.end(), name);
    if (it == state->m_activeQuests.end())
        return;
    state->m_activeQuests.erase(it);
    // Only the saved list changes here; the script stops in the next update.
    m_pendingRemove.push_back(name);
}

void cQuestManager::OnQuestStartup(cScriptStack* stack)
{
    if (cGameState* state = cGameState::GetCurrent())
        state->m_questStartup[stack->StringAt(1)] = stack->StringAt(2);
}

void cQuestManager::OnQuestGetParam(cScriptStack* stack)
{
    const cGameState* state = cGameState::GetCurrent();
    // Only "blueprints" is answered; any other parameter pushes nothing.
    if (!state || stack->StringAt(1) != "blueprints")
        return;
    const std::string name = stack->StringAt(2);
    // Counts the entries set to true, or only the named one: {a: true, b: false, c: true} gives 2
    // for "" and 1 for "a".
    const auto count = std::count_if(state->m_blueprints.begin(), state->m_blueprints.end(), [&name](const auto& entry) {
        return entry.second && (name.empty() || entry.first == name);
    });
    stack->PushInt(int32_t(count));
}

void cQuestManager::OnQuestDisplayDlg(cScriptStack* stack)
{
    cScriptInterface* script = cScriptServer::GetInstance()->FindInterface(*stack);
    cQuestionQueue::sQuestion question;
    // A quest's script state bears the quest's name.
    question.quest = script ? script->GetScriptName() : std::string();
    question.character = stack->StringAt(1);
    question.form = stack->StringAt(2);
    question.textId = stack->StringAt(3);
    // Every argument from the fourth on is a callback name; GetCount is the last index.
    for (int i = 4; i <= stack->GetCount(); ++i)
        question.callbacks.push_back(stack->StringAt(i));
    // A dialog with callbacks holds the others back until it is closed; a refused dialog stays
    // queued for ShowWaitingDialogs.
    if (m_questions.Ask(question))
        return DisplayDialog(question, script, !question.callbacks.empty());
    LOG_INFO("The quest's dialog \"%s\" waits for the question asked before it", question.textId.c_str());
}

void cQuestManager::DisplayDialog(const cQuestionQueue::sQuestion& question, cScriptInterface* script,
                                  bool holdsOthers)
{
    const bool onMap = m_pHost->IsLevelMapVisible();
    const std::string side = onMap ? m_pHost->GetCharacterSide(question.character) : std::string();
    // The side suffix picks a portrait-side variant: form "talk" with side "_r" gives "talk_r".
    cGameForm* form = GetDialogForm(question.form + side);
    // Without a form of that name nothing shows, and the queue is not told.
    if (!form)
        return;
    m_pHost->HideHint();
    m_bManualStop = false;
    m_hiddenMap.reset();
    const bool besidePortrait = onMap && !side.empty();
    // A character is recorded only for a bubble shown beside its portrait.
    m_dialogCharacters[form->GetName()] = besidePortrait ? question.character : std::string();
    if (besidePortrait)
        m_pHost->ShowCharacterForm(*form, question.character);
    else
        form->Show();
    m_pHost->SetDialogText(*form, question.textId, script, question.callbacks);
    LOG_INFO("A quest shows \"%s\" in \"%s\"%s", question.textId.c_str(), form->GetName().c_str(),
             question.callbacks.empty() ? "" : " and waits for an answer");
    m_questions.Shown(question.quest, form->GetName(), holdsOthers);
}

void cQuestManager::ShowWaitingDialogs()
{
    // Loops until the queue gives nothing; a dialog whose quest has stopped is dropped, not kept.
    while (const std::optional<cQuestionQueue::sQuestion> next = m_questions.TakeNext())
    {
        const auto it = m_questScripts.find(next->quest);
        if (it != m_questScripts.end() && it->second->GetInterface())
            DisplayDialog(*next, it->second->GetInterface(), true);
        else
            LOG_INFO("The quest \"%s\" no longer runs: its waiting dialog \"%s\" is dropped, nobody would answer it",
                     next->quest.c_str(), next->textId.c_str());
    }
}

void cQuestManager::OnDialogClosed(const std::string& form)
{
    m_questions.Closed(form);
}

void cQuestManager::OnDlgManualStop(cScriptStack* stack)
{
    // The flag comes straight from the first argument.
    stack->GetBool(1, m_bManualStop);
}

void cQuestManager::OnDlgClose(cScriptStack*)
{
    m_hiddenMap.reset();
    // A copy: hiding runs form code that may reach back into the quests.
    const auto forms = m_dialogForms;
    for (const auto& [name, form] : forms)
        if (form->IsVisible())
            form->Hide();
}

void cQuestManager::OnShowForm(cScriptStack* stack)
{
    m_hiddenMap.reset();
    cGameObject* marked = FindMarked(stack->StringAt(2));
    cGameForm* form = GetSceneForm(stack->StringAt(1));
    if (!marked || !form)
        return;
    // The marker is remembered per form name.
    m_sceneFormMarkers[form->GetName()] = stack->StringAt(2);
    form->GetNode().SetWorldMatrix(MakeTranslationMatrix(ArrowPointOf(*marked)));
    form->Show();
}

void cQuestManager::OnHideForm(cScriptStack* stack)
{
    m_hiddenMap.reset();
    if (cGameForm* form = GetSceneForm(stack->StringAt(1)))
        form->Hide();
}

void cQuestManager::OnCheckClick(cScriptStack* stack)
{
    m_hiddenMap.reset();
    const std::string marker = stack->StringAt(1);
    m_clickFunction = stack->StringAt(2);
    m_pClickScript = cScriptServer::GetInstance()->FindInterface(*stack);
    // Looked up now; a target that is deleted or hidden later is caught by GetClickTarget.
    m_pClickTarget = FindMarked(marker);
    m_clickMarker = marker;
    // The function and the script stay set even without a target, but CheckClick does nothing
    // then.
    if (!m_pClickTarget)
    {
        LOG_ERROR("Check object ['%s'] not found", marker.c_str());
        return;
    }
    cDrawable* drawable = m_pClickTarget->GetDrawable();
    // The hint hides only for a target with a mesh view.
    if (drawable && drawable->GetMeshView())
        m_pHost->HideHint();
    else
        LOG_ERROR("Check object ['%s'] hasn't model object", marker.c_str());
}

void cQuestManager::OnAllowControl(cScriptStack* stack)
{
    stack->GetBool(1, m_bControlAllowed);
    // Taking control away hides the hint; granting it leaves the hint alone.
    if (!m_bControlAllowed)
        m_pHost->HideHint();
}

void cQuestManager::OnCharEnable(cScriptStack* stack)
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    const std::string name = stack->StringAt(1);
    // A character is added once, but the portraits are laid out again on every call.
    if (!Contains(state->m_characters, name))
        state->m_characters.push_back(name);
    m_pHost->ArrangeCharacters();
}

void cQuestManager::OnCharQuest(cScriptStack* stack)
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    std::vector<std::string>& quests = state->m_characterQuests[stack->StringAt(1)];
    const std::string quest = stack->StringAt(2);
    // Binds each quest to the character once; OnCharacterClick reads this list.
    if (!Contains(quests, quest))
        quests.push_back(quest);
}

void cQuestManager::OnReleaseBuild(cScriptStack*)
{
    // The silent host does nothing here.
    m_pHost->ReleaseBuild();
}
