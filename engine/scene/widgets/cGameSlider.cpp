#include "engine/scene/widgets/cGameSlider.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/cLogger.h"
#include "engine/core/geometry/cRay.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/input/PointerOver.h"

namespace {

const std::string kFill = "fill";

cVector3 Size(const cBoundingBox& box)
{
    return box.m_max - box.m_min;
}

// The distance clamped to a travel of that length, which must be positive.
float Clamped(float distance, float length)
{
    return distance < 0.0f ? 0.0f : (distance > length ? length : distance);
}

// A part's box in the slider's axes: the track where it lies, the knob's extent around its own origin. For parts
// modelled in place (identity matrices) this is their own box; parts made of a scaled or moved shape measure as
// they show.
cBoundingBox BoxInParent(cGameObject& part, bool withPlacement)
{
    cMatrix matrix = part.GetNode().GetLocalMatrix();
    if (!withPlacement)
        matrix.SetTranslation(cVector3(0.0f, 0.0f, 0.0f));
    cBoundingBox box = part.GetNode().GetLocalBox();
    box.Transform(matrix);
    return box;
}

} // namespace

cGameSlider::cGameSlider(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_pOnChange(&GetEventEntry("on_change"))
    , m_drawable(false)
{
    SetDrawable(&m_drawable);
    cPropertyMap& properties = GetProperties();
    properties.BindBool("vertical", &m_bVertical);
    properties.AddBinder<cIntText>("min", this, nullptr, &cGameSlider::SetMin);
    properties.AddBinder<cIntText>("max", this, nullptr, &cGameSlider::SetMax);
    properties.AddBinder<cIntText>("cur", this, &cGameSlider::GetValue, &cGameSlider::SetValue);
}

cGameSlider::~cGameSlider()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGameSlider::SetMin(const int32_t& value)
{
    m_min = value;
    SetValue(m_cur);
}

void cGameSlider::SetMax(const int32_t& value)
{
    m_max = value;
    SetValue(m_cur);
}

void cGameSlider::OnLoaded()
{
    PrepareTree();
    m_pButton = FindChildByProperty("object", "button");
    m_pTracker = FindChildByProperty("object", "tracker");
    m_trackerBox = GetNode().GetLocalBox();
    if (m_pTracker)
        m_trackerBox = BoxInParent(*m_pTracker, true);
    else
        LOG_INFO("cGameSlider: Tracker object not found, check the model");
    cBoundingBox knobBox = m_trackerBox;
    if (m_pButton)
        knobBox = BoxInParent(*m_pButton, false);
    else
        LOG_INFO("cGameSlider: Button object not found, check the model");
    const cVector3 track = Size(m_trackerBox);
    const cVector3 knob = Size(knobBox);
    m_origin = m_trackerBox.m_min + knobBox.m_max;
    m_travel = cVector3(track.x - knob.x * 0.5f, track.y - knob.y * 0.5f, track.z);
    PlayMotion(kFill);
    StopMotionByName(kFill);
    PlayAnimation(kFill);
    StopAnimationByName(kFill);
    // A value given by the scene was set before the knob was known: show it now, without an event.
    const float fraction = Fraction();
    PlaceKnob(fraction);
    PlaceFill(fraction);
}

float cGameSlider::Fraction() const
{
    if (m_max == m_min)
        return 0.0f;
    return float(double(int64_t(m_cur) - m_min) / double(int64_t(m_max) - m_min));
}

void cGameSlider::SetValue(int32_t value)
{
    if (value < m_min)
        value = m_min;
    else if (value > m_max)
        value = m_max;
    m_cur = value;
    const float fraction = Fraction();
    PlaceKnob(fraction);
    if (!m_bInChange)
    {
        m_bInChange = true;
        FireEntry(*m_pOnChange);
        m_bInChange = false;
    }
    // A handler may have set another value meanwhile: the fill shows the value the slider holds.
    PlaceFill(Fraction());
}

void cGameSlider::PlaceKnob(float fraction)
{
    if (!m_pButton)
        return;
    const cVector3 offset = m_bVertical ? cVector3(-0.0f, -(m_travel.y * fraction), -0.0f)
                                        : cVector3(m_travel.x * fraction, 0.0f, 0.0f);
    cSceneNode& knob = m_pButton->GetNode();
    // The knob moves by the difference, so any other placement it has stays.
    knob.SetLocalMatrix(knob.GetLocalMatrix() * MakeTranslationMatrix(offset - m_knobOffset));
    m_knobOffset = offset;
}

void cGameSlider::PlaceFill(float fraction)
{
    SetMotionTimeByName(kFill, fraction);
    SetAnimationTimeNormalizedByName(kFill, fraction);
}

bool cGameSlider::OnInput()
{
    cGameObject::OnInput();
    if (InputEdges::IsMouseDown(InputEdges::kLeftButton) && m_bGrabbed)
    {
        Drag();
        return false;
    }
    const bool grabbed = m_pButton && IsPointerOver(*m_pButton);
    if (grabbed != m_bGrabbed)
    {
        m_bGrabbed = grabbed;
        // While the pointer is over the knob no other object takes the input.
        SetModal(grabbed);
    }
    return false;
}

int32_t cGameSlider::ValueAt(const cVector3& point) const
{
    const float travel = m_bVertical ? m_travel.y : m_travel.x;
    // A knob as long as its track has nowhere to go.
    if (!(travel > 0.0f))
        return m_min;
    const double range = double(int64_t(m_max) - int64_t(m_min));
    double steps = 0.0;
    if (m_bVertical)
        steps = (1.0f - Clamped(point.y - m_origin.y, travel) / travel) * range;
    else
        steps = Clamped(point.x - m_origin.x, travel) * range / travel;
    return int32_t(int64_t(m_min) + int64_t(steps));
}

void cGameSlider::Drag()
{
    const int32_t value = ValueAt(GetLocalPickRay().m_origin);
    if (value != m_cur)
        SetValue(value);
}
