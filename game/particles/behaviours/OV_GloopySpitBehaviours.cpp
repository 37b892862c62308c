/*
 * Sets up and moves the particles of a spat orb, its glow, its trails and the puffs of its burst.
 * Constructors pick textures and the puffs' fixed settings. A Begin then binds a stem, writes its
 * settings over what the base Begin left and fills in fields that Release and Tick read, so it has
 * to run before the first release. The trails' Begins read m_velocityScale but do not set it, so
 * another scale must be in place beforehand. Trail releases end in FinishRelease, which colours
 * the particle and steps the trail's wave.
 */
#include "game/particles/behaviours/OV_GloopySpitBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"

#include "support/UT_Geometry.h"

namespace
{

// Pale blue gloop: the trails' emitter colour and their particles' packed colour (alpha in the top byte).
const spColor c_gloopColour(0.6f, 0.84f, 1.0f, 1.0f);
// The bytes repeat the emitter colour above: 0.6 x 255 = 153 = 0x99, and 0.84 x 255 = 214.2, cut
// to 0xD6. Change the two together.
constexpr uint32_t c_gloopPacked = 0xFF99D6FFu;
constexpr uint32_t c_puffPacked = 0x7F99D6FFu;

// The packed colour with red, green and blue each times k (truncated), the alpha kept.
uint32_t ScaleSpitColour(uint32_t packed, float k)
{
    uint32_t out = packed & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        // The shift binds tighter than the mask, so this picks out one byte. With 0xFF99D6FF and k
        // = 0.65, blue 255 becomes 165, green 214 becomes 139 and red 153 becomes 99, giving
        // 0xFF638BA5.
        const float channel = static_cast<float>(packed >> shift & 0xFFu) * k;
        out |= (static_cast<uint32_t>(channel) & 0xFFu) << shift;
    }
    return out;
}

// The settings the three trails' Begins write over the trail's.
void BeginSpitTrail(ovParticleEmitterStem& stem, float rate, float life, float radius, float radiusDelta,
                    spTexture* texture)
{
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(c_gloopColour);
    stem.SetPixelBlend(2);
    stem.SetTexture(texture);
    stem.SetColorFunction(ovParticleColorFunction_UsePadFadeAlpha);
}

// The Simple Begin placed at the position and still.
void BeginSpitPuff(ovParticleEmitterBehaviour_Simple& puff, ovParticleEmitterStem& stem,
                   const mlVector3D& position)
{
    puff.ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetPosition(position);
    stem.SetReleaseVelocity(mlVector3DZero);
}

// The dissipating puffs' Simple settings: half a second from a box of 0.1, a cube of the speed.
void SetSpitPuff(ovParticleEmitterBehaviour_Simple& puff, const char* texture, float speed)
{
    puff.m_texture = ovEffectTexture(texture);
    puff.m_duration = 0.5f;
    puff.m_boxMin = mlVector3D(-0.1f, -0.1f, -0.1f);
    puff.m_boxMax = mlVector3D(0.1f, 0.1f, 0.1f);
    puff.m_speedMax = speed;
    puff.m_sphericalSpread = false;
    puff.m_airResistance = 0.15f;
}

} // namespace

// GloopySpitOrb

ovParticleEmitterBehaviour_GloopySpitOrb::ovParticleEmitterBehaviour_GloopySpitOrb()
    : m_texture(ovEffectTexture("mutantorbparticle"))
{
}

void ovParticleEmitterBehaviour_GloopySpitOrb::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // Radius and colour are written again at each update, so other values put on the stem by a
    // starter last no longer than the first update.
    m_stem->SetRadius(0.12f);
    m_stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.6f));
}

// GloopySpitOrbGlow

ovParticleEmitterBehaviour_GloopySpitOrbGlow::ovParticleEmitterBehaviour_GloopySpitOrbGlow()
    : m_texture(ovEffectTexture("mutantsubexplosiontwirl"))
{
}

void ovParticleEmitterBehaviour_GloopySpitOrbGlow::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // Begin leaves the alpha at 0.1; from the first update on it is 0.6.
    m_stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.6f));
}

void ovParticleEmitterBehaviour_GloopySpitOrbGlow::Tick(float dt, int first, int last, float lifeRate,
                                                        ParticleBase* particles)
{
    // A glow's velocity holds the way it faces, not a motion. A tick that applied it would carry
    // the glows out from the centre at one unit a second.
    ovParticleTickFunction_JustAdvanceTime(dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_GloopySpitOrbGlow::Begin(ovParticleEmitterStem& stem,
                                                         const mlVector3D& position)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // The stem releases nothing by itself: the glows are placed by hand in the loop below, once
    // the stem's settings are written.
    stem.EnableRelease(false);
    stem.SetDisabled(false);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.7f);
    stem.SetRadiusDelta(0.0f);
    stem.SetReleaseRate(0.0001f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.1f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetTexture(m_texture);
    stem.SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(1, mlVector4D(3.1415927f, 0.0f, 0.0f, 0.0f));
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetPosition(position);
    m_elapsed = 0.0f;
    m_centre = position;
    for (int i = 0; i < 25; ++i)
    {
        mlVector3D direction = ovBehaviourDrawCube(1.0f);
        direction.Normalise();
        stem.ReleaseParticle(m_centre, direction, 0, 0.0f);
    }
}

// GloopySpitTrail

ovParticleEmitterBehaviour_GloopySpitTrail::ovParticleEmitterBehaviour_GloopySpitTrail()
    : m_speedWave(100.0f, 0.0f), m_texture(ovEffectTexture("mutantdottyparticle"))
{
}

void ovParticleEmitterBehaviour_GloopySpitTrail::FinishRelease(ParticleBase& particle)
{
    particle.m_position =
        mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(m_positionJitter));
    particle.m_user = ScaleSpitColour(m_packedColor, 0.65f + 0.35f * ovBehaviourDraw());
    // One step per particle, not per second: with the step of 2 pi / 30 from Begin, a cycle takes
    // 30 particles, about 22 pulses a second at 666 releases a second.
    m_speedWave.Advance();
}

void ovParticleEmitterBehaviour_GloopySpitTrail::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    const mlVector3D jitter = ovBehaviourDrawCube(m_velocityJitter);
    // With the wave between -1 and 1 the factor runs from 0.5, through 1.25 at 0, to 2.
    const float pulse = 0.5f + 1.5f * 0.5f * (1.0f + m_speedWave());
    particle.m_velocity =
        mlVector3DPacked(mlVector3D(particle.m_velocity) * m_velocityScale * pulse + jitter);
    FinishRelease(particle);
}

void ovParticleEmitterBehaviour_GloopySpitTrail::Tick(float dt, int first, int last, float lifeRate,
                                                      ParticleBase* particles)
{
    // The scale is read live here and in Release, while the radii and jitters keep the value it
    // had at Begin. Changing it in flight alters speed and drift but not size.
    ovParticleTickFunction_ClumpingRandomAcceleration(3.0f * m_velocityScale, m_clumping, dt, first, last,
                                                      lifeRate, particles);
}

void ovParticleEmitterBehaviour_GloopySpitTrail::Begin(ovParticleEmitterStem& stem,
                                                       const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    const float s = m_velocityScale;
    // 666 a second living 0.75 s keeps about 499.5 particles alive, just within the 500 of
    // Request, so a higher rate or longer life needs a larger request.
    BeginSpitTrail(stem, 666.0f, 0.75f, 0.2f * s, -0.1f * s, m_texture);
    m_velocityFactor = 0.4f;
    m_speedWave.m_step = 0.20943952f;
    m_speedWave.m_phase = 0.0f;
    m_positionJitter = 0.15f * s;
    m_velocityJitter = 0.0f;
    m_clumping = 0.07f;
    m_packedColor = c_gloopPacked;
}

// GloopySpitTrail2

void ovParticleEmitterBehaviour_GloopySpitTrail2::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                          int index)
{
    // Goes straight to the smoke trail's Release, past the trail's own: that one would apply the
    // pulse and run FinishRelease itself, jittering the place and stepping the wave twice.
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    const mlVector3D velocity(particle.m_velocity);
    mlVector3D u, v;
    // A still particle has no plane across its flight: both axes come out zero and it is not scattered.
    utCalculateBasisAxesOnPlane(velocity, u, v);
    const float j = m_velocityJitter;
    // Maps a draw of 0 to 1 onto -j to j: with j = 6, a draw of 0.25 gives -3. Separate statements
    // fix which draw goes to which axis; inside one expression the order would be open.
    const float along = -j + 2.0f * j * ovBehaviourDraw();
    const float across = -j + 2.0f * j * ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(velocity * m_velocityScale + u * along + v * across);
    FinishRelease(particle);
}

void ovParticleEmitterBehaviour_GloopySpitTrail2::Begin(ovParticleEmitterStem& stem,
                                                        const mlVector3D& position)
{
    // Binds the stem, resets the release counters and restarts the wave. The lines below replace
    // the trail's own numbers, so they cannot move above it.
    ovParticleEmitterBehaviour_GloopySpitTrail::Begin(stem, position);
    const float s = m_velocityScale;
    BeginSpitTrail(stem, 1000.0f, 0.5f, 0.3f * s, -0.1f * s, m_texture);
    m_velocityFactor = 1.0f;
    m_positionJitter = 0.15f * s;
    m_velocityJitter = 6.0f * s;
    m_packedColor = c_gloopPacked;
    m_clumping = 0.1f;
}

// GloopySpitTrail3

ovParticleEmitterBehaviour_GloopySpitTrail3::ovParticleEmitterBehaviour_GloopySpitTrail3()
{
    // Replaces the texture the trail's constructor chose. The inherited Begin hands m_texture to
    // the stem, so nothing else has to differ from Trail2.
    m_texture = ovEffectTexture("mutantorbparticle");
}

// GloopSpitTrailDisapate

ovParticleEmitterBehaviour_GloopSpitTrailDisapate::ovParticleEmitterBehaviour_GloopSpitTrailDisapate()
{
    SetSpitPuff(*this, "mutantdottyparticle", 8.0f);
}

void ovParticleEmitterBehaviour_GloopSpitTrailDisapate::Release(ParticleBase& particle,
                                                                const mlTransform* toWorld, int index)
{
    ovReleaseGloopBurstParticle(*this, particle, toWorld, index, false);
    // Written after the burst release so that this colour stays. A draw of 0 turns 0x7F99D6FF into
    // 0x7F4C6B7F, the alpha kept.
    particle.m_user = ScaleSpitColour(m_packedColor, 0.5f + 0.5f * ovBehaviourDraw());
}

void ovParticleEmitterBehaviour_GloopSpitTrailDisapate::Begin(ovParticleEmitterStem& stem,
                                                              const mlVector3D& position)
{
    BeginSpitPuff(*this, stem, position);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseRate(500.0f);
    stem.SetRadius(0.3f);
    stem.SetRadiusDelta(0.3f);
    stem.SetColor(spColor(0.6f, 0.84f, 1.0f, 0.5f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_UsePadFadeAlpha);
    stem.SetParameter(0, mlVector4D(3.1415927f, 0.0f, 0.0f, 0.0f));
    m_packedColor = c_puffPacked;
}

// GloopSpitTrailDisapate2

ovParticleEmitterBehaviour_GloopSpitTrailDisapate2::ovParticleEmitterBehaviour_GloopSpitTrailDisapate2()
{
    SetSpitPuff(*this, "mutantorbparticle", 9.0f);
}

void ovParticleEmitterBehaviour_GloopSpitTrailDisapate2::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position, bool big)
{
    BeginSpitPuff(*this, stem, position);
    // Written on each Begin, so a behaviour used for a big burst and then a small one goes back to
    // 0.5 s. At 500 a second the small burst takes about 250 particles, the whole request, and the
    // big one about 125.
    m_duration = big ? 0.25f : 0.5f;
    stem.SetParticleLife(big ? 0.4f : 0.5f);
    stem.SetReleaseRate(500.0f);
    stem.SetRadius(big ? 0.2f : 0.05f);
    stem.SetRadiusDelta(big ? -0.175f : -0.03f);
    stem.SetColor(spColorWhite);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
}
