// The Mech's damage by part, its pick-ups, its part explosions and its long death.

#include "game/actors/kinds/OV_ActorMech.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_StaticLightning.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"
#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"
#include "support/UT_CosWave.h"

#include <cmath>

namespace
{

// The other party's collision-type bits: the playable character's body and the player's weapons.
constexpr uint32_t c_damageAgentBit = 0x2;
// Tested on the other party's type before its user data is cast to ovWeaponDamageBase, so a
// contact without this bit never reaches that cast.
constexpr uint32_t c_damagePlayerWeaponBit = 0x8;
constexpr ovSoundList::soundPriority c_damageLoudPriority = 4;
constexpr ovSoundList::soundPriority c_damagePriority = 5;
// Cleared on the forearm and launcher nodes when they are lost; the upper arms use c_damageArmFlag
// instead.
constexpr uint32_t c_damageShownFlag = 0x2;
constexpr uint32_t c_damageArmFlag = 0x1;
constexpr ovAlienExplosionType c_partExplosion = static_cast<ovAlienExplosionType>(8);
constexpr ovAlienExplosionType c_finalExplosionType = static_cast<ovAlienExplosionType>(7);
constexpr auto c_damageSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(23);
constexpr auto c_partGibSet = static_cast<ovCharacterGibSetType>(9);
constexpr auto c_finalGibSet = static_cast<ovCharacterGibSetType>(7);
const char* const c_mechDeadEvent = "MechDeadEvent";

// Requires the one-shot sound player to exist: without it this is a fatal error, not a skipped
// sound.
void PlayDamageSound(ovSoundList::soundIDlist id, const mlVector3D& at, ovSoundList::soundPriority priority)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(id, at, priority);
}

// A free behaviour of the event and a stem for it, or null (the effect is skipped).
template <class Behaviour>
Behaviour* FreeBehaviour(ovGraphicsEventsManager::EventType event, ovParticleEmitterStem*& stem)
{
    auto* behaviour = static_cast<Behaviour*>(ovGraphicsEventsManager::GetBehaviour(event));
    ovParticleGroupArchive* stems = ovParticleGroupArchive::s_instance;
    if (behaviour == nullptr || stems == nullptr)
        return nullptr;
    // The stem is written even when the search fails, so callers may use it only if the returned
    // behaviour is not null.
    stem = stems->FindStem(behaviour->Request());
    return stem != nullptr ? behaviour : nullptr;
}

// A uniform draw in [a, b].
float MechUniform(shRandom& random, float a, float b)
{
    return random.GetFloat(a, b);
}

// The draws go through named locals because the order in which constructor arguments are evaluated
// is not fixed, and the random sequence would depend on it. The point lies in a cube and its
// length varies, so callers normalise it.
mlVector3D UniformCube(shRandom& random)
{
    const float x = MechUniform(random, -1.0f, 1.0f);
    const float y = MechUniform(random, -1.0f, 1.0f);
    const float z = MechUniform(random, -1.0f, 1.0f);
    return mlVector3D(x, y, z);
}

} // namespace

// Sorts a contact by which of the Mech's own boxes was touched. The legs' box deals with the
// playable character and returns; for the other boxes the part takes its damage first, then the
// creature gets the same contact.
void ovActorMech::HandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    const auto otherType = static_cast<uint32_t>(data->m_otherType);
    if (data->m_node == m_partBoxes[PartBox_Legs])
    {
        // The legs' box keeps its contacts: it only knocks the playable character back.
        auto* other = static_cast<ovCreatureBase*>(data->m_otherUserData);
        // The type bit and the null test come first, then the exact type is compared, because the
        // cast to ovPlayerCreature below has no check of its own.
        if ((otherType & c_damageAgentBit) != 0 && other != nullptr &&
            *other->GetTypeInfo() == ovPlayerCreature::c_typeInfo)
        {
            auto* player = static_cast<ovPlayerCreature*>(other);
            // ChargingMode holds m_moving true only during its own update, so a contact outside it
            // finds a charging Mech with m_charging alone and a walking one with m_moving alone.
            if (m_charging)
                player->SET_ModeWeaponHit(nullptr, 1.0f);
            if (m_moving)
                player->SET_ModeWeaponHit(nullptr, 0.0f);
        }
        return;
    }

    // From here each link may be null: no weapon bit, no owner weapon or no owner creature all end
    // in a null owner, and the contact does no damage.
    auto* damage = (otherType & c_damagePlayerWeaponBit) != 0 ? static_cast<ovWeaponDamageBase*>(data->m_otherUserData)
                                                             : nullptr;
    ovWeaponBase* weapon = damage != nullptr ? damage->GetOwnerWeapon() : nullptr;
    ovCreatureBase* owner = weapon != nullptr ? weapon->GetOwnerCreature() : nullptr;
    // Only weapons owned by the player's creature count. The health test shuts this block once the
    // Mech is dying, so a later contact cannot start DeathMode again.
    if (owner != nullptr && owner == ovScriptRoutines::GetPlayerAsCreatureBase() && m_health > 0.0f)
    {
        const float points = damage->GetDamage(ovWeaponDamageQuery{GetPosition(), m_creature});
        int32_t flash1 = 0;
        int32_t flash2 = 0;
        if (data->m_node == m_partBoxes[PartBox_RArm] || data->m_node == m_partBoxes[PartBox_LArm])
        {
            const bool left = data->m_node == m_partBoxes[PartBox_LArm];
            // m_partHealth holds the left arm at 0, the right arm at 1 and the backpack at 2.
            float& health = m_partHealth[left ? 0 : 1];
            health -= points;
            TraceHit(left ? "left arm" : "right arm", points, health);
            // With 5 points left and a hit of 8, health becomes -3, is set to 0 and the arm
            // breaks. With a hit of 3, 2 points stay and the contact only throws sparks.
            if (health <= 0.0f)
            {
                health = 0.0f;
                // A second contact in the same step breaks nothing twice.
                if (left ? m_leftArmAlive : m_rightArmAlive)
                    BreakArm(left);
            }
            else
                HitSparks(data->m_position);
            flash1 = m_flashPartitions[left ? Flash_LForeArm : Flash_RForeArm];
        }
        else if (data->m_node == m_partBoxes[PartBox_LLauncher] || data->m_node == m_partBoxes[PartBox_RLauncher])
        {
            // Both launcher boxes draw on the same pool, so hits on either side add up and the two
            // launchers are lost together.
            m_partHealth[2] -= points;
            TraceHit("backpack", points, m_partHealth[2]);
            if (m_partHealth[2] <= 0.0f)
            {
                m_partHealth[2] = 0.0f;
                if (m_backpackAlive)
                    BreakBackpack();
            }
            else
                HitSparks(data->m_position);
            flash1 = m_flashPartitions[Flash_RLauncher];
            flash2 = m_flashPartitions[Flash_LLauncher];
        }
        // Checked after the part's own loss has been handled, so the hit that breaks the last part
        // also starts the death in the same call.
        if (!AnyPartAlive())
        {
            kswTraceOutput("ovActorMech -- (Marrow ID: %d) dies in step %d\n", MarrowId(),
                           static_cast<int>(ovGame::GetSimulationFrameCounter()));
            // Zero health is what closes the damage block to the remaining contacts.
            m_health = 0.0f;
            SetMechMode(&ovActorMech::DeathMode);
            PlayDamageSound(ovSoundList::Mech_Explosion, GetPosition(), c_damageLoudPriority);
            PlayDamageSound(ovSoundList::Mech_Stomp, GetPosition(), c_damagePriority);
        }
        // Zero means there is no partition to flash. An arm fills only flash1; a backpack hit
        // fills both, so both launchers flash whichever one was struck.
        if (m_surfaceAnimation != nullptr && flash1 != 0)
        {
            m_surfaceAnimation->FlashNow(flash1);
            if (flash2 != 0)
                m_surfaceAnimation->FlashNow(flash2);
        }
    }
    // Also reached by contacts that did no damage, but not by those of the legs' box, which
    // returned above.
    if (m_creature != nullptr)
        m_creature->HandleObjectCollision(data);
}

// Gives -1 when no creature is attached, so the trace lines can be written at any stage.
int ovActorMech::MarrowId() const
{
    return m_creature != nullptr ? static_cast<int>(m_creature->GetPlacementId()) : -1;
}

// The remainder is clamped only for the printed text; the caller sets the stored health to zero
// itself.
void ovActorMech::TraceHit(const char* part, float points, float left) const
{
    kswTraceOutput("ovActorMech -- (Marrow ID: %d) is hit on its %s for %.1f points in step %d, %.1f of it left\n",
                   MarrowId(), part, points, static_cast<int>(ovGame::GetSimulationFrameCounter()),
                   left > 0.0f ? left : 0.0f);
}

// Disables the arm's box, hides the forearm and swaps the whole upper arm for its broken node. The
// caller must check that the arm is still alive, as nothing here stops a second explosion.
void ovActorMech::BreakArm(bool left)
{
    m_partBoxes[left ? PartBox_LArm : PartBox_RArm]->Disable();
    m_partNodes[left ? PartNode_LForeArm : PartNode_RForeArm]->SetAttribute(c_damageShownFlag, false);
    m_partNodes[left ? PartNode_LUpperArm : PartNode_RUpperArm]->SetAttribute(c_damageArmFlag, false);
    m_partNodes[left ? PartNode_LUpperArmBroken : PartNode_RUpperArmBroken]->SetAttribute(c_damageArmFlag, true);
    (left ? m_leftArmAlive : m_rightArmAlive) = false;
    kswTraceOutput("ovActorMech -- (Marrow ID: %d) loses its %s in step %d\n", MarrowId(), left ? "left arm" : "right arm",
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    WeaponExplosion(*m_partNodes[left ? PartNode_LUpperArm : PartNode_RUpperArm]);
}

// Takes both launchers at once, with one explosion and one sound for each. It also restarts the
// pick-up count, setting the next threshold one interval below the present health.
void ovActorMech::BreakBackpack()
{
    m_partBoxes[PartBox_LLauncher]->Disable();
    m_partBoxes[PartBox_RLauncher]->Disable();
    m_partNodes[PartNode_LLauncher]->SetAttribute(c_damageShownFlag, false);
    m_partNodes[PartNode_RLauncher]->SetAttribute(c_damageShownFlag, false);
    m_backpackAlive = false;
    kswTraceOutput("ovActorMech -- (Marrow ID: %d) loses its backpack in step %d\n", MarrowId(),
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    WeaponExplosion(*m_partNodes[PartNode_LLauncher]);
    WeaponExplosion(*m_partNodes[PartNode_RLauncher]);
    // Health still holds the last update's value.
    m_pickupThreshold = GetHealth() - m_pickupInterval;
}

// The sparks fly along the line from the actor's origin to the contact point, so they leave the
// body outwards. With no free behaviour or stem the hit simply shows none.
void ovActorMech::HitSparks(const mlVector3D& contact)
{
    mlVector3D direction = contact - spSceneUtil::GetWorldSpacePosition(GetActor());
    direction.NormaliseSafe();
    ovParticleEmitterStem* stem = nullptr;
    if (auto* sparks = FreeBehaviour<ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks>(
            ovGraphicsEventsManager::EventType_VerySmallPlasmaExplosionSparks, stem))
        sparks->Begin(*stem, contact, direction);
}

void ovActorMech::WeaponExplosion(spSceneNode& node) const
{
    mlTransform t;
    spSceneUtil::BuildLocalToWorldTransform(t, &node);
    // The node's world transform is combined with a shift of 5 units along x; the result places
    // both the explosion and its sound.
    mlCombineTransform(t, mlTransform(mlQuaternionIdentity, mlVector3D(5.0f, 0.0f, 0.0f), 1.0f), t);
    if (auto* explosion = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>())
    {
        // This sequence is released right after it begins and no pointer is kept, unlike the final
        // explosion, which the death mode holds and polls.
        explosion->Begin(c_partExplosion, &node, t, c_damageSurfaceObject, c_partGibSet, nullptr,
                         ovAlienExplosionSequence::s_defaultBaseColor);
        explosion->Release(true);
    }
    // Outside the test above, so the sound is heard even when no explosion sequence was free.
    PlayDamageSound(ovSoundList::Explosion_SciFi, t.GetTranslation(), c_damageLoudPriority);
}

// Takes a free weapon pick-up, sets it up completely and only then spawns it. Returns without a
// pick-up if none is free, if the free creature is of another type or if there is no random
// generator.
void ovActorMech::SpawnPickup()
{
    ovInitialCreatureData* placement = m_creature != nullptr ? m_creature->GetCreatureData() : nullptr;
    ovCreatureBase* free =
        ovCreatureSystem::GetFreeWeaponPickup(placement != nullptr ? placement->GetPlacementId() : -1);
    if (free == nullptr || *free->GetTypeInfo() != ovPickupWeapon::c_typeInfo)
        return;
    auto* pickup = static_cast<ovPickupWeapon*>(free);
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        return;

    // The heading covers the full circle and the spread adds up to 35 degrees (0.61086524 radians)
    // to either side. A heading of 0 with the full spread throws at about (4.9, 3.4, 0): the speed
    // is always 6 and level.
    const float heading = mlEulerAnglesFromQuaternion(mlQuaternion(mlAxis_Z, MechUniform(*random, -c_mlPi, c_mlPi))).z;
    const float spread = MechUniform(*random, -0.61086524f, 0.61086524f);
    const mlVector3D thrown = mlQuaternion(mlAxis_Z, heading + spread).TransformVector(mlVector3D(6.0f, 0.0f, 0.0f));
    const int slot = static_cast<int>(random->GetIntegerBelow(5));
    // Without started transient data the weapon is picked for character 0.
    const int character =
        ovMetaGameTransientData::IsStarted() ? static_cast<int>(ovMetaGameTransientData::GetCharacter(0)) : 0;

    pickup->SetTypeAndLevel(ovWeaponSystem::GetCharacterWeaponType(character, slot), 1);
    pickup->SetTimeOut(8.0f);
    pickup->SetUntouchableTime(2.0f);
    pickup->SetBounceParameters(mlVector3D(3.0f, 1.5f, 0.0f), ovPickupBase::c_defaultBounceBias + thrown);
    // The start position goes into the pick-up's creature data, so it has to be written before
    // SpawnCreature below.
    if (ovInitialCreatureData* data = pickup->GetCreatureData())
        data->SetPosition(GetPosition());
    ovCreatureSystem::SpawnCreature(pickup, 0);
}

// Lasts a single update: it starts the death animation and sound, silences the swivel loop and
// hands over to WaitDeathAnimEndMode.
void ovActorMech::DeathMode(float)
{
    if (m_deathAnimation != nullptr)
    {
        // Rewound first so it plays from its start, and set to play once and hold, because the
        // next mode waits for IsFinished.
        m_deathAnimation->SetTime(0.0f);
        m_deathAnimation->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_deathAnimation->SetPlaying(true);
    }
    PlaySound(m_staticData->m_deathSound, ActorTranslation());
    if (m_swivelVoice != 0)
    {
        if (ovLoopingSoundPlayer::s_instance == nullptr)
            KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
        ovLoopingSoundPlayer::s_instance->StopVoice(m_swivelVoice);
    }
    // Zero marks that no swivel voice is running, so the stopped handle is not used again.
    m_swivelVoice = 0;
    SetMechMode(&ovActorMech::WaitDeathAnimEndMode);
}

// Runs every update until the body is gone: wait for the animation, smoulder, start the final
// explosion, wait for its release, then finish. A Mech without a death animation goes straight to
// the end.
void ovActorMech::WaitDeathAnimEndMode(float dt)
{
    if (m_deathAnimation == nullptr)
    {
        FinishDeath();
        return;
    }
    if (!m_deathAnimation->IsFinished())
        return;
    // The clock starts only after the animation has finished, so the smoulder time comes on top of
    // the animation's length.
    m_deathTime += dt;
    if (m_deathTime <= c_deathSmoulderTime)
    {
        Smoulder();
        return;
    }
    // If no sequence is free the pointer stays null and the next update tries again, so the death
    // waits here until one is found.
    if (m_finalExplosion == nullptr)
    {
        m_finalExplosion = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>();
        if (m_finalExplosion != nullptr)
        {
            mlTransform t;
            spSceneUtil::BuildLocalToWorldTransform(t, GetActor());
            m_finalExplosion->Begin(c_finalExplosionType, GetActor(), t, c_damageSurfaceObject, c_finalGibSet, nullptr,
                                    ovAlienExplosionSequence::s_defaultBaseColor);
        }
        // Kept apart from the explosion itself: the sound plays on the first attempt, and the flag
        // stops the retries from repeating it.
        if (!m_finalExplosionSounded)
        {
            for (int i = 0; i < 3; ++i)
                PlayDamageSound(ovSoundList::Mech_FinalExplosion, GetPosition(), c_damagePriority);
            m_finalExplosionSounded = true;
        }
        return;
    }
    // Polled on later updates; the pointer is dropped as soon as the release succeeds, before the
    // actor is taken down.
    if (m_finalExplosion->Release(false))
    {
        m_finalExplosion = nullptr;
        FinishDeath();
    }
}

// The last step of the death. m_dead is set and the mode cleared before the event goes out, so
// whoever handles it finds the Mech already dead; Uninitialise comes last.
void ovActorMech::FinishDeath()
{
    m_dead = true;
    // Once: the mode ends here.
    SetMode(nullptr);
    kswTraceOutput("ovActorMech -- (Marrow ID: %d) raises \"%s\" in step %d\n", MarrowId(), c_mechDeadEvent,
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    if (ovEvent::IsStarted())
        ovEvent::TriggerEvent(c_mechDeadEvent, nullptr);
    Uninitialise();
}

// Called once per update while smouldering. The chances are per call, not per second: at 30
// updates a second, 5 percent gives about 1.5 puffs of smoke and 15 percent about 4.5 bolts.
void ovActorMech::Smoulder()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        return;
    const mlVector3D p = GetPosition() + mlVector3D(0.0f, 0.0f, 1.5f);
    if (MechUniform(*random, 0.0f, 1.0f) < 0.05f)
    {
        mlVector3D d = UniformCube(*random);
        d.NormaliseSafe();
        const mlVector4D plane = ovCollisionManager::CalculateGroundPlane(p, nullptr);
        const mlVector3D n(plane.x, plane.y, plane.z);
        // The plane is read as n * x = w. With flat ground at 0, p at height 1.5 and d = (0, 0.6,
        // -0.8), above is 1.5 and across is 0.8, so t is 1.875 and p + d * t lies on the ground.
        const float above = n * p - plane.w;
        const float across = above - (n * (p + d) - plane.w);
        // A direction along the ground plane never meets it.
        const float t = across != 0.0f ? above / across : -1.0f;
        ovParticleEmitterStem* stem = nullptr;
        // Ground smoke appears only where the direction meets the ground ahead and within 4 units;
        // a negative t would mean the ground lies behind.
        if (t > 0.0f && t < 4.0f)
            if (auto* ground = FreeBehaviour<ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke>(
                    ovGraphicsEventsManager::EventType_PointSourceStreamGroundSmoke, stem))
            {
                ground->Begin(*stem, p + d * t, d);
                stem->SetRadius(0.25f);
                stem->SetRadiusDelta(0.4f);
                stem->SetParticleLife(0.5f);
                stem->SetReleaseRate(200.0f);
                ground->m_speedWave = utCosWave(30.0f, 0.0f);
                ground->m_sweepDirection = mlVectorX;
            }
        // Independent of the ground smoke: this stream starts at the body with the same direction,
        // and the stem variable is filled afresh.
        if (auto* smoke = FreeBehaviour<ovParticleEmitterBehaviour_PointSourceStreamSmoke>(
                ovGraphicsEventsManager::EventType_PointSourceStreamSmoke, stem))
            smoke->Begin(*stem, p, d);
    }
    if (MechUniform(*random, 0.0f, 1.0f) < 0.15f)
    {
        // Adding the up vector puts z between 0 and 2, so the bolt never points below the
        // horizontal.
        mlVector3D u = mlVector3D(0.0f, 0.0f, 1.0f) + UniformCube(*random);
        u.NormaliseSafe();
        if (auto* lightning = ovScheduledObjectArchive_FindFreeObject<ovGenericStaticLightning>())
            lightning->Begin(p, u * 100.0f, 0.05f, 0.25f, 0.35f);
    }
}
