/*
 * Builds the pieces scene tests put around cGameObject: flat bounding boxes, a cSceneServices
 * implementation, a cGameObject subclass that logs each update and input visit by name, and a
 * cDrawable that keeps animation state in plain fields and lists the other calls it receives.
 * Constructing a cFakeScene installs it and destroying it uninstalls it, so its lifetime bounds
 * the span in which objects reach it. cProbe writes through a log pointer the test owns, so that
 * vector must outlive the probe.
 */
#pragma once

#include "engine/scene/cDetachedDeletions.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneServices.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The box (x0, y0) .. (x1, y1) at z 0, as flat objects of a screen have.
inline cBoundingBox FlatBox(float x0, float y0, float x1, float y1)
{
    cBoundingBox box;
    // Both corners share z 0, so the box has no depth; FlatBox(0, 0, 100, 50) spans x 0..100 and y
    // 0..50.
    box.SetFromPoints(cVector3(x0, y0, 0.0f), cVector3(x1, y1, 0.0f));
    return box;
}

// The scene side of the objects, as the scene manager will provide it: a lock, a modal stack, a click mark and the
// detached deletions. Installed for the life of the test.
class cFakeScene : public cSceneServices
{
public:
    cFakeScene() { Install(this); }
    ~cFakeScene() override { Uninstall(this); }

    std::recursive_mutex& GetLock() override { return m_lock; }
    void SetModal(cGameObject* object, bool on) override
    {
        // Removing first keeps each object in the stack at most once. Turning on an object already
        // present moves it to the back, which makes it the top.
        m_modal.erase(std::remove(m_modal.begin(), m_modal.end(), object), m_modal.end());
        if (on)
            m_modal.push_back(object);
    }
    // The top is the object most recently turned on; nullptr when the stack is empty.
    cGameObject* GetModalTop() const override { return m_modal.empty() ? nullptr : m_modal.back(); }
    bool IsClickConsumed() const override { return m_bClickConsumed; }
    void SetClickConsumed(bool consumed) override { m_bClickConsumed = consumed; }
    const cRay& GetPickRay() const override { return m_pickRay; }
    void SetPickRay(const cRay& ray) override { m_pickRay = ray; }
    void DeleteDetached(cGameObject* object) override { m_detached.Add(object); }
    void OnObjectDestroyed(cGameObject* object) override
    {
        // Records the object, then drops it from the modal stack and from the pending detached
        // deletions, so neither keeps a pointer to it.
        m_destroyed.push_back(object);
        SetModal(object, false);
        m_detached.Forget(object);
    }

    // Recursive, so a thread that already holds the lock may take it again.
    std::recursive_mutex m_lock;
    std::vector<cGameObject*> m_modal;
    bool m_bClickConsumed = false;
    cRay m_pickRay;
    cDetachedDeletions m_detached;
    // Objects reported destroyed, in the order of the reports.
    std::vector<cGameObject*> m_destroyed;
};

// An object that writes its name into a shared log when a walk reaches it, and runs a hook there.
class cProbe : public cGameObject
{
public:
    cProbe(std::string name, cGameObject* parent, std::vector<std::string>* log)
        : cGameObject(std::move(name), parent)
        , m_pLog(log)
    {
    }

    void Update(float dt) override
    {
        // The name is logged before the hook and the base call, so the log shows this object ahead
        // of anything either of them logs.
        m_pLog->push_back(GetName());
        RunHook(m_onUpdate);
        cGameObject::Update(dt);
    }
    bool OnInput() override
    {
        m_pLog->push_back(GetName());
        RunHook(m_onInput);
        cGameObject::OnInput();
        // The base result is dropped; only m_bBlockChildren decides what this returns.
        return m_bBlockChildren;
    }
    void OnParentChanged() override { ++m_parentChanges; }

    // Runs a copy, so that a hook may replace or clear itself.
    static void RunHook(const std::function<void()>& hook)
    {
        if (!hook)
            return;
        // Without the copy, a hook that assigns to m_onUpdate or m_onInput would destroy the
        // function object while it is still running.
        const std::function<void()> copy = hook;
        copy();
    }

    std::vector<std::string>* m_pLog;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onInput;
    bool m_bBlockChildren = false;
    int m_parentChanges = 0;
};

// A drawable that plays one named animation and records what it was asked.
class cRecordingDrawable : public cDrawable
{
public:
    // Length and time read 0 until an animation has been started, whatever m_length and m_time
    // hold.
    float GetAnimationLength() override { return m_current.empty() ? 0.0f : m_length; }
    float GetAnimationTime() override { return m_current.empty() ? 0.0f : m_time; }
    void PlayAnimation(const std::string& name) override { Start(name); }
    // Plays again only if a name is current. StopAnimation keeps the name, so Resume after Stop
    // plays again.
    void ResumeAnimation() override { m_bPlaying = !m_current.empty(); }
    void PlayAnimationLoop(const std::string& name, bool loop) override
    {
        Start(name);
        m_bLoop = loop;
    }
    void SetAnimationTime(float seconds) override { m_time = seconds; }
    // Scales by m_length: 0.5 with the default length 2 sets m_time to 1.
    void SetAnimationTimeNormalized(float fraction) override { m_time = fraction * m_length; }
    void StopAnimation() override { m_bPlaying = false; }
    bool IsAnimationPlaying() override { return m_bPlaying; }
    bool IsAnimationPlayingByName(const std::string& name) override { return m_bPlaying && m_current == name; }
    bool IsCurrentAnimation(const std::string& name) override { return m_current == name; }
    std::string GetAnimationName() override { return m_current; }
    bool IsAnimationLooping() override { return m_bLoop; }
    void SetAnimationSpeed(const std::string& name, float speed) override
    {
        m_calls.push_back("speed " + name + " " + std::to_string(speed));
    }
    void Draw() override { m_calls.push_back("draw"); }
    void Update(float dt) override { m_calls.push_back("update " + std::to_string(dt)); }
    void UpdateObjectBounds() override {}
    void SetModel(const std::string& name) override { m_calls.push_back("model " + name); }
    void SetUvOffset(float, float) override {}
    void Prepare() override { m_calls.push_back("prepare"); }
    bool SetProperty(int32_t id, const std::string& text) override
    {
        // Only the id in m_answeredId is accepted. Any other id returns false and leaves
        // m_answeredText unchanged.
        if (id != m_answeredId)
            return false;
        m_answeredText = text;
        return true;
    }
    bool GetProperty(int32_t id, std::string& text) override
    {
        if (id != m_answeredId)
            return false;
        // Hands back the last text SetProperty stored for that id; for other ids `text` is left
        // untouched.
        text = m_answeredText;
        return true;
    }

    void Start(const std::string& name)
    {
        // Both PlayAnimation and PlayAnimationLoop go through here and restart at time 0. Only
        // PlayAnimationLoop changes m_bLoop.
        m_current = name;
        m_bPlaying = true;
        m_time = 0.0f;
    }

    std::string m_current;
    bool m_bPlaying = false;
    bool m_bLoop = false;
    float m_length = 2.0f;
    float m_time = 0.0f;
    int32_t m_answeredId = -1;
    std::string m_answeredText;
    // Draw, update, model, prepare and speed calls in arrival order, with their arguments as text.
    std::vector<std::string> m_calls;
};
