/*
 * Checks the engine's 4x4 matrix, quaternion and 2D affine helpers against worked numbers. Points
 * are row vectors multiplied on the left, so translation sits in the fourth row and a * b applies
 * a first. The local helpers do three jobs: build matrices row by row, push points through
 * TransformCoord, and make axis-angle quaternions stored as (x, y, z, w). The tests cover products
 * and aliasing, inversion, rotations, perspective and orthographic projections, slerp, quaternion
 * and affine round trips, and MatrixFaceTowards, which rebuilds the rotation part so that row 2
 * points at a target.
 */
#include "engine/core/geometry/MatrixMath.h"

#include "engine/core/geometry/GeometryMath.h"
#include "tests/core/geometry/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Pi radians: the angles below are fractions of a half turn.
constexpr float kHalfTurn = std::numbers::pi_v<float>;

// Fills row 0 first, left to right, so each list reads as the matrix is printed; every call passes
// exactly sixteen values, one per element.
cMatrix MakeMatrix(std::initializer_list<float> values)
{
    cMatrix m;
    auto it = values.begin();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            m.m[row][col] = *it++;
    return m;
}

// Wraps the out-parameter form so a transformed point can be used inline; TransformCoord hands
// back the out vector it wrote.
cVector3 TransformPoint(const cVector3& p, const cMatrix& m)
{
    cVector3 out;
    return TransformCoord(out, p, m);
}

// Uses half the angle, so a quarter turn about z gives (0, 0, sin(π/4), cos(π/4)) ≈ (0, 0, 0.7071,
// 0.7071). The axis is normalized first, so any nonzero length gives the same rotation.
cQuaternion AxisAngleQuaternion(cVector3 axis, float angle)
{
    axis.Normalize();
    const float s = std::sin(angle / 2.0f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)};
}

// Invertible matrices of the kinds the engine inverts: general ones, rigid transforms with scale, projections.
std::vector<cMatrix> InvertibleMatrices()
{
    std::vector<cMatrix> result;
    // A fixed seed makes the random matrices identical on every run, so a failing case reproduces.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    for (int i = 0; i < 8; ++i)
    {
        cMatrix m;
        for (auto& row : m.m)
            for (float& element : row)
                element = value(rng);
        for (int d = 0; d < 4; ++d)
            m.m[d][d] += 5.0f; // diagonally dominant, hence well conditioned
        result.push_back(m);
    }
    cMatrix rigid;
    MatrixRotationAxis(rigid, {1.0f, 2.0f, 3.0f}, 0.7f);
    // Stretching one element means the rotation rows are no longer orthonormal, so the inverse
    // cannot be just a transpose.
    rigid.m[0][0] *= 3.0f;
    rigid.SetTranslation({10.0f, -20.0f, 30.0f});
    result.push_back(rigid);
    cMatrix perspective;
    result.push_back(MakePerspectiveMatrix(perspective, kHalfTurn / 3.0f, 0.75f, 1.0f, 100.0f));
    cMatrix ortho;
    result.push_back(MakeOrthoOffCenterMatrix(ortho, 0.0f, 1024.0f, 0.0f, 768.0f, 1.0f, 2000.0f));
    return result;
}

// Traced for element (0, 0): 1·2 + 2·0 + 3·0 + 4·1 = 6. For element (0, 3), row 0 of a against
// column 3 of b = (1, 0, 0, 1) gives 1 + 4 = 5.
TEST(MatrixMath, MultiplyRowByColumn)
{
    const cMatrix a = MakeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const cMatrix b = MakeMatrix({2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1});
    cMatrix out;
    MatrixMultiply(a, out, b);
    EXPECT_EQ(out, MakeMatrix({6, 8, 10, 5, 18, 20, 22, 13, 30, 32, 34, 21, 42, 44, 46, 29}));
}

// MatrixMultiply takes the output as its middle argument; both forms must give the plain product
// even when the output is one of the inputs.
TEST(MatrixMath, MultiplyMayWriteOverAnInput)
{
    const cMatrix a = MakeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const cMatrix b = MakeMatrix({2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1});
    cMatrix inPlace = a;
    inPlace.MatrixMultiplyInPlace(b);
    EXPECT_EQ(inPlace, a * b);
    cMatrix right = b;
    // Here the output and the right factor are the same object.
    MatrixMultiply(a, right, right);
    EXPECT_EQ(right, a * b);
}

TEST(MatrixMath, ProductSumsEachElementInOneOrderOntoZero)
{
    // Row 0 sums 1 + 1e8 - 1e8 + 1 from the left, where the first 1 is lost: 1 (a sum in pairs would give 0).
    // Row 1's products are all negative zeros: added onto zero they are a positive zero.
    const cMatrix a = MakeMatrix({1, 1e8f, -1e8f, 1, -0.0f, -0.0f, -0.0f, -0.0f, 0, 0, 1, 0, 0, 0, 0, 1});
    // Column 0 of b is all ones, so out[r][0] is the sum of row r of a. Column 1 picks out
    // a[r][1], and the other three terms are multiplied by zero.
    const cMatrix b = MakeMatrix({1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1});
    const cMatrix out = a * b;
    EXPECT_EQ(out.m[0][0], 1.0f);
    EXPECT_FALSE(std::signbit(out.m[1][0]));
    EXPECT_FALSE(std::signbit(out.m[1][1]));
}

TEST(MatrixMath, ProductAppliesLeftFactorFirst)
{
    const cMatrix translate = MakeTranslationMatrix({10.0f, 0.0f, 0.0f});
    const cMatrix rotate = MakeRotationZMatrix(kHalfTurn / 2.0f);
    // Translate to (11, 0, 0), then a quarter turn about z takes x to y.
    ExpectVectorNear(TransformPoint({1.0f, 0.0f, 0.0f}, translate * rotate), {0.0f, 11.0f, 0.0f}, 1e-4f);
    // In the other order, the quarter turn takes (1, 0, 0) to (0, 1, 0) first, then the
    // translation adds 10 to x.
    ExpectVectorNear(TransformPoint({1.0f, 0.0f, 0.0f}, rotate * translate), {10.0f, 1.0f, 0.0f}, 1e-4f);
}

TEST(MatrixMath, InverseTimesMatrixIsIdentity)
{
    // ASSERT ends the test at a failed inversion, since the matrix would then be unchanged and the
    // products meaningless. Both orders are checked because matrix products do not commute.
    for (const cMatrix& m : InvertibleMatrices())
    {
        cMatrix inverse = m;
        ASSERT_TRUE(inverse.MatrixInvertInPlace());
        ExpectMatrixNear(m * inverse, cMatrix(), 1e-4f);
        ExpectMatrixNear(inverse * m, cMatrix(), 1e-4f);
    }
}

TEST(MatrixMath, SingularMatrixIsLeftUnchanged)
{
    cMatrix flat;
    flat.m[2][2] = 0.0f; // projects everything onto z = 0
    flat.SetTranslation({1.0f, 2.0f, 3.0f});
    cMatrix copy = flat;
    // With a zero z scale the determinant is zero; the call must report failure and leave every
    // element, including the translation row, as it was.
    EXPECT_FALSE(copy.MatrixInvertInPlace());
    EXPECT_EQ(copy, flat);
}

TEST(MatrixMath, Transpose)
{
    cMatrix m = MakeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    m.MatrixTransposeInPlace();
    EXPECT_EQ(m, MakeMatrix({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
}

TEST(MatrixMath, CopyAndAssign)
{
    const cMatrix source = MakeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    cMatrix copied;
    // CopyMatrix returns the destination itself, not a temporary.
    EXPECT_EQ(&CopyMatrix(copied, source), &copied);
    EXPECT_EQ(copied, source);
    cMatrix assigned;
    AssignMatrix(assigned, source);
    EXPECT_EQ(assigned, source);
}

TEST(MatrixMath, RotationZElements)
{
    const float angle = 0.3f;
    const cMatrix r = MakeRotationZMatrix(angle);
    cMatrix expected;
    // With row vectors, x = (1, 0, 0) maps to row 0 = (cos, sin, 0), which is a counter-clockwise
    // turn; that is why sin is at [0][1] and -sin at [1][0].
    expected.m[0][0] = std::cos(angle);
    expected.m[0][1] = std::sin(angle);
    expected.m[1][0] = -std::sin(angle);
    expected.m[1][1] = std::cos(angle);
    EXPECT_EQ(r, expected);

    cMatrix rotated = MakeTranslationMatrix({1.0f, 0.0f, 0.0f});
    // The in-place rotation multiplies on the right, so it rotates after the existing translation;
    // exact equality requires the same arithmetic as the product.
    rotated.MatrixRotateZInPlace(angle);
    EXPECT_EQ(rotated, MakeTranslationMatrix({1.0f, 0.0f, 0.0f}) * r);
}

TEST(MatrixMath, RotationAxisMatchesRotationZAndRotatesZTowardsX)
{
    cMatrix aboutZ;
    MatrixRotationAxis(aboutZ, {0.0f, 0.0f, 5.0f}, 0.4f); // the axis length does not matter
    ExpectMatrixNear(aboutZ, MakeRotationZMatrix(0.4f));

    cMatrix aboutY;
    MatrixRotationAxis(aboutY, {0.0f, 1.0f, 0.0f}, 0.4f);
    // About y, z turns towards +x: (0, 0, 1) goes to (sin 0.4, 0, cos 0.4).
    ExpectVectorNear(TransformPoint({0.0f, 0.0f, 1.0f}, aboutY), {std::sin(0.4f), 0.0f, std::cos(0.4f)});

    cMatrix aboutX;
    MatrixRotationAxis(aboutX, {1.0f, 0.0f, 0.0f}, kHalfTurn / 2.0f);
    ExpectVectorNear(TransformPoint({0.0f, 1.0f, 0.0f}, aboutX), {0.0f, 0.0f, 1.0f});
}

TEST(MatrixMath, RotationAboutAnAxisKeepsTheAxisAndLengths)
{
    const cVector3 axis(1.0f, -2.0f, 0.5f);
    cMatrix r = MakeTranslationMatrix({3.0f, 4.0f, 5.0f});
    // Like the Z form, this multiplies the existing matrix on the right by the axis rotation.
    r.MatrixRotateAxisInPlace(axis, 1.1f);
    cMatrix rotation;
    MatrixRotationAxis(rotation, axis, 1.1f);
    EXPECT_EQ(r, MakeTranslationMatrix({3.0f, 4.0f, 5.0f}) * rotation);

    // Points on the axis are fixed, and lengths are kept: |(1, 2, 3)| = √14 ≈ 3.742 before and
    // after.
    ExpectVectorNear(TransformPoint(axis, rotation), axis);
    EXPECT_NEAR(TransformPoint({1.0f, 2.0f, 3.0f}, rotation).Length(), cVector3(1.0f, 2.0f, 3.0f).Length(), 1e-5f);
}

TEST(MatrixMath, RotationAboutNoAxisIsIdentity)
{
    cMatrix r = MakeRotationZMatrix(1.0f);
    // A zero axis has no direction, so the result is the identity, overwriting the rotation
    // already in r.
    MatrixRotationAxis(r, {0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(r, cMatrix());
}

TEST(MatrixMath, TranslationMovesPointsNotDirections)
{
    const cMatrix t = MakeTranslationMatrix({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(t.GetTranslation(), cVector3(1.0f, 2.0f, 3.0f));
    ExpectVectorNear(TransformPoint({1.0f, 1.0f, 1.0f}, t), {2.0f, 3.0f, 4.0f});
    cVector4 direction;
    // A w of 0 multiplies the translation row by zero, so a direction is not moved.
    TransformVec4(direction, {1.0f, 1.0f, 1.0f, 0.0f}, t);
    EXPECT_EQ(direction, cVector4(1.0f, 1.0f, 1.0f, 0.0f));
}

TEST(MatrixMath, TransformVec4UsesAllFourComponents)
{
    const cMatrix m = MakeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    cVector4 out;
    // The result is row 0 + row 2 + 2·row 3 = (1 + 9 + 26, 2 + 10 + 28, 3 + 11 + 30, 4 + 12 + 32)
    // = (36, 40, 44, 48).
    TransformVec4(out, {1.0f, 0.0f, 1.0f, 2.0f}, m);
    EXPECT_EQ(out, cVector4(36.0f, 40.0f, 44.0f, 48.0f));
}

TEST(MatrixMath, TransformCoordDividesByW)
{
    // m[3][3] = 2 makes w = 2 for any point, so the result is (4, 6, 8) / 2.
    cMatrix m;
    m.m[3][3] = 2.0f;
    cVector3 out;
    EXPECT_EQ(&m.TransformCoordMethod(out, {4.0f, 6.0f, 8.0f}), &out);
    EXPECT_EQ(out, cVector3(2.0f, 3.0f, 4.0f));
}

TEST(MatrixMath, PerspectiveElements)
{
    cMatrix p = MakeTranslationMatrix({9.0f, 9.0f, 9.0f}); // every element is rewritten
    MakePerspectiveMatrix(p, kHalfTurn / 2.0f, 0.75f, 1.0f, 101.0f);
    // Traced: the y scale is 1 for a 90 degree view, and x is 0.75 × 1. Depth is scaled by
    // far/(far - near) = 101/100 and offset by -near·far/(far - near) = -101/100. The 1 at [2][3]
    // copies z into w for the divide.
    cMatrix expected = MakeMatrix({0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 101.0f / 100.0f, 1, 0, 0, -101.0f / 100.0f, 0});
    ExpectMatrixNear(p, expected, 1e-6f);

    // Depth 0 at the near plane, 1 at the far plane.
    EXPECT_NEAR(TransformPoint({0.0f, 0.0f, 1.0f}, p).z, 0.0f, 1e-6f);
    // At z = 101 the result is (101·101/100 - 101/100) / 101 = 100·(101/100) / 101 = 1. At z = 1
    // the numerator is 0.
    EXPECT_NEAR(TransformPoint({0.0f, 0.0f, 101.0f}, p).z, 1.0f, 1e-6f);
    // At depth z the edge of a 90 degree view is at y = z.
    EXPECT_NEAR(TransformPoint({0.0f, 50.0f, 50.0f}, p).y, 1.0f, 1e-6f);
}

TEST(MatrixMath, OrthographicScreenCornersMapToTheUnitSquare)
{
    cMatrix o = MakeTranslationMatrix({9.0f, 9.0f, 9.0f});
    MakeOrthoOffCenterMatrix(o, 0.0f, 1024.0f, 0.0f, 768.0f, 1.0f, 2000.0f);
    // Traced: x is scaled by 2/1024 and y by 2/768, then shifted by -1. Depth is (z - 1)/1999, so
    // near = 1 maps to 0 and far = 2000 maps to 1.
    ExpectMatrixNear(o, MakeMatrix({2.0f / 1024.0f, 0, 0, 0, 0, 2.0f / 768.0f, 0, 0, 0, 0, 1.0f / 1999.0f, 0, -1, -1,
                                    1.0f / -1999.0f, 1}),
                     1e-7f);

    struct Corner
    {
        cVector3 in;
        cVector3 out;
    };
    const Corner corners[] = {
        {{0.0f, 0.0f, 1.0f}, {-1.0f, -1.0f, 0.0f}},
        {{1024.0f, 0.0f, 1.0f}, {1.0f, -1.0f, 0.0f}},
        {{0.0f, 768.0f, 2000.0f}, {-1.0f, 1.0f, 1.0f}},
        {{1024.0f, 768.0f, 2000.0f}, {1.0f, 1.0f, 1.0f}},
        {{512.0f, 384.0f, 1000.5f}, {0.0f, 0.0f, 0.5f}},
    };
    for (const Corner& c : corners)
        ExpectVectorNear(TransformPoint(c.in, o), c.out);
}

TEST(MatrixMath, SlerpEndsAndMidpoint)
{
    const cQuaternion a;
    // b is a quarter turn about z, so the midpoint is an eighth turn and t = 0.25 is a sixteenth
    // of a full turn.
    const cQuaternion b = AxisAngleQuaternion({0.0f, 0.0f, 1.0f}, kHalfTurn / 2.0f);
    cQuaternion out;
    ExpectQuaternionNear(QuaternionSlerp(out, a, b, 0.0f), a);
    ExpectQuaternionNear(QuaternionSlerp(out, a, b, 1.0f), b);
    ExpectQuaternionNear(QuaternionSlerp(out, a, b, 0.5f), AxisAngleQuaternion({0.0f, 0.0f, 1.0f}, kHalfTurn / 4.0f));
    ExpectQuaternionNear(QuaternionSlerp(out, a, b, 0.25f), AxisAngleQuaternion({0.0f, 0.0f, 1.0f}, kHalfTurn / 8.0f));
}

TEST(MatrixMath, SlerpTakesTheShorterArc)
{
    const cQuaternion a;
    const cQuaternion b = AxisAngleQuaternion({0.0f, 1.0f, 0.0f}, kHalfTurn / 2.0f);
    // Its dot product with the identity is -cos(π/4) < 0, so interpolating straight towards it
    // would go the long way round; slerp must give the same midpoint as with b.
    const cQuaternion negatedB(-b.x, -b.y, -b.z, -b.w); // the same rotation, on the far hemisphere
    cQuaternion direct;
    cQuaternion viaNegated;
    QuaternionSlerp(direct, a, b, 0.5f);
    QuaternionSlerp(viaNegated, a, negatedB, 0.5f);
    ExpectQuaternionNear(viaNegated, direct);
    ExpectQuaternionNear(direct, AxisAngleQuaternion({0.0f, 1.0f, 0.0f}, kHalfTurn / 4.0f));
}

TEST(MatrixMath, SlerpOfNearlyEqualRotationsStaysBetweenThem)
{
    // The angle between a and b is tiny, so the interpolation works with an arc whose sine is near
    // zero; the result must still be the midpoint rotation.
    const cQuaternion a = AxisAngleQuaternion({1.0f, 0.0f, 0.0f}, 0.001f);
    const cQuaternion b = AxisAngleQuaternion({1.0f, 0.0f, 0.0f}, 0.002f);
    cQuaternion out;
    ExpectQuaternionNear(QuaternionSlerp(out, a, b, 0.5f), AxisAngleQuaternion({1.0f, 0.0f, 0.0f}, 0.0015f), 1e-6f);
    // Identical ends have an angle of exactly zero; the result must be that rotation for any t.
    ExpectQuaternionNear(QuaternionSlerp(out, a, a, 0.3f), a, 1e-6f);
}

TEST(MatrixMath, QuaternionMatrixRoundTrips)
{
    struct Rotation
    {
        cVector3 axis;
        float angle;
    };
    // Half turns about each axis reach every branch of the matrix-to-quaternion conversion.
    const Rotation rotations[] = {
        {{0.0f, 0.0f, 1.0f}, 0.0f},      {{0.0f, 0.0f, 1.0f}, 0.5f},  {{1.0f, 2.0f, 3.0f}, 1.2f},
        {{1.0f, 0.0f, 0.0f}, kHalfTurn},       {{0.0f, 1.0f, 0.0f}, kHalfTurn},   {{0.0f, 0.0f, 1.0f}, kHalfTurn},
        {{-1.0f, 0.5f, 0.25f}, 2.9f},    {{0.3f, -0.9f, 0.1f}, 3.0f}, {{0.2f, 0.1f, -1.0f}, 2.5f},
    };
    for (const Rotation& r : rotations)
    {
        // Tags any failure with the angle, so it is clear which rotation broke.
        SCOPED_TRACE(r.angle);
        const cQuaternion q = AxisAngleQuaternion(r.axis, r.angle);
        cMatrix fromQuaternion;
        MatrixFromQuaternion(fromQuaternion, q);
        cMatrix fromAxis;
        MatrixRotationAxis(fromAxis, r.axis, r.angle);
        ExpectMatrixNear(fromQuaternion, fromAxis);

        cQuaternion back;
        QuaternionFromMatrix(back, fromQuaternion);
        // q and -q are the same rotation.
        const float sign = (back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w) < 0.0f ? -1.0f : 1.0f;
        // After the sign is matched, back must equal q; converting back then must rebuild the same
        // matrix.
        ExpectQuaternionNear(cQuaternion(sign * back.x, sign * back.y, sign * back.z, sign * back.w), q);

        cMatrix again;
        ExpectMatrixNear(MatrixFromQuaternion(again, back), fromQuaternion);
    }
}

TEST(MatrixMath, Affine2DConversions)
{
    cAffine2D affine;
    affine.m[0] = 1.0f;
    affine.m[1] = 2.0f;
    affine.m[2] = 9.0f; // not carried: an affine transform has no projective column
    affine.m[3] = 3.0f;
    affine.m[4] = 4.0f;
    affine.m[5] = 9.0f;
    affine.m[6] = 5.0f;
    affine.m[7] = 6.0f;
    affine.m[8] = 9.0f;
    cMatrix m = MakeTranslationMatrix({7.0f, 7.0f, 7.0f});
    MatrixFromAffine2D(m, affine);
    // The 2x2 part fills the top-left, the translation pair goes to row 3, and z and w keep
    // identity values; the earlier translation of 7 is overwritten.
    EXPECT_EQ(m, MakeMatrix({1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1}));

    cAffine2D back;
    Affine2DFromMatrix(back, m);
    // On the way back, the third column is filled as (0, 0, 1) rather than the 9s put in.
    const cAffine2D expected = {{1.0f, 2.0f, 0.0f, 3.0f, 4.0f, 0.0f, 5.0f, 6.0f, 1.0f}};
    EXPECT_EQ(back, expected);
}

TEST(MatrixMath, FaceTowardsTargetAheadKeepsIdentityRotation)
{
    // The target lies straight along +z from the position, so the facing rotation is the identity;
    // only the translation survives.
    cMatrix m = MakeTranslationMatrix({0.0f, 0.0f, -1000.0f});
    m.m[0][0] = 4.0f; // the old rotation and scale are discarded
    m.m[3][3] = 2.0f;
    MatrixFaceTowards(m, {0.0f, 0.0f, 0.0f});
    ExpectMatrixNear(m, MakeTranslationMatrix({0.0f, 0.0f, -1000.0f}));
}

TEST(MatrixMath, FaceTowardsItsOwnPositionKeepsIdentityRotation)
{
    cMatrix m = MakeRotationZMatrix(0.5f);
    m.SetTranslation({1.0f, 2.0f, 3.0f});
    // When the target is the position there is no direction to face: the rotation is reset to
    // identity, exactly, and the translation is kept.
    MatrixFaceTowards(m, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(m, MakeTranslationMatrix({1.0f, 2.0f, 3.0f}));
}

TEST(MatrixMath, FaceTowardsTargetBehindTurnsHalfAboutY)
{
    cMatrix m = MakeTranslationMatrix({0.0f, 0.0f, 10.0f});
    // The target lies along -z, so the matrix turns half about y and row 2, the local z axis,
    // points at -z.
    MatrixFaceTowards(m, {0.0f, 0.0f, 0.0f});
    cMatrix expected;
    MatrixRotationAxis(expected, {0.0f, 1.0f, 0.0f}, kHalfTurn);
    expected.SetTranslation({0.0f, 0.0f, 10.0f});
    ExpectMatrixNear(m, expected);
    ExpectVectorNear(m.GetRow(2), {0.0f, 0.0f, -1.0f});
}

TEST(MatrixMath, FaceTowardsTurnsZThroughTheAngleToTheTarget)
{
    const cVector3 position(5.0f, 1.0f, 2.0f);
    const cVector3 target(8.0f, 5.0f, 14.0f);
    cMatrix m = MakeTranslationMatrix(position);
    MatrixFaceTowards(m, target);

    EXPECT_EQ(m.GetTranslation(), position);
    // The target direction (3, 4, 12) has length 13, so both angles have cosine 12/13.
    EXPECT_NEAR(VectorAngle(m.GetRow(2), {0.0f, 0.0f, 1.0f}), VectorAngle(target - position, {0.0f, 0.0f, 1.0f}),
                1e-5f);
    // A pure rotation: orthonormal rows, nothing in the fourth column.
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_NEAR(m.GetRow(row).Length(), 1.0f, 1e-5f);
        EXPECT_EQ(m.m[row][3], 0.0f);
        EXPECT_NEAR(DotProduct(m.GetRow(row), m.GetRow((row + 1) % 3)), 0.0f, 1e-5f);
    }
    EXPECT_EQ(m.m[3][3], 1.0f);
}

} // namespace
