/*
 * Turns values, splines and load errors into things a test can compare. Make and Components are
 * the base: one builds a value of a supported type from a float, the other flattens a value into
 * floats, so ExpectNear and ExpectSameCurve need no code per type. Build feeds small fixed key
 * tables through Make into the chosen kind and returns a raw pointer that the caller owns. TextOf
 * goes the other way, reading a spline through its getters and nesting Block and ArrayBlock by
 * depth.
 */
#pragma once
// Test support of the splines: values of every value type made from one float, comparisons, load
// errors captured from the animation manager, splines of every kind built from small key tables,
// and the text form of a spline as a data file holds it (the serialiser writes binary only).

#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSplines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bkTest
{

template <typename T>
using SplinePtr = std::unique_ptr<bkAnimationSpline<T>>;

// A value of T that varies with a in every component.
template <typename T>
T Make(float a);
// The general template has no body, so a value type without a specialisation here fails at link
// time.
template <>
inline float Make<float>(float a)
{
    return a;
}
template <>
inline mlVector3D Make<mlVector3D>(float a)
{
    return {a, 2.0f * a, -a};
}
template <>
inline mlVector4D Make<mlVector4D>(float a)
{
    return {a, -a, 0.5f * a, 2.0f * a};
}
template <>
inline bkPackedQuaternion Make<bkPackedQuaternion>(float a)
{
    // Scaled to thousandths and cut to whole numbers: 1.5 gives 1500, −1500, 750 and 3000.
    const int units = static_cast<int>(a * 1000.0f);
    return {units, -units, units / 2, 2 * units};
}

// The components of a value, for comparisons.
inline std::vector<float> Components(float v)
{
    return {v};
}
inline std::vector<float> Components(const mlVector3D& v)
{
    return {v.x, v.y, v.z};
}
inline std::vector<float> Components(const mlVector4D& v)
{
    return {v.x, v.y, v.z, v.w};
}
inline std::vector<float> Components(const bkPackedQuaternion& v)
{
    return {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
}
inline std::vector<float> Components(const mlQuaternion& q)
{
    // w comes first here but last for mlVector4D, so the two line up in ExpectNear when the vector
    // keeps w in its x.
    return {q.w, q.x, q.y, q.z};
}

template <typename A, typename B>
void ExpectNear(const A& actual, const B& expected, float tolerance = 1e-5f)
{
    std::vector<float> a = Components(actual);
    std::vector<float> e = Components(expected);
    // A mismatch leaves this function, before the loop can index past the shorter list, but the
    // calling test goes on.
    ASSERT_EQ(a.size(), e.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], e[i], tolerance) << "component " << i;
}

// The same rotation: q and −q alike.
inline void ExpectSameRotation(const mlQuaternion& actual, const mlQuaternion& expected,
                               float tolerance = 1e-4f)
{
    // A negative product means the two lie on opposite sides: (−1, 0, 0, 0) against (1, 0, 0, 0)
    // gives −1, so the actual value is flipped before it is compared.
    const float dot =
        actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z;
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    ExpectNear(mlQuaternion(sign * actual.w, sign * actual.x, sign * actual.y, sign * actual.z), expected,
               tolerance);
}

// What an evaluation yields: the argument, or bkGlobalQuaternion for packed splines.
template <typename T>
std::vector<float> Evaluate(bkAnimationSpline<T>& spline, float time)
{
    T out = Make<T>(0.0f);
    spline.GetData(out, time);
    // The global result is copied out at once, because the next packed evaluation overwrites it.
    // That also lets ExpectSameCurve evaluate two splines within one expression, in either order.
    if constexpr (std::is_same_v<T, bkPackedQuaternion>)
        return Components(bkGlobalQuaternion);
    else
        return Components(out);
}

// Two splines hold the same curve: kind, keys, values, weighted values and slopes at the times.
template <typename T>
void ExpectSameCurve(bkAnimationSpline<T>& a, bkAnimationSpline<T>& b, const std::vector<float>& times)
{
    // A different kind or key count ends the function, since the loops below ask both splines for
    // the same keys.
    ASSERT_EQ(a.GetSplineType(), b.GetSplineType());
    ASSERT_EQ(a.GetKeyCount(), b.GetKeyCount());
    EXPECT_EQ(a.GetMemorySize(), b.GetMemorySize());
    EXPECT_EQ(a.GetLength(), b.GetLength());
    for (int i = 0; i < a.GetKeyCount(); ++i)
        EXPECT_EQ(a.GetKeyTime(i), b.GetKeyTime(i));
    for (float t : times)
    {
        EXPECT_EQ(Evaluate(a, t), Evaluate(b, t)) << "at " << t;
        // Both start from the same value, so an evaluation that leaves or builds on what its
        // argument holds still gives equal results for equal curves.
        T va = Make<T>(0.0f);
        T vb = Make<T>(0.0f);
        a.GetData(va, t, 0.5f);
        b.GetData(vb, t, 0.5f);
        EXPECT_EQ(Components(va), Components(vb)) << "weighted at " << t;
        a.GetVelocity(va, t);
        b.GetVelocity(vb, t);
        EXPECT_EQ(Components(va), Components(vb)) << "velocity at " << t;
    }
}

// Collects the load errors reported while it lives.
struct ErrorCapture : bkAnimationManager::ErrorHandler
{
    // Members are built in the order of their declaration, so messages exists before the
    // initialiser of m_previous installs this object as the handler. The destructor puts the
    // previous handler back, so nested captures have to end in reverse order, as scopes do.
    ErrorCapture() : m_previous(bkAnimationManager::SetErrorHandler(this)) {}
    ~ErrorCapture() override { bkAnimationManager::SetErrorHandler(m_previous); }
    void HandleFileError(kswString message) const override { messages.emplace_back(message.c_str()); }
    void DisplayWarning(kswString) const override {}

    // Mutable because the handler functions that fill it are const.
    mutable std::vector<std::string> messages;
    const bkAnimationManager::ErrorHandler* m_previous;
};

// The kinds, for tables.
enum class Kind
{
    Constant,
    Linear,
    Cubic,
    CubicC2,
    ScalarOfLinear,
    ScalarOfCubic,
};

inline const char* KindName(Kind kind)
{
    // Indexed by the value of the enumeration, so the names must keep the order of Kind. Both
    // scalar kinds share a name because they differ just in the float spline inside.
    static const char* const c_names[] = {"Constant", "Linear", "Cubic", "CubicC2", "Scalar", "Scalar"};
    return c_names[static_cast<int>(kind)];
}

// A spline of the kind over count keys at times 0, 0.5, 1.5, 2, ... with varied values and slopes.
template <typename T>
bkAnimationSpline<T>* Build(Kind kind, int count = 3)
{
    std::vector<float> times;
    std::vector<T> values, starts, ends;
    for (int i = 0; i < count; ++i)
    {
        // Half the square of the index: keys 0 to 3 lie at 0, 0.5, 2 and 4.5, so no two intervals
        // have the same length and a mix-up of intervals shows.
        times.push_back(i == 0 ? 0.0f : 0.5f * static_cast<float>(i * i));
        values.push_back(Make<T>(static_cast<float>((i * 7) % 5) - 1.5f));
        // Start slopes rise from 0.25 while end slopes fall from 0, so swapping the two arrays
        // changes the curve.
        starts.push_back(Make<T>(0.25f * static_cast<float>(i + 1)));
        ends.push_back(Make<T>(-0.75f * static_cast<float>(i)));
    }
    std::vector<float> factors;
    for (int i = 0; i < count; ++i)
        factors.push_back(static_cast<float>(i % 3) - 0.5f);
    switch (kind)
    {
    case Kind::Constant:
        return new bkAnimationSplineConstant<T>(count, times.data(), values.data());
    case Kind::Linear:
        return new bkAnimationSplineLinear<T>(count, times.data(), values.data());
    case Kind::Cubic:
        return new bkAnimationSplineCubic<T>(count, times.data(), values.data(), starts.data(), ends.data());
    case Kind::CubicC2:
        return new bkAnimationSplineCubicC2<T>(count, times.data(), values.data(), starts.data());
    case Kind::ScalarOfLinear:
        return new bkAnimationSplineScalar<T>(
            new bkAnimationSplineLinear<float>(count, times.data(), factors.data()), Make<T>(1.5f));
    case Kind::ScalarOfCubic:
    {
        // For three keys the factors are −0.5, 0.5 and 1.5. They serve reversed as start slopes
        // and in their own order as end slopes.
        std::vector<float> slopes(factors.rbegin(), factors.rend());
        return new bkAnimationSplineScalar<T>(new bkAnimationSplineCubic<float>(count, times.data(),
                                                                                factors.data(), slopes.data(),
                                                                                factors.data()),
                                              Make<T>(-2.0f));
    }
    }
    // Reached just for a value outside the enumeration, as each case above returns.
    return nullptr;
}

// Text forms.

inline std::string Number(float v)
{
    char text[32];
    // Nine significant digits bring a finite float back unchanged when it is read, and even
    // −1.17549435e-38, with its 15 characters, fits the buffer.
    std::snprintf(text, sizeof(text), "%.9g", v);
    return text;
}

inline std::string Text(float v)
{
    return Number(v);
}
inline std::string Text(const mlVector3D& v)
{
    return "( " + Number(v.x) + " " + Number(v.y) + " " + Number(v.z) + " )";
}
inline std::string Text(const mlVector4D& v)
{
    return "( " + Number(v.x) + " " + Number(v.y) + " " + Number(v.z) + " " + Number(v.w) + " )";
}
inline std::string Text(const bkPackedQuaternion& v)
{
    return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " " +
           std::to_string(v[3]);
}

inline std::string Tabs(int depth)
{
    return std::string(static_cast<size_t>(depth), '\t');
}

// "~type", "{", the lines of the body one tab deeper, "}".
inline std::string Block(int depth, const std::string& type, const std::vector<std::string>& lines)
{
    // The lines are joined as they are: a caller has to indent them with Tabs(depth + 1) and end
    // them with a line break.
    std::string text = Tabs(depth) + "~" + type + "\n" + Tabs(depth) + "{\n";
    for (const std::string& line : lines)
        text += line;
    return text + Tabs(depth) + "}\n";
}

template <typename T, typename Get>
std::string ArrayBlock(int depth, const char* type, int count, Get get)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(Tabs(depth + 1) + Text(get(i)) + "\n");
    return Block(depth, type, lines);
}

// The text form of a spline (as a data file holds it) at the block depth.
template <typename T>
std::string TextOf(const bkAnimationSpline<T>& spline, int depth = 0)
{
    const kswString& kind = spline.GetSplineType();
    const int n = spline.GetKeyCount();
    std::vector<std::string> lines = {Tabs(depth + 1) + "Version\t1\n"};
    auto times = [&](int i) { return spline.GetKeyTime(i); };
    // A Scalar has no key count or arrays at its own level. It writes its value and then its float
    // spline as a nested block one level deeper, and returns before the key arrays.
    if (kind == "Scalar")
    {
        auto& scalar = static_cast<const bkAnimationSplineScalar<T>&>(spline);
        lines.push_back(Tabs(depth + 1) + Text(scalar.GetValue()) + "\n");
        lines.push_back(TextOf(*scalar.GetScalarSpline(), depth + 1));
        return Block(depth, "Scalar", lines);
    }
    lines.push_back(Tabs(depth + 1) + "keyFrameCount:\t" + std::to_string(n) + "\n");
    // The block names are part of the form: the time array has no colon, the data and velocity
    // arrays have one.
    lines.push_back(ArrayBlock<float>(depth + 1, "keyTimeArray", n, times));
    if (kind == "Constant")
    {
        auto& s = static_cast<const bkAnimationSplineConstant<T>&>(spline);
        lines.push_back(ArrayBlock<T>(depth + 1, "keyDataArray:", n, [&](int i) { return s.GetKeyData(i); }));
    }
    else if (kind == "Linear")
    {
        auto& s = static_cast<const bkAnimationSplineLinear<T>&>(spline);
        lines.push_back(ArrayBlock<T>(depth + 1, "keyDataArray:", n, [&](int i) { return s.GetKeyData(i); }));
    }
    else if (kind == "Cubic")
    {
        auto& s = static_cast<const bkAnimationSplineCubic<T>&>(spline);
        lines.push_back(ArrayBlock<T>(depth + 1, "keyDataArray:", n, [&](int i) { return s.GetKeyData(i); }));
        lines.push_back(ArrayBlock<T>(depth + 1, "keyVelocityStartArray:", n,
                                      [&](int i) { return s.GetKeyVelocityStart(i); }));
        lines.push_back(ArrayBlock<T>(depth + 1, "keyVelocityEndArray:", n,
                                      [&](int i) { return s.GetKeyVelocityEnd(i); }));
    }
    else if (kind == "CubicC2")
    {
        auto& s = static_cast<const bkAnimationSplineCubicC2<T>&>(spline);
        lines.push_back(ArrayBlock<T>(depth + 1, "keyDataArray:", n, [&](int i) { return s.GetKeyData(i); }));
        lines.push_back(
            ArrayBlock<T>(depth + 1, "keyVelocityArray:", n, [&](int i) { return s.GetKeyVelocity(i); }));
    }
    return Block(depth, kind.c_str(), lines);
}

} // namespace bkTest
