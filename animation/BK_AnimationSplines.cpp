/*
 * Evaluates, measures and stores keyframed curves over floats, vectors and packed quaternions. A
 * key search turns a time into a key index and a tween, and each kind then blends that key with
 * the next; Scalar instead multiplies a fixed value by a float spline. Evaluation updates the
 * remembered key index, so it changes the object. For packed quaternions the unweighted GetData
 * delivers its result in bkGlobalQuaternion, while the weighted one writes to out. Serialise
 * frames the data with a block and a version, and LoadSpline picks the class from the block type.
 */
#include "animation/BK_AnimationSplines.h"

#include "animation/BK_AnimationManager.h"
#include "animation/BK_SerialiseHelpers.h"
#include "files/HR_Serialiser.h"

#include <algorithm>
#include <type_traits>

// These names are the block types in stored data and also what GetNewSpline matches, so changing
// one makes existing data unreadable. "Keyframe" belongs to the base class and has no branch in
// GetNewSpline.
const kswString bkAnimationSpline_TypeName("Keyframe");
const kswString bkAnimationSplineLinear_TypeName("Linear");
const kswString bkAnimationSplineCubic_TypeName("Cubic");
const kswString bkAnimationSplineCubicC2_TypeName("CubicC2");
const kswString bkAnimationSplineConstant_TypeName("Constant");
const kswString bkAnimationSplineScalar_TypeName("Scalar");

namespace
{

// Selects the branches that work on raw integer components and leave unweighted results in
// bkGlobalQuaternion.
template <typename T>
constexpr bool c_packed = std::is_same_v<T, bkPackedQuaternion>;

// The bytes the key reduction counts per key (keyed kinds) or for the fixed value (Scalar). They
// are the console's sizes and decide which reduced spline wins, so they are not sizeof.
template <typename T>
struct Sizes;
// The primary template has no definition, so a value type without its own sizes fails to compile
// instead of being counted wrongly.
template <>
struct Sizes<float>
{
    static constexpr int c_key = 8, c_cubicKey = 12, c_c2Key = 12, c_scalar = 12;
};
template <>
struct Sizes<mlVector3D>
{
    static constexpr int c_key = 32, c_cubicKey = 48, c_c2Key = 48, c_scalar = 36;
};
template <>
struct Sizes<mlVector4D>
{
    static constexpr int c_key = 32, c_cubicKey = 48, c_c2Key = 48, c_scalar = 36;
};
template <>
struct Sizes<bkPackedQuaternion>
{
    static constexpr int c_key = 12, c_cubicKey = 24, c_c2Key = 20, c_scalar = 20;
};

// The bytes per key of each keyed kind.
template <typename T>
constexpr int KeyBytes(const bkSplineKey<T>*)
{
    // The pointer only selects the overload and is never read, so an empty spline's null key array
    // is fine here.
    return Sizes<T>::c_key;
}

template <typename T>
constexpr int KeyBytes(const bkSplineCubicKey<T>*)
{
    return Sizes<T>::c_cubicKey;
}

template <typename T>
constexpr int KeyBytes(const bkSplineCubicC2Key<T>*)
{
    return Sizes<T>::c_c2Key;
}

// The slopes of a Hermite segment from key to next: leaving the segment's first key and arriving
// at its end.
template <typename T>
const T& LeavingSlope(const bkSplineCubicKey<T>& key)
{
    return key.m_velocityStart;
}

// A Cubic key holds both slopes of the segment that starts at it, so the next key is not consulted
// and the slope may jump at a key.
template <typename T>
const T& ArrivingSlope(const bkSplineCubicKey<T>& key, const bkSplineCubicKey<T>&)
{
    return key.m_velocityEnd;
}

template <typename T>
const T& LeavingSlope(const bkSplineCubicC2Key<T>& key)
{
    return key.m_velocity;
}

// A CubicC2 key has one slope, used by the segment that ends there and by the one that starts
// there, which keeps the velocity continuous across the key.
template <typename T>
const T& ArrivingSlope(const bkSplineCubicC2Key<T>&, const bkSplineCubicC2Key<T>& next)
{
    return next.m_velocity;
}

// All bytes zero.
template <typename T>
T Zero()
{
    if constexpr (c_packed<T>)
        return bkPackedQuaternion(0, 0, 0, 0);
    else if constexpr (std::is_same_v<T, float>)
        return 0.0f;
    else
    {
        T zero;
        zero.x = zero.y = zero.z = zero.w = 0.0f;
        return zero;
    }
}

// The result of evaluating a spline with no keys.
template <typename T>
void SetEmpty(T& out)
{
    // The packed case leaves out untouched; the caller has to read the global.
    if constexpr (c_packed<T>)
        bkGlobalQuaternion = mlQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
    else
        out = Zero<T>();
}

// Stored Scalar blocks being read inside one another.
int s_scalarDepth = 0;

// Identity samples: 1/300 apart, at most this many (about 62 hours of animation).
constexpr float c_identityStep = 1.0f / 300.0f;
// A power of two, so its conversion to float in IsIdentity is exact.
constexpr int c_maxIdentitySamples = 1 << 26;

// The four Hermite weights at u: h00 and h01 for the end values, h10 and h11 for the slopes. At u
// = 0.5 they are 0.5, 0.5, 0.125 and -0.125. The slopes are per unit of time, so users multiply
// h10 and h11 by the segment's duration.
struct Hermite
{
    explicit Hermite(float u)
    {
        const float u2 = u * u;
        const float u3 = u2 * u;
        h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
        h01 = -2.0f * u3 + 3.0f * u2;
        h10 = u3 - 2.0f * u2 + u;
        h11 = u3 - u2;
    }
    float h00, h01, h10, h11;
};

// The cached key search: returns the tween in [T(c), T(c + 1)) and leaves c in the cache. Tried in
// order: the remembered segment, the next one (time moving forward by a frame), the first (a loop
// wrapping round), then a scan from the first key. A cache out of range counts as 0.
template <typename Key>
float CachedSearch(const Key* keys, int n, int& cache, float t)
{
    // With no keys there is no segment to report; callers test the count themselves before they
    // index the key array.
    if (n <= 0)
    {
        cache = 0;
        return 0.0f;
    }
    // As unsigned, a negative index becomes a huge one, so a single comparison refuses both ends
    // of the range.
    int c = static_cast<unsigned>(cache) < static_cast<unsigned>(n) ? cache : 0;
    // The time lies at or after one key and strictly before the next, so the divisor is above zero
    // even when other keys share a time. The same holds for each division below.
    if (c + 1 < n && !(t < keys[c].m_time) && t < keys[c + 1].m_time)
    {
        cache = c;
        return (t - keys[c].m_time) / (keys[c + 1].m_time - keys[c].m_time);
    }
    // Getting here with t not before key c means the first test failed at its upper bound, so t
    // has already reached key c + 1 and only key c + 2 is left to compare.
    if (!(t < keys[c].m_time) && c < n - 2)
    {
        if (t < keys[c + 2].m_time)
        {
            cache = c + 1;
            return (t - keys[c + 1].m_time) / (keys[c + 2].m_time - keys[c + 1].m_time);
        }
    }
    else if (n >= 2 && !(t < keys[0].m_time) && t < keys[1].m_time)
    {
        cache = 0;
        return (t - keys[0].m_time) / (keys[1].m_time - keys[0].m_time);
    }
    // Finds the first key later than t. With keys at 0, 1 and 3 and t = 2, that is i = 2, so the
    // cache becomes 1 and the tween (2 - 1) / (3 - 1) = 0.5. A time before the first key gives key
    // 0 with tween 0, which holds the first value.
    for (int i = 0; i < n; ++i)
    {
        if (t < keys[i].m_time)
        {
            if (i == 0)
            {
                cache = 0;
                return 0.0f;
            }
            cache = i - 1;
            return (t - keys[i - 1].m_time) / (keys[i].m_time - keys[i - 1].m_time);
        }
    }
    // Times at or past the last key hold its value. A time that is not a number also ends here,
    // since every comparison with it fails.
    cache = n - 1;
    return 0.0f;
}

// An empty array is represented by null, which delete[] accepts, so the copy's destructor needs no
// special case.
template <typename Key>
Key* CopyKeys(const Key* keys, int count)
{
    if (count <= 0 || keys == nullptr)
        return nullptr;
    Key* copy = new Key[count];
    std::copy(keys, keys + count, copy);
    return copy;
}

// A count given by a caller; a negative one makes an empty spline.
int CountOf(int count)
{
    return count > 0 ? count : 0;
}

// One array block: the field of every key in order. Stops once the stream has gone bad, leaving the
// rest of a freshly read array zero.
template <typename Key, typename Field>
void SerialiseArray(hrSerialiser& s, const char* type, Key* keys, int count, Field Key::*field)
{
    // In memory the fields of a key lie together, but the stream holds one whole array per field,
    // so this runs once for each field with a different member pointer.
    s.BeginBlock(type);
    for (int i = 0; i < count && s.Good(); ++i)
        bkSerialise(s, keys[i].*field);
    s.EndBlock(hrSerialiser::c_defaultComment);
}

// Reading: a fresh zeroed array for the count read; false (the array freed, no keys) when the count
// was refused. Writing: nothing.
template <typename Key>
bool SerialiseKeys(hrSerialiser& s, int count, Key*& keys, bool countGood)
{
    // When writing, the keys are left alone and the result is true. When reading, the old array
    // goes even if the count was refused, so no stale keys remain beside a count of 0.
    if (!s.Input())
        return true;
    delete[] keys;
    keys = nullptr;
    if (!countGood)
        return false;
    // A count of 0 leaves the pointer null yet still returns true, because the empty array blocks
    // follow in the stream and have to be read.
    if (count > 0)
        keys = new Key[count]();
    return true;
}

// Hermite value of a packed segment in raw component units: interpolated on the integers converted
// to float, so the caller scales the result once.
void PackedHermite(float (&raw)[4], const Hermite& h, float dt, const bkPackedQuaternion& p0,
                   const bkPackedQuaternion& p1, const bkPackedQuaternion& m0, const bkPackedQuaternion& m1)
{
    for (int j = 0; j < 4; ++j)
    {
        // Slopes are stored in the same raw units per unit of time, hence the factor dt on both
        // slope terms.
        raw[j] = h.h00 * static_cast<float>(p0[j]) + h.h01 * static_cast<float>(p1[j]) +
                 (dt * h.h10) * static_cast<float>(m0[j]) + (dt * h.h11) * static_cast<float>(m1[j]);
    }
}

// One multiplication per component takes raw units to real ones. No normalising is done here, so a
// blend of two unit quaternions may come out shorter than 1.
void SetGlobalFromRaw(const float (&raw)[4])
{
    bkGlobalQuaternion = mlQuaternion(raw[0] * bkPackedQuaternionRes, raw[1] * bkPackedQuaternionRes,
                                      raw[2] * bkPackedQuaternionRes, raw[3] * bkPackedQuaternionRes);
}

// The weight is applied in float and each component is limited once, at the end, so rounding does
// not build up over several steps.
bkPackedQuaternion PackRaw(const float (&raw)[4], float weight)
{
    bkPackedQuaternion out;
    for (int j = 0; j < 4; ++j)
        out[j] = bkPackedQuaternion::Limit(raw[j] * weight);
    return out;
}

// The Hermite value of the segment from key i (value p0, slopes m0 leaving and m1 arriving) to the
// next key (value p1); u = 0 is key i's value. Packed values fill bkGlobalQuaternion.
template <typename T>
void HermiteValue(T& out, float u, float dt, const T& p0, const T& p1, const T& m0, const T& m1)
{
    if constexpr (c_packed<T>)
    {
        // More than a shortcut: at u = 0 the caller may have passed the same key as both ends,
        // with dt = 0, because the last key has no successor. The key's value is returned exactly.
        if (u == 0.0f)
        {
            bkGlobalQuaternion = p0.Decode();
            return;
        }
        float raw[4];
        PackedHermite(raw, Hermite(u), dt, p0, p1, m0, m1);
        SetGlobalFromRaw(raw);
    }
    else
    {
        if (u == 0.0f)
        {
            out = p0;
            return;
        }
        const Hermite h(u);
        out = p0 * h.h00 + p1 * h.h01;
        out = out + m0 * (dt * h.h10);
        out = out + m1 * (dt * h.h11);
    }
}

// The weighted Hermite value: the value times the weight. Packed values are scaled in raw units and
// packed into out.
template <typename T>
void HermiteWeighted(T& out, float u, float dt, const T& p0, const T& p1, const T& m0, const T& m1,
                     float weight)
{
    if constexpr (c_packed<T>)
    {
        // Starts from the key's own components, which are already the answer at u = 0; otherwise
        // PackedHermite overwrites all four. bkGlobalQuaternion is not touched.
        float raw[4] = {static_cast<float>(p0[0]), static_cast<float>(p0[1]), static_cast<float>(p0[2]),
                        static_cast<float>(p0[3])};
        if (u != 0.0f)
            PackedHermite(raw, Hermite(u), dt, p0, p1, m0, m1);
        out = PackRaw(raw, weight);
    }
    else
    {
        HermiteValue(out, u, dt, p0, p1, m0, m1);
        out *= weight;
    }
}

// The Hermite slope inside a segment (u not 0), each intermediate in T's own arithmetic (packed
// products and sums limit at every step).
template <typename T>
T HermiteSlope(float u, float dt, const T& p0, const T& p1, const T& m0, const T& m1)
{
    // Sums the derivatives of the four weights by u, then divides by dt to get a slope per unit of
    // time. With p0 = 0, p1 = 1, zero slopes, dt = 2 and u = 0.5, q4 is 1.5 and the result 0.75.
    // Keep the order of the steps: packed arithmetic limits each intermediate, so regrouping them
    // would change results. Since u is not 0, the segment has a duration and dt is not 0.
    const float u2 = u * u;
    const T q1 = m0 * dt;
    const T q2 = m1 * dt;
    const T q3 = (6.0f * u2 - 6.0f * u) * p0;
    const T q4 = (6.0f * u - 6.0f * u2) * p1;
    const T q5 = q3 + q4;
    const T q6 = (3.0f * u2 - 4.0f * u + 1.0f) * q1;
    const T q7 = q5 + q6;
    const T q8 = (3.0f * u2 - 2.0f * u) * q2;
    const T q9 = q7 + q8;
    return q9 * (1.0f / dt);
}

template <typename T>
float SquaredDistance(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, float>)
    {
        const float d = a - b;
        return d * d;
    }
    else
    {
        // The product of two vectors is their dot product, so this is the squared length of the
        // difference.
        const T d = a - b;
        return d * d;
    }
}

} // namespace

// Base.

template <typename T>
void bkAnimationSpline<T>::GetVelocity(T& out, float)
{
    out = Zero<T>();
}

// The time of the last key, counted from 0 and not from the first key: keys at 1 and 3 give 3.
template <typename T>
float bkAnimationSpline<T>::GetLength() const
{
    return m_keyCount > 0 ? GetKeyTime(m_keyCount - 1) : 0.0f;
}

template <typename T>
int bkAnimationSpline<T>::GetMemorySize() const
{
    return 12 + 4 * m_keyCount;
}

template <typename T>
const kswString& bkAnimationSpline<T>::GetSplineType() const
{
    return bkAnimationSpline_TypeName;
}

template <typename T>
int bkAnimationSpline<T>::GetCodeVersion() const
{
    return c_codeVersion;
}

// Gives the same key and tween rules as the cached search but leaves the cache alone, at the cost
// of a scan from the first key. It goes through the virtual GetKeyTime, so it also works for
// Scalar, whose keys are in another spline.
template <typename T>
void bkAnimationSpline<T>::GetKeyAndTweenSlow(int& key, float& tween, float time) const
{
    key = 0;
    tween = 0.0f;
    if (m_keyCount <= 0 || time < GetKeyTime(0))
        return;
    for (int i = 0; i + 1 < m_keyCount; ++i)
    {
        const float start = GetKeyTime(i);
        const float end = GetKeyTime(i + 1);
        // A segment between two keys of equal time can never match, which keeps the division below
        // from having a zero divisor.
        if (!(time < start) && time < end)
        {
            key = i;
            tween = (time - start) / (end - start);
            return;
        }
    }
    // The tween is still 0 here, so callers do not look for a key after the last one.
    key = m_keyCount - 1;
}

template <typename T>
T bkAnimationSpline<T>::GetDataSlow(float time)
{
    T out = Zero<T>();
    GetData(out, time);
    return out;
}

template <typename T>
bool bkAnimationSpline<T>::IsIdentity(const T& identity, float tolerance)
{
    // Longer than can be sampled (or not a number): not known to be an identity.
    if (!(GetLength() < static_cast<float>(c_maxIdentitySamples) * c_identityStep))
        return false;
    // Distances are compared squared, which saves the square root; the sign of the tolerance does
    // not matter.
    const float limit = tolerance * tolerance;
    // Sample times are computed, not accumulated: a running sum stops moving at large times.
    for (int i = 0; i < c_maxIdentitySamples; ++i)
    {
        const float time = static_cast<float>(static_cast<double>(i) * c_identityStep);
        // Samples run from 0 up to but not including the length. A length of 0.012 is checked at i
        // = 0 to 3, and i = 4 (about 0.0133) ends the loop. A length of 0 returns true before any
        // sample is taken.
        if (!(time < GetLength()))
            return true;
        float distance = 0.0f;
        T value = Zero<T>();
        GetData(value, time);
        if constexpr (c_packed<T>)
        {
            // GetData has put the packed sample into bkGlobalQuaternion, so value is not used
            // here. The comparison is by component: a quaternion and its negative count as
            // different although they describe the same rotation.
            const mlQuaternion decoded = identity.Decode();
            const mlVector4D sample(bkGlobalQuaternion.w, bkGlobalQuaternion.x, bkGlobalQuaternion.y,
                                    bkGlobalQuaternion.z);
            distance = SquaredDistance(sample, mlVector4D(decoded.w, decoded.x, decoded.y, decoded.z));
        }
        else
            distance = SquaredDistance(value, identity);
        // Written as a negated test so that a distance that is not a number fails as well.
        if (!(distance <= limit))
            return false;
    }
    return true;
}

// Frames every kind in the same way and leaves the contents to the virtual SerialiseData. On a
// version mismatch the spline's members keep what they held, and the stream is moved to the
// block's end so that EndBlock and whatever is read next stay in step.
template <typename T>
void bkAnimationSpline<T>::Serialise(hrSerialiser& s)
{
    s.BeginBlock(GetSplineType());
    int version = GetCodeVersion();
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    if (version != GetCodeVersion())
    {
        bkAnimationManager::FileLoadError(kswFormatString(
            "Version mismatch in bkAnimationSpline (data == %i, code == %i)", version, GetCodeVersion()));
        s.SeekBlockEnd();
    }
    else
        SerialiseData(s);
    s.EndBlock(hrSerialiser::c_defaultComment);
}

// Never returns null, and the caller owns the result. The type is only peeked at, so the new
// spline's Serialise can open the same block. An unknown kind is reported and skipped, and an
// empty CubicC2 takes its place.
template <typename T>
bkAnimationSpline<T>* bkAnimationSpline<T>::LoadSpline(hrSerialiser& s)
{
    const kswString name = s.PeekBlockType();
    bkAnimationSpline* spline = GetNewSpline(name);
    if (spline != nullptr)
    {
        spline->Serialise(s);
        return spline;
    }
    bkAnimationManager::FileLoadError(kswFormatString("Unrecognised splineType: %s", name.c_str()));
    spline = new bkAnimationSplineCubicC2<T>();
    s.SkipBlock();
    return spline;
}

template <typename T>
bkAnimationSpline<T>* bkAnimationSpline<T>::GetNewSpline(const kswString& name)
{
    if (name == bkAnimationSplineLinear_TypeName)
        return new bkAnimationSplineLinear<T>();
    if (name == bkAnimationSplineCubic_TypeName)
        return new bkAnimationSplineCubic<T>();
    if (name == bkAnimationSplineCubicC2_TypeName)
        return new bkAnimationSplineCubicC2<T>();
    if (name == bkAnimationSplineConstant_TypeName)
        return new bkAnimationSplineConstant<T>();
    if (name == bkAnimationSplineScalar_TypeName)
        return new bkAnimationSplineScalar<T>();
    return nullptr;
}

// The count is checked before anything is allocated from it. On a refusal the count becomes 0 and
// the stream already stands at the block's end, so a caller that gets false must read no more of
// this block.
template <typename T>
bool bkAnimationSpline<T>::SerialiseKeyCount(hrSerialiser& s)
{
    s.TextFormatting("keyFrameCount:\t");
    s.Serialise(m_keyCount);
    s.TextNewLine();
    if (!s.Input() || (m_keyCount >= 0 && m_keyCount <= c_maxKeyCount))
        return true;
    bkAnimationManager::FileLoadError(kswFormatString(
        "Bad key count in bkAnimationSpline (data == %i, limit == %i)", m_keyCount, c_maxKeyCount));
    m_keyCount = 0;
    s.SeekBlockEnd();
    return false;
}

// Keyed kinds.

template <typename T, typename Key>
bkAnimationSplineKeyed<T, Key>::bkAnimationSplineKeyed(int count, const float* times, const T* values,
                                                       int stride)
    : bkAnimationSpline<T>(CountOf(count))
{
    // With a count of 0 or less the arrays are never read, so they may be null.
    if (this->m_keyCount == 0)
        return;
    m_keys = new Key[this->m_keyCount];
    for (int i = 0; i < this->m_keyCount; ++i)
    {
        m_keys[i].m_time = times[i];
        // The stride picks every stride-th value. With 3, as the sampled Cubic uses, key 2 takes
        // values[6]. Slopes are not set here; the derived constructors fill them in.
        m_keys[i].m_data = values[stride * i];
    }
}

// Copies the key array itself, since each spline frees its own. The Clone methods of the keyed
// kinds rely on this.
template <typename T, typename Key>
bkAnimationSplineKeyed<T, Key>::bkAnimationSplineKeyed(const bkAnimationSplineKeyed& other)
    : bkAnimationSpline<T>(other), m_keys(CopyKeys(other.m_keys, other.m_keyCount))
{
}

template <typename T, typename Key>
bkAnimationSplineKeyed<T, Key>::~bkAnimationSplineKeyed()
{
    delete[] m_keys;
}

// Returns only the tween; the key index is left in m_keyIndexCache. Callers therefore have to call
// this before they read the cache, and the index is valid only when the spline has keys.
template <typename T, typename Key>
float bkAnimationSplineKeyed<T, Key>::GetKeyAndTween(float time)
{
    return CachedSearch(m_keys, this->m_keyCount, this->m_keyIndexCache, time);
}

// There is no range check: key must be from 0 to the key count - 1.
template <typename T, typename Key>
float bkAnimationSplineKeyed<T, Key>::GetKeyTime(int key) const
{
    return m_keys[key].m_time;
}

// Ten Linear float keys count as 12 + 4 * 10 for the base, 4 more here and 10 * 8 for the keys,
// 136 in all; as CubicC2 they come to 176.
template <typename T, typename Key>
int bkAnimationSplineKeyed<T, Key>::GetMemorySize() const
{
    return bkAnimationSpline<T>::GetMemorySize() + 4 + this->m_keyCount * KeyBytes(m_keys);
}

template <typename T, typename Key>
void bkAnimationSplineKeyed<T, Key>::SerialiseData(hrSerialiser& s)
{
    SerialiseKeyArrays(s);
}

// Handles the part all keyed kinds share: the count, then all times, then all values. Derived
// kinds append their slope arrays after it, and only when it returns true. The block names belong
// to the stored form, with or without the colon.
template <typename T, typename Key>
bool bkAnimationSplineKeyed<T, Key>::SerialiseKeyArrays(hrSerialiser& s)
{
    const bool countGood = this->SerialiseKeyCount(s);
    if (!SerialiseKeys(s, this->m_keyCount, m_keys, countGood))
        return false;
    SerialiseArray(s, "keyTimeArray", m_keys, this->m_keyCount, &Key::m_time);
    SerialiseArray(s, "keyDataArray:", m_keys, this->m_keyCount, &Key::m_data);
    return true;
}

// Hermite kinds.

template <typename T, typename Key>
void bkAnimationSplineHermite<T, Key>::GetData(T& out, float time)
{
    if (this->m_keyCount <= 0)
        return SetEmpty(out);
    const float u = this->GetKeyAndTween(time);
    const Key& key = this->m_keys[this->m_keyIndexCache];
    // The search gives a tween other than 0 only when a following key exists, so this test keeps
    // the access inside the array at the last key.
    const Key& next = u == 0.0f ? key : (&key)[1];
    HermiteValue(out, u, next.m_time - key.m_time, key.m_data, next.m_data, LeavingSlope(key),
                 ArrivingSlope(key, next));
}

template <typename T, typename Key>
void bkAnimationSplineHermite<T, Key>::GetData(T& out, float time, float weight)
{
    // Packed values take their own path so that weighting happens before the single packing into
    // out; the unweighted version would deliver to bkGlobalQuaternion instead.
    if constexpr (c_packed<T>)
    {
        if (this->m_keyCount <= 0)
        {
            out = Zero<T>();
            return;
        }
        const float u = this->GetKeyAndTween(time);
        const Key& key = this->m_keys[this->m_keyIndexCache];
        const Key& next = u == 0.0f ? key : (&key)[1];
        HermiteWeighted(out, u, next.m_time - key.m_time, key.m_data, next.m_data, LeavingSlope(key),
                        ArrivingSlope(key, next), weight);
    }
    else
    {
        GetData(out, time);
        out *= weight;
    }
}

template <typename T, typename Key>
void bkAnimationSplineHermite<T, Key>::GetVelocity(T& out, float time)
{
    if (this->m_keyCount <= 0)
    {
        out = Zero<T>();
        return;
    }
    int i = 0;
    float u = 0.0f;
    // The slow search leaves m_keyIndexCache alone, so asking for a velocity at some other time
    // does not disturb the position remembered for playback.
    this->GetKeyAndTweenSlow(i, u, time);
    const Key& key = this->m_keys[i];
    // Covers times exactly on a key and those outside the keys. Before the first key or after the
    // last one, the result is that key's stored leaving slope, even though GetData holds the value
    // still there.
    if (u == 0.0f)
    {
        out = LeavingSlope(key);
        return;
    }
    const Key& next = this->m_keys[i + 1];
    out = HermiteSlope(u, next.m_time - key.m_time, key.m_data, next.m_data, LeavingSlope(key),
                       ArrivingSlope(key, next));
}

// Constant.

template <typename T>
bkAnimationSpline<T>* bkAnimationSplineConstant<T>::Clone() const
{
    return new bkAnimationSplineConstant(*this);
}

template <typename T>
void bkAnimationSplineConstant<T>::GetData(T& out, float time)
{
    if (this->m_keyCount <= 0)
        return SetEmpty(out);
    // The tween is dropped; the call is needed because it sets the cache read on the next line.
    // Each value holds until the next key: with 5 at time 0 and 8 at time 1, time 0.9 gives 5.
    this->GetKeyAndTween(time);
    const T& value = this->m_keys[this->m_keyIndexCache].m_data;
    if constexpr (c_packed<T>)
        bkGlobalQuaternion = value.Decode();
    else
        out = value;
}

template <typename T>
void bkAnimationSplineConstant<T>::GetData(T& out, float time, float weight)
{
    if (this->m_keyCount <= 0)
    {
        out = Zero<T>();
        return;
    }
    this->GetKeyAndTween(time);
    out = this->m_keys[this->m_keyIndexCache].m_data * weight;
}

template <typename T>
const kswString& bkAnimationSplineConstant<T>::GetSplineType() const
{
    return bkAnimationSplineConstant_TypeName;
}

// Linear.

template <typename T>
bkAnimationSpline<T>* bkAnimationSplineLinear<T>::Clone() const
{
    return new bkAnimationSplineLinear(*this);
}

template <typename T>
void bkAnimationSplineLinear<T>::GetData(T& out, float time)
{
    if (this->m_keyCount <= 0)
        return SetEmpty(out);
    const float u = this->GetKeyAndTween(time);
    const auto& key = this->m_keys[this->m_keyIndexCache];
    if constexpr (c_packed<T>)
    {
        if (u == 0.0f)
        {
            bkGlobalQuaternion = key.m_data.Decode();
            return;
        }
        const auto& next = (&key)[1];
        float raw[4];
        // Blends the integers as floats and scales the result once. The blend is plain and by
        // component, with no sign flip and no normalising.
        for (int j = 0; j < 4; ++j)
            raw[j] = (1.0f - u) * static_cast<float>(key.m_data[j]) + u * static_cast<float>(next.m_data[j]);
        SetGlobalFromRaw(raw);
    }
    else if (u == 0.0f)
        out = key.m_data;
    else
        out = key.m_data * (1.0f - u) + (&key)[1].m_data * u;
}

template <typename T>
void bkAnimationSplineLinear<T>::GetData(T& out, float time, float weight)
{
    if (this->m_keyCount <= 0)
    {
        out = Zero<T>();
        return;
    }
    // The weight is folded into both factors, so each key is multiplied once. With u = 0.25 and
    // weight 0.5 the factors are 0.375 and 0.125.
    const float u = this->GetKeyAndTween(time);
    const auto& key = this->m_keys[this->m_keyIndexCache];
    if (u == 0.0f)
        out = key.m_data * weight;
    else
        out = key.m_data * ((1.0f - u) * weight) + (&key)[1].m_data * (u * weight);
}

template <typename T>
void bkAnimationSplineLinear<T>::GetVelocity(T& out, float time)
{
    const int n = this->m_keyCount;
    if (n <= 0)
    {
        out = Zero<T>();
        return;
    }
    // Unlike the Hermite kinds, this uses the cached search and so moves the remembered key. Times
    // before the first key report the slope of the first segment; times at or past the last key
    // report zero.
    this->GetKeyAndTween(time);
    const int c = this->m_keyIndexCache;
    if (c >= n - 1)
    {
        out = Zero<T>();
        return;
    }
    const float dt = this->m_keys[c + 1].m_time - this->m_keys[c].m_time;
    // The search does not settle inside a segment of zero duration, but a time before the first
    // key selects segment 0 whatever its duration. If the first two keys share a time, the slope
    // is then 0.
    const float inverse = dt == 0.0f ? 0.0f : 1.0f / dt;
    out = (this->m_keys[c + 1].m_data - this->m_keys[c].m_data) * inverse;
}

template <typename T>
const kswString& bkAnimationSplineLinear<T>::GetSplineType() const
{
    return bkAnimationSplineLinear_TypeName;
}

// Cubic.

template <typename T>
bkAnimationSplineCubic<T>::bkAnimationSplineCubic(int count, const float* times, const T* values,
                                                  const T* velocitiesStart, const T* velocitiesEnd)
    : Hermite(count, times, values)
{
    // Entry i of both arrays describes the segment from key i to key i + 1. Each array needs one
    // entry per key, the last key included.
    for (int i = 0; i < this->m_keyCount; ++i)
    {
        m_keys[i].m_velocityStart = velocitiesStart[i];
        m_keys[i].m_velocityEnd = velocitiesEnd[i];
    }
}

// Takes three samples per segment plus a final one, neighbouring segments sharing the sample at
// their common key: 4 keys need 3 * 3 + 1 = 10 samples.
template <typename T>
bkAnimationSplineCubic<T>::bkAnimationSplineCubic(int count, const float* times, const T* samples)
    : Hermite(count, times, samples, 3)
{
    const int n = this->m_keyCount;
    if (n == 0)
        return;
    // The cubic through the samples at u = 0, 1/3, 2/3 and 1, as a·u³ + b·u² + c·u + P0.
    for (int i = 0; i + 1 < n; ++i)
    {
        const T& p0 = samples[3 * i];
        const T& p1 = samples[3 * i + 1];
        const T& p2 = samples[3 * i + 2];
        const T& p3 = samples[3 * i + 3];
        const float dt = times[i + 1] - times[i];
        const float inverse = dt == 0.0f ? 0.0f : 1.0f / dt;
        // Only the end slopes are kept: c at u = 0 and 3a + 2b + c at u = 1, divided by dt.
        // Together with the two end values they determine the same cubic again. Samples 0, 1, 2, 3
        // with dt = 2 give c = 3 and a = b = 0, so both slopes are 1.5.
        const T c = p0 * -5.5f + p1 * 9.0f - p2 * 4.5f + p3;
        const T b = p0 * 9.0f - p1 * 22.5f + p2 * 18.0f - p3 * 4.5f;
        const T a = p0 * -4.5f + p1 * 13.5f - p2 * 13.5f + p3 * 4.5f;
        m_keys[i].m_velocityStart = c * inverse;
        m_keys[i].m_velocityEnd = (c + a * 3.0f + b * 2.0f) * inverse;
    }
    // No segment starts at the last key, so the loop never sets its slopes. GetVelocity still
    // reads the leaving slope there, and zero makes the motion stop at the end.
    m_keys[n - 1].m_velocityStart = Zero<T>();
    m_keys[n - 1].m_velocityEnd = Zero<T>();
}

template <typename T>
bkAnimationSpline<T>* bkAnimationSplineCubic<T>::Clone() const
{
    return new bkAnimationSplineCubic(*this);
}

template <typename T>
const kswString& bkAnimationSplineCubic<T>::GetSplineType() const
{
    return bkAnimationSplineCubic_TypeName;
}

// Writes and reads in one order: the shared arrays first, then the start slopes, then the end
// slopes. After a false there is nothing left of this block to read.
template <typename T>
void bkAnimationSplineCubic<T>::SerialiseData(hrSerialiser& s)
{
    if (!this->SerialiseKeyArrays(s))
        return;
    SerialiseArray(s, "keyVelocityStartArray:", m_keys, this->m_keyCount,
                   &bkSplineCubicKey<T>::m_velocityStart);
    SerialiseArray(s, "keyVelocityEndArray:", m_keys, this->m_keyCount, &bkSplineCubicKey<T>::m_velocityEnd);
}

// CubicC2.

template <typename T>
bkAnimationSplineCubicC2<T>::bkAnimationSplineCubicC2(int count, const float* times, const T* values,
                                                      const T* velocities)
    : Hermite(count, times, values)
{
    // One slope per key; the same entry serves as the arriving slope of the segment before it.
    for (int i = 0; i < this->m_keyCount; ++i)
        m_keys[i].m_velocity = velocities[i];
}

template <typename T>
bkAnimationSpline<T>* bkAnimationSplineCubicC2<T>::Clone() const
{
    return new bkAnimationSplineCubicC2(*this);
}

template <typename T>
const kswString& bkAnimationSplineCubicC2<T>::GetSplineType() const
{
    return bkAnimationSplineCubicC2_TypeName;
}

template <typename T>
void bkAnimationSplineCubicC2<T>::SerialiseData(hrSerialiser& s)
{
    if (!this->SerialiseKeyArrays(s))
        return;
    SerialiseArray(s, "keyVelocityArray:", m_keys, this->m_keyCount, &bkSplineCubicC2Key<T>::m_velocity);
}

// Scalar.

template <typename T>
bkAnimationSplineScalar<T>::bkAnimationSplineScalar() : m_scalarSpline(nullptr), m_value(Zero<T>())
{
}

// Takes ownership of the float spline, which the destructor deletes. The key count is a copy of
// that spline's count, so a change of spline has to go through SetScalarSpline or SerialiseData to
// keep the two equal.
template <typename T>
bkAnimationSplineScalar<T>::bkAnimationSplineScalar(bkAnimationSpline<float>* scalarSpline, const T& value)
    : bkAnimationSpline<T>(scalarSpline != nullptr ? scalarSpline->GetKeyCount() : 0),
      m_scalarSpline(scalarSpline), m_value(value)
{
}

// The float spline is cloned because both objects will delete their own.
template <typename T>
bkAnimationSplineScalar<T>::bkAnimationSplineScalar(const bkAnimationSplineScalar& other)
    : bkAnimationSpline<T>(other),
      m_scalarSpline(other.m_scalarSpline != nullptr ? other.m_scalarSpline->Clone() : nullptr),
      m_value(other.m_value)
{
}

template <typename T>
bkAnimationSplineScalar<T>::~bkAnimationSplineScalar()
{
    delete m_scalarSpline;
}

template <typename T>
void bkAnimationSplineScalar<T>::SetScalarSpline(bkAnimationSpline<float>* scalarSpline)
{
    // Without this test, setting the spline already held would delete it and then keep the
    // dangling pointer.
    if (scalarSpline == m_scalarSpline)
        return;
    delete m_scalarSpline;
    m_scalarSpline = scalarSpline;
    this->m_keyCount = scalarSpline != nullptr ? scalarSpline->GetKeyCount() : 0;
}

template <typename T>
bkAnimationSpline<T>* bkAnimationSplineScalar<T>::Clone() const
{
    return new bkAnimationSplineScalar(*this);
}

template <typename T>
void bkAnimationSplineScalar<T>::GetData(T& out, float time)
{
    if (m_scalarSpline == nullptr)
    {
        // For packed values SetEmpty fills only the global, so out is zeroed separately.
        out = Zero<T>();
        SetEmpty(out);
        return;
    }
    // The index is handed to the float spline and fetched back afterwards, so this object's own
    // cache is the one that counts and a value set on it from outside takes effect.
    m_scalarSpline->SetKeyIndexCache(this->m_keyIndexCache);
    float factor = 0.0f;
    m_scalarSpline->GetData(factor, time);
    this->m_keyIndexCache = m_scalarSpline->GetKeyIndexCache();
    // A value of (2, 0, 0) with factor 0.5 gives (1, 0, 0). For packed values the product is
    // limited in out first and then decoded, so here both out and the global hold the result.
    out = m_value * factor;
    if constexpr (c_packed<T>)
        bkGlobalQuaternion = out.Decode();
}

template <typename T>
void bkAnimationSplineScalar<T>::GetData(T& out, float time, float weight)
{
    if (m_scalarSpline == nullptr)
    {
        out = Zero<T>();
        return;
    }
    m_scalarSpline->SetKeyIndexCache(this->m_keyIndexCache);
    float factor = 0.0f;
    m_scalarSpline->GetData(factor, time);
    this->m_keyIndexCache = m_scalarSpline->GetKeyIndexCache();
    // Factor and weight are applied in two steps; packed values are limited after each, so merging
    // the two products could change the result.
    out = (m_value * factor) * weight;
}

template <typename T>
void bkAnimationSplineScalar<T>::GetVelocity(T& out, float time)
{
    if (m_scalarSpline == nullptr)
    {
        out = Zero<T>();
        return;
    }
    // The value is constant in time, so the slope of the product is the value times the float
    // spline's slope.
    float slope = 0.0f;
    m_scalarSpline->GetVelocity(slope, time);
    out = m_value * slope;
}

template <typename T>
float bkAnimationSplineScalar<T>::GetLength() const
{
    return m_scalarSpline != nullptr ? m_scalarSpline->GetLength() : 0.0f;
}

template <typename T>
float bkAnimationSplineScalar<T>::GetKeyTime(int key) const
{
    return m_scalarSpline != nullptr ? m_scalarSpline->GetKeyTime(key) : 0.0f;
}

// Counts the float spline in full on top of the fixed value. Ten Linear float keys under an
// mlVector3D come to 12 + 40 + 36 + 136 = 224, against 376 for ten Linear mlVector3D keys.
template <typename T>
int bkAnimationSplineScalar<T>::GetMemorySize() const
{
    return bkAnimationSpline<T>::GetMemorySize() + Sizes<T>::c_scalar +
           (m_scalarSpline != nullptr ? m_scalarSpline->GetMemorySize() : 0);
}

template <typename T>
const kswString& bkAnimationSplineScalar<T>::GetSplineType() const
{
    return bkAnimationSplineScalar_TypeName;
}

template <typename T>
void bkAnimationSplineScalar<T>::SerialiseData(hrSerialiser& s)
{
    // The fixed value comes first, then one nested spline block. That block is written even when
    // no float spline is set, as an empty CubicC2, because reading always expects one.
    bkSerialise(s, m_value);
    if (s.Input())
    {
        // Each branch below assigns a new spline, so the freed pointer does not survive. The
        // nested block may itself be a Scalar, which brings control back here one level deeper.
        delete m_scalarSpline;
        if (s_scalarDepth >= bkAnimationSpline<T>::c_maxScalarDepth)
        {
            // A chain of Scalar blocks is damage, and reading it would recurse without end.
            bkAnimationManager::FileLoadError(kswFormatString("Scalar splines nested deeper than %i",
                                                              bkAnimationSpline<T>::c_maxScalarDepth));
            // Steps over the refused block so that the enclosing ones can still be closed. The
            // empty spline in its place evaluates to 0.
            s.SkipBlock();
            m_scalarSpline = new bkAnimationSplineCubicC2<float>();
        }
        else
        {
            // Counts only while the nested load runs, so Scalar splines that stand side by side do
            // not add up. The counter is shared by all value types, which matters because a vector
            // Scalar holds float splines.
            ++s_scalarDepth;
            m_scalarSpline = bkAnimationSpline<float>::LoadSpline(s);
            --s_scalarDepth;
        }
    }
    else if (m_scalarSpline != nullptr)
        m_scalarSpline->Serialise(s);
    else
        bkAnimationSplineCubicC2<float>().Serialise(s);
    // The count is not stored for this kind; it is taken anew from the float spline.
    this->m_keyCount = m_scalarSpline != nullptr ? m_scalarSpline->GetKeyCount() : 0;
}

template <typename T>
int bkAnimationSplineScalar<T>::GetCodeVersion() const
{
    return bkAnimationSpline<T>::c_codeVersion;
}

// Every class of every value type, the keyed bases under the kinds included.
#define BK_SPLINE_CLASSES(T)                                                                                 \
    template class bkAnimationSpline<T>;                                                                     \
    template class bkAnimationSplineKeyed<T, bkSplineKey<T>>;                                                \
    template class bkAnimationSplineKeyed<T, bkSplineCubicKey<T>>;                                           \
    template class bkAnimationSplineKeyed<T, bkSplineCubicC2Key<T>>;                                         \
    template class bkAnimationSplineHermite<T, bkSplineCubicKey<T>>;                                         \
    template class bkAnimationSplineHermite<T, bkSplineCubicC2Key<T>>;                                       \
    template class bkAnimationSplineConstant<T>;                                                             \
    template class bkAnimationSplineLinear<T>;                                                               \
    template class bkAnimationSplineCubic<T>;                                                                \
    template class bkAnimationSplineCubicC2<T>;                                                              \
    template class bkAnimationSplineScalar<T>

// The member definitions are in this source file, so other code can link only to the types
// instantiated here. A further value type needs a line here as well as its own Sizes.
BK_SPLINE_CLASSES(float);
BK_SPLINE_CLASSES(mlVector3D);
BK_SPLINE_CLASSES(mlVector4D);
BK_SPLINE_CLASSES(bkPackedQuaternion);

#undef BK_SPLINE_CLASSES
