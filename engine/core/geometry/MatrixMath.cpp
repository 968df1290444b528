/*
 * Builds, combines and converts 4x4 row-vector matrices, quaternions and projections. Every
 * builder fills a local result and assigns it at the end, so out may alias any input.
 * MatrixMultiply is the one product: the in-place cMatrix methods and MatrixFaceTowards pass
 * through it, with each rotation applied after the existing transform.
 */
#include "engine/core/geometry/MatrixMath.h"

#include "engine/core/geometry/GeometryMath.h"

#include <cmath>

namespace {

// Needed because a default cMatrix is the identity; the perspective and 2D builders must start
// with every other element 0, including m[3][3].
constexpr cMatrix kZeroMatrix = {{{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                                  {0.0f, 0.0f, 0.0f, 0.0f}}};

// Below this |1 - cos(angle)| the two rotations are so close that sin(angle) loses all precision; a straight
// blend is then exact to float accuracy.
constexpr float kSlerpLinearThreshold = 0.001f;

// The four ways of reading a quaternion out of a rotation matrix, each dividing by four times the component it
// finds first.
cQuaternion QuaternionFromLargestW(const cMatrix& m, float trace)
{
    // For a unit rotation trace + 1 = 4w², so s = 4w; the identity (trace 3) gives s = 4 and the
    // quaternion (0, 0, 0, 1).
    const float s = std::sqrt(trace + 1.0f) * 2.0f; // 4w
    return {(m.m[1][2] - m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s, (m.m[0][1] - m.m[1][0]) / s, 0.25f * s};
}

cQuaternion QuaternionFromLargestX(const cMatrix& m)
{
    // Here 1 + m00 - m11 - m22 = 4x²; the Y and Z readers below use the same form with their own
    // diagonal element added.
    const float s = std::sqrt(1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]) * 2.0f; // 4x
    return {0.25f * s, (m.m[0][1] + m.m[1][0]) / s, (m.m[0][2] + m.m[2][0]) / s, (m.m[1][2] - m.m[2][1]) / s};
}

cQuaternion QuaternionFromLargestY(const cMatrix& m)
{
    const float s = std::sqrt(1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]) * 2.0f; // 4y
    return {(m.m[0][1] + m.m[1][0]) / s, 0.25f * s, (m.m[1][2] + m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s};
}

cQuaternion QuaternionFromLargestZ(const cMatrix& m)
{
    const float s = std::sqrt(1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]) * 2.0f; // 4z
    return {(m.m[0][2] + m.m[2][0]) / s, (m.m[1][2] + m.m[2][1]) / s, 0.25f * s, (m.m[0][1] - m.m[1][0]) / s};
}

// One element of a x b, summed k = 0 to 3 onto zero: the order every build keeps, so that results stay bit for bit
// the same (zero first, so that a sum of negative zeros is a positive zero). Always inlined: the sanitizer build's
// checks make it look too large to inline, and a call per element costs more than the element.
template <int row, int col>
[[gnu::always_inline]] inline float ProductElement(const cMatrix& a, const cMatrix& b)
{
    return 0.0f + a.m[row][0] * b.m[0][col] + a.m[row][1] * b.m[1][col] + a.m[row][2] * b.m[2][col] +
           a.m[row][3] * b.m[3][col];
}

} // namespace

cMatrix& CopyMatrix(cMatrix& destination, const cMatrix& source)
{
    destination = source;
    return destination;
}

void AssignMatrix(cMatrix& destination, const cMatrix& source)
{
    destination = source;
}

cMatrix& MatrixMultiply(const cMatrix& a, cMatrix& out, const cMatrix& b)
{
    // Every element is known before the first is stored (out may be a or b). The elements are written out rather
    // than summed in loops over a matrix on the stack: the compiler keeps them in registers, where the loops left
    // a stack matrix that the sanitizer build checked on every access, a sixth of a level frame's time there.
    const cMatrix r = {{{ProductElement<0, 0>(a, b), ProductElement<0, 1>(a, b), ProductElement<0, 2>(a, b),
                         ProductElement<0, 3>(a, b)},
                        {ProductElement<1, 0>(a, b), ProductElement<1, 1>(a, b), ProductElement<1, 2>(a, b),
                         ProductElement<1, 3>(a, b)},
                        {ProductElement<2, 0>(a, b), ProductElement<2, 1>(a, b), ProductElement<2, 2>(a, b),
                         ProductElement<2, 3>(a, b)},
                        {ProductElement<3, 0>(a, b), ProductElement<3, 1>(a, b), ProductElement<3, 2>(a, b),
                         ProductElement<3, 3>(a, b)}}};
    out = r;
    return out;
}

cMatrix& MatrixRotationAxis(cMatrix& out, const cVector3& axis, float angle)
{
    const float length = axis.Length();
    if (length == 0.0f)
    {
        out = cMatrix();
        return out;
    }
    const cVector3 n = axis / length;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    // r starts as the identity, so its fourth row and column stay 0, 0, 0, 1 and any translation
    // in out is replaced.
    cMatrix r;
    // Laid out for row vectors: a quarter turn about z (n = 0, 0, 1, c = 0, s = 1) gives m[0][1] =
    // 1, so the x axis (1, 0, 0) maps to (0, 1, 0).
    r.m[0][0] = t * n.x * n.x + c;
    r.m[0][1] = t * n.x * n.y + s * n.z;
    r.m[0][2] = t * n.x * n.z - s * n.y;
    r.m[1][0] = t * n.x * n.y - s * n.z;
    r.m[1][1] = t * n.y * n.y + c;
    r.m[1][2] = t * n.y * n.z + s * n.x;
    r.m[2][0] = t * n.x * n.z + s * n.y;
    r.m[2][1] = t * n.y * n.z - s * n.x;
    r.m[2][2] = t * n.z * n.z + c;
    out = r;
    return out;
}

cMatrix MakeRotationZMatrix(float angle)
{
    cMatrix r;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

cMatrix MakeTranslationMatrix(const cVector3& v)
{
    cMatrix r;
    r.SetTranslation(v);
    return r;
}

cMatrix& MakePerspectiveMatrix(cMatrix& out, float fovY, float xFactor, float nearZ, float farZ)
{
    const float s = 1.0f / std::tan(fovY / 2.0f);
    // The zero start matters for m[3][3], which must be 0 so that w comes only from m[2][3].
    out = kZeroMatrix;
    out.m[0][0] = s * xFactor;
    out.m[1][1] = s;
    // With near 1 and far 101, m[2][2] = 1.01 and m[3][2] = -1.01: z = 1 gives depth 0 / 1 = 0 and
    // z = 101 gives 101 / 101 = 1.
    out.m[2][2] = farZ / (farZ - nearZ);
    out.m[2][3] = 1.0f;
    out.m[3][2] = -nearZ * farZ / (farZ - nearZ);
    return out;
}

cMatrix& MakeOrthoOffCenterMatrix(cMatrix& out, float left, float right, float bottom, float top, float nearZ,
                                  float farZ)
{
    out = cMatrix();
    out.m[0][0] = 2.0f / (right - left);
    out.m[1][1] = 2.0f / (top - bottom);
    out.m[2][2] = 1.0f / (farZ - nearZ);
    // With left 0 and right 100, m[0][0] = 0.02 and m[3][0] = -1, so x = 0 maps to -1 and x = 100
    // to 1.
    out.m[3][0] = (left + right) / (left - right);
    out.m[3][1] = (top + bottom) / (bottom - top);
    // z = near gives near / (far - near) + near / (near - far) = 0, and z = far gives 1.
    out.m[3][2] = nearZ / (nearZ - farZ);
    return out;
}

cVector4& TransformVec4(cVector4& out, const cVector4& v, const cMatrix& m)
{
    const float in[4] = {v.x, v.y, v.z, v.w};
    float r[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Row vector times matrix: element col sums in[k] * m[k][col], so with w = 1 the fourth row
    // adds the translation.
    for (int col = 0; col < 4; ++col)
        for (int k = 0; k < 4; ++k)
            r[col] += in[k] * m.m[k][col];
    out = {r[0], r[1], r[2], r[3]};
    return out;
}

cVector3& TransformCoord(cVector3& out, const cVector3& v, const cMatrix& m)
{
    cVector4 r;
    TransformVec4(r, cVector4(v.x, v.y, v.z, 1.0f), m);
    // For affine matrices w stays 1 and the divide changes nothing; after a perspective matrix w
    // is the view depth.
    out = {r.x / r.w, r.y / r.w, r.z / r.w};
    return out;
}

cQuaternion& QuaternionSlerp(cQuaternion& out, const cQuaternion& a, const cQuaternion& b, float t)
{
    float cosAngle = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1.0f;
    // q and -q are the same rotation; flipping to the non-negative cosine makes the blend take the
    // shorter arc.
    if (cosAngle < 0.0f)
    {
        cosAngle = -cosAngle;
        sign = -1.0f;
    }
    float wa = 1.0f - t;
    float wb = t;
    // For example cosAngle 0.9995 is within 0.001 of 1, so the plain weights 1 - t and t are kept.
    if (1.0f - cosAngle > kSlerpLinearThreshold)
    {
        const float angle = std::acos(cosAngle);
        const float sinAngle = std::sin(angle);
        wa = std::sin(wa * angle) / sinAngle;
        wb = std::sin(wb * angle) / sinAngle;
    }
    wb *= sign;
    out = {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    return out;
}

cQuaternion& QuaternionFromMatrix(cQuaternion& out, const cMatrix& m)
{
    // Divide by the largest of 4w, 4x, 4y, 4z so that no branch divides by a value near zero.
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    // A positive trace means w² > 1/4. Otherwise the largest diagonal element picks the component:
    // a half turn about x (diagonal 1, -1, -1, trace -1) takes the X branch, with s = 4 and x = 1.
    if (trace > 0.0f)
        out = QuaternionFromLargestW(m, trace);
    else if (m.m[0][0] >= m.m[1][1] && m.m[0][0] >= m.m[2][2])
        out = QuaternionFromLargestX(m);
    else if (m.m[1][1] >= m.m[2][2])
        out = QuaternionFromLargestY(m);
    else
        out = QuaternionFromLargestZ(m);
    return out;
}

cMatrix& MatrixFromQuaternion(cMatrix& out, const cQuaternion& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
    cMatrix r;
    // Same layout as MatrixRotationAxis: the quarter turn about z, (0, 0, 0.7071, 0.7071), gives
    // m[0][1] = 2 * zw = 1 there too.
    r.m[0][0] = 1.0f - 2.0f * (yy + zz);
    r.m[0][1] = 2.0f * (xy + zw);
    r.m[0][2] = 2.0f * (xz - yw);
    r.m[1][0] = 2.0f * (xy - zw);
    r.m[1][1] = 1.0f - 2.0f * (xx + zz);
    r.m[1][2] = 2.0f * (yz + xw);
    r.m[2][0] = 2.0f * (xz + yw);
    r.m[2][1] = 2.0f * (yz - xw);
    r.m[2][2] = 1.0f - 2.0f * (xx + yy);
    out = r;
    return out;
}

cMatrix& MatrixFromAffine2D(cMatrix& out, const cAffine2D& affine)
{
    // The affine's third column (elements 2, 5, 8) is not read; z and w pass through via m[2][2]
    // and m[3][3].
    out = kZeroMatrix;
    out.m[0][0] = affine.m[0];
    out.m[0][1] = affine.m[1];
    out.m[1][0] = affine.m[3];
    out.m[1][1] = affine.m[4];
    out.m[3][0] = affine.m[6];
    out.m[3][1] = affine.m[7];
    out.m[2][2] = 1.0f;
    out.m[3][3] = 1.0f;
    return out;
}

cAffine2D& Affine2DFromMatrix(cAffine2D& out, const cMatrix& m)
{
    out.m[0] = m.m[0][0];
    out.m[1] = m.m[0][1];
    // The third column is fixed at 0, 0, 1, and m's z row and column are dropped.
    out.m[2] = 0.0f;
    out.m[3] = m.m[1][0];
    out.m[4] = m.m[1][1];
    out.m[5] = 0.0f;
    out.m[6] = m.m[3][0];
    out.m[7] = m.m[3][1];
    out.m[8] = 1.0f;
    return out;
}

void MatrixFaceTowards(cMatrix& m, const cVector3& target)
{
    const cVector3 translation = m.GetTranslation();
    // Resetting to a pure translation makes row 2 exactly (0, 0, 1), the axis the rotation below
    // is measured from.
    m = MakeTranslationMatrix(translation);

    cVector3 direction = target - translation;
    direction.Normalize();
    const float angle = VectorAngle(m.GetRow(2), direction);
    cVector3 axis = CrossProduct(direction, m.GetRow(2));
    // The cross product is zero when the direction lies along z or is zero. The y row then serves,
    // so a target straight behind turns half around y, while one straight ahead or at the position
    // gives angle 0.
    if (axis.Length() == 0.0f)
        axis = m.GetRow(1);

    m.MatrixRotateAxisInPlace(axis, angle);
    // Multiplying by the rotation also turned the translation row, so it is put back.
    m.SetTranslation(translation);
}

void cMatrix::MatrixMultiplyInPlace(const cMatrix& other)
{
    MatrixMultiply(*this, *this, other);
}

bool cMatrix::MatrixInvertInPlace()
{
    // Cofactors through the 2x2 minors of the upper and lower row pairs, in double so that near-singular
    // transforms (tiny scales) keep their precision.
    double a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = m[r][c];

    // s0..s5 are the 2x2 minors of rows 0 and 1, and c0..c5 those of rows 2 and 3; the determinant
    // and every cofactor are built from them.
    const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // A zero or non-finite determinant (from infinite or NaN elements) returns before m is
    // written, so m stays unchanged.
    if (det == 0.0 || !std::isfinite(det))
        return false;
    const double inv = 1.0 / det;

    const double r[4][4] = {
        {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * inv, (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * inv,
         (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * inv, (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * inv},
        {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * inv, (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * inv,
         (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * inv, (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * inv},
        {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * inv, (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * inv,
         (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * inv, (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * inv},
        {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * inv, (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * inv,
         (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * inv, (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * inv},
    };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            m[row][col] = static_cast<float>(r[row][col]);
    return true;
}

void cMatrix::MatrixTransposeInPlace()
{
    // col starts past the diagonal so each pair is swapped once; swapping it twice would undo it.
    for (int row = 0; row < 4; ++row)
        for (int col = row + 1; col < 4; ++col)
        {
            const float t = m[row][col];
            m[row][col] = m[col][row];
            m[col][row] = t;
        }
}

void cMatrix::MatrixRotateAxisInPlace(const cVector3& axis, float angle)
{
    cMatrix rotation;
    MatrixRotationAxis(rotation, axis, angle);
    MatrixMultiplyInPlace(rotation);
}

void cMatrix::MatrixRotateZInPlace(float angle)
{
    MatrixMultiplyInPlace(MakeRotationZMatrix(angle));
}

cVector3& cMatrix::TransformCoordMethod(cVector3& out, const cVector3& v) const
{
    return TransformCoord(out, v, *this);
}
