/*
 * Draws a lightning bolt as several ribbons that follow one jittered path. Render first fills
 * m_points with the shared path, then leads each strand through it along Hermite segments, and
 * DrawLightningStreamSegment turns each segment into a triangle strip facing the camera. All
 * jitter comes from one generator seeded from the time, so the order and number of draws determine
 * the shape. m_points is working space that the next Render overwrites.
 */
#include "game/materials/OV_LightningPrimitive.h"

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_Material.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "shell/SH_Random.h"

#include "support/ML_Scalar.h"
#include "support/UT_HermiteSegment.h"

#include <cmath>

namespace
{

constexpr float c_wavePeriod = 0.41887903f; // 2π / 15

// Draws from 0 to 65535 map linearly onto -amplitude to +amplitude. An amplitude of 0 still uses
// up a draw, so the later ones do not shift.
float Jitter(shRandomGenerator& random, float amplitude)
{
    const float r = static_cast<float>(random.Get()) * (1.0f / 65535.0f);
    return -amplitude + 2.0f * amplitude * r;
}

// Three draws: z first, then y, then x.
mlVector3D JitterVector(shRandomGenerator& random, float amplitude)
{
    // Separate statements fix this order; calls placed inside the returned braces would draw x
    // first and change the bolt for a given seed.
    const float z = Jitter(random, amplitude);
    const float y = Jitter(random, amplitude);
    const float x = Jitter(random, amplitude);
    return {x, y, z};
}

// Wraps at 15 steps, one full wave: 14.5 goes to 15.5 and then 0.5. One subtraction is enough
// because the phase never exceeds 15 on entry.
void AdvancePhase(float& phase)
{
    phase += 1.0f;
    if (phase > 15.0f)
        phase -= 15.0f;
}

} // namespace

// Negative counts become 0, and the arrays then still get one element. The allocations read the
// clamped counts, so those members have to be declared before the arrays.
ovLightningPrimitive::ovLightningPrimitive(int strandCount, const float* strandWidths,
                                           const float* strandTangentJitters, int pointCount,
                                           float sharedPointJitter, float waveAmplitude,
                                           float strandPointJitter, float ribbonVertexJitter)
    : m_pointCount(pointCount > 0 ? pointCount : 0), m_sharedPointJitter(sharedPointJitter),
      m_waveAmplitude(waveAmplitude), m_strandCount(strandCount > 0 ? strandCount : 0),
      m_strandWidths(new float[m_strandCount > 0 ? m_strandCount : 1]),
      m_strandTangentJitters(new float[m_strandCount > 0 ? m_strandCount : 1]),
      m_points(new mlVector3D[m_pointCount > 0 ? m_pointCount : 1]), m_strandPointJitter(strandPointJitter),
      m_ribbonVertexJitter(ribbonVertexJitter)
{
    // The values are copied, so the caller's arrays need to last only for this call, with at least
    // strandCount entries each.
    for (int j = 0; j < m_strandCount; ++j)
    {
        m_strandWidths[j] = strandWidths[j];
        m_strandTangentJitters[j] = strandTangentJitters[j];
    }
    if (spTextureArchive* archive = spTextureArchive::GetInstance(); archive != nullptr)
        m_texture = archive->GetTexture("lightning3");
}

ovLightningPrimitive::~ovLightningPrimitive()
{
    delete[] m_strandWidths;
    delete[] m_strandTangentJitters;
    delete[] m_points;
}

void ovLightningPrimitive::Render(const mlVector3D& a, const mlVector3D& b, float time, float opacity)
{
    // Without points there is no step to divide by; without strands nothing is drawn.
    if (m_pointCount == 0 || m_strandCount == 0)
        return;

    spRenderDeviceBase* device = spGetRenderDevice();
    device->SetTexture(0, m_texture);
    device->SetMaterial(spMaterialDefault);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    device->SetRenderState(spRenderState_TextureBlendMode, spTextureBlendMode_Modulate);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);

    // The seed changes 60 times a second: times 0.505 and 0.51 both give 30 and so the same
    // jitter. The step through int32_t keeps a negative time defined, which a direct conversion
    // from float to unsigned would not be.
    shRandomGenerator random(static_cast<uint32_t>(static_cast<int32_t>(60.0f * time)));
    const float inverseCount = 1.0f / static_cast<float>(m_pointCount);
    const mlVector3D span = b - a;
    const mlVector3D step = span * inverseCount;

    const float scaled = 30.0f * time;
    // Leaves the remainder after whole multiples of c_wavePeriod, so the start phase lies between
    // 0 and about 0.419; time 1 gives about 0.26.
    float phase = scaled - c_wavePeriod * std::floor(scaled / c_wavePeriod);
    for (int i = 0; i < m_pointCount; ++i)
    {
        // Four points lie at 1/4, 2/4, 3/4 and 4/4 of the way, so a itself is not stored. The last
        // one gets jitter and wave too, and the bolt ends near b rather than exactly on it.
        mlVector3D point = a + span * (static_cast<float>(i + 1) * inverseCount);
        point += JitterVector(random, m_sharedPointJitter);
        // Each point moves the phase three steps in all, two before the cosine and one after, so
        // the wave repeats every five points.
        AdvancePhase(phase);
        AdvancePhase(phase);
        const float cosine = mlCosFast(mlAngleNormalise(phase * c_wavePeriod));
        // This works out as m_waveAmplitude times the cosine: a phase of 2.26 gives a cosine of
        // about 0.58 and lifts the point by 0.58 of the amplitude.
        point.z += -m_waveAmplitude + 2.0f * m_waveAmplitude * (1.0f + cosine) * 0.5f;
        AdvancePhase(phase);
        m_points[i] = point;
    }

    // Opacity 0.5 gives alpha 127 in the top byte over white. The mask keeps only the low eight
    // bits, so opacity has to stay within 0 to 1: a value of 1.01 gives 257 and wraps to 1.
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * opacity)) & 0xFFu;
    const uint32_t colour = alpha << 24 | 0x00FFFFFFu;
    for (int j = 0; j < m_strandCount; ++j)
    {
        // Every strand leaves from exactly a, with the plain step as its tangent.
        mlVector3D previous = a;
        mlVector3D tangent = step;
        for (int i = 0; i < m_pointCount; ++i)
        {
            const mlVector3D end = m_points[i] + JitterVector(random, m_strandPointJitter);
            // The end tangent is reused as the next segment's start tangent, so the curve bends
            // smoothly through the joint. Its base length is one step, which suits a segment that
            // covers one step in unit time.
            const mlVector3D endTangent = step + JitterVector(random, m_strandTangentJitters[j]);
            const utHermiteCurveSegment segment({previous, tangent}, {end, endTangent});
            DrawLightningStreamSegment(segment, m_strandWidths[j], colour, random);
            previous = end;
            tangent = endTangent;
        }
    }

    // Only the depth-write option is put back; texture, material and blend modes stay as set
    // above.
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

void ovLightningPrimitive::DrawLightningStreamSegment(const utHermiteCurveSegment& segment, float width,
                                                      uint32_t colour, shRandomGenerator& random) const
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D up = info->GetCameraUp();
    const mlVector3D left = info->GetCameraLeft();
    // Both edges are offset in the camera's plane along the up-left diagonal. With unit camera
    // axes a width of 1 puts each edge about 1.41 from the centre line.
    const mlVector3D across = (up + left) * width;
    spPrimitiveVertex vertices[c_ribbonVertices];
    // The end value is included, so there is one vertex pair more than there are steps, and
    // c_ribbonVertices has to be 2 * (c_ribbonSteps + 1).
    for (int k = 0; k <= c_ribbonSteps; ++k)
    {
        const float t = static_cast<float>(k) / static_cast<float>(c_ribbonSteps);
        mlVector3D p = segment.PositionAtTime(t);
        // The first pair stays on the curve's start and uses no draws; later pairs shift by up to
        // m_ribbonVertexJitter along each camera axis.
        if (k > 0)
        {
            const float j1 = Jitter(random, m_ribbonVertexJitter);
            const float j2 = Jitter(random, m_ribbonVertexJitter);
            p += up * j2 + left * j1;
        }
        const mlVector3D lower = p - across;
        const mlVector3D upper = p + across;
        // The pair shares t as its coordinate along the ribbon, with 0 and 1 across it; lower
        // before upper gives the alternating order a strip needs.
        vertices[2 * k] = {lower.x, lower.y, lower.z, colour, t, 0.0f};
        vertices[2 * k + 1] = {upper.x, upper.y, upper.z, colour, t, 1.0f};
    }
    const ovPrimitiveRenderer renderer;
    renderer(spRenderPrimitive_TriangleStrip, vertices, c_ribbonVertices);
}
