/*
 * Launches rockets that are flown by forces and a drag at each step, and that can carry a spawned
 * creature until they end. The weapon finds its spawner when it gets an owner, builds its barrels
 * when it gets a node, and on firing calls the rocket's Setup and then SetVivizore, which needs
 * the launch position. The rocket goes from Flying to Falling to Idle through
 * SetLaunchCannonState, the one place that starts and stops its trails and glows. Cleanup ends the
 * flight and releases the passenger.
 */
#include "game/enemyweapons/OV_VivizoreLaunchCannon.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_AccurateRubble.h"
#include "game/enemyweapons/OV_MechAutoBlasterWeapon.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/PL_CollisionEntity.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"

#include <cmath>
#include <string>

namespace
{

using E = ovGraphicsEventsManager;

// Without a random source this is 0, the low end of each range: a glow stays at half its alpha and
// a target falls at (-20, -20).
float Draw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

const kswString c_spawnController = "SPAWN";

// A glow or flash on a free sprite; nothing when the archive has none.
ovSprite* CaptureSprite()
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    return sprites != nullptr ? sprites->CaptureSprite() : nullptr;
}

} // namespace

// Glow.

void ovSpriteBehaviour_VivizoreRocketGlow::Update()
{
    m_time += ovGame::GetStepTime();
    // The time runs on even while no sprite is bound.
    if (m_sprite == nullptr)
        return;
    const float r = Draw();
    // Scales the kept colour, not the sprite's current one, so the flicker doesn't build up
    // towards transparent. An alpha of 0.5 flickers between 0.25 and 0.5.
    m_sprite->SetColor(spColor(m_colour.r, m_colour.g, m_colour.b, m_colour.a * (0.5f + 0.5f * r)));
}

void ovSpriteBehaviour_VivizoreRocketGlow::Begin(ovSprite& sprite, const mlVector3D& position,
                                                 const spColor& colour, float size)
{
    ovSpriteBehaviour::Begin(sprite);
    m_colour = colour;
    m_time = 0.0f;
    sprite.SetPosition(position);
    sprite.SetTexture(m_texture);
    sprite.SetColor(colour);
    sprite.SetRadius(size);
    sprite.SetPixelBlend(10);
}

// Rocket.

ovVivizoreLaunchCannonProjectile::ovVivizoreLaunchCannonProjectile()
    : m_glow1(new ovSpriteBehaviour_VivizoreRocketGlow(ovEffectTexture("lensflare"))),
      m_glow2(new ovSpriteBehaviour_VivizoreRocketGlow(ovEffectTexture("lensflare"))),
      m_flash(new ovSpriteBehaviour_GenericFlash(
          ovEffectTexture("lensflare"), spColor(1.0f, 1.0f, 1.0f, 0.25f), spColor(0.5f, 1.0f, 0.5f, 0.0f),
          3.0f, 6.0f, 0.35f, ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f))
{
}

// The two glows and the flash are owned here. The trail pointers are only borrowed, and are
// dropped in SetLaunchCannonState.
ovVivizoreLaunchCannonProjectile::~ovVivizoreLaunchCannonProjectile()
{
    delete m_flash;
    delete m_glow1;
    delete m_glow2;
}

void ovVivizoreLaunchCannonProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                             const mlQuaternion& orientation)
{
    // The base comes first: the body used next and the position read by SetLaunchCannonState
    // depend on it.
    ovProjectileBase::Setup(weapon, position, orientation);
    const mlVector3D along = orientation.TransformVector(mlVectorX);
    m_physicalLogic->GetBody().SetVelocity(along * c_launchSpeed);
    const float r1 = Draw();
    const float r2 = Draw();
    // World coordinates, not an offset from the launcher. A draw of 0.75 for x gives -20 + 40 *
    // 0.75 = 10.
    m_target = mlVector3D(-c_targetSpread + 2.0f * c_targetSpread * r2,
                          -c_targetSpread + 2.0f * c_targetSpread * r1, 0.0f);
    m_flightTime = 0.0f;
    m_fallTime = 0.0f;
    ovStartBehaviour<ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke>(
        E::EventType_VivizoreRocketLaunchSmoke, position, along);
    SetLaunchCannonState(Flying);
}

// Whatever the new state, the old dressings are stopped first, so entering Flying again restarts
// them instead of doubling them.
void ovVivizoreLaunchCannonProjectile::SetLaunchCannonState(State state)
{
    ovParticleEmitterBehaviour* trails[] = {m_smokeTrail, m_ringTrail};
    for (ovParticleEmitterBehaviour* trail : trails)
    {
        if (trail != nullptr && trail->GetStem() != nullptr)
        {
            // The trail is told to stop releasing, not ended, and its pointer is dropped below so
            // that Update no longer moves it.
            trail->GetStem()->EnableRelease(false);
            trail->GetStem()->SetReleaseVelocity(mlVector3DZero);
        }
    }
    m_smokeTrail = nullptr;
    m_ringTrail = nullptr;
    // The flash is not ended here: once begun at launch it runs its own course.
    m_glow1->End();
    m_glow2->End();
    if (state == Flying)
    {
        const mlVector3D at = GetPosition();
        m_smokeTrail = ovStartBehaviour<ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail>(
            E::EventType_VivizoreRocketSmokeTrail, at);
        m_ringTrail = ovStartBehaviour<ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail>(
            E::EventType_VivizoreRocketFireyRingTrail, at);
        const spColor green(0.25f, 0.85f, 0.25f, 0.5f);
        // Each sprite is captured separately, so a short archive costs only some of the lights and
        // never the flight.
        if (ovSprite* sprite = CaptureSprite())
            m_glow1->Begin(*sprite, at, green, 3.0f);
        if (ovSprite* sprite = CaptureSprite())
            m_glow2->Begin(*sprite, at, green, 1.0f);
        if (ovSprite* sprite = CaptureSprite())
            m_flash->Begin(*sprite, at, 1.0f);
    }
    m_state = state;
}

// Uses only the horizontal part of the flight direction, so a climb or dive adds no tilt: a
// direction of (0, 1, -5) gives a quarter turn about Z.
mlQuaternion ovVivizoreLaunchCannonProjectile::UprightTurn() const
{
    const mlVector3D f = GetOrientation().TransformVector(mlVectorX);
    return mlQuaternion(mlVectorZ, std::atan2(f.y, f.x));
}

// The rocket's own clocks run on the game's step time, while dt goes only to the base. Forces and
// drag are set before the base moves the body; the passenger and dressings follow afterwards, so
// they take the new position.
bool ovVivizoreLaunchCannonProjectile::Update(float dt)
{
    const float t = ovGame::GetStepTime();
    m_flightTime += t;
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    if (m_state == Flying)
    {
        float k = m_flightTime / c_rampTime;
        k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
        // Aims above the target at first and lowers the aim over the ramp: 10 up at launch, 5 up
        // after 0.25 s, and the target itself from 0.5 s on.
        const mlVector3D aim = m_target + mlVector3D(0.0f, 0.0f, c_aimHeight * (1.0f - k));
        mlVector3D towards = aim - GetPosition();
        towards.Normalise();
        // Each axis can get up to 80, twice the steering pull of 40, so a single step may push the
        // rocket away from the target. The range is even about zero, so the steering wins over
        // many steps.
        const float jz = -c_jitter + 2.0f * c_jitter * Draw();
        const float jy = -c_jitter + 2.0f * c_jitter * Draw();
        const float jx = -c_jitter + 2.0f * c_jitter * Draw();
        body.ApplyForce(towards * c_steering + mlVector3D(jx, jy, jz));
        // The drag is applied once a step and not scaled by time, so another step rate changes the
        // flight. It takes a speed of 50 to 44 in one step.
        body.SetVelocity(body.GetVelocity() * c_flyingDrag);
    }
    else
    {
        // Multiplied by the mass so that the fall accelerates equally for any mass.
        body.ApplyForce(mlVector3D(0.0f, 0.0f, c_gravity * body.GetMass()));
        body.SetVelocity(body.GetVelocity() * c_fallingDrag);
    }
    const bool result = ovPhysicalProjectileBase::Update(dt);
    // A contact of this step may have ended the flight.
    if (m_state == Idle)
        return result;

    const mlVector3D at = GetPosition();
    ovActorBase* actor = m_vivizore != nullptr ? m_vivizore->GetActor() : nullptr;
    if (spSceneNode* node = actor != nullptr ? actor->GetNode() : nullptr)
    {
        const mlVector3D f = GetOrientation().TransformVector(mlVectorX);
        // Up crossed with forward gives a level axis to the rocket's side, so the passenger
        // tumbles along the line of flight.
        mlVector3D s = mlVectorCross(mlVectorZ, f);
        s.Normalise();
        // 6 pi radians a second is three turns a second: half a second into the flight the
        // passenger has turned one and a half times. The flight time also counts during the fall,
        // so the tumbling goes on.
        const mlQuaternion somersault(s, c_somersaultRate * m_flightTime);
        node->SetPosition(at);
        node->SetOrientation(somersault * UprightTurn());
    }
    if (m_smokeTrail != nullptr)
        m_smokeTrail->SetAttachedObjectPosition(at);
    if (m_ringTrail != nullptr)
        m_ringTrail->SetAttachedObjectPosition(at);
    ovSpriteBehaviour_VivizoreRocketGlow* glows[] = {m_glow1, m_glow2};
    for (ovSpriteBehaviour_VivizoreRocketGlow* glow : glows)
        if (glow->GetSprite() != nullptr)
            glow->GetSprite()->SetPosition(at);

    if (m_state == Flying)
    {
        const mlVector3D apart = at - m_target;
        // Squares are compared to save a root. The height counts too, so passing high over the
        // target is no arrival.
        const bool arrived = apart.MagnitudeSquared() < c_arrival * c_arrival;
        const bool passengerDead = m_vivizore != nullptr && !m_vivizore->IsAlive();
        if (m_flightTime > c_flightTime || arrived || passengerDead)
            SetLaunchCannonState(Falling);
    }
    else
    {
        // Counted from the step after the engine goes off. It ends a rocket that meets nothing
        // while falling.
        m_fallTime += t;
        if (m_fallTime > c_fallTime)
            Cleanup();
    }
    return result;
}

void ovVivizoreLaunchCannonProjectile::EnableCollision()
{
    ovPhysicalProjectileBase::EnableCollision();
    // Done after the base's call so that this setting has the last word.
    if (m_collisionEntity != nullptr)
        m_collisionEntity->SetVisibleToEntities(false);
}

void ovVivizoreLaunchCannonProjectile::Collide(plCollisionEvent&)
{
    // Contacts in flight are ignored, so the rocket may brush things on its way. Idle is ignored
    // too, so a further contact can't explode it twice.
    if (m_state == Falling)
        Cleanup();
}

void ovVivizoreLaunchCannonProjectile::SetVivizore(ovCreatureBase* creature)
{
    // The old passenger is triggered before its pointer is overwritten, since nothing here could
    // release it later. A null creature just empties the rocket.
    if (m_vivizore != nullptr)
        m_vivizore->Trigger();
    m_vivizore = creature;
    ovActorBase* actor = creature != nullptr ? creature->GetActor() : nullptr;
    if (actor == nullptr || m_physicalLogic == nullptr)
        return;
    if (spSceneNode* node = actor->GetNode())
    {
        node->SetPosition(GetPosition());
        node->SetOrientation(GetOrientation());
    }
    bkAnimationActor* animation = actor->GetActor();
    if (animation == nullptr)
        return;
    // Every controller is stopped and rewound, so no other animation plays on during the flight.
    for (int i = 0; i < animation->GetControllerCount(); ++i)
    {
        bkAnimationController* controller = animation->GetController(i);
        controller->SetPlaying(false);
        controller->SetPaused(false);
        controller->SetTime(0.0f);
    }
    if (bkAnimationController* spawn = animation->GetController(c_spawnController))
    {
        // Playing but paused holds the first frame; Cleanup only has to lift the pause for the
        // animation to run once.
        spawn->SetPlaybackType(bkAnimationPlaybackType::once);
        spawn->SetPlaying(true);
        spawn->SetPaused(true);
    }
}

void ovVivizoreLaunchCannonProjectile::Cleanup()
{
    // A rocket never launched has nothing to explode.
    if (m_state == Idle)
    {
        ovProjectileBase::Cleanup();
        return;
    }
    // Position and heading are read before the base's Cleanup, while the rocket still has its
    // flight pose.
    const mlVector3D at = GetPosition();
    const mlQuaternion upright = UprightTurn();
    // Idle is set before the rest, so another call to Cleanup takes the short way above and makes
    // no second explosion.
    SetLaunchCannonState(Idle);
    ovProjectileBase::Cleanup();
    if (m_vivizore != nullptr)
    {
        ovActorBase* actor = m_vivizore->GetActor();
        if (actor != nullptr)
        {
            bkAnimationActor* animation = actor->GetActor();
            if (bkAnimationController* spawn =
                    animation != nullptr ? animation->GetController(c_spawnController) : nullptr)
                spawn->SetPaused(false);
            // Replaces the somersault's pose, which could leave the passenger at any tilt. The
            // trigger follows once it stands upright.
            if (spSceneNode* node = actor->GetNode())
                node->SetOrientation(upright);
            kswTraceOutput(
                "ovVivizoreLaunchCannonProjectile -- sets (Marrow ID: %d) down at (%.3f, %.3f, %.3f) "
                "in step %d\n",
                static_cast<int>(m_vivizore->GetPlacementId()), at.x, at.y, at.z,
                static_cast<int>(ovGame::GetSimulationFrameCounter()));
            m_vivizore->Trigger();
        }
        // Forgotten here so that a later SetVivizore on this rocket doesn't trigger the creature
        // again.
        m_vivizore = nullptr;
    }
    ovStartBehaviour<ovParticleEmitterBehaviour_VivizoreRocketExplosion>(E::EventType_VivizoreRocketExplosion,
                                                                         at);
    const mlVector3D ground = ovCollisionManager::CalculateGroundPosition(at);
    // Only within 1 unit of the ground: ending 0.8 above gives 0.64 and throws rubble, 1.5 above
    // gives 2.25 and leaves just the explosion.
    if ((at - ground).MagnitudeSquared() < 1.0f)
    {
        ovUpwardsRubbleExplosion(ground);
        ovParticleEmitterStem* stem = nullptr;
        // The ring needs the ground's up direction, so it is taken with its stem and begun by
        // hand; when none is to be had it is left out.
        if (auto* ring = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_CircleSmokeFadeIn>(
                E::EventType_CircleSmokeFadeIn, stem))
        {
            ring->Begin(*stem, ground, mlVectorZ);
            stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.0f));
            ring->m_elapsed = 0.0f;
        }
    }
}

// Weapon.

ovVivizoreLaunchCannonWeapon::ovVivizoreLaunchCannonWeapon()
    : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_VivizoreLaunchCannon)
{
    SetFiringTraits(new ovProjectileWeaponFiringTraits);
    SetMuzzleEffect(new ovMechAutoBlasterMuzzleEffect(this));
    // The request comes with the weapon node's barrels.
    delete m_fireRequest;
    // Must be null after the delete, since SetWeaponNode resets and deletes whatever it finds
    // here.
    m_fireRequest = nullptr;
}

void ovVivizoreLaunchCannonWeapon::SetOwnerCreature(ovCreatureBase* creature)
{
    ovProjectileWeaponBase::SetOwnerCreature(creature);
    // Cleared before the early returns, so a new owner without a link never keeps the last owner's
    // spawner.
    m_spawner = nullptr;
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    const int id = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementSpawnerLink, -1) : -1;
    if (id < 0)
        return;
    // Only a spawner is kept: another creature linked there gives no Vivizores.
    ovCreatureBase* linked = ovCreatureSystem::FindCreature(id);
    // The type test is what makes the static_cast valid.
    if (linked != nullptr && *linked->GetTypeInfo() == ovCreatureSpawner::c_typeInfo)
        m_spawner = static_cast<ovCreatureSpawner*>(linked);
}

void ovVivizoreLaunchCannonWeapon::SetWeaponNode(spSceneNode* node)
{
    // The base must store the node first, because CreateFireRequest reads it. The old request is
    // reset before it is deleted.
    ovProjectileWeaponBase::SetWeaponNode(node);
    if (m_fireRequest != nullptr)
        m_fireRequest->Reset();
    delete m_fireRequest;
    m_fireRequest = CreateFireRequest();
}

// The caller owns the result.
ovWeaponFireRequestMultiBarrel* ovVivizoreLaunchCannonWeapon::CreateFireRequest()
{
    if (m_weaponNode == nullptr)
        return nullptr;
    spSceneNode* parent = m_weaponNode->GetParent() != nullptr ? m_weaponNode->GetParent() : m_weaponNode;
    std::string name = m_weaponNode->GetName();
    spSceneNode* barrels[c_barrelLetters] = {};
    int32_t count = 0;
    // Replaces the last letter of the name in turn: from "GunA" it looks for "GunA", "GunB" and so
    // on. The 32 steps run past 'Z' through the six characters after it. Gaps are closed up: with
    // only A and C present, C becomes barrel 1.
    for (int32_t letter = 0; letter < c_barrelLetters; ++letter)
    {
        if (!name.empty())
            name.back() = static_cast<char>('A' + letter);
        if (spSceneNode* barrel = parent->FindNode(name.c_str()))
            barrels[count++] = barrel;
    }
    if (count == 0)
        return nullptr;
    auto* request = new ovWeaponFireRequestMultiBarrel(this, count);
    for (int32_t i = 0; i < count; ++i)
    {
        mlTransform local;
        // The offsets are taken once, relative to the weapon node; a barrel moved against that
        // node later needs a new request.
        spSceneUtil::BuildTransform(local, barrels[i], m_weaponNode);
        request->Barrel(i).m_offset = local.GetTranslation();
        request->Barrel(i).m_orientation = local.GetRotation();
    }
    return request;
}

bool ovVivizoreLaunchCannonWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D position = mlVector3DZero;
    mlQuaternion orientation = mlQuaternionIdentity;
    request->GetPositionAndOrientation(position, orientation);
    // The cast relies on the request holding this weapon's own kind of projectile.
    auto* rocket = static_cast<ovVivizoreLaunchCannonProjectile*>(request->GetProjectile());
    if (rocket == nullptr)
        return false;
    rocket->Setup(this, position, orientation);
    // ForceSpawn's result is passed on unchecked because SetVivizore accepts null: the rocket then
    // flies empty.
    if (m_spawner != nullptr)
        rocket->SetVivizore(m_spawner->ForceSpawn(c_teleportInType));
    if (m_firingTraits != nullptr)
        m_firingTraits->FireWeapon();
    // The rocket now flies on its own; clearing the slot keeps the request from handing it out
    // again.
    request->SetProjectile(nullptr);
    return true;
}
