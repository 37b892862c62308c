/*
 * Maps points and vectors through a placement and back, and inverts and chains placements.
 * Rotation, translation and scale are the master values and the matrix is derived from them.
 * Single forward transforms use the quaternion directly; bulk and inverse ones call
 * UpdateMatrixIfNecessary first and then read the matrix. Code here that changes a master value
 * must therefore clear m_matrixValid.
 */
#include "support/ML_Transform.h"

#include <cstddef>

using mlInternal::Saturate;

static_assert(offsetof(mlTransform, m_rotation) == 0 && offsetof(mlTransform, m_translation) == 16 &&
              offsetof(mlTransform, m_matrix) == 32 && offsetof(mlTransform, m_scale) == 96 &&
              offsetof(mlTransform, m_matrixValid) == 100);

// Its matrix starts valid, so transforming through this shared constant never triggers a rebuild.
constinit const mlTransform mlTransformIdentity;

mlTransform::mlTransform(const mlTransform& other)
    : m_rotation(other.m_rotation), m_translation(other.m_translation), m_scale(other.m_scale),
      m_matrixValid(other.m_matrixValid)
{
    // A stale matrix is not copied; the copied flag makes its first user rebuild it.
    if (m_matrixValid)
    {
        m_matrix = other.m_matrix;
    }
}

mlTransform& mlTransform::operator=(const mlTransform& other)
{
    m_rotation = other.m_rotation;
    m_translation = other.m_translation;
    m_scale = other.m_scale;
    m_matrixValid = false;
    return *this;
}

void mlTransform::SetMatrix(const mlMatrix3x4& m)
{
    mlMatrix3x3 axes(m[0], m[1], m[2]);
    for (mlVector3D& row : axes.m_row)
    {
        row.Normalise();
    }
    m_rotation = mlQuaternionFromRotationMatrix(axes);
    m_translation = m[3];
    // Measured on the unnormalised row: rows of length 2 give scale 2, while axes holds unit rows
    // by now.
    m_scale = m[0].Magnitude();
    m_matrixValid = false;
}

void mlTransform::UpdateMatrixAlways() const
{
    m_matrix.SetRotation(m_rotation);
    for (int i = 0; i < 3; ++i)
    {
        mlVector3D& row = m_matrix[i];
        row = row * m_scale;
        row.w = 0.0f;
    }
    m_matrix[3] = m_translation;
    // The translation's own fourth float may hold anything, so the 1 is written after the copy.
    m_matrix[3].w = 1.0f;
    m_matrixValid = true;
}

mlVector3D mlTransform::TransformPoint(const mlVector3D& p) const
{
    mlVector3D r = m_rotation.TransformVector(p * m_scale) + m_translation;
    r.w = p.w;
    return r;
}

mlVector3D mlTransform::TransformVector(const mlVector3D& v) const
{
    mlVector3D r = m_rotation.TransformVector(v * m_scale);
    r.w = v.w;
    return r;
}

void mlTransform::TransformPoints(mlVector3D* out, const mlVector3D* in, int count) const
{
    UpdateMatrixIfNecessary();
    m_matrix.TransformPoints(out, in, count);
}

namespace
{

// v / scale²; a zero scale divides as the largest float.
mlVector3D DivideByScaleSquared(const mlVector3D& v, float scale)
{
    // The transposed matrix multiplies by the scale again instead of dividing. With scale 2, a
    // vector of length 1 was mapped to 2, comes back as 4, and 4 / 4 = 1. Squaring in double keeps
    // a scale of 1e-30 from underflowing to zero.
    const double r = mlInternal::Divide(1.0, double(scale) * scale);
    mlVector3D out(Saturate(v.x * r), Saturate(v.y * r), Saturate(v.z * r));
    out.w = v.w;
    return out;
}

} // namespace

mlVector3D mlTransform::TransformPointInverse(const mlVector3D& p) const
{
    UpdateMatrixIfNecessary();
    return DivideByScaleSquared(m_matrix.TransformPointByTranspose(p), m_scale);
}

mlVector3D mlTransform::TransformVectorInverse(const mlVector3D& v) const
{
    UpdateMatrixIfNecessary();
    return DivideByScaleSquared(m_matrix.TransformVectorByTranspose(v), m_scale);
}

void mlTransform::Invert()
{
    // Negating w turns the rotation the other way (the negated conjugate is the same rotation).
    m_rotation.w = -m_rotation.w;
    if (m_scale == 1.0f)
    {
        m_translation = -m_rotation.TransformVector(m_translation);
    }
    else
    {
        m_scale = mlInternal::DivideSaturated(1.0f, m_scale);
        // Uses the rotation and scale already inverted above. Unrotated, scale 2 and translation 4
        // become 0.5 and -2: 1 maps to 6, and 6 × 0.5 - 2 = 1.
        m_translation = -(m_rotation.TransformVector(m_translation) * m_scale);
    }
    m_matrixValid = false;
}

void mlTransform::TransformSelf(const mlTransform& other)
{
    // other must be a different object, because its rotation is read again after this write.
    m_rotation = other.m_rotation * m_rotation;
    // Unrotated, scale 2 and translation 1 followed by scale 3 and translation 10 give translation
    // 1 × 3 + 10 = 13 and scale 6.
    m_translation = other.m_rotation.TransformVector(m_translation) * other.m_scale + other.m_translation;
    m_scale = Saturate(m_scale * other.m_scale);
    m_matrixValid = false;
}

void mlCombineTransform(mlTransform& out, const mlTransform& first, const mlTransform& second)
{
    mlTransform result(first.m_rotation, first.m_translation, first.m_scale);
    result.TransformSelf(second);
    out = result;
}

void mlCombineTransformInverse(mlTransform& out, const mlTransform& first, const mlTransform& second)
{
    // Works on a copy, so second stays unchanged unless it is also out.
    mlTransform inverse(second.m_rotation, second.m_translation, second.m_scale);
    inverse.Invert();
    mlCombineTransform(out, first, inverse);
}
