/*
 * Checks that scene lights under the manager's root claim device lights, at most four per frame in
 * creation order among those collected, and that they follow their object's world position and set
 * diffuse colour. It also checks that 2D water steps its bump matrix over a grid of animation
 * frames. A light-fixture frame runs Update with zero time and then Render; after it, each light's
 * device index shows whether it holds a device light. The water fixture creates its object on
 * first use and reuses it afterwards.
 */
#include "engine/graphics/device/cLight.h"
#include "engine/scene/objects/cGameSceneLight.h"
#include "engine/scene/objects/cGameWater2D.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Scene lights made by kind name under the scene's root; frames run the scene's update and render.
class SceneLightTest : public SceneModelTest
{
protected:
    // Created by kind name, so the light also joins the manager's scene-light list as well as
    // m_lights.
    cGameSceneLight& AddLight(const std::string& name)
    {
        auto* light = dynamic_cast<cGameSceneLight*>(m_pManager->CreateObject("scene_light", name, &m_pManager->GetRoot()));
        EXPECT_NE(light, nullptr);
        m_lights.push_back(light);
        return *light;
    }
    // Lights get device lights only through a frame; before the first one every index is negative.
    void Frame()
    {
        m_pManager->Update(0.0f);
        m_pManager->Render();
    }
    // Which of the lights hold a device light, in creation order.
    std::vector<bool> Lit() const
    {
        std::vector<bool> lit;
        for (const cGameSceneLight* light : m_lights)
            lit.push_back(light->GetLight().GetIndex() >= 0);
        return lit;
    }

    std::vector<cGameSceneLight*> m_lights;
};

} // namespace

TEST_F(SceneLightTest, TheFirstFourCollectedLightsInCreationOrderLightTheFrame)
{
    for (int i = 0; i < 5; ++i)
        AddLight("light " + std::to_string(i));
    EXPECT_EQ(m_pManager->GetSceneLights().GetCount(), 5u);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false, false})) << "nothing before the first frame";
    Frame();
    // Five are collected but only four device lights go out, so the last created stays off.
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(cLight::GetEnabledCount(), 4u);

    // A hidden light goes off at the next frame and the fifth takes its place.
    m_lights[1]->SetVisible(false);
    Frame();
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, true, true, true}));

    // A light shown again while a later one goes gets the freed device light in the same frame.
    m_lights[1]->SetVisible(true);
    m_lights[4]->SetVisible(false);
    Frame();
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, true, false}));

    // Faded out or marked no-draw: not collected, so off.
    m_lights[0]->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.0f));
    // Lights 0 (alpha 0) and 2 drop out, leaving 1 and 3 lit; the freed slots stay unused because
    // light 4 is still hidden.
    m_lights[2]->SetFlag(cGameObject::FLAG_NO_DRAW, true);
    Frame();
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false, true, false}));

    // Of the two lit lights, 1 and 3, deleting 3 leaves only light 1 enabled.
    delete m_lights[3];
    m_lights.erase(m_lights.begin() + 3);
    EXPECT_EQ(m_pManager->GetSceneLights().GetCount(), 4u);
    EXPECT_EQ(cLight::GetEnabledCount(), 1u) << "a destroyed light switches itself off";
}

TEST_F(SceneLightTest, ALightFollowsItsObjectAndTakesItsDiffuseColour)
{
    cGameObject* holder = m_pManager->CreateObject("object", "holder", &m_pManager->GetRoot());
    // Placed under a plain object, so its world position combines both nodes.
    auto* light = dynamic_cast<cGameSceneLight*>(m_pManager->CreateObject("scene_light", "lamp", holder));
    ASSERT_NE(light, nullptr);
    // Read before any frame: the light's starting values, a point light with zero diffuse alpha.
    const D3DLIGHT9& before = light->GetLight().GetLight();
    EXPECT_EQ(before.Type, D3DLIGHT_POINT);
    EXPECT_FLOAT_EQ(before.Position.x, 512.0f);
    EXPECT_FLOAT_EQ(before.Position.z, -600.0f);
    EXPECT_FLOAT_EQ(before.Direction.z, 1.0f);
    EXPECT_FLOAT_EQ(before.Ambient.r, 0.1f);
    EXPECT_FLOAT_EQ(before.Diffuse.a, 0.0f);

    light->SetProperty("diffuse", "0.5 0.25 1");
    EXPECT_EQ(light->GetPropertyString("diffuse"), "") << "set only";
    holder->GetNode().SetPosition(cVector3(10.0f, 20.0f, 30.0f));
    light->GetNode().SetPosition(cVector3(1.0f, 2.0f, 3.0f));
    m_pManager->Update(0.0f);
    m_pManager->Render();
    const D3DLIGHT9& placed = light->GetLight().GetLight();
    // Holder (10, 20, 30) plus local (1, 2, 3) gives (11, 22, 33).
    EXPECT_FLOAT_EQ(placed.Position.x, 11.0f);
    EXPECT_FLOAT_EQ(placed.Position.y, 22.0f);
    EXPECT_FLOAT_EQ(placed.Position.z, 33.0f);
    EXPECT_FLOAT_EQ(placed.Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(placed.Diffuse.g, 0.25f);
    EXPECT_FLOAT_EQ(placed.Diffuse.a, 1.0f);
    // The single light must have been switched on exactly once across the whole call log.
    size_t sent = 0;
    for (const cGpuCall& c : Device()->GetCallLog())
        sent += c.kind == eGpuCall::LightEnable && c.b != 0;
    EXPECT_EQ(sent, 1u);
}

namespace {

class Water2DTest : public SceneModelTest
{
protected:
    cGameWater2D& Water()
    {
        if (!m_pWater)
            m_pWater = dynamic_cast<cGameWater2D*>(m_pManager->CreateObject("water2d", "sea", &m_pManager->GetRoot()));
        return *m_pWater;
    }

    cGameWater2D* m_pWater = nullptr;
};

} // namespace

TEST_F(Water2DTest, TheBumpMatrixStepsOverTheGridOfFramesAndRestartsAfterOnePass)
{
    ASSERT_NE(&Water(), nullptr);
    EXPECT_STREQ(Water().GetTypeName(), "water2d");
    struct cStep
    {
        float dt;
        float time;
        float column, row; // of the shown frame, in cells
    };
    // 60 frames, 8 a line, 2 seconds a pass: 30 frames a second.
    const cStep steps[] = {
        {1.0f, 1.0f, 6, 3},       // frame 30
        {0.5f, 1.5f, 5, 5},       // frame 45
        {0.25f, 1.75f, 4, 6},     // frame 52
        {0.25f, 0.0f, 0, 0},      // a whole pass: back to frame 0
        {0.125f, 0.125f, 3, 0},   // frame 3
    };
    // Time accumulates to 1, 1.5, 1.75, then 2.0, a whole pass that wraps to 0, then 0.125. For
    // example, 1.75 s at 30 a second is frame 52.5, taken as 52: column 52 mod 8 = 4, row 52 / 8 =
    // 6.
    for (const cStep& s : steps)
    {
        Water().Update(s.dt);
        const cMatrix& m = Water().GetBumpMatrix();
        EXPECT_NEAR(Water().GetTime(), s.time, 1e-5f);
        // Each cell spans an eighth of the texture on both axes; the offset is column/8 and row/8.
        EXPECT_FLOAT_EQ(m.m[0][0], 0.125f);
        EXPECT_FLOAT_EQ(m.m[1][1], 0.125f);
        EXPECT_FLOAT_EQ(m.m[2][0], s.column / 8.0f) << "at " << s.time;
        EXPECT_FLOAT_EQ(m.m[2][1], s.row / 8.0f) << "at " << s.time;
    }
}

TEST_F(Water2DTest, AGridWithoutCellsOrAPassWithoutTimeLeavesTheMatrixAlone)
{
    const std::pair<const char*, const char*> settings[] = {
        {"frames_per_line", "0"}, {"speed", "0"}, {"frames_per_line", "-2"}, {"speed", "nan"}, {"speed", "-inf"}};
    for (const auto& [name, value] : settings)
    {
        // A fresh object for each case, so one unusable value does not carry into the next.
        cGameWater2D water("pond");
        water.SetProperty("frames", "16");
        water.SetProperty(name, value);
        water.Update(0.7f);
        EXPECT_EQ(water.GetBumpMatrix().m[0][0], 1.0f) << name << " " << value;
        EXPECT_EQ(water.GetBumpMatrix().m[2][0], 0.0f) << name << " " << value;
    }
    // Properties read back; a model without an effect still runs its time.
    cGameWater2D water("lake");
    water.SetProperty("speed", "4");
    water.SetProperty("frames", "16");
    water.SetProperty("frames_per_line", "4");
    EXPECT_EQ(water.GetPropertyString("frames_per_line"), "4");
    // Frame 8 after 2 seconds means 4 frames a second, so a 16-frame pass takes 4 s and time 2 is
    // not wrapped. With 4 a line, frame 8 is column 0, row 2, giving an offset of 2/4 = 0.5.
    water.Update(2.0f);
    EXPECT_FLOAT_EQ(water.GetTime(), 2.0f);
    EXPECT_FLOAT_EQ(water.GetBumpMatrix().m[2][1], 0.5f) << "frame 8: row 2 of 4";
}
