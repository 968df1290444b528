/*
 * Builds the award room from its scene and shows the awards the player holds on their places.
 * Children of "podlogka" whose names contain "button" drive the info bubble on hover; every other
 * child is an award place. FlyAward makes a copy of the window's award and Update moves it each
 * frame along an arc to its place. When the copy arrives, Land shows the place again and fires
 * "on_landed", which lets the window present the next waiting award. "ok" stays refused until
 * then.
 */
#include "game/progress/awards/cAwardRoom.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/progress/AwardTable.h"
#include "game/progress/cAwardManager.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const char* const kAwardsWindowScene = "window_awards";
// Added to the name of the flying copy. Land cuts it off again to find the place, e.g. "cup3"
// becomes "cup3fly" and then "cup3".
const char* const kFlySuffix = "fly";

// The award a room button explains: its name up to the last "_".
std::string AwardOfButton(const cGameObject* button)
{
    const std::string& name = button->GetName();
    const size_t underscore = name.rfind('_');
    return underscore == std::string::npos ? name : name.substr(0, underscore);
}

// An unknown name (AwardId 0), or no current game state, counts as not held.
bool IsHeld(const std::string& award)
{
    const cGameState* state = cGameState::GetCurrent();
    const int32_t id = AwardId(award);
    return state && id != 0 && std::find(state->m_awards.begin(), state->m_awards.end(), id) != state->m_awards.end();
}

} // namespace

// The bubble starts empty and is rebuilt once the scene exists, because cAwardBubble measures its
// object when it is constructed.
cAwardRoom::cAwardRoom(cGameObject* parent) : cModalForm(kName), m_bubble(nullptr)
{
    // Every FindDescendant call below depends on the scene having been built first.
    if (!BuildFormFromScene(*this, kScene))
        LOG_ERROR("The award room's scene \"%s\" is missing: the room shows no awards", kScene);
    SetDescendantEventHandler("ok", "on_click", MakeFunctor(this, &cAwardRoom::OnOkClick));
    if (cGameObject* podlogka = FindDescendant("podlogka"))
        BindButtons(podlogka);
    else
        LOG_ERROR("The award room's scene \"%s\" has no \"podlogka\": it holds no awards", kScene);
    m_bubble = cAwardBubble(FindDescendant("bubble"));
    GetSceneManager()->QueueReparent(this, parent);
}

void cAwardRoom::BindButtons(cGameObject* podlogka)
{
    // Non-button children are award places. They start hidden, and Show later reveals only the
    // held ones.
    for (cGameObject* child : podlogka->GetChildren())
    {
        if (child->GetName().find("button") == std::string::npos)
        {
            child->SetVisible(false);
            m_awards.push_back(child);
            continue;
        }
        child->SetEventHandler("on_click", MakeFunctor(this, &cAwardRoom::OnButtonClick));
        child->SetEventHandler("on_mouse_over", MakeFunctor(this, &cAwardRoom::OnButtonOver));
        child->SetEventHandler("on_mouse_out", MakeFunctor(this, &cAwardRoom::OnButtonOut));
    }
}

cGameObject* cAwardRoom::FindAwardObject(const std::string& name) const
{
    const auto it = std::find_if(m_awards.begin(), m_awards.end(),
                                 [&name](const cGameObject* award) { return award->GetName() == name; });
    return it == m_awards.end() ? nullptr : *it;
}

void cAwardRoom::Show()
{
    cModalForm::Show();
    // Clears any handler left from an earlier presentation, so closing the room cannot run it a
    // second time.
    GetEventEntry("on_close") = cFunctorRef();
    for (cGameObject* award : m_awards)
    {
        const bool held = IsHeld(award->GetName());
        award->SetVisible(held);
        if (held)
            award->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

void cAwardRoom::OnOkClick(cGameObject*)
{
    // Not while an award is on its way: the window presents the awards that wait as each lands, and a room closed
    // under them would hand its close on (at a level's completion, the way to the map) before the last was shown.
    if (m_bFlying)
        return;
    LOG_INFO("The award room closes");
    cModalForm::Hide();
    FireEvent("on_close");
}

void cAwardRoom::OnButtonOver(cGameObject* button)
{
    const std::string award = AwardOfButton(button);
    m_bubble.Show(button->GetNode().GetWorldPosition(), award, cAwardManager::GetInstance()->IsArrowUp(award));
}

void cAwardRoom::OnButtonOut(cGameObject* button)
{
    // A mouse-out for an older button can arrive after the hover on a newer one, and must not hide
    // the newer button's bubble.
    if (m_bubble.GetAward() == AwardOfButton(button))
        m_bubble.Hide();
}

// --- the flight

void cAwardRoom::KeepOffShelf(const std::string& award)
{
    if (cGameObject* place = FindAwardObject(award))
        place->SetVisible(false);
}

void cAwardRoom::FlyAward(cGameObject* windowAward)
{
    const std::string& name = windowAward->GetName();
    cGameObject* place = FindAwardObject(name);
    // With no place to land on, the window's award stays as it is.
    if (!place)
        return;
    const cSceneTreeHandle scene(kAwardsWindowScene);
    const cCompiledScene* compiled = scene ? scene->GetScene() : nullptr;
    const cCompiledSceneNode* node =
        compiled ? compiled->FindNode(std::string(kAwardsWindowScene) + "/awards/" + name) : nullptr;
    if (!node)
    {
        LOG_ERROR("The award window's scene \"%s\" has no \"awards/%s\": the award lands without flying",
                  kAwardsWindowScene, name.c_str());
        windowAward->SetVisible(false);
        return;
    }
    // The copy of the last flight has played its "hide" by now.
    if (m_pFlying)
        m_pFlying->RequestDelete();
    // The copy is created under the place's parent, so it moves in the same space as the shelf. A
    // failed copy leaves the window's award and the place untouched.
    m_pFlying = GetSceneManager()->CreateNamedObjectFromNode(node, name + kFlySuffix, place->GetParent());
    if (!m_pFlying)
        return;
    m_pFlying->SetVisible(true);
    m_pFlying->GetNode().SetWorldMatrix(MakeTranslationMatrix(windowAward->GetNode().GetWorldPosition()));
    cVector3 target = place->GetNode().GetWorldPosition();
    // Only the final snap uses this depth. During the flight the copy keeps its starting z.
    target.z -= 1.0f;
    StartFlight(target);
    windowAward->SetVisible(false);
    place->SetVisible(false);
}

void cAwardRoom::StartFlight(const cVector3& target)
{
    m_start = m_pFlying->GetNode().GetWorldPosition();
    m_target = target;
    const float dx = target.x - m_start.x;
    const float dy = target.y - m_start.y;
    m_distance = std::sqrt(dx * dx + dy * dy);
    // Example: dx 300 and dy 400 give a distance of 500, a speed of 625 per second and a velocity
    // of (375, 500, 0).
    m_speed = m_distance / kFlightTime;
    // The copy keeps its depth while it flies, so its speed is all in the plane: a direction that counted the
    // depth too would fall short of the place and jump onto it at the landing.
    m_velocity = m_distance > 0.0f ? cVector3(dx / m_distance * m_speed, dy / m_distance * m_speed, 0.0f)
                                   : cVector3(0.0f, 0.0f, 0.0f);
    m_elapsed = 0.0f;
    m_bFlying = true;
    m_bLanded = false;
}

void cAwardRoom::StepFlight(float dt)
{
    m_elapsed += dt;
    // Snapping to the target removes any overshoot from the last dt. Update calls Land in this
    // same frame.
    if (m_elapsed >= kFlightTime)
    {
        m_pFlying->GetNode().SetWorldMatrix(MakeTranslationMatrix(m_target));
        m_bFlying = false;
        m_bLanded = true;
        return;
    }
    // The arc's phase runs from 0 to pi over the planar distance; a flight of no distance has no arc.
    const float phase = m_distance > 0.0f ? m_speed * m_elapsed / m_distance : 0.0f;
    const float x = m_start.x + m_elapsed * m_velocity.x;
    const float y = m_start.y + m_elapsed * m_velocity.y +
                    kArcHeight * std::sin(phase * std::numbers::pi_v<float> * kArcFactor);
    m_pFlying->GetNode().SetWorldMatrix(MakeTranslationMatrix(cVector3(x, y, m_start.z)));
}

void cAwardRoom::Land()
{
    // Cleared first so later frames do not land the copy again. m_pFlying is kept, because
    // HasLanded depends on it; the next FlyAward deletes it.
    m_bLanded = false;
    const std::string& name = m_pFlying->GetName();
    const std::string award = name.substr(0, name.size() - std::string(kFlySuffix).size());
    if (cGameObject* place = FindAwardObject(award))
    {
        place->SetVisible(true);
        place->PlayMotion("unhide");
    }
    m_pFlying->PlayMotion("hide");
    LOG_INFO("The award \"%s\" has landed in the award room", award.c_str());
    // The window's OnLanded reacts to this by presenting the next waiting award.
    FireEvent("on_landed");
}

void cAwardRoom::Update(float dt)
{
    cModalForm::Update(dt);
    if (m_bFlying && m_pFlying)
        StepFlight(dt);
    if (m_bLanded && m_pFlying)
        Land();
}
