/*
 * Builds a lightning bolt once and then only morphs and fades it. Begin copies the look, picks one
 * bend axis and one noise offset, and has BuildStrand fill both strands; Update advances m_time,
 * and Render samples PathPoint, which blends the strands by the share of life spent. The random
 * shape is therefore fixed at Begin, while the position on the path, width, glow and texture row
 * follow m_time. The blocks are made in the constructor and kept across Begins, so reusing a
 * pooled bolt builds no new ones.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_PrimitiveScreenSpaceRibbon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_RenderDevice.h"
#include "support/ML_Quaternion.h"
#include "support/UT_Geometry.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

constexpr float c_boltPi = 3.14159265f;
constexpr float c_boltGlowWidth = 1.0f;
// Texture units per segment along the main ribbon: eight segments cover 8 * 0.6 = 4.8 units.
constexpr float c_boltAlongScale = 0.6f;
constexpr uint32_t c_boltEndColour = 0xFFFFFFFFu;

} // namespace

ovZazadiElectricityBolt::ovZazadiElectricityBolt()
    : m_blocks{ovZazadiEffectBlock("ZazadiElectricity02", spPixelBlendMode_AddAlpha, true),
               ovZazadiEffectBlock("ZazadiElectricity01", spPixelBlendMode_AddAlpha, true),
               ovZazadiEffectBlock("ZazadiElectricityGlow", spPixelBlendMode_AddAlpha, true)}
{
}

// Defaulted here rather than in the header, because the header only forward-declares the block
// type and unique_ptr needs the complete type to delete it.
ovZazadiElectricityBolt::~ovZazadiElectricityBolt() = default;

ovScheduledObject* ovZazadiElectricityBolt::CreationMethod()
{
    return new ovZazadiElectricityBolt;
}

void ovZazadiElectricityBolt::Begin(const mlVector3D& start1, const mlVector3D& start2,
                                    const mlVector3D& end1, const mlVector3D& end2,
                                    const ovZazadiElectricityBoltTraits& traits)
{
    ovScheduledObject::Begin();
    m_time = 0.0f;
    m_life = traits.m_life;
    m_width = traits.m_width;
    m_coreColour = traits.m_coreColour;
    m_glowColour = traits.m_glowColour;
    m_segmentCount = c_segmentCount;
    m_points[0] = start1;
    m_points[1] = start2;
    m_points[2] = end1;
    m_points[3] = end2;

    // One offset serves both strands, so they start at the same place in the noise; each then
    // walks it at a frequency of its own.
    const float offset = 32.0f * ovZazadiRandomUnit();
    const mlVector3D cameraZ = ovZazadiCameraAxis(mlVector3D(0.0f, 0.0f, 1.0f));
    // The cross product is perpendicular to both the camera's z and the first strand. It has no
    // length when the two are parallel or the strand is empty, which the failed normalise catches.
    mlVector3D axis = mlVectorCross(cameraZ, end1 - start1);
    if (!axis.NormaliseSafe())
    {
        // Along the line of sight or of no length: any axis across the strand.
        mlVector3D along = end1 - start1;
        if (!along.NormaliseSafe())
            along = cameraZ;
        mlVector3D across;
        utCalculateBasisAxesOnPlane(along, axis, across);
    }
    BuildStrand(0, start1, end1, axis, traits.m_bend, offset);
    BuildStrand(1, start2, end2, axis, traits.m_bend, offset);
}

// Walks from start to end in eight steps, aiming at the end afresh each time and then turning that
// aim by a random angle. Because the aim is renewed, the turns do not add up to a drift away from
// the end.
void ovZazadiElectricityBolt::BuildStrand(int strand, const mlVector3D& start, const mlVector3D& end,
                                          const mlVector3D& axis, float bend, float offset)
{
    const float frequency = 0.5f + ovZazadiRandomUnit();
    mlVector3D previous = end - start;
    previous.Normalise();
    mlVector3D p = start;
    // Strand 0 takes between half and all of an even step, while strand 1 takes exactly an even
    // one, since 1 + 0 * random is 1. With 8 units left at j = 0, strand 1 steps 1 unit and strand
    // 0 between 0.5 and 1.
    const float least = strand == 0 ? 0.5f : 1.0f;
    for (int j = 0; j < c_segmentCount; ++j)
    {
        const float fraction = least + (1.0f - least) * ovZazadiRandomUnit();
        // The distance left is shared among the segments left, so ground lost to short steps is
        // spread over the later ones.
        const float step = fraction * (end - p).Magnitude() / static_cast<float>(c_segmentCount - j);
        const float noise =
            utNoise::GetNoise(mlVector3D(std::fabs(offset + static_cast<float>(j) * frequency), 2.0f, 3.0f));
        // The random part spans 9 degrees either way, the noise is added in radians, and bend
        // scales the sum. With bend 0.785, a draw of 1 and noise 0, the turn is 0.785 * 0.157 =
        // 0.123 radians, about 7 degrees; bend 0 gives a straight strand.
        const float angle = bend * (-c_boltPi / 20.0f + (c_boltPi / 10.0f) * ovZazadiRandomUnit() + noise);
        mlVector3D direction = end - p;
        direction.Normalise();
        direction = mlQuaternion(axis, angle).TransformVector(direction);
        direction.Normalise();
        // The last point is the end itself, whatever the step and turn were, so the strand meets
        // its target exactly.
        const mlVector3D next = j == c_segmentCount - 1 ? end : p + direction * step;
        // The start tangent uses the direction the previous segment ended with, so the curve has
        // no kink at the joint; only the tangent's length changes with the step. The index must
        // match GetSegment.
        m_segments[2 * j + strand] = utHermiteCurveSegment({p, previous * step}, {next, direction * step});
        previous = direction;
        p = next;
    }
}

void ovZazadiElectricityBolt::Update()
{
    m_time += ovGame::GetStepTime();
    // A time equal to the life does not end the bolt yet; at that moment the main ribbon's width
    // and the glow's alpha have both reached 0.
    if (m_time > m_life)
        End();
}

int32_t ovZazadiElectricityBolt::GetTextureFrame() const
{
    // At 0.15 s, 4.5 floors to 4 and gives frame 3, row 3 on the first block. At 0.25 s, 7.5
    // floors to 7 and gives frame 6, row 2 on the second.
    return static_cast<int32_t>(std::floor(m_time * c_framesPerSecond)) % 8 - 1;
}

mlVector3D ovZazadiElectricityBolt::PathPoint(int segment, float t) const
{
    // A life of zero counts as fully spent, which avoids the division and yields strand 1.
    const float life = m_life > 0.0f ? m_time / m_life : 1.0f;
    return mlInterpolate(life, GetSegment(segment, 0).PositionAtTime(t),
                         GetSegment(segment, 1).PositionAtTime(t));
}

void ovZazadiElectricityBolt::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device != nullptr)
        device->SetRenderState(spRenderState_TextureClampMode, 0);
    if (m_segmentCount == 0)
        return;

    const int32_t frame = GetTextureFrame();
    const int32_t row = frame % 4;
    const float life = m_life > 0.0f ? m_time / m_life : 1.0f;
    // The main ribbon thins to nothing over the life, while the glow keeps its width and fades
    // through its alpha instead.
    ovPrimitiveScreenSpaceRibbon<c_mainPoints> main(GetMainBlock(), (1.0f - life) * m_width);
    main.SetTextureTop(1.0f - 0.25f * static_cast<float>(row));
    main.SetTextureBottom(1.0f - 0.25f * static_cast<float>(row + 1));
    ovPrimitiveScreenSpaceRibbon<c_glowPoints> glow(m_blocks[2].get(), c_boltGlowWidth);

    // Drawn anew at each render, 128 to 195, so the glow flickers between about half and three
    // quarters of its strength.
    const uint32_t flicker = 128u + ovZazadiRandomBelow(68u);
    const uint32_t glowPacked = spColorToPacked(m_glowColour);
    // A glow alpha of 255 at half life with a flicker of 128 gives 255 * 0.5 * 128 / 255 = 64. The
    // life fraction must not pass 1, or the product turns negative before the unsigned cast.
    const auto glowAlpha = static_cast<uint32_t>(static_cast<float>(glowPacked >> 24) * (1.0f - life) *
                                                 static_cast<float>(flicker) / 255.0f);
    const uint32_t glowColour = (glowPacked & 0x00FFFFFFu) | (glowAlpha & 0xFFu) << 24;
    const uint32_t coreColour = spColorToPacked(m_coreColour);

    for (int j = 0; j < m_segmentCount; ++j)
    {
        // Four samples a segment, at t = 0, 0.25, 0.5 and 0.75; t = 1 is left out because the next
        // segment starts there. c_mainPoints counts on this four, so the two must change together.
        for (int step = 0; step < 4; ++step)
            main.Add(PathPoint(j, 0.25f * static_cast<float>(step)), coreColour,
                     c_boltAlongScale * static_cast<float>(4 * j + step) / 4.0f - m_time);
        // The glow texture's first half is spread over the first segment and its second half over
        // the last, with the middle coordinate held in between.
        glow.Add(PathPoint(j, 0.0f), glowColour, j == 0 ? 0.0f : 0.5f);
    }
    // The loop stops short of the last segment's end, so both ribbons are closed here with their
    // final point, the 33rd and the 9th.
    const mlVector3D end = PathPoint(m_segmentCount - 1, 1.0f);
    main.Add(end, c_boltEndColour, c_boltAlongScale * static_cast<float>(m_segmentCount) - m_time);
    glow.Add(end, glowColour, 1.0f);
    main.Render();
    glow.Render();
}
