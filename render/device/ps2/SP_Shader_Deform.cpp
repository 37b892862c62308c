/*
 * Deforms the vertices of a batch in VU1 memory, either by weighted bone matrices or by adding
 * part of a delta. The static setters fill a global context and mark its source changed, which
 * makes the shader manager call LoadContext to send it to the address it chose. The programs then
 * find the first vertex in vi[1], the vertex count in vi[10] and the context in vi[11], and
 * rewrite normals and positions in place. A vertex record is three quadwords, with the normal data
 * in slot 1 and the position in slot 2.
 */
#include "render/device/ps2/SP_Shader_Deform.h"

#include "render/device/ps2/SP_MicrocodePrograms.h"
#include "render/device/ps2/SP_PS2Transform.h"

#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"

#include <cstring>

spShader_MeshEnvelope_Context g_meshEnvelopeContext;
int32_t g_meshEnvelopeMatrixCount = 0;
spShader_MeshVertexTween_Context g_meshVertexTweenContext;
spShaderContextSource<spShader_MeshEnvelope_Context>
    g_meshEnvelopeShaderSource("spShader_MeshEnvelope_Context", &g_meshEnvelopeContext);
spShaderContextSource<spShader_MeshVertexTween_Context>
    g_meshVertexTweenShaderSource("spShader_MeshVertexTween_Context", &g_meshVertexTweenContext);

namespace
{

// Rotation part of v × M.
vuVector Rotate(const vuVector& v, const vuVector m[4])
{
    const vuVector r = {v.x, v.y, v.z, 0.0f};
    return vuMath::Transform(r, m);
}

} // namespace

spShader_MeshEnvelope::spShader_MeshEnvelope()
{
    m_contextSize = c_contextSize;
    // Ties the context to the change bits; without a source the shader's mask would be 0 and its
    // context would not be uploaded.
    AddContextSource(&g_meshEnvelopeShaderSource);
}

bool spShader_MeshEnvelope::LoadMatrixArray(const mlMatrix3x4* const* matrices, int count)
{
    // Twelve matrices fill quadwords 0 to 47. A thirteenth would fit the array but land in the
    // save area at 48.
    if (count < 0 || count > c_maxPaletteMatrices)
        return false;
    for (int i = 0; i < count; ++i)
        g_meshEnvelopeContext.m_matrices[i] = mlMatrix4x4(*matrices[i]);
    g_meshEnvelopeMatrixCount = count;
    g_meshEnvelopeShaderSource.MarkChanged();
    return true;
}

void spShader_MeshEnvelope::LoadContext()
{
    uint8_t* out =
        spPS2Internal_SetupContextTransferPacket(16 * c_contextSize, static_cast<uint32_t>(m_contextAddress));
    // Only the loaded matrices are copied, though the packet spans all 52 quadwords: two matrices
    // fill 128 of 832 bytes. Bone offsets in a batch must therefore stay below the loaded count.
    std::memcpy(out, g_meshEnvelopeContext.m_matrices,
                sizeof(mlMatrix4x4) * static_cast<size_t>(g_meshEnvelopeMatrixCount));
}

spShader_MeshVertexTween::spShader_MeshVertexTween()
{
    m_contextSize = c_contextSize;
    AddContextSource(&g_meshVertexTweenShaderSource);
}

void spShader_MeshVertexTween::SetTweenAlpha(float fraction)
{
    // The fraction is not clamped, so values outside 0 to 1 extrapolate beyond the two keys.
    g_meshVertexTweenContext.m_fraction = fraction;
    g_meshVertexTweenShaderSource.MarkChanged();
}

void spShader_MeshVertexTween::LoadContext()
{
    auto* out = reinterpret_cast<float*>(
        spPS2Internal_SetupContextTransferPacket(16, static_cast<uint32_t>(m_contextAddress)));
    out[0] = g_meshVertexTweenContext.m_fraction;
}

void spShaderAssembly_MeshEnvelope(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    vuVector* registers = &vu.Regs().vf[spVU1::c_modelToScreenRegister];
    const uint32_t save = context + spShader_MeshEnvelope::c_saveArea;
    for (uint32_t i = 0; i < 4; ++i)
        vu.Store(save + i, registers[i]);

    // The block behind the output area: bone count, then the palette offsets of up to five bones.
    const uint32_t block = first + 3 * n + 9;
    int32_t bones = static_cast<int32_t>(vu.Word(block, 0));
    // With no bones the sums below stay zero, and the batch's positions and normals collapse to
    // zero.
    bones = bones < 0                                   ? 0
            : bones > spShader_MeshEnvelope::c_maxBones ? spShader_MeshEnvelope::c_maxBones
                                                        : bones;
    vuVector matrix[spShader_MeshEnvelope::c_maxBones][4] = {};
    for (int32_t b = 0; b < bones; ++b)
    {
        const uint32_t word = static_cast<uint32_t>(b + 1);
        // Word 0 is the count, so bone 3 uses word 4, the first component of the second quadword.
        // Five offsets thus end within two quadwords, and the weights start at block + 2.
        uint32_t offset = vu.Word(block + word / 4, static_cast<int>(word % 4));
        // Offsets stay inside the palette.
        if (offset > 4 * (spShader_MeshEnvelope::c_maxPaletteMatrices - 1))
            offset = 0;
        for (uint32_t row = 0; row < 4; ++row)
            matrix[b][row] = vu.Load(context + offset + row);
    }

    // Normals are stored by fours, so a partial group is processed whole. With 6 vertices, vertex
    // 5 has its normal in the y components of records 4, 5 and 6, and record 6 lies past the last
    // vertex.
    const uint32_t padded = (n + 3) & ~3u;
    for (uint32_t g = 0; g < padded; g += 4)
    {
        vuVector rows[4];
        for (uint32_t j = 0; j < 4; ++j)
            rows[j] = vu.Load(first + 3 * (g + j) + 1);
        const float xs[4] = {rows[0].x, rows[0].y, rows[0].z, rows[0].w};
        const float ys[4] = {rows[1].x, rows[1].y, rows[1].z, rows[1].w};
        const float zs[4] = {rows[2].x, rows[2].y, rows[2].z, rows[2].w};
        float out[3][4] = {};
        for (uint32_t j = 0; j < 4; ++j)
        {
            const uint32_t v = g + j;
            // Lanes without a vertex pass through unchanged, as they have no weights.
            if (v >= n)
            {
                out[0][j] = xs[j];
                out[1][j] = ys[j];
                out[2][j] = zs[j];
                continue;
            }
            // Each vertex has two quadwords of weights: bones 0 to 3 in the first, bone 4 in the x
            // of the second. They are used as they are, so they must add up to 1 to keep the
            // scale.
            const uint32_t weights = block + 2 + 2 * v;
            const uint32_t record = first + 3 * v;
            vuVector p = vu.Load(record + 2);
            // A w of 1 lets the bone's translation act on the position; the stored w is read again
            // below and put back.
            p.w = 1.0f;
            const vuVector normal = {xs[j], ys[j], zs[j], 0.0f};
            vuVector position = {}, deformed = {};
            for (int32_t b = 0; b < bones; ++b)
            {
                const float w = vu.Float(weights + static_cast<uint32_t>(b) / 4, b % 4);
                position = Add(position, Mul(Transform(p, matrix[b]), w));
                deformed = Add(deformed, Mul(Rotate(normal, matrix[b]), w));
            }
            const float w = vu.Float(record + 2, 3);
            position.w = w;
            vu.Store(record + 2, position);
            out[0][j] = deformed.x;
            out[1][j] = deformed.y;
            out[2][j] = deformed.z;
        }
        // Written only after all four lanes are done, since each row holds one component of four
        // different normals.
        for (uint32_t r = 0; r < 3; ++r)
        {
            const uint32_t slot = first + 3 * (g + r) + 1;
            vu.Store(slot, {out[r][0], out[r][1], out[r][2], out[r][3]});
        }
    }

    for (uint32_t i = 0; i < 4; ++i)
        registers[i] = vu.Load(save + i);
}

void spShaderAssembly_MeshVertexTween(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    const float fraction = vu.Float(context, 0);
    constexpr uint32_t c_delta = spShader_MeshVertexTween::c_deltaVertex;
    // Slot 1 over whole groups of four, so transposed normal rows blend as well.
    const uint32_t positions = n < c_delta ? n : c_delta;
    uint32_t normals = (n + 3) & ~3u;
    normals = normals < c_delta ? normals : c_delta;
    for (uint32_t v = 0; v < normals; ++v)
    {
        const uint32_t record = first + 3 * v;
        // The delta of vertex 2 is record 22, at first + 66. With fraction 0.25, a key value of 4
        // and a delta of 8 give 6.
        const uint32_t delta = first + 3 * (v + c_delta);
        vu.Store(record + 1, Add(vu.Load(record + 1), Mul(vu.Load(delta + 1), fraction)));
        if (v < positions)
        {
            const vuVector p = vu.Load(record + 2);
            vuVector moved = Add(p, Mul(vu.Load(delta + 2), fraction));
            // Only x, y and z move; the key's w is kept whatever the delta holds there.
            moved.w = p.w;
            vu.Store(record + 2, moved);
        }
    }
}
