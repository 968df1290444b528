#pragma once

#include "engine/forms/loading/cLoadingScreen.h"
#include "tests/forms/FormTestSupport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// A loading screen of `stageCount` stages, each reporting its share of the progress; the last one sets the done
// flag. Each stage may run an extra piece of work (what a start screen builds). It never pauses, and its
// progress animation "loading" is the drawable of its child "bar" (two seconds long unless changed).
class cTestLoadingScreen : public cLoadingScreen
{
public:
    cTestLoadingScreen(cGameObject* parent, int stageCount) : cLoadingScreen(parent), m_stageCount(stageCount)
    {
        SetPause(nullptr);
        bar = new cGameObject("bar", this);
        bar->SetDrawable(&drawable);
        drawable.known.insert(kProgressAnimation);
        GetEventEntry("on_complete") = MakeFunctor(this, &cTestLoadingScreen::OnComplete);
    }
    ~cTestLoadingScreen() override
    {
        // The thread may still run a stage that reads these members.
        Stop();
        bar->SetDrawable(nullptr);
        if (pDestroyed)
            *pDestroyed = true;
    }

    // The share of the work done after the next stage, when the test wants to set it itself.
    void ReportProgress(float progress) { SetStageProgress(progress); }

    std::atomic<int> stagesRun{0};
    int loadedCalls = 0;
    int completeCalls = 0;
    std::function<void(int)> work;
    cAnimationSet drawable;
    cGameObject* bar = nullptr;
    bool* pDestroyed = nullptr;
    // Set by the loading thread once its loop has ended: after that no stage can run.
    std::atomic<bool>* pThreadEnded = nullptr;

protected:
    void LoadStage() override
    {
        const int stage = ++stagesRun;
        if (work)
            work(stage);
        SetStageProgress(float(stage) / float(m_stageCount));
        if (stage == m_stageCount)
            SetDone();
    }
    void OnLoaded() override { ++loadedCalls; }
    void OnExit() override
    {
        if (pThreadEnded)
            *pThreadEnded = true;
    }

private:
    void OnComplete(cGameObject*) { ++completeCalls; }

    int m_stageCount;
};
