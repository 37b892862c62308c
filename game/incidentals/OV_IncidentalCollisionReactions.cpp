/*
 * Gives pieces of scenery their physical volumes and carries out what happens when something
 * strikes them. Attaching a logic lends the object a box from the scene, or leaves that to the box
 * base class, and builds a collision entity on the object's body; the logics that lend a box
 * themselves hand it back on detaching. A collision event then runs Execute, which typically
 * changes the body's motion, swaps in an updater found by name in the scene's logic set, and
 * starts effects or a sound. Several reactions go on only for a weapon hit, others for any
 * contact. The sound player and the random generator must exist before a reaction that uses them
 * runs, or the game stops with a fatal error.
 */
#include "game/incidentals/OV_IncidentalCollisionReactions.h"

#include "game/core/OV_CollisionManager.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/incidentals/OV_IncidentalCollisionLogic_Demolish.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmolderBehaviour.h"
#include "game/particles/behaviours/OV_SpillWaterBehaviours.h"
#include "game/particles/behaviours/OV_StreakSparkBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

#include "game/core/OV_Game.h"
#include "render/scene/SP_SceneNode.h"

#include <algorithm>

namespace
{

// The least push along the contact normal, so a weak weapon hit still moves the object: an impulse
// of 12 pushes with 30, one of 45 with 45.
constexpr float c_skeeterMinimumImpulse = 30.0f;
// Added upwards in full on every weapon hit, whatever the impulse.
constexpr float c_skeeterLift = 75.0f;
// Scales the cap on angular velocity, not the spin itself, and uses the raw impulse without the
// minimum above: an impulse of 12 allows up to 600.
constexpr float c_skeeterSpinPerImpulse = 50.0f;
constexpr float c_skeeterMaximumVelocity = 20.0f;
constexpr float c_makeWaySpeed = 10.0f;
// Shared by the boxes made through SmallBox; skeeters set their own attenuation of zero.
constexpr float c_smallBoxTorqueAttenuation = 0.3f;
constexpr float c_crumbleRadius = 0.2f;
// The mass of a sphere of radius 0.2 per unit density.
constexpr float c_crumbleSphereMass = 33.51032f;
constexpr float c_crumbleMaximumVelocity = 100.0f;
constexpr int c_computerSparkBursts = 4;
constexpr float c_computerFlashRadius = 3.5f;
constexpr float c_computerFlashSeconds = 0.4f;
constexpr float c_gumballHeight = 0.8f;
constexpr float c_gumballSpeed = 8.0f;

// Plays a one-shot at a fixed point, passed by the caller, so the sound needs nothing further from
// the object.
void PlayAt(ovSoundList::soundIDlist id, const mlVector3D& at)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(id, at, 5);
}

// Looks the updater up by name each time, so the name must match one registered in this scene's
// logic set.
void ApplyUpdater(ovIncidentalObject& object, ovIncidentalScene& scene, const char* name)
{
    ovIncidentalUtil::ApplyUpdateLogic(object, scene, scene.LogicSet().FindUpdater(name), true);
}

// An index of -1 takes the collision logic away instead of setting one. The collision entity goes
// with it, so a caller must finish with the event before calling this.
void DropCollisionLogic(ovIncidentalObject& object, ovIncidentalScene& scene)
{
    ovIncidentalUtil::ApplyReactionLogic(object, scene, ovIncidentalEvent_Collision, -1, true);
}

// A box lent by the scene, stationary until told otherwise.
plCollisionEntity* SmallBox(ovIncidentalObject& object, ovIncidentalScene& scene, const mlVector3D& minimum,
                            const mlVector3D& maximum, const kswString& material)
{
    // The box has to be lent before the entity is built, because the entity is made from the
    // object's collision model path, which is dereferenced in the next statement.
    scene.CollisionVolumes().LendBox(object, minimum, maximum);
    plCollisionEntity* entity = ovIncidentalUtil::CreateCollisionEntity(
        object.m_body, *object.m_collisionModelPath, scene, plCollisionManager::GetMaterial(material));
    // Stored even when null, so the object never keeps a pointer to an earlier entity; callers
    // must test the result before using it.
    object.m_collisionEntity = entity;
    if (entity != nullptr)
    {
        entity->SetTorqueAttenuation(c_smallBoxTorqueAttenuation);
        entity->m_flags &= ~plCollisionEntity::Flag_Invisible;
    }
    return entity;
}

} // namespace

// The x axis is turned as a direction, so the body's position plays no part: a body yawed a
// quarter turn about z gives (0, 1, 0). Callers must allow for the zero vector before normalising.
mlVector3D ovIncidentalOtherFacing(const plCollisionEvent& event)
{
    const plCollisionEntity* other = event.GetOtherEntity();
    if (other == nullptr || other->GetParticle() == nullptr)
        return mlVector3D(0.0f, 0.0f, 0.0f);
    return other->GetParticle()->GetMatrix().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
}

void ovIncidentalCollisionLogic_FileCabDrawer::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                       plCollisionEvent&) const
{
    // The updater takes over the movement before the collision goes, so the drawer reacts once and
    // later hits no longer reach this logic.
    ovIncidentalUtil::TraceObject("ovIncidentalCollisionLogic_FileCabDrawer", object, scene, "slides out");
    ApplyUpdater(object, scene, "FileCabDrawer");
    DropCollisionLogic(object, scene);
    PlayAt(ovSoundList::FilingCabinetHit, object.m_transform.GetTranslation());
}

void ovIncidentalCollisionLogic_ChairSpin::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                   plCollisionEvent&) const
{
    // Away first, so that a chair still spinning starts again.
    ovIncidentalUtil::ApplyUpdateLogic(object, scene, -1, true);
    ApplyUpdater(object, scene, "ChairSpin");
    ovIncidentalUtil::TraceObject("ovIncidentalCollisionLogic_ChairSpin", object, scene, "spins");
}

void ovIncidentalCollisionLogic_Skeeter::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // A thin slab, 1 by 1 by 0.1, stands in when the object has no prototype to take a box from.
    mlVector3D minimum(-0.5f, -0.5f, -0.05f);
    mlVector3D maximum(0.5f, 0.5f, 0.05f);
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
    {
        minimum = prototype->m_boundingBox.m_min;
        maximum = prototype->m_boundingBox.m_max;
    }
    scene.CollisionVolumes().LendBox(object, minimum, maximum);
    // "Incidental" for every skeeter: it reports the player's weapons.
    plCollisionMaterial* material = plCollisionManager::GetMaterial(ovCollisionEntity::c_strIncidental);
    object.m_collisionEntity =
        ovIncidentalUtil::CreateCollisionEntity(object.m_body, *object.m_collisionModelPath, scene, material);
    // Creation can fail, and the object then has no entity, but the velocity cap below is still
    // set on its body.
    if (object.m_collisionEntity != nullptr)
        object.m_collisionEntity->SetTorqueAttenuation(0.0f);
    object.m_body.SetMaximumVelocity(c_skeeterMaximumVelocity);
}

void ovIncidentalCollisionLogic_Skeeter::DetachFrom(ovIncidentalObject& object,
                                                    ovIncidentalScene& scene) const
{
    // This logic derives from the plain collision logic and lends its own box in AttachTo, so it
    // must give it back here.
    scene.CollisionVolumes().Release(object);
}

void ovIncidentalCollisionLogic_Skeeter::Push(ovIncidentalObject& object, ovIncidentalScene& scene,
                                              const plCollisionEvent& event)
{
    if (!ovIncidentalIsWeaponHit(event))
        return;
    // One impulse drives two things: raised to the minimum it becomes the push, and unraised it
    // sets the spin limit. The forces add up on the body, so the object skids and hops at once.
    const float impulse = event.GetImpulse();
    object.m_body.ApplyForce(event.GetNormal() * std::max(impulse, c_skeeterMinimumImpulse));
    object.m_body.ApplyForce(mlVector3D(0.0f, 0.0f, c_skeeterLift));
    object.m_body.SetMaximumAngularVelocity(c_skeeterSpinPerImpulse * impulse);
    ApplyUpdater(object, scene, "Skeeter");
}

void ovIncidentalCollisionLogic_Skeeter::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                 plCollisionEvent& event) const
{
    // Done ahead of the weapon test inside Push, so even a contact that pushes nothing stops the
    // spin.
    object.m_body.SetAngularVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    Push(object, scene, event);
}

void ovIncidentalCollisionLogic_SkeeterSparks::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // Only attaching differs from a plain skeeter; hits and detaching run the inherited code.
    ovStartBehaviour<ovParticleEmitterBehaviour_ScrapeSparks>(ovGraphicsEventsManager::EventType_ScrapeSparks, object);
    ovIncidentalCollisionLogic_Skeeter::AttachTo(object, scene);
}

void ovIncidentalCollisionLogic_FastSkeeter::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                     plCollisionEvent& event) const
{
    // Leaves out the spin reset of the base class, so repeated hits keep the rotation already
    // built up.
    Push(object, scene, event);
}

void ovIncidentalCollisionLogic_MakeWay::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                 plCollisionEvent& event) const
{
    if (!ovIncidentalIsWeaponHit(event))
        return;
    mlVector3D direction = ovIncidentalOtherFacing(event);
    // The facing is zero when the hitter has no body. Normalising that would divide by zero, so it
    // is skipped and the object gets only the random force.
    if (direction.MagnitudeSquared() > 0.0f)
        direction.Normalise();
    // Replaces the velocity instead of adding to it, so earlier motion does not affect the launch:
    // a facing of (0, 1, 0) gives (0, 10, 0).
    object.m_body.SetVelocity(direction * c_makeWaySpeed);
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    mlVector3D force;
    // Separate statements fix the order of the draws as z, y, x. Reordering them would give each
    // axis a different number from the same random sequence. The upward part is at least 10, so
    // the object is always thrown up, with up to 5 of sideways scatter.
    force.z = random->GetFloat(10.0f, 50.0f);
    force.y = random->GetFloat(-5.0f, 5.0f);
    force.x = random->GetFloat(-5.0f, 5.0f);
    object.m_body.ApplyForce(force);
    ApplyUpdater(object, scene, "Gib");
    // Restarts the count for the new updater, so it does not inherit the updates made under the
    // old one.
    object.m_updateCount = 0;
}

void ovIncidentalCollisionLogic_ComputerSizzle::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                       plCollisionEvent&) const
{
    // Worked out before the scene is swapped, because the prototype index may be cleared below and
    // the box could then no longer be looked up. Without a prototype the effects start at the
    // object's origin.
    mlVector3D centre = object.m_transform.GetTranslation();
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
    {
        centre = object.m_transform.TransformPoint((prototype->m_boundingBox.m_min + prototype->m_boundingBox.m_max) *
                                                   0.5f);
        // Takes the first alternative rather than a random one. With none, the object keeps its
        // model and its prototype, and the effects still play.
        if (prototype->m_alternativeSceneCount > 0 && prototype->m_alternativeScenes[0] != nullptr)
        {
            object.m_sceneNode = prototype->m_alternativeScenes[0];
            // The scene node now supplies the model, so the link to the prototype is cut.
            object.m_prototypeIndex = -1;
        }
    }
    ovStartBehaviour<ovParticleEmitterBehaviour_Smolder>(ovGraphicsEventsManager::EventType_Smolder, centre,
                                                         mlVector3D(0.0f, 0.0f, 1.0f));
    ovIncidentalUtil::ApplyUpdateLogic(object, scene, -1, true);
    // The entity and its events go: the event is not read after this.
    DropCollisionLogic(object, scene);
    for (int i = 0; i < c_computerSparkBursts; ++i)
        ovStartBehaviour<ovParticleEmitterBehaviour_UnterminatedLeadSparks>(
            ovGraphicsEventsManager::EventType_UnterminatedLeadSparks, centre, false);
    // Flashes come from a pool of reusable objects; when none is free the flash is left out and
    // the rest goes on.
    if (ovGlowingSphereFlash* flash = ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>())
        flash->Begin(centre, c_computerFlashRadius, c_computerFlashSeconds);
    PlayAt(ovSoundList::ComputerExplode, centre);
}

void ovIncidentalCollisionLogic_GumballMachine::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                       plCollisionEvent& event) const
{
    mlVector3D centre = object.m_transform.GetTranslation();
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
        centre += (prototype->m_boundingBox.m_min + prototype->m_boundingBox.m_max) * 0.5f;
    // A contact with the world has no other entity and spills nothing. An entity without a body
    // passes this test, but its facing is zero, so the gumballs start with no speed of their own.
    if (event.GetOtherEntity() == nullptr)
        return;
    const mlVector3D facing = ovIncidentalOtherFacing(event);
    const mlVector3D spill = centre + mlVector3D(0.0f, 0.0f, c_gumballHeight);
    // The ground plane is found below the spill point, not below the machine's origin. With the
    // middle at height 1.0, the gumballs start at 1.8 and leave at 8 along the hitter's facing.
    ovStartBehaviour<ovParticleEmitterBehaviour_GumballSpill>(
        ovGraphicsEventsManager::EventType_GumballSpill, spill, facing * c_gumballSpeed,
        ovCollisionManager::CalculateGroundPlane(spill), mlVector3D(0.0f, 0.0f, -9.8f));
    PlayAt(ovSoundList::GumballsBouncing, centre);
}

void ovIncidentalCollisionLogic_BuildingRubble::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // SmallBox leaves the entity stationary, so rubble must be released explicitly, and only when
    // an entity was made.
    if (plCollisionEntity* entity = SmallBox(object, scene, mlVector3D(-0.1f, -0.1f, -0.1f),
                                             mlVector3D(0.1f, 0.1f, 0.1f), ovCollisionEntity::c_strIncidentalBox))
        entity->SetStationary(false);
}

void ovIncidentalCollisionLogic_BuildingRubble::DetachFrom(ovIncidentalObject& object,
                                                           ovIncidentalScene& scene) const
{
    scene.CollisionVolumes().Release(object);
}

void ovIncidentalCollisionLogic_CrumbleGib::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // Flatter than the rubble box, 0.4 by 0.2 by 0.4, and left stationary, so the result needs no
    // check here.
    SmallBox(object, scene, mlVector3D(-0.2f, -0.1f, -0.2f), mlVector3D(0.2f, 0.1f, 0.2f),
             ovCollisionEntity::c_strIncidentalCrumbleGib);
}

void ovIncidentalCollisionLogic_CrumbleGib::DetachFrom(ovIncidentalObject& object,
                                                       ovIncidentalScene& scene) const
{
    scene.CollisionVolumes().Release(object);
}

void ovIncidentalCollisionLogic_Crumble::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                 plCollisionEvent& event) const
{
    if (!ovIncidentalIsWeaponHit(event))
        return;
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    if (prototype == nullptr)
        return;
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    // Kept within the array's capacity, so a larger stored count cannot lead to an index past its
    // end.
    const int count = std::clamp(prototype->m_alternativeSceneCount, 0, ovIncidentalPrototype::c_maxAlternativeScenes);
    spSceneNode* alternative = prototype->m_alternativeScenes[random->GetIntegerBelow(static_cast<uint32_t>(count))];
    // Each piece weighs what the object did; a massless object counts as 1.
    const float mass = object.m_body.GetMass() > 0.0f ? object.m_body.GetMass() : 1.0f;
    const mlVector3D contact = event.GetPosition();
    ovIncidentalLogicSet& logics = scene.LogicSet();
    // Both lookups are made once here and shared by all the pieces.
    const int updater = logics.FindUpdater("CrumbleGib");
    const int collision = logics.FindReactor(ovIncidentalEvent_Collision, "CrumbleGib");

    // Builds one piece from a scene node, or from the object's own prototype when the node is
    // null. It captures by reference, so it must not outlive this call.
    auto spawn = [&](spSceneNode* node, const mlTransform& transform) {
        ovIncidentalObject* piece = scene.CreateObject(false);
        // When the scene can give no object this piece is left out, and the loop still tries the
        // others.
        if (piece == nullptr)
            return;
        piece->m_transform = transform;
        plPhysicsDynamicBody& body = piece->m_body;
        // The body is set up and placed before the logics are applied, because the collision logic
        // builds its entity on this body.
        body.Initialise();
        body.SetOrientation(transform.GetRotation());
        body.SetPosition(transform.GetTranslation());
        body.SetInertiaAsSphere(mass / c_crumbleSphereMass, c_crumbleRadius);
        body.SetMaximumVelocity(c_crumbleMaximumVelocity);
        piece->m_lodIndex = object.m_lodIndex;
        if (node != nullptr)
            piece->m_sceneNode = node;
        else
            piece->m_prototypeIndex = object.m_prototypeIndex;
        ovIncidentalUtil::ApplyUpdateLogic(*piece, scene, updater, true);
        ovIncidentalUtil::ApplyReactionLogic(*piece, scene, ovIncidentalEvent_Collision, collision, true);
        // The piece takes over the object's culler, as it did its level of detail, so it is culled
        // by the same rule.
        ovIncidentalUtil::ApplyCullLogic(*piece, scene, object.m_cullerIndex, true);
        // The direction is fixed in the world and does not follow the hitter. Applied at the
        // contact point and not at the piece's centre, it also turns pieces that lie off its line.
        body.ApplyForceAt(mlVector3D(0.0f, -400.0f, 0.0f), contact);
        // Advances the piece by one step at once, so the force already shows in its motion in this
        // frame.
        body.Integrate(ovGame::GetStepTime());
    };

    if (alternative == nullptr)
    {
        spawn(nullptr, object.m_transform);
    }
    else
    {
        // The direct children of the alternative scene are the pieces; deeper nodes stay part of
        // their parent's piece.
        for (spSceneNode* child = alternative->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        {
            mlTransform transform;
            // Puts the child's place within the model onto the object's transform, so each piece
            // begins where it sat in the whole.
            mlCombineTransform(transform, child->GetLocalToParentTransformOrIdentity(), object.m_transform);
            spawn(child, transform);
        }
    }
    // Must come last: spawning reads the object's transform, level of detail, culler and prototype
    // index for every piece.
    ovIncidentalUtil::DecommissionObject(object, scene);
}

void ovIncidentalCollisionLogic_LampSwing::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    ovIncidentalCollisionLogic_Box::AttachTo(object, scene);
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
    {
        const spBoundingBox& box = prototype->m_boundingBox;
        // The middle in x and y but the lowest z: a box from (-0.2, -0.2, 0) to (0.4, 0.2, 1.5)
        // gives (0.1, 0, 0).
        object.m_body.SetCenterOfMassOffset(mlVector3D(0.5f * (box.m_min.x + box.m_max.x),
                                                       0.5f * (box.m_min.y + box.m_max.y), box.m_min.z));
    }
    object.m_body.SetMaximumAngularVelocity(c_mlPi);
    // Almost no linear speed is allowed, so a hit turns the lamp without carrying it away.
    object.m_body.SetMaximumVelocity(0.001f);
}

void ovIncidentalCollisionLogic_LampSwing::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                   plCollisionEvent& event) const
{
    const plCollisionEntity* other = event.GetOtherEntity();
    if (other == nullptr || other->GetParticle() == nullptr)
        return;
    // The hitter is known to have a body here, so the facing is a real direction and the force
    // does not depend on the impact's strength.
    const mlVector3D force = ovIncidentalOtherFacing(event) * 250.0f;
    const mlVector3D lever = event.GetPosition() - object.m_body.GetPosition();
    // Only the torque is applied, never the force itself. A hit 1 above the body's position with
    // the hitter facing along x gives (0, 0, 1) x (250, 0, 0) = (0, 250, 0), a turn about y; a hit
    // level with the position and in line with the facing gives none.
    object.m_body.ApplyTorque(mlVectorCross(lever, force));
    ApplyUpdater(object, scene, "LampSwing");
    ovIncidentalUtil::TraceObject("ovIncidentalCollisionLogic_LampSwing", object, scene, "swings");
    PlayAt(ovSoundList::LampHit, object.m_transform.GetTranslation());
}
