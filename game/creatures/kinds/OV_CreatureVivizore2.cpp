/*
 * Each charge mode owns a boid and shares two static flocks with all the others. While the boid is
 * active the creature runs after it; while it is inactive the boid is held at the creature's
 * position. Near the player the creature leaves its boid, turns, attacks, and then follows the
 * boid again for a set time before the next run. A creature spawned by the boss stands up first
 * and then calls its action option 5.
 */
#include "game/creatures/kinds/OV_CreatureVivizore2.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/kinds/OV_VivizoreFlock.h"

#include "render/scene/SP_SceneNode.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"

const kswString ovCreatureVivizore2::s_actorName = "ovActorVivizore";

ovVivizoreBoidGroup** ovAiModeVivizoreChargeUsingBoids::s_boidGroup = nullptr;
int32_t ovAiModeVivizoreChargeUsingBoids::s_referenceCount = 0;

// The boss-spawned start.

void ovAiModeVivizoreSpawnedByBoss::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = State_WaitToStand;
}

void ovAiModeVivizoreSpawnedByBoss::Update(float)
{
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    switch (m_state)
    {
    case State_WaitToStand:
        if (actor != nullptr && actor->IsStandupReady())
        {
            actor->SetAlert(true, false);
            actor->StartStandup();
            m_state = State_Standing;
        }
        return;
    case State_Standing:
        // The state does not change after the call. With no mode under option 5 the test simply
        // repeats on the next update, and the charge is called again if control comes back here.
        if (actor != nullptr && !actor->IsStandupActive())
        {
            if (ovAiModeActionOptionBase* charge = owner.GetModeActionOption(5))
                charge->Call(this);
        }
        return;
    default:
        KSW_FATAL("[ovAiModeVivizoreSpawnedByBoss::Update] - Entered an unknown state.");
    }
}

// The flock charge.

ovAiModeVivizoreChargeUsingBoids::ovAiModeVivizoreChargeUsingBoids()
{
    // The first instance makes both flocks; a null s_boidGroup means that none exist.
    if (s_boidGroup == nullptr)
    {
        s_boidGroup = new ovVivizoreBoidGroup*[2];
        for (int i = 0; i < 2; ++i)
            s_boidGroup[i] = ovVivizoreFlocks::MakeFlock(i);
    }
    m_boid = new ovVivizoreBoid;
    m_boid->Initialise(mlVector3DZero, mlVectorX,
                       utBoidTraits(ovVivizoreBoid::c_speed, ovVivizoreBoid::c_turnRate), nullptr);
    // The boid belongs to no flock and stays inactive until Call places it.
    m_boid->SetActive(false);
    ++s_referenceCount;
}

ovAiModeVivizoreChargeUsingBoids::~ovAiModeVivizoreChargeUsingBoids()
{
    if (s_boidGroup != nullptr)
        for (int i = 0; i < 2; ++i)
            s_boidGroup[i]->RemoveBoid(m_boid);
    --s_referenceCount;
    // The last instance frees the flocks: with three alive the count falls to 2, 1 and 0, and only
    // at 0 are they deleted.
    if (s_referenceCount < 1 && s_boidGroup != nullptr)
    {
        for (int i = 0; i < 2; ++i)
        {
            s_boidGroup[i]->Deinitialise();
            delete s_boidGroup[i];
        }
        delete[] s_boidGroup;
        s_boidGroup = nullptr;
    }
    delete m_boid;
}

ovVivizoreBoidGroup* ovAiModeVivizoreChargeUsingBoids::GetFlock(int index)
{
    // The mask maps any index to 0 or 1, so 2 gives flock 0 and 3 gives flock 1.
    return s_boidGroup != nullptr ? s_boidGroup[index & 1] : nullptr;
}

void ovAiModeVivizoreChargeUsingBoids::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = State_Run;
    m_resumeState = State_Reset;
    m_player = nullptr;
    m_rejoinTimer = 0.0f;
    ovCreatureAi2& owner = *GetOwner();
    // The world facing: every rotation from the creature's node up to and including the scene root's.
    mlVector3D heading = mlVectorX;
    if (const spSceneNode* node = owner.GetNode())
    {
        mlQuaternion facing = mlQuaternionIdentity;
        // Each parent's rotation is multiplied on the left, so it applies after the child's. A
        // node turned 30 degrees under a parent turned 45 about the same axis faces 75.
        for (const spSceneNode* at = node; at != nullptr; at = at->GetParent())
            facing = at->GetLocalToParentTransformOrIdentity().m_rotation * facing;
        heading = ovSafeUnit(facing.TransformVector(mlVectorX));
    }
    // Heading and position are set before the boid is activated and attached, so it enters the
    // flock where the creature stands.
    m_boid->SetHeading(heading);
    m_boid->SetPosition(owner.GetPosition());
    m_boid->SetActive(true);
    if (s_boidGroup != nullptr)
    {
        // A tie goes to flock 0; with 3 boids in flock 0 and 2 in flock 1, the boid joins flock 1.
        ovVivizoreBoidGroup* smaller =
            s_boidGroup[1]->GetBoidCount() < s_boidGroup[0]->GetBoidCount() ? s_boidGroup[1] : s_boidGroup[0];
        smaller->AttachBoid(m_boid);
    }
}

void ovAiModeVivizoreChargeUsingBoids::Reset()
{
    m_state = State_Reset;
    m_resumeState = State_Reset;
    m_player = nullptr;
    m_rejoinTimer = 0.0f;
    m_boid->SetActive(false);
    if (s_boidGroup != nullptr)
        for (int i = 0; i < 2; ++i)
            s_boidGroup[i]->RemoveBoid(m_boid);
}

void ovAiModeVivizoreChargeUsingBoids::DoReturn(float dt)
{
    m_boid->SetActive(true);
    m_state = m_resumeState;
    Update(dt);
}

void ovAiModeVivizoreChargeUsingBoids::Update(float dt)
{
    ovCreatureAi2& owner = *GetOwner();
    // Holding the resting boid here lets it start from the creature when it is activated again. An
    // active boid is left alone, because its position is the creature's goal.
    if (!m_boid->IsActive())
        m_boid->SetPosition(owner.GetPosition());
    m_player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (m_state >= State_Reset || m_state < 0 || m_state == 3 || m_state == 5)
        KSW_FATAL("[ovAiModeVivizoreChargeUsingBoids::Update] - Entered an unknown state.");
    ovActorBase* actor = owner.GetActor();
    if (actor == nullptr)
        return;
    const bool near = m_player != nullptr &&
                      ovScriptRoutines::CreatureToCreatureDistSquared2D(owner, *m_player) < c_nearSquared;
    switch (m_state)
    {
    case State_Run:
        if (!actor->IsMoveReady() || m_player == nullptr)
            return;
        if (near)
        {
            actor->StopMove();
            // The boid now rests until the attack is over. If the turn cannot start and the player
            // gets away, the run heads straight for the player instead.
            m_boid->SetActive(false);
            if (actor->IsTurnOnSpotReady())
            {
                if (ovActorInterestPointInfo2Wrapper* control = actor->GetTurnOnSpotControl())
                    control->SetInterest(m_player->GetPosition());
                actor->StartTurnOnSpot(false);
                m_state = State_Face;
            }
        }
        else if (m_boid->IsActive())
            actor->StartMove(m_boid->GetPosition());
        else
            actor->StartMove(m_player->GetPosition());
        return;
    case State_Face:
        // The distance is not tested again, so the attack follows the turn even if the player has
        // moved away.
        if (!actor->IsTurnOnSpotActive() && actor->IsAttackReady(0))
        {
            actor->StartAttack(0);
            m_state = State_Attack;
        }
        return;
    case State_Attack:
        if (actor->IsAttackActive(0) || m_player == nullptr)
            return;
        // The boid was moved to the creature earlier in this pass, so the two set off together.
        m_boid->SetActive(true);
        m_rejoinTimer = c_rejoinTime;
        m_state = State_Rejoin;
        return;
    case State_Rejoin:
        if (!m_boid->IsActive())
            m_boid->SetActive(true);
        // While this timer runs the player's distance is ignored, which takes the creature away
        // with its boid before it can attack again.
        m_rejoinTimer -= dt;
        if (m_rejoinTimer <= 0.0f)
            m_state = State_Run;
        else
            actor->StartMove(m_boid->GetPosition());
        return;
    default:
        return;
    }
}

// The creature.

ovCreatureVivizore2::ovCreatureVivizore2(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback,
                &m_triggerCallbackNoActorReset, &m_squatStart, &m_charge, &m_spawnedByBoss, &m_wait},
               &m_triggerCallback);
}

void ovCreatureVivizore2::Initialise(ovActorBase* actor)
{
    // This is a virtual call, so a derived creature's modes are reset too. The two trigger
    // callbacks are reset separately because ResetAllModes leaves them out.
    ResetAllModes();
    m_triggerCallback.Reset();
    m_triggerCallbackNoActorReset.Reset();
    ovCreatureAi2::Initialise(actor);
}

void ovCreatureVivizore2::ResetAllModes()
{
    m_attackMain.Reset();
    m_follow.Reset();
    m_gotoNextNode.Reset();
    m_patrolMain.Reset();
    m_squatStart.Reset();
    // This also takes the boid out of its flock, so the creature no longer counts when Call
    // compares flock sizes.
    m_charge.Reset();
    m_wait.Reset();
    m_spawnedByBoss.Reset();
}
