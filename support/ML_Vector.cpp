#include "support/ML_Vector.h"

// The exact paths: a float sum of products overflowed (or a length left the range where its reciprocal
// root is exact), so the value is recomputed in double, where products and sums of floats cannot
// overflow, and narrowed with saturation.

namespace mlInternal
{

namespace
{

// The reciprocal of a zero length is the largest float, so a zero vector stays zero.
double InverseLength(double squared)
{
    return squared == 0.0 ? c_mlLargestFloat : 1.0 / std::sqrt(squared);
}

} // namespace

float DotExact(const mlVector2D& a, const mlVector2D& b)
{
    return Saturate(double(a.x) * b.x + double(a.y) * b.y);
}

float DotExact(const mlVector3D& a, const mlVector3D& b)
{
    return Saturate(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}

float DotExact(const mlVector4D& a, const mlVector4D& b)
{
    return Saturate(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
}

float MagnitudeExact(const mlVector2D& v)
{
    return Saturate(std::sqrt(double(v.x) * v.x + double(v.y) * v.y));
}

float MagnitudeExact(const mlVector3D& v)
{
    return Saturate(std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z));
}

float MagnitudeExact(const mlVector4D& v)
{
    return Saturate(std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z + double(v.w) * v.w));
}

void NormaliseExact(mlVector2D& v)
{
    const double r = InverseLength(double(v.x) * v.x + double(v.y) * v.y);
    v.x = Saturate(v.x * r);
    v.y = Saturate(v.y * r);
}

void NormaliseExact(mlVector3D& v)
{
    const double r = InverseLength(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    v.x = Saturate(v.x * r);
    v.y = Saturate(v.y * r);
    v.z = Saturate(v.z * r);
}

mlVector2D InterpolateExact(float t, const mlVector2D& a, const mlVector2D& b)
{
    const double u = 1.0 - t;
    return {Saturate(a.x * u + double(b.x) * t), Saturate(a.y * u + double(b.y) * t)};
}

mlVector3D InterpolateExact(float t, const mlVector3D& a, const mlVector3D& b)
{
    const double u = 1.0 - t;
    return {Saturate(a.x * u + double(b.x) * t), Saturate(a.y * u + double(b.y) * t),
            Saturate(a.z * u + double(b.z) * t)};
}

mlVector4D InterpolateExact(float t, const mlVector4D& a, const mlVector4D& b)
{
    const double u = 1.0 - t;
    return {Saturate(a.x * u + double(b.x) * t), Saturate(a.y * u + double(b.y) * t),
            Saturate(a.z * u + double(b.z) * t), Saturate(a.w * u + double(b.w) * t)};
}

mlVector3D CrossExact(const mlVector3D& a, const mlVector3D& b)
{
    mlVector3D r(Saturate(double(a.y) * b.z - double(b.y) * a.z),
                 Saturate(double(a.z) * b.x - double(b.z) * a.x),
                 Saturate(double(a.x) * b.y - double(b.x) * a.y));
    r.w = a.w;
    return r;
}

float DistanceExact(const mlVector3D& a, const mlVector3D& b)
{
    const double dx = double(a.x) - b.x;
    const double dy = double(a.y) - b.y;
    const double dz = double(a.z) - b.z;
    return Saturate(std::sqrt(dx * dx + dy * dy + dz * dz));
}

} // namespace mlInternal
