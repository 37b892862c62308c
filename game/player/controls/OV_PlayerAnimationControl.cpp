/*
 * Holds what the body's animation controls share: the step order, the weight tween, the cross-fade
 * time and the exchange of slot sets. PreUpdate reopens the cross-fade time and reports a changed
 * gun; Update advances the weight, runs the derived control's _Update and then keeps the record
 * for the next comparison. The cross-fade time is static, so it is one value for all controls.
 */
#include "game/player/controls/OV_PlayerAnimationControl.h"

#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"
#include "support/ML_Quaternion.h"

float ovPlayerAnimationControl::s_transitionTime = 0.3333f;

ovPlayerAnimationControl::ovPlayerAnimationControl(const InitData& data)
    : m_actor(data.m_actor), m_character(data.m_character)
{
    // No step carries this value, so the first PreUpdate sees a change and calls SetGun, whatever
    // the gun.
    m_previous.m_gun = c_noGun;
}

void ovPlayerAnimationControl::PreUpdate(const UpdateData& data)
{
    // -1 marks the time as not yet chosen. It is set before SetGun, so a request made there is
    // accepted.
    s_transitionTime = -1.0f;
    if (data.m_gun != m_previous.m_gun)
        SetGun(data.m_gun);
}

void ovPlayerAnimationControl::Update(UpdateData& data)
{
    if (m_tweening)
    {
        m_tweenElapsed += data.m_dt;
        // A duration of 0 fails this test and goes straight to the target, so it is never divided
        // by. From 0 to 1 over 0.5 s, 0.1 s gives 0.2.
        if (m_tweenElapsed < m_tweenDuration)
        {
            m_weight = m_tweenStart + (m_tweenElapsed / m_tweenDuration) * (m_tweenTarget - m_tweenStart);
        }
        else
        {
            m_tweening = false;
            m_weight = m_tweenTarget;
        }
    }
    _Update(data);
    // Copied after _Update, so it includes what this control and those before it changed in the
    // record.
    m_previous = data;
}

void ovPlayerAnimationControl::StartWeightTween(float target, float time)
{
    m_tweenStart = m_weight;
    m_tweenTarget = target;
    m_tweenDuration = time;
    m_tweenElapsed = 0.0f;
    m_tweening = true;
}

void ovPlayerAnimationControl::SetTransitionTime(float seconds)
{
    if (s_transitionTime == -1.0f)
        s_transitionTime = seconds;
}

namespace
{

// Two slots of a set may drive one animation: the first of them hands it over, and the second must
// not take the stopped state back over it.
bool HandedOver(const ovAnimationController* const* next, int slot)
{
    const bkAnimationController* to = next[slot]->GetController();
    if (to == nullptr)
        return false;
    for (int earlier = 0; earlier < slot; ++earlier)
        if (next[earlier] != nullptr && next[earlier]->GetController() == to)
            return true;
    return false;
}

} // namespace

void ovPlayerAnimationControl::SwapSlots(ovAnimationController** current, ovAnimationController* const* next,
                                         int count)
{
    for (int i = 0; i < count; ++i)
    {
        ovAnimationController* old = current[i];
        ovAnimationController* now = next[i];
        if (old != nullptr && now != nullptr && old != now && !HandedOver(next, i))
        {
            // The state must be copied before the old slot stops, or the new one would take over a
            // stopped animation.
            now->MatchControllerSettings(*old);
            old->SetPlaying(false);
        }
        current[i] = now;
    }
}

void ovPlayerAnimationControl::AddProceduralNodes(bkAnimationActor* actor, const char* const* names, int count,
                                                  bkAnimationProcedural** sources,
                                                  bkAnimationControllerProcedural** controllers)
{
    for (int i = 0; i < count; ++i)
    {
        if (actor == nullptr || actor->FindNode(names[i]) == nullptr)
            continue;
        auto* source = new bkAnimationProcedural(kswString(names[i]));
        source->SetRotationMode(bkAnimationProcedural::rotationAddActor);
        source->SetTranslationMode(bkAnimationProcedural::translationAddLocal);
        // Stored before registering, so the caller can still delete the source if no controller
        // comes back. Skipped entries are not written, so both arrays must hold null beforehand.
        sources[i] = source;
        auto* controller = static_cast<bkAnimationControllerProcedural*>(actor->RegisterAnimation(source));
        if (controller == nullptr)
            continue;
        // Identity and zero add nothing to the pose until someone sets other values.
        controller->SetRotation(mlQuaternionIdentity);
        controller->SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
        controller->SetPriority(0.75f);
        controller->SetPlaying(true);
        controllers[i] = controller;
    }
}
