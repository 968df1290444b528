/*
 * Lets tests make texture and model resources from bytes in memory and register them by name, as a
 * content source would, and supplies ModelTest, a recording-backend device fixture that mixes them
 * in. Add puts the bytes in a memory stream and has the resource manager make a resource of the
 * kind the extension names. It keeps the resource in m_resources and registers its name.
 * AddTexture and AddModel first encode a PNG or a scene file and then go through Add. TearDown
 * calls Clear before the graphics fixture's own teardown.
 */
#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/models/cSceneResource.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "tests/graphics/models/GSceneTestModels.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/graphics/textures/TestImages.h"

#include <memory>
#include <string>
#include <vector>

// Texture and model resources registered by name, as a content source would register them; unregistered and
// deleted again by Clear.
class cTestResources
{
public:
    cResource* Add(const std::string& extension, const std::string& name, const void* bytes, size_t size)
    {
        cResourceInfo info;
        auto* stream = new cMemoryStream();
        // An empty byte range writes nothing, so the stream stays empty.
        if (size)
            stream->Write(bytes, uint32_t(size));
        info.SetStream(stream);
        cResource* made = cResourceManager::GetInstance()->CreateResourceByExtension(extension, name, info);
        // The resource is owned here before its name is registered, so Clear can unregister and
        // delete it.
        m_resources.emplace_back(made);
        made->RegisterName();
        return made;
    }

    // A 4 x 4 PNG of one colour (0xAARRGGBB).
    cTextureResource* AddTexture(const std::string& name, uint32_t color = 0xffffffffu)
    {
        // Sixteen pixels of the one colour, laid out 4 x 4.
        const std::vector<uint8_t> png =
            test_images::Encode(test_images::eFileKind::Png, std::vector<uint32_t>(16, color), 4, 4);
        return static_cast<cTextureResource*>(Add("png", name, png.data(), png.size()));
    }

    cSceneResource* AddModel(const std::string& name, const ModelDescription& description)
    {
        const std::string bytes = gscene_test::FileOf(description);
        return static_cast<cSceneResource*>(Add("gscene", name, bytes.data(), bytes.size()));
    }

    void Clear()
    {
        // Names go first, while the resources still exist; clearing the unique_ptrs then deletes
        // them.
        for (auto& resource : m_resources)
            resource->UnregisterName();
        m_resources.clear();
    }

    // Owns every resource Add made, in the order they were added.
    std::vector<std::unique_ptr<cResource>> m_resources;
};

// A device on the recording backend with test resources.
class ModelTest : public GraphicsTest, protected cTestResources
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
    }
    void TearDown() override
    {
        Clear();
        GraphicsTest::TearDown();
    }
};
