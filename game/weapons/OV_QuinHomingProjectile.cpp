/*
 * Builds a missile from a homing logic, a sprite visual and a constant damage model, and plays
 * effects where it hits a creature or a wall. SetTarget stores the creature and index and points
 * the logic at it; Update repeats that aim before the base's step, so the logic moves with a point
 * taken in the same step. The visual finds its radius and sprite block in the record behind
 * m_staticData. The render state blocks for the impacts are static: the first missile alive builds
 * them and the last one destroyed deletes them.
 */
#include "game/weapons/OV_QuinHomingProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_LevelManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_ParticleRingSparkle.h"
#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_QuinSpreadProjectile.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_CatmullRomSpline1D.h"

namespace
{

using E = ovGraphicsEventsManager;

// A whole number of degrees from 0 to 358, in radians.
float HomingImpactDegrees()
{
    shRandom* random = shRandom::GetInstance();
    // Without a random source the angle is 0, so the circle stays unturned; a draw of 90 gives 90
    // × π / 180, about 1.571.
    return random != nullptr ? static_cast<float>(random->GetIntegerBelow(359)) * c_mlDegreesToRadians : 0.0f;
}

} // namespace

// Visual.

const kswString ovQuinHomingVisualTraits::c_quinHomingBlockString = "QuinHomingBlock";
const kswString ovQuinHomingVisualTraits::c_radiusString = "HomingRadius:";

bool ovQuinHomingVisualTraits::Serialise(hrSerialiser& s)
{
    // The chain stops at the first call that fails. When Begin refuses, the radius is not touched
    // and keeps its earlier value.
    return ovWeaponRecord::Begin(s, c_quinHomingBlockString.c_str()) &&
           ovWeaponRecord::Value(s, c_radiusString.c_str(), m_radius) && ovWeaponRecord::End(s);
}

ovQuinHomingStaticData::ovQuinHomingStaticData()
    : m_stateBlock(
          ovWeaponVisualUtility::BuildAdditiveStateBlock(ovArchiveTexture("/weapons/QuinHoming/homing_head_sprite")))
{
}

ovQuinHomingStaticData::~ovQuinHomingStaticData()
{
    delete m_stateBlock;
}

void ovQuinHomingVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    // The cast relies on GetStaticStruct making this type of record; a change to one needs the
    // other.
    const auto* data = static_cast<const ovQuinHomingStaticData*>(m_staticData);
    ovRenderNoiseSpunSprite(data->m_stateBlock, position, data->m_traits.m_radius);
}

void ovQuinHomingVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    // The fallback equals the default of m_radius, so the sphere has a usable size before there is
    // a record.
    radius = m_staticData != nullptr ? static_cast<const ovQuinHomingStaticData*>(m_staticData)->m_traits.m_radius
                                     : 0.25f;
}

// Projectile.

ovGenericInterfaceReduced_RenderStateBlock* ovQuinHomingProjectile::s_creatureImpactStateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovQuinHomingProjectile::s_circleStateBlock = nullptr;
int32_t ovQuinHomingProjectile::s_liveCount = 0;

ovQuinHomingProjectile::ovQuinHomingProjectile()
{
    // The count is compared before it goes up: the first missile sees 0 and builds the blocks, the
    // second sees 1 and shares them.
    if (s_liveCount++ == 0)
    {
        s_creatureImpactStateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(
            ovArchiveTexture("/weapons/QuinHoming/homing_world_impact_sprite"));
        s_circleStateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(nullptr);
    }
    CreateCollisionData(ovCollisionEntity::c_strPlayerWeapon);
    m_logic = new ovProjectileLogicHoming;
    m_visual = new ovQuinHomingVisual;
    m_damage = new ovConstantDamage;
    DisableCollision();
}

ovQuinHomingProjectile::~ovQuinHomingProjectile()
{
    if (--s_liveCount != 0)
        return;
    delete s_creatureImpactStateBlock;
    delete s_circleStateBlock;
    // Cleared so that GetCircleStateBlock gives null rather than a deleted block while no missile
    // is alive.
    s_creatureImpactStateBlock = nullptr;
    s_circleStateBlock = nullptr;
}

void ovQuinHomingProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    m_startOrientation = orientation;
    ovProjectileBase::Setup(weapon, position, orientation);
}

// Needs a target: both callers test m_target or the creature first. The cast holds because the
// constructor makes the logic a homing one.
void ovQuinHomingProjectile::AimAtTarget()
{
    mlVector3D point;
    if (!m_target->GetTargetPosition(m_targetIndex, point))
        point = m_target->GetPosition();
    // True marks the vector as a place to fly to; SetTarget passes false with a direction.
    static_cast<ovProjectileLogicHoming*>(m_logic)->SetTarget(point, true);
}

void ovQuinHomingProjectile::SetTarget(ovCreatureBase* creature, int32_t index)
{
    m_target = creature;
    m_targetIndex = index;
    if (creature != nullptr)
    {
        AimAtTarget();
        return;
    }
    // Taken from the logic's present orientation, not from m_startOrientation, so a missile that
    // has already turned keeps its current heading.
    static_cast<ovProjectileLogicHoming*>(m_logic)->SetTarget(m_logic->GetOrientation().TransformVector(mlVectorX),
                                                              false);
}

bool ovQuinHomingProjectile::Update(float dt)
{
    // A creature that died may be reused for another: it is dropped, and the logic keeps its last
    // point.
    if (m_target != nullptr && !m_target->IsAlive())
        m_target = nullptr;
    // A target dropped just above skips this, which leaves the logic with the point from the last
    // aim.
    if (m_target != nullptr)
        AimAtTarget();
    return ovProjectileBase::Update(dt);
}

void ovQuinHomingProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // Three separate draws, one for each axis, are multiplied onto the identity, so the circle's
    // tilt varies from hit to hit and does not follow the event's direction.
    mlQuaternion q = mlQuaternionIdentity;
    q = q * mlQuaternion(mlVectorX, HomingImpactDegrees());
    q = q * mlQuaternion(mlVectorY, HomingImpactDegrees());
    q = q * mlQuaternion(mlVectorZ, HomingImpactDegrees());
    ovLevelManager::TraceOnScreen("ovQuinHomingProjectile", "a creature impact", event.m_position);
    ovStartBehaviour<ovParticleEmitterBehaviour_QuinHomingCreatureImpact>(E::EventType_QuinHomingCreatureImpact,
                                                                          event.m_position, 2.0f);
    // The two colours differ in the top byte alone, 0x80 inside against 0x00 outside, with the
    // same three lower bytes.
    ovGeometryCircleSparkle::Occur(event.m_position, q, s_circleStateBlock, nullptr, 2.0f, 0.5f, 0.0f, 0.0f, 0.8f,
                                   c_circleInnerColour, c_circleOuterColour, 30, c_catmullRomLinear, 0.0f, 0);
}

void ovQuinHomingProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // Traced before the level test, so impacts of levels that show nothing here still appear in
    // the trace.
    ovLevelManager::TraceOnScreen("ovQuinHomingProjectile", "a world impact", event.m_position);
    if (event.m_level != 0 && event.m_level != 1)
        return;
    // This turn takes X onto the wall's normal, so the ring's own X axis points out of the wall.
    const mlQuaternion facing = mlQuaternionFromVectorRotation(mlVectorX, event.m_normal);
    ovParticleRingSparkle::Occur(event.m_position, facing, s_creatureImpactStateBlock, nullptr, 0.8f, 0.4f, 0.0f, 30,
                                 0.2f, 0.4f, 1);
    // The normal is stretched by 5: a wall facing (0, 1, 0) hands the behaviour (0, 5, 0).
    ovStartBehaviour<ovParticleEmitterBehaviour_QuinHomingWorldImpact>(E::EventType_QuinHomingWorldImpact,
                                                                       event.m_position, event.m_normal * 5.0f);
}
