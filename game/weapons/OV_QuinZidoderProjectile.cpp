/*
 * Flies the charged homing shot and creates the weapons and pooled shots of its manager. Setup
 * borrows a trail and launches, SetTarget aims the homing logic, and SetScalar spreads the charge
 * to the visual, the trail and the damage model. Update aims again at a living target before the
 * base moves the shot, then feeds the trail and sheds dust; Cleanup hands the trail back. The
 * creature impact draws with two state blocks that all projectile objects share and a count keeps
 * alive.
 */
#include "game/weapons/OV_QuinZidoderProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/player/OV_PlayerZidoderWeapon.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "render/scene/SP_SceneUtil.h"

namespace
{

using E = ovGraphicsEventsManager;

// Alpha knots over a trail point's freshness: none exceeds 0.2 until the last two, which are 1, so
// only the freshest stretch shows strongly.
constexpr float c_alphaKnots[10] = {0.0f, 0.0f, 0.05f, 0.1f, 0.1f, 0.15f, 0.2f, 0.2f, 1.0f, 1.0f};
constexpr int32_t c_trailPoints = 50;
constexpr float c_trailAge = 0.8f;

} // namespace

// Visual.

bool ovQuinZidoderVisualTraits::Serialise(hrSerialiser& s)
{
    // The calls below are chained, so the first that fails skips the rest and later radii keep
    // their values. The chain's result is discarded: a record that fails to read still returns
    // true.
    if (!s.Good())
        return false;
    (void)(ovWeaponRecord::Begin(s, "QuinZidoderBlock") && ovWeaponRecord::Value(s, "ZidoderMinRadius:", m_minRadius) &&
           ovWeaponRecord::Value(s, "ZidoderMaxRadius:", m_maxRadius) && ovWeaponRecord::End(s));
    return true;
}

ovQuinZidoderStaticData::ovQuinZidoderStaticData()
    : m_stateBlock(
          ovWeaponVisualUtility::BuildAdditiveStateBlock(ovArchiveTexture("/weapons/QuinZidoder/Zidoder_head_sprite")))
{
}

ovQuinZidoderStaticData::~ovQuinZidoderStaticData()
{
    // The block belongs to this record; visuals only borrow it while drawing.
    delete m_stateBlock;
}

float ovQuinZidoderVisual::GetSize() const
{
    // Stands in when no static record is attached, so a size can be asked for at any time.
    static const ovQuinZidoderVisualTraits c_defaults;
    const ovQuinZidoderVisualTraits& traits =
        m_staticData != nullptr ? static_cast<const ovQuinZidoderStaticData*>(m_staticData)->m_traits : c_defaults;
    // Linear in the charge: with radii 0.25 and 0.5, a charge of 0.4 gives 0.25 + 0.4 * 0.25 =
    // 0.35. The charge is not clamped here.
    return traits.m_minRadius + m_scalar * (traits.m_maxRadius - traits.m_minRadius);
}

void ovQuinZidoderVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    // Unlike GetSize, drawing needs the static record attached, because the state block lives in
    // it.
    const auto* data = static_cast<const ovQuinZidoderStaticData*>(m_staticData);
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(data->m_stateBlock, 1.0f, 0.0f);
    stream.AddNativeColor(position, GetSize(), c_white, 0xFFFFFFFFu);
}

void ovQuinZidoderVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    // Follows the charge held at the time of the call, so a later SetScalar does not change a
    // radius already handed out.
    radius = 0.5f * GetSize();
}

// Trail.

const utCatmullRomSpline1D ovQuinZidoderTrail::c_alphaSpline{10, c_alphaKnots};

ovQuinZidoderTrail::ovQuinZidoderTrail() : ovSpriteTrail(c_trailPoints, c_trailAge)
{
    m_stateBlock =
        ovWeaponVisualUtility::BuildAdditiveStateBlock(ovArchiveTexture("/weapons/QuinZidoder/Zidoder_blue_trail"));
    m_tailSize = 0.1f;
    // Only a starting value: the projectile's SizeTrail overwrites it for each shot that borrows
    // the trail.
    m_headSize = 0.1f;
    m_subdivisions = 20;
}

// Projectile.

ovGenericInterfaceReduced_RenderStateBlock* ovQuinZidoderProjectile::s_circleStateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovQuinZidoderProjectile::s_sparkleStateBlock = nullptr;
// Counts constructed projectiles, not shots in flight: an idle one in the pool still holds the
// shared blocks.
int32_t ovQuinZidoderProjectile::s_liveCount = 0;

ovQuinZidoderProjectile::ovQuinZidoderProjectile()
{
    if (s_liveCount++ == 0)
    {
        s_circleStateBlock =
            ovWeaponVisualUtility::BuildAdditiveStateBlock(ovArchiveTexture("/weapons/QuinZidoder/blastwave"));
        s_sparkleStateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(
            ovArchiveTexture("/weapons/QuinZidoder/zidoder_head_sprite"));
    }
    CreateCollisionData(ovCollisionEntity::c_strPlayerWeapon);
    // The concrete types of these three parts matter: SetTarget, SetScalar, SizeTrail and
    // GetScalar reach them through unchecked static casts, so a replacement must derive from the
    // type cast to.
    m_logic = new ovProjectileLogicQuinZidoderHoming;
    m_visual = new ovQuinZidoderVisual;
    m_damage = new ovScalarDamage;
    DisableCollision();
}

ovQuinZidoderProjectile::~ovQuinZidoderProjectile()
{
    if (--s_liveCount != 0)
        return;
    delete s_circleStateBlock;
    delete s_sparkleStateBlock;
    // Cleared so that no stale pointer remains; the next projectile constructed finds the count at
    // zero and builds both blocks again.
    s_circleStateBlock = nullptr;
    s_sparkleStateBlock = nullptr;
}

float ovQuinZidoderProjectile::GetScalar() const
{
    return static_cast<const ovQuinZidoderVisual*>(m_visual)->GetScalar();
}

void ovQuinZidoderProjectile::SizeTrail()
{
    // A quarter of the head size: a full charge with the default radii gives 0.5 / 4 = 0.125. A
    // shot without a trail skips this.
    if (m_trail != nullptr)
        static_cast<ovSpriteTrail*>(m_trail)->m_headSize = static_cast<const ovQuinZidoderVisual*>(m_visual)->GetSize() / 4.0f;
}

void ovQuinZidoderProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    // Kept for SetTarget, which falls back on it when there is no weapon node. Setup sets neither
    // target nor charge, so those come from SetTarget and SetScalar.
    m_launchOrientation = orientation;
    ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance();
    m_trail = trails != nullptr ? trails->GetTrail(ovWeaponTrailManager::TrailType_QuinZidoder) : nullptr;
    if (m_trail != nullptr)
    {
        m_trail->Setup(this);
        // Uses the charge the visual holds at this moment; SetScalar sizes the trail again when
        // the charge changes.
        SizeTrail();
    }
    ovProjectileBase::Setup(weapon, position, orientation);
}

void ovQuinZidoderProjectile::Cleanup()
{
    // The trail fades out on its own.
    if (m_trail != nullptr)
        m_trail->Cleanup();
    // Dropping the pointer keeps this object from feeding or resizing a trail that it has given
    // back.
    m_trail = nullptr;
    ovProjectileBase::Cleanup();
}

void ovQuinZidoderProjectile::SetScalar(float scalar)
{
    // The visual must take the charge first, since SizeTrail reads the new head size from it.
    static_cast<ovQuinZidoderVisual*>(m_visual)->SetScalar(scalar);
    SizeTrail();
    static_cast<ovScalarDamage*>(m_damage)->SetScalar(scalar);
}

void ovQuinZidoderProjectile::AimAtTarget()
{
    mlVector3D point;
    // If the creature gives no position for this target index, its own position is used instead.
    if (!m_target->GetTargetPosition(m_targetIndex, point))
        point = m_target->GetPosition();
    static_cast<ovProjectileLogicHoming*>(m_logic)->SetTarget(point, true);
}

void ovQuinZidoderProjectile::SetTarget(ovCreatureBase* creature, int32_t targetPointIndex)
{
    m_target = creature;
    m_targetIndex = targetPointIndex;
    if (creature != nullptr)
    {
        AimAtTarget();
        return;
    }
    // Without a creature the shot follows the X axis of the weapon node's world orientation, or of
    // the launch orientation if there is no node. The false flag goes with a direction, where
    // AimAtTarget passes true with a point.
    const spSceneNode* node = m_ownerWeapon != nullptr ? m_ownerWeapon->GetWeaponNode() : nullptr;
    const mlQuaternion forward = node != nullptr ? spSceneUtil::GetWorldSpaceOrientation(node) : m_launchOrientation;
    static_cast<ovProjectileLogicHoming*>(m_logic)->SetTarget(forward.TransformVector(mlVectorX), false);
}

bool ovQuinZidoderProjectile::Update(float dt)
{
    // A dead creature may be reused for another: the logic keeps the last point.
    if (m_target != nullptr && !m_target->IsAlive())
        m_target = nullptr;
    // Aiming comes before the base's step so that the step already steers towards this frame's
    // point.
    if (m_target != nullptr)
        AimAtTarget();
    const bool flying = ovProjectileBase::Update(dt);
    if (m_trail != nullptr && m_trail->IsActive())
        m_trail->AddPoint(GetPosition());
    // The dust starts whatever the base's step returned, at the logic's position and thrown along
    // its negative X axis, against the direction of flight.
    ovStartBehaviour<ovParticleEmitterBehaviour_QuinZidoderDust>(
        E::EventType_QuinZidoderDust, m_logic->GetPosition(),
        m_logic->GetOrientation().TransformVector(mlVector3D(-1.0f, 0.0f, 0.0f)));
    return flying;
}

void ovQuinZidoderProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // Turns the circle's Z axis onto the impact direction.
    const mlQuaternion facing = mlQuaternionFromVectorRotation(mlVectorZ, event.m_direction);
    ovGeometryCircleSparkle::Occur(event.m_position, facing, s_circleStateBlock, nullptr, 2.0f, 4.0f, 0.0f, 0.0f, 0.3f,
                                   0x00FFFFFFu, 0xFFFFFFFFu, 30, c_catmullRomLinear, 6.0f, 0);
    ovQuinZidoderImpactSparkle::Occur(event.m_position, mlQuaternionIdentity, nullptr, s_sparkleStateBlock, 0.35f,
                                      2.0f, 0.0f);
    ovStartBehaviour<ovParticleEmitterBehaviour_QuinZidoderCreatureImpact>(E::EventType_QuinZidoderCreatureImpact,
                                                                           event.m_position, 6.0f);
}

void ovQuinZidoderProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // Takes the surface normal rather than the impact direction, and needs none of the shared
    // state blocks.
    ovStartBehaviour<ovParticleEmitterBehaviour_QuinZidoderWorldImpact>(E::EventType_QuinZidoderWorldImpact,
                                                                        event.m_position, event.m_normal, 3.0f);
}

// Manager.

void ovWeaponPlayerZidoderManager::Startup(const ovWeaponSystem::ManagerStartupDetails* details)
{
    // One trail is stored per projectile, so each pooled shot can hold its own. Null details ask
    // for no trails, which the shots cope with by testing m_trail before using it.
    ovProjectileWeaponManagerBase::Startup(details);
    if (ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance())
        trails->InitialiseTrailStore(ovWeaponTrailManager::TrailType_QuinZidoder,
                                     details != nullptr ? details->m_projectileCount : 0);
}

ovWeaponBase* ovWeaponPlayerZidoderManager::WeaponCreationMethod()
{
    return new ovPlayerZidoderWeapon;
}

ovProjectileBase* ovWeaponPlayerZidoderManager::ProjectileCreationMethod()
{
    return new ovQuinZidoderProjectile;
}
