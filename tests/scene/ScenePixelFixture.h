#pragma once

#include "engine/graphics/device/cCamera.h"
#include "engine/scene/cSceneManager.h"
#include "tests/graphics/GpuPixelTest.h"
#include "tests/graphics/models/ModelTestFixture.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

namespace scene_pixels {

// The logical screen in a 128 x 96 window: 8 logical units a pixel, y up as under the game's camera.
constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr uint32_t kRed = 0xffff0000u;
constexpr uint32_t kBlue = 0xff0000ffu;
constexpr uint32_t kBlack = 0xff000000u;

} // namespace scene_pixels

// Scenes drawn by the scene manager through the OpenGL device in a 128 x 96 window, with the textures
// "red.png" and "blue.png" and the screen camera as start-up makes it. Flat scenes are drawn in list order, as the
// 2-D camera objects draw them: no depth test.
class ScenePixelFixture : public GpuPixelTest, protected cTestResources
{
protected:
    ScenePixelFixture() : GpuPixelTest(scene_pixels::kWidth, scene_pixels::kHeight, scene_pixels::kWidth,
                                       scene_pixels::kHeight)
    {
    }
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(scene_pixels::kWidth, scene_pixels::kHeight, false)));
        AddTexture("red.png", scene_pixels::kRed);
        AddTexture("blue.png", scene_pixels::kBlue);
        cCamera& camera = cSceneManager::GetInstance()->GetScreenCamera();
        MakeDefaultGameCamera(camera);
        camera.SetDepthOverride(true, false);
    }
    // The scene's objects let go of their models before the test's resources go.
    void TearDown() override
    {
        if (cSceneManager::IsCreated())
        {
            cGameObject& root = cSceneManager::GetInstance()->GetRoot();
            while (root.GetChildren().Size() > 0)
                delete root.GetChildren()[root.GetChildren().Size() - 1];
        }
        Clear();
        GpuPixelTest::TearDown();
    }
};
