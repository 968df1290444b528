#pragma once

#include "engine/core/SingletoneBase.h"
#include "engine/scene/cSceneManager.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
