/*
 * Drives a flame jet as eight spring-bound particles that the flame behaviours and lights follow.
 * ConstructFromStaticData must come before Setup, since scale and type decide the box, the start
 * offsets and the chain. Setup lays the particles out from the placement it is given; each Update
 * then re-reads the weapon node, re-aims, steps the springs and, for the Queen, hands over to
 * BurnAndLight. Damage takes a separate path, from the collision node through the handler to the
 * projectile's creature impact. StopFlames is shared by relaunch, end of flight and Cleanup, so it
 * has to bear repeated calls.
 */
#include "game/enemyweapons/OV_FlameBreathProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/effects/OV_QueenTentacleImpactSchedule.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_FlameJetBehaviours.h"
#include "game/particles/behaviours/OV_FlameJetHuggerBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>
#include <cstring>

namespace
{

using E = ovGraphicsEventsManager;

// The three box figures are multiplied by the projectile's scale; the ground reach, ground lift
// and wall height are used as they are, whatever the scale.
constexpr float c_boxLength = 30.0f;
constexpr float c_boxHalfWidth = 1.7f;
constexpr float c_boxHalfHeight = 2.7f;
constexpr float c_groundReach = 21.5f;
constexpr float c_groundLift = 5.0f;
constexpr float c_wallDelay = 0.5f;
constexpr float c_wallHeight = 125.02f;

struct Chain
{
    // damping is negative because Update adds velocity times damping to the acceleration; a
    // positive value would speed the particles up.
    float k0, k1, damping, spacing;
};

// The springs of a type; the spacing is per unit of scale.
Chain ChainOf(int32_t type)
{
    switch (type)
    {
    case ovFlameBreathProjectile::Type_Rottermite:
        return {300.0f, 50.0f, -20.0f, 5.0f};
    case ovFlameBreathProjectile::Type_RottermiteQueen:
        return {200.0f, 10.0f, -4.0f, 4.0f};
    // A type of neither value gets no pull and no drag. Setup also gives it zero speed and
    // spacing, so its particles stay stacked where they were placed.
    default:
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

// A zero vector comes back as zero instead of being divided by its length. Update relies on this
// when two neighbouring particles coincide.
mlVector3D Normalised(mlVector3D v)
{
    if (v.Magnitude() > 0.0f)
        v.Normalise();
    return v;
}

mlVector3D Flattened(const mlVector3D& v)
{
    return mlVector3D(v.x, v.y, 0.0f);
}

} // namespace

// Record.

const char* const ovWeaponFlameBreathProjectileStaticData::s_typeNames[2] = {"Rottermite", "RottermiteQueen"};

// The steps are chained so that a failure at any of them leaves complete false. The base record is
// still serialised after such a failure, because its call stands on the left of the &&.
bool ovWeaponFlameBreathProjectileStaticData::Serialise(hrSerialiser& s)
{
    static const kswString c_block("FlameBreathProjectileBlock");
    static const kswString c_scaleKey("Scale:");
    static const kswString c_typeKey("Type:");
    bool complete = false;
    if (!s.Good())
        s.SeekBlockEnd();
    else if (ovWeaponRecord::Begin(s, c_block.c_str()) && ovWeaponRecord::Value(s, c_scaleKey.c_str(), m_scale))
    {
        // The type is checked before it indexes the two names, so an out-of-range value cannot
        // read past the table.
        kswString name(m_type == 0 || m_type == 1 ? s_typeNames[m_type] : "Unknown");
        if (ovWeaponRecord::Value(s, c_typeKey.c_str(), name))
        {
            if (s.Input())
                for (int32_t i = 0; i < 2; ++i)
                    if (std::strcmp(name.c_str(), s_typeNames[i]) == 0)
                        m_type = i;
            complete = ovWeaponRecord::End(s);
        }
    }
    return ovWeaponProjectileStaticData::Serialise(s) && complete;
}

// Visual and handler.

void ovFlameBreathWeaponVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 1.0f;
}

void ovFlameBreathCollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    // Until the ignored types are ruled out this pointer is only compared. It is first
    // dereferenced at GetNode below, so a type whose user data is not a creature has to be in the
    // ignored list.
    auto* creature = static_cast<ovCreatureBase*>(data->m_otherUserData);
    const ovWeaponBase* weapon = m_projectile->GetOwnerWeapon();
    if (weapon != nullptr && creature != nullptr && weapon->GetOwnerCreature() == creature)
        return;
    const auto type = static_cast<uint32_t>(data->m_otherType);
    for (uint32_t ignored : c_ignoredTypes)
        if (type == ignored)
            return;
    ovImpactEffectBase::ImpactEvent event;
    event.m_position = data->m_position;
    event.m_normal = data->m_normal;
    event.m_direction = Direction();
    event.m_level = m_projectile->GetProjectileLevel();
    event.m_collisionType = type;
    if (creature != nullptr)
        event.m_hitNode = creature->GetNode();
    m_projectile->TriggerCreatureImpactEffect(event);
}

// Projectile.

ovFlameBreathProjectile::ovFlameBreathProjectile() : m_wobbleStep(c_mlTwoPi / 100.0f)
{
    m_logic = new ovProjectileLogicStatic;
    m_visual = new ovFlameBreathWeaponVisual(this);
    m_damage = new ovContinuousMeleeWeaponDamage;
}

// A spring with no rest length of its own: the pull grows with the whole distance, and callers
// build the spacing into second. With first 2 units beyond second and k = 300 the result is 600
// back towards second. Update uses it directly as an acceleration, so each particle counts as unit
// mass.
mlVector3D ovFlameBreathProjectile::ForceBetweenParticles(const mlVector3D& first, const mlVector3D& second, float k)
{
    return (first - second) * -k;
}

void ovFlameBreathProjectile::CreateCollisionData(const kswString& collisionType, ovProjectileCollisionHandler* handler)
{
    // The old node is taken out of service and deleted before its handler, which it still refers
    // to. A handler passed in becomes the projectile's own and is deleted at the next rebuild.
    if (m_collisionNode != nullptr)
    {
        m_collisionNode->Deregister();
        m_collisionNode->Disable();
        delete m_collisionNode;
    }
    delete m_collisionHandler;
    m_collisionNode = new plxCollisionNode(collisionType,
                                           mlVector3D(0.0f, -c_boxHalfWidth, -c_boxHalfHeight) * m_scale,
                                           mlVector3D(c_boxLength, c_boxHalfWidth, c_boxHalfHeight) * m_scale);
    m_collisionHandler = handler != nullptr ? handler : new ovFlameBreathCollisionHandler(this);
    m_collisionNode->SetCollisionHandler(m_collisionHandler);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_collisionNode, ovManagedNodeType_Weapons);
    m_collisionNode->Register("ProjectileBase");
    m_collisionOffset = mlVector3DZero;
    ApplyDrawVolumeAttribute();
    // Records the scale the box was built with, so ConstructFromStaticData can tell when it is out
    // of date. The exact float comparison there works because this is a plain copy.
    m_nodeScale = m_scale;
}

ovWeaponProjectileStaticData* ovFlameBreathProjectile::GetStaticDataStruct()
{
    auto* data = new ovWeaponFlameBreathProjectileStaticData;
    data->m_logic = m_logic->GetStaticStruct();
    data->m_visual = m_visual->GetStaticStruct();
    data->m_damage = m_damage->GetStaticStruct();
    return data;
}

void ovFlameBreathProjectile::ConstructFromStaticData(ovWeaponProjectileStaticData* data)
{
    // The record must be a flame breath one, as the cast below is unchecked. With null data the
    // previous scale and type stay, and the offsets are set again from that type.
    ovProjectileBase::ConstructFromStaticData(data);
    if (data != nullptr)
    {
        const auto* record = static_cast<const ovWeaponFlameBreathProjectileStaticData*>(data);
        m_scale = record->m_scale;
        m_type = record->m_type;
    }
    if (m_type == Type_RottermiteQueen)
    {
        m_wobbleLow = m_wobbleHigh = -0.125f;
        m_jetOffset = m_zOffset = 0.0f;
    }
    else if (m_type == Type_Rottermite)
    {
        m_wobbleLow = m_wobbleHigh = 0.0f;
        m_zOffset = -1.0f;
        m_jetOffset = 1.0f;
    }
    // Built once per scale: taking a jet from the pool allocates nothing.
    if (m_collisionNode == nullptr || m_nodeScale != m_scale)
        CreateCollisionData(ovCollisionEntity::c_strAlienWeaponNoWorldCollision);
    DisableCollision();
}

void ovFlameBreathProjectile::Aim(const mlQuaternion& rotation, const mlVector3D& position)
{
    // The height is added to a unit vector, which is then normalised again, so it acts as a slope
    // and not a distance. The Queen's low and high are both -0.125, so a level aim (1, 0, 0)
    // becomes (1, 0, -0.125) and then about (0.992, 0, -0.124) at any phase.
    mlVector3D d = Normalised(rotation.TransformVector(mlVectorX));
    d.z += m_wobbleLow + (m_wobbleHigh - m_wobbleLow) * 0.5f * (1.0f + std::cos(m_wobblePhase * m_wobbleStep));
    m_jetDirection = Normalised(d);
    // At scale 1 the Rottermite's anchor lies one unit along the jet and one unit down from the
    // position; the Queen's is the position itself.
    m_anchor = position + m_jetDirection * (m_scale * m_jetOffset) + mlVectorZ * (m_scale * m_zOffset);
}

void ovFlameBreathProjectile::RefreshMuzzle()
{
    const spSceneNode* node = m_ownerWeapon != nullptr ? m_ownerWeapon->GetWeaponNode() : nullptr;
    if (node != nullptr)
        spSceneUtil::BuildLocalToWorldTransform(m_muzzleTransform, node);
    else
        m_muzzleTransform = mlTransformIdentity;
}

// Behaviours are told to stop releasing and are let go, not deleted. Clearing the pointers makes a
// second call do nothing, as when Cleanup follows an Update that has already ended the flight.
void ovFlameBreathProjectile::StopFlames()
{
    for (Particle& particle : m_particles)
    {
        if (particle.m_behaviour != nullptr && particle.m_behaviour->GetStem() != nullptr)
            particle.m_behaviour->GetStem()->EnableRelease(false);
        particle.m_behaviour = nullptr;
    }
}

void ovFlameBreathProjectile::StartFlames(int i, float t)
{
    Particle& particle = m_particles[i];
    // A flame spans a particle and the one after it, so the last particle gets none: eight
    // particles carry seven flames, with t running from 0 to 0.75. The behaviours are handed the
    // particles' addresses, so the array must stay in place while they burn.
    Particle* next = i + 1 < c_particleCount ? &m_particles[i + 1] : nullptr;
    if (next == nullptr)
        return;
    if (m_type == Type_RottermiteQueen)
    {
        particle.m_behaviour = ovStartBehaviour<ovParticleEmitterBehaviour_FlameJetHuggerQueen>(
            E::EventType_FlameJetHuggerQueen, &particle, next, t, m_scale, 1.0f);
        // The boost is not kept: it ends on its own.
        if (i > 0)
            ovStartBehaviour<ovParticleEmitterBehaviour_FlameJetBoost>(E::EventType_FlameJetBoost, particle, *next, t,
                                                                       m_scale);
        return;
    }
    if (m_type != Type_Rottermite)
        return;
    auto* flame = ovStartBehaviour<ovParticleEmitterBehaviour_FlameJetHuggerRottermite>(
        E::EventType_FlameJetHuggerRottermite, &particle, next, t, m_scale, 1.0f);
    particle.m_behaviour = flame;
    if (flame == nullptr)
        return;
    ovParticleEmitterStem& stem = *flame->GetStem();
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    // The radius widens along the jet: 0.8 times the flame's scale at t = 0 and 2.075 times at t =
    // 0.75, the last flame.
    flame->m_radius = flame->m_scale * (0.8f + 1.7f * t);
    stem.SetRadius(flame->m_radius);
    stem.SetRadiusDelta(-0.8f * m_scale);
    stem.SetReleaseRate(100.0f);
    stem.SetParticleLife(1.0f);
    stem.SetColor(spColor(1.0f, 0.85f, 0.85f, 1.0f));
}

void ovFlameBreathProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    // A reused jet may still hold flames from its last flight; they are stopped before StartFlames
    // overwrites the pointers to them.
    StopFlames();
    m_muzzlePosition = position;
    m_muzzleOrientation = orientation;
    Aim(orientation, position);
    float speed = 0.0f;
    float spacing = 0.0f;
    if (m_type == Type_Rottermite || m_type == Type_RottermiteQueen)
    {
        speed = m_scale;
        // The Queen's particles start at their resting distance of 4. The Rottermite's start at
        // 3.5 against a rest of 5, so its jet stretches out after launch.
        spacing = (m_type == Type_Rottermite ? 3.5f : 4.0f) * m_scale;
    }
    for (int i = 0; i < c_particleCount; ++i)
    {
        Particle& particle = m_particles[i];
        particle.m_position = particle.m_nextPosition = m_anchor + m_jetDirection * (static_cast<float>(i) * spacing);
        particle.m_velocity = m_jetDirection * speed;
        particle.m_direction = m_jetDirection;
        StartFlames(i, static_cast<float>(i) / static_cast<float>(c_particleCount));
    }
    const float rate = ovSimulationStepsPerSecond();
    // The phase counts Updates, so one full wobble takes as many Updates as there are simulation
    // steps in a second.
    m_wobbleStep = c_mlTwoPi / rate;
    m_wobblePhase = std::fmod(ovBehaviourDraw() * rate, m_wobbleStep);
    RefreshMuzzle();
    if (m_type == Type_RottermiteQueen)
    {
        const mlVector3D& at = m_particles[6].m_position;
        m_lights[0][6].Start(16, 2, at, spColor(0.35f, 0.125f, 0.0f, 2.0f), 20.0f);
        m_lights[1][6].Start(6, 2, at, spColor(1.0f, 0.5f, 0.0f, 0.0f), 20.0f);
        m_lights[2][6].Start(8, 2, at, spColor(2.5f, 1.25f, 0.0f, 0.0f), 200.0f);
    }
    m_ready = true;
    // Every launch arms the wall again; BurnAndLight disarms it once the wall has been started.
    m_wallOfFirePending = true;
}

void ovFlameBreathProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    // A jet cleaned up before its last step lets its flames go too.
    StopFlames();
    for (auto& lights : m_lights)
        for (ovRetainedPointSubSource& light : lights)
            light.End(c_lightFade);
}

bool ovFlameBreathProjectile::Update(float dt)
{
    if (!ovProjectileBase::Update(dt))
    {
        // Only the flames stop here; the lights keep going until Cleanup ends them.
        StopFlames();
        return false;
    }
    m_wobblePhase += 1.0f;
    if (m_wobblePhase > c_mlTwoPi / m_wobbleStep)
        m_wobblePhase -= c_mlTwoPi / m_wobbleStep;
    const Chain chain = ChainOf(m_type);
    const float rest = chain.spacing * m_scale;
    // The springs advance by the game's step time; dt goes only to the base.
    const float h = ovGame::GetStepTime();
    RefreshMuzzle();
    if (m_type == Type_RottermiteQueen)
    {
        // The base step has already run, so it meets this new placement at the next Update at the
        // earliest.
        m_logic->SetPosition(m_muzzleTransform.GetTranslation());
        m_logic->SetOrientation(m_muzzleTransform.GetRotation());
    }
    Aim(m_muzzleTransform.GetRotation(), m_muzzleTransform.GetTranslation());
    mlVector3D target = m_anchor;
    mlVector3D direction = m_jetDirection;
    for (int i = 0; i < c_particleCount; ++i)
    {
        Particle& particle = m_particles[i];
        // Stiffness falls along the chain, so the tail follows more loosely than the root. For the
        // Rottermite it goes from 300 at particle 0 to 81.25 at particle 7; k1 itself would belong
        // to an eighth step that does not exist.
        const float k = chain.k0 + (static_cast<float>(i) / static_cast<float>(c_particleCount)) * (chain.k1 - chain.k0);
        const mlVector3D acceleration =
            ForceBetweenParticles(particle.m_position, target, k) + particle.m_velocity * chain.damping;
        // The new place is kept aside in m_nextPosition so that later particles still see this one
        // where the step began. A Rottermite's first particle at rest 1 unit from its target
        // accelerates at 300; with h = 0.01 it moves 0.015 and gains a speed of 3.
        particle.m_nextPosition = particle.m_position + particle.m_velocity * h + acceleration * (0.5f * h * h);
        particle.m_velocity += acceleration * h;
        particle.m_direction = direction;
        if (i + 1 == c_particleCount)
            break;
        // The Queen's targets lie on the straight jet, 4, 8 and so on up to 28 units from the
        // anchor at scale 1, so her jet turns as a whole. The Rottermite's hang off the preceding
        // particle, so a turn of the muzzle passes down the chain and bends it.
        if (m_type == Type_RottermiteQueen)
            target = m_anchor + m_jetDirection * (8.0f * rest * static_cast<float>(i + 1) / static_cast<float>(c_particleCount));
        else
            target = particle.m_position + direction * rest;
        direction = Normalised(m_particles[i + 1].m_position - particle.m_position);
    }
    // Positions change together once all are worked out. BurnAndLight has to follow, as it puts
    // the lights at the new positions.
    for (Particle& particle : m_particles)
        particle.m_position = particle.m_nextPosition;
    if (m_type == Type_RottermiteQueen)
        BurnAndLight();
    return true;
}

void ovFlameBreathProjectile::BurnAndLight()
{
    mlVector3D ground;
    mlVector4D plane;
    ovCollisionManager::CalculateGroundPlaneAndPosition(m_anchor + m_jetDirection * c_groundReach + mlVectorZ * c_groundLift,
                                                        ground, plane);
    const mlVector3D normal(plane.x, plane.y, plane.z);
    mlVector3D first;
    mlVector3D second;
    utCalculateBasisAxesOnPlane(normal, first, second);
    if (m_projectileLevel != 1)
    {
        if (auto* burns = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_LaserBurnSet>())
            for (int i = 0; i < 2; ++i)
            {
                // Each mark is scattered in the ground's plane around the point found; a draw of
                // 0.5 on both axes lands exactly on it. The 0.01 along the normal lifts the mark
                // clear of the surface.
                const float a = -2.5f + 5.0f * ovBehaviourDraw();
                const float b = -2.5f + 5.0f * ovBehaviourDraw();
                burns->Burn(ground + first * a + second * b + normal * 0.01f, normal, c_burnSize);
            }
    }
    else if (m_wallOfFirePending && static_cast<const ovProjectileLogicStatic*>(m_logic)->GetAge() > c_wallDelay)
    {
        // The wall is worked out in plan, with heights dropped. A jet pitched up or down therefore
        // gives a line shorter than 50.
        const mlVector3D from = Flattened(m_anchor);
        const mlVector3D to = from + Flattened(m_jetDirection * 50.0f);
        float inner1 = 0.0f;
        float inner2 = 0.0f;
        float outer1 = 0.0f;
        float outer2 = 0.0f;
        const bool meetsInner = utTimeOfLineIntersectionWithSphere(from, to, mlVector3DZero, 484.0f, inner1, inner2);
        const bool meetsOuter = utTimeOfLineIntersectionWithSphere(from, to, mlVector3DZero, 841.0f, outer1, outer2);
        // The larger time is the far crossing, where the line leaves the sphere. Times are
        // fractions of the line: on a level jet 0.4 means 20 units out. Both crossings must lie
        // within the line; otherwise the wall stays pending and is tried again on the next Update.
        const float inner = inner1 > inner2 ? inner1 : inner2;
        const float outer = outer1 > outer2 ? outer1 : outer2;
        if (meetsInner && meetsOuter && inner >= 0.0f && inner <= 1.0f && outer >= 0.0f && outer <= 1.0f)
        {
            const mlVector3D lift(0.0f, 0.0f, c_wallHeight);
            ovQueenStartWallOfFire(from + (to - from) * inner + lift, from + (to - from) * outer + lift,
                                   c_wallOfFireDuration);
            m_wallOfFirePending = false;
        }
    }
    // One draw serves all the lights, so they flicker together. A draw of 0.5 gives b = 0.75 and a
    // red of 1.875 in the third array; the fourth colour component is left unscaled.
    const float b = 0.5f + 0.5f * ovBehaviourDraw();
    for (int i = 0; i < c_particleCount; ++i)
    {
        const mlVector3D& at = m_particles[i].m_position;
        m_lights[0][i].SetColor(spColor(0.35f * b, 0.125f * b, 0.0f, 2.0f));
        m_lights[1][i].SetColor(spColor(b, 0.5f * b, 0.0f, 0.0f));
        m_lights[2][i].SetColor(spColor(2.5f * b, 1.25f * b, 0.0f, 0.0f));
        for (auto& lights : m_lights)
            lights[i].SetPosition(at);
    }
}
