/*
 * Runs the city view of the special buildings: buttons found once in the form's scene, and models
 * created in the level map's build area from the "technologies" scene. BuildCity keeps one model
 * per building in step with the research levels, RefreshButtons keeps prices and enabled states in
 * step with the points, and both are rerun after every successful purchase. Clicks pass one shared
 * clock, m_timeSince, reset by Show and by each accepted click. Hovering a button or model shows a
 * description bubble; the hover is tracked per frame in Update and on input.
 */
#include "game/flow/research/cResearchScene.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "game/buildings/cBuildingConfig.h"
#include "game/flow/research/ResearchRules.h"
#include "game/flow/research/ResearchScreens.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ResearchKey.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <optional>

namespace {

// The upgrade effect stands just before its model.
constexpr float kEffectLift = 10.0f;

// Without a game state every building counts as at the top level, so RefreshButtons hides all
// buttons.
int32_t LevelOf(const std::string& name)
{
    const cGameState* state = cGameState::GetCurrent();
    return state ? state->GetResearchLevel(name) : GameLimits::kTopResearchLevel;
}

int32_t Points()
{
    const cGameState* state = cGameState::GetCurrent();
    return state ? state->GetPurse().GetResearchPoints() : 0;
}

// A hit is the object's collision model crossed by the pick ray in the object's local space.
bool IsHit(cGameObject* object)
{
    return object->GetNode().GetCollisionModel().IntersectRay(object->GetLocalPickRay());
}

// The map's routes ("route_1", ...) are special-building researches so that they stay locked until bought, but the
// map sells them for the wealth: the city neither offers nor builds them.
constexpr const char* kRouteResearch = "route";

// The list is asked for anew on each call, so buttons and models follow the current configuration
// minus the route research.
std::vector<std::string> SpecialBuildings()
{
    std::vector<std::string> names;
    cBuildingConfig::GetInstance()->GetSpecialBuildings(names);
    std::erase(names, kRouteResearch);
    return names;
}

} // namespace

// The form is built without a parent; attaching it is queued with the scene manager.
cResearchScene::cResearchScene(cGameObject* parent) : cModalForm(kName), m_technologies(kModels)
{
    if (!BuildFormFromScene(*this, kScene))
        LOG_ERROR("The research scene's scene \"%s\" is missing: it shows nothing", kScene);
    if (!m_technologies)
        LOG_ERROR("The research scene's models \"%s\" are missing: the city stays empty", kModels);
    SetupButtons();
    if (parent)
        GetSceneManager()->QueueReparent(this, parent);
    SetAppearSound("panel_change");
    SetDisappearSound("panel_change");
}

// A special building with no button of its name in the scene is logged and skipped, so m_buttons
// may hold fewer entries than there are special buildings.
void cResearchScene::SetupButtons()
{
    m_pBubble = FindByPath("zaplatka/bubble");
    if (m_pBubble)
        m_pBubble->PrepareTree();
    for (const std::string& name : SpecialBuildings())
    {
        cGameObject* button = FindChild(name);
        if (!button)
        {
            LOG_ERROR("The research scene's scene \"%s\" has no button \"%s\": it is not offered there", kScene,
                      name.c_str());
            continue;
        }
        button->PrepareTree();
        button->SetEventHandler("on_click", MakeFunctor(this, &cResearchScene::OnBuyClick));
        m_buttons.push_back(button);
    }
}

void cResearchScene::CreateEffect()
{
    // Only one effect is created, and only once a build area is set; SetBuildArea must come first.
    if (m_pEffect || !m_pBuildArea)
        return;
    const cSceneTreeHandle scene("bonus_sfx");
    if (!scene || !scene->GetScene())
    {
        LOG_ERROR("The research scene's effect scene \"bonus_sfx\" is missing: upgrades show no effect");
        return;
    }
    m_pEffect = GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "app_effect", m_pBuildArea);
    if (m_pEffect)
        m_pEffect->SetVisible(false);
}

// For each special building, the build area's first child whose name parses as a research key of
// that building is its model; the effect is skipped because its name is no model's.
void cResearchScene::BuildCity(cGameObject*)
{
    if (!m_pBuildArea)
        return;
    const cGameState* state = cGameState::GetCurrent();
    const int lastPassed = state ? state->GetLastPassedLocation() : 0;
    for (const std::string& name : SpecialBuildings())
    {
        // A model is named by the research key of the level it shows ("tower_2").
        cGameObject* current = nullptr;
        std::optional<cResearchKey> shown;
        for (cGameObject* child : m_pBuildArea->GetChildren())
        {
            if (child == m_pEffect)
                continue;
            shown = ParseResearchKey(child->GetName());
            if (shown && shown->name == name)
            {
                current = child;
                break;
            }
        }
        const int32_t level = LevelOf(name);
        // A model already showing the current level is kept, so a rebuild replaces only what
        // changed.
        if (current && shown->level == level)
            continue;
        if (current)
        {
            // The model leaves m_models at once, so input and hover no longer reach it while its
            // deletion is pending.
            m_models.erase(std::remove(m_models.begin(), m_models.end(), current), m_models.end());
            current->RequestDelete();
        }
        // Before the third location is passed, a building at level 0 or below gets no model; after
        // it, level -1 shows as "_0". For example "tower" at level -1 with last passed location 5
        // adds "tower_0", and at level 7 it is clamped to the top level.
        if (level <= 0 && lastPassed < 3)
            continue;
        AddModel(name + "_" + std::to_string(std::clamp(level, 0, GameLimits::kTopResearchLevel)));
    }
}

void cResearchScene::AddModel(const std::string& name)
{
    const cCompiledSceneNode* node =
        m_technologies && m_technologies->GetScene() ? m_technologies->GetScene()->FindNode(std::string(kModels) + "/" + name)
                                                     : nullptr;
    if (!node)
    {
        LOG_ERROR("The research scene's models \"%s\" have no \"%s\": the city goes without it", kModels,
                  name.c_str());
        return;
    }
    cGameObject* model = GetSceneManager()->CreateNamedObjectFromNode(node, name, m_pBuildArea);
    if (!model)
        return;
    m_models.push_back(model);
    // The upgrade effect plays only while the form is working, so rebuilding before the scene is
    // shown adds models silently.
    if (GetState() != STATE_WORKING || !m_pEffect)
        return;
    cVector3 at = model->GetNode().GetLocalMatrix().GetTranslation();
    at.z -= kEffectLift;
    m_pEffect->SetVisible(true);
    m_pEffect->GetNode().SetLocalMatrix(MakeTranslationMatrix(at));
    m_pEffect->PlayAnimation("upgrade_fx");
    m_pEffect->PlayMotion("upgrade_fx");
}

void cResearchScene::RefreshButtons()
{
    const cBuildingConfig* config = cBuildingConfig::GetInstance();
    const int32_t points = Points();
    for (cGameObject* button : m_buttons)
    {
        button->PrepareTree();
        const int32_t level = LevelOf(button->GetName());
        // A building at the top level has no next level to sell, so its button is hidden.
        if (level >= GameLimits::kTopResearchLevel)
        {
            button->SetVisible(false);
            continue;
        }
        button->SetVisible(true);
        // Level -1 is priced and titled as level 0: the title becomes "<name>_1" and the price is
        // the level-0 timed price.
        const int32_t index = std::max(level, 0);
        const int32_t price = config->GetMoneyTime(button->GetName(), index);
        if (cGameObject* title = button->FindChild("title"))
            title->SetProperty("text_id", button->GetName() + "_" + std::to_string(index + 1));
        SetObjectText(button->FindChild("cost"), std::to_string(price));
        // A level not yet available shows what it will cost, but sells nothing until the game opens it.
        button->SetEnabled(level >= 0 && points >= price);
        SetChildVisible(button, "no_stars", points < price);
    }
    SetObjectText(FindByPath("zaplatka/stars/research_points"), std::to_string(points));
}

void cResearchScene::OnBuyClick(cGameObject* object)
{
    // Clicks closer together than kClickGuard are ignored; the clock restarts even when the
    // purchase then fails.
    if (!object || m_timeSince < kClickGuard)
        return;
    m_timeSince = 0.0f;
    HideBubble();
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    // A button is named by its special building, a model by the research key of the level it shows.
    if (!BuyResearchLevel(*state, ResearchLineOf(object->GetName())))
        return;
    // Only a successful purchase rebuilds the models and refreshes the buttons.
    BuildCity();
    RefreshButtons();
}

void cResearchScene::ShowBubble(cGameObject* object)
{
    // The hover is recorded even without a bubble, so HoverStep still tracks when the pointer
    // leaves.
    m_pHovered = object;
    if (!m_pBubble)
        return;
    const std::string name = ResearchLineOf(object->GetName());
    // The texts name the next level, as the button titles do: level 1 gives "<name>_2" and
    // "research\<name>_2".
    const std::string text = name + "_" + std::to_string(std::max(LevelOf(name), 0) + 1);
    if (cGameObject* title = m_pBubble->FindChild("title"))
        title->SetProperty("text_id", text);
    if (cGameObject* description = m_pBubble->FindChild("description"))
        description->SetProperty("text_id", "research\\" + text);
    m_pBubble->SetVisible(true);
    m_pBubble->PlayMotion("unhide");
}

void cResearchScene::HideBubble()
{
    if (m_pBubble)
        m_pBubble->PlayMotion("hide");
    m_pHovered = nullptr;
}

void cResearchScene::Show()
{
    // Restarting the clock here blocks clicks for kClickGuard after the scene opens.
    m_timeSince = 0.0f;
    RefreshButtons();
    cModalForm::Show();
    if (m_pBubble)
        m_pBubble->SetVisible(false);
}

void cResearchScene::Update(float dt)
{
    cModalForm::Update(dt);
    m_timeSince += dt;
    HoverStep();
}

void cResearchScene::HoverStep()
{
    // While something is hovered, only leaving it is checked; a new hover can start only on a
    // later frame.
    if (m_pHovered)
    {
        if (!IsHit(m_pHovered))
            HideBubble();
        return;
    }
    // Only buttons are hovered from here; models get their hover in OnInput.
    for (cGameObject* button : m_buttons)
        if (button->IsVisible() && IsHit(button))
            return ShowBubble(button);
}

bool cResearchScene::OnInput()
{
    // With research input blocked, neither purchases nor model hovers happen.
    if (IsResearchInputBlocked())
        return true;
    const bool pressed = InputEdges::WasMousePressed(InputEdges::kLeftButton);
    // The walk is over a copy: a purchase replaces models.
    const std::vector<cGameObject*> models = m_models;
    for (cGameObject* model : models)
    {
        if (!IsHit(model))
            continue;
        // A press buys the first model hit and stops the walk; without a press every model hit
        // shows the bubble in turn, so the last one hit keeps it.
        if (pressed)
        {
            OnBuyClick(model);
            break;
        }
        ShowBubble(model);
    }
    return false;
}
