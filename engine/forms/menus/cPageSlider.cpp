/*
 * Shows a strip of pages by moving the container they share, only along the axis the mask keeps
 * (x, as it is set). OnInput passes to HandlePointer: a left press starts tracking, travel beyond
 * the drag threshold turns the tracking into a drag that shifts the container with the pointer,
 * and the release leads to ReleaseDecision, which picks a target page from the pull or a fling and
 * starts an animation. Update steps that animation, and OnPageArrived fires when it ends. Timed
 * samples of masked pointer motion feed the fling test, and the arrow keys reach GoToPage only
 * while nothing is tracked or animated.
 */
#include "engine/forms/menus/cPageSlider.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/geometry/cRay.h"
#include "engine/scene/cSceneServices.h"
#include "engine/scene/input/InputEdges.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {


float LengthSquared(const cVector3& v)
{
    return DotProduct(v, v);
}

double ApplicationTime()
{
    // With no application the clock stays at 0, so every sample shares one time and all of them
    // fall inside the motion window.
    return cWin32Application::IsCreated() ? cWin32Application::GetInstance()->GetTime() : 0.0;
}

} // namespace

cPageSlider::cPageSlider(std::string name, cGameObject* parent)
    : cGameForm(std::move(name), parent)
    , m_clock(ApplicationTime)
{
}

void cPageSlider::SetPages(const std::vector<cGameObject*>& pages)
{
    m_pages = pages;
    m_pContainer = m_pages.empty() ? nullptr : m_pages.front()->GetParent();
}

void cPageSlider::SetCurrentPage(int32_t index)
{
    if (index == m_currentPage)
        return;
    m_currentPage = index;
    OnPageChanged();
}

void cPageSlider::GoToPage(int32_t index, float duration)
{
    // GoToPage does nothing for the current page, an index off the list, a strip without a
    // container, or while a drag or a move is under way.
    if (index == m_currentPage || m_bTracking || m_bAnimating || !IsPageListed(index) || !HasStrip())
        return;
    // Going from page 0 at x=0 to page 1 at x=300 moves the container to its current translation
    // minus 300.
    const cVector3 end = GetTranslation() + Mask(PagePosition(m_currentPage) - PagePosition(index));
    if (duration > 0.0f)
        StartAnimation(end, duration, EASING_LINEAR);
    else
        SetTranslation(end);
    SetCurrentPage(index);
}

void cPageSlider::Show()
{
    cGameForm::Show();
    OnPageArrived();
}

void cPageSlider::Update(float dt)
{
    cGameForm::Update(dt);
    if (m_pContainer && m_bAnimating)
        StepAnimation(dt);
}

bool cPageSlider::OnInput()
{
    if (HasStrip())
        HandlePointer();
    return cGameForm::OnInput();
}

void cPageSlider::HandlePointer()
{
    const cVector3 pointer = CurrentPointer();
    // The press is checked before the animation test, so a press during a move grabs the strip and
    // BeginTracking stops the move where it is.
    if (InputEdges::WasMousePressed(InputEdges::kLeftButton) && !m_bTracking)
        BeginTracking(pointer);
    if (m_bAnimating)
        return;
    if (m_bTracking)
        Track(pointer);
    if (!m_bTracking && !m_bAnimating)
        HandleArrowKeys();
}

void cPageSlider::BeginTracking(const cVector3& pointer)
{
    m_samples.clear();
    m_carriedOffset = cVector3();
    if (m_bAnimating)
    {
        // What the interrupted move had still to travel: the release measures the pull from the move's end.
        m_carriedOffset = Mask(m_animationEnd - GetTranslation());
        m_bAnimating = false;
        m_bGrabbed = true;
    }
    m_pointerPosition = m_pressPosition = m_lastApplied = pointer;
    m_bTracking = true;
    m_bDragging = false;
    m_recentMotion = cVector3();
}

void cPageSlider::Track(const cVector3& pointer)
{
    if (!m_bDragging)
    {
        const cVector3 m = Mask(pointer - m_pressPosition);
        const bool moved = pointer.x != m_pressPosition.x || pointer.y != m_pressPosition.y;
        // With the pointer 25 units right of the press, 625 ≥ 400 starts the drag, and the press
        // point is reset to that position.
        if (m.x * m.x + m.y * m.y >= kDragThreshold * kDragThreshold && moved)
        {
            // The first threshold's worth of travel never moves the strip.
            m_bDragging = true;
            RecordSample(pointer);
            m_pointerPosition = m_pressPosition = m_lastApplied = pointer;
        }
    }
    // A button that is up while tracking ends the tracking, whether or not this frame saw the release edge: a
    // release missed while the form took no input would otherwise hold the strip (and the arrow keys) forever.
    if (!InputEdges::IsMouseDown(InputEdges::kLeftButton))
    {
        if (m_bGrabbed || m_bDragging)
            ReleaseDecision(pointer);
        m_bTracking = false;
        m_bGrabbed = false;
        return;
    }
    if (m_bDragging)
        m_pointerPosition = pointer;
    RecordSample(pointer);
    if (!m_bDragging)
        return;
    // Only the masked part of the pointer's travel since the last frame moves the strip, so
    // vertical motion is ignored.
    SetTranslation(GetTranslation() + Mask(m_pointerPosition - m_lastApplied));
    m_lastApplied = m_pointerPosition;
}

void cPageSlider::HandleArrowKeys()
{
    if (InputEdges::WasKeyPressed(kKeyRight))
        GoToPage(m_currentPage + 1, kStepDuration);
    if (InputEdges::WasKeyPressed(kKeyLeft))
        GoToPage(m_currentPage - 1, kStepDuration);
}

void cPageSlider::ReleaseDecision(const cVector3& pointer)
{
    RecordSample(pointer);
    m_recentMotion = SumRecentMotion(kMotionWindow);
    const bool isFling = LengthSquared(m_recentMotion) >= kFlingThreshold * kFlingThreshold;
    // How far the strip has been pulled away from where the current page sits.
    const cVector3 o = Mask(m_pointerPosition - m_pressPosition) - m_carriedOffset;
    // A release that has barely pulled the strip starts no animation.
    if (LengthSquared(o) < kSmallestReleaseOffset)
        return;
    // Pulling left moves the viewed point right: with pages 300 wide, current page 0 and o.x=-200,
    // the point is x=200, which is closer to page 1 at 300 than to page 0.
    int32_t target = NearestPage(PagePosition(m_currentPage) - o);
    if (isFling)
    {
        // With the x mask, leftward motion gives a positive side and so the next page; a fling
        // past either end is clamped, and the strip then snaps back.
        const float side = m_axisMask.y * m_recentMotion.y - m_axisMask.x * m_recentMotion.x;
        target = ClampPage(m_currentPage + (side < 0.0f ? -1 : 1));
    }
    const cVector3 t = GetTranslation();
    if (target == m_currentPage)
    {
        // Going back by o returns the strip to where the current page sat.
        StartAnimation(t - o, kSnapBackDuration, EASING_EASED);
        return;
    }
    const cVector3 d = Mask(PagePosition(m_currentPage) - PagePosition(target));
    SetCurrentPage(target);
    // The part already dragged is not timed again. Two pages at one place leave nothing to divide: the move ends
    // at the next update.
    const float dLength = d.Length();
    // A 300-unit step that has already been pulled 200 units takes (300-200)*0.3/300 = 0.1 s.
    const float total = dLength > 0.0f ? std::fabs((dLength - o.Length()) * kStepDuration / dLength) : 0.0f;
    StartAnimation(t + d - o, total, EASING_LINEAR);
}

void cPageSlider::RecordSample(const cVector3& pointer)
{
    // The displacement is measured from m_lastApplied; while dragging, Track moves that point only
    // after recording, so each sample is one frame's motion.
    m_samples.push_back({Mask(pointer - m_lastApplied), static_cast<float>(m_clock())});
    // At most 30 samples are kept; the oldest is dropped first.
    if (m_samples.size() > kSampleLimit)
        m_samples.pop_front();
}

cVector3 cPageSlider::SumRecentMotion(float window) const
{
    cVector3 sum;
    if (m_samples.empty())
        return sum;
    const float newest = m_samples.back().time;
    for (auto it = m_samples.rbegin(); it != m_samples.rend(); ++it)
    {
        // Only samples within 0.2 s of the newest are summed, walking back from the newest.
        if (newest - it->time > window)
            break;
        sum += it->displacement;
    }
    return sum;
}

int32_t cPageSlider::NearestPage(const cVector3& point) const
{
    float best = FLT_MAX;
    // With no pages the loop never runs, and ClampPage turns the current index into 0.
    int32_t result = m_currentPage;
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        const float s = LengthSquared(PagePosition(static_cast<int32_t>(i)) - point);
        if (s < best)
        {
            best = s;
            result = static_cast<int32_t>(i);
        }
    }
    return ClampPage(result);
}

bool cPageSlider::IsPageListed(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_pages.size());
}

bool cPageSlider::HasStrip() const
{
    // Pages handed over again, fewer than before, may leave the current index behind: nothing moves then.
    return m_pContainer && IsPageListed(m_currentPage);
}

int32_t cPageSlider::ClampPage(int32_t index) const
{
    // The floor of 0 keeps the upper bound non-negative for an empty list, as std::clamp needs its
    // low bound not above its high one.
    return std::clamp(index, 0, std::max(static_cast<int32_t>(m_pages.size()) - 1, 0));
}

void cPageSlider::StartAnimation(const cVector3& end, float total, int32_t easing)
{
    m_easing = easing;
    m_animationStart = GetTranslation();
    m_animationEnd = end;
    m_totalTime = m_remainingTime = total;
    m_bAnimating = true;
}

void cPageSlider::StepAnimation(float dt)
{
    if (m_easing == EASING_LINEAR)
        m_remainingTime -= dt;
    else
        m_remainingTime -= dt * std::max(m_remainingTime / m_totalTime, kEasingFloor);
    if (m_remainingTime > 0.0f)
    {
        // A linear move of total time 0 subtracts dt on its first step and jumps straight to the
        // end.
        const float done = 1.0f - m_remainingTime / m_totalTime;
        SetTranslation(m_animationStart + (m_animationEnd - m_animationStart) * done);
        return;
    }
    // The end is set exactly, so rounding in the steps cannot leave the strip off its page.
    SetTranslation(m_animationEnd);
    m_bAnimating = false;
    OnPageArrived();
}

cVector3 cPageSlider::Mask(const cVector3& v) const
{
    return {v.x * m_axisMask.x, v.y * m_axisMask.y, v.z * m_axisMask.z};
}

cVector3 cPageSlider::PagePosition(int32_t index) const
{
    // The index must be a listed page; the callers reach this only through HasStrip, IsPageListed
    // or a loop over the pages.
    return m_pages[static_cast<size_t>(index)]->GetNode().GetLocalMatrix().GetTranslation();
}

cVector3 cPageSlider::GetTranslation() const
{
    // A container is needed; the callers reach this only with one set.
    return m_pContainer->GetNode().GetLocalMatrix().GetTranslation();
}

void cPageSlider::SetTranslation(const cVector3& t)
{
    m_pContainer->GetNode().SetPosition(t);
}

cVector3 cPageSlider::CurrentPointer() const
{
    const cSceneServices* scene = cSceneServices::Get();
    // Without scene services the pointer is taken as the origin.
    return scene ? scene->GetPickRay().m_origin : cVector3();
}
