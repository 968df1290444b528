#pragma once

#include "engine/core/xml/cXmlDocument.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"
#include "tests/graphics/models/ModelTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A scene compiled from its XML source text; null (with a failed expectation) when it does not parse.
inline std::unique_ptr<cCompiledScene> CompileSceneText(const std::string& xml, const std::string& name = "test")
{
    cXmlDocument document;
    EXPECT_TRUE(document.ParseText(xml)) << xml;
    std::unique_ptr<cCompiledScene> scene = cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, name), name);
    EXPECT_NE(scene, nullptr) << xml;
    return scene;
}

// The model "moves" with the track "slide": x follows the frame, 0 to 20.
inline ModelDescription SlideModel()
{
    ModelDescription d;
    d.motions.push_back(ModelMotion{"slide", {0.0f, 20.0f}, {{0, 0, 0}, {20, 0, 0}}, {}, {}, {}});
    return d;
}

// A recording device with models registered by name and the scene manager; scenes are built from source text
// under the manager's root.
class SceneModelTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Device()->EnableCallLog(true);
        m_pManager = cSceneManager::GetInstance();
    }
    // The objects let go of their models before the test's resources go.
    void TearDown() override
    {
        cGameObject& root = m_pManager->GetRoot();
        while (root.GetChildren().Size() > 0)
            delete root.GetChildren()[root.GetChildren().Size() - 1];
        ModelTest::TearDown();
    }

    cGameObject* Build(const std::string& xml)
    {
        m_scene = CompileSceneText(xml);
        if (!m_scene)
            return nullptr;
        cGameObject* built = m_pManager->CreateObjectFromNode(&m_scene->GetRoot(), &m_pManager->GetRoot());
        m_pManager->UpdateHierarchy(built);
        return built;
    }

    // The device calls of one kind since the log was last cleared.
    std::vector<cGpuCall> Calls(eGpuCall kind) const
    {
        std::vector<cGpuCall> found;
        for (const cGpuCall& c : Device()->GetCallLog())
            if (c.kind == kind)
                found.push_back(c);
        return found;
    }

    cSceneManager* m_pManager = nullptr;
    std::unique_ptr<cCompiledScene> m_scene;
};
