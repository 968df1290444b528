/*
 * Turns each frame's pointer state into the hover, press and click transitions of a button, and
 * fires the matching handler entries. OnInput hands over to ProcessInput, which tracks hover
 * first, then runs the base input walk, then handles the press and release edges. Update follows
 * the debug-bounds switch every frame. On the first frame the button is visible, it reads
 * "variants", reports the showing and draws its first look. Sounds go through the scene manager
 * and are skipped while it does not exist.
 */
#include "engine/scene/widgets/cGameButtonBase.h"

#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/CheckedNumbers.h"
#include "engine/core/geometry/cRay.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneServices.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cSoundService.h"

#include <cstdint>

namespace {

constexpr const char* kDefaultClickSound = "button_click";
// Debug mode 2 draws the object's box.
constexpr int32_t kDebugBoxMode = 2;

} // namespace

cGameButtonBase::cGameButtonBase(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_clickSound(kDefaultClickSound)
    , m_pOnClick(&GetEventEntry("on_click"))
    , m_pOnMouseDown(&GetEventEntry("on_mouse_down"))
    , m_pOnMouseUp(&GetEventEntry("on_mouse_up"))
    , m_pOnMouseOver(&GetEventEntry("on_mouse_over"))
    , m_pOnMouseOut(&GetEventEntry("on_mouse_out"))
{
    SetFlag(FLAG_NO_BATCHING, false);
    cPropertyMap& properties = GetProperties();
    // Both sound binders pass no getter, so these properties can be written but not read back.
    properties.AddBinder<cStringText>("click_snd", this, nullptr, &cGameButtonBase::SetClickSound);
    properties.AddBinder<cStringText>("select_snd", this, nullptr, &cGameButtonBase::SetSelectSound);
    properties.BindBool("check_model", &m_bCheckModel);
}

void cGameButtonBase::ReportClick(bool clicked)
{
    // Only buttons with variants report. The value is "<name>_<variant>" with the 0-based variant
    // number, e.g. "ok_0" for the first variant of "ok".
    if (m_variants == 1)
        return;
    GetReportingAPI()->ReportEventValue(clicked ? kReportClicked : kReportShown,
                                        GetName() + "_" + std::to_string(m_variantNumber));
}

bool cGameButtonBase::OnInput()
{
    return ProcessInput();
}

bool cGameButtonBase::IsHitByPickRay()
{
    return GetNode().GetCollisionModel().IntersectRay(GetLocalPickRay());
}

void cGameButtonBase::PlaySound(const std::string& sound) const
{
    // An empty sound name plays nothing.
    if (!sound.empty() && cSceneManager::IsCreated())
        GetSceneManager()->GetSound().PlaySound(sound, false, 0.0f, 1.0f);
}

bool cGameButtonBase::ProcessInput()
{
    // A faded-out button keeps its state until it shows again.
    if (GetWorldAlpha() <= kInvisibleAlpha)
    {
        // The base walk still runs, so the children get their input while the hover and press
        // flags stay frozen.
        cGameObject::OnInput();
        return false;
    }
    const bool wasHovered = m_bHovered;
    const bool hit = IsHitByPickRay();
    if (hit != m_bHovered)
    {
        m_bHovered = hit;
        if (hit)
        {
            PlaySound(m_selectSound);
            FireEntry(*m_pOnMouseOver);
        }
        else
        {
            FireEntry(*m_pOnMouseOut);
            // Leaving ends the pressed look, but m_bPressBeganHere stays set: a release in this
            // same frame still clicks through wasHovered.
            m_bPressed = false;
        }
        if (!m_bPressed)
            RefreshVisuals();
    }
    // The base input walk runs after the hover events have fired and before the press edge is
    // examined.
    cGameObject::OnInput();
    if (m_bHovered && InputEdges::WasMousePressed(InputEdges::kLeftButton))
    {
        // A press edge while already pressed is silent but still fires "on_mouse_down".
        if (!m_bPressed)
            PlaySound(m_clickSound);
        FireEntry(*m_pOnMouseDown);
        m_bPressed = true;
        m_bPressBeganHere = true;
        RefreshVisuals();
        return false;
    }
    // With no release this frame, false lets the walk go on into the children.
    if (!InputEdges::WasMouseReleased(InputEdges::kLeftButton))
        return false;
    m_bPressed = false;
    RefreshVisuals();
    bool consumed = false;
    // wasHovered covers the frame in which the pointer leaves and releases together. A release a
    // frame later, off the button, only resets m_bPressBeganHere.
    if (m_bPressBeganHere && (m_bHovered || wasHovered))
    {
        Click();
        ReportClick(true);
        // Without scene services the click is still consumed through the return value.
        if (cSceneServices* services = cSceneServices::Get())
            services->SetClickConsumed(true);
        consumed = true;
    }
    m_bPressBeganHere = false;
    FireEntry(*m_pOnMouseUp);
    return consumed;
}

void cGameButtonBase::OnEnabledChanged()
{
    // A disabled button drops its hover, so the next hit after re-enabling fires "on_mouse_over"
    // again.
    if (!IsEnabled())
        m_bHovered = false;
    RefreshVisuals();
}

void cGameButtonBase::Click()
{
    FireEntry(*m_pOnClick);
}

void cGameButtonBase::ReadVariants()
{
    const std::string text = GetPropertyString("variants");
    // The accepted range is 1 to INT32_MAX; the message passed along says the button keeps its
    // variants.
    if (!text.empty())
        AcceptIntText({GetName(), "variants"}, text, {1, INT32_MAX}, "the button keeps its variants", m_variants);
}

void cGameButtonBase::FollowDebugBounds(cGameObject& object)
{
    if (!cSceneManager::IsCreated())
        return;
    const bool debugBounds = GetSceneManager()->GetDebugBounds();
    // Only debug modes 0 and 2 are switched; any other mode set on the object is left alone.
    if (debugBounds && object.GetDebugMode() == 0)
        object.SetDebugMode(kDebugBoxMode);
    else if (!debugBounds && object.GetDebugMode() == kDebugBoxMode)
        object.SetDebugMode(0);
}

void cGameButtonBase::Update(float dt)
{
    cGameObject::Update(dt);
    FollowDebugBounds(*this);
    // A hidden button postpones its one-time set-up until its first visible frame.
    if (m_bInitialised || !IsVisible())
        return;
    ReadVariants();
    m_bInitialised = true;
    ReportClick(false);
    RefreshVisuals();
}
