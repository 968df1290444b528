#pragma once

#include "engine/core/SingletoneBase.h"
#include "engine/scene/cSceneManager.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/NeighbourFakes.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh scene manager with a recording sound and scripted input, for tests of clickable kinds.
class ButtonSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        scene = GetSceneManager();
        scene->SetSound(&sound);
        input = std::make_unique<cFakeInput>();
    }
    void TearDown() override
    {
        input.reset();
        SingletoneBase::DestroyAll();
    }

    cSceneManager* scene = nullptr;
    cRecordingSound sound;
    std::unique_ptr<cFakeInput> input;
};
