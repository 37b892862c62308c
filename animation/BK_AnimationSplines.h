#pragma once
// Keyed curves of values over time: every animated quantity of the library. The base template
// bkAnimationSpline<T> holds the key count and the key-index cache; five kinds derive from it:
//
//   kind name    class                        per key (Scalar: one value and a float spline)
//   "Constant"   bkAnimationSplineConstant    time, value                       step curve
//   "Linear"     bkAnimationSplineLinear      time, value                       straight segments
//   "Cubic"      bkAnimationSplineCubic       time, value, start and end slope  Hermite, both slopes
//                                                                               from the first key
//   "CubicC2"    bkAnimationSplineCubicC2     time, value, slope                Hermite, slope of
//                                                                               each end's own key
//   "Scalar"     bkAnimationSplineScalar      value × a float spline's value
//
// T is float, mlVector3D, mlVector4D or bkPackedQuaternion; all 24 classes (and the keyed bases
// under them) exist as explicit instantiations, nothing else. The kind is its name: GetNewSpline makes a
// spline by name, LoadSpline reads a spline block of any kind, Serialise writes one. These three are the
// whole interface of loading and saving, for data files and for a data dictionary's spline fields alike.
//
// Evaluation of packed splines (T = bkPackedQuaternion) leaves the decoded float quaternion in
// bkGlobalQuaternion instead of writing the argument; read it before the next evaluation.
//
// One spline is played by many controllers: each keeps its own key index and hands it in with
// SetKeyIndexCache before an evaluation, taking it back with GetKeyIndexCache afterwards. Any
// index gives the same result; a good one saves the search. Main thread only.

#include "animation/BK_PackedQuaternion.h"
#include "support/KSW_String.h"
#include "support/ML_Vector.h"

class hrSerialiser;

// The kind names.
extern const kswString bkAnimationSpline_TypeName;         // "Keyframe": the abstract base
extern const kswString bkAnimationSplineLinear_TypeName;   // "Linear"
extern const kswString bkAnimationSplineCubic_TypeName;    // "Cubic"
extern const kswString bkAnimationSplineCubicC2_TypeName;  // "CubicC2"
extern const kswString bkAnimationSplineConstant_TypeName; // "Constant"
extern const kswString bkAnimationSplineScalar_TypeName;   // "Scalar"

template <typename T>
class bkAnimationSpline
{
public:
    // The only version every kind reads and writes.
    static constexpr int c_codeVersion = 1;
    // Stored key counts above this are refused as damage: no animation holds that many keys.
    static constexpr int c_maxKeyCount = 65536;
    // Scalar blocks nested deeper than this are refused as damage.
    static constexpr int c_maxScalarDepth = 8;

    virtual ~bkAnimationSpline() = default;
    bkAnimationSpline& operator=(const bkAnimationSpline&) = delete;

    // A deep copy of the same kind and value type, with key index 0.
    virtual bkAnimationSpline* Clone() const = 0;
    // The value at the time. Before the first key: the first key's value; at or after the last
    // key: the last key's value; no keys: the zero value. Packed kinds fill bkGlobalQuaternion
    // and leave out unchanged.
    virtual void GetData(T& out, float time) = 0;
    // The value at the time times the weight, written to out (packed kinds too).
    virtual void GetData(T& out, float time, float weight) = 0;
    // The slope (value per unit of time) at the time; zero here and for Constant splines.
    virtual void GetVelocity(T& out, float time);
    // The time of the last key; 0 without keys.
    virtual float GetLength() const;
    // The time of a key in 0 … count − 1 (not checked).
    virtual float GetKeyTime(int key) const = 0;
    // The bytes the key reduction counts for this spline: 12 + 4 × count here, the kinds add theirs.
    virtual int GetMemorySize() const;
    // The kind name.
    virtual const kswString& GetSplineType() const;
    // The kind's own data inside its block (reads or writes).
    virtual void SerialiseData(hrSerialiser& s) = 0;
    virtual int GetCodeVersion() const;

    int GetKeyCount() const { return m_keyCount; }
    int GetKeyIndexCache() const { return m_keyIndexCache; }
    void SetKeyIndexCache(int keyIndex) { m_keyIndexCache = keyIndex; }

    // The segment holding the time without the cache: key 0 and tween 0 before the first key (and
    // without keys), the last key and tween 0 at or after the last key.
    void GetKeyAndTweenSlow(int& key, float& tween, float time) const;
    // GetData into a value returned (not for packed splines, whose result is bkGlobalQuaternion).
    T GetDataSlow(float time);
    // True when every sample at multiples of 1/300 below the length lies within the tolerance of
    // the identity (packed splines compare their decoded values, in quaternion units).
    bool IsIdentity(const T& identity, float tolerance);

    // Reads or writes the spline as one block: the kind name as block type, "Version\t" 1, the
    // kind's data. A stored version other than 1 is reported through
    // bkAnimationManager::FileLoadError and the rest of the block skipped, the spline unchanged.
    void Serialise(hrSerialiser& s);
    // Reads the next spline block of any kind into a new spline; never null. A block of an unknown
    // kind is reported ("Unrecognised splineType: %s"), skipped, and an empty CubicC2 spline
    // returned in its place.
    static bkAnimationSpline* LoadSpline(hrSerialiser& s);
    // A new empty spline of the kind named ("Linear", "Cubic", "CubicC2", "Constant", "Scalar",
    // compared exactly); null for any other name, "Keyframe" included.
    static bkAnimationSpline* GetNewSpline(const kswString& name);

protected:
    bkAnimationSpline() = default;
    explicit bkAnimationSpline(int keyCount) : m_keyCount(keyCount) {}
    // Copies the count; the cache starts at 0.
    bkAnimationSpline(const bkAnimationSpline& other) : m_keyCount(other.m_keyCount) {}

    // The key count entry. Reading: a count below 0 or above c_maxKeyCount is reported and the
    // rest of the block skipped, the count set to 0, and false returned.
    bool SerialiseKeyCount(hrSerialiser& s);

    int m_keyCount = 0;
    int m_keyIndexCache = 0;
};

// The keys of the keyed kinds, in time order.
template <typename T>
struct bkSplineKey
{
    float m_time;
    T m_data;
};

template <typename T>
struct bkSplineCubicKey
{
    float m_time;
    T m_data;
    T m_velocityStart; // slope leaving this key
    T m_velocityEnd;   // slope arriving at the next key
};

template <typename T>
struct bkSplineCubicC2Key
{
    float m_time;
    T m_data;
    T m_velocity;
};

// What the keyed kinds share: the owned key array, its search, and its key count, time and value
// blocks ("keyTimeArray", "keyDataArray:") that start every keyed kind's data.
template <typename T, typename Key>
class bkAnimationSplineKeyed : public bkAnimationSpline<T>
{
public:
    using KeyData = Key;

    ~bkAnimationSplineKeyed() override;

    float GetKeyTime(int key) const override;
    // 12 + 4 × count, 4 and the kind's bytes per key.
    int GetMemorySize() const override;
    // The key count and the time and value blocks.
    void SerialiseData(hrSerialiser& s) override;

    // The cached key search: the tween in the segment holding the time, its first key left in the
    // key-index cache.
    float GetKeyAndTween(float time);
    const T& GetKeyData(int key) const { return m_keys[key].m_data; }

protected:
    bkAnimationSplineKeyed() = default;
    // Count keys (none for a negative count) of the times and the values values[stride × i]; the
    // kind fills the rest of each key.
    bkAnimationSplineKeyed(int count, const float* times, const T* values, int stride = 1);
    bkAnimationSplineKeyed(const bkAnimationSplineKeyed& other);

    void SetKeyData(int key, const T& value) { m_keys[key].m_data = value; }
    // As SerialiseData; false when the count was refused (no keys left).
    bool SerialiseKeyArrays(hrSerialiser& s);

    Key* m_keys = nullptr;
};

// The Hermite kinds, Cubic and CubicC2, apart only in which slopes leave and reach a segment.
template <typename T, typename Key>
class bkAnimationSplineHermite : public bkAnimationSplineKeyed<T, Key>
{
public:
    void GetData(T& out, float time) override;
    void GetData(T& out, float time, float weight) override;
    // The Hermite slope; on a key, before the first and after the last, the slope leaving that key.
    void GetVelocity(T& out, float time) override;

protected:
    using bkAnimationSplineKeyed<T, Key>::bkAnimationSplineKeyed;
};

template <typename T>
class bkAnimationSplineConstant : public bkAnimationSplineKeyed<T, bkSplineKey<T>>
{
    using Keyed = bkAnimationSplineKeyed<T, bkSplineKey<T>>;

public:
    bkAnimationSplineConstant() = default;
    // Copies count times and values; the arrays stay the caller's.
    bkAnimationSplineConstant(int count, const float* times, const T* values) : Keyed(count, times, values) {}
    bkAnimationSplineConstant(const bkAnimationSplineConstant& other) = default;

    bkAnimationSpline<T>* Clone() const override;
    void GetData(T& out, float time) override;
    void GetData(T& out, float time, float weight) override;
    const kswString& GetSplineType() const override;

    using Keyed::SetKeyData;
};

template <typename T>
class bkAnimationSplineLinear : public bkAnimationSplineKeyed<T, bkSplineKey<T>>
{
    using Keyed = bkAnimationSplineKeyed<T, bkSplineKey<T>>;

public:
    bkAnimationSplineLinear() = default;
    // Copies count times and values; the arrays stay the caller's.
    bkAnimationSplineLinear(int count, const float* times, const T* values) : Keyed(count, times, values) {}
    bkAnimationSplineLinear(const bkAnimationSplineLinear& other) = default;

    bkAnimationSpline<T>* Clone() const override;
    void GetData(T& out, float time) override;
    void GetData(T& out, float time, float weight) override;
    // The segment's slope; before the first key the first segment's, at and after the last key 0.
    void GetVelocity(T& out, float time) override;
    const kswString& GetSplineType() const override;

    using Keyed::SetKeyData;
};

// Hermite segments with both slopes from the segment's first key.
template <typename T>
class bkAnimationSplineCubic : public bkAnimationSplineHermite<T, bkSplineCubicKey<T>>
{
    using Hermite = bkAnimationSplineHermite<T, bkSplineCubicKey<T>>;
    using Hermite::m_keys;

public:
    bkAnimationSplineCubic() = default;
    // Copies count times, values, start and end slopes.
    bkAnimationSplineCubic(int count, const float* times, const T* values, const T* velocitiesStart,
                           const T* velocitiesEnd);
    // Fits each segment through four samples: samples[3i] at key i's time, samples[3i + 1] and
    // [3i + 2] a third and two thirds of the way to key i + 1, samples[3i + 3] at key i + 1. The
    // last key and keys starting a zero-length segment get zero slopes.
    bkAnimationSplineCubic(int count, const float* times, const T* samples);
    bkAnimationSplineCubic(const bkAnimationSplineCubic& other) = default;

    bkAnimationSpline<T>* Clone() const override;
    const kswString& GetSplineType() const override;
    // The key blocks, then "keyVelocityStartArray:" and "keyVelocityEndArray:".
    void SerialiseData(hrSerialiser& s) override;

    // Merges runs of key intervals into single cubic patches that stay within the tolerance of the
    // curve as it was; fewer than three keys stay as they are. Float and vector values only.
    void Reduce(float tolerance);
    // Fits the cubic through the curve at the times of the two keys and a third and two thirds between
    // (a·u³ + b·u² + c·u + d over u in 0 … 1) and tells whether it stays within the tolerance of the
    // curve, sampled every 1/3000 s.
    bool CreateAndTestPatch(int first, int last, float tolerance, T& a, T& b, T& c, T& d);

    const T& GetKeyVelocityStart(int key) const { return m_keys[key].m_velocityStart; }
    const T& GetKeyVelocityEnd(int key) const { return m_keys[key].m_velocityEnd; }
    using Hermite::SetKeyData;
    void SetKeyVelocityStart(int key, const T& value) { m_keys[key].m_velocityStart = value; }
    void SetKeyVelocityEnd(int key, const T& value) { m_keys[key].m_velocityEnd = value; }
};

// Hermite segments with the slope of each end's own key.
template <typename T>
class bkAnimationSplineCubicC2 : public bkAnimationSplineHermite<T, bkSplineCubicC2Key<T>>
{
    using Hermite = bkAnimationSplineHermite<T, bkSplineCubicC2Key<T>>;
    using Hermite::m_keys;

public:
    bkAnimationSplineCubicC2() = default;
    // Copies count times, values and slopes.
    bkAnimationSplineCubicC2(int count, const float* times, const T* values, const T* velocities);
    bkAnimationSplineCubicC2(const bkAnimationSplineCubicC2& other) = default;

    bkAnimationSpline<T>* Clone() const override;
    const kswString& GetSplineType() const override;
    // The key blocks, then "keyVelocityArray:".
    void SerialiseData(hrSerialiser& s) override;

    const T& GetKeyVelocity(int key) const { return m_keys[key].m_velocity; }
    using Hermite::SetKeyData;
    void SetKeyVelocity(int key, const T& value) { m_keys[key].m_velocity = value; }
};

// A fixed value scaled by a float spline. The float spline is owned; it is missing only in a
// spline made empty and not yet read (or whose block was refused), which then acts as one with no
// keys and is written with an empty float spline.
template <typename T>
class bkAnimationSplineScalar : public bkAnimationSpline<T>
{
public:
    // No float spline, a zero value.
    bkAnimationSplineScalar();
    // Takes the float spline (not null) and copies the value.
    bkAnimationSplineScalar(bkAnimationSpline<float>* scalarSpline, const T& value);
    bkAnimationSplineScalar(const bkAnimationSplineScalar& other);
    ~bkAnimationSplineScalar() override;

    bkAnimationSpline<T>* Clone() const override;
    // The value times the float spline's value; the key index passes through the float spline.
    // Packed: out is the packed product, and bkGlobalQuaternion its decoded value as for the
    // other packed kinds.
    void GetData(T& out, float time) override;
    void GetData(T& out, float time, float weight) override;
    // The value times the float spline's slope.
    void GetVelocity(T& out, float time) override;
    float GetLength() const override;
    float GetKeyTime(int key) const override;
    int GetMemorySize() const override;
    const kswString& GetSplineType() const override;
    // The value, then the float spline's own block.
    void SerialiseData(hrSerialiser& s) override;
    int GetCodeVersion() const override;

    const T& GetValue() const { return m_value; }
    // The float spline, or null (see above).
    bkAnimationSpline<float>* GetScalarSpline() const { return m_scalarSpline; }
    // Takes the float spline (not null) in place of the present one, which is deleted.
    void SetScalarSpline(bkAnimationSpline<float>* scalarSpline);
    // Replaces the float spline by the smallest of its kind conversions that keeps this spline within
    // the tolerance of the reference (sampled every 1/300 s), or keeps it. Float and vector values only.
    void Reduce(float tolerance, bkAnimationSpline<T>* reference);

private:
    bkAnimationSpline<float>* m_scalarSpline;
    T m_value;
};
