#include "render/device/ps2/SP_MicrocodePrograms.h"

#include "render/device/ps2/SP_MicrocodeManager.h"

#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

using namespace spVU1;

constexpr uint32_t c_eop = 0x8000u;
constexpr uint32_t c_nloopMask = 0x7FFFu;
constexpr uint32_t c_adc = 0x8000u;
constexpr int c_maxPolygon = 10;

// Set while the dispatcher runs a chain: shader programs run only from it.
bool s_dispatching = false;

int32_t& Vi(vuUnit& vu, int r)
{
    return vu.Regs().vi[r];
}

const vuVector* ModelToScreen(vuUnit& vu)
{
    return &vu.Regs().vf[c_modelToScreenRegister];
}

void LoadModelToScreen(vuUnit& vu)
{
    for (uint32_t i = 0; i < 4; ++i)
        vu.Regs().vf[c_modelToScreenRegister + i] = vu.Load(c_modelToScreen + i);
}

vuVector Position(vuUnit& vu, uint32_t record)
{
    vuVector p = vu.Load(record + 2);
    p.w = 1.0f;
    return p;
}

// A header quadword from a template: x kept, y, z and w from the template.
void BuildTag(vuUnit& vu, uint32_t header, uint32_t x, uint32_t templateAddress)
{
#if defined(__SSE2__)
    const __m128i tag = _mm_load_si128(reinterpret_cast<const __m128i*>(&vu.Word(templateAddress, 0)));
    _mm_store_si128(reinterpret_cast<__m128i*>(&vu.Word(header, 0)),
                    _mm_castps_si128(_mm_move_ss(_mm_castsi128_ps(tag),
                                                 _mm_castsi128_ps(_mm_cvtsi32_si128(static_cast<int>(x))))));
#else
    vu.Word(header, 0) = x;
    for (int f = 1; f < 4; ++f)
        vu.Word(header, f) = vu.Word(templateAddress, f);
#endif
}

#if defined(__SSE2__)
// A lane copied to all four; pshufd, one instruction where shufps takes a copy and itself.
template <int c_lane>
__m128 Broadcast(__m128 v)
{
    return _mm_castsi128_ps(
        _mm_shuffle_epi32(_mm_castps_si128(v), _MM_SHUFFLE(c_lane, c_lane, c_lane, c_lane)));
}

// Each lane clamped to the largest float of its sign, as vuMath's results are (a NaN to the largest).
__attribute__((always_inline)) inline __m128 ClampLanes(__m128 v)
{
    return _mm_max_ps(_mm_min_ps(v, _mm_set1_ps(vuMath::c_max)), _mm_set1_ps(-vuMath::c_max));
}

// Div(1, w) of each lane: 1 / w for every w, a zero's infinity clamped to the largest float of its sign.
__attribute__((always_inline)) inline __m128 ClampedReciprocals(__m128 w)
{
    return ClampLanes(_mm_div_ps(_mm_set1_ps(1.0f), w));
}

// WriteScreenVertex of a screen point and texture coordinates given whole, to the record's ST quadword (its
// fourth word kept) and its XYZ quadword, with the point's ClampedReciprocals of w in every lane of qs. Each
// lane is computed as vuMath's operations compute it: FTOI4 of a clamped value is its product by 16, exact in
// float, truncated, and saturated at the top, where truncation gives INT32_MIN. The product by 1 / w is not
// clamped first: past the largest float it is an infinity, which the product by 16 leaves as the clamped
// value's does, and a NaN (never a transform's) saturates at the top as the clamped value would, being past
// 2^31 unordered.
__attribute__((always_inline)) inline void WriteScreenVertexQ(float* stq, float* xyz, __m128 screen,
                                                              __m128 st, __m128 qs)
{
    const __m128 q = ClampLanes(_mm_mul_ps(st, qs));
    const __m128 scaled = _mm_mul_ps(_mm_mul_ps(screen, qs), _mm_set1_ps(16.0f));
    const __m128i past = _mm_castps_si128(_mm_cmpnlt_ps(scaled, _mm_set1_ps(2147483648.0f)));
    const __m128i fixed = _mm_xor_si128(_mm_cvttps_epi32(scaled), past);
    // ST and Q with the record's fourth word kept; X, Y, Z and a clear ADC bit.
    const __m128 high = _mm_shuffle_ps(q, _mm_load_ps(stq), _MM_SHUFFLE(3, 3, 2, 2));
    _mm_store_ps(stq, _mm_shuffle_ps(q, high, _MM_SHUFFLE(2, 0, 1, 0)));
    _mm_store_ps(xyz, _mm_castsi128_ps(_mm_and_si128(fixed, _mm_set_epi32(0, -1, -1, -1))));
}

__attribute__((always_inline)) inline void WriteScreenVertexTo(float* stq, float* xyz, __m128 screen,
                                                               __m128 st)
{
    WriteScreenVertexQ(stq, xyz, screen, st, ClampedReciprocals(Broadcast<3>(screen)));
}

// A quadword of data memory, read and written whole as vector lanes. c_direct: the caller knows the
// quadword lies within data memory, so that no wrap is needed.
template <bool c_direct = false>
float* At(vuUnit& vu, uint32_t quadword)
{
    const uint32_t q = c_direct ? quadword : quadword & (vuUnit::c_dataQuadwords - 1);
    return reinterpret_cast<float*>(vu.Data() + q * 4);
}
#endif

// One GS vertex record (ST, RGBAQ, XYZF2) from a homogeneous screen point: S, T, Q times 1/w, XYZ in
// 12.4 fixed point with the ADC bit clear.
void WriteScreenVertex(vuUnit& vu, uint32_t record, const vuVector& screen, const vuVector& st)
{
#if defined(__SSE2__)
    WriteScreenVertexTo(At(vu, record), At(vu, record + 2), _mm_loadu_ps(&screen.x), _mm_loadu_ps(&st.x));
#else
    const float q = vuMath::Div(1.0f, screen.w);
    vu.SetFloat(record, 0, vuMath::Mul(st.x, q));
    vu.SetFloat(record, 1, vuMath::Mul(st.y, q));
    vu.SetFloat(record, 2, vuMath::Mul(st.z, q));
    vu.Word(record + 2, 0) = static_cast<uint32_t>(vuMath::Ftoi4(vuMath::Mul(screen.x, q)));
    vu.Word(record + 2, 1) = static_cast<uint32_t>(vuMath::Ftoi4(vuMath::Mul(screen.y, q)));
    vu.Word(record + 2, 2) = static_cast<uint32_t>(vuMath::Ftoi4(vuMath::Mul(screen.z, q)));
    vu.Word(record + 2, 3) = 0;
#endif
}

// Unclipped transform of n records from first into the records from out (may be the same).
void TransformUnclipped(vuUnit& vu, uint32_t first, uint32_t n, uint32_t out)
{
    const vuVector* m = ModelToScreen(vu);
    for (uint32_t k = 0; k < n; ++k)
    {
        const uint32_t in = first + 3 * k;
        const uint32_t to = out + 3 * k;
        const vuVector p = vuMath::Transform(Position(vu, in), m);
        const vuVector st = vu.Load(in);
        if (to != in)
            vu.Store(to + 1, vu.Load(in + 1));
        WriteScreenVertex(vu, to, p, st);
    }
}

// Distance of a clip-space point inside plane p: z = -w, z = w, x = -w, x = w, y = -w, y = w.
float PlaneDistance(const vuVector& c, int plane)
{
    const float component = plane < 2 ? c.z : plane < 4 ? c.x : c.y;
    return (plane & 1) == 0 ? vuMath::Add(c.w, component) : vuMath::Sub(c.w, component);
}

#if !defined(__SSE2__)
// The planes a clip-space point lies outside, a bit a plane in PlaneDistance's order. Clamping keeps
// a distance's sign, so the sums' signs are the distances'.
uint32_t OutCode(const vuVector& c)
{
    uint32_t code = 0;
    for (int plane = 0; plane < 6; ++plane)
        if (PlaneDistance(c, plane) < 0.0f)
            code |= 1u << plane;
    return code;
}
#endif

vuVector Lerp(const vuVector& a, const vuVector& b, float t)
{
    return vuMath::Add(a, vuMath::Mul(vuMath::Sub(b, a), t));
}

// Work-area record: clip-space position, colour (floats), texture coordinates.
void StoreWork(vuUnit& vu, uint32_t area, int i, const vuVector& pos, const vuVector& col, const vuVector& st)
{
    const uint32_t r = area + 3 * static_cast<uint32_t>(i);
    vu.Store(r, pos);
    vu.Store(r + 1, col);
    vu.Store(r + 2, st);
}

vuVector ColourAsFloats(vuUnit& vu, uint32_t record)
{
    return {vuMath::Itof0(static_cast<int32_t>(vu.Word(record + 1, 0))),
            vuMath::Itof0(static_cast<int32_t>(vu.Word(record + 1, 1))),
            vuMath::Itof0(static_cast<int32_t>(vu.Word(record + 1, 2))),
            vuMath::Itof0(static_cast<int32_t>(vu.Word(record + 1, 3)))};
}

// Clips the triangle of the three input records (clip-space points given) against the six planes,
// alternating between the two work areas. Returns the polygon's vertex count and its area.
int ClipTriangle(vuUnit& vu, const uint32_t records[3], const vuVector clip[3], uint32_t& area)
{
    uint32_t from = c_clipWorkArea0;
    uint32_t to = c_clipWorkArea1;
    for (int i = 0; i < 3; ++i)
        StoreWork(vu, from, i, clip[i], ColourAsFloats(vu, records[i]), vu.Load(records[i]));
    int count = 3;
    for (int plane = 0; plane < 6 && count > 0; ++plane)
    {
        int out = 0;
        for (int i = 0; i < count; ++i)
        {
            const uint32_t a = from + 3 * static_cast<uint32_t>(i);
            const uint32_t b = from + 3 * static_cast<uint32_t>((i + 1) % count);
            const vuVector pa = vu.Load(a), pb = vu.Load(b);
            const float da = PlaneDistance(pa, plane), db = PlaneDistance(pb, plane);
            if (da >= 0.0f && out < c_maxPolygon)
                StoreWork(vu, to, out++, pa, vu.Load(a + 1), vu.Load(a + 2));
            if ((da >= 0.0f) != (db >= 0.0f) && out < c_maxPolygon)
            {
                const float t = vuMath::Div(da, vuMath::Sub(da, db));
                StoreWork(vu, to, out++, Lerp(pa, pb, t), Lerp(vu.Load(a + 1), vu.Load(b + 1), t),
                          Lerp(vu.Load(a + 2), vu.Load(b + 2), t));
            }
        }
        count = out;
        const uint32_t swap = from;
        from = to;
        to = swap;
    }
    area = from;
    return count;
}

// Draws a clipped polygon as a fan from 22: the tag, then its vertices from 23.
void SendFan(vuUnit& vu, uint32_t context, uint32_t area, int count, const vuVector* clipScreen)
{
    const uint32_t tag = context + 9;
    const uint32_t first = context + 10;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t r = area + 3 * static_cast<uint32_t>(i);
        const uint32_t to = first + 3 * static_cast<uint32_t>(i);
        const vuVector screen = vuMath::Transform(vu.Load(r), clipScreen);
        const vuVector colour = vu.Load(r + 1);
        vu.Word(to + 1, 0) = static_cast<uint32_t>(vuMath::Ftoi0(colour.x));
        vu.Word(to + 1, 1) = static_cast<uint32_t>(vuMath::Ftoi0(colour.y));
        vu.Word(to + 1, 2) = static_cast<uint32_t>(vuMath::Ftoi0(colour.z));
        vu.Word(to + 1, 3) = static_cast<uint32_t>(vuMath::Ftoi0(colour.w));
        WriteScreenVertex(vu, to, screen, vu.Load(r + 2));
    }
    BuildTag(vu, tag, (vu.Word(c_fanTemplate, 0) & ~c_nloopMask) | static_cast<uint32_t>(count) | c_eop,
             c_fanTemplate);
    vu.XgKick(c_batchTemplate); // NLOOP 0: the batch's PRIM again
    if (static_cast<int32_t>(vu.Word(c_jumpTableHeader, 1)) < 2)
        vu.XgKick(tag);
}

#if defined(__SSE2__)
// The clipped transform in vector lanes, read from and written to data memory whole: the same
// operations in the same order as vuMath's, without a vector's trip through four narrow stores.
vuVector AsVector(__m128 v)
{
    vuVector out;
    _mm_storeu_ps(&out.x, v);
    return out;
}

// vuMath::Transform of a point given whole.
__m128 TransformLanes(__m128 v, const __m128* rows)
{
    __m128 sum = _mm_mul_ps(Broadcast<0>(v), rows[0]);
    sum = _mm_add_ps(sum, _mm_mul_ps(Broadcast<1>(v), rows[1]));
    sum = _mm_add_ps(sum, _mm_mul_ps(Broadcast<2>(v), rows[2]));
    sum = _mm_add_ps(sum, _mm_mul_ps(Broadcast<3>(v), rows[3]));
    return ClampLanes(sum);
}

// The same of a position, whose w is 1: the last row is added as it is (a product by 1 is the row itself,
// and the clamp makes any NaN the largest float whatever its bits).
__m128 TransformPositionLanes(__m128 p, const __m128* rows)
{
    __m128 sum = _mm_mul_ps(Broadcast<0>(p), rows[0]);
    sum = _mm_add_ps(sum, _mm_mul_ps(Broadcast<1>(p), rows[1]));
    sum = _mm_add_ps(sum, _mm_mul_ps(Broadcast<2>(p), rows[2]));
    sum = _mm_add_ps(sum, rows[3]);
    return ClampLanes(sum);
}

// The planes a clip-space point lies outside, two bits a plane: w + x, w + y, w + z below 0 in bits 0-5,
// w - x, w - y, w - z in bits 8-13 (the clipper's order is PlaneDistance's; the transform only asks
// whether points share a plane or any lies outside one). Clamping keeps a distance's sign, so the sums'
// signs are the distances'.
uint32_t OutCodeLanes(__m128 point)
{
    const __m128 w = Broadcast<3>(point);
    const __m128 zero = _mm_setzero_ps();
    const __m128i plus = _mm_castps_si128(_mm_cmplt_ps(_mm_add_ps(w, point), zero));
    const __m128i minus = _mm_castps_si128(_mm_cmplt_ps(_mm_sub_ps(w, point), zero));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi32(plus, minus))) & 0x3F3Fu;
}

// The triangle of the records ending at in, of clip-space points a, b and c, clipped and drawn as a fan with
// the clip-to-screen rows s0-s3. Out of line, taking its vectors in registers: the transform keeps its own.
[[gnu::noinline]] void ClipLanes(vuUnit& vu, uint32_t in, uint32_t context, __m128 a, __m128 b, __m128 c,
                                 __m128 s0, __m128 s1, __m128 s2, __m128 s3)
{
    const uint32_t records[3] = {in - 6, in - 3, in};
    const vuVector points[3] = {AsVector(a), AsVector(b), AsVector(c)};
    const vuVector screen[4] = {AsVector(s0), AsVector(s1), AsVector(s2), AsVector(s3)};
    uint32_t area = 0;
    const int count = ClipTriangle(vu, records, points, area);
    if (count > 0)
        SendFan(vu, context, area, count, screen);
}

// The quadword after one at a quadword address: the next in memory when c_direct, else wrapped.
template <bool c_direct>
float* After(vuUnit& vu, float* at, uint32_t quadword, uint32_t after)
{
    return c_direct ? at + 4 * after : At(vu, quadword + after);
}

// c_direct: the records, the output behind them and the context lie within data memory (first + 6n below
// its end, as every batch buffer does), addressed without wrapping. c_count: n known (0 when not).
template <bool c_direct, uint32_t c_count = 0>
__attribute__((always_inline)) inline void TransformClipped(vuUnit& vu, uint32_t first, uint32_t count,
                                                            uint32_t context, uint32_t headerX)
{
    const uint32_t n = c_count != 0 ? c_count : count;
    float* const rows = At<c_direct>(vu, context);
    const __m128 modelToClip[4] = {_mm_load_ps(rows), _mm_load_ps(After<c_direct>(vu, rows, context, 1)),
                                   _mm_load_ps(After<c_direct>(vu, rows, context, 2)),
                                   _mm_load_ps(After<c_direct>(vu, rows, context, 3))};
    const __m128 clipScreen[4] = {_mm_load_ps(After<c_direct>(vu, rows, context, 4)),
                                  _mm_load_ps(After<c_direct>(vu, rows, context, 5)),
                                  _mm_load_ps(After<c_direct>(vu, rows, context, 6)),
                                  _mm_load_ps(After<c_direct>(vu, rows, context, 7))};
    const uint32_t header = first + 3 * n;
    const uint32_t out = header + 1;
    // Vertex k's clip-space point.
    auto clipPoint = [&](uint32_t k) __attribute__((always_inline))
    {
        const uint32_t in = first + 3 * k;
        return TransformPositionLanes(_mm_load_ps(After<c_direct>(vu, At<c_direct>(vu, in), in, 2)),
                                      modelToClip);
    };
    // Vertex k's screen vertex behind the batch, from its screen point and the point's reciprocal of w.
    auto write = [&](uint32_t k, __m128 screen, __m128 qs) __attribute__((always_inline))
    {
        const uint32_t in = first + 3 * k;
        const uint32_t to = out + 3 * k;
        float* const st = At<c_direct>(vu, in);
        float* const toSt = At<c_direct>(vu, to);
        _mm_store_ps(After<c_direct>(vu, toSt, to, 1), _mm_load_ps(After<c_direct>(vu, st, in, 1)));
        WriteScreenVertexQ(toSt, After<c_direct>(vu, toSt, to, 2), screen, _mm_load_ps(st), qs);
    };
    // Vertex k written; returns its clip-space point.
    auto vertex = [&](uint32_t k) __attribute__((always_inline))
    {
        const __m128 c = clipPoint(k);
        const __m128 screen = TransformLanes(c, clipScreen);
        write(k, screen, ClampedReciprocals(Broadcast<3>(screen)));
        return c;
    };
    // The triangle vertex k ends, of the points a, b, c in order: clipped, or left out, when one lies
    // outside a plane.
    auto triangle = [&](uint32_t k, __m128 a, __m128 b, __m128 c, uint32_t codeA, uint32_t codeB,
                        uint32_t codeC) __attribute__((always_inline))
    {
        if ((codeA | codeB | codeC) == 0)
            return;
        if ((codeA & codeB & codeC) == 0)
            ClipLanes(vu, first + 3 * k, context, a, b, c, clipScreen[0], clipScreen[1], clipScreen[2],
                      clipScreen[3]);
        const uint32_t to = out + 3 * k;
        reinterpret_cast<uint32_t*>(After<c_direct>(vu, At<c_direct>(vu, to), to, 2))[3] |= c_adc;
    };
    // The points of the last three vertices in turn, each triangle's taken in their order without moving
    // them.
    if constexpr (c_count == 3)
    {
        // A batch of one triangle (a star's): without the loop's turns, the three reciprocals of w from one
        // division.
        const __m128 a = clipPoint(0);
        const __m128 b = clipPoint(1);
        const __m128 c = clipPoint(2);
        const __m128 sa = TransformLanes(a, clipScreen);
        const __m128 sb = TransformLanes(b, clipScreen);
        const __m128 sc = TransformLanes(c, clipScreen);
        // (wa, wb, wc, wc)
        const __m128 qs =
            ClampedReciprocals(_mm_shuffle_ps(_mm_unpackhi_ps(sa, sb), sc, _MM_SHUFFLE(3, 3, 3, 2)));
        write(0, sa, Broadcast<0>(qs));
        write(1, sb, Broadcast<1>(qs));
        write(2, sc, Broadcast<2>(qs));
        triangle(2, a, b, c, OutCodeLanes(a), OutCodeLanes(b), OutCodeLanes(c));
    }
    else
    {
        __m128 p0 = _mm_setzero_ps(), p1 = _mm_setzero_ps(), p2 = _mm_setzero_ps();
        uint32_t code0 = 0, code1 = 0, code2 = 0;
        if (n > 0)
        {
            p0 = vertex(0);
            code0 = OutCodeLanes(p0);
        }
        if (n > 1)
        {
            p1 = vertex(1);
            code1 = OutCodeLanes(p1);
        }
        for (uint32_t k = 2; k < n;)
        {
            p2 = vertex(k);
            code2 = OutCodeLanes(p2);
            triangle(k, p0, p1, p2, code0, code1, code2);
            if (++k == n)
                break;
            p0 = vertex(k);
            code0 = OutCodeLanes(p0);
            triangle(k, p1, p2, p0, code1, code2, code0);
            if (++k == n)
                break;
            p1 = vertex(k);
            code1 = OutCodeLanes(p1);
            triangle(k, p2, p0, p1, code2, code0, code1);
            ++k;
        }
    }
    BuildTag(vu, header, headerX, c_batchTemplate);
    vu.XgKick(header);
    LoadModelToScreen(vu);
}

#else

// c_direct and c_count: as the vector lanes' (unused here: every address wraps, every n takes the loop).
template <bool c_direct, uint32_t c_count = 0>
void TransformClipped(vuUnit& vu, uint32_t first, uint32_t n, uint32_t context, uint32_t headerX)
{
    vuVector modelToClip[4], clipScreen[4];
    for (uint32_t i = 0; i < 4; ++i)
    {
        modelToClip[i] = vu.Load(context + i);
        clipScreen[i] = vu.Load(context + 4 + i);
    }
    const uint32_t header = first + 3 * n;
    const uint32_t out = header + 1;
    uint32_t code[3] = {};
    uint32_t records[3] = {};
    vuVector clip[3];
    for (uint32_t k = 0; k < n; ++k)
    {
        const uint32_t in = first + 3 * k;
        const uint32_t to = out + 3 * k;
        const vuVector c = vuMath::Transform(Position(vu, in), modelToClip);
        vu.Store(to + 1, vu.Load(in + 1));
        WriteScreenVertex(vu, to, vuMath::Transform(c, clipScreen), vu.Load(in));
        code[0] = code[1];
        code[1] = code[2];
        code[2] = OutCode(c);
        clip[0] = clip[1];
        clip[1] = clip[2];
        clip[2] = c;
        records[0] = records[1];
        records[1] = records[2];
        records[2] = in;
        if (k < 2 || (code[0] | code[1] | code[2]) == 0)
            continue;
        if ((code[0] & code[1] & code[2]) == 0)
        {
            uint32_t area = 0;
            const int count = ClipTriangle(vu, records, clip, area);
            if (count > 0)
                SendFan(vu, context, area, count, clipScreen);
        }
        vu.Word(to + 2, 3) |= c_adc;
    }
    BuildTag(vu, header, headerX, c_batchTemplate);
    vu.XgKick(header);
    LoadModelToScreen(vu);
}

#endif

} // namespace

void spShaderAssembly_ShaderManager(vuUnit& vu, uint32_t entry)
{
    if (entry == 0)
    {
        Vi(vu, 12) = static_cast<int32_t>(vu.Word(c_jumpTableHeader, 0));
        Vi(vu, 14) = static_cast<int32_t>(c_fanTemplate);
        vu.Stop(1);
        return;
    }
    const int32_t debugMode = static_cast<int32_t>(vu.Word(c_jumpTableHeader, 1));
    const uint32_t base = vu.Itop();
    const uint32_t count = vu.Word(base, 0) & c_nloopMask;
    if (debugMode >= 0)
    {
        if ((debugMode & 1) != 0)
            vu.Word(base, 0) = vu.Word(c_batchTemplate, 0);
        s_dispatching = true;
        // vi13 is the entry index; a program that runs the following entries itself (the instance
        // group) leaves it at the last entry.
        for (Vi(vu, 13) = 0; Vi(vu, 13) < Vi(vu, 12); ++Vi(vu, 13))
        {
            const int32_t i = Vi(vu, 13);
            Vi(vu, 1) = static_cast<int32_t>(base + 1);
            Vi(vu, 10) = static_cast<int32_t>(count);
            Vi(vu, 11) = static_cast<int32_t>(vu.Word(c_jumpTable + static_cast<uint32_t>(i), 1));
            Vi(vu, 14) = static_cast<int32_t>(c_fanTemplate);
            if (!vu.CallProgram(vu.Word(c_jumpTable + static_cast<uint32_t>(i), 0)))
                break;
            if (Vi(vu, 14) != static_cast<int32_t>(c_fanTemplate))
                gsReport("VU1: shader %d of the chain returned vi14 = %d", i, Vi(vu, 14));
        }
        s_dispatching = false;
    }
    vu.Stop(1);
}

void spShaderAssembly_TransformClip_PCT(vuUnit& vu, uint32_t)
{
    if (!s_dispatching)
    {
        gsReport("VU1: spShaderAssembly_TransformClip_PCT started outside the dispatcher");
        return;
    }
    const uint32_t first = static_cast<uint32_t>(Vi(vu, 1));
    const uint32_t n = static_cast<uint32_t>(Vi(vu, 10));
    const uint32_t context = static_cast<uint32_t>(Vi(vu, 11));
    const uint32_t header = first - 1;
    const uint32_t enabled = context + 8;
    const uint32_t clip = vu.Word(enabled, 0);
    const uint32_t instanced = vu.Word(enabled, 1);
    const uint32_t headerX = vu.Word(header, 0);
    if (clip != 0)
    {
        if (first + 6 * n < vuUnit::c_dataQuadwords && context <= vuUnit::c_dataQuadwords - 8)
        {
            // A batch of one triangle (a star's) with its count a constant.
            if (n == 3)
                TransformClipped<true, 3>(vu, first, n, context, headerX);
            else
                TransformClipped<true>(vu, first, n, context, headerX);
        }
        else
            TransformClipped<false>(vu, first, n, context, headerX);
        return;
    }
    if (instanced != 0)
    {
        // Two output areas behind the input, used in turn, so the input stays for the next instance.
        const uint32_t toggle = vu.Word(enabled, 2) != 0 ? 0u : 1u;
        vu.Word(enabled, 2) = toggle;
        if (9 * n + 5 > c_batchBufferQuadwords - 1)
        {
            gsReport("VU1: instanced batch of %u vertices runs past its batch buffer", n);
            return;
        }
        const uint32_t out = first + (toggle != 0 ? 6 * n + 4 : 3 * n);
        TransformUnclipped(vu, first, n, out + 1);
        BuildTag(vu, out, headerX, c_batchTemplate);
        vu.XgKick(out);
        return;
    }
    TransformUnclipped(vu, first, n, first);
    BuildTag(vu, header, headerX, c_batchTemplate);
    vu.XgKick(header);
}

void spShaderAssembly_TransformClip_PCT_LoadContext(vuUnit& vu, uint32_t)
{
    LoadModelToScreen(vu);
}
