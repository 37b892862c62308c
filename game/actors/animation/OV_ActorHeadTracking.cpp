/*
 * Two damped springs, one for yaw and one for pitch, chase the angles of an interest point, and
 * their positions become the rotations of one or two procedural bone controllers. The constructor
 * adds the bone sources and looks up the controllers, Initialise puts springs and controllers at
 * rest, and SetInterest then chooses what to look at and how stiffly. Update does the turning and
 * stores the remaining error, which the at-target tests read, while the at-limit tests ask the
 * springs.
 */
#include "game/actors/animation/OV_ActorHeadTracking.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"

#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cmath>

int ovSpringInfo2::SubSteps(float elapsed, float& step)
{
    // The count grows until a share of the elapsed time fits the longest step; the steps are then
    // equal shares of the whole time.
    int count = 1;
    float h = elapsed;
    while (h > c_maxStep)
    {
        ++count;
        h /= static_cast<float>(count);
    }
    // The count starts at 1, so an elapsed time of 0 gives one step of length 0 and leaves the
    // spring where it is.
    step = elapsed / static_cast<float>(count);
    return count;
}

void ovSpringInfo2::Update(float elapsed, float target)
{
    float step = 0.0f;
    const int count = SubSteps(elapsed, step);
    // Only the target is clamped, not the position, so a spring with a damping ratio below 1 can
    // still swing past the limit for a moment.
    if (target < -m_maxStretch)
        target = -m_maxStretch;
    else if (target > m_maxStretch)
        target = m_maxStretch;
    for (int i = 0; i < count; ++i)
    {
        const float acceleration = m_ks * (target - m_position) - m_kd * m_velocity;
        // The velocity is advanced first and the position then uses the new value; this order
        // keeps a stiff spring steadier than moving by the old velocity.
        m_velocity += acceleration * step;
        m_position += m_velocity * step;
    }
}

bool ovSpringInfo2::IsAtMaxStretch()
{
    if (m_position >= 0.0f)
        return m_maxStretch - m_position <= 0.001f;
    // The mirrored test for the negative side: with a limit of 1 and a position of -0.9995, -1 +
    // 0.9995 = -0.0005, which counts as at the limit. Positions beyond the limit count too.
    return -m_maxStretch - m_position >= -0.001f;
}

void ovSpringInfo2::SetDampingRatio(float ratio)
{
    if (ratio < 0.0f)
        return;
    m_dampingRatio = ratio;
    // Setting the unchanged constant again recomputes the damping, which depends on the ratio.
    SetKs(m_ks);
}

void ovSpringInfo2::SetKs(float ks)
{
    m_ks = std::clamp(ks, c_minKs, c_maxKs);
    // For unit mass, critical damping is 2 x sqrt(ks), so a ratio of 1 settles without overshoot.
    // A constant of 400 and a ratio of 1.1 give 1.1 x sqrt(1600) = 44, the defaults of the class.
    m_kd = m_dampingRatio * std::sqrt(4.0f * m_ks);
}

namespace
{

// The procedural source of the bone, added to the set; fatal when the actor has no such bone.
spSceneNode* AddBone(bkAnimationActor* actor, bkAnimationSourceSet& set, const char* name)
{
    spSceneNode* node = actor->FindNode(name);
    if (node == nullptr)
    {
        const char* prototype = actor->GetPrototype() != nullptr ? actor->GetPrototype()->GetName() : "";
        KSW_FATAL("[ovActorHeadTrackingControl] No node %s in %s\n", name, prototype);
    }
    bkAnimationProcedural* source = new bkAnimationProcedural(kswString(name));
    source->SetRotationMode(bkAnimationProcedural::rotationAddActor);
    set.AddAnimationSource(source);
    return node;
}

} // namespace

ovActorHeadTrackingControl::ovActorHeadTrackingControl(bkAnimationActor* actor, const ovActorHeadTrackingInfo* info)
    : m_actor(actor), m_info(info)
{
    m_headNode = AddBone(actor, m_sources, info->m_headNodeName);
    if (info->m_secondNodeName != nullptr)
        m_secondNode = AddBone(actor, m_sources, info->m_secondNodeName);
    actor->RegisterAnimation(&m_sources);
    m_headController = static_cast<bkAnimationControllerProcedural*>(actor->GetController(kswString(info->m_headNodeName)));
    if (info->m_secondNodeName != nullptr)
        m_secondController =
            static_cast<bkAnimationControllerProcedural*>(actor->GetController(kswString(info->m_secondNodeName)));
    m_interest.SetOriginNode(actor);
    m_interest.SetOffsetFromOrigin(mlVector3D(0.0f, 0.0f, c_eyeHeight));
}

void ovActorHeadTrackingControl::Initialise()
{
    // With the error zeroed, the at-target tests answer true until the first Update.
    m_target = m_current = m_error = mlEulerAnglesZero;
    for (bkAnimationControllerProcedural* controller : {m_headController, m_secondController})
    {
        if (controller == nullptr)
            continue;
        controller->SetRotation(mlQuaternionIdentity);
        controller->SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
        controller->SetWeight(c_weight);
        controller->SetPlaying(true);
    }
    m_yawSpring.SetZero();
    m_yawSpring.SetDampingRatio(m_info->m_dampingRatio);
    m_yawSpring.SetKs(m_info->m_springConstant);
    m_yawSpring.SetMaxStretch(m_info->m_yawLimit);
    m_pitchSpring.SetZero();
    m_pitchSpring.SetDampingRatio(m_info->m_dampingRatio);
    m_pitchSpring.SetKs(m_info->m_springConstant);
    m_pitchSpring.SetMaxStretch(m_info->m_pitchLimit);
}

void ovActorHeadTrackingControl::Update(float elapsed)
{
    m_interest.Update();
    m_target = *m_interest.GetInterestAngleRelative();
    m_yawSpring.Update(elapsed, m_target.z);
    m_current.z = m_yawSpring.GetPosition();
    m_pitchSpring.Update(elapsed, m_target.y);
    m_current.y = m_pitchSpring.GetPosition();
    // The error is taken from the unclamped target: with a yaw limit of 1.0 and a target of 1.5 it
    // settles near 0.5, so the at-target test stays false for small tolerances and the at-limit
    // test is the one that turns true.
    m_error.y = m_target.y - m_current.y;
    m_error.z = m_target.z - m_current.z;

    if (m_secondController == nullptr)
    {
        if (m_headController != nullptr)
            m_headController->SetRotation(mlQuaternion(mlAxis_Z, m_current.z) * mlQuaternion(mlAxis_Y, m_current.y));
        return;
    }
    // The two shares add up to the whole turn: a yaw of 0.8 with a share of 0.25 gives the head
    // 0.6 and the second bone 0.2.
    const float share = m_info->m_secondShare;
    const float head = 1.0f - share;
    m_headController->SetRotation(mlQuaternion(mlAxis_Z, m_current.z * head) *
                                  mlQuaternion(mlAxis_Y, m_current.y * head));
    m_secondController->SetRotation(mlQuaternion(mlAxis_Z, m_current.z * share) *
                                    mlQuaternion(mlAxis_Y, m_current.y * share));
}

void ovActorHeadTrackingControl::SetSpeed(float speed)
{
    // The speed scales the record's constant, not the current one, so repeated calls do not build
    // up. SetKs clamps the product, so a speed of 0 still leaves a constant of 1 and a slow turn.
    m_yawSpring.SetKs(speed * m_info->m_springConstant);
    m_pitchSpring.SetKs(speed * m_info->m_springConstant);
}

void ovActorHeadTrackingControl::SetInterest(const mlVector3D& position, float speed)
{
    m_interest.SetInterest(position);
    SetSpeed(speed);
}

void ovActorHeadTrackingControl::SetInterest(const mlQuaternion& orientation, float speed)
{
    m_interest.SetInterest(orientation, false);
    SetSpeed(speed);
}

void ovActorHeadTrackingControl::SetInterest(const mlEulerAngles& angles, float speed)
{
    m_interest.SetInterest(angles, false);
    SetSpeed(speed);
}

void ovActorHeadTrackingControl::SetInterest(const spSceneNode* node, float speed)
{
    m_interest.SetInterest(node);
    SetSpeed(speed);
}

void ovActorHeadTrackingControl::SetInterest(const ovCreatureBase* creature, float speed)
{
    m_interest.SetInterest(creature);
    SetSpeed(speed);
}

bool ovActorHeadTrackingControl::IsHeadAtTarget_Yaw(float tolerance)
{
    // The error dates from the last Update, so just after SetInterest the answer still concerns
    // the previous interest.
    return std::fabs(m_error.z) <= std::max(tolerance, c_minTolerance);
}

bool ovActorHeadTrackingControl::IsHeadAtTarget_Pitch(float tolerance)
{
    return std::fabs(m_error.y) <= std::max(tolerance, c_minTolerance);
}

bool ovActorHeadTrackingControl::IsHeadAtLimit_Yaw()
{
    return m_yawSpring.IsAtMaxStretch();
}

bool ovActorHeadTrackingControl::IsHeadAtLimit_Pitch()
{
    return m_pitchSpring.IsAtMaxStretch();
}
