#pragma once

#include "ParticleTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A recording device inside a frame under a camera, the scene manager, and particle objects built from scene XML.
// Derived fixtures register their kinds and resources before calling StartFrame.
class ParticleSceneTest : public GraphicsTest
{
protected:
    void StartDevice(uint32_t seed)
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
        SeedCosmeticRandom(seed);
        manager = GetSceneManager();
    }
    void StartFrame()
    {
        // Inside a frame, so the device checks every draw's range against the bound buffers; the camera is set after
        // the frame begins, since beginning a frame clears the current camera.
        m_pGraphics->BeginFrame();
        m_pGraphics->SetCurrentCamera(&camera);
    }
    void TearDown() override
    {
        m_pGraphics->EndFrame();
        m_pGraphics->SetCurrentCamera(nullptr);
        scene.reset();
        while (manager->GetRoot().GetChildren().Size() > 1)
            delete manager->GetRoot().GetChildren()[1];
        resources.Clear();
        GraphicsTest::TearDown();
    }

    cGameObject* Build(const std::string& xml)
    {
        cXmlDocument document;
        EXPECT_TRUE(document.ParseText(xml));
        scene = cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, "test"), "test");
        return manager->CreateObjectFromNode(&scene->GetRoot(), &manager->GetRoot());
    }

    cSceneManager* manager = nullptr;
    cResourceSet resources;
    std::unique_ptr<cCompiledScene> scene;
    cCamera camera;
};
