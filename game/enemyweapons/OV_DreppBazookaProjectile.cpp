/*
 * Fires an enemy beam as a single trace rather than a moving shot. Setup places the follow logic,
 * traces for an entity and then for a wall, and parks the collision sphere at the end point.
 * Contacts of that sphere reach the handler, which builds an impact event and passes it to the
 * projectile's triggers, while Update counts down the sphere's short life. The two state blocks
 * are shared by the live bazookas through one count.
 */
#include "game/enemyweapons/OV_DreppBazookaProjectile.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "support/KSW_Fatal.h"
#include "support/UT_CatmullRomSpline1D.h"

namespace
{

using E = ovGraphicsEventsManager;

// Serves both the wall hit in Setup and the creature impact sound, so the two share one voice and
// one priority.
void PlayHit(const mlVector3D& position)
{
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    player->PlayVoice(ovSoundList::Drepp_Attack_Hit, position, ovDreppBazookaProjectile::c_soundPriority);
}

constexpr uint32_t Packed(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    // Alpha takes the top byte: Packed(255, 192, 64, 64) is 0xFFC04040. Nothing is masked, so each
    // argument must stay within 0 to 255 or it spills into the byte above.
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

bool ovEnemyContactCounts(uint32_t type)
{
    // The incidental type is matched as a whole value, before the mask test gets a say.
    if (type == static_cast<uint32_t>(ovDreppBazookaProjectileCollisionHandler::c_incidentalType))
        return false;
    // One set bit of the ignored mask is enough to refuse a type. The hit without a node is
    // compared exactly, so it passes whatever bits it shares with the mask.
    return (type & ovProjectileCollisionHandler::c_ignoredTypes) == 0 ||
           type == ovProjectileCollisionHandler::c_hitWithoutNodeType;
}

ovImpactEffectBase::ImpactEvent ovObjectImpactEvent(const ovProjectileBase& projectile,
                                                    const plxCollisionNode::ObjectCollisionData& data)
{
    const uint32_t type = static_cast<uint32_t>(data.m_otherType);
    ovImpactEffectBase::ImpactEvent event;
    event.m_position = data.m_position;
    event.m_normal = data.m_normal;
    // The projectile's own x axis is its flight direction, here turned into world space.
    event.m_direction = projectile.GetOrientation().TransformVector(mlVectorX);
    event.m_level = projectile.GetProjectileLevel();
    event.m_collisionType = type;
    auto* creature = static_cast<ovCreatureBase*>(data.m_otherUserData);
    // The user data is followed only past this test, and the cast is unchecked, so for these types
    // it must point to a creature. Otherwise the event's node fields stay as they were
    // constructed.
    if (creature != nullptr && type != ovProjectileCollisionHandler::c_hitWithoutNodeType)
    {
        event.m_hitNode = creature->GetNode();
        if (const ovActorBase* actor = creature->GetActor())
            event.m_hitCollisionNode = actor->GetCollisionNode();
    }
    return event;
}

// Handler.

void ovDreppBazookaProjectileCollisionHandler::HandleWorldCollision_Internal(
    plxCollisionNode::WorldCollisionData* data)
{
    ovImpactEffectBase::ImpactEvent event;
    // The impact point is lifted off the surface along its normal. The projectile is moved to that
    // same point before the trigger runs, so projectile and event agree on the position.
    event.m_position = data->m_position + data->m_normal * c_surfaceOffset;
    event.m_normal = data->m_normal;
    event.m_direction = Direction();
    event.m_level = m_projectile->GetProjectileLevel();
    event.m_surfaceFlags = static_cast<uint32_t>(data->m_surfaceType);
    MoveProjectileTo(event.m_position);
    m_projectile->TriggerWorldImpactEffect(event);
}

void ovDreppBazookaProjectileCollisionHandler::HandleObjectCollision_Internal(
    plxCollisionNode::ObjectCollisionData* data)
{
    const ovWeaponBase* weapon = m_projectile->GetOwnerWeapon();
    // The firer is recognised by comparing pointers, before the type filter. A projectile without
    // a weapon has no firer to exclude.
    if (weapon != nullptr &&
        weapon->GetOwnerCreature() == static_cast<ovCreatureBase*>(data->m_otherUserData))
        return;
    if (!ovEnemyContactCounts(static_cast<uint32_t>(data->m_otherType)))
        return;
    m_projectile->TriggerCreatureImpactEffect(ovObjectImpactEvent(*m_projectile, *data));
}

// Projectile.

ovGenericInterfaceReduced_RenderStateBlock* ovDreppBazookaProjectile::m_circleStateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovDreppBazookaProjectile::m_sparkleStateBlock = nullptr;
int32_t ovDreppBazookaProjectile::s_liveCount = 0;

ovDreppBazookaProjectile::ovDreppBazookaProjectile()
{
    ++s_liveCount;
    // The pointers themselves are tested, not the count, so a block is built when there is none,
    // including after the last bazooka freed the previous pair.
    if (m_circleStateBlock == nullptr)
        m_circleStateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(nullptr);
    if (m_sparkleStateBlock == nullptr)
        m_sparkleStateBlock =
            ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture("dispersal_sprite"));
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon,
                        new ovDreppBazookaProjectileCollisionHandler(this));
    // Collision stays off until Setup has put the sphere at a beam's end.
    DisableCollision();
    m_logic = new ovProjectileLogicFollowNode;
    m_damage = new ovConstantDamage;
}

ovDreppBazookaProjectile::~ovDreppBazookaProjectile()
{
    // With two bazookas alive the first destructor lowers the count to 1 and returns; the second
    // reaches 0 and frees the blocks. Clearing the pointers lets a later constructor build them
    // again.
    if (--s_liveCount > 0)
        return;
    delete m_circleStateBlock;
    m_circleStateBlock = nullptr;
    delete m_sparkleStateBlock;
    m_sparkleStateBlock = nullptr;
}

ovProjectileLogicFollowNode* ovDreppBazookaProjectile::FollowLogic() const
{
    // The cast holds because the constructor installs this kind of logic; another kind in m_logic
    // would break it.
    return static_cast<ovProjectileLogicFollowNode*>(m_logic);
}

float ovDreppBazookaProjectile::GetRange() const
{
    // The range comes from the logic's record; without one the default of 100 applies.
    const auto* record = static_cast<const ovProjectileLogicFollowNodeStaticData*>(m_logic->GetStaticData());
    return record != nullptr ? record->m_range : c_defaultRange;
}

void ovDreppBazookaProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                     const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    // The sphere goes straight to the beam's end, not through the beam.
    DisableCollision();
    FollowLogic()->SetNode(weapon != nullptr ? weapon->GetWeaponNode() : nullptr);
    m_updatesLeft = c_updates;

    // Start and aim are read back from the logic, so the base Setup must already have run.
    const mlVector3D start = m_logic->GetPosition();
    const mlVector3D along = m_logic->GetOrientation().TransformVector(mlVectorX);
    mlVector3D end = start + along * GetRange();
    plCollisionEntity* entity = nullptr;
    mlVector3D hit = end;
    // The wall trace runs only if this one finds no entity. An entity hit stays silent here, as
    // its sound comes with the sphere's contact.
    plCollisionManager::TestRay(entity, hit, start, end, c_entityMask, nullptr);
    plSceneIntersectionResult wall;
    if (entity != nullptr)
    {
        end = hit;
    }
    else if (plCollisionScene::GetIntersection(
                 wall, start, end, static_cast<plCollisionScene::plCollisionSceneType>(c_sceneMask)))
    {
        end = wall.m_position;
        PlayHit(end);
    }
    // The end is rebuilt from the length along the aim: a wall found 12 units out gives a length
    // of 12 and an end at start + along * 12. With nothing hit, the length is the full range.
    m_beamLength = (end - start).Magnitude();
    m_beamStart = start;
    m_beamEnd = start + along * m_beamLength;

    ovParticleEmitterStem* stem = nullptr;
    if (auto* dispersal = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_DreppBeamDispersal>(
            E::EventType_DreppBeamDispersal, stem))
    {
        // Both ends are written before Begin, so the behaviour already holds this shot's beam when
        // it starts.
        dispersal->m_beamStart = m_beamStart;
        dispersal->m_beamEnd = m_beamEnd;
        dispersal->Begin(*stem, m_beamStart, c_sphereRadius, c_dispersalCount);
    }
    if (m_collisionNode != nullptr)
    {
        m_collisionNode->SetPosition(m_beamEnd);
        // The scale is wanted radius over node radius: 0.3 / 0.1 makes the node three times its
        // size.
        m_collisionNode->SetScale(c_sphereRadius / c_nodeRadius);
        m_collisionNode->SetUserData(m_damage);
    }
    // Switched on last, once position, scale and damage are those of this shot; earlier, the node
    // could collide where the previous beam left it.
    EnableCollision();
}

bool ovDreppBazookaProjectile::Update(float dt)
{
    m_logic->Update(dt);
    if (!m_logic->IsActive())
        return false;
    // Life is counted in calls, not in seconds: 2 becomes 1 and returns true, 1 becomes 0 and
    // returns false. The exact comparison works because the steps are whole numbers, and the
    // caller must stop at the first false, since a further call would give -1.
    m_updatesLeft -= 1.0f;
    return m_updatesLeft != 0.0f;
}

void ovDreppBazookaProjectile::TriggerCreatureImpactSound(const ovImpactEffectBase::ImpactEvent& event)
{
    PlayHit(event.m_position);
}

void ovDreppBazookaProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovStartBehaviour<ovParticleEmitterBehaviour_DreppBazookaCreatureImpact>(
        E::EventType_DreppBazookaCreatureImpact, event.m_position, event.m_normal);
}

void ovDreppBazookaProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // Turns the circle's z axis onto the beam's direction.
    const mlQuaternion along = mlQuaternionFromVectorRotation(mlVectorZ, event.m_direction);
    ovGeometryCircleSparkle::Occur(event.m_position, along, m_circleStateBlock, nullptr, 2.0f, 4.0f, 0.0f,
                                   0.0f, 0.5f, Packed(0, 192, 64, 64), Packed(255, 192, 64, 64), 30,
                                   c_catmullRomLinear, 0.0f, 0);
    ovStartBehaviour<ovParticleEmitterBehaviour_DreppBazookaCreatureImpact>(
        E::EventType_DreppBazookaCreatureImpact, event.m_position, event.m_normal);
    ovQuinZidoderImpactSparkle::Occur(event.m_position, mlQuaternionIdentity, nullptr, m_sparkleStateBlock,
                                      0.25f, 1.0f, 0.0f);
}
