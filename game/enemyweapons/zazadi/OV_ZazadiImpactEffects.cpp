/*
 * Ages and draws the impact effects, each from a single clock. Begin places an effect and sets its
 * starting values, Update moves the clock on by the game's step time and calls End once the
 * lifetime is passed, and Render works sizes, colours and positions out of the elapsed time. The
 * two ring effects write radius, tilt, band width and colour into arrays inherited from
 * ovConcentricRings and leave the drawing to it. Constructors build the sprite blocks once and
 * hold them in unique pointers; base classes receive just the raw pointer.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{

// Draws from the shared generator, so each call differs; the Begin methods use it and store what
// they draw.
float UnitDraw()
{
    return shRandom::GetInstance()->GetFloat(0.0f, 1.0f);
}

// Draws from a generator the caller seeds. Render needs this form, because a sequence restarted
// from the same seed gives each sprite the same values every frame.
float UnitDraw(shRandomGenerator& generator)
{
    return static_cast<float>(generator.Get()) * shRandom::s_reciprocalMax;
}

// Truncates towards zero and keeps the low eight bits: 63.75 gives 63, but 256 gives 0 and -1
// gives 255. It wraps rather than clamps, so callers must stay within 0 to 255. The step through a
// signed integer keeps a negative value defined.
uint32_t Byte(float value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu;
}

// Alpha comes first, in the top byte: Pack(178, 255, 255, 255) is 0xB2FFFFFF. The parts must
// already fit a byte, or they spill into their neighbour.
uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

uint32_t Pack(const spColor& colour)
{
    return Pack(Byte(255.0f * colour.a), Byte(255.0f * colour.r), Byte(255.0f * colour.g),
                Byte(255.0f * colour.b));
}

} // namespace

std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> ovZazadiSpriteBlock(const char* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture(texture), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate,
                       true, false);
    return std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>(builder.Build());
}

// Bolt creature impact.

ovZazadiBoltCreatureImpact::ovZazadiBoltCreatureImpact()
    : m_glowRingBlock(ovZazadiSpriteBlock("zazadiglowring")),
      m_streakBlock(ovZazadiSpriteBlock("zazadiareaeffectstreak")),
      m_flareBlock(ovZazadiSpriteBlock("lensflare"))
{
}

ovZazadiBoltCreatureImpact::~ovZazadiBoltCreatureImpact() = default;

ovScheduledObject* ovZazadiBoltCreatureImpact::CreationMethod()
{
    return new ovZazadiBoltCreatureImpact;
}

void ovZazadiBoltCreatureImpact::Begin(const mlVector3D& position, const mlQuaternion&)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_time = 0.0f;
}

void ovZazadiBoltCreatureImpact::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > c_lifetime)
        End();
}

void ovZazadiBoltCreatureImpact::Render()
{
    if (m_time < c_crownTime)
    {
        // Runs from 0 to 1 over the crown's own time, so the factor 1 - u takes the alpha to zero
        // just as the crown stops being drawn.
        const float u = m_time / c_crownTime;
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_glowRingBlock.get(), 1.0f, 0.0f);
        // Seeded afresh each frame. Every sprite takes two draws, size and then pulse phase, so an
        // extra draw or a swapped order would change all the sprites after it.
        shRandomGenerator generator(0);
        for (int i = 0; i < c_sprites; ++i)
        {
            const float size = 0.1f + 0.4f * UnitDraw(generator);
            // A cosine lifted into 0 to 1, with a random phase per sprite and one and a half
            // cycles (three pi) over the crown's life. The angle can reach five pi, hence the
            // normalising before the fast cosine.
            const float pulse =
                0.5f + 0.5f * mlCosFast(mlAngleNormalise(c_mlTwoPi * UnitDraw(generator) + 9.424778f * u));
            // All the sprites share one centre and differ in rotation, in steps of 360 / 32 =
            // 11.25 degrees.
            const float angle = c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_sprites);
            stream.AddRotated(m_position, size, angle,
                              Pack(Byte((1.0f - u) * pulse * 178.0f), 255, 255, 255));
        }
    }
    if (m_time < c_streakTime)
    {
        const float u = m_time / c_streakTime;
        const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
        ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld stream(m_streakBlock.get());
        stream.SetSpriteOrientation(
            ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld::SpriteOrientation_VAlongBand);
        shRandomGenerator generator(0);
        for (int i = 0; i < c_sprites; ++i)
        {
            // Built on the camera's left and up axes, the star lies in the plane of the screen and
            // spreads evenly from whichever side it is seen.
            const mlVector3D direction =
                utRotatedVectorOnBasisAxes(c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_sprites),
                                           info->GetCameraLeft(), info->GetCameraUp());
            const float a = 0.5f + 0.5f * UnitDraw(generator);
            // The star stretches while it fades: a streak is 0.75 to 1 long at the start and
            // 1.3125 to 1.75 at the end, according to its draw.
            const float length = (1.0f + 0.75f * u) * (0.75f + 0.25f * UnitDraw(generator));
            stream.Add(m_position, direction, 0.48f, length,
                       Pack(Byte(a * (1.0f - u) * 127.0f), 127, 127, 255));
        }
    }
    if (m_time < c_flareTime)
    {
        const float u = m_time / c_flareTime;
        if (m_flareBlock != nullptr)
            m_flareBlock->Apply();
        // The colour is constant, so the flare does not fade; it shrinks from 1.25 to 0.5 and then
        // stops being drawn.
        ovSimplePrimitives::DrawLargeSprite(m_position, 1.25f - 0.75f * u, 0xAFFF0000u);
    }
}

// Bolt impact rings.

namespace
{

// Radians: 40, 60, 70 and 80 degrees. The more a ring is tilted, the narrower its band below.
constexpr float c_impactTilt[ovZazadiBoltImpactRings::c_rings] = {0.6981317f, 1.0471976f, 1.2217305f,
                                                                  1.3962634f};
constexpr float c_impactBand[ovZazadiBoltImpactRings::c_rings] = {1.5f, 1.25f, 1.0f, 0.75f};
// Texture widths a second. The signs alternate, so neighbouring rings scroll against each other.
constexpr float c_impactScroll[ovZazadiBoltImpactRings::c_rings] = {0.5f, -0.25f, 0.25f, -0.5f};

} // namespace

ovZazadiBoltImpactRings::ovZazadiBoltImpactRings() : m_ownBlock(ovZazadiSpriteBlock("zazadiboltimpactrings"))
{
    // The base draws through this plain pointer while m_ownBlock keeps the block alive.
    m_renderStateBlock = m_ownBlock.get();
    m_ringCount = c_rings;
    m_segments = 12;
    for (int k = 0; k < c_rings; ++k)
        m_radius[k] = 0.4f;
}

ovZazadiBoltImpactRings::~ovZazadiBoltImpactRings() = default;

ovScheduledObject* ovZazadiBoltImpactRings::CreationMethod()
{
    return new ovZazadiBoltImpactRings;
}

void ovZazadiBoltImpactRings::Begin(const mlVector3D& position, const mlVector3D& normal)
{
    ovConcentricRings::Begin(position, normal);
    m_time = 0.0f;
    m_textureRepeat.x = 5.0f;
}

void ovZazadiBoltImpactRings::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > c_duration)
        End();
    // The fourth root opens the bands fast and then slows: after a sixteenth of the duration,
    // about 0.03 s, they already have half their full width.
    const float s = mlSqrt(mlSqrt(m_time / c_duration));
    // A quarter of full alpha, falling in a straight line: 63 at the start, 31 half way, 0 at the
    // end.
    const uint32_t alpha = Byte(255.0f * 0.25f * (1.0f - m_time / c_duration));
    for (int k = 0; k < c_rings; ++k)
    {
        m_tilt[k] = c_impactTilt[k];
        m_bandWidth[k] = c_impactBand[k] * s;
        m_textureOffset[k].x = c_impactScroll[k] * m_time;
        m_colour[k] = alpha << 24 | 0x00FFFFFFu;
    }
}

void ovZazadiBoltImpactRings::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // The block asks for bilinear filtering, so point sampling is set on the device around the
    // base's drawing. Without the reset afterwards, later draws would inherit it.
    if (device != nullptr)
        device->SetRenderState(spRenderState_TextureFilterMode, spTextureFilterMode_Point);
    ovConcentricRings::Render();
    if (device != nullptr)
        device->SetRenderState(spRenderState_TextureFilterMode, ovRenderStateDefault::TextureFilterMode);
}

// Little Zazadi explosion shockwave ring.

ovLilZazadiExplosionShockwaveRing::ovLilZazadiExplosionShockwaveRing()
    : m_ownBlock(ovZazadiSpriteBlock("shockblast"))
{
    m_ringCount = 1;
    m_textureRepeat.x = 1.0f;
    m_segments = 20;
    m_renderStateBlock = m_ownBlock.get();
}

ovLilZazadiExplosionShockwaveRing::~ovLilZazadiExplosionShockwaveRing() = default;

ovScheduledObject* ovLilZazadiExplosionShockwaveRing::CreationMethod()
{
    return new ovLilZazadiExplosionShockwaveRing;
}

void ovLilZazadiExplosionShockwaveRing::Begin(const mlVector3D& position)
{
    // Separate statements fix the order of the draws, which the evaluation order of constructor
    // arguments would not.
    const float r1 = UnitDraw();
    const float r2 = UnitDraw();
    const float r3 = UnitDraw();
    // Each component moves by at most 0.35 about the Z axis. Z therefore stays at 0.65 or more,
    // the sum can never be zero, and the tilt stays below about 38 degrees. The sum is not of unit
    // length, hence the normalising.
    mlVector3D normal =
        mlVector3D(0.0f, 0.0f, 1.0f) + mlVector3D(-0.35f + 0.7f * r3, -0.35f + 0.7f * r2, -0.35f + 0.7f * r1);
    normal.Normalise();
    ovConcentricRings::Begin(position, normal);
    m_tilt[0] = 0.0f;
    m_bandWidth[0] = 0.3f;
    m_textureOffset[0] = mlVector2D(0.0f, 0.0f);
    m_colour[0] = 0x4CFFFFFFu;
    m_radius[0] = 0.01f;
    m_time = 0.0f;
    m_duration = 0.75f;
    m_maximumRadius = 2.5f + 0.5f * UnitDraw();
}

void ovLilZazadiExplosionShockwaveRing::Update()
{
    ovScheduledObject::Update();
    m_time += ovGame::GetStepTime();
    if (m_time > m_duration)
    {
        End();
        // Leaving here keeps s at 1 or below for the formulas that follow.
        return;
    }
    const float s = m_time / m_duration;
    m_radius[0] = 0.01f + s * (m_maximumRadius - 0.01f);
    // A parabola through zero at both ends with its top of 0.3 in the middle: at s = 0.25 it gives
    // 0.3 * (1 - 0.25) = 0.225, an alpha of 57.
    const float a = std::clamp(0.3f * (1.0f - (1.0f - 2.0f * s) * (1.0f - 2.0f * s)), 0.0f, 1.0f);
    // Green and blue fall together from 255 to 89 while red stays full, which turns white into
    // red.
    const uint32_t g = Byte(255.0f * (1.0f - 0.65f * s));
    m_colour[0] = Pack(Byte(255.0f * a), 255, g, g);
    m_bandWidth[0] = 0.3f - 0.2f * s;
    m_textureOffset[0].x = 1.5f * s;
}

// Little Zazadi explosion spherical trail particles.

namespace
{

// Head first: the head is twice the size of the next node, and the rest taper by 0.004 each.
constexpr float c_nodeSizes[ovLilZazadiExplosion2SphericalTrailParticles::c_nodes] = {
    0.12f, 0.06f, 0.056f, 0.052f, 0.048f, 0.044f, 0.04f, 0.036f};

} // namespace

ovLilZazadiExplosion2SphericalTrailParticles::ovLilZazadiExplosion2SphericalTrailParticles()
    : ovSphericalTrailParticles(c_particles), m_ownBlock(ovZazadiSpriteBlock("haloparticle"))
{
    m_stateBlock = m_ownBlock.get();
}

ovLilZazadiExplosion2SphericalTrailParticles::~ovLilZazadiExplosion2SphericalTrailParticles() = default;

ovScheduledObject* ovLilZazadiExplosion2SphericalTrailParticles::CreationMethod()
{
    return new ovLilZazadiExplosion2SphericalTrailParticles;
}

void ovLilZazadiExplosion2SphericalTrailParticles::Begin(const mlVector3D& position)
{
    ovSphericalTrailParticles::Begin(position);
    m_colour = spColor(0.4f, 0.3f, 1.0f, 0.8f);
    const float t = ovGame::GetStepTime();
    for (int j = 0; j < c_nodes; ++j)
    {
        // Nodes trail the head by 0.6 of a step each. With a step of 1/30 s that is 0.02 s apart
        // and 0.14 s for the last. The step is read once here, so a later change of frame rate
        // does not alter the trail's length.
        m_nodeOffsets[j] = -0.6f * static_cast<float>(j) * t;
        m_nodeSizes[j] = c_nodeSizes[j];
    }
    for (int i = 0; i < m_particleCount; ++i)
    {
        Particle& particle = m_particles[i];
        particle.m_azimuth = c_mlTwoPi * UnitDraw();
        particle.m_polarAngle = c_mlTwoPi * UnitDraw();
        // Half a turn to a full turn a second on each angle; the sign flips below let either angle
        // run backwards independently.
        particle.m_azimuthRate = c_mlPi + c_mlPi * UnitDraw();
        particle.m_polarRate = c_mlPi + c_mlPi * UnitDraw();
        particle.m_radius = 0.3f * (1.5f + 0.5f * UnitDraw());
        particle.m_radiusRate = 0.0f;
        particle.m_active = 1;
        if (UnitDraw() < 0.5f)
            particle.m_azimuthRate = -particle.m_azimuthRate;
        if (UnitDraw() < 0.5f)
            particle.m_polarRate = -particle.m_polarRate;
        // Ages in Render are measured from this reading of the clock, so each orbit starts at age
        // zero whatever the clock shows.
        particle.m_startTime = m_elapsedTime;
    }
    m_duration = 1.5f;
}

void ovLilZazadiExplosion2SphericalTrailParticles::Update()
{
    ovSphericalTrailParticles::Update();
    if (m_elapsedTime > m_duration)
        End();
}

void ovLilZazadiExplosion2SphericalTrailParticles::Render()
{
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
    const float u = m_elapsedTime / m_duration;
    const uint32_t packed = Pack(m_colour);
    const uint32_t native = ovNativeColour(packed);
    for (int i = 0; i < m_particleCount; ++i)
    {
        const Particle& particle = m_particles[i];
        if (!particle.m_active)
            continue;
        for (int j = 0; j < c_nodes; ++j)
        {
            // Negative for the tail nodes of a young particle. The orbit is simply followed
            // backwards, so the trail has its full length from the first frame and no past
            // positions need storing.
            const float tau = m_nodeOffsets[j] + (m_elapsedTime - particle.m_startTime);
            const mlVector3D point = utSphericalCoordinatesToCartesian(
                utLargeAngleNormalise(particle.m_azimuth + tau * particle.m_azimuthRate),
                utLargeAngleNormalise(particle.m_polarAngle + tau * particle.m_polarRate), m_centre,
                particle.m_radius + tau * particle.m_radiusRate);
            // Shrinks slowly at first and faster later: three quarters of the size remain at half
            // time, nothing at the end.
            stream.AddNativeColor(point, (1.0f - u * u) * m_nodeSizes[j], native, packed);
        }
    }
}

// Zazadi lightning stream segment.

ovZazadiSimpleIndependentLightingStreamSegment::ovZazadiSimpleIndependentLightingStreamSegment()
    : m_blockA(ovZazadiSpriteBlock("ZazadiElectricity02")),
      m_blockB(ovZazadiSpriteBlock("ZazadiElectricity01"))
{
}

ovZazadiSimpleIndependentLightingStreamSegment::~ovZazadiSimpleIndependentLightingStreamSegment() = default;

ovScheduledObject* ovZazadiSimpleIndependentLightingStreamSegment::CreationMethod()
{
    return new ovZazadiSimpleIndependentLightingStreamSegment;
}

void ovZazadiSimpleIndependentLightingStreamSegment::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > m_duration)
        End();
}

int32_t ovZazadiSimpleIndependentLightingStreamSegment::TextureRow(int32_t frame)
{
    // The remainder keeps its sign, so frames 0 to 7 give rows -1, 0, 1, 2, 3, 0, 1, 2. Row -1
    // spans v from 1.25 to 1.0, which under wrapping shows the same quarter as row 3.
    return (frame % 8 - 1) % 4;
}

bool ovZazadiSimpleIndependentLightingStreamSegment::UsesBlockB(int32_t frame)
{
    // True for frames 5, 6 and 7 of each eight, where TextureRow starts again from row 0. The two
    // must change together.
    return frame % 8 - 1 >= 4;
}

void ovZazadiSimpleIndependentLightingStreamSegment::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Wrapping is required: u scrolls below zero and row -1 reaches above one.
    if (device != nullptr)
        device->SetRenderState(spRenderState_TextureClampMode, 0);
    // The duration is a public field and the divisor here, so whoever fills it must keep it above
    // zero.
    const float s = m_time / m_duration;
    const auto frame = static_cast<int32_t>(m_time / 0.033333335f);
    const auto row = static_cast<float>(TextureRow(frame));
    const float vt = 1.0f - 0.25f * row;
    const float vb = 1.0f - 0.25f * (row + 1.0f);
    // A quadratic in s: at half time it is the base plus half the slope plus a quarter of the
    // curve. Each channel has to stay within 0 to 1 throughout, since Pack wraps.
    const uint32_t colour = Pack(m_baseColour + s * (m_colourSlope + s * m_colourCurve));
    const mlVector3D& x = ovRenderingInfo::GetInstance()->GetCameraDirection();
    spPrimitiveVertex vertices[2 * c_points];
    for (int i = 0; i < c_points; ++i)
    {
        const StreamPoint& point = m_points[i];
        const mlVector3D p = mlInterpolate(s, point.m_start, point.m_end);
        // Perpendicular to both the strip's axis and the view, so the strip turns its face to the
        // camera. An axis along the view gives a zero vector, which is why the safe normalise is
        // used.
        mlVector3D side = mlVectorCross(point.m_axis, x);
        side.NormaliseSafe();
        side = side * m_halfWidth;
        // Two texture repeats along the strip, sliding by one a second. The 11 is the number of
        // gaps between the twelve points and must follow c_points.
        const float u = -m_time + 2.0f * static_cast<float>(i) / 11.0f;
        // The two edges alternate, as a triangle strip needs.
        vertices[2 * i] = ovPrimitiveVertex(p - side, colour, u, vt);
        vertices[2 * i + 1] = ovPrimitiveVertex(p + side, colour, u, vb);
    }
    const ovPrimitiveRenderer draw(UsesBlockB(frame) ? m_blockB.get() : m_blockA.get());
    draw(spRenderPrimitive_TriangleStrip, vertices, 2 * c_points);
}
