/*
 * Runs the texture load tool against a temporary resource folder and checks three things: the
 * count it returns, its log on standard error, and the reference counts it leaves behind. The
 * fixture creates a 1024 x 768 device before each test. References reads a texture's count from
 * the registry, or -1 when the name is not registered.
 */
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/textures/TextureLoadTest.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class TextureLoadTool : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
    }
    static int References(const char* name)
    {
        cTextureResource* texture = GetTextureRegistry().Find(name);
        return texture ? texture->GetRefCount() : -1;
    }
    TempDir folder;
};

TEST_F(TextureLoadTool, EveryDeclaredTextureIsLoadedOnceAndLetGoAgain)
{
    // One real PNG and one text file under a .png name. Adding the folder registers both by name
    // without extension, each with no references yet.
    std::filesystem::copy_file(FM_SOURCE_DIR "/content/data/fonts/main_font_0.png", folder.Path() / "good.png");
    folder.Write("damaged.png", "not a picture at all");
    cResourceManager::GetInstance()->AddResourceFile(folder.Str());
    ASSERT_EQ(References("good"), 0);
    ASSERT_EQ(References("damaged"), 0);

    testing::internal::CaptureStderr();
    // The return value is the number of textures loaded. The damaged file fails with the decoder's
    // own message, and the summary counts 1 of 2.
    EXPECT_EQ(RunTextureLoadTest(), 1u);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("unknown image format"), std::string::npos) << "the loader says what failed";
    EXPECT_NE(log.find("1 of 2 textures loaded"), std::string::npos) << log;
    // Both counts are back at 0, so the tool releases everything it loaded.
    EXPECT_EQ(References("good"), 0) << "released again";
    EXPECT_EQ(References("damaged"), 0);
}

TEST_F(TextureLoadTool, WithoutTexturesNothingIsLoaded)
{
    EXPECT_EQ(RunTextureLoadTest(), 0u);
}

} // namespace
