/*
 * Plays the reveal of a new building on the map each time a group of five locations is newly
 * passed. The constructor loads the effect's own scene, takes the buildings from the map's
 * container and the clouds from "clouds_out", and starts hidden. Reset shows the buildings already
 * earned and, when the game state reports a new location that ends a group, arms a reveal for its
 * building. Once Activate is called, Update steps through the stages: cloud and building motions,
 * the text box appearing, waiting, and leaving. Finish then calls the group's location script.
 */
#include "game/flow/map/cLevelMapEffect.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/drawables/cModelDrawable.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/flow/dialogs/FormScene.h"
#include "game/flow/map/cLevelMap.h"
#include "game/progress/cGameState.h"

namespace {

// Stages of the reveal; 1 is not used.
enum : int32_t
{
    kBegin = 0,
    kRevealing = 2,
    kBoxAppearing = 3,
    kBoxWorking = 4,
    kBoxLeaving = 5,
};

// True when the motion of that name plays anywhere in the subtree.
bool IsMotionPlayingInTree(const cGameObject& object, const std::string& name)
{
    // Depth-first; stops at the first object in the subtree that plays the motion.
    if (object.IsMotionPlayingByName(name))
        return true;
    for (const cGameObject* child : object.GetChildren())
        if (IsMotionPlayingInTree(*child, name))
            return true;
    return false;
}

} // namespace

cLevelMapEffect::cLevelMapEffect(cGameObject* map)
    : cGameObject(kName, map), m_pModel(std::make_unique<cModelDrawable>(false))
{
    SetDrawable(m_pModel.get());
    LoadFormScene(*this, kScene);
    // If the container is missing, m_buildings stays empty, and StartReveal then rejects every
    // index.
    if (cGameObject* container = map->FindByPath(cLevelMap::kContainer))
        container->FindNumberedChildren("building", m_buildings, 0);
    if (cGameObject* clouds = FindChild("clouds_out"))
        clouds->FindNumberedChildren("clouds", m_clouds);
    m_pNewBuilding = FindChild("new_building");
    m_pBox = FindChild("effect");
    m_pBoxText = m_pBox ? m_pBox->FindByPath("box/text") : nullptr;
    HideAll();
    SetVisible(false);
}

cLevelMapEffect::~cLevelMapEffect()
{
    // Detaches the model before the member that owns it is destroyed after this body.
    SetDrawable(nullptr);
}

void cLevelMapEffect::HideAll()
{
    for (cGameObject* building : m_buildings)
        building->SetVisible(false);
    for (cGameObject* cloud : m_clouds)
        cloud->SetVisible(false);
    ShowIf(m_pNewBuilding, false);
    ShowIf(m_pBox, false);
}

void cLevelMapEffect::Reset()
{
    // Drops any reveal still in progress before a new one can be armed.
    m_index = -1;
    m_stage = kIdle;
    HideAll();
    ShowEarnedBuildings();
    StartReveal();
}

void cLevelMapEffect::ShowEarnedBuildings()
{
    const cGameState* state = cGameState::GetCurrent();
    // One building per full group passed: a last passed location of 12 gives 12 / 5 = 2, so
    // buildings 0 and 1 show.
    const size_t earned = state ? size_t(state->GetLastPassedLocation() / cLevelMap::kGroup) : 0;
    for (size_t i = 0; i < earned && i < m_buildings.size(); ++i)
        m_buildings[i]->SetVisible(true);
}

void cLevelMapEffect::StartReveal()
{
    cGameState* state = cGameState::GetCurrent();
    // The new location is used up here, before the checks, so a location that does not end a group
    // is discarded too.
    if (!state || state->m_nNewLocation == -1)
        return;
    const int32_t location = state->m_nNewLocation;
    state->m_nNewLocation = -1;
    // Location 10 gives index 1 and location 5 gives index 0. The check for 4 or less also rejects
    // 0, which would give index -1.
    const int32_t index = location / cLevelMap::kGroup - 1;
    if (location <= 4 || location % cLevelMap::kGroup != 0 || size_t(index) >= m_buildings.size())
        return;
    m_index = index;
    // Kept hidden until BeginReveal plays its appear motion.
    m_buildings[size_t(index)]->SetVisible(false);
    if (m_pBoxText)
        m_pBoxText->SetProperty("text_id", "building" + std::to_string(index));
    if (size_t(index) < m_clouds.size())
        m_clouds[size_t(index)]->SetVisible(true);
    m_stage = kBegin;
    SetVisible(true);
}

void cLevelMapEffect::Activate()
{
    m_bActive = true;
    // Becomes visible only when a reveal is armed. Otherwise Update stays idle.
    if (m_index != -1)
        SetVisible(true);
}

bool cLevelMapEffect::IsRevealPlaying() const
{
    // Expects a valid m_index. Update reaches this only after checking that m_index is 0 or more.
    const cGameObject* building = m_buildings[size_t(m_index)];
    return IsMotionPlayingInTree(*this, "reveal" + std::to_string(m_index + 1)) ||
           IsPlaying(m_pNewBuilding, "show_building") || IsPlaying(building, "building_appear");
}

void cLevelMapEffect::BeginReveal()
{
    // The effect stays modal until Finish releases it.
    GetSceneManager()->SetModal(this, true);
    cGameObject* building = m_buildings[size_t(m_index)];
    if (size_t(m_index) < m_clouds.size())
        m_clouds[size_t(m_index)]->PlayMotion("reveal" + std::to_string(m_index + 1));
    if (m_pNewBuilding)
    {
        // Only the translation row of the building's world matrix is copied, so the marker takes
        // its position and not its rotation or scale.
        const cMatrix& world = building->GetNode().GetWorldMatrix();
        m_pNewBuilding->GetNode().SetWorldMatrix(
            MakeTranslationMatrix(cVector3{world.m[3][0], world.m[3][1], world.m[3][2]}));
        m_pNewBuilding->SetVisible(true);
        PlayBoth(m_pNewBuilding, "show_building");
    }
    building->SetVisible(true);
    PlayBoth(building, "building_appear");
    GetSceneManager()->GetSound().PlaySound("stage_done", false, 0.0f, 1.0f);
}

void cLevelMapEffect::Finish()
{
    GetSceneManager()->SetModal(this, false);
    SetVisible(false);
    // Names the location that ended the group: index 1 gives 1 * 5 + 5 = 10, so "location10".
    const cScriptHandle script("location" + std::to_string(m_index * cLevelMap::kGroup + cLevelMap::kGroup));
    if (cScriptInterface* lua = script ? script->GetInterface() : nullptr)
        lua->CallFunction("OnLevelComplete");
    else
        LOG_WARNING("The script of location %d is missing: its \"OnLevelComplete\" is not called",
                    m_index * cLevelMap::kGroup + cLevelMap::kGroup);
    // Update stops here, and a later reveal needs Reset and Activate again.
    m_index = -1;
    m_bActive = false;
}

void cLevelMapEffect::Update(float dt)
{
    cGameObject::Update(dt);
    // Runs only while activated and a reveal is armed.
    if (!m_bActive || m_index < 0)
        return;
    switch (m_stage)
    {
    case kBegin:
        BeginReveal();
        m_stage = kRevealing;
        break;
    case kRevealing:
        if (IsRevealPlaying())
            return;
        if (m_pBox)
        {
            m_pBox->SetVisible(true);
            PlayBoth(m_pBox, "appear");
        }
        m_stage = kBoxAppearing;
        break;
    case kBoxAppearing:
        if (IsPlaying(m_pBox, "appear"))
            return;
        if (m_pBox)
            PlayBoth(m_pBox, "working");
        m_timer = kBoxTime;
        m_stage = kBoxWorking;
        break;
    case kBoxWorking:
        m_timer -= dt;
        // The box leaves when the timer runs out or on a left mouse press, whichever comes first.
        if (m_timer > 0.0f && !InputEdges::WasMousePressed(InputEdges::kLeftButton))
            return;
        if (m_pBox)
            PlayBoth(m_pBox, "disappear");
        GetSceneManager()->GetSound().PlaySound("balloon_out", false, 0.0f, 1.0f);
        m_stage = kBoxLeaving;
        break;
    case kBoxLeaving:
        if (IsPlaying(m_pBox, "disappear"))
            return;
        Finish();
        // Set after Finish, so the stage reads as idle once the reveal is done.
        m_stage = kIdle;
        break;
    default:
        break;
    }
}
