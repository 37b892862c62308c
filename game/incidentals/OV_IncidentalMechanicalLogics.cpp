/*
 * Gives scenery objects small motions by changing the object a little on an Execute call, with
 * progress kept on the object, chiefly in m_updateCount, so that one logic can drive many objects.
 * The fan, chair and lamp turn the physics body and then rebuild the transform from it, while the
 * drawer and car body shift the transform directly. Where a logic has an AttachTo, it prepares
 * what Execute reads and must run first. The motions with an end finish by removing the logic from
 * the object.
 */
#include "game/incidentals/OV_IncidentalMechanicalLogics.h"

#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_StreakSparkBehaviours.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_chairSeconds = 10.0f;
// Radians per second, so the chair starts at two turns a second; slowing by the square over ten
// seconds gives 4π × 10 / 3, about 42 radians or 6.7 turns in all.
constexpr float c_chairStartTurns = 4.0f * c_mlPi;
constexpr float c_drawerTravel = 0.5f;
// Five steps of this lower the body by 0.3 in total.
constexpr float c_carBodyStep = -0.06f;
constexpr float c_sparkChance = 1.0f / 60.0f;
// The full width of the scatter: a draw of 0 gives -0.3 and a draw of 1 gives 0.3 on an axis.
constexpr float c_sparkSpread = 0.6f;

// The transform from the body's orientation and position, the scale kept.
void PoseFromBody(ovIncidentalObject& object)
{
    object.m_transform = mlTransform(object.m_body.GetOrientation(), object.m_body.GetPosition(),
                                     object.m_transform.GetScale());
}

void TurnBy(ovIncidentalObject& object, mlAxis axis, float angle)
{
    // The turn is multiplied on the right, so the axis is the object's own and not the world's.
    object.m_body.SetOrientation(object.m_body.GetOrientation() * mlQuaternion(axis, angle));
    PoseFromBody(object);
}

void RemoveUpdater(ovIncidentalObject& object, ovIncidentalScene& scene)
{
    // Index -1 names no logic, so the object is left without an updater.
    ovIncidentalUtil::ApplyUpdateLogic(object, scene, -1, true);
}

float SparkDraw()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    return random->GetFloat(0.0f, 1.0f);
}

} // namespace

void ovIncidentalUpdateLogic_Spin::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    // Execute rebuilds the transform from the body, so the body must first take over the
    // placement, or the fan would jump to whatever pose the body held.
    object.m_body.SetPosition(object.m_transform.GetTranslation());
    object.m_body.SetOrientation(object.m_transform.GetRotation());
    if (ovLoopingSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    // Kept on the object so that the loop ends with the logic.
    object.m_loopingVoice = ovLoopingSoundPlayer::s_instance->PlayVoice(
        ovSoundList::GrokksOfficeFan, object.m_transform.GetTranslation(), true, 5);
}

void ovIncidentalUpdateLogic_Spin::DetachFrom(ovIncidentalObject& object, ovIncidentalScene&) const
{
    if (object.m_loopingVoice != 0 && ovLoopingSoundPlayer::s_instance != nullptr)
        ovLoopingSoundPlayer::s_instance->StopVoice(object.m_loopingVoice);
    // Clearing the handle makes a second detach harmless, as 0 stands for no voice.
    object.m_loopingVoice = 0;
}

void ovIncidentalUpdateLogic_Spin::Execute(ovIncidentalObject& object, ovIncidentalScene&) const
{
    mlQuaternion o = object.m_body.GetOrientation() * mlQuaternion(mlAxis_Y, m_angularSpeed * ovGame::GetStepTime());
    // Repeated products drift away from unit length through rounding. The counter runs over the
    // steps of all objects together: with ten fans it fills about every 90 steps, and the fan
    // being stepped at that moment is the one normalised.
    if (++m_normaliseCounter >= c_normalisePeriod)
    {
        m_normaliseCounter = 0;
        o.Normalise();
    }
    object.m_body.SetOrientation(o);
    PoseFromBody(object);
}

void ovIncidentalUpdateLogic_ChairSpin::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    object.m_updateCount = 0;
}

void ovIncidentalUpdateLogic_ChairSpin::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    const float dt = ovGame::GetStepTime();
    const float steps = c_chairSeconds / dt;
    const float age = static_cast<float>(object.m_updateCount);
    if (age < steps)
    {
        const float u = age / steps;
        // With a step of 1/60 s there are 600 steps: at count 0 the turn is 4π/60 radians (12
        // degrees), at count 300 a quarter of that (3 degrees), and it nears zero at the end, so
        // the chair stops without a jerk.
        TurnBy(object, mlAxis_Z, c_chairStartTurns * (u - 1.0f) * (u - 1.0f) * dt);
    }
    else
    {
        RemoveUpdater(object, scene);
    }
}

void ovIncidentalUpdateLogic_LampSwing::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    plPhysicsDynamicBody& body = object.m_body;
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
    {
        // The lever runs from the body's origin to the bottom of the box. Hanging straight, it is
        // in line with the downward force and there is no torque; the further the lamp tilts, the
        // stronger the pull back.
        const mlVector3D bottom = body.GetMatrix().TransformPoint(mlVector3D(0.0f, 0.0f, prototype->m_boundingBox.m_min.z));
        body.ApplyForceAt(mlVector3D(0.0f, 0.0f, -9.8f * body.GetMass()), bottom);
        body.SetVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    // The loss is per step, not per second: at 60 steps a second, about 5 percent of the momentum
    // would be left after one second if no force were acting.
    body.SetAngularMomentum(body.GetAngularMomentum() * 0.95f);
    body.Tick(ovGame::GetStepTime());
    PoseFromBody(object);
}

void ovIncidentalUpdateLogic_FileCabDrawer::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    object.m_updateCount = 0;
}

void ovIncidentalUpdateLogic_FileCabDrawer::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // Tested before moving, so the drawer is not shifted in the call that removes the logic.
    if (object.m_updateCount >= c_steps)
    {
        RemoveUpdater(object, scene);
        return;
    }
    const mlVector3D out = object.m_transform.TransformVector(mlVector3D(0.0f, -1.0f, 0.0f));
    float travel = c_drawerTravel;
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
        travel = std::fabs(prototype->m_boundingBox.m_min * out - prototype->m_boundingBox.m_max * out);
    // The shift is relative to where the object stands now, so a restarted drawer goes on from its
    // present place.
    object.m_transform.ApplyTranslation(out * (travel / static_cast<float>(c_steps)));
}

void ovIncidentalUpdateLogic_CarBodyDrop::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    object.m_updateCount = 0;
}

void ovIncidentalUpdateLogic_CarBodyDrop::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (object.m_updateCount < c_steps)
        object.m_transform.ApplyTranslation(mlVector3D(0.0f, 0.0f, c_carBodyStep));
    else
        RemoveUpdater(object, scene);
}

void ovIncidentalUpdateLogic_AutomaticDoor::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // An actor that the object already has is kept, so attaching again does not replace it.
    if (object.m_animationActor == nullptr)
        ovIncidentalUtil::CreateAnimationActor(object, scene, -1);
}

void ovIncidentalUpdateLogic_AutomaticDoor::Execute(ovIncidentalObject& object, ovIncidentalScene&) const
{
    bkAnimationController* controller =
        object.m_animationActor != nullptr ? object.m_animationActor->GetController(0) : nullptr;
    if (controller == nullptr)
        return;
    const mlVector3D at = object.m_transform.GetTranslation();
    // Stays false when there is no player manager or no player, which plays the door shut.
    bool playerNear = false;
    if (ovPlayerManager* players = ovPlayerManager::Instance())
        for (ovCreatureBase* player = players->GetFirstPlayer(); player != nullptr && !playerNear;
             player = players->GetNextPlayer())
            playerNear = ovScriptRoutines::DistPointsSquared(player->GetPosition(), at) < m_triggerDistanceSquared;
    controller->SetPlaying(true);
    // Set anew on every step, so a player who leaves while the door is opening reverses it at the
    // next step.
    controller->SetPlayReverse(!playerNear);
    controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
}

void ovIncidentalUpdateLogic_OccasionalSparks::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    // The number of steps in about one second, whatever the step length.
    const int32_t quiet = static_cast<int32_t>(1.0f / ovGame::GetStepTime());
    if (object.m_visibility != 1 || object.m_updateCount <= quiet)
        return;
    // Drawn only after the tests above, so a hidden or quiet object uses up no random numbers. The
    // chance gives an average wait of 60 steps once the quiet time is over.
    if (!(SparkDraw() < c_sparkChance))
        return;
    mlVector3D point = object.m_transform.GetTranslation();
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
        point += (prototype->m_boundingBox.m_min + prototype->m_boundingBox.m_max) * 0.5f;
    mlVector3D offset;
    offset.z = c_sparkSpread * SparkDraw() - 0.5f * c_sparkSpread;
    offset.y = c_sparkSpread * SparkDraw() - 0.5f * c_sparkSpread;
    offset.x = c_sparkSpread * SparkDraw() - 0.5f * c_sparkSpread;
    // The lift cancels the lowest z offset, so the sparks start between 0 and 0.6 above the chosen
    // point.
    point += offset + mlVector3D(0.0f, 0.0f, 0.3f);
    ovStartBehaviour<ovParticleEmitterBehaviour_UnterminatedLeadSparks>(
        ovGraphicsEventsManager::EventType_UnterminatedLeadSparks, point, true);
    // Starts the quiet time again after a burst.
    object.m_updateCount = 0;
}
