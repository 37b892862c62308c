/*
 * Throws, flies and bursts a creature's grenade. The weapon turns the owner's active attack and
 * the player's distance into a start position, velocity and spin, then launches the projectile
 * held by the fire request. In flight, world contacts reach the projectile through its collision
 * handler and either reflect the velocity or trigger the area effect. That effect switches on a
 * damaging sphere and counts its own time until it switches the sphere off. A projectile can carry
 * state from an earlier flight, so a launch needs Setup first and SetInitialData after it.
 */
#include "game/enemyweapons/OV_ZevodivivuGrenade.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/enemyweapons/OV_EnemySpriteTrails.h"
#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponTrailManager.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

#include <cmath>

namespace
{

constexpr float c_halfPi = 1.5707963f;

// Without a random generator the draw is 0. In a bounce the three scatter factors are then all
// 0.7, and normalising cancels them, which leaves the plain mirror direction.
float Draw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

ovOneShotSoundPlayer& OneShotPlayer()
{
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *player;
}

} // namespace

// Weapon.

ovZevodivivuGrenade::ovZevodivivuGrenade()
    : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_ZevodivivuGrenade)
{
}

ovWeaponFireRequestBase* ovZevodivivuGrenade::GetFireRequest()
{
    ovWeaponFireRequestBase* request = ovProjectileWeaponBase::GetFireRequest();
    // The flag follows the latest request: null leaves a reload pending, and a granted request
    // clears it until a throw sets it again.
    m_reloadPending = request == nullptr;
    return request;
}

ovZevodivivuGrenade::ReleaseData ovZevodivivuGrenade::GetReleaseData(ovWeaponFireRequestBase* request) const
{
    ReleaseData release;
    mlQuaternion requested = mlQuaternionIdentity;
    request->GetPositionAndOrientation(release.m_position, requested);
    // The requested orientation is read but not used. The grenade starts a quarter turn about Y,
    // and the rolling attack below reverses that turn.
    release.m_orientation = mlQuaternion(mlVectorY, c_halfPi);
    if (m_ownerCreature == nullptr)
        return release;

    const mlVector3D owner = m_ownerCreature->GetPosition();
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    const mlVector3D target = player != nullptr ? player->GetPosition() : owner;
    const mlVector3D apart(owner.x - target.x, owner.y - target.y, 0.0f);
    // Height is left out of the distance. At 15 units the factor is 0.5 + 15 / 30 = 1; with no
    // player the owner's own position stands in, giving distance 0 and factor 0.5.
    float s = SpeedFactor(apart.Magnitude());

    ovActorBase* actor = m_ownerCreature->GetActor();
    mlVector3D launch(-1.5f, 0.75f, 3.0f);
    if (actor != nullptr && actor->IsAttackActive(0))
    {
        launch = mlVector3D(8.0f, 0.0f, 4.0f);
        mlVector3D towards = owner - target;
        towards.Normalise();
        // The sight line starts at the player and runs 8 units towards the owner. When it is
        // blocked the throw goes higher and faster: at 15 units (8, 0, 4) becomes (8, 0, 4.4)
        // times 1.2, which is (9.6, 0, 5.28) in the owner's frame.
        if (!ovScriptRoutines::LineOfSight(target, target + towards * c_sightDistance, 0.0f))
        {
            launch.z *= 1.1f;
            s *= 1.2f;
        }
        if (static_cast<int>(ovMetaGameTransientData::GetSubLevel()) == c_wideThrowSubLevel)
            launch.x *= 1.1f;
    }
    else if (actor != nullptr && actor->IsAttackActive(1))
    {
        launch = mlVector3D(15.0f, 0.0f, 0.0f);
        release.m_orientation = mlQuaternion(mlVectorY, -c_halfPi);
        release.m_rolling = true;
    }
    else
    {
        // With neither attack active the distance must not matter, so the default launch keeps its
        // plain size.
        s = 1.0f;
    }
    release.m_velocity = m_ownerCreature->GetOrientation().TransformVector(launch * s);
    return release;
}

bool ovZevodivivuGrenade::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    const ReleaseData release = GetReleaseData(request);
    const float r1 = Draw();
    const float r2 = Draw();
    const float r3 = Draw();
    // The draws turn the grenade by 0 to 10 degrees about Z and by -3 to 3 degrees about X and Y;
    // three draws of 0.5 give 5, 0 and 0 degrees.
    const mlQuaternion spin = mlQuaternion(mlVectorZ, 10.0f * r1 * c_degrees) *
                              mlQuaternion(mlVectorX, (-3.0f + 6.0f * r2) * c_degrees) *
                              mlQuaternion(mlVectorY, (-3.0f + 6.0f * r3) * c_degrees);
    auto* grenade = static_cast<ovGrenadeProjectile*>(request->GetProjectile());
    if (grenade == nullptr)
        return false;
    grenade->Setup(this, release.m_position, release.m_orientation);
    // The rolling flag keeps its value from an earlier flight until this call, so a launch needs
    // it even when nothing rolls.
    grenade->SetInitialData(release.m_velocity, spin, release.m_rolling);
    m_reloadPending = true;
    // The grenade is in flight now, so the request must stop referring to it.
    request->SetProjectile(nullptr);
    return true;
}

// Splash.

ovGrenadeAreaEffect::ovGrenadeAreaEffect(ovAreaEffectProjectileBase* projectile, float radius, float duration)
    : m_radius(radius), m_duration(duration), m_projectile(projectile),
      m_splashNode(new plxCollisionNode(ovCollisionEntity::c_strAlienWeapon, mlVector3DZero, 1.0f)),
      m_splashHandler(new ovGrenadeSplashCollisionHandler)
{
    m_splashNode->SetCollisionHandler(m_splashHandler);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_splashNode, ovManagedNodeType_Weapons);
    m_splashNode->Register(ovCollisionEntity::c_strAlienWeapon);
    m_splashNode->Disable();
    m_splashNode->SetParent(nullptr);
}

ovGrenadeAreaEffect::~ovGrenadeAreaEffect()
{
    // The node goes first because it was given a pointer to the handler.
    delete m_splashNode;
    delete m_splashHandler;
}

void ovGrenadeAreaEffect::Occur(const mlVector3D& position)
{
    if (ovSparkleManager* sparkles = ovSparkleManager::GetInstance())
        sparkles->RequestSparkle(ovSparkleBase::SparkleType_GenericExplosionSparkle, position,
                                 mlQuaternionIdentity, 1.0f, nullptr);
    m_time = 0.0f;
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_splashNode, ovManagedNodeType_Weapons);
    m_splashNode->SetPosition(position);
    // The node was made with radius 1, so the scale is the splash radius itself.
    m_splashNode->SetScale(m_radius);
    m_splashNode->SetAttribute(ovProjectileBase::c_drawVolumeAttribute, false);
    // The damage is read at the moment of the burst and stored before Enable, so the sphere does
    // not become active with the data of an earlier burst.
    m_splashNode->SetUserData(m_projectile->GetWeaponDamage());
    m_splashNode->Enable();
    OneShotPlayer().PlayVoice(ovSoundList::Zevodivivu_Grenade, position, c_soundPriority);
}

bool ovGrenadeAreaEffect::Update(float dt)
{
    m_time += dt;
    // With steps of 0.1 s and a duration of 0.65 s, six updates return true and the seventh, at
    // 0.7 s, takes the sphere out.
    if (m_time <= m_duration)
        return true;
    m_splashNode->Disable();
    m_splashNode->SetParent(nullptr);
    m_splashNode->SetAttribute(ovProjectileBase::c_drawVolumeAttribute, false);
    return false;
}

// Grenade.

ovGrenadeProjectileCollisionHandler::ovGrenadeProjectileCollisionHandler(ovGrenadeProjectile* projectile)
    : ovProjectileCollisionHandler(projectile, true)
{
}

void ovGrenadeProjectileCollisionHandler::HandleWorldCollision_Internal(
    plxCollisionNode::WorldCollisionData* data)
{
    static_cast<ovGrenadeProjectile*>(m_projectile)->HandleWorldCollision(*data);
}

ovGrenadeProjectile::ovGrenadeProjectile()
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon, new ovGrenadeProjectileCollisionHandler(this));
    // GetRigidBodyLogic casts m_logic to this type without a check, so the two must change
    // together.
    m_logic = new ovRigidBodyProjectileLogic2;
    m_visual = new ovZevodivivuGrenadeVisual;
    m_damage = new ovConstantDamage;
    m_areaEffect =
        new ovGrenadeAreaEffect(this, ovGrenadeAreaEffect::c_radius, ovGrenadeAreaEffect::c_duration);
    DisableCollision();
}

ovRigidBodyProjectileLogic2* ovGrenadeProjectile::GetRigidBodyLogic() const
{
    return static_cast<ovRigidBodyProjectileLogic2*>(m_logic);
}

void ovGrenadeProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                const mlQuaternion& orientation)
{
    ovAreaEffectProjectileBase::Setup(weapon, position, orientation);
    ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance();
    m_trail =
        trails != nullptr ? trails->GetTrail(ovWeaponTrailManager::TrailType_ZevodivivuGrenade) : nullptr;
    if (m_trail != nullptr)
        m_trail->Setup(this);
}

void ovGrenadeProjectile::Cleanup()
{
    ovAreaEffectProjectileBase::Cleanup();
    // The trail fades out on its own.
    if (m_trail != nullptr)
        m_trail->Cleanup();
    // Dropping the pointer lets Cleanup run twice and keeps Update from adding points to a trail
    // that has been given up.
    m_trail = nullptr;
}

bool ovGrenadeProjectile::Update(float dt)
{
    // The base step comes first so that the trail point is the place the grenade has just reached.
    const bool running = ovAreaEffectProjectileBase::Update(dt);
    if (running && m_trail != nullptr && m_trail->IsActive())
        m_trail->AddPoint(GetPosition());
    return running;
}

void ovGrenadeProjectile::SetInitialData(const mlVector3D& velocity, const mlQuaternion& spin, bool rolling)
{
    GetRigidBodyLogic()->SetVelocity(velocity);
    GetRigidBodyLogic()->SetSpin(spin);
    m_rolling = rolling;
}

void ovGrenadeProjectile::HandleWorldCollision(const plxCollisionNode::WorldCollisionData& data)
{
    ovRigidBodyProjectileLogic2* logic = GetRigidBodyLogic();
    const mlVector3D v = logic->GetVelocity();
    mlVector3D n = data.m_normal;
    n.Normalise();
    const float h = std::sqrt(v.x * v.x + v.y * v.y);
    mlVector3D u = v;
    u.Normalise();
    const float speed = v.Magnitude();
    // The dot product is negative when flying into the surface, so this is the speed along the
    // normal. For v = (6, 0, -8) and n = (0, 0, 1) it is 8, under the limit of 50, and the grenade
    // goes on to bounce.
    if (speed * -(u * n) > c_burstSpeed)
    {
        TriggerAreaEffect(data.m_position);
        return;
    }
    const float k = logic->GetDampingConstant();
    // Mirrors the direction in the surface: (0.6, 0, -0.8) becomes (0.6, 0, 0.8). The factors of
    // 0.7 to 1.3 then scatter it, and the second Normalise keeps them from changing the speed.
    mlVector3D r = u - n * (2.0f * (u * n));
    r.x *= 0.7f + 0.6f * Draw();
    r.y *= 0.7f + 0.6f * Draw();
    r.z *= 0.7f + 0.6f * Draw();
    r.Normalise();
    // The new pace comes from the horizontal speed h alone, and z is damped once more. With h = 6,
    // k = 0.5 and factors of 1, (0.6, 0, 0.8) becomes (1.8, 0, 1.2). A grenade falling straight
    // down has h = 0, so it bursts at its first contact.
    r = r * (h * k);
    r.z *= k;
    if (std::sqrt(r.x * r.x + r.y * r.y) < c_stopSpeed)
    {
        TriggerAreaEffect(data.m_position);
        return;
    }
    if (!m_rolling)
        logic->Collide();
    logic->SetVelocity(r);
    // Two steps of travel along the new velocity carry the grenade away from the contact before
    // its next update.
    SetPosition(GetPosition() + r * (2.0f * ovGame::GetStepTime()));
    Teleport();
    OneShotPlayer().PlayVoice(ovSoundList::Gib_Aluminium, GetPosition(), c_soundPriority);
}
