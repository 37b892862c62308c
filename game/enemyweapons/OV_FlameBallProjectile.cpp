/*
 * Flies a ball of fire made of short particle chains and turns its end into a puff and a patch of
 * lasting damage. Setup aims the chains and lights the first; Update moves the projectile, puts
 * the chain origins back at its position and then steps or relights each chain. The flames work on
 * addresses of particles inside the projectile, so they are stopped before the projectile goes
 * away. The collision handler puts the fire out while the position is still valid and only then
 * cleans up. A live count decides when the shared impact block is freed.
 */
#include "game/enemyweapons/OV_FlameBallProjectile.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/enemyweapons/OV_DreppBazookaProjectile.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_FlameJetBehaviours.h"
#include "game/particles/behaviours/OV_FlameJetHuggerBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"

#include "shell/SH_Random.h"

namespace
{

using E = ovGraphicsEventsManager;
constexpr float c_degrees = 0.017453292f;

// Clearing the pointer makes a second call harmless, so chains can be killed without checking
// whether they burn.
void StopFlame(ovFlameBreathProjectile::Particle& particle)
{
    if (particle.m_behaviour != nullptr && particle.m_behaviour->GetStem() != nullptr)
        particle.m_behaviour->GetStem()->EnableRelease(false);
    particle.m_behaviour = nullptr;
}

} // namespace

float ovFlameBallProjectile::m_effectScale = ovFlameBallProjectile::c_defaultEffectScale;
ovGenericInterfaceReduced_RenderStateBlock* ovFlameBallProjectile::m_creatureImpactStateBlock = nullptr;
int32_t ovFlameBallProjectile::s_liveCount = 0;

// Chains.

void ovFlameBallProjectile::FlameBall::Ignite()
{
    // Tilts the chain by up to 10 degrees about a random axis: a draw of 0.75 gives -10 + 15 = 5
    // degrees. Without a random source the draw counts as 0.5, the angle is 0 and the chain stays
    // straight. The tilt goes into the particles only; m_direction keeps the true heading, so
    // tilts do not add up over relights.
    shRandom* random = shRandom::GetInstance();
    mlVector3D axis = random != nullptr ? random->GetTableVector() : mlVectorZ;
    axis.Normalise();
    const float r = random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.5f;
    const float angle = (-10.0f + 20.0f * r) * c_degrees;
    const mlVector3D d = mlQuaternion(axis, angle).TransformVector(m_direction);
    for (int i = 0; i < c_chainLength; ++i)
    {
        ovFlameBreathProjectile::Particle& p = m_particles[i];
        p.m_position = m_origin + d * (static_cast<float>(i) * m_spacing);
        p.m_velocity = d;
        p.m_nextPosition = p.m_position;
        p.m_direction = d;
    }
    // A flame spans two neighbouring particles, so there is one fewer flame than particles and the
    // last particle holds none.
    for (int i = 0; i < c_chainLength - 1; ++i)
    {
        const float fraction = static_cast<float>(i) / 3.0f;
        ovParticleEmitterStem* stem = nullptr;
        auto* flame = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_FlameJetHuggerBlackRottermite>(
            E::EventType_FlameJetHuggerBlackRottermite, stem);
        // Stored even when null, so the particle never keeps a pointer from an earlier lighting.
        // The chain then simply has a gap there.
        m_particles[i].m_behaviour = flame;
        if (flame == nullptr)
            continue;
        flame->Begin(*stem, &m_particles[i], &m_particles[i + 1], fraction, m_effectScale, 1.0f);
        stem->SetColorFunction(ovParticleColorFunction_FadeAlpha);
        // The radius widens along the chain: twice the effect scale at i = 0 and about 2.17 times
        // at i = 1.
        const float radius = m_effectScale * (2.0f + 0.5f * fraction);
        flame->m_radius = radius;
        stem->SetRadius(radius);
        stem->SetRadiusDelta(-1.5f * m_effectScale);
        stem->SetReleaseRate(200.0f);
        stem->SetParticleLife(0.5f);
        stem->SetColor(spColor(1.0f, 0.65f, 0.65f, 1.0f));
    }
}

void ovFlameBallProjectile::FlameBall::Update(float dt)
{
    // The particles are first laid back on a straight line from the origin. The second loop then
    // moves m_origin along the chain as the anchor for each next particle, so the caller must set
    // m_origin again before every call.
    for (int i = 0; i < c_chainLength; ++i)
        m_particles[i].m_position = m_origin + m_direction * (static_cast<float>(i) * m_spacing);
    for (int i = 0; i < c_chainLength; ++i)
    {
        ovFlameBreathProjectile::Particle& p = m_particles[i];
        const mlVector3D a =
            ovFlameBreathProjectile::ForceBetweenParticles(p.m_position, m_origin, c_spring) -
            p.m_velocity * c_drag;
        // The position step uses the velocity from before this update, so it has to come before
        // the velocity line. With velocity 2, acceleration -4 and dt 0.1, the particle moves 0.2 -
        // 0.02 = 0.18 and its velocity becomes 1.6. The result goes to m_nextPosition; m_position
        // stays on the line.
        p.m_nextPosition = p.m_position + p.m_velocity * dt + a * (0.5f * dt * dt);
        p.m_velocity = p.m_velocity + a * dt;
        p.m_direction = m_direction;
        // The last particle has no neighbour, and the test keeps i + 1 inside the array.
        if (i < c_chainLength - 1)
        {
            m_origin = p.m_position + m_direction * m_step;
            mlVector3D next = m_particles[i + 1].m_position - p.m_position;
            next.Normalise();
            m_direction = next;
        }
    }
}

void ovFlameBallProjectile::FlameBall::Kill()
{
    for (ovFlameBreathProjectile::Particle& particle : m_particles)
        StopFlame(particle);
}

// Projectile.

ovFlameBallProjectile::ovFlameBallProjectile()
{
    ++s_liveCount;
    m_effectScale = c_defaultEffectScale;
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon, new ovFlameBallCollisionHandler(this));
    m_logic = new ovProjectileLogicStraight;
    m_visual = new ovFlameBallWeaponVisual(this);
    m_damage = new ovConstantDamage;
    DisableCollision();
    for (FlameBall& chain : m_chains)
    {
        // Spacing and step are fixed from the scale at construction. A later change of
        // m_effectScale reaches new flames and the chain origin, but not these two.
        chain.m_spacing = 0.75f * m_effectScale;
        chain.m_step = 0.05f * m_effectScale;
    }
}

ovFlameBallProjectile::~ovFlameBallProjectile()
{
    // Comes before the early return, so every projectile stops its own flames and not just the
    // last one alive.
    for (FlameBall& chain : m_chains)
        chain.Kill();
    if (--s_liveCount > 0)
        return;
    delete m_creatureImpactStateBlock;
    m_creatureImpactStateBlock = nullptr;
}

void ovFlameBallProjectile::ConstructFromStaticData(ovWeaponProjectileStaticData* data)
{
    ovProjectileBase::ConstructFromStaticData(data);
    m_heightFactor = -1.0f;
    m_forwardFactor = 1.0f;
}

// With direction X, a scale of 2, forward factor 1 and height factor -1, the origin lies at (2, 0,
// -2) from the position. The height is along world Z and does not turn with the flight.
mlVector3D ovFlameBallProjectile::ChainOrigin(const mlVector3D& position) const
{
    return position + m_chains[0].m_direction * (m_effectScale * m_forwardFactor) +
           mlVectorZ * (m_effectScale * m_heightFactor);
}

void ovFlameBallProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                  const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    m_launchPosition = position;
    m_launchOrientation = orientation;
    mlVector3D d = orientation.TransformVector(mlVectorX);
    d.Normalise();
    // Must be set before ChainOrigin, which reads the direction of chain 0.
    m_chains[0].m_direction = d;
    const mlVector3D origin = ChainOrigin(position);
    for (FlameBall& chain : m_chains)
    {
        chain.Kill();
        chain.m_direction = d;
        chain.m_origin = origin;
    }
    m_chains[0].Ignite();
    // Restarting the count gives every launch the same lighting pattern.
    m_counter = 0;
}

void ovFlameBallProjectile::Relight(FlameBall& chain)
{
    // Ignite overwrites the behaviour pointers, so flames not stopped first could no longer be
    // reached to stop them.
    chain.Kill();
    chain.Ignite();
}

bool ovFlameBallProjectile::Update(float dt)
{
    const bool flying = ovProjectileBase::Update(dt);
    const int32_t c0 = m_counter + 1;
    const int32_t c1 = m_counter + 2;
    const int32_t c2 = m_counter + 3;
    m_counter = c2;
    if (!flying)
    {
        for (FlameBall& chain : m_chains)
            chain.Kill();
        return false;
    }
    // Read after the base update, so the fire sits at this frame's position.
    const mlVector3D origin = ChainOrigin(m_logic->GetPosition());
    for (FlameBall& chain : m_chains)
        chain.m_origin = origin;
    FlameBall& chain0 = m_chains[0];
    FlameBall& chain1 = m_chains[1];
    FlameBall& chain2 = m_chains[2];
    // The count rises by 3 per update, so c1 is 2, 5, 8, 11 and first meets this test on the
    // fourth update, then on every fifth after it. Until then chain 1 moves without flames. The
    // pace follows the number of updates, not elapsed time.
    if (c1 % 5 == 1)
        Relight(chain1);
    else
        chain1.Update(dt);
    if (c0 % 3 == 2)
        Relight(chain0);
    else
        chain0.Update(dt);
    // c2 runs 3, 6, 9 and so on, reaching 18 on the sixth update, where 18 % 7 is 4; this then
    // repeats every seventh update. The differing periods keep chains 1 and 2 from relighting
    // together most of the time.
    if (c2 % 7 == 4)
        Relight(chain2);
    else
        chain2.Update(dt);
    return true;
}

// Leaves the projectile itself alive; ending it is up to the caller.
void ovFlameBallProjectile::Extinguish()
{
    for (FlameBall& chain : m_chains)
        chain.Kill();
    const mlVector3D at = GetPosition();
    ovStartBehaviour<ovParticleEmitterBehaviour_FlamePuff>(E::EventType_FlamePuff, at, c_puffDuration);
    ovLocalDamage::Occur(at, c_patchRadius, c_patchDuration, c_patchDamage);
}

// Handler.

void ovFlameBallCollisionHandler::HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData*)
{
    m_flameBall->Extinguish();
    m_flameBall->Cleanup();
}

void ovFlameBallCollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    m_flameBall->Extinguish();
    // The pointer is only compared with the owner, never dereferenced.
    auto* other = static_cast<ovCreatureBase*>(data->m_otherUserData);
    const ovWeaponBase* weapon = m_flameBall->GetOwnerWeapon();
    // A touch on the firer's own creature or on the pass-through type does not end the projectile.
    // Without a weapon there is no owner to compare, and only the type is tested.
    if ((weapon != nullptr && weapon->GetOwnerCreature() == other) || data->m_otherType == c_passThroughType)
        return;
    // The impact event is built from the projectile, so it comes before Cleanup.
    if (ovEnemyContactCounts(static_cast<uint32_t>(data->m_otherType)))
        m_flameBall->TriggerCreatureImpactEffect(ovObjectImpactEvent(*m_flameBall, *data));
    m_flameBall->Cleanup();
}
