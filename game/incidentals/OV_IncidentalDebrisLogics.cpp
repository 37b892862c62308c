/*
 * Moves debris by its rigid body, one step per Execute. Most logics hand Move a constant Motion
 * that says which retirement tests, forces and pose order apply, and then make their own checks
 * for dropping collision or retiring the piece. When Move returns false the object has been
 * decommissioned, so Execute must leave it alone. The paper logic skips Move and builds its step
 * from the same small helpers. AttachTo sets the body's limits or starting pose before the first
 * step.
 */
#include "game/incidentals/OV_IncidentalDebrisLogics.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_DustBurstBehaviours.h"
#include "game/particles/behaviours/OV_BurnGlowSmokeTrailBehaviours.h"

#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNode.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_gravity = -9.8f;
constexpr float c_restSpeed = 1.0f;

// What a piece does each step before its own checks: the tests that retire it, the forces, the body's
// step and the pose copy.
struct Motion
{
    // Reads m_visibility == 2, the value the cull logics write when an object added nothing to the
    // display list.
    bool m_retireOffScreen;
    // Retired once older than this many seconds; 0 never.
    float m_retireAge;
    // 0: no gravity.
    float m_gravity;
    // Multiplied by the velocity to give a force, so it must be negative to slow the piece: at
    // speed 10, -1 gives a force of 10 against the motion.
    float m_drag;
    // The upward speed is cut to this; 0 leaves it.
    float m_climbLimit;
    // Torque about z; 0 none.
    float m_spin;
    // The pose copied before the step: the object shows the previous step's pose.
    bool m_poseFirst;
};

// The values follow the order of Motion's fields, so a new field in the middle would shift every
// row below. This row switches everything off and leaves just the step and the pose copy.
constexpr Motion c_physics{false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false};
constexpr Motion c_gib{true, 15.0f, c_gravity, -0.0025f, 0.0f, 0.0f, false};
constexpr Motion c_gibLongLife{true, 0.0f, c_gravity, -1.0f, 0.0f, 0.0f, false};
constexpr Motion c_timedGib{false, 6.0f, c_gravity, -1.0f, 0.0f, 0.0f, false};
constexpr Motion c_crumbleGib{true, 0.0f, c_gravity, -0.005f, 0.0f, 0.0f, true};
constexpr Motion c_buildingRubble{false, 0.0f, c_gravity, -0.005f, 0.0f, 0.0f, true};
constexpr Motion c_skeeter{true, 0.0f, c_gravity, -0.01f, 3.0f, 600.0f, false};
constexpr Motion c_timedSkeeter{false, 3.0f, -5.8f, -0.01f, 0.0f, 600.0f, false};

// Whether the object has lived more than the seconds: its counter above trunc(seconds × step rate).
bool OlderThan(const ovIncidentalObject& object, float seconds)
{
    const float dt = ovGame::GetStepTime();
    // Rounded, because 1 / dt may come out just under a whole number and truncation would lose a
    // step. At 60 steps a second, 6 s is 360 steps, so the test first holds at a count of 361. A
    // step time of zero gives rate 0, and any count above 0 is then too old.
    const int rate = dt > 0.0f ? static_cast<int>(std::lround(1.0f / dt)) : 0;
    return object.m_updateCount > static_cast<int>(seconds * static_cast<float>(rate));
}

void Gravity(plPhysicsDynamicBody& body, float g)
{
    // Scaled by the mass so that heavy and light pieces fall with the same acceleration.
    body.ApplyForce(mlVector3D(0.0f, 0.0f, g * body.GetMass()));
}

void PoseCopy(ovIncidentalObject& object)
{
    // The body supplies only rotation and position, so the scale is carried over from the old
    // transform.
    object.m_transform = mlTransform(object.m_body.GetOrientation(), object.m_body.GetPosition(),
                                     object.m_transform.GetScale());
    object.m_transform.m_matrixValid = false;
}

void Step(ovIncidentalObject& object)
{
    object.m_body.Tick(ovGame::GetStepTime());
}

// False when the piece was retired (its slot is free: touch nothing more).
bool Move(ovIncidentalObject& object, ovIncidentalScene& scene, const Motion& motion)
{
    // Tested before any force, so a retired piece is not stepped again. The visibility is the one
    // left by the object's last cull.
    if ((motion.m_retireOffScreen && object.m_visibility == 2) ||
        (motion.m_retireAge > 0.0f && OlderThan(object, motion.m_retireAge)))
    {
        ovIncidentalUtil::DecommissionObject(object, scene);
        return false;
    }
    plPhysicsDynamicBody& body = object.m_body;
    if (motion.m_gravity != 0.0f)
        Gravity(body, motion.m_gravity);
    const mlVector3D velocity = body.GetVelocity();
    // Only the upward part is cut: with a limit of 3, (4, 0, 5) becomes (4, 0, 3), while a falling
    // piece is not touched.
    if (motion.m_climbLimit > 0.0f && velocity.z > motion.m_climbLimit)
        body.SetVelocity(mlVector3D(velocity.x, velocity.y, motion.m_climbLimit));
    // The velocity is read again here so that the drag works on the cut value, not on the one
    // fetched above.
    if (motion.m_drag != 0.0f)
        body.ApplyForce(body.GetVelocity() * motion.m_drag);
    if (motion.m_spin != 0.0f)
        body.ApplyTorque(mlVector3D(0.0f, 0.0f, motion.m_spin));
    if (motion.m_poseFirst)
        PoseCopy(object);
    Step(object);
    if (!motion.m_poseFirst)
        PoseCopy(object);
    return true;
}

void DropCollision(ovIncidentalObject& object, ovIncidentalScene& scene)
{
    // The callers' conditions stay true step after step, so the entity test keeps the logic from
    // being removed again once the collision is gone. Index -1 stands for no logic.
    if (object.m_collisionEntity != nullptr)
        ovIncidentalUtil::ApplyReactionLogic(object, scene, ovIncidentalEvent_Collision, -1, true);
}

void Limits(plPhysicsDynamicBody& body, float angular, float linear)
{
    body.SetMaximumAngularVelocity(angular);
    body.SetMaximumVelocity(linear);
}

// An idle behaviour of the event's pool begun on a free stem; nothing without either.
template <typename T, typename Argument>
void StartEffect(ovGraphicsEventsManager::EventType id, Argument& argument)
{
    ovParticleEmitterStem* stem = nullptr;
    if (T* behaviour = ovTakeBehaviourAndStem<T>(id, stem))
        behaviour->Begin(*stem, argument);
}

} // namespace

void ovIncidentalUpdateLogic_Physics::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // Without a prototype the body keeps the mass and centre of mass it already has.
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
    {
        const plPhysicsDynamicBody& model = prototype->m_template.m_body;
        object.m_body.SetMass(model.GetMass());
        object.m_body.SetCenterOfMassOffset(model.GetMatrix().TransformPointByTranspose(model.GetPosition()));
    }
    // The body has to start at the placement, since each step copies the body's pose over the
    // object's transform.
    object.m_body.SetPosition(object.m_transform.GetTranslation());
    object.m_body.SetOrientation(object.m_transform.GetRotation());
}

void ovIncidentalUpdateLogic_Physics::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    Move(object, scene, c_physics);
}

void ovIncidentalUpdateLogic_Gib::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    // Sets limits only, not the pose: the body must already stand where the piece is, or the first
    // pose copy moves the object.
    Limits(object.m_body, 3.0f, 100.0f);
    object.m_body.SetAngularMass(10.0f);
}

void ovIncidentalUpdateLogic_Gib::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (!Move(object, scene, c_gib))
        return;
    // Either condition is enough. The piece goes on falling without collision until Move retires
    // it, off screen or past 15 s.
    if (object.m_body.GetSpeed() < c_restSpeed || OlderThan(object, 6.0f))
        DropCollision(object, scene);
}

void ovIncidentalUpdateLogic_FlamingGib::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // Both effects are optional: when no behaviour or stem is free the piece still gets its limits
    // from the base call below, which this override has to make itself.
    StartEffect<ovParticleEmitterBehaviour_SmokeTrail>(ovGraphicsEventsManager::EventType_SmokeTrail, object);
    StartEffect<ovParticleEmitterBehaviour_BurnGlow>(ovGraphicsEventsManager::EventType_BurnGlow, object);
    ovIncidentalUpdateLogic_Gib::AttachTo(object, scene);
}

void ovIncidentalUpdateLogic_GibLongLife::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (!Move(object, scene, c_gibLongLife))
        return;
    // Both conditions are needed, unlike in Gib, so a piece that is briefly slow at the top of its
    // arc keeps its collision during the first 6 s.
    if (object.m_body.GetSpeed() < c_restSpeed && OlderThan(object, 6.0f))
        DropCollision(object, scene);
}

void ovIncidentalUpdateLogic_TimedGib::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (!Move(object, scene, c_timedGib))
        return;
    // Stays the last statement, because the slot is free once the object is decommissioned.
    if (object.m_body.GetSpeed() < c_restSpeed)
        ovIncidentalUtil::DecommissionObject(object, scene);
}

void ovIncidentalUpdateLogic_CrumbleGib::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    Limits(object.m_body, 3.0f, 100.0f);
}

void ovIncidentalUpdateLogic_CrumbleGib::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (!Move(object, scene, c_crumbleGib))
        return;
    // Age alone decides here, so a piece at rest can still be hit until 30 s have passed.
    if (OlderThan(object, 30.0f))
        DropCollision(object, scene);
}

void ovIncidentalUpdateLogic_BuildingRubble::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    Limits(object.m_body, 3.0f, 100.0f);
}

void ovIncidentalUpdateLogic_BuildingRubble::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // The result can be ignored because c_buildingRubble has neither retirement test switched on,
    // so Move returns true. Turning one on would require a check here.
    Move(object, scene, c_buildingRubble);
    // Counts up to 40 only fall; at 41 the piece takes one more step and then goes on to the
    // landing below.
    if (object.m_updateCount <= c_fallSteps)
        return;
    // The piece has landed: hidden, dust where it lies, and nothing more to do.
    if (object.m_sceneNode != nullptr)
        object.m_sceneNode->SetAttribute(0x2, false);
    // A named variable, as StartEffect takes its argument by non-const reference.
    mlVector3D at = object.m_transform.GetTranslation();
    StartEffect<ovParticleEmitterBehaviour_BuildingSplashDust>(ovGraphicsEventsManager::EventType_BuildingSplashDust,
                                                               at);
    // Taking the update logic away makes this the piece's last Execute, so the dust starts only
    // once.
    ovIncidentalUtil::ApplyUpdateLogic(object, scene, -1, true);
    ovIncidentalUtil::ApplyReactionLogic(object, scene, ovIncidentalEvent_Collision, -1, true);
}

void ovIncidentalUpdateLogic_Skeeter::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    object.m_body.SetMaximumVelocity(30.0f);
}

void ovIncidentalUpdateLogic_Skeeter::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // Move may have retired the object, so nothing that touches it may be added after this call
    // without checking the result.
    Move(object, scene, c_skeeter);
}

void ovIncidentalUpdateLogic_TimedSkeeter::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    object.m_body.SetMaximumVelocity(30.0f);
}

void ovIncidentalUpdateLogic_TimedSkeeter::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    Move(object, scene, c_timedSkeeter);
}

void ovIncidentalUpdateLogic_PaperFloat::Execute(ovIncidentalObject& object, ovIncidentalScene&) const
{
    plPhysicsDynamicBody& body = object.m_body;
    plHeightMapResult ground{};
    // The height is read only if the lookup succeeded. The place looked up is the object's
    // transform, which is the pose of the last step.
    if (!plCollisionScene::GetHeightMapData(ground, object.m_transform.GetTranslation(), 0) || ground.m_height < 0.1f)
    {
        mlVector3D position = body.GetPosition();
        position.z = 0.01f;
        body.SetPosition(position);
        return;
    }
    Gravity(body, c_gravity);
    const float t = static_cast<float>(object.m_updateCount) * ovGame::GetStepTime();
    // Applied on every step, so the damping compounds and grows with age: at t = 1 the spin is
    // halved in a single step.
    body.SetAngularMomentum(body.GetAngularMomentum() * (1.0f / (1.0f + t)));
    // Once the sheet has tipped over it is laid flat again, and sway and lift apply for that step.
    if (body.GetDirection().z < 0.0f)
    {
        body.SetOrientation(mlQuaternionIdentity);
        mlVector3D position = body.GetPosition();
        // An offset added to the position each step, not a force; it swings with a period of about
        // 2.1 s (2π / 3). The angle grows with age, so it is normalised before the fast sine.
        position.y += 0.3f * mlSinFast(mlAngleNormalise(3.0f * t));
        body.SetPosition(position);
        // Nearly cancels the gravity applied above: for mass 2, -19.6 + 19.4 leaves -0.2, a slow
        // sink.
        body.ApplyForce(mlVector3D(0.0f, 0.0f, 9.7f * body.GetMass()));
    }
    Step(object);
    PoseCopy(object);
}
