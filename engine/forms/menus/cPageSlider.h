#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/forms/cGameForm.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A form that shows one page of a horizontal strip of pages at a time. The pages sit side by side under one
// container object; the slider never moves a page, it moves the container (the translation of its local matrix)
// and animates every move. The player drags the strip, flicks it (a release that moved at least half the drag
// threshold within the last 0.2 s moves exactly one page) or steps with the left and right arrow keys.
//
// Only the left mouse button counts, and no picking is done: a press anywhere counts while the form receives
// input. The pointer is the origin of the scene's pick ray, which under the screen camera is the mouse point in
// scene units. The current page changes when a move starts, not when it arrives. Main thread only.
class cPageSlider : public cGameForm
{
public:
    // Seconds on the application clock; tests replace it.
    using tClock = std::function<double()>;

    static constexpr float kStepDuration = 0.3f;
    static constexpr float kSnapBackDuration = kStepDuration * 0.5f;
    static constexpr float kDragThreshold = 20.0f;
    static constexpr float kFlingThreshold = kDragThreshold * 0.5f;
    static constexpr float kMotionWindow = 0.2f;
    static constexpr size_t kSampleLimit = 30;
    static constexpr float kEasingFloor = 0.05f;
    static constexpr float kSmallestReleaseOffset = 0.0001f;
    static constexpr int kKeyRight = 0xCD;
    static constexpr int kKeyLeft = 0xCB;

    enum eEasing : int32_t
    {
        EASING_LINEAR = 0,
        EASING_EASED = 1,
    };

    explicit cPageSlider(std::string name, cGameObject* parent = nullptr);

    // Drag and arrow-key handling (with a container), then the scene object's own input, whose result it returns.
    bool OnInput() override;
    // The form's update, then one step of the running animation.
    void Update(float dt) override;
    // The form's Show, then OnPageArrived.
    void Show() override;

    // Called when an animation reaches its end and at the end of Show.
    virtual void OnPageArrived() {}
    // Called by SetCurrentPage when the index changes.
    virtual void OnPageChanged() {}

    // The pages (not owned); the container becomes the first page's parent, or none. Nothing moves.
    void SetPages(const std::vector<cGameObject*>& pages);
    // Moves the strip so that the page takes the current page's place: animated over `duration` seconds, or at
    // once when it is not positive. Ignored for the current page, an index out of range, while the button is
    // held and while a move runs.
    void GoToPage(int32_t index, float duration);
    void SetCurrentPage(int32_t index);

    int32_t GetCurrentPage() const { return m_currentPage; }
    size_t GetPageCount() const { return m_pages.size(); }
    cGameObject* GetContainer() const { return m_pContainer; }
    bool IsAnimating() const { return m_bAnimating; }
    bool IsTracking() const { return m_bTracking; }
    bool IsDragging() const { return m_bDragging; }
    int32_t GetEasing() const { return m_easing; }
    float GetTotalTime() const { return m_totalTime; }
    void SetClock(tClock clock) { m_clock = std::move(clock); }

private:
    struct sSample
    {
        cVector3 displacement;
        float time = 0.0f;
    };

    void HandlePointer();
    void BeginTracking(const cVector3& pointer);
    void Track(const cVector3& pointer);
    void HandleArrowKeys();
    void ReleaseDecision(const cVector3& pointer);
    void RecordSample(const cVector3& pointer);
    cVector3 SumRecentMotion(float window) const;
    int32_t NearestPage(const cVector3& point) const;
    int32_t ClampPage(int32_t index) const;
    bool IsPageListed(int32_t index) const;
    // A container and a current page among the pages.
    bool HasStrip() const;
    void StartAnimation(const cVector3& end, float total, int32_t easing);
    void StepAnimation(float dt);

    cVector3 Mask(const cVector3& v) const;
    cVector3 PagePosition(int32_t index) const;
    cVector3 GetTranslation() const;
    void SetTranslation(const cVector3& t);
    cVector3 CurrentPointer() const;

    std::vector<cGameObject*> m_pages;
    std::deque<sSample> m_samples;
    cGameObject* m_pContainer = nullptr;
    bool m_bAnimating = false;
    bool m_bTracking = false;
    bool m_bGrabbed = false;
    bool m_bDragging = false;
    float m_remainingTime = 0.0f;
    float m_totalTime = 0.0f;
    int32_t m_easing = EASING_LINEAR;
    cVector3 m_recentMotion;
    cVector3 m_pointerPosition;
    cVector3 m_axisMask{1.0f, 0.0f, 0.0f};
    int32_t m_currentPage = 0;
    cVector3 m_pressPosition;
    cVector3 m_lastApplied;
    cVector3 m_animationStart;
    cVector3 m_animationEnd;
    cVector3 m_carriedOffset;
    tClock m_clock;
};
