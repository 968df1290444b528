#pragma once

#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "tests/graphics/GpuPixelTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game's shipped scenes drawn by the scene manager through the OpenGL device in a window of the test's size (the
// desktop just as large), under the screen camera as start-up makes it and so with the depth test on: the content's
// data and English folders, their texts and the fonts the scenes name. A subclass registers the object kinds of its
// scenes in RegisterKinds, which runs once the scene manager exists and before the content is opened.
class ShippedScenePixelTest : public GpuPixelTest
{
protected:
    ShippedScenePixelTest(int width, int height) : GpuPixelTest(width, height, width, height), m_size{width, height} {}

    virtual void RegisterKinds(cSceneManager&) {}

    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(m_size[0], m_size[1], false)));
        cSceneManager* manager = cSceneManager::GetInstance();
        RegisterKinds(*manager);
        const std::string content = std::string(FM_SOURCE_DIR) + "/content/";
        cResourceManager::GetInstance()->AddResourceFile(content + "data");
        cResourceManager::GetInstance()->AddResourceFile(content + "localization.en");
        ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
        for (int32_t font : {0, 29, 31})
            ASSERT_EQ(CreateGraphicsText()->AddFont(font, "main_font"), font);
        MakeDefaultGameCamera(manager->GetScreenCamera());
    }
    // The scene's objects let go of their models before the graphics go.
    void TearDown() override
    {
        cGameObject& root = cSceneManager::GetInstance()->GetRoot();
        while (root.GetChildren().Size() > 0)
            delete root.GetChildren()[root.GetChildren().Size() - 1];
        GpuPixelTest::TearDown();
    }

    // The shipped scene of that name built under the parent; null (and a failure) when it is missing.
    cGameObject* BuildShipped(const std::string& name, cGameObject* parent)
    {
        m_handles.emplace_back(name);
        const cSceneTreeHandle& handle = m_handles.back();
        EXPECT_TRUE(handle && handle->GetScene()) << name;
        if (!handle || !handle->GetScene())
            return nullptr;
        return cSceneManager::GetInstance()->CreateObjectFromNode(&handle->GetScene()->GetRoot(), parent);
    }
    // One frame of the whole scene; the window's pixels of the rows from `top` to `bottom` (window pixels, counted
    // from the top) and the columns from `left` to `right`, colour only.
    std::vector<uint32_t> DrawAndRead(int left, int top, int right, int bottom)
    {
        cSceneManager* manager = cSceneManager::GetInstance();
        manager->UpdateHierarchy(&manager->GetRoot());
        m_pGraphics->BeginFrame();
        manager->Render();
        std::vector<uint32_t> pixels;
        for (int y = top; y <= bottom; ++y)
            for (uint32_t pixel : m_pWindow->ReadPixels(left, y, right - left + 1, 1))
                pixels.push_back(pixel & 0xffffffu);
        m_pGraphics->EndFrame();
        return pixels;
    }

private:
    int m_size[2];
    std::vector<cSceneTreeHandle> m_handles;
};
