/*
 * Plays a plasma explosion in two stages out of pooled scheduled objects. The controller's Begin
 * starts a set of growing rays that lasts for the core time; its Update then adds plaques and
 * electric bolts around the centre until that time is over, hands position and scale to the final
 * blast and ends itself. The blast starts its flashes, plaques and particles in Begin and draws a
 * ring of rays and a flare itself for a moment. A pool with no free object costs only that one
 * element. One-off choices draw from the game's shared random sequence, while shapes that must
 * repeat use local seeded generators.
 */
#include "game/effects/OV_ConcentratedPlasmaExplosion.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/effects/OV_Sprite.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"
#include "support/UT_HermiteSegment.h"

#include <cmath>

namespace
{

// Gives null while no texture source exists. The constructors call this, so the textures are
// looked up once per pooled object and not at each explosion.
spTexture* EffectTexture(const char* name)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(kswString(name), ovTextureStorage_Effects) : nullptr;
}

// A draw of the game's sequence in [0, 1]; 0 without one.
float U()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

// Three draws of the game's sequence, -1 + 2r each, normalised.
mlVector3D RandomDirection()
{
    // Separate locals fix the order of the draws; as constructor arguments they could be evaluated
    // in any order.
    const float x = -1.0f + 2.0f * U();
    const float y = -1.0f + 2.0f * U();
    const float z = -1.0f + 2.0f * U();
    mlVector3D d(x, y, z);
    if (!d.NormaliseSafe())
        d = mlVectorZ;
    return d;
}

// Each component uniform in [-j, j], drawn z first.
mlVector3D Jitter(float j)
{
    const float z = -j + 2.0f * j * U();
    const float y = -j + 2.0f * j * U();
    const float x = -j + 2.0f * j * U();
    return mlVector3D(x, y, z);
}

// Draws from the generator passed in, so replaying a seeded shape does not advance the game's
// sequence.
float Uniform(shRandomGenerator& random)
{
    return static_cast<float>(random.Get()) * shRandom::s_reciprocalMax;
}

// Colours of the ball's plaques (alpha, red, green, blue): 0.5 fading to 0 of (0.35, 0.35, 1).
const spColor c_plaqueStart(0.35f, 0.35f, 1.0f, 0.5f);
const spColor c_plaqueEnd(0.35f, 0.35f, 1.0f, 0.0f);

// The alpha byte is left at zero because Ray puts the computed alpha into the top eight bits.
constexpr uint32_t c_rayRGB = 0x007F7FFFu;
constexpr uint32_t c_ringColour = 0x5F7FCFFFu;
constexpr uint32_t c_flareColour = 0x6F7FCFFFu;

// The eight shock flashes: start alpha, end size, duration.
struct FlashRow
{
    float alpha;
    float endSize;
    float duration;
};
// The final blast's constructor lists rows 0 to 7 by hand, so a change of c_flashCount needs this
// table and that list changed together.
constexpr FlashRow c_flashRows[ovConcentratedPlasmaExplosionFinalBlast::c_flashCount] = {
    {0.25f, 16.0f, 1.5f}, {0.35f, 19.0f, 1.55f}, {0.25f, 22.0f, 1.6f},  {0.25f, 25.0f, 1.65f},
    {0.35f, 28.0f, 1.7f}, {0.25f, 31.0f, 1.75f}, {0.45f, 34.0f, 1.8f}, {0.35f, 37.0f, 1.85f},
};

ovSpriteBehaviour_GenericFlash ShockFlash(spTexture* texture, int row)
{
    const FlashRow& r = c_flashRows[row];
    return ovSpriteBehaviour_GenericFlash(texture, spColor(1.0f, 1.0f, 1.0f, r.alpha), spColor(1.0f, 1.0f, 1.0f, 0.0f),
                                          0.0f, r.endSize, r.duration, ovSpriteBehaviour_GenericFlash::FadeType_Linear,
                                          ovSpriteType_MirroredQuarters, 0.0f);
}

} // namespace

// Stretches a lightning segment between two Hermite curves, an inner one on the inner radius and
// an outer one farther out and turned against it. Returns false when no segment is free; the
// random draws have been used up by then either way.
bool ovStartElectricityBolt(const ovElectricityBoltShape& shape, const mlVector3D& position)
{
    const float s = shape.m_scale;
    const mlVector3D up = mlVectorZ;
    // A random horizontal axis together with z spans one vertical plane, and the four curve ends
    // all lie in it. Only the jitter on the outer tangents leads out of it.
    const float turn = c_mlTwoPi * U();
    const mlVector3D across(std::cos(turn), std::sin(turn), 0.0f);
    const auto direction = [&](float angle) { return utRotatedVectorOnBasisAxes(angle, up, across); };

    const float d0 = shape.m_innerRadius;
    const float d2 = d0 + shape.m_outerSpread * U();
    const float d3 = d0 + shape.m_outerSpread * U();
    // The first angle falls anywhere within the span on either side of zero, the second within 0.3
    // pi (54 degrees) of the first.
    const float a = shape.m_angleSpan - 2.0f * shape.m_angleSpan * U();
    const float b = a - 0.3f * c_mlPi + 0.6f * c_mlPi * U();
    // Sorting the angles lets epsilon widen the outer arc. With hi = 0.5 pi, lo = 0.3 pi, delta =
    // 0.1 pi and epsilon = 0.05 pi, the outer ends are at 0.65 pi and 0.35 pi, an arc of 0.3 pi
    // over an inner one of 0.2 pi.
    const float hi = a > b ? a : b;
    const float lo = a > b ? b : a;
    const float delta = s * (-0.35f * c_mlPi + 0.7f * c_mlPi * U());
    const float epsilon = s * (c_mlPi / 8.0f) * U();
    const mlVector3D p0 = direction(hi);
    const mlVector3D p1 = direction(lo);
    const mlVector3D p2 = direction(hi + delta + epsilon);
    const mlVector3D p3 = direction(lo + delta - epsilon);
    const mlVector3D j1 = Jitter(shape.m_jitter);
    const mlVector3D j2 = Jitter(shape.m_jitter);

    // The start tangent points outwards and the end tangent back inwards, so both curves bulge
    // away from the centre. The outer tangents are about five times as long, which makes that
    // curve bulge much farther.
    const utHermiteCurveSegment inner({d0 * p0, 0.5f * s * p0}, {d0 * p1, -0.5f * s * p1});
    const utHermiteCurveSegment outer({d2 * p2, 2.5f * s * (p0 + j2)}, {d3 * p3, -2.5f * s * (p1 + j1)});
    auto* segment = ovScheduledObjectArchive_FindFreeObject<ovSimpleIndependentLightingStreamSegment>();
    if (segment == nullptr)
        return false;
    // The curves are built around the origin; the centre is handed over separately.
    segment->Begin(inner, outer, position, shape.m_width, shape.m_colours[0], shape.m_colours[1],
                   shape.m_colours[2], 1.0f, nullptr);
    return true;
}

// The escaping rays.

ovConcentratedPlasmaExplosionEscapingRayOfLight::ovConcentratedPlasmaExplosionEscapingRayOfLight()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture("mechbossredglow"), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    m_stateBlock.reset(builder.Build());
}

ovConcentratedPlasmaExplosionEscapingRayOfLight::~ovConcentratedPlasmaExplosionEscapingRayOfLight() = default;

ovScheduledObject* ovConcentratedPlasmaExplosionEscapingRayOfLight::CreationMethod()
{
    return new ovConcentratedPlasmaExplosionEscapingRayOfLight;
}

void ovConcentratedPlasmaExplosionEscapingRayOfLight::Begin(const mlVector3D& position, float scale, float life,
                                                            int32_t seed)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_scale = scale;
    m_elapsedTime = 0.0f;
    m_life = life;
    m_flicker = 1.0f;
    m_seed = seed;
}

void ovConcentratedPlasmaExplosionEscapingRayOfLight::Update()
{
    m_elapsedTime += ovGame::GetStepTime();
    // One flicker between 0.5 and 1 is drawn per step and shared by all the rays, so they brighten
    // and dim together.
    m_flicker = 0.5f + 0.5f * U();
    if (m_elapsedTime > m_life)
        End();
}

// Computes the tip and colour of one ray by replaying the seeded sequence from ray 0 up to it.
// Returns false, leaving both outputs untouched, when the ray has not started yet.
bool ovConcentratedPlasmaExplosionEscapingRayOfLight::Ray(int32_t index, mlVector3D& tip, uint32_t& colour) const
{
    // A life of zero counts as over, which avoids the division. The fade is 127.5 at the start,
    // about 95.6 at half the life and 0 at its end.
    const float t = m_life > 0.0f ? m_elapsedTime / m_life : 1.0f;
    const float fade = 0.5f * (1.0f - t * t) * 255.0f;
    // The same seed every frame: each ray keeps its direction and length.
    shRandomGenerator random(static_cast<uint32_t>(m_seed));
    for (int32_t i = 0; i <= index; ++i)
    {
        // The starts are spread over the life less one growing time, so the last ray is also fully
        // grown before the end. With a life of 2, a growing time of 0.5 and 10 rays, ray 4 would
        // start at 0.6.
        const float start = static_cast<float>(i) / static_cast<float>(c_rayCount) * (m_life - c_growTime);
        if (m_elapsedTime < start)
            return false;
        float g = (m_elapsedTime - start) / c_growTime;
        g = g < 0.0f ? 0.0f : (g > 1.0f ? 1.0f : g);
        const float x = -1.0f + 2.0f * Uniform(random);
        const float y = -1.0f + 2.0f * Uniform(random);
        const float z = -1.0f + 2.0f * Uniform(random);
        mlVector3D direction(x, y, z);
        if (!direction.NormaliseSafe())
            direction = mlVectorZ;
        // This fourth draw is needed for the skipped rays too. Moving it into the branch below
        // would shift the sequence and change the directions of the rays after them.
        const float length = m_scale * (20.0f + 5.0f * Uniform(random));
        if (i == index)
        {
            // The length eases out while the alpha rises evenly: at g = 0.5 the ray has 0.75 of
            // its length but half its opacity.
            const float grown = 1.0f - (1.0f - g) * (1.0f - g);
            tip = m_position + direction * (length * grown);
            const float alpha = fade * g * m_flicker;
            // Past the end of the life the fade turns negative, and converting a negative float to
            // unsigned is undefined, hence the clamp to 0.
            colour = static_cast<uint32_t>(alpha > 0.0f ? alpha : 0.0f) << 24 | c_rayRGB;
        }
    }
    return true;
}

void ovConcentratedPlasmaExplosionEscapingRayOfLight::Render()
{
    for (int32_t i = 0; i < c_rayCount; ++i)
    {
        mlVector3D tip;
        uint32_t colour = 0;
        // Later rays start later, so the first one that has not started ends the loop.
        if (!Ray(i, tip, colour))
            break;
        ovSimplePrimitives::DrawCylinderSprite(m_position, tip, 0.25f * m_scale, colour, m_stateBlock.get());
    }
}

// The final blast.

ovConcentratedPlasmaExplosionFinalBlast::ovConcentratedPlasmaExplosionFinalBlast()
    : m_flashes{ShockFlash(EffectTexture("big_bastwave"), 0), ShockFlash(EffectTexture("big_bastwave"), 1),
                ShockFlash(EffectTexture("big_bastwave"), 2), ShockFlash(EffectTexture("big_bastwave"), 3),
                ShockFlash(EffectTexture("big_bastwave"), 4), ShockFlash(EffectTexture("big_bastwave"), 5),
                ShockFlash(EffectTexture("big_bastwave"), 6), ShockFlash(EffectTexture("big_bastwave"), 7)},
      m_plaqueTexture(EffectTexture("warptwirl")), m_ringTexture(EffectTexture("mechbossredglow")),
      m_flareTexture(EffectTexture("lensflare"))
{
}

ovScheduledObject* ovConcentratedPlasmaExplosionFinalBlast::CreationMethod()
{
    return new ovConcentratedPlasmaExplosionFinalBlast;
}

// The visible flag holds back only the ring and flare in Render; the flashes, plaques and
// particles start regardless.
void ovConcentratedPlasmaExplosionFinalBlast::Begin(const mlVector3D& position, float scale, bool visible)
{
    ovScheduledObject::Begin();
    m_elapsedTime = 0.0f;
    m_stepCount = 0;
    m_position = position;
    m_scale = scale;
    m_visible = visible;

    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    for (ovSpriteBehaviour_GenericFlash& flash : m_flashes)
    {
        // Without a free sprite this flash is left out and the others are still tried.
        ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr;
        if (sprite != nullptr)
            flash.Begin(*sprite, position, scale);
    }

    for (int i = 0; i < c_plaqueCount; ++i)
    {
        // The normal and the turn are drawn before the pool is asked, so the game's sequence
        // advances equally whether or not a plaque is free.
        const mlVector3D normal = RandomDirection();
        const float turn = c_mlTwoPi * U();
        if (auto* plaque = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>())
            plaque->Begin(position, normal, m_plaqueTexture, 0.0f, 30.0f * scale, turn, turn + 0.5f * c_mlPi,
                          c_plaqueStart, c_plaqueEnd, utCommonEquation_Square, 1.0f, ovSpriteType_Standard);
    }

    ovStartBehaviour<ovParticleEmitterBehaviour_HaloParticleExplosion>(
        ovGraphicsEventsManager::EventType_HaloParticleExplosion, position, scale);
}

void ovConcentratedPlasmaExplosionFinalBlast::Update()
{
    // Render draws only while this count is 1. Between Begin and the first update it is 0 and
    // nothing shows.
    ++m_stepCount;
    m_elapsedTime += ovGame::GetStepTime();
    if (m_elapsedTime > c_life)
        End();
}

void ovConcentratedPlasmaExplosionFinalBlast::Render()
{
    ovRenderStateManager::ApplyBaseState();
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    // Drawn in the one frame after the first update.
    if (!m_visible || m_stepCount != 1)
        return;

    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device != nullptr)
    {
        // The ring and flare draws below pass no state block, so texture and blend are set on the
        // device directly.
        device->SetTexture(0, m_ringTexture);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    }
    // The depth write option is changed here and reset at the end of the method, so no return may
    // be added in between.
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);

    // Seeded alike every time: the ring looks the same at every blast. It lies in the screen plane.
    shRandomGenerator random(0);
    const mlVector3D& up = info->GetCameraUp();
    const mlVector3D& left = info->GetCameraLeft();
    for (int i = 0; i < c_ringRayCount; ++i)
    {
        // The rays are spaced evenly and then moved by up to 3 degrees either way: 0.0524 radians
        // are subtracted and up to 0.1047 added. Ray 0 can therefore get a negative angle, which
        // is normalised before the fast sine and cosine.
        const float angle = c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_ringRayCount) - 0.05235988f +
                            0.10471976f * Uniform(random);
        float sine = 0.0f;
        float cosine = 0.0f;
        mlSinCosFast(mlAngleNormalise(angle), sine, cosine);
        // The reach runs from 15 to 30 whatever the scale of the blast.
        const float reach = 30.0f * (0.5f + 0.5f * Uniform(random));
        const mlVector3D end = m_position + left * (sine * reach) + up * (cosine * reach);
        ovSimplePrimitives::DrawCylinderSprite(m_position, end, 1.25f, c_ringColour, nullptr);
    }

    // Only the texture changes for the flare; the additive blend and the disabled depth write
    // carry over from the ring.
    if (device != nullptr)
        device->SetTexture(0, m_flareTexture);
    ovSimplePrimitives::DrawLargeSprite(m_position, 30.0f, c_flareColour);

    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

// The controller.

ovConcentratedPlasmaExplosion::ovConcentratedPlasmaExplosion() : m_plaqueTexture(EffectTexture("warptwirl")) {}

ovScheduledObject* ovConcentratedPlasmaExplosion::CreationMethod()
{
    return new ovConcentratedPlasmaExplosion;
}

ovElectricityBoltShape ovConcentratedPlasmaExplosion::BoltShape(float scale)
{
    // The outer colours are the same white at alpha 0, so blending towards the opaque middle one
    // changes only the opacity.
    const spColor clear(1.0f, 1.0f, 1.0f, 0.0f);
    return {scale, 3.5f * scale, scale, 0.75f * c_mlPi, 1.75f, 0.15f * scale,
            {clear, spColor(1.0f, 1.0f, 1.0f, 1.0f), clear}};
}

void ovConcentratedPlasmaExplosion::Begin(const mlVector3D& position, float scale)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_scale = scale;
    m_elapsedTime = 0.0f;
    m_stepCount = 0;
    auto* rays = ovScheduledObjectArchive_FindFreeObject<ovConcentratedPlasmaExplosionEscapingRayOfLight>();
    // Only the rays are lost here. The controller's own state is already set, so its plaques,
    // bolts and final blast still follow.
    if (rays == nullptr)
        return;
    shRandom* random = shRandom::GetInstance();
    // One seed is drawn per explosion and kept by the rays, which vary between explosions but hold
    // their shape from frame to frame. Without a generator the seed is 0.
    const int32_t seed = random != nullptr ? static_cast<int32_t>(random->GetIntegerBelow(shRandom::s_maxPlusOne)) : 0;
    rays->Begin(position, scale, c_coreTime, seed);
}

void ovConcentratedPlasmaExplosion::StartElectricityBolt()
{
    // The result is ignored: with no segment free, this bolt is simply missing.
    ovStartElectricityBolt(BoltShape(m_scale), m_position);
}

void ovConcentratedPlasmaExplosion::Update()
{
    m_elapsedTime += ovGame::GetStepTime();
    ++m_stepCount;
    // The count has just been raised from 0, so plaques start on steps 1, 3, 5 and so on.
    if ((m_stepCount & 1) != 0)
    {
        const mlVector3D normal = RandomDirection();
        const float size = m_scale * (3.5f + 0.5f * U());
        const float turn = c_mlTwoPi * U();
        if (auto* plaque = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>())
            plaque->Begin(m_position, normal, m_plaqueTexture, 3.0f * m_scale, size, turn, turn + 0.25f * c_mlPi,
                          c_plaqueStart, c_plaqueEnd, utCommonEquation_Square, 1.0f, ovSpriteType_Standard);
    }
    // The bolts are started before the time is checked, so the last step gets its three as well.
    for (int i = 0; i < 3; ++i)
        StartElectricityBolt();
    // The blast takes over in the same step in which the controller ends, leaving no gap. If none
    // is free, the explosion ends without it.
    if (m_elapsedTime > c_coreTime)
    {
        if (auto* blast = ovScheduledObjectArchive_FindFreeObject<ovConcentratedPlasmaExplosionFinalBlast>())
            blast->Begin(m_position, m_scale, true);
        End();
    }
}
