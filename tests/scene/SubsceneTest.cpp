/*
 * Tests cGameSubscene, which builds objects from a compiled scene under itself when its "scene"
 * property, or LoadScene, names a scene or a path into one. SetUp writes a small scene into a
 * temporary content folder and registers the folder with the resource manager. Each test then only
 * sets the property and reads back the direct children. The tests cover building the top level,
 * building the children of a nested node, repeated loads that add objects rather than replace
 * them, and names that resolve to nothing.
 */
#include "engine/core/resources/cResourceManager.h"
#include "engine/scene/objects/cGameSubscene.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The scene "parts" in a content folder: two top-level objects, a "panel" with three children (one of a kind
// nobody knows, one only for shader effects, one only without them) and a grandchild.
class SubsceneTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        m_dir.Write("data/parts.rscene", R"(<scene>
            <object name="sign"/>
            <object name="panel">
                <object name="left"><object name="inner"/></object>
                <rocket name="ship"/>
                <object name="glow" shader_req="must_be"/>
                <object name="flat" shader_req="must_not_be" visible="false"/>
            </object>
        </scene>)");
        // The folder holding parts.rscene is added so that the scene name "parts" can be found.
        cResourceManager::GetInstance()->AddResourceFile((m_dir.Path() / "data").string());
        m_pSub = dynamic_cast<cGameSubscene*>(m_pManager->CreateObject("subscene", "sub", &m_pManager->GetRoot()));
        ASSERT_NE(m_pSub, nullptr);
    }
    std::vector<std::string> ChildNames() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < m_pSub->GetChildren().Size(); ++i)
            names.push_back(m_pSub->GetChildren()[i]->GetName());
        return names;
    }

    TempDir m_dir;
    cGameSubscene* m_pSub = nullptr;
};

} // namespace

TEST_F(SubsceneTest, ASceneNameBuildsTheTopLevelObjectsOfThatScene)
{
    m_pSub->SetProperty("scene", "parts");
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"sign", "panel"}));
    EXPECT_NE(m_pSub->FindDescendant("inner"), nullptr) << "each child with its subtree";
    EXPECT_EQ(m_pSub->GetPropertyString("scene"), "") << "set only";
}

TEST_F(SubsceneTest, APathBuildsTheChildrenOfThatNodeAndSkipsUnknownKindsAndShaderOnlyNodes)
{
    testing::internal::CaptureStderr();
    m_pSub->SetProperty("scene", "parts/panel");
    const std::string log = testing::internal::GetCapturedStderr();
    // ship fails as an unknown kind and glow, marked must_be, is dropped. So of panel's four
    // children only left and flat remain, and flat is built even though it is hidden.
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"left", "flat"}));
    EXPECT_FALSE(m_pSub->FindChild("flat")->IsVisible()) << "the node's visible byte";
    EXPECT_NE(log.find("Create object failed: ship, rocket"), std::string::npos) << log;
    EXPECT_EQ(log.find("glow"), std::string::npos) << "a node for shader effects is skipped silently";

    // Setting it again adds another set; nothing is removed.
    m_pSub->SetProperty("scene", "parts/panel/left");
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"left", "flat", "inner"}));
}

TEST_F(SubsceneTest, AMissingSceneOrPathIsLoggedAndAddsNothing)
{
    // Covers an unknown scene, an unknown node in a known scene, a path through an unknown scene,
    // and an empty text. Each case logs the same message with the text and the object's name.
    for (const char* text : {"nowhere", "parts/nothing", "nowhere/panel", ""})
    {
        testing::internal::CaptureStderr();
        m_pSub->LoadScene(text);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("missing subscene: ") + text + " in object: sub"), std::string::npos)
            << text << ": " << log;
        EXPECT_EQ(m_pSub->GetChildren().Size(), 0u) << text;
    }
}
