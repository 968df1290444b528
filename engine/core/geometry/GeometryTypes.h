#pragma once

// The engine's plain geometry value types. Every file that draws or moves something includes this header, so it
// pulls in nothing but the language itself; anything that needs <cmath> lives in the .cpp files.
//
// Conventions shared by every geometry function of the engine:
// - all values are 32-bit floats;
// - matrices are stored row by row and transform row vectors (v' = v x M), so the translation sits in the fourth
//   row and a x b applies a first;
// - the coordinate system is left-handed and projected depth runs from 0 (near) to 1 (far);
// - quaternions are stored x, y, z, w.

struct cVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr cVector3() = default;
    constexpr cVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float Length() const;
    // Leaves vectors of length 0.00001 or less alone instead of blowing them up to infinities.
    void Normalize();

    constexpr cVector3 operator-() const { return {-x, -y, -z}; }
    constexpr cVector3& operator+=(const cVector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr cVector3& operator-=(const cVector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr cVector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const cVector3&) const = default;
};

constexpr cVector3 operator+(cVector3 a, const cVector3& b) { return a += b; }
constexpr cVector3 operator-(cVector3 a, const cVector3& b) { return a -= b; }
constexpr cVector3 operator*(cVector3 v, float s) { return v *= s; }
constexpr cVector3 operator*(float s, cVector3 v) { return v *= s; }
constexpr cVector3 operator/(const cVector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

constexpr float DotProduct(const cVector3& a, const cVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr cVector3 CrossProduct(const cVector3& a, const cVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct cVector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr cVector4() = default;
    constexpr cVector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const cVector4&) const = default;
};

// Rotation quaternion; a default one is the identity rotation.
struct cQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr cQuaternion() = default;
    constexpr cQuaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const cQuaternion&) const = default;
};

// A point p lies on the positive side when a*p.x + b*p.y + c*p.z + d is not negative.
struct cPlane
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    constexpr cPlane() = default;
    constexpr cPlane(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
    constexpr cVector3 Normal() const { return {a, b, c}; }
    constexpr float DotCoord(const cVector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
    constexpr bool operator==(const cPlane&) const = default;
};

// Colour with channels nominally 0.0 to 1.0.
struct cColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr cColor() = default;
    constexpr cColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const cColor&) const = default;
};

// 4x4 matrix, m[row][column]; the element "41" of the usual notation is m[3][0]. A default matrix is the identity.
struct cMatrix
{
    float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

    constexpr bool operator==(const cMatrix&) const = default;

    constexpr cVector3 GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
    constexpr void SetTranslation(const cVector3& t)
    {
        m[3][0] = t.x;
        m[3][1] = t.y;
        m[3][2] = t.z;
    }
    constexpr cVector3 GetRow(int row) const { return {m[row][0], m[row][1], m[row][2]}; }

    // this = this x other.
    void MatrixMultiplyInPlace(const cMatrix& other);
    // A singular matrix has no inverse: it is left unchanged and the result is false.
    bool MatrixInvertInPlace();
    void MatrixTransposeInPlace();
    // this = this x rotation about the axis (radians).
    void MatrixRotateAxisInPlace(const cVector3& axis, float angle);
    // this = this x rotation about z (radians).
    void MatrixRotateZInPlace(float angle);
    // out = v transformed as a point (w = 1) and divided by the resulting w.
    cVector3& TransformCoordMethod(cVector3& out, const cVector3& v) const;
};

// Affine 2D transform: a 3x3 matrix row by row, translation in the third row (elements 6 and 7).
struct cAffine2D
{
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr bool operator==(const cAffine2D&) const = default;
};
