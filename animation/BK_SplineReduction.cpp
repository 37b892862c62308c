/*
 * Shrinks keyed animation splines within an error tolerance and packs mlVector4D splines into
 * 16-bit form. ReduceSpline builds six candidates from one source through the CopyAs conversions
 * and the greedy reducers, then PickBest keeps the one that saves most memory while
 * GetMaximumDifference stays under the tolerance. The scalar candidate first runs a similar
 * contest on its inner float spline. The source must stay alive until the contest is decided,
 * because candidates are both built from it and measured against it. Packing is a separate step,
 * done by packSpline.
 */
#include "animation/BK_SplineReduction.h"
#include "animation/BK_ChannelHelpers.h"

#include "support/ML_Scalar.h"

#include <limits>
#include <vector>

namespace
{

// More samples than any animation needs at the reduction's steps: such splines are not reduced.
constexpr double c_maxSamples = 4194304.0;
// The time step at which CreateAndTestPatch compares a fitted patch with the spline's current
// keys.
constexpr float c_patchStep = 1.0f / 3000.0f;
// The time step for the inner spline of a scalar spline; it does not follow the step given to
// ReduceSpline.
constexpr float c_scalarStep = 1.0f / 300.0f;

// Has no general body, so a value type without a specialisation below does not link.
template <typename T>
T ZeroOf();
template <>
float ZeroOf<float>()
{
    return 0.0f;
}
template <>
mlVector3D ZeroOf<mlVector3D>()
{
    return mlVector3D(0.0f, 0.0f, 0.0f);
}
template <>
mlVector4D ZeroOf<mlVector4D>()
{
    return mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
}

// The dot product (the plain product for float).
template <typename T>
float Dot(const T& a, const T& b)
{
    return a * b;
}

template <typename T>
T Value(bkAnimationSpline<T>* spline, float time)
{
    // Starting from zero keeps the result defined even where GetData leaves it unwritten.
    T out = ZeroOf<T>();
    spline->GetData(out, time);
    return out;
}

template <typename T>
T Velocity(bkAnimationSpline<T>* spline, float time)
{
    T out = ZeroOf<T>();
    spline->GetVelocity(out, time);
    return out;
}

// The time of sample i of a walk from the start by fixed steps: computed, not accumulated, so long
// walks do not stall.
float SampleTime(float start, int i, float step)
{
    // Near time 131072 neighbouring floats are 1/64 apart, so adding 1/300 again and again would
    // never move the time. Multiplying the index in double still gets past such a place once i is
    // large enough.
    return static_cast<float>(static_cast<double>(start) + static_cast<double>(i) * step);
}

// Whether a walk over the span at the step stays within the sample budget (false for not-a-number).
bool Walkable(float span, float step)
{
    // The step is tested first, which keeps the division from a zero divisor. At a step of 1/300
    // the budget covers a span of about 13981 time units, at 1/3000 about 1398.
    return step > 0.0f && span >= 0.0f && static_cast<double>(span) / step < c_maxSamples;
}

float Saving(int size, int size0)
{
    // The casts prevent an integer division: 300 bytes against 400 save 0.25, where 300 / 400 in
    // integers would be 0 and claim a saving of 1.
    return 1.0f - static_cast<float>(size) / static_cast<float>(size0);
}

// Keeps the candidate with the largest saving among those whose error is strictly below the tolerance
// and whose size is strictly smaller than size0 (the earlier of equal savings); destroys the others.
// Null when none qualifies.
template <typename Spline, size_t N, typename ErrorOf>
Spline* PickBest(Spline* (&candidates)[N], int size0, float tolerance, ErrorOf errorOf)
{
    Spline* best = nullptr;
    // Starting at zero with a strict comparison below rules out candidates that are as large as
    // the original or larger.
    float bestSaving = 0.0f;
    for (Spline* candidate : candidates)
    {
        const float error = errorOf(candidate);
        const float saving = Saving(SizeOf(candidate), size0);
        // A NaN error fails this comparison, so such a candidate is destroyed like one beyond the
        // tolerance.
        if (error < tolerance && saving > bestSaving)
        {
            // The former best is owned here and has lost, so it goes before its pointer is
            // overwritten.
            delete best;
            best = candidate;
            bestSaving = saving;
        }
        else
        {
            delete candidate;
        }
    }
    return best;
}

// The segment scan: key times from the first key to the length, each segment the longest run of
// steps that passes the test (test(startIndex, endIndex) on the sample indices of the walk from t0).
// Key times stay ascending and within the length.
template <typename Test>
std::vector<float> ScanSegments(float t0, float length, float step, Test failsBetween)
{
    std::vector<float> times;
    times.reserve(16);
    times.push_back(t0);
    int start = 0;
    // The shortest run tested is two steps. If even that fails, stepping back leaves a segment of
    // one step, so each new key lies at least one sample further and the scan ends.
    int end = 2;
    for (;;)
    {
        if (!failsBetween(start, end))
        {
            ++end;
            // Running past the length ends the scan without a key here; the closing key is added
            // after the loop.
            if (SampleTime(t0, end, step) <= length)
                continue;
            break;
        }
        // The run up to the previous sample was the last to pass. If samples 0 to 4 pass and 0 to
        // 5 fail, the key goes to sample 4 and the next run tested is 4 to 6.
        --end;
        const float key = SampleTime(t0, end, step);
        // A key at or beyond the length would break the ascending order once the length itself is
        // appended.
        if (!(key < length))
            break;
        times.push_back(key);
        start = end;
        end = start + 2;
    }
    // The second condition covers a spline whose first key already lies at the length: it still
    // gets a closing key, so the result has at least two.
    if (times.back() < length || times.size() == 1)
        times.push_back(length);
    return times;
}

// Whether a sample of the spline at indices start … end − 1 of the walk lies farther than the
// tolerance from curve(u), u the fraction of the segment.
template <typename T, typename Curve>
bool SegmentFails(bkAnimationSpline<T>* spline, float t0, float step, int start, int end, float tolerance,
                  Curve curve)
{
    const float from = SampleTime(t0, start, step);
    const float to = SampleTime(t0, end, step);
    const float limit = tolerance * tolerance;
    // The end sample is left out, since the callers' curves meet the spline there by construction.
    // The body runs only when from is below to, so the division by their difference never meets
    // zero.
    for (int i = start; SampleTime(t0, i, step) < to; ++i)
    {
        const float t = SampleTime(t0, i, step);
        const T d = Value(spline, t) - curve((t - from) / (to - from));
        // Comparing squares avoids a root for each sample, which is why the tolerance was squared
        // above.
        if (Dot(d, d) > limit)
            return true;
    }
    return false;
}

} // namespace

// Conversions.

template <typename T>
bkAnimationSplineLinear<T>* CopyAsLinear(bkAnimationSpline<T>* spline)
{
    // Keeps each key time and takes the spline's value there; whatever shape the source has
    // between keys is replaced by straight lines. The source is only read, and the caller owns the
    // result.
    const int n = spline->GetKeyCount();
    std::vector<float> times(static_cast<size_t>(n));
    std::vector<T> values(static_cast<size_t>(n), ZeroOf<T>());
    for (int i = 0; i < n; ++i)
    {
        times[i] = spline->GetKeyTime(i);
        values[i] = Value(spline, times[i]);
    }
    return new bkAnimationSplineLinear<T>(n, times.data(), values.data());
}

// Fits the cubic a·u³ + b·u² + c·u + p0 through four evenly spaced samples of the interval and
// returns its slopes at both ends, per unit of time. For samples 0, 1, 2, 3 over h = 0.5, a and b
// come out as 0 and c as 3, so both slopes are 6.
template <typename T>
void GetVelocityStartAndEnd(T& start, T& end, bkAnimationSpline<T>* spline, float t0, float t1)
{
    const float h = t1 - t0;
    // An interval without length has no slope, and the divisions by h below would not be finite.
    if (h == 0.0f)
    {
        start = ZeroOf<T>();
        end = ZeroOf<T>();
        return;
    }
    const T p0 = Value(spline, t0);
    const T p1 = Value(spline, t0 + h / 3.0f);
    const T p2 = Value(spline, t0 + 2.0f * h / 3.0f);
    const T p3 = Value(spline, t0 + 3.0f * h / 3.0f);
    const T a = p0 * -4.5f + p1 * 13.5f - p2 * 13.5f + p3 * 4.5f;
    const T b = p0 * 9.0f - p1 * 22.5f + p2 * 18.0f - p3 * 4.5f;
    const T c = p0 * -5.5f + p1 * 9.0f - p2 * 4.5f + p3;
    start = c * (1.0f / h);
    // The derivative at u = 1 is 3a + 2b + c; the factor 1/h turns a slope per segment fraction
    // into one per time.
    end = (c + a * 3.0f + b * 2.0f) * (1.0f / h);
}

// Returns a new cubic spline with the same key times, owned by the caller. The slopes are refitted
// from samples for each interval, so a source that is not a cubic on some interval is only
// approximated there.
template <typename T>
bkAnimationSplineCubic<T>* CopyAsCubic(bkAnimationSpline<T>* spline)
{
    // A cubic source is copied as it is, which keeps its own velocities instead of fitting them
    // again. The type name is what justifies the cast.
    if (spline->GetSplineType() == bkAnimationSplineCubic_TypeName)
        return new bkAnimationSplineCubic<T>(*static_cast<bkAnimationSplineCubic<T>*>(spline));
    const int n = spline->GetKeyCount();
    std::vector<float> times(static_cast<size_t>(n));
    std::vector<T> values(static_cast<size_t>(n), ZeroOf<T>());
    std::vector<T> starts(static_cast<size_t>(n), ZeroOf<T>());
    std::vector<T> ends(static_cast<size_t>(n), ZeroOf<T>());
    for (int i = 0; i < n; ++i)
    {
        times[i] = spline->GetKeyTime(i);
        values[i] = Value(spline, times[i]);
    }
    // The last key starts no interval, so its two velocities keep the zero they were filled with.
    for (int i = 0; i + 1 < n; ++i)
        GetVelocityStartAndEnd(starts[i], ends[i], spline, times[i], times[i + 1]);
    return new bkAnimationSplineCubic<T>(n, times.data(), values.data(), starts.data(), ends.data());
}

// Builds a temporary cubic copy for its slopes, then merges the two velocities that meet at each
// inner key into the single one this spline kind stores. The caller owns the result.
template <typename T>
bkAnimationSplineCubicC2<T>* CopyAsCubicC2(bkAnimationSpline<T>* spline)
{
    bkAnimationSplineCubic<T>* cubic = CopyAsCubic(spline);
    const int n = spline->GetKeyCount();
    std::vector<float> times(static_cast<size_t>(n));
    std::vector<T> values(static_cast<size_t>(n), ZeroOf<T>());
    std::vector<T> velocities(static_cast<size_t>(n), ZeroOf<T>());
    for (int i = 0; i < n; ++i)
    {
        times[i] = spline->GetKeyTime(i);
        values[i] = Value(spline, times[i]);
    }
    // A single key has no interval to take a slope from: it stays at zero.
    if (n >= 2)
    {
        velocities[0] = cubic->GetKeyVelocityStart(0);
        for (int i = 1; i + 1 < n; ++i)
        {
            float h0 = cubic->GetKeyTime(i) - cubic->GetKeyTime(i - 1);
            float h1 = cubic->GetKeyTime(i + 1) - cubic->GetKeyTime(i);
            // Two intervals without length would give 0/0 as weights; equal halves make the result
            // the plain average.
            if (h0 + h1 == 0.0f)
                h0 = h1 = 0.5f;
            // The longer interval has more weight. With h0 = 1 and h1 = 3, an arriving velocity of
            // 4 and a leaving one of 8 give 4 · 0.25 + 8 · 0.75 = 7.
            velocities[i] = cubic->GetKeyVelocityEnd(i - 1) * (h0 / (h0 + h1)) +
                            cubic->GetKeyVelocityStart(i) * (h1 / (h0 + h1));
        }
        // The end keys have a slope on one side only, so it is taken over unchanged.
        velocities[n - 1] = cubic->GetKeyVelocityEnd(n - 2);
    }
    delete cubic;
    return new bkAnimationSplineCubicC2<T>(n, times.data(), values.data(), velocities.data());
}

// Describes the spline as one fixed direction and a float spline along it. Only the part of each
// value along that direction is sampled, so the form suits values that stay on one line through
// the origin; ReduceSpline's error test decides whether the loss is acceptable.
template <typename T>
bkAnimationSplineScalar<T>* CopyAsScalar(bkAnimationSpline<T>* spline)
{
    const int n = spline->GetKeyCount();
    T direction = ZeroOf<T>();
    // The direction is the normalised sum of the key values. For float keys -2 and -1 the sum is
    // -3, the direction -1 and the samples at the keys 2 and 1.
    for (int i = 0; i < n; ++i)
        direction = direction + Value(spline, spline->GetKeyTime(i));
    const float squared = Dot(direction, direction);
    // Key values that cancel out leave no direction; zero is used rather than a division by zero.
    direction = squared != 0.0f ? direction * (1.0f / mlSqrt(squared)) : ZeroOf<T>();
    std::vector<float> times(static_cast<size_t>(n));
    std::vector<float> samples(static_cast<size_t>(3 * n));
    for (int i = 0; i < n; ++i)
        times[i] = spline->GetKeyTime(i);
    for (int i = 0; i < n; ++i)
    {
        // Each key supplies three samples: at the key and at one and two thirds of its interval.
        // The last key has no interval, so its three samples fall on the same time.
        const float dt = i + 1 < n ? times[i + 1] - times[i] : 0.0f;
        samples[3 * i] = Dot(direction, Value(spline, times[i]));
        samples[3 * i + 1] = Dot(direction, Value(spline, times[i] + dt / 3.0f));
        samples[3 * i + 2] = Dot(direction, Value(spline, times[i] + 2.0f * dt / 3.0f));
    }
    auto* inner = new bkAnimationSplineCubic<float>(n, times.data(), samples.data());
    // The new scalar spline takes over the inner one, which its Reduce may delete and replace.
    return new bkAnimationSplineScalar<T>(inner, direction);
}

// Cubic patch reduction.

template <typename T>
bool bkAnimationSplineCubic<T>::CreateAndTestPatch(int first, int last, float tolerance, T& a, T& b, T& c,
                                                   T& d)
{
    // Fits one cubic over the keys from first to last, using the same four-point formula as
    // GetVelocityStartAndEnd, and tells whether it stays within the tolerance of the current keys.
    const float t0 = this->GetKeyTime(first);
    const float t1 = this->GetKeyTime(last);
    const float h = t1 - t0;
    const T p0 = Value<T>(this, t0);
    const T p1 = Value<T>(this, t0 + h / 3.0f);
    const T p2 = Value<T>(this, t0 + 2.0f * h / 3.0f);
    const T p3 = Value<T>(this, t0 + 3.0f * h / 3.0f);
    a = p0 * -4.5f + p1 * 13.5f - p2 * 13.5f + p3 * 4.5f;
    b = p0 * 9.0f - p1 * 22.5f + p2 * 18.0f - p3 * 4.5f;
    c = p0 * -5.5f + p1 * 9.0f - p2 * 4.5f + p3;
    d = p0;
    // The coefficients are already written at this point, and must be: Reduce also uses them for
    // neighbouring keys when the answer is false.
    if (!Walkable(h, c_patchStep))
        return false;
    const float limit = tolerance * tolerance;
    // With h = 0 the loop does not run, so u is never computed from a zero length and the patch
    // passes.
    for (int i = 0; SampleTime(t0, i, c_patchStep) < t1; ++i)
    {
        const float t = SampleTime(t0, i, c_patchStep);
        const float u = (t - t0) / h;
        const T p = a * (u * u * u) + b * (u * u) + c * u + d;
        const T diff = p - Value<T>(this, t);
        if (Dot(diff, diff) > limit)
            return false;
    }
    return true;
}

// Greedily merges neighbouring intervals: a patch grows key by key until it fails, and the next
// one starts at the last key that was still covered. With five keys where 0 to 3 fails and 2 to 4
// passes, the keys 0, 2 and 4 remain. Key positions are chosen among the old ones, never between
// them.
template <typename T>
void bkAnimationSplineCubic<T>::Reduce(float tolerance)
{
    const int n = this->m_keyCount;
    // Fewer than three keys have no inner key that could be dropped.
    if (n < 3)
        return;
    // There are at most n - 1 patches, and the closing key takes one more slot, so n entries
    // suffice.
    std::vector<T> ka(static_cast<size_t>(n), ZeroOf<T>()), kb = ka, kc = ka, kd = ka;
    std::vector<float> kt(static_cast<size_t>(n));
    int first = 0;
    int last = 1;
    int m = 0;
    for (;;)
    {
        T a = ZeroOf<T>(), b = a, c = a, d = a;
        // Two neighbouring keys are accepted whatever the test says, since there is no shorter
        // patch to fall back to. Without this the loop would retry the same pair for ever.
        const bool ok = CreateAndTestPatch(first, last, tolerance, a, b, c, d) || last == first + 1;
        if (ok)
        {
            // Slot m is overwritten each time the patch grows; a failed attempt writes nothing, so
            // it keeps the longest accepted fit.
            ka[m] = a;
            kb[m] = b;
            kc[m] = c;
            kd[m] = d;
            kt[m] = this->GetKeyTime(first);
            if (last == n - 1)
                break;
            ++last;
        }
        else
        {
            ++m;
            // The failed key stays as last, so the next attempt is the pair of neighbours last - 1
            // and last, which is accepted.
            first = last - 1;
        }
    }
    ka[m + 1] = kb[m + 1] = kc[m + 1] = ZeroOf<T>();
    // The closing key takes its value and time directly from the old last key, which no patch
    // begins at.
    kd[m + 1] = m_keys[n - 1].m_data;
    kt[m + 1] = m_keys[n - 1].m_time;
    const int count = m + 2;
    auto* keys = new bkSplineCubicKey<T>[count];
    for (int i = 0; i <= m; ++i)
    {
        const float h = kt[i + 1] - kt[i];
        // A patch of no length has no slope.
        const float inverse = h != 0.0f ? 1.0f / h : 0.0f;
        keys[i].m_time = kt[i];
        keys[i].m_data = kd[i];
        keys[i].m_velocityStart = kc[i] * inverse;
        // As in GetVelocityStartAndEnd, the end slope is 3a + 2b + c, brought from segment
        // fraction to time by the inverse length.
        keys[i].m_velocityEnd = (kc[i] + ka[i] * 3.0f + kb[i] * 2.0f) * inverse;
    }
    keys[m + 1].m_time = kt[m + 1];
    keys[m + 1].m_data = kd[m + 1];
    keys[m + 1].m_velocityStart = ZeroOf<T>();
    keys[m + 1].m_velocityEnd = ZeroOf<T>();
    // The old keys may go only now: each patch was fitted and tested by evaluating this spline
    // through them.
    delete[] m_keys;
    m_keys = keys;
    this->m_keyCount = count;
    // The cached index may lie beyond the shortened key array, so it starts again from the front.
    this->m_keyIndexCache = 0;
}

// Scalar inner spline reduction.

template <typename T>
void bkAnimationSplineScalar<T>::Reduce(float tolerance, bkAnimationSpline<T>* reference)
{
    // Tries four forms of the inner float spline and keeps the one that saves most. The tolerance
    // applies to the complete value: each candidate is judged by how far this spline, using it,
    // lies from the reference. The reference is not changed.
    bkAnimationSpline<float>* inner = m_scalarSpline;
    if (inner != nullptr)
    {
        const int size0 = inner->GetMemorySize();
        bkAnimationSpline<float>* candidates[4];
        bkAnimationSplineCubic<float>* cubic = CopyAsCubic(inner);
        cubic->Reduce(tolerance);
        candidates[0] = cubic;
        candidates[1] = CopyAsCubicC2(inner);
        candidates[2] = CopyAsLinear(inner);
        candidates[3] = inner->Clone();
        // ReduceToLinear deletes the spline it is given, so it works on a clone and the original
        // inner spline survives.
        ReduceToLinear(&candidates[3], tolerance, c_scalarStep);
        bkAnimationSpline<float>* best =
            PickBest(candidates, size0, tolerance,
                     [&](bkAnimationSpline<float>* candidate)
                     {
                         // The candidate is put in place for the measurement only. Key count and
                         // index cache have to match it, because this spline itself is evaluated
                         // below.
                         m_scalarSpline = candidate;
                         this->m_keyIndexCache = 0;
                         this->m_keyCount = candidate->GetKeyCount();
                         const float error = GetMaximumDifference<T>(this, reference, c_scalarStep);
                         // Putting the original back keeps the member from pointing at a candidate
                         // that PickBest may delete next.
                         m_scalarSpline = inner;
                         return error;
                     });
        if (best != nullptr)
        {
            delete inner;
            m_scalarSpline = best;
        }
    }
    // The measurements left the count and cache of the last candidate behind, so both are set
    // again for whichever inner spline stayed.
    this->m_keyIndexCache = 0;
    this->m_keyCount = m_scalarSpline != nullptr ? m_scalarSpline->GetKeyCount() : 0;
}

// Reduction.

template <typename T>
float GetMaximumDifference(bkAnimationSpline<T>* a, bkAnimationSpline<T>* b, float step)
{
    // Samples from time 0 up to the longer of the two lengths, so a candidate that ends early is
    // also compared over the rest of the other.
    const float end = a->GetLength() > b->GetLength() ? a->GetLength() : b->GetLength();
    // A span that cannot be walked counts as infinitely different, so PickBest rejects the
    // candidate rather than accepting it untested.
    if (!Walkable(end, step))
        return std::numeric_limits<float>::infinity();
    float m = 0.0f;
    for (int i = 0; SampleTime(0.0f, i, step) < end; ++i)
    {
        const float t = SampleTime(0.0f, i, step);
        const T d = Value(a, t) - Value(b, t);
        const float squared = Dot(d, d);
        // A NaN is taken over on purpose and then stays, since no later number compares greater
        // than it; one undefined sample cannot be hidden by good ones.
        if (squared > m || squared != squared)
            m = squared;
    }
    return mlSqrt(m);
}

// Replaces the spline in the slot by a linear one and deletes the old, so the slot must own it and
// other pointers to it become invalid. A spline without keys stays as it is. New keys fall on
// steps of the walk, not necessarily on old key times.
template <typename T>
void ReduceToLinear(bkAnimationSpline<T>** spline, float tolerance, float step)
{
    bkAnimationSpline<T>* s = *spline;
    const int n = s->GetKeyCount();
    if (n == 0)
        return;
    const float length = s->GetLength();
    const float t0 = s->GetKeyTime(0);
    std::vector<float> times;
    if (Walkable(length - t0, step))
    {
        times = ScanSegments(t0, length, step,
                             [&](int start, int end)
                             {
                                 // The trial segment is the straight line between the spline's
                                 // values at both ends of the run.
                                 const T from = Value(s, SampleTime(t0, start, step));
                                 const T to = Value(s, SampleTime(t0, end, step));
                                 return SegmentFails(s, t0, step, start, end, tolerance,
                                                     [&](float u) { return from + (to - from) * u; });
                             });
    }
    else
    {
        // Too long a span for the walk: the original key times are used, which gives the same keys
        // as CopyAsLinear.
        for (int i = 0; i < n; ++i)
            times.push_back(s->GetKeyTime(i));
    }
    std::vector<T> values(times.size(), ZeroOf<T>());
    // The values are read from the old spline, so it is deleted only after the new one has been
    // built.
    for (size_t i = 0; i < times.size(); ++i)
        values[i] = Value(s, times[i]);
    *spline = new bkAnimationSplineLinear<T>(static_cast<int>(times.size()), times.data(), values.data());
    delete s;
}

// Places as few keys as the greedy scan allows, with the source's own value and velocity at each.
// Unlike ReduceToLinear it leaves its input alone and returns a new spline, which the caller owns.
template <typename T>
bkAnimationSplineCubicC2<T>* ReduceToCubicC2(bkAnimationSpline<T>* spline, float tolerance, float step)
{
    const int n = spline->GetKeyCount();
    const float length = spline->GetLength();
    // The key count is tested first, so the first key time is never asked of an empty spline. An
    // empty or unwalkable spline is converted key by key instead.
    if (n == 0 || !Walkable(length - spline->GetKeyTime(0), step))
        return CopyAsCubicC2(spline);
    const float t0 = spline->GetKeyTime(0);
    const std::vector<float> times =
        ScanSegments(t0, length, step,
                     [&](int start, int end)
                     {
                         const float from = SampleTime(t0, start, step);
                         const float to = SampleTime(t0, end, step);
                         const float span = to - from;
                         const T p0 = Value(spline, from);
                         const T p1 = Value(spline, to);
                         // Velocities are per time, but the curve runs over u from 0 to 1, so they
                         // are multiplied by the span: 6 over a span of 0.5 becomes 3.
                         const T m0 = Velocity(spline, from) * span;
                         const T m1 = Velocity(spline, to) * span;
                         return SegmentFails(spline, t0, step, start, end, tolerance,
                                             [&](float u)
                                             {
                                                 const float u2 = u * u;
                                                 const float u3 = u2 * u;
                                                 // The cubic Hermite form: it meets both end values
                                                 // and both end slopes. Halfway, at u = 0.5, the
                                                 // weights are 0.5, 0.5, 0.125 and -0.125.
                                                 return p0 * (2.0f * u3 - 3.0f * u2 + 1.0f) +
                                                        p1 * (-2.0f * u3 + 3.0f * u2) +
                                                        m0 * (u3 - 2.0f * u2 + u) + m1 * (u3 - u2);
                                             });
                     });
    std::vector<T> values(times.size(), ZeroOf<T>());
    std::vector<T> velocities(times.size(), ZeroOf<T>());
    for (size_t i = 0; i < times.size(); ++i)
    {
        values[i] = Value(spline, times[i]);
        velocities[i] = Velocity(spline, times[i]);
    }
    return new bkAnimationSplineCubicC2<T>(static_cast<int>(times.size()), times.data(), values.data(),
                                           velocities.data());
}

// Replaces the spline in the slot by its smallest acceptable form, or leaves the slot untouched
// when no candidate is both smaller and within the tolerance. The slot must own a spline, not
// null; after a replacement other pointers to the old one are invalid.
template <typename T>
void ReduceSpline(bkAnimationSpline<T>** spline, float tolerance, float step)
{
    bkAnimationSpline<T>* s = *spline;
    bkAnimationSpline<T>* candidates[6];
    bkAnimationSplineCubic<T>* cubic = CopyAsCubic(s);
    cubic->Reduce(tolerance);
    // The order matters for ties: of two candidates with equal savings the one at the lower index
    // wins.
    candidates[0] = cubic;
    candidates[1] = CopyAsCubicC2(s);
    candidates[2] = ReduceToCubicC2(s, tolerance, step);
    candidates[3] = CopyAsLinear(s);
    candidates[4] = s->Clone();
    // The clone is consumed and its slot refilled, while s stays intact for the candidates and
    // measurements that follow.
    ReduceToLinear(&candidates[4], tolerance, step);
    bkAnimationSplineScalar<T>* scalar = CopyAsScalar(s);
    scalar->Reduce(tolerance, s);
    candidates[5] = scalar;

    bkAnimationSpline<T>* best =
        PickBest(candidates, SizeOf(s), tolerance,
                 [&](bkAnimationSpline<T>* candidate) { return GetMaximumDifference(candidate, s, step); });
    if (best != nullptr)
    {
        // The source was the reference of each measurement, so it is deleted only after PickBest
        // has returned.
        delete s;
        *spline = best;
    }
}

// Packing.

bkAnimationSpline<bkPackedQuaternion>* packSpline(bkAnimationSpline<mlVector4D>* spline)
{
    // Builds a new packed spline of the same kind, owned by the caller, and leaves the source
    // unchanged. Kinds other than these four give null. The casts further down rely on this check
    // of the type name.
    const kswString& kind = spline->GetSplineType();
    const bool constant = kind == bkAnimationSplineConstant_TypeName;
    const bool linear = kind == bkAnimationSplineLinear_TypeName;
    const bool cubic = kind == bkAnimationSplineCubic_TypeName;
    const bool cubicC2 = kind == bkAnimationSplineCubicC2_TypeName;
    if (!constant && !linear && !cubic && !cubicC2)
        return nullptr;
    const int n = spline->GetKeyCount();
    std::vector<float> times(static_cast<size_t>(n));
    std::vector<bkPackedQuaternion> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const float t = spline->GetKeyTime(i);
        // Key times are stretched by ten, so the packed spline has to be evaluated at ten times
        // the original time.
        times[i] = 10.0f * t;
        mlVector4D q = Value(spline, t);
        values[i] = bkPackedQuaternion(q);
    }
    if (constant)
        return new bkAnimationSplineConstant<bkPackedQuaternion>(n, times.data(), values.data());
    if (linear)
        return new bkAnimationSplineLinear<bkPackedQuaternion>(n, times.data(), values.data());
    if (cubic)
    {
        auto* keyed = static_cast<bkAnimationSplineCubic<mlVector4D>*>(spline);
        std::vector<bkPackedQuaternion> starts(static_cast<size_t>(n));
        std::vector<bkPackedQuaternion> ends(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            // Ten times the duration means a tenth of the slope. It also makes room in 16 bits: a
            // velocity of 5 becomes 0.5 and is stored as 15000, where 5 itself would need 150000
            // and be cut to 32700.
            mlVector4D start = keyed->GetKeyVelocityStart(i) * 0.1f;
            mlVector4D end = keyed->GetKeyVelocityEnd(i) * 0.1f;
            starts[i] = bkPackedQuaternion(start);
            ends[i] = bkPackedQuaternion(end);
        }
        return new bkAnimationSplineCubic<bkPackedQuaternion>(n, times.data(), values.data(), starts.data(),
                                                              ends.data());
    }
    auto* keyed = static_cast<bkAnimationSplineCubicC2<mlVector4D>*>(spline);
    std::vector<bkPackedQuaternion> velocities(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        // The same tenth as for the cubic kind, since these keys use the stretched times too.
        mlVector4D velocity = keyed->GetKeyVelocity(i) * 0.1f;
        velocities[i] = bkPackedQuaternion(velocity);
    }
    return new bkAnimationSplineCubicC2<bkPackedQuaternion>(n, times.data(), values.data(),
                                                            velocities.data());
}

// The template bodies are in this source file, so other sources can link only against the types
// instantiated here. A further value type needs a line below and its own ZeroOf.
#define BK_INSTANTIATE_REDUCTION(T)                                                                          \
    template bkAnimationSplineLinear<T>* CopyAsLinear(bkAnimationSpline<T>*);                                \
    template bkAnimationSplineCubic<T>* CopyAsCubic(bkAnimationSpline<T>*);                                  \
    template bkAnimationSplineCubicC2<T>* CopyAsCubicC2(bkAnimationSpline<T>*);                              \
    template bkAnimationSplineScalar<T>* CopyAsScalar(bkAnimationSpline<T>*);                                \
    template void GetVelocityStartAndEnd(T&, T&, bkAnimationSpline<T>*, float, float);                       \
    template void ReduceSpline(bkAnimationSpline<T>**, float, float);                                        \
    template void ReduceToLinear(bkAnimationSpline<T>**, float, float);                                      \
    template bkAnimationSplineCubicC2<T>* ReduceToCubicC2(bkAnimationSpline<T>*, float, float);              \
    template float GetMaximumDifference(bkAnimationSpline<T>*, bkAnimationSpline<T>*, float);                \
    template void bkAnimationSplineCubic<T>::Reduce(float);                                                  \
    template bool bkAnimationSplineCubic<T>::CreateAndTestPatch(int, int, float, T&, T&, T&, T&);            \
    template void bkAnimationSplineScalar<T>::Reduce(float, bkAnimationSpline<T>*)

BK_INSTANTIATE_REDUCTION(float);
BK_INSTANTIATE_REDUCTION(mlVector3D);
BK_INSTANTIATE_REDUCTION(mlVector4D);
