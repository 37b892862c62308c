/*
 * Drives a steam burst, smoke arms and rubble arms that all drift with the tunnel's translation.
 * Each arm throws an unseen body under gravity, and Update feeds its position to the inherited
 * smoke trail, which releases particles along the path until the arm's duration is over. BeginArm
 * holds the start-up shared by both arms, and each Begin then sets its own rates, jitters and
 * duration. The rubble arm reuses that motion but fills the stem's parameters with mesh pointers
 * and gives each particle a piece number.
 */
#include "game/particles/behaviours/OV_BoilerExplosionBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/particles/OV_EmitterTranslation.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneUtil.h"

#include "shell/SH_Random.h"

namespace
{

const mlVector3D c_boilerGravity(0.0f, 0.0f, -9.8f);

// The tri-colour's three greys, each (alpha, grey level).
void SetBoilerGreys(float a0, float g0, float a1, float g1, float a2, float g2)
{
    // Callers give alpha before grey, while spColor takes alpha last. The call names no stem, so
    // the PreRender methods that use these greys set them again before drawing.
    ovParticleColorFunction_TriColor_Initialise(spColor(g0, g0, g0, a0), spColor(g1, g1, g1, a1),
                                                spColor(g2, g2, g2, a2));
}

// A draw of GetFloat(-h, h); 0 without the game's sequence.
float BoilerJitter(float half)
{
    // One draw across the whole range. Without the random sequence this gives 0, whereas
    // ovBehaviourDrawCube would give -half.
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(-half, half) : 0.0f;
}

} // namespace

void ovSetBoilerExplosionStemParameters(ovParticleEmitterStem& stem)
{
    stem.SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    // The integer 2 travels as raw bits in a float component, so it must be read back as bits, not
    // as a number.
    stem.SetParameter(1, mlVector4D(ovParameterBits(2), 0.0f, 0.0f, 0.0f));
    stem.SetParameter(2, mlVector4D(0.4f, 0.4f, 0.4f, 1.0f));
    stem.SetParameter(3, mlVector4D(-0.01f, -0.01f, -0.15f, 1.0f));
}

// BoilerSteamExplosion

ovParticleEmitterBehaviour_BoilerSteamExplosion::ovParticleEmitterBehaviour_BoilerSteamExplosion()
{
    m_texture = ovEffectTexture("smoothsmoke");
    // These settings are made once, here. Begin sets only the stem's own values, so a change made
    // to them later would carry over to the next start.
    m_duration = 0.25f;
    m_boxMin = mlVector3D(-0.2f, -0.2f, -0.2f);
    m_boxMax = mlVector3D(0.2f, 0.2f, 0.2f);
    m_speedMin = 2.0f;
    m_speedMax = 5.0f;
    m_sphericalSpread = true;
    m_airResistance = 0.05f;
}

void ovParticleEmitterBehaviour_BoilerSteamExplosion::Update()
{
    ovParticleEmitterBehaviour_Simple::Update();
    // The translation is applied after the base Update and only while a stem is attached.
    if (m_stem != nullptr)
        ovTranslateEmitter(*m_stem, g_ovMutantBossTunnelTranslation);
}

void ovParticleEmitterBehaviour_BoilerSteamExplosion::PreRender()
{
    // The greys get lighter as their alpha falls: 0.5 at full alpha, 0.65 at half and 1 at none.
    SetBoilerGreys(1.0f, 0.5f, 0.5f, 0.65f, 0.0f, 1.0f);
    ovParticleEmitterBehaviour_Simple::PreRender();
}

void ovParticleEmitterBehaviour_BoilerSteamExplosion::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetPosition(position);
    stem.SetReleaseRate(1000.0f);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.3f);
    stem.SetRadiusDelta(0.2f);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_TriColorClampScale);
    ovSetBoilerExplosionStemParameters(stem);
}

// BoilerExplosionArm

ovParticleEmitterBehaviour_BoilerExplosionArm::ovParticleEmitterBehaviour_BoilerExplosionArm()
    : m_texture(ovEffectTexture("smoothsmoke"))
{
}

void ovParticleEmitterBehaviour_BoilerExplosionArm::Update()
{
    const float dt = ovGame::GetStepTime();
    // Multiplying by the mass makes gravity a force, so the body accelerates at 9.8 downwards
    // whatever it weighs.
    m_body.ApplyForce(c_boilerGravity * m_body.GetMass());
    m_body.Tick(dt);
    m_armElapsed += dt;
    if (m_stem != nullptr)
    {
        // The trail gets the body's new position before its own Update, so that puffs are laid up
        // to where the body is now. Past the duration only release stops: the body keeps moving,
        // and the stem is still translated for the puffs that remain.
        if (m_armElapsed <= m_armDuration)
        {
            SetAttachedObjectPosition(m_body.GetPosition());
            ovParticleEmitterBehaviour_GenericSmokeTrail::Update();
        }
        else
            m_stem->EnableRelease(false);
        ovTranslateEmitter(*m_stem, g_ovMutantBossTunnelTranslation);
    }
    // The body is shifted by the same amount as the stem, so the next trail position lines up with
    // puffs that have already been moved. This happens even without a stem.
    m_body.SetPosition(m_body.GetPosition() + g_ovMutantBossTunnelTranslation);
}

void ovParticleEmitterBehaviour_BoilerExplosionArm::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                           int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    // A jitter of 0 adds nothing but still takes three draws, so changing its value does not shift
    // the random sequence.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(m_velocityJitter));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(m_positionJitter));
}

void ovParticleEmitterBehaviour_BoilerExplosionArm::Tick(float dt, int first, int last, float lifeRate,
                                                        ParticleBase* particles)
{
    // Air resistance alone acts on the puffs. Gravity bends the path of the body, not the smoke.
    ovParticleTickFunction_AirResistance(m_airResistance, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_BoilerExplosionArm::PreRender()
{
    // Fades the whole arm as it ages, on top of the fade across the three greys. At 0.25 s of a 1
    // s arm f is 0.25, so the alphas are 0.75, 0.525 and 0. A duration of 0 counts as finished,
    // which avoids dividing by zero.
    const float f = m_armDuration > 0.0f ? m_armElapsed / m_armDuration : 1.0f;
    SetBoilerGreys(1.0f - f, 0.5f, 0.7f * (1.0f - f), 0.65f, 0.0f, 1.0f);
    ovParticleEmitterBehaviour_GenericSmokeTrail::PreRender();
}

void ovParticleEmitterBehaviour_BoilerExplosionArm::BeginArm(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                            const mlVector3D& launchVelocity)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_TriColorClampScale);
    stem.SetTexture(m_texture);
    ovSetBoilerExplosionStemParameters(stem);
    m_armElapsed = 0.0f;
    // The body is reset first, so nothing from an earlier launch remains. Applying the launch
    // velocity as a force and integrating over 1 turns it into an impulse: a body of mass 1 gains
    // exactly that velocity.
    m_body.Initialise();
    m_body.SetPosition(position);
    m_body.ApplyForce(launchVelocity);
    m_body.Integrate(1.0f);
}

void ovParticleEmitterBehaviour_BoilerExplosionArm::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                         const mlVector3D& launchVelocity)
{
    BeginArm(stem, position, launchVelocity);
    stem.SetReleaseRate(250.0f);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.1f);
    stem.SetRadiusDelta(0.2f);
    // These follow BeginArm, so they override anything the trail's own Begin sets. The duration
    // must be set before the first Update compares against it.
    m_velocityFactor = 0.2f;
    m_positionJitter = 0.0f;
    m_velocityJitter = 1.0f;
    m_airResistance = 0.05f;
    m_armDuration = 1.0f;
}

// BoilerExplosionRubbleArm

ovParticleEmitterBehaviour_BoilerExplosionRubbleArm::ovParticleEmitterBehaviour_BoilerExplosionRubbleArm()
{
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        m_rubbleModel =
            archive->Load(ovModelDescription("rubble", "/weapons/mechsupercannon", 16, ovManagedNodeType_None));
}

ovParticleEmitterBehaviour_BoilerExplosionRubbleArm::~ovParticleEmitterBehaviour_BoilerExplosionRubbleArm()
{
    // Gives back the model taken in the constructor. The archive is looked up again because it may
    // already be gone at shutdown.
    if (m_rubbleModel != nullptr && ovModelArchive::GetInstance() != nullptr)
        ovModelArchive::GetInstance()->ReleaseModel(*m_rubbleModel);
}

void ovParticleEmitterBehaviour_BoilerExplosionRubbleArm::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                 int index)
{
    // Calls the smoke trail's Release directly, skipping the plain arm's, so the jitter is not
    // applied twice. The draws here run x, y, z, velocity first.
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    const float vx = BoilerJitter(m_velocityJitter);
    const float vy = BoilerJitter(m_velocityJitter);
    const float vz = BoilerJitter(m_velocityJitter);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + mlVector3D(vx, vy, vz));
    const float px = BoilerJitter(m_positionJitter);
    const float py = BoilerJitter(m_positionJitter);
    const float pz = BoilerJitter(m_positionJitter);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + mlVector3D(px, py, pz));
    shRandom* random = shRandom::GetInstance();
    // Picks which of the mesh slots filled by Begin this particle uses. With 5 pieces the number
    // is 0 to 4, and without the random sequence it is 0.
    particle.m_user = random != nullptr ? random->GetIntegerBelow(static_cast<uint32_t>(m_rubblePieceCount)) : 0u;
}

void ovParticleEmitterBehaviour_BoilerExplosionRubbleArm::Tick(float dt, int first, int last, float lifeRate,
                                                              ParticleBase* particles)
{
    // Unlike the smoke puffs, the pieces fall under the same gravity as the body that throws them.
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(c_boilerGravity, m_airResistance, dt, first, last,
                                                                lifeRate, particles);
}

void ovParticleEmitterBehaviour_BoilerExplosionRubbleArm::PreRender()
{
    // Goes past the plain arm's version, so the shared smoke greys are not set for rubble.
    ovParticleEmitterBehaviour::PreRender();
}

void ovParticleEmitterBehaviour_BoilerExplosionRubbleArm::PostRender()
{
    ovParticleEmitterBehaviour::PostRender();
}

void ovParticleEmitterBehaviour_BoilerExplosionRubbleArm::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position,
                                                               const mlVector3D& launchVelocity)
{
    BeginArm(stem, position, launchVelocity);
    // A low rate suits whole pieces: 7.5 a second over the 0.5 s arm is about 4 pieces, each
    // living 3 s.
    stem.SetReleaseRate(7.5f);
    stem.SetParticleLife(3.0f);
    stem.SetRadius(2.5f);
    stem.SetRadiusDelta(0.0f);
    m_velocityFactor = 4.0f;
    m_positionJitter = 0.0f;
    m_velocityJitter = 5.0f;
    m_airResistance = 0.0f;
    m_armDuration = 0.5f;

    // One slot per mesh surface of the model; a model of more than the slots hands over the first 32.
    m_rubblePieceCount = 0;
    if (m_rubbleModel != nullptr)
        for (spSceneNode* node = spSceneUtil::GetNextInTreeTraversal(m_rubbleModel, m_rubbleModel);
             node != nullptr && m_rubblePieceCount < c_maximumPieces;
             node = spSceneUtil::GetNextInTreeTraversal(m_rubbleModel, node))
            if (spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(node))
            {
                // Clears the slot before storing the pointer, since BeginArm has already written
                // smoke values into slots 0 to 3. The stem gets a plain pointer to a mesh inside
                // the model, so the model must stay loaded while the stem draws.
                stem.SetParameter(m_rubblePieceCount, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
                stem.SetParameterPointer(m_rubblePieceCount, mesh);
                ++m_rubblePieceCount;
            }
    // Empties the slots left over, so no smoke value or mesh from earlier use remains. With 5
    // surfaces, slots 0 to 4 hold meshes and 5 to 31 are zeroed; without a model all 32 are.
    for (int32_t slot = m_rubblePieceCount; slot < c_maximumPieces; ++slot)
        stem.SetParameter(slot, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
}
