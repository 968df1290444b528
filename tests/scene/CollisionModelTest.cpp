/*
 * Checks the ray-triangle helpers and cCollisionModel against a fixture model "shapes", whose
 * collision parts cover the unit square at z = 0 in indexed, listed, box-typed and box-only forms.
 * The fixture adds that model in SetUp, so each test can load a part by a "model.part" reference,
 * or a bare model name, through SetCollisionMesh before casting rays. The later tests build scene
 * objects from XML and aim the scene manager's pick ray to check IsPicked. A pick source of the
 * test's own shows that the bounding-box pretest runs before the source is asked.
 */
#include "engine/core/geometry/cRay.h"
#include "engine/scene/picking/cCollisionModel.h"
#include "engine/scene/picking/cPickSource.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using gscene_test::Quad;

namespace {

// A right triangle at z = 0 with legs along x and y; its long edge runs from K1 to K2, where x + y
// = 1.
const cVector3 K0(0, 0, 0), K1(1, 0, 0), K2(0, 1, 0);

// The model "shapes": collision parts over the unit square at z = 0 in each form a file can hold, and the unit
// quad mesh (-0.5 .. 0.5).
ModelDescription Shapes()
{
    ModelDescription d;
    // The rays below at (0.6, 0.3) lie outside this mesh's -0.5 .. 0.5 extent, so a hit there for
    // the bare "shapes" reference comes from a collision part, not from this mesh.
    d.meshes.push_back(Quad("dummy", {}));
    const std::vector<cVector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Two triangles by index, (0, 1, 2) and (2, 3, 0), sharing the diagonal from (1, 1) to (0, 0).
    d.collisions.push_back(ModelCollision{"indexed", 0, false, {}, {}, square, {0, 1, 2, 2, 3, 0}});
    // The same two triangles with no index list: each run of three points is one triangle.
    d.collisions.push_back(
        ModelCollision{"listed", 0, false, {}, {}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, {}});
    // Box-typed but with its flag false and points given: the tests below find it hits exactly
    // like the plain square.
    d.collisions.push_back(ModelCollision{"panel", kGSceneShapeBox, false, {}, {}, square, {}});
    // Flag set, corners -1 .. 1 and no points: the part is the box itself, so (-0.5, 0.5) hits
    // too.
    d.collisions.push_back(ModelCollision{"crate", kGSceneShapeBox, true, {-1, -1, -1}, {1, 1, 1}, {}, {}});
    d.collisions.push_back(ModelCollision{"dummy", 0, false, {}, {}, square, {0, 1, 2, 2, 3, 0}});
    return d;
}

class CollisionModelTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        AddModel("shapes", Shapes());
    }
    // The scene's pick ray straight down the z axis through (x, y), from z -100 to z 100.
    void AimAt(float x, float y) { m_pManager->SetPickRay(cRay(cVector3(x, y, -100), cVector3(0, 0, 200))); }
};

// A pick source that answers from a box of its own.
class cBoxSource : public cPickSource
{
public:
    // A flat box over x and y 0 .. 2, so (1.5, 1.5) falls inside it but outside the unit square,
    // and (5, 5) falls outside both.
    cBoundingBox GetBounds() override
    {
        cBoundingBox box;
        box.SetFromPoints(cVector3(0, 0, 0), cVector3(2, 2, 0));
        return box;
    }
    bool IntersectsSegment(const cRay&) override
    {
        // Counting calls lets a test prove the box pretest turned a ray away before the source was
        // asked.
        ++asked;
        return true;
    }
    bool IntersectRay(const cRay&, cVector3& point) override
    {
        // A fixed answer shows that IntersectRayNearest hands back the source's point unchanged.
        point = cVector3(1, 2, 3);
        return true;
    }
    int asked = 0;
};

} // namespace

// Each distance is the ray parameter t: origin z -1 with direction z 2 meets z 0 at t 0.5, and
// origin z 1 with direction z -4 meets it at t 0.25. The last case hits at t 10, far past t 1, so
// t has no upper bound. Points on the long edge and on a corner count as hits.
TEST(TriangleTests, HitsInFrontOnEdgesAndCornersButNeverBehindOrBeside)
{
    const struct
    {
        const char* what;
        cRay ray;
        bool hit;
        float distance; // in units of the direction
    } cases[] = {
        {"inside, in front", cRay({0.25f, 0.25f, -1}, {0, 0, 2}), true, 0.5f},
        {"inside, from the other side", cRay({0.25f, 0.25f, 1}, {0, 0, -4}), true, 0.25f},
        {"behind the origin", cRay({0.25f, 0.25f, 1}, {0, 0, 2}), false, 0},
        {"beside the long edge", cRay({0.8f, 0.8f, -1}, {0, 0, 2}), false, 0},
        {"on the long edge", cRay({0.5f, 0.5f, -1}, {0, 0, 2}), true, 0.5f},
        {"on a corner", cRay({0, 0, -1}, {0, 0, 2}), true, 0.5f},
        {"beyond the segment's end (no upper bound)", cRay({0.25f, 0.25f, -10}, {0, 0, 1}), true, 10.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(RayHitsTriangle(c.ray, K0, K1, K2), c.hit) << c.what;
        // The value -1 only marks "not written"; it is compared just for hits.
        float distance = -1;
        EXPECT_EQ(RayTriangleDistance(c.ray, K0, K1, K2, distance), c.hit) << c.what;
        if (c.hit)
        {
            EXPECT_NEAR(distance, c.distance, 1e-5f) << c.what;
        }
    }
}

TEST(TriangleTests, ARayAlongTheTrianglesPlaneNeverHitsThePlainTestAndCrossesEdgesInTheDistanceTest)
{
    // Along x at y 0.25, in the plane: the plain test sees a parallel ray.
    const cRay along(cVector3(-1, 0.25f, 0), cVector3(2, 0, 0));
    EXPECT_FALSE(RayHitsTriangle(along, K0, K1, K2));
    float distance = 0;
    // From x -1 with direction x 2, the crossing at x 0.75 gives t = (0.75 + 1) / 2 = 0.875.
    ASSERT_TRUE(RayTriangleDistance(along, K0, K1, K2, distance));
    // The edge at x = 0 has no x extent beyond its lower end, so the crossing counted is the long edge's, x 0.75.
    EXPECT_NEAR(distance, 0.875f, 1e-5f);
    // At y 2 the ray passes above the triangle's y range of 0 .. 1 and crosses no edge.
    EXPECT_FALSE(RayTriangleDistance(cRay(cVector3(-1, 2, 0), cVector3(2, 0, 0)), K0, K1, K2, distance));
    EXPECT_FALSE(RayTriangleDistance(cRay(cVector3(3, 0.25f, 0), cVector3(2, 0, 0)), K0, K1, K2, distance))
        << "the triangle lies behind the origin";
}

// Three rays per part: (0.6, 0.3) inside the square, (-0.5, 0.5) outside the square but inside the
// crate's box, and (5, 5) clear of everything. An unknown part, an unknown model or an empty
// reference loads nothing, and nothing hits.
TEST_F(CollisionModelTest, EveryPartFormHitsInsideAndMissesOutside)
{
    const struct
    {
        const char* reference;
        bool inside, outside, beside;
    } cases[] = {
        {"shapes.indexed", true, false, false},
        {"shapes.listed", true, false, false},
        {"shapes.panel", true, false, false},
        // The box alone: whatever meets the box is a hit.
        {"shapes.crate", true, true, false},
        {"shapes", true, false, false},
        {"shapes.missing", false, false, false},
        {"nofile.indexed", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases)
    {
        cCollisionModel model;
        model.SetCollisionMesh(c.reference);
        EXPECT_EQ(model.IntersectRay(cRay({0.6f, 0.3f, -1}, {0, 0, 2})), c.inside) << c.reference;
        EXPECT_EQ(model.IntersectRay(cRay({-0.5f, 0.5f, -1}, {0, 0, 2})), c.outside) << c.reference;
        EXPECT_EQ(model.IntersectRay(cRay({5, 5, -1}, {0, 0, 2})), c.beside) << c.reference;
    }
}

TEST_F(CollisionModelTest, TheBoxPretestCutsARayThatEndsTooSoon)
{
    cCollisionModel model;
    model.SetCollisionMesh("shapes.indexed");
    // With direction z 1 from z -10, even half a segment past the end only reaches z -8.5, short
    // of the square at z 0.
    EXPECT_FALSE(model.IntersectRay(cRay({0.5f, 0.5f, -10}, {0, 0, 1}))) << "the segment ends 9 units short";
    EXPECT_TRUE(model.IntersectRay(cRay({0.5f, 0.5f, -10}, {0, 0, 8})))
        << "the box test reaches half a segment past the end; the triangle then counts";
}

TEST_F(CollisionModelTest, TheNearestHitFollowsTheDirectionAndAMissPointsFarAway)
{
    cCollisionModel model;
    model.SetCollisionMesh("shapes.indexed");
    cVector3 point;
    // From z -3 with direction z 6 the square is met at t 0.5, which is z 0.
    ASSERT_TRUE(model.IntersectRayNearest(cRay({0.5f, 0.25f, -3}, {0, 0, 6}), point));
    EXPECT_NEAR(point.x, 0.5f, 1e-5f);
    EXPECT_NEAR(point.y, 0.25f, 1e-5f);
    EXPECT_NEAR(point.z, 0.0f, 1e-5f) << "the hit point itself, also for a direction that is not of unit length";

    EXPECT_FALSE(model.IntersectRayNearest(cRay({0.5f, 0.25f, 3}, {0, 0, 6}), point)) << "the square is behind";
    EXPECT_FLOAT_EQ(point.z, 100003.0f) << "origin + 100000 x the normalised direction";

    model.SetCollisionMesh("shapes.panel");
    ASSERT_TRUE(model.IntersectRayNearest(cRay({0.5f, 0.25f, -3}, {0, 0, 6}), point));
    EXPECT_NEAR(point.z, 0.0f, 1e-5f);
}

// After SetPickSource, GetPart is null, so the source replaces the mesh part. The (1.5, 1.5) hit
// lies off the unit square, so only the source could have given it. SetSource(nullptr) then leaves
// no data and no hits.
TEST_F(CollisionModelTest, APickSourceDecidesAfterTheBoxPretestAndEachSetterReplacesTheLast)
{
    cBoxSource source;
    cCollisionModel model;
    model.SetCollisionMesh("shapes.indexed");
    model.SetPickSource(&source);
    EXPECT_EQ(model.GetPart(), nullptr);
    EXPECT_FALSE(model.IntersectRay(cRay({5, 5, -1}, {0, 0, 2})));
    EXPECT_EQ(source.asked, 0) << "the box pretest comes first";
    EXPECT_TRUE(model.IntersectRay(cRay({1.5f, 1.5f, -1}, {0, 0, 2})));
    cVector3 point;
    EXPECT_TRUE(model.IntersectRayNearest(cRay({1.5f, 1.5f, -1}, {0, 0, 2}), point));
    EXPECT_EQ(point, cVector3(1, 2, 3));
    model.SetSource(nullptr);
    EXPECT_FALSE(model.HasData());
    EXPECT_FALSE(model.IntersectRay(cRay({1.5f, 1.5f, -1}, {0, 0, 2})));
}

// Each local matrix scales by 100 and then moves the object. (200, 300) maps to local (0, 0) and
// (240, 340) to (0.4, 0.4), both on the quad mesh. (260, 300) maps to (0.6, 0), which is off the
// mesh but on the collision square, so geometry picks by its mesh. The hidden and disabled
// geometries pick neither themselves nor their parent.
TEST_F(CollisionModelTest, GeometryPicksByItsMeshAndParentsByTheirVisibleEnabledChildren)
{
    cGameObject* built = Build(R"(<scene>
        <object name="panel">
            <geometry name="quad" model="shapes" local="100 0 0 0 100 0 0 0 1 200 300 0"/>
            <geometry name="hidden" model="shapes" visible="false" local="100 0 0 0 100 0 0 0 1 600 300 0"/>
            <geometry name="disabled" model="shapes" enable="false" local="100 0 0 0 100 0 0 0 1 800 300 0"/>
        </object>
    </scene>)");
    ASSERT_NE(built, nullptr);
    cGameObject* panel = built->FindChild("panel");
    cGameObject* quad = panel->FindChild("quad");
    ASSERT_NE(quad->GetNode().GetCollisionModel().GetMeshSource(), nullptr);
    const struct
    {
        float x, y;
        bool quadPicked, panelPicked;
    } cases[] = {{200, 300, true, true}, {240, 340, true, true}, {260, 300, false, false},
                 {600, 300, false, false}, {800, 300, false, false}};
    for (const auto& c : cases)
    {
        AimAt(c.x, c.y);
        EXPECT_EQ(quad->IsPicked(), c.quadPicked) << c.x << ", " << c.y;
        EXPECT_EQ(panel->IsPicked(), c.panelPicked) << c.x << ", " << c.y;
    }
}

TEST_F(CollisionModelTest, TheCollisionPropertyLoadsAPartAndGivesTheObjectItsBox)
{
    cGameObject* built =
        Build(R"(<scene><object name="button" collision="shapes.panel" local="1 0 0 0 1 0 0 0 1 10 10 0"/></scene>)");
    ASSERT_NE(built, nullptr);
    cGameObject* button = built->FindChild("button");
    // The panel part's points span 0 .. 1 in x and y at z 0, so they become the object's local
    // box.
    const cBoundingBox& box = button->GetNode().GetLocalBox();
    EXPECT_EQ(box.m_min, cVector3(0, 0, 0));
    EXPECT_EQ(box.m_max, cVector3(1, 1, 0));
    // The object is moved by (10, 10), so x 10.5 lands on the panel and x 9.5 falls 0.5 short of
    // it.
    AimAt(10.5f, 10.5f);
    EXPECT_TRUE(button->IsPicked());
    AimAt(9.5f, 10.5f);
    EXPECT_FALSE(button->IsPicked());
    // Naming a missing part leaves the object with nothing to pick.
    button->SetProperty("collision", "shapes.missing");
    AimAt(10.5f, 10.5f);
    EXPECT_FALSE(button->IsPicked());
}
