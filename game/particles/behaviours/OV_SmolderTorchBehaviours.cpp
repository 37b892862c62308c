/*
 * Drives five short-lived smoke and flame emitters that share one pattern. Begin prepares the stem
 * and the time limit, Update steers the stem where needed and switches release off when the time
 * is up, and Release changes the start the base gives each particle. The three flame emitters
 * share BeginTorchFlames, while the smoke column borrows the smoulder's stem settings and steers
 * itself with four waves. The creature's flames also follow a collision node and stop early if it
 * leaves its scene.
 */
#include "game/particles/behaviours/OV_SmolderTorchBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmolderBehaviour.h"

#include "physics/nodes/PL_CollisionNode.h"

#include "render/scene/SP_SceneUtil.h"

#include "files/HR_Directory.h"

namespace
{

using TorchStyle = spxParticleEmitterBase::RenderStyle;

// The torch's flames live in its weapon folder.
spTexture* TorchTexture()
{
    // The folder is pushed just for this lookup. Push and Pop must stay paired, so a return added
    // between them would leave later lookups in the torch's folder.
    hrDirectory::Push("/weapons/quinplasmatorch/");
    spTexture* texture = ovArchiveTexture("flames4");
    hrDirectory::Pop();
    return texture;
}

// The torch's flames: white balls or streaks at the alpha, blend 10, fading to black over an upside-down
// parabola, at the position and backdated 0.1 s, releasing.
void BeginTorchFlames(ovParticleEmitterBehaviour& behaviour, ovParticleEmitterStem& stem, spTexture* texture,
                      const mlVector3D& position, float rate, float life, const mlVector3D& velocity,
                      float radius, float delta, float alpha, TorchStyle style)
{
    // The qualified name runs the base start itself, whatever the derived class declares.
    behaviour.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetReleaseVelocity(velocity);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(delta);
    stem.EnableRelease(true);
    stem.SetRenderStyle(style);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, alpha));
    stem.SetPixelBlend(10);
    stem.SetTexture(texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeToBlackUpsideDownParabola);
    stem.SetPosition(position);
    stem.Backdate(0.1f);
    stem.SetDisabled(false);
}

// (-0.5 + r3, -0.5 + r2, -0.5 + r1), the draws r1, r2, r3 in that order.
mlVector3D DrawTorchHalfCube()
{
    // Separate statements fix the order of the draws; as constructor arguments they could be
    // evaluated in any order. Draws of 0.25, 0.5 and 1 give (0.5, 0, -0.25).
    const float z = -0.5f + ovBehaviourDraw();
    const float y = -0.5f + ovBehaviourDraw();
    const float x = -0.5f + ovBehaviourDraw();
    return mlVector3D(x, y, z);
}

float TorchLerp(float a, float b, float f)
{
    // f is not clamped, so callers keep it within 0 to 1: from -0.2 to 0.2 at 0.75 gives 0.1.
    return a + (b - a) * f;
}

} // namespace

// BurntCarSmolder

ovParticleEmitterBehaviour_BurntCarSmolder::ovParticleEmitterBehaviour_BurntCarSmolder()
    : m_texture(ovCommonTexture(0))
{
}

void ovParticleEmitterBehaviour_BurntCarSmolder::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                       const mlVector3D& direction, const mlVector3D& side)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // 30 a second living 1.2 s is 36 alive at once, exactly what Request asks for.
    stem.SetReleaseRate(30.0f);
    stem.SetParticleLife(1.2f);
    stem.SetReleaseVelocity(direction * 2.0f + mlVector3D(0.0f, 0.0f, 1.5f));
    stem.SetRadius(0.7f);
    stem.SetRadiusDelta(0.35f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(0.4f, 0.4f, 0.4f, 0.35f));
    stem.SetPixelBlend(2);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetVertexFunction(spxParticleEmitterBase::VertexFunction_Default);
    stem.SetPosition(position);
    stem.SetDisabled(false);
    m_position = position;
    // The smoke leaves at 2 along the direction and is braked at 5, so before scaling and jitter
    // it halts after 0.4 s and then drifts back for the rest of its 1.2 s life. The upward 1.5 is
    // braked only as far as the direction itself points up or down.
    m_acceleration = direction * -5.0f;
    m_sideVector = side;
    m_elapsed = 0.0f;
    m_pulse = utCosWave(1.5f * ovSimulationStepsPerSecond(), 0.0f);
}

void ovParticleEmitterBehaviour_BurntCarSmolder::Update()
{
    m_elapsed += ovGame::GetStepTime();
    m_pulse.Advance();
    // Only new smoke stops here; particles already out live on, so the last of it fades about 1.2
    // s later.
    if (m_elapsed > 4.0f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_BurntCarSmolder::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float r = ovBehaviourDraw();
    // The draw maps to -1 to 1, so smoke starts anywhere on a line reaching one side vector either
    // way. A draw of 0.25 moves it by minus half the vector.
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + m_sideVector * (-1.0f + 2.0f * r));
    // The wave's -1, 0 and 1 give 0.9, 1.2 and 1.5. The random kick is added after scaling, so its
    // size does not pulse.
    const float scale = 0.9f + 0.6f * 0.5f * (1.0f + m_pulse());
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) * scale + ovBehaviourDrawCube(0.7f));
}

void ovParticleEmitterBehaviour_BurntCarSmolder::Tick(float dt, int first, int last, float lifeRate,
                                                      ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(m_acceleration, dt, first, last, lifeRate, particles);
}

// QuinPlasmaTorchWorldSmolder

ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder::ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder()
    : m_texture(TorchTexture())
{
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder::Begin(ovParticleEmitterStem& stem,
                                                                   const mlVector3D& position,
                                                                   const mlVector3D& velocity)
{
    // At 300 a second the 10 particles asked for are used up in a thirtieth of a second, which
    // makes this a single puff.
    BeginTorchFlames(*this, stem, m_texture, position, 300.0f, 3.0f, velocity, 0.4f, 0.4f, 0.15f,
                     spxParticleEmitterBase::RenderStyle_Balls);
    // The first update counts this down to 1 and leaves release on; the second reaches 0 and stops
    // it.
    m_framesLeft = 2;
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder::Release(ParticleBase& particle,
                                                                     const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(DrawTorchHalfCube());
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.2f));
}

// QuinPlasmaTorchWorldSmolderTwo

ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo::ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo()
    : m_texture(TorchTexture())
{
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo::Begin(ovParticleEmitterStem& stem,
                                                                      const mlVector3D& position,
                                                                      const mlVector3D& velocity)
{
    // Twice the rate of the other puff for twice the particles, so the 20 are also out within a
    // thirtieth of a second.
    BeginTorchFlames(*this, stem, m_texture, position, 600.0f, 2.0f, velocity, 0.3f, 0.1f, 0.1f,
                     spxParticleEmitterBase::RenderStyle_Streaks);
    m_framesLeft = 2;
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo::Release(ParticleBase& particle,
                                                                        const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The first draw goes to z and the last to x. The upward speed runs from 0.5 to 1, so each
    // streak rises. The result replaces the base's velocity, so the one handed to Begin does not
    // affect how the particles move.
    const float r1 = ovBehaviourDraw();
    const float r2 = ovBehaviourDraw();
    const float r3 = ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(-0.5f + r3, -0.5f + r2, 0.5f + 0.5f * r1);
}

// QuinPlasmaTorchWorldSmoke

ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke::ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke()
    : m_texture(ovCommonTexture(0))
{
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke::Begin(ovParticleEmitterStem& stem,
                                                                 const mlVector3D& position,
                                                                 const mlVector3D& direction)
{
    ovParticleEmitterBehaviour::Begin(stem);
    ovBeginSmolderStem(stem, position, m_texture, ovParticleColorFunction_FadeAlpha);
    m_position = position;
    m_direction = direction;
    const float steps = ovSimulationStepsPerSecond();
    // The wave periods follow the step rate but the 50 updates below do not. At 60 steps a second
    // the 5 s wave takes 300 counts, so the column sees a sixth of its turn and the size of the
    // sway only falls from 1 to about 0.5.
    m_lifeWave = utCosWave(7.0f * steps, 0.0f);
    m_wobbleWaveX = utCosWave(2.6f * steps, 0.0f);
    m_wobbleWaveY = utCosWave(2.1f * steps, 0.0f);
    m_swayWave = utCosWave(5.0f * steps, 0.0f);
    m_framesLeft = 50;
    m_minSpeed = 2.0f;
    m_maxSpeed = 2.4f;
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke::Update()
{
    const float up = 0.75f + 0.75f * ovBehaviourDraw();
    const float sway = m_swayWave();
    // Each wobble is brought from -1 to 1 into 0 to 1 and then spread over -0.2 to 0.2. The sway
    // wave scales both, so the column leans furthest when it is near 1 or -1 and stands straight
    // at 0.
    const mlVector3D offset(TorchLerp(-0.2f, 0.2f, (1.0f + m_wobbleWaveX()) * 0.5f) * sway,
                            TorchLerp(-0.2f, 0.2f, (1.0f + m_wobbleWaveY()) * 0.5f) * sway, up);
    mlVector3D d = m_direction + offset;
    d.Normalise();
    // The speed is applied after normalising, so the sway turns the smoke without making it
    // faster.
    const float speed = m_minSpeed + (m_maxSpeed - m_minSpeed) * ovBehaviourDraw();
    m_stem->SetPosition(m_position + ovBehaviourDrawCube(0.3f));
    m_stem->SetReleaseVelocity(d * speed);
    m_stem->SetParticleLife(1.25f + 1.3f * 0.5f * (1.0f + m_lifeWave()));
    m_stem->SetReleaseRate(17.0f + 5.0f * ovBehaviourDraw());
    // The waves advance after they have been read, so the first update uses the starting phase of
    // 0.
    m_wobbleWaveX.Advance();
    m_wobbleWaveY.Advance();
    m_swayWave.Advance();
    m_lifeWave.Advance();
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke::Release(ParticleBase& particle,
                                                                   const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const auto grey = static_cast<uint32_t>(static_cast<int32_t>(255.0f * ovBehaviourDraw()));
    particle.m_user = grey + 256u * grey + 65536u * grey;
}

// QuinPlasmaTorchCreatureSmolder

ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder::ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder()
    : m_texture(TorchTexture())
{
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder::Begin(ovParticleEmitterStem& stem,
                                                                      plxCollisionNode* node)
{
    // Without a node the stem is set up at the world origin, and the first Update then switches
    // its release off.
    const mlVector3D position = node != nullptr ? spSceneUtil::GetWorldSpacePosition(node) : mlVector3D(0.0f, 0.0f, 0.0f);
    // 60 a second living 0.8 s is about 48 alive at once, within the minimum of 50 in Request.
    BeginTorchFlames(*this, stem, m_texture, position, 60.0f, 0.8f, mlVector3D(0.0f, 0.0f, 0.0f), 0.2f, -0.05f,
                     1.0f, spxParticleEmitterBase::RenderStyle_Balls);
    m_framesLeft = 150;
    m_node = node;
    m_bodyRadius = 0.0f;
    if (node != nullptr)
    {
        mlVector3D centre(0.0f, 0.0f, 0.0f);
        float radius = 0.0f;
        // The call fills both values, but only the radius is used. Half of it is kept as the unit
        // for the offsets in Update.
        node->GetDimensionData(centre, radius);
        m_bodyRadius = 0.5f * radius;
    }
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder::Update()
{
    --m_framesLeft;
    // The null test must come before GetScene. The node is not owned here, so it has to stay valid
    // while this behaviour updates. Once release is off nothing but a new Begin turns it on again,
    // even if the node returns to a scene.
    if (m_framesLeft <= 0 || m_node == nullptr || m_node->GetScene() == nullptr)
    {
        m_stem->EnableRelease(false);
        return;
    }
    const float r = m_bodyRadius;
    const float r1 = ovBehaviourDraw();
    const float r2 = ovBehaviourDraw();
    const float r3 = ovBehaviourDraw();
    // For a node radius of 1, r is 0.5: the flames start within 0.5 either side in x and y, and
    // from 0 to 2 above the node's position.
    const mlVector3D offset(-r + 2.0f * r * r3, -r + 2.0f * r * r2, 4.0f * r * r1);
    m_stem->SetPosition(spSceneUtil::GetWorldSpacePosition(m_node) + offset);
    m_stem->SetRadius(0.15f + 0.05f * ovBehaviourDraw());
}

void ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder::Release(ParticleBase& particle,
                                                                        const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(DrawTorchHalfCube());
}

// Takes the particles from first to last, both included. Age is a fraction of the life and not
// seconds, so a particle is dead once past 1; it still ages but is no longer moved.
void ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder::Tick(float dt, int first, int last, float lifeRate,
                                                                     ParticleBase* particles)
{
    const mlVector3D gain(0.0f, 0.0f, 2.0f * dt);
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += lifeRate * dt;
        if (p.m_age > 1.0f)
            continue;
        const mlVector3D v(p.m_velocity);
        // The move uses the velocity from before this step's gain. With a dt of 0.02 the gain is
        // 0.04, which adds up to 1.6 of upward speed over a life of 0.8 s.
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt);
        p.m_velocity = mlVector3DPacked(v + gain);
    }
}
