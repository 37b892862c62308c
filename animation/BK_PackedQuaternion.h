#pragma once
// Rotations packed into four signed 16-bit components in the order of mlQuaternion (scalar part
// first). A component holds the float value times 30000, so a unit quaternion needs at most
// ±30000 and the room up to ±32700 absorbs the overshoot of interpolation. Every operation that
// makes a component limits it to ±32700 (a value that is not a number becomes 0): packed values
// saturate, they never wrap.

#include "support/ML_Quaternion.h"

#include <cstdint>

class mlTransform;
class mlVector4D;

// One component unit: 1/30000.
extern const float bkPackedQuaternionRes;

// Where the evaluation of a packed spline leaves its decoded value; read it before the next one.
extern mlQuaternion bkGlobalQuaternion;

class bkPackedQuaternion
{
public:
    static constexpr int c_limit = 32700;
    static constexpr float c_scale = 30000.0f;

    // Components left unset.
    bkPackedQuaternion() = default;
    // Whole component units, each limited.
    bkPackedQuaternion(int w, int x, int y, int z);
    // Each float times 30000, limited, then truncated toward zero (vector elements in order).
    explicit bkPackedQuaternion(const mlVector4D& q);

    // The vector part turned (and scaled) by the transform's TransformVector; the scalar part kept.
    bkPackedQuaternion GetTransformed(const mlTransform& transform) const;

    // Component-wise, each result limited.
    bkPackedQuaternion operator+(const bkPackedQuaternion& other) const;
    bkPackedQuaternion operator-(const bkPackedQuaternion& other) const;
    // Each component times the factor, truncated toward zero and limited.
    bkPackedQuaternion& operator*=(float factor);

    bool operator==(const bkPackedQuaternion& other) const = default;

    int16_t operator[](int component) const { return m_components[component]; }
    int16_t& operator[](int component) { return m_components[component]; }

    // Each component times bkPackedQuaternionRes.
    mlQuaternion Decode() const;

    // A float in component units as a component: limited, truncated toward zero, NaN gives 0.
    static int16_t Limit(float units);
    static int16_t Limit(int32_t units);

private:
    int16_t m_components[4];
};

// Each component times the factor, truncated toward zero and limited.
bkPackedQuaternion operator*(const bkPackedQuaternion& value, float factor);
bkPackedQuaternion operator*(float factor, const bkPackedQuaternion& value);

static_assert(sizeof(bkPackedQuaternion) == 8);
