/*
 * Lays fire along a flame jet by releasing particles between one flame particle and the next.
 * FlameJetHugger holds the machinery; the other classes mostly replace the textures and ranges it
 * reads, in their constructors, so the values are in place before Begin. Update eases radius and
 * alpha from a starting to a settled state, and Release places a particle, picks its speed from
 * two combined wobbles and then advances them. PreRender passes the emitter's colour on through a
 * global.
 */
#include "game/particles/behaviours/OV_FlameJetHuggerBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_settleTime = 0.23333333f;

// a + t (b - a).
float Lerp(float a, float b, float t)
{
    return a + t * (b - a);
}

// Advances a wobble phase by one count, wrapping at a whole turn; a still wobble (step 0) stays.
void AdvanceWobble(float& phase, float step)
{
    if (!(step > 0.0f))
        return;
    phase += 1.0f;
    // Taking off a whole turn leaves the cosine unchanged and keeps the count small. With a step
    // of 2 pi / 140, a count of 140.5 becomes 0.5.
    const float turn = c_mlTwoPi / step;
    if (phase > turn)
        phase -= turn;
}

} // namespace

// FlameJetHugger

ovParticleEmitterBehaviour_FlameJetHugger::ovParticleEmitterBehaviour_FlameJetHugger()
    : m_texture(ovEffectTexture("blastedfireparticle"))
{
}

void ovParticleEmitterBehaviour_FlameJetHugger::Begin(ovParticleEmitterStem& stem, const FlameParticle* flame,
                                                      const FlameParticle* next, float intensity, float scale,
                                                      float wobbleLength)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // Neither pointer is owned: Release reads them for each particle, so they must stay valid
    // while the stem releases. Either may be null.
    m_flameParticle = flame;
    m_nextFlameParticle = next;
    m_intensity = intensity;
    m_scale = scale;
    m_elapsed = 0.0f;
    // A wobble of no length would divide by zero: it stays still instead.
    if (wobbleLength > 0.0f)
    {
        // The wobbles count released particles, not simulation steps, since Release advances them.
        // At length 1 and intensity 1 a turn of A takes 140 particles, about 1.17 s at 120 a
        // second, and one of B takes 70.
        m_wobbleStepA = c_mlTwoPi / (wobbleLength * (100.0f + 40.0f * intensity));
        const float x = 100.0f * ovBehaviourDraw() + 140.0f * wobbleLength * intensity;
        m_wobblePhaseA = x - m_wobbleStepA * std::floor(x / m_wobbleStepA);
        m_wobbleStepB = c_mlTwoPi / (70.0f * wobbleLength);
    }
    else
    {
        m_wobbleStepA = 0.0f;
        m_wobblePhaseA = 0.0f;
        m_wobbleStepB = 0.0f;
    }
    m_wobblePhaseB = 0.0f;
    stem.SetReleaseRate(120.0f);
    stem.SetParticleLife(0.8f);
    m_radius = scale * (0.25f + 2.75f * intensity);
    stem.SetRadius(m_radius);
    stem.SetRadiusDelta(0.5f * scale);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.7f));
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 1.0f));
    stem.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(10);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FlameJetHugger);
    stem.Backdate(0.1f);
    stem.SetDisabled(false);
}

void ovParticleEmitterBehaviour_FlameJetHugger::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The clamp holds k at 0 after the settle time, so the settled values are reached exactly.
    // Radius and alpha are computed from members, not from the stem's current state, so repeated
    // updates do not compound.
    const float k = 1.0f - mlClamp(m_elapsed / c_settleTime, 0.0f, 1.0f);
    m_stem->SetRadius(m_radius + k * (1.2f * m_radius - m_radius));
    spColor colour = m_stem->GetColor();
    colour.a = m_alphaSettled + k * (m_alphaStart - m_alphaSettled);
    m_stem->SetColor(colour);
}

void ovParticleEmitterBehaviour_FlameJetHugger::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                        int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float t = ovBehaviourDraw();
    mlVector3D position(0.0f, 0.0f, 0.0f);
    mlVector3D flameVelocity(0.0f, 0.0f, 0.0f);
    // Without a flame the particle starts around the origin, and without a next one around the
    // flame itself. The velocity comes from the first flame alone.
    if (m_flameParticle != nullptr)
    {
        position = m_flameParticle->m_position;
        flameVelocity = m_flameParticle->m_velocity;
        if (m_nextFlameParticle != nullptr)
            position = m_flameParticle->m_position * (1.0f - t) + m_nextFlameParticle->m_position * t;
    }
    const float s = m_scale * Lerp(m_jitterMin, m_jitterMax, m_intensity);
    const float sz = m_scale * Lerp(m_jitterZMin, m_jitterZMax, m_intensity);
    const float jx = -s + 2.0f * s * ovBehaviourDraw();
    const float jy = -s + 2.0f * s * ovBehaviourDraw();
    const float jz = -sz + 2.0f * sz * ovBehaviourDraw();
    particle.m_position = mlVector3DPacked(position + mlVector3D(jx, jy, jz));

    // Each of the two factors lies between 0 and 1, so full speed needs both waves near their
    // crests; one at its crest and one midway give 0.5.
    const float wobble = 0.5f * (1.0f + std::cos(m_wobblePhaseA * m_wobbleStepA)) * 0.5f *
                         (1.0f + std::cos(m_wobblePhaseB * m_wobbleStepB));
    const float lo = Lerp(m_speedRangeLow.x, m_speedRangeHigh.x, m_intensity);
    const float hi = Lerp(m_speedRangeLow.y, m_speedRangeHigh.y, m_intensity);
    // With the range pairs (2.5, 6) and (10, 25), intensity 0.5 gives lo 6.25 and hi 15.5, and a
    // wobble of 0.5 a speed of 10.875.
    const float speed = lo + wobble * (hi - lo);
    mlVector3D velocity = mlVector3D(particle.m_velocity) * speed + flameVelocity * m_pushSpeed;

    const float u = Lerp(m_spreadMin, m_spreadMax, m_intensity);
    const float w = Lerp(m_liftMin, m_liftMax, m_intensity);
    const float r1 = ovBehaviourDraw();
    const float r2 = ovBehaviourDraw();
    const float r3 = ovBehaviourDraw();
    // Sideways the spread goes both ways, up to u; the lift goes one way, from 0 to w. The scale
    // also multiplies the flame's push.
    velocity = (velocity + mlVector3D(u - 2.0f * u * r3, u - 2.0f * u * r2, w * r1)) * m_scale;
    particle.m_velocity = mlVector3DPacked(velocity);

    AdvanceWobble(m_wobblePhaseA, m_wobbleStepA);
    AdvanceWobble(m_wobblePhaseB, m_wobbleStepB);
}

void ovParticleEmitterBehaviour_FlameJetHugger::PreRender()
{
    const spColor& c = m_stem->GetColor();
    const uint32_t red = static_cast<uint32_t>(static_cast<int32_t>(255.0f * c.r)) & 0xFFu;
    const uint32_t green = static_cast<uint32_t>(static_cast<int32_t>(255.0f * c.g)) & 0xFFu;
    // Red 1 and green 0.5 give 0xFF7F00. Channels belong in 0 to 1, as the mask keeps the low
    // eight bits and does not saturate.
    ovFlameJetHuggerStaticColor = red << 16 | green << 8;
}

// FlameJetHuggerQueen

ovParticleEmitterBehaviour_FlameJetHuggerQueen::ovParticleEmitterBehaviour_FlameJetHuggerQueen()
    : m_foregroundTexture(ovEffectTexture("QueenBreathFireParticle"))
{
    m_texture = ovEffectTexture("QueenBreathBackgroundFireParticle");
    m_alphaSettled = 0.35f;
    m_alphaStart = 0.6f;
    m_jitterMin = 0.5f;
    m_jitterMax = 3.0f;
    m_jitterZMin = 0.0f;
    m_jitterZMax = 2.0f;
    m_pushSpeed = 8.0f;
    m_speedRangeLow = mlVector2D(0.0f, 0.0f);
    m_speedRangeHigh = mlVector2D(4.0f, 8.0f);
}

void ovParticleEmitterBehaviour_FlameJetHuggerQueen::Begin(ovParticleEmitterStem& stem, const FlameParticle* flame,
                                                           const FlameParticle* next, float intensity, float scale,
                                                           float wobbleLength)
{
    // Has to come first: it sets the blend, colour function, radius and radius delta that are
    // replaced below.
    ovParticleEmitterBehaviour_FlameJetHugger::Begin(stem, flame, next, intensity, scale, wobbleLength);
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    // The member must change along with the stem, because Update derives the radius from it at
    // every step.
    m_radius = scale * (1.0f + 1.5f * intensity);
    stem.SetRadius(m_radius);
    stem.SetRadiusDelta(-scale);
    // The foreground layer: alpha, blend, colour and texture.
    stem.SetParameter(0, mlVector4D(0.6f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(1, mlVector4D(ovParameterBits(10), 0.0f, 0.0f, 0.0f));
    stem.SetParameter(2, mlVector4D(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetParameterPointer(3, m_foregroundTexture);
    stem.SetParameter(4, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
}

void ovParticleEmitterBehaviour_FlameJetHuggerQueen::Update()
{
    ovParticleEmitterBehaviour_FlameJetHugger::Update();
    spColor colour = m_stem->GetColor();
    // The base update has just rewritten the alpha, so the flicker does not build up: the settled
    // 0.35 varies between 0.245 and 0.35.
    colour.a *= 0.7f + 0.3f * ovBehaviourDraw();
    m_stem->SetColor(colour);
}

// FlameJetHuggerQueenCarpetFire

ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire::ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire()
{
    m_texture = ovProceduralTextureArchive_FindTexture<ovProceduralTexture_QueenFirePlasma>();
}

// The generic hugger's update alone: the carpet fire keeps its alpha, without the queen's flicker.
void ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire::Update()
{
    ovParticleEmitterBehaviour_FlameJetHugger::Update();
}

// FlameJetHuggerRottermite

ovParticleEmitterBehaviour_FlameJetHuggerRottermite::ovParticleEmitterBehaviour_FlameJetHuggerRottermite()
{
    m_texture = ovEffectTexture("rottermiteflamebreath");
    m_alphaSettled = 0.73f;
    // Starting below the settled alpha makes this flame fade in, from 0.1 through 0.415 halfway to
    // 0.73.
    m_alphaStart = 0.1f;
    m_jitterMin = 0.5f;
    m_jitterMax = 2.0f;
    m_jitterZMin = 0.7f;
    m_jitterZMax = 2.0f;
    m_pushSpeed = 10.0f;
    m_speedRangeLow = mlVector2D(2.5f, 6.0f);
    m_speedRangeHigh = mlVector2D(10.0f, 25.0f);
}

// FlameJetHuggerBlackRottermite

ovParticleEmitterBehaviour_FlameJetHuggerBlackRottermite::ovParticleEmitterBehaviour_FlameJetHuggerBlackRottermite()
{
    m_texture = ovEffectTexture("rottermiteflamebreath");
    m_alphaSettled = 0.23f;
    m_alphaStart = 0.23f;
    m_jitterMin = 2.3f;
    m_jitterMax = 2.3f;
    m_jitterZMin = 2.3f;
    m_jitterZMax = 2.3f;
    m_spreadMin = 5.0f;
    m_spreadMax = 15.0f;
    m_liftMin = 5.0f;
    m_liftMax = 15.0f;
    m_pushSpeed = 10.0f;
    // Zero ranges cancel the release velocity and with it the wobble, leaving push, spread and
    // lift to move the particles. The equal ends of jitter and alpha above likewise take out the
    // intensity and the fade.
    m_speedRangeLow = mlVector2D(0.0f, 0.0f);
    m_speedRangeHigh = mlVector2D(0.0f, 0.0f);
}
