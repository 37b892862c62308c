/*
 * Converts rotations between floats and four 16-bit components and does arithmetic on the packed
 * form. Floats come in multiplied by c_scale, Limit narrows them, and Decode multiplies by
 * bkPackedQuaternionRes on the way out. Sums and differences stay in integers, while scaling and
 * turning go through float and come back through Limit. The two free operators rely on the member
 * operator*=.
 */
#include "animation/BK_PackedQuaternion.h"

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

const float bkPackedQuaternionRes = 1.0f / 30000.0f;

mlQuaternion bkGlobalQuaternion(1.0f, 0.0f, 0.0f, 0.0f);

int16_t bkPackedQuaternion::Limit(float units)
{
    // Limiting before the conversion keeps huge and infinite values defined.
    if (!(units == units))
        return 0;
    // The bound becomes a float so that the clamp runs before the narrowing cast.
    const float limit = static_cast<float>(c_limit);
    // The cast drops the fraction: 1.9 units become 1 and -1.9 become -1.
    return static_cast<int16_t>(mlClamp(units, -limit, limit));
}

int16_t bkPackedQuaternion::Limit(int32_t units)
{
    return static_cast<int16_t>(mlClampT<int32_t>(units, -c_limit, c_limit));
}

bkPackedQuaternion::bkPackedQuaternion(int w, int x, int y, int z)
    : m_components{Limit(int32_t{w}), Limit(int32_t{x}), Limit(int32_t{y}), Limit(int32_t{z})}
{
}

bkPackedQuaternion::bkPackedQuaternion(const mlVector4D& q)
    : m_components{Limit(c_scale * q.x), Limit(c_scale * q.y), Limit(c_scale * q.z), Limit(c_scale * q.w)}
{
}

bkPackedQuaternion bkPackedQuaternion::GetTransformed(const mlTransform& transform) const
{
    // TransformVector works on floats, so the vector part is decoded first and scaled up again
    // below.
    const mlVector3D axis(m_components[1] * bkPackedQuaternionRes, m_components[2] * bkPackedQuaternionRes,
                          m_components[3] * bkPackedQuaternionRes);
    const mlVector3D turned = transform.TransformVector(axis);
    bkPackedQuaternion out;
    // The non-const operator[] can store a component beyond c_limit, so even the kept scalar part
    // is limited.
    out.m_components[0] = Limit(int32_t{m_components[0]});
    out.m_components[1] = Limit(c_scale * turned.x);
    out.m_components[2] = Limit(c_scale * turned.y);
    out.m_components[3] = Limit(c_scale * turned.z);
    return out;
}

bkPackedQuaternion bkPackedQuaternion::operator+(const bkPackedQuaternion& other) const
{
    bkPackedQuaternion out;
    // Both operands widen to 32 bits before the sum: 30000 + 30000 gives 60000, which Limit brings
    // to 32700.
    for (int i = 0; i < 4; ++i)
        out.m_components[i] = Limit(int32_t{m_components[i]} + int32_t{other.m_components[i]});
    return out;
}

bkPackedQuaternion bkPackedQuaternion::operator-(const bkPackedQuaternion& other) const
{
    bkPackedQuaternion out;
    for (int i = 0; i < 4; ++i)
        out.m_components[i] = Limit(int32_t{m_components[i]} - int32_t{other.m_components[i]});
    return out;
}

bkPackedQuaternion& bkPackedQuaternion::operator*=(float factor)
{
    for (int16_t& component : m_components)
        component = Limit(static_cast<float>(component) * factor);
    return *this;
}

mlQuaternion bkPackedQuaternion::Decode() const
{
    return {m_components[0] * bkPackedQuaternionRes, m_components[1] * bkPackedQuaternionRes,
            m_components[2] * bkPackedQuaternionRes, m_components[3] * bkPackedQuaternionRes};
}

bkPackedQuaternion operator*(const bkPackedQuaternion& value, float factor)
{
    bkPackedQuaternion out = value;
    out *= factor;
    return out;
}

bkPackedQuaternion operator*(float factor, const bkPackedQuaternion& value)
{
    return value * factor;
}
