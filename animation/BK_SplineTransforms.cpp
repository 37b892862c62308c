/*
 * Re-bases keyed splines in place and turns rotation points into quaternions. The transform
 * overloads differ in the value and slope functions they hand to TransformKeys, which picks the
 * spline's kind and rewrites its keys, leaving key times alone. Rotation overloads first strip the
 * transform to its rotation, while the translation one uses it whole. The conversion instead
 * samples its input, which must not be null, and returns a new spline.
 */
#include "animation/BK_SplineTransforms.h"

#include "animation/BK_AnimationSplines.h"

#include "support/ML_Transform.h"

#include <cmath>

namespace
{

// Replaces every key value by value(v) and every slope by slope(v), for the keyed kinds.
template <typename T, typename ValueFn, typename SlopeFn>
void TransformKeys(bkAnimationSpline<T>* spline, ValueFn value, SlopeFn slope)
{
    // Lets the transform overloads be called with a null spline.
    if (spline == nullptr)
        return;
    // The name match is what makes each static_cast below valid; a kind that matches none falls
    // through unchanged.
    const kswString& kind = spline->GetSplineType();
    const int n = spline->GetKeyCount();
    if (kind == bkAnimationSplineConstant_TypeName)
    {
        auto* keyed = static_cast<bkAnimationSplineConstant<T>*>(spline);
        for (int i = 0; i < n; ++i)
            keyed->SetKeyData(i, value(keyed->GetKeyData(i)));
    }
    else if (kind == bkAnimationSplineLinear_TypeName)
    {
        auto* keyed = static_cast<bkAnimationSplineLinear<T>*>(spline);
        for (int i = 0; i < n; ++i)
            keyed->SetKeyData(i, value(keyed->GetKeyData(i)));
    }
    else if (kind == bkAnimationSplineCubic_TypeName)
    {
        auto* keyed = static_cast<bkAnimationSplineCubic<T>*>(spline);
        for (int i = 0; i < n; ++i)
        {
            keyed->SetKeyData(i, value(keyed->GetKeyData(i)));
            keyed->SetKeyVelocityStart(i, slope(keyed->GetKeyVelocityStart(i)));
            keyed->SetKeyVelocityEnd(i, slope(keyed->GetKeyVelocityEnd(i)));
        }
    }
    else if (kind == bkAnimationSplineCubicC2_TypeName)
    {
        auto* keyed = static_cast<bkAnimationSplineCubicC2<T>*>(spline);
        for (int i = 0; i < n; ++i)
        {
            keyed->SetKeyData(i, value(keyed->GetKeyData(i)));
            keyed->SetKeyVelocity(i, slope(keyed->GetKeyVelocity(i)));
        }
    }
}

// The transform's rotation alone.
mlTransform RotationOf(const mlTransform& transform)
{
    // Works on a copy. Scale left in would stretch a quaternion's vector part and break its unit
    // length.
    mlTransform rotation(transform);
    rotation.SetScale(1.0f);
    rotation.SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
    return rotation;
}

} // namespace

mlVector4D bkConvert3DTo4D(const mlVector3D& point)
{
    float x = point.x, y = point.y, z = point.z;
    float lengthSquared = x * x + y * y + z * z;
    // What the vector part leaves of unit length: length 0.6 gives s = 0.64 and scalar part -0.8.
    float s = 1.0f - lengthSquared;
    if (s >= 0.0f)
        return mlVector4D(-std::sqrt(s), x, y, z);
    // Fold through the unit sphere: length L becomes 2 − L, the direction reverses.
    const float fold = 1.0f - 2.0f / std::sqrt(lengthSquared);
    x *= fold;
    y *= fold;
    z *= fold;
    // Length 1.5 has fold -1/3, so the new length is 0.5, s is 0.75 and the scalar part about
    // 0.866. Beyond length 3, s is negative and the root must be skipped.
    s = 1.0f - (x * x + y * y + z * z);
    return mlVector4D(s > 0.0f ? std::sqrt(s) : 0.0f, x, y, z);
}

bkAnimationSpline<mlVector4D>* bkConvert3DTo4DSpline(bkAnimationSpline<mlVector3D>* spline)
{
    const int n = spline->GetKeyCount();
    float* times = new float[n > 0 ? n : 1];
    mlVector4D* samples = new mlVector4D[n > 0 ? 3 * n : 1];
    for (int i = 0; i < n; ++i)
        times[i] = spline->GetKeyTime(i);
    for (int i = 0; i < n; ++i)
    {
        // The last key has no next one, so dt is 0 and its three samples coincide. Keys at 0 and
        // 0.3 are sampled at 0, 0.1, 0.2, then 0.3 three times.
        const float dt = i + 1 < n ? times[i + 1] - times[i] : 0.0f;
        for (int k = 0; k < 3; ++k)
            samples[3 * i + k] =
                bkConvert3DTo4D(spline->GetDataSlow(times[i] + dt * static_cast<float>(k) / 3.0f));
    }
    bkAnimationSpline<mlVector4D>* result = new bkAnimationSplineCubic<mlVector4D>(n, times, samples);
    delete[] samples;
    delete[] times;
    return result;
}

void TransformRotationSpline(bkAnimationSpline<mlVector3D>* spline, const mlTransform& transform)
{
    const mlTransform r = RotationOf(transform);
    // Turning is linear, so the same function serves values and slopes.
    auto turn = [&r](const mlVector3D& v) { return r.TransformVector(v); };
    TransformKeys(spline, turn, turn);
}

void TransformRotationSpline(bkAnimationSpline<mlVector4D>* spline, const mlTransform& transform)
{
    const mlTransform r = RotationOf(transform);
    auto turn = [&r](const mlVector4D& q)
    {
        // Turning only the vector part changes the rotation's axis and keeps its angle.
        const mlVector3D v = r.TransformVector(mlVector3D(q.y, q.z, q.w));
        return mlVector4D(q.x, v.x, v.y, v.z);
    };
    TransformKeys(spline, turn, turn);
}

void TransformRotationSpline(bkAnimationSpline<bkPackedQuaternion>* spline, const mlTransform& transform)
{
    const mlTransform r = RotationOf(transform);
    auto turn = [&r](const bkPackedQuaternion& q) { return q.GetTransformed(r); };
    TransformKeys(spline, turn, turn);
}

void TransformTranslationSpline(bkAnimationSpline<mlVector3D>* spline, const mlTransform& transform)
{
    // Slopes must not pick up the translation: a pure shift by (5, 0, 0) moves key (1, 0, 0) to
    // (6, 0, 0) but leaves its slope as it was.
    TransformKeys(
        spline, [&transform](const mlVector3D& p) { return transform.TransformPoint(p); },
        [&transform](const mlVector3D& v) { return transform.TransformVector(v); });
}
