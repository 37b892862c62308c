/*
 * Runs the leap as a chain of numbered states: Start enters state 1, Update walks through 2, 3, 4,
 * 5, 7, 8, 10, 12 and 13, and SnapStop goes back to 0. A state does not move the body along its
 * arc; it sets the velocity, the gravity and the airborne and spinning flags, and the tail of
 * Update integrates them in the same call, so a change acts at once. The spin is drawn by a
 * procedural controller laid over the clips, whose source is a static shared and counted by the
 * constructors and destructors.
 */
#include "game/actors/commands/OV_AttackVivizoreLeap.h"

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationProcedural.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"

// Made by the first constructor that finds it null. It stays when the count falls to zero, so a
// later command reuses it until ReleaseSpinSource deletes it.
bkAnimationProcedural* ovAttackVivizoreLeap::s_spinProceduralSource = nullptr;
int32_t ovAttackVivizoreLeap::s_referenceCount = 0;

namespace
{

constexpr const char* c_spinName = "ROTCXN";
constexpr float c_spinOutTween = 0.15f;
constexpr float c_spinOutFade = 0.3f;

// The translation relative to the parent node, not a world position. A null node or one without a
// transform gives zero.
mlVector3D NodeTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

// The controller the actor holds for the shared source, registering it when the actor has the node.
bkAnimationControllerProcedural* SpinController(bkAnimationActor* model, bkAnimationProcedural* source)
{
    if (model == nullptr || source == nullptr)
        return nullptr;
    // Looking for the source among the controllers first lets a second command on the same actor
    // share the controller instead of registering the source again.
    for (int i = 0; i < model->GetControllerCount(); ++i)
    {
        bkAnimationController* controller = model->GetController(i);
        if (controller != nullptr && controller->GetSource() == source)
            return static_cast<bkAnimationControllerProcedural*>(controller);
    }
    if (model->FindNode(c_spinName) == nullptr)
        return nullptr;
    return static_cast<bkAnimationControllerProcedural*>(model->RegisterAnimation(source));
}

// The placement id of the body's creature; -1 without one.
int MarrowId(ovActorBase* actor)
{
    ovCreatureBase* creature = actor->GetCreature();
    return creature != nullptr ? static_cast<int>(creature->GetPlacementId()) : -1;
}

} // namespace

ovAttackVivizoreLeap::ovAttackVivizoreLeap(const ovAttackVivizoreLeapStaticData* staticData)
    : m_staticData(staticData)
{
    // Without a model every controller stays null, and Start then refuses because m_leap is null.
    bkAnimationActor* model = staticData->m_actor->GetActor();
    if (model != nullptr)
    {
        m_leap = model->GetController(kswString("LEAP"));
        m_spinOut = model->GetController(kswString("SPINOUT"));
        m_bounce = model->GetController(kswString("BOUNCE"));
        m_land = model->GetController(kswString("LAND"));
    }
    // The triggers exist exactly when the leap clip does, so the one test of m_leap in Start also
    // covers the triggers that Update uses unchecked.
    if (m_leap != nullptr)
    {
        m_jumpTrigger = new ovAnimationTimeTrigger(m_leap, c_jumpTime);
        m_spinTrigger = new ovAnimationTimeTrigger(m_leap, c_spinTime);
    }
    if (s_spinProceduralSource == nullptr)
    {
        s_spinProceduralSource = new bkAnimationProcedural(kswString(c_spinName));
        s_spinProceduralSource->SetRotationMode(bkAnimationProcedural::rotationAddActor);
        s_spinProceduralSource->SetTranslationMode(bkAnimationProcedural::translationOff);
    }
    m_spin = SpinController(model, s_spinProceduralSource);
    if (m_spin != nullptr)
    {
        m_spin->SetPriority(0.75f);
        m_spin->SetRotation(mlQuaternionIdentity);
        m_spin->SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
        m_spin->SetPlaying(false);
    }
    // Counts every command, with or without a spin controller, to match the unconditional
    // decrement in the destructor.
    ++s_referenceCount;
}

ovAttackVivizoreLeap::~ovAttackVivizoreLeap()
{
    --s_referenceCount;
    delete m_jumpTrigger;
    delete m_spinTrigger;
}

void ovAttackVivizoreLeap::ReleaseSpinSource()
{
    // With commands left this returns quietly and the source stays, so it has to be called again
    // later. After a deletion the null pointer makes the next constructor build a new source.
    if (s_referenceCount > 0)
        return;
    delete s_spinProceduralSource;
    s_spinProceduralSource = nullptr;
}

// Without a helper the height is the rise since Start: a body that started at z 2.0 and is now at
// 3.5 is 1.5 up, whatever the terrain below it.
float ovAttackVivizoreLeap::HeightAboveGround()
{
    if (ovSceneNodeHeightMapHelper* helper = m_staticData->m_actor->GetHeightMapHelper())
        return helper->GetHeightAboveGround();
    return NodeTranslation(m_staticData->m_actor->GetActor()).z - m_startHeight;
}

void ovAttackVivizoreLeap::NormaliseToGround()
{
    if (ovSceneNodeHeightMapHelper* helper = m_staticData->m_actor->GetHeightMapHelper())
    {
        helper->NormaliseToGround();
        return;
    }
    if (bkAnimationActor* model = m_staticData->m_actor->GetActor())
    {
        mlVector3D position = NodeTranslation(model);
        // Only z is replaced, so the body keeps the ground it has covered.
        position.z = m_startHeight;
        model->SetPosition(position);
    }
}

void ovAttackVivizoreLeap::PlayHeld(bkAnimationController* controller)
{
    if (controller == nullptr)
        return;
    // Rewinding is needed because a held clip stays on its last frame after an earlier leap.
    controller->SetTime(0.0f);
    controller->SetWeight(1.0f);
    controller->SetPlayReverse(false);
    controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    controller->SetPlaying(true);
}

void ovAttackVivizoreLeap::Stopped(bkAnimationController* controller)
{
    if (controller != nullptr)
        controller->SetPlaying(false);
}

bool ovAttackVivizoreLeap::Start()
{
    // Without its leap the body has nothing to jump with.
    if (m_leap == nullptr)
        return false;
    m_state = 1;
    m_leap->SetPlaying(true);
    m_leap->SetTime(0.0f);
    m_leap->SetWeight(1.0f);
    m_jumpTrigger->Prepare();
    // Has to be read before the body moves, as it is the ground level for the whole leap when
    // there is no helper.
    m_startHeight = NodeTranslation(m_staticData->m_actor->GetActor()).z;
    if (ovSceneNodeHeightMapHelper* helper = m_staticData->m_actor->GetHeightMapHelper())
        helper->Calibrate();
    const mlVector3D at = m_staticData->m_actor->GetPosition();
    kswTraceOutput("ovAttackVivizoreLeap -- (Marrow ID: %d) state 1 at (%.3f, %.3f, %.3f) at step %d\n",
                   MarrowId(m_staticData->m_actor), at.x, at.y, at.z,
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    return true;
}

void ovAttackVivizoreLeap::SpinOut()
{
    // Both tweens last 0.15, so the leap clip fades out while the spin-out pose fades in. m_leap
    // is used unchecked because Start lets no leap begin without it.
    m_leap->StartTween(bkAnimationTweenType::eased, 0.0f, c_spinOutTween);
    if (m_spinOut != nullptr)
    {
        // The spin-out pose, held still and blended in.
        m_spinOut->SetTime(0.0f);
        m_spinOut->SetPlaying(true);
        m_spinOut->SetWeight(0.0f);
        m_spinOut->SetPlaybackSpeed(0.0f);
        m_spinOut->StartTween(bkAnimationTweenType::eased, 1.0f, c_spinOutTween);
    }
    m_spinning = true;
    // Starting from zero lets state 3 ramp the rate up, and clears what the previous spin left.
    m_spinRate = 0.0f;
    m_spinAngle = 0.0f;
    if (m_spin != nullptr)
    {
        m_spin->SetRotation(mlQuaternionIdentity);
        m_spin->SetWeight(1.0f);
        m_spin->SetPlaying(true);
    }
}

void ovAttackVivizoreLeap::Update(float elapsed)
{
    switch (m_state)
    {
    case 0:
        return;
    case 1:
        m_jumpTrigger->Update();
        if (m_jumpTrigger->IsTriggered())
        {
            // X is forwards in the body's own frame and Z is up. With 8.5 up and gravity -20 the
            // rise lasts 8.5 / 20 = 0.425 s and peaks near 1.8; back at the starting height after
            // 0.85 s, the body has gone about 6.4 forwards.
            m_velocity = mlVector3D(c_jumpForward, 0.0f, c_jumpUp);
            m_gravity = c_gravity;
            m_airborne = true;
            m_spinTrigger->Prepare();
            m_state = 2;
            // The spin cue as its trigger holds it: on a leap clip shorter than the cues both sit on the
            // last frame, and a clip played once stops there, so the cue would never come again.
            if (m_leap->GetTime() >= m_spinTrigger->GetTriggerTime())
            {
                SpinOut();
                m_state = 3;
            }
        }
        break;
    case 2:
        m_spinTrigger->Update();
        if (m_spinTrigger->IsTriggered())
        {
            SpinOut();
            m_state = 3;
        }
        break;
    case 3:
        // The ramp takes 18.1514 / 72.6057 = 0.25 s. The rate grows by the elapsed argument,
        // whereas the angle at the end of Update advances by the game's step time.
        m_spinRate += c_spinAcceleration * elapsed;
        if (m_spinRate >= c_maxSpinRate)
        {
            m_spinRate = c_maxSpinRate;
            // Leaving state 3 on the same step makes the sound play once per spin.
            ovCommandSound::PlayOneShot(m_staticData->m_spinSound, NodeTranslation(m_staticData->m_actor->GetActor()));
            m_state = 4;
        }
        break;
    case 4:
    {
        const float height = HeightAboveGround();
        // Full spin ends in two ways: still rising below 2.0, or falling faster than 2.333. The
        // jump peaks near 1.8 on level ground, so a body still rising here starts to slow at once;
        // one past its peak spins on for about 2.333 / 20 = 0.12 s.
        if ((m_velocity.z > 0.0f && height < c_spinLowHeight) || m_velocity.z < c_fallingSpeed)
        {
            if (m_spinOut != nullptr)
                m_spinOut->StartTween(bkAnimationTweenType::eased, 0.0f, c_spinOutFade);
            if (m_spin != nullptr)
                m_spin->StartTween(bkAnimationTweenType::eased, 0.0f, c_spinOutTween);
            m_state = 5;
        }
        break;
    }
    case 5:
        m_spinRate -= c_spinAcceleration * elapsed;
        // Slowing from full rate takes 0.25 s, longer than the 0.15 fade of the spin controller,
        // so the rotation has faded out before it is reset.
        if (m_spinRate <= 0.0f)
        {
            m_spinning = false;
            m_spinRate = 0.0f;
            m_spinAngle = 0.0f;
            m_state = 7;
        }
        break;
    case 7:
        // Landing is tested only from this state on, after the spin has ended. A body that has
        // sunk below the ground by then still passes, as its height is under 0.05, and is put back
        // on the ground.
        if (m_velocity.z < 0.0f && HeightAboveGround() < c_landingHeight)
        {
            NormaliseToGround();
            // Still airborne without gravity: the body slides forwards into the bounce.
            m_velocity = mlVector3D(c_slideSpeed, 0.0f, 0.0f);
            m_gravity = 0.0f;
            Stopped(m_spinOut);
            if (m_spin != nullptr)
                m_spin->SetPlaying(false);
            PlayHeld(m_bounce);
            m_state = 8;
        }
        break;
    case 8:
        // With gravity off nothing else keeps the sliding body on the ground, so it is set down
        // again on each step of the slide.
        NormaliseToGround();
        // The slide covers roughly 0.1 s at speed 3.0, about 0.3 units. Without a bounce clip this
        // state and state 10 each pass on their first step, and the hop follows directly.
        if (m_bounce == nullptr || m_bounce->GetTime() > c_bounceSlideTime)
        {
            m_airborne = false;
            m_state = 10;
        }
        break;
    case 10:
        if (m_bounce == nullptr || m_bounce->FinishesWithinTime(elapsed))
        {
            Stopped(m_bounce);
            // The hop rises for 5 / 20 = 0.25 s to about 0.6 and comes down after 0.5 s, some 1.75
            // further on.
            m_velocity = mlVector3D(c_hopForward, 0.0f, c_hopUp);
            m_gravity = c_gravity;
            m_airborne = true;
            m_state = 12;
        }
        break;
    case 12:
        // The test for falling is essential here: the hop begins on the ground, under the landing
        // height, and would otherwise end on its first step.
        if (m_velocity.z < 0.0f && HeightAboveGround() < c_landingHeight)
        {
            NormaliseToGround();
            m_airborne = false;
            // Without a land clip nothing plays and state 13 finishes on the next update.
            PlayHeld(m_land);
            m_state = 13;
        }
        break;
    case 13:
        if (m_land == nullptr || m_land->IsFinished())
        {
            SnapStop();
            const mlVector3D at = m_staticData->m_actor->GetPosition();
            kswTraceOutput("ovAttackVivizoreLeap -- (Marrow ID: %d) state 0 at (%.3f, %.3f, %.3f), %.3f above the "
                           "ground, at step %d\n",
                           MarrowId(m_staticData->m_actor), at.x, at.y, at.z, HeightAboveGround(),
                           static_cast<int>(ovGame::GetSimulationFrameCounter()));
            // SnapStop has cleared both flags, so leaving before the integration below skips no
            // motion.
            return;
        }
        break;
    // No transition leads to 9 or 11, but SetState can; the machine then stays there while the arc
    // and spin go on. A 6 falls to the default and is fatal.
    case 9:
    case 11:
        break;
    default:
        KSW_FATAL("[ovAttackVivizoreLeap::Update] - Entered an unknown state.");
    }

    // The arc and the spin advance by the simulation step, as the game steps its creatures.
    const float step = ovGame::GetStepTime();
    if (m_airborne)
    {
        // Velocity is updated before position, so the new speed moves the body: with a step of
        // 0.02 the first upward speed is 8.5 - 0.4 = 8.1 and the first rise 0.162.
        m_velocity.z += m_gravity * step;
        if (bkAnimationActor* model = m_staticData->m_actor->GetActor())
            ovScriptRoutines::AddLocalOffsetToPosition(*model, m_velocity * step);
    }
    if (m_spinning)
    {
        // Wrapping the angle keeps it small however long the spin lasts.
        m_spinAngle = mlAngleNormalise(m_spinAngle + m_spinRate * step);
        if (m_spin != nullptr)
            m_spin->SetRotation(mlQuaternion(mlAxis_Y, m_spinAngle));
    }
}

void ovAttackVivizoreLeap::SnapStop()
{
    Stopped(m_leap);
    Stopped(m_spinOut);
    Stopped(m_bounce);
    Stopped(m_land);
    if (m_spin != nullptr)
        m_spin->SetPlaying(false);
    // Velocity and gravity keep their last values; with this flag down they have no effect, and
    // state 1 writes both before raising it again.
    m_airborne = false;
    // A leap stopped in the air must not spin on into the next one.
    m_spinning = false;
    m_spinRate = 0.0f;
    m_spinAngle = 0.0f;
    m_state = 0;
}
