/*
 * Checks where a particle system starts its particles, depending on its mode and on its parent. In
 * "parent" mode under a geometry object, the system takes the parent's mesh as its emission
 * surface and spreads each burst across it. In its own mode, or under a parent with no drawable,
 * the surface stays null and every particle starts at the object's position. SetUp registers a
 * unit quad model and a "sparks" effect that emits eight particles every 0.1 s. Burst builds the
 * scene and drives its drawable until one burst exists.
 */
#include "PsysTestSupport.h"

#include "engine/core/Random.h"
#include "engine/particles/cGamePSystem.h"
#include "engine/particles/cParticle.h"
#include "engine/particles/cParticleSystem.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using gscene_test::Quad;

namespace {

// A "psystem" under a "geometry" object whose model is the unit quad (-0.5 .. 0.5 in x and y).
class ParticleParentSurfaceTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        // A fixed seed makes the random spawn positions repeat from run to run.
        SeedCosmeticRandom(5);
        RegisterParticleKinds();
        ModelDescription quad;
        quad.meshes.push_back(Quad("dummy", {}));
        AddModel("tile", quad);
        // The effect is registered under kind "psys" and name "sparks", which is the name the
        // scenes' particles="sparks" attribute looks up.
        const std::string effect = PsysBytes(SimpleEffect(8, 0.1f, 10.0f));
        Add("psys", "sparks", effect.data(), effect.size());
    }

    // Builds the scene, plays "loop" and runs two updates (the first is skipped): one burst of eight.
    cParticleSystem& Burst(const std::string& xml)
    {
        cGameObject* built = Build(xml);
        // EXPECT is used here rather than ASSERT because gtest's ASSERT macros can only appear in
        // functions that return void.
        EXPECT_NE(built, nullptr);
        cGameObject* object = built->FindDescendant("fx");
        // A reference dynamic_cast throws std::bad_cast if "fx" is not a cGamePSystem.
        cParticleDrawable& drawable = dynamic_cast<cGamePSystem&>(*object).GetParticleDrawable();
        drawable.PlayAnimation("loop");
        drawable.Update(0.1f);
        drawable.Update(0.1f);
        return *drawable.GetParticleSystem();
    }
};

TEST_F(ParticleParentSurfaceTest, InParentModeParticlesStartSpreadOverTheParentGeometrysMesh)
{
    cParticleSystem& system = Burst(R"(<scene>
        <geometry name="base" model="tile" local="1 0 0 0 1 0 0 0 1 200 300 0">
            <psystem name="fx" particles="sparks" mode="parent"/>
        </geometry>
    </scene>)");
    ASSERT_NE(system.GetSurface(), nullptr);
    // The bounds are the mesh's own, in model space: min x is -0.5 even though the object stands
    // at x = 200.
    const cBoundingBox bounds = system.GetSurface()->GetBounds();
    EXPECT_NEAR(bounds.m_min.x, -0.5f, 1e-5f);
    EXPECT_NEAR(bounds.m_max.y, 0.5f, 1e-5f);
    ASSERT_EQ(system.GetParticles().size(), 8u);
    int offCentre = 0;
    for (const auto& particle : system.GetParticles())
    {
        // The parent's translation is the last three numbers of its local matrix (200 300 0), so
        // the offset is the particle's position on the quad.
        const cVector3 offset = particle->GetOrigin() - cVector3(200.0f, 300.0f, 0.0f);
        EXPECT_LE(std::fabs(offset.x), 0.5f + 1e-4f) << offset.x;
        EXPECT_LE(std::fabs(offset.y), 0.5f + 1e-4f) << offset.y;
        EXPECT_NEAR(offset.z, 0.0f, 1e-4f);
        // Only particles more than 0.001 from the quad's centre count as spread.
        offCentre += offset.Length() > 1e-3f ? 1 : 0;
    }
    // A ray that misses the mesh starts its particle at the centre; without the mesh every particle would.
    EXPECT_GT(offCentre, 0) << "the particles are spread over the quad, not stacked at its centre";
}

TEST_F(ParticleParentSurfaceTest, WithoutAParentMeshOrOutsideParentModeParticlesStartAtTheObject)
{
    const struct
    {
        const char* xml;
        const char* why;
    } cases[] = {
        {R"(<scene><geometry name="base" model="tile" local="1 0 0 0 1 0 0 0 1 200 300 0">
                <psystem name="fx" particles="sparks"/></geometry></scene>)",
         "own mode ignores the parent's mesh"},
        {R"(<scene><object name="base" local="1 0 0 0 1 0 0 0 1 200 300 0">
                <psystem name="fx" particles="sparks" mode="parent"/></object></scene>)",
         "a parent without a drawable has no mesh"},
    };
    for (const auto& c : cases)
    {
        cParticleSystem& system = Burst(c.xml);
        EXPECT_EQ(system.GetSurface(), nullptr) << c.why;
        ASSERT_FALSE(system.GetParticles().empty()) << c.why;
        for (const auto& particle : system.GetParticles())
            EXPECT_EQ(particle->GetOrigin(), cVector3(200.0f, 300.0f, 0.0f)) << c.why;
        // Each Burst adds a new tree under the root, so removing the last child discards this
        // case's objects before the next case builds its own.
        delete m_pManager->GetRoot().GetChildren()[m_pManager->GetRoot().GetChildren().Size() - 1];
    }
}

} // namespace
