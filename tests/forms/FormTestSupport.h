#pragma once

#include "engine/core/SingletoneBase.h"
#include "engine/scene/cSceneManager.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>

// A drawable that knows only some animations: playing another name leaves it as it was, as a model without that
// animation does. `Finish` ends the animation that plays.
class cAnimationSet : public cRecordingDrawable
{
public:
    void PlayAnimation(const std::string& name) override
    {
        if (known.count(name))
            Start(name);
    }
    void Finish() { m_bPlaying = false; }

    std::set<std::string> known;
};

// A fresh scene manager with a recording sound service, torn down with every singleton.
class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        manager = GetSceneManager();
        manager->SetSound(&sound);
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    cSceneManager* manager = nullptr;
    cRecordingSound sound;
};

// A callback that runs a test's function with the argument it is invoked with.
class cTestFunctor : public cFunctor
{
public:
    explicit cTestFunctor(std::function<void(uintptr_t)> function) : m_function(std::move(function)) {}
    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(this); }
    uintptr_t GetMethod() const override { return 0; }
    int32_t Invoke(uintptr_t argument) override
    {
        m_function(argument);
        return 0;
    }

private:
    std::function<void(uintptr_t)> m_function;
};

inline cFunctorRef TestHandler(std::function<void(uintptr_t)> function)
{
    return cFunctorRef(new cTestFunctor(std::move(function)));
}
