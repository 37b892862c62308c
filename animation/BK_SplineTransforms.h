#pragma once
// Conversions and re-basing of keyed rotation and translation data.
//
// Rotation keys: three-component values are the vector part of a unit quaternion; four-component
// values (mlVector4D) are quaternions stored scalar part first; packed values are
// bkPackedQuaternion. A rotation transform turns the vector part by the transform's rotation alone
// (scale 1, no translation) and keeps the scalar part. A translation transform moves key values as
// points and turns and scales slopes as vectors. Constant, Linear, Cubic and CubicC2 splines are
// transformed key by key; Scalar splines are left as they are.

#include "animation/BK_PackedQuaternion.h"
#include "support/ML_Vector.h"

template <typename T>
class bkAnimationSpline;
class mlTransform;

// A new Cubic quaternion spline sampled from the three-component spline at each key and a third and
// two thirds of the way to the next one. Points inside the unit ball get a scalar part ≤ 0; a point
// outside it is folded back through the unit sphere (the same rotation) and gets a positive scalar
// part; a point still outside after folding gets scalar part 0. The given spline stays the caller's.
bkAnimationSpline<mlVector4D>* bkConvert3DTo4DSpline(bkAnimationSpline<mlVector3D>* spline);

// The quaternion (w, x, y, z) of a three-component rotation point, as the conversion makes it.
mlVector4D bkConvert3DTo4D(const mlVector3D& point);

void TransformRotationSpline(bkAnimationSpline<mlVector3D>* spline, const mlTransform& transform);
void TransformRotationSpline(bkAnimationSpline<mlVector4D>* spline, const mlTransform& transform);
void TransformRotationSpline(bkAnimationSpline<bkPackedQuaternion>* spline, const mlTransform& transform);
void TransformTranslationSpline(bkAnimationSpline<mlVector3D>* spline, const mlTransform& transform);
