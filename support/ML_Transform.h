#pragma once
// Placements: a rotation, a translation and one uniform scale, placing a point p at
// scale × rotate(p) + translation. A 3×4 matrix of the same mapping is built lazily for bulk point
// transforms; every setter marks it out of date, and read-only operations may rebuild it.

#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"

class alignas(16) mlTransform
{
public:
    // The order is the layout.
    mlQuaternion m_rotation;
    mlVector3D m_translation;
    mutable mlMatrix3x4 m_matrix; // rows: scale × the rotation's rows, then the translation
    float m_scale;
    mutable bool m_matrixValid; // m_matrix matches rotation, translation and scale

    // The identity, with a valid matrix.
    constexpr mlTransform()
        : m_rotation(mlQuaternionIdentity), m_translation(mlVector3DZero),
          m_matrix(mlVectorX, mlVectorY, mlVectorZ, {0.0f, 0.0f, 0.0f}), m_scale(1.0f), m_matrixValid(true)
    {
        m_matrix.m_row[3].w = 1.0f;
    }
    // The matrix is out of date.
    mlTransform(const mlQuaternion& rotation, const mlVector3D& translation, float scale)
        : m_rotation(rotation), m_translation(translation), m_scale(scale), m_matrixValid(false)
    {
    }
    mlTransform(const mlTransform& other);
    // Copies rotation, translation and scale; the matrix is out of date.
    mlTransform& operator=(const mlTransform& other);

    void SetRotation(const mlQuaternion& rotation)
    {
        m_rotation = rotation;
        m_matrixValid = false;
    }
    void SetTranslation(const mlVector3D& translation)
    {
        m_translation = translation;
        m_matrixValid = false;
    }
    void SetScale(float scale)
    {
        m_scale = scale;
        m_matrixValid = false;
    }
    // translation += v.
    void ApplyTranslation(const mlVector3D& v)
    {
        m_translation += v;
        m_matrixValid = false;
    }
    // scale *= s.
    void ApplyScale(float s)
    {
        m_scale = mlInternal::Saturate(m_scale * s);
        m_matrixValid = false;
    }
    mlQuaternion GetRotation() const { return m_rotation; }
    mlVector3D GetTranslation() const { return m_translation; }
    float GetScale() const { return m_scale; }

    // Takes rotation, translation and scale from a matrix of rotation rows times a uniform scale: the
    // scale is the length of the first row.
    void SetMatrix(const mlMatrix3x4& m);

    // Normalises the rotation (the matrix flag is kept).
    void Normalise() { m_rotation.Normalise(); }

    void UpdateMatrixIfNecessary() const
    {
        if (!m_matrixValid)
        {
            UpdateMatrixAlways();
        }
    }
    // Rebuilds the matrix (fourth column 0, 0, 0, 1) and marks it valid.
    void UpdateMatrixAlways() const;

    // rotate (scale × p) + translation.
    mlVector3D TransformPoint(const mlVector3D& p) const;
    // rotate (scale × v).
    mlVector3D TransformVector(const mlVector3D& v) const;
    // TransformPoint for each of count points, through the matrix; out may be in.
    void TransformPoints(mlVector3D* out, const mlVector3D* in, int count) const;
    // The inverse of TransformPoint for any positive scale.
    mlVector3D TransformPointInverse(const mlVector3D& p) const;
    // The inverse of TransformVector for any positive scale.
    mlVector3D TransformVectorInverse(const mlVector3D& v) const;

    // Becomes its own inverse.
    void Invert();

    // Becomes this transform followed by other.
    void TransformSelf(const mlTransform& other);
};

static_assert(sizeof(mlTransform) == 112 && alignof(mlTransform) == 16);

// out = first followed by second; out may be first or second.
void mlCombineTransform(mlTransform& out, const mlTransform& first, const mlTransform& second);

// out = first followed by the inverse of second; out may be first or second.
void mlCombineTransformInverse(mlTransform& out, const mlTransform& first, const mlTransform& second);

extern const mlTransform mlTransformIdentity;
