/*
 * Three kinds of streak spark share one pattern: Begin sets up the stem, Update decides when
 * release ends, Release scatters a new particle and Tick moves the live range. ScrapeSparks runs
 * for as long as the object it is bound to stays in the active state, while the two bursts run on
 * a frame counter. UnterminatedLeadSparks is a deflect burst with its own speed and a random
 * direction, so it calls the inherited Begin and then overrides some of its settings. The static
 * Occur functions take a pooled behaviour together with a stem and do nothing when that fails.
 */
#include "game/particles/behaviours/OV_StreakSparkBehaviours.h"

#include "game/effects/OV_Sprite.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_LaserImpactBehaviours.h"

namespace
{

// The scrape lasts only while the object's m_state equals this; a change to any other value ends
// it.
constexpr int32_t c_activeState = 2;
constexpr float c_gravity = -9.8f;

} // namespace

// ScrapeSparks

ovParticleEmitterBehaviour_ScrapeSparks::ovParticleEmitterBehaviour_ScrapeSparks() : m_texture(ovCommonTexture(1))
{
}

void ovParticleEmitterBehaviour_ScrapeSparks::Update()
{
    // Null means the object was already let go, so the stem stays where it last was with release
    // off.
    if (m_object == nullptr)
        return;
    m_stem->SetPosition(m_object->m_body.GetPosition());
    // Half of the upward unit vector minus the body's velocity: a body moving at (4, 0, 0) gives
    // (-2, 0, 0.5), so sparks trail behind it and lift slightly.
    m_stem->SetReleaseVelocity((mlVector3D(0.0f, 0.0f, 1.0f) - m_object->m_body.GetVelocity()) * 0.5f);
    // Tested after the stem has been moved, so the final update still places it at the body.
    // Dropping the pointer in the same step keeps later updates from reading the object.
    if (m_object->m_state != c_activeState)
    {
        m_stem->EnableRelease(false);
        m_object = nullptr;
    }
}

void ovParticleEmitterBehaviour_ScrapeSparks::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The draws are separate statements because C++ does not fix the order in which arguments are
    // evaluated; z is drawn first, then y, then x.
    const float up = 5.0f * ovBehaviourDraw();
    const float y = -1.0f + 2.0f * ovBehaviourDraw();
    const float x = -1.0f + 2.0f * ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + mlVector3D(x, y, up));
    // The z draw of the position is taken though its range is empty.
    ovBehaviourDraw();
    const float dy = -0.2f + 0.4f * ovBehaviourDraw();
    const float dx = -0.2f + 0.4f * ovBehaviourDraw();
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + mlVector3D(dx, dy, 0.0f));
}

void ovParticleEmitterBehaviour_ScrapeSparks::Tick(float dt, int first, int last, float lifeRate,
                                                   ParticleBase* particles)
{
    ovParticleTickFunction_FallingSparks(dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ScrapeSparks::Begin(ovParticleEmitterStem& stem, ovIncidentalObject& object)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(40.0f);
    stem.SetParticleLife(0.5f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetRadius(0.02f);
    stem.SetRadiusDelta(-0.01f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
    stem.SetPosition(object.m_body.GetPosition());
    stem.SetColor(spColor(1.0f, 0.7f, 0.45f, 1.0f));
    stem.SetPixelBlend(4);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_FadeToBlack);
    // A stem keeps the texture of its last user otherwise.
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    // The object is borrowed, not owned. Update reads it until its state changes or the stem is
    // lost, so it has to stay alive that long.
    m_object = &object;
}

// DeflectSparks

ovParticleEmitterBehaviour_DeflectSparks::ovParticleEmitterBehaviour_DeflectSparks()
    : m_texture(ovEffectTexture("spark"))
{
}

void ovParticleEmitterBehaviour_DeflectSparks::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_DeflectSparks::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float a = -1.0f + 2.0f * ovBehaviourDraw();
    const float b = -1.0f + 2.0f * ovBehaviourDraw();
    const float c = ovBehaviourDraw();
    // Cubing keeps the sign and the limits of -1 and 1 but crowds the values towards zero: a draw
    // of 0.75 gives a = 0.5 and a kick of 0.125. Most sparks stay near the release direction and a
    // few fly wide.
    const mlVector3D kick(a * a * a, b * b * b, 0.5f + 1.5f * c);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + kick);
}

void ovParticleEmitterBehaviour_DeflectSparks::Tick(float dt, int first, int last, float lifeRate,
                                                    ParticleBase* particles)
{
    const float age = lifeRate * dt;
    // The distance gravity adds within one step, about -0.0014 for a step of 1/60 s.
    const float drop = 0.5f * c_gravity * dt * dt;
    // The range includes last; when last is below first nothing is touched.
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& particle = particles[i];
        particle.m_age += age;
        // The position uses the velocity from before this step, and drop supplies gravity's share.
        // Updating the velocity first would count gravity twice.
        particle.m_position.x += particle.m_velocity.x * dt;
        particle.m_position.y += particle.m_velocity.y * dt;
        particle.m_position.z += particle.m_velocity.z * dt + drop;
        particle.m_velocity.z += c_gravity * dt;
        // The damping also takes in the gravity just added, so a fall levels off: with steps of
        // 1/60 s the z velocity settles near -0.93.
        particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) * 0.85f);
    }
}

void ovParticleEmitterBehaviour_DeflectSparks::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                     const mlVector3D& direction)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(60.0f);
    stem.SetParticleLife(1.0f);
    // m_speed is read here, so a derived class must set it before calling this Begin.
    stem.SetReleaseVelocity(direction * m_speed);
    stem.SetRadius(0.02f);
    stem.SetRadiusDelta(-0.03f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
    stem.SetPosition(position);
    stem.SetColor(spColor(0.9f, 0.95f, 0.6f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
    stem.SetTexture(m_texture);
    stem.Backdate(0.3f);
    stem.SetDisabled(false);
    m_framesLeft = 10;
    stem.SetParameter(0, mlVector4D(3.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(1, mlVector4D(ovParameterBits(10), 0.0f, 0.0f, 0.0f));
    stem.SetParameter(2, mlVector4D(0.4f, 0.4f, 0.7f, 0.6f));
}

void ovParticleEmitterBehaviour_DeflectSparks::Occur(const mlVector3D& position, const mlVector3D& direction)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* sparks = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_DeflectSparks>(
        ovGraphicsEventsManager::EventType_DeflectSparks, stem);
    if (sparks != nullptr)
        sparks->Begin(*stem, position, direction);
}

// UnterminatedLeadSparks

ovParticleEmitterBehaviour_UnterminatedLeadSparks::ovParticleEmitterBehaviour_UnterminatedLeadSparks()
{
    // Replaces the 7 that the base class starts with; the "spark" texture chosen by the base
    // constructor stays.
    m_speed = 0.0f;
    m_flash.m_texture = ovCommonTexture(1);
}

void ovParticleEmitterBehaviour_UnterminatedLeadSparks::Begin(ovParticleEmitterStem& stem,
                                                              const mlVector3D& position, bool withFlash)
{
    m_speed = 5.0f;
    // The cube reaches 1 either way on each axis, so z lies between 0.75 and 2.75. The sum is
    // therefore never zero when normalised and always points upwards.
    mlVector3D direction = ovBehaviourDrawCube(1.0f) + mlVector3D(0.0f, 0.0f, 1.75f);
    direction.Normalise();
    // The qualified name is needed because this class's own Begin hides the inherited one. The
    // life and radius follow it, since it sets them to 1 and 0.02 itself.
    ovParticleEmitterBehaviour_DeflectSparks::Begin(stem, position, direction);
    stem.SetParticleLife(0.75f);
    stem.SetRadius(0.055f);
    // The sparks are already running here, so each early return costs only the flash.
    if (!withFlash || ovSpriteArchive::GetInstance() == nullptr)
        return;
    ovSprite* sprite = ovSpriteArchive::GetInstance()->CaptureSprite();
    if (sprite == nullptr)
        return;
    // The flash is begun before the sprite is styled and its frame count set, so the values below
    // have the last word.
    m_flash.Begin(*sprite, position);
    sprite->SetTexture(m_flash.m_texture);
    sprite->SetPosition(position);
    sprite->SetRadius(0.5f);
    sprite->SetColor(spColor(0.55f, 0.55f, 1.0f, 0.5f));
    sprite->SetPixelBlend(10);
    m_flash.m_framesLeft = 7;
}

void ovParticleEmitterBehaviour_UnterminatedLeadSparks::Occur(const mlVector3D& position, bool withFlash)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* sparks = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_UnterminatedLeadSparks>(
        ovGraphicsEventsManager::EventType_UnterminatedLeadSparks, stem);
    if (sparks != nullptr)
        sparks->Begin(*stem, position, withFlash);
}
