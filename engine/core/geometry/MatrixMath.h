#pragma once

#include "engine/core/geometry/GeometryTypes.h"

// Matrix and quaternion builders. Outputs may alias inputs everywhere: each result is computed completely before
// it is stored. Angles are in radians.

cMatrix& CopyMatrix(cMatrix& destination, const cMatrix& source);
void AssignMatrix(cMatrix& destination, const cMatrix& source);

// out = a x b (a applied first). The argument order (a, out, b) is the one every caller uses.
cMatrix& MatrixMultiply(const cMatrix& a, cMatrix& out, const cMatrix& b);

// Rotation about an arbitrary axis (normalised here). A zero axis names no rotation and gives the identity.
cMatrix& MatrixRotationAxis(cMatrix& out, const cVector3& axis, float angle);
cMatrix MakeRotationZMatrix(float angle);
cMatrix MakeTranslationMatrix(const cVector3& v);

// Left-handed perspective: s = 1 / tan(fovY / 2); 11 = s * xFactor, 22 = s, 33 = far / (far - near), 34 = 1,
// 43 = -near * far / (far - near), everything else 0.
cMatrix& MakePerspectiveMatrix(cMatrix& out, float fovY, float xFactor, float nearZ, float farZ);
// Left-handed off-centre orthographic projection onto x, y in -1..1 and depth 0..1.
cMatrix& MakeOrthoOffCenterMatrix(cMatrix& out, float left, float right, float bottom, float top, float nearZ,
                                  float farZ);

cVector4& TransformVec4(cVector4& out, const cVector4& v, const cMatrix& m);
// v as a point (w = 1), divided by the resulting w.
cVector3& TransformCoord(cVector3& out, const cVector3& v, const cMatrix& m);

// Spherical interpolation along the shorter arc: b is negated when it lies on the far hemisphere from a.
cQuaternion& QuaternionSlerp(cQuaternion& out, const cQuaternion& a, const cQuaternion& b, float t);
// The rotation part of m (assumed orthonormal) as a unit quaternion.
cQuaternion& QuaternionFromMatrix(cQuaternion& out, const cMatrix& m);
cMatrix& MatrixFromQuaternion(cMatrix& out, const cQuaternion& q);

cMatrix& MatrixFromAffine2D(cMatrix& out, const cAffine2D& affine);
cAffine2D& Affine2DFromMatrix(cAffine2D& out, const cMatrix& m);

// Replaces the rotation of m by the one that turns its third row (z) through the angle between z and the direction
// to the target, keeping the translation. A target at m's own position gives no direction: the rotation stays the
// identity.
void MatrixFaceTowards(cMatrix& m, const cVector3& target);

inline cMatrix operator*(const cMatrix& a, const cMatrix& b)
{
    cMatrix out;
    return MatrixMultiply(a, out, b);
}
