/*
 * Fires at the player from a squat or an ambush position, using the shot and reload helpers of the
 * aimed shot mode. Each mode is a state machine that calls one of the owner's modes for a shot,
 * wait, squat or jump and names in m_resumeState where to go on afterwards. The squat attack
 * shoots, ducks for a while and stands up; the ambush attack leaps out, shoots and leaps back, or
 * shoots from its place.
 */
#include "game/creatures/modes/OV_AiModeSquatAmbush.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CommandNode.h"
#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "render/scene/SP_SceneNode.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

namespace
{

// Five units, squared to spare the square root. The tests are strict: 4.9 units gives 24.01 and is
// close, exactly 5 is not.
constexpr float c_closeDistanceSquared = 25.0f;

} // namespace

bool ovAiModeSquatAttack::IsPlayerClose(const ovCreatureAi2& owner)
{
    const spSceneNode* node = owner.GetNode();
    if (node != nullptr)
        return ovScriptRoutines::DistToPlayerSquared(*node) < c_closeDistanceSquared;
    // A creature without a scene node measures from its position.
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    return player != nullptr && ovScriptRoutines::DistPointsSquared(
                                    owner.GetPosition(), player->GetPosition()) < c_closeDistanceSquared;
}

// Squat attack.

void ovAiModeSquatAttack::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_resumeState = 6;
}

void ovAiModeSquatAttack::Update(float dt)
{
    ovCreatureAi2& owner = *GetOwner();
    switch (m_state)
    {
    case 0:
        if (ovAiModeAimedShot::ShootAtPlayer(*this))
            m_resumeState = 1;
        return;
    case 1:
        // The state is moved on first, so without a reload the next update goes to state 2. With
        // one, the resume state leads there as well.
        m_state = 2;
        if (ovAiModeAimedShot::ReloadByChance(*this))
            m_resumeState = 2;
        return;
    case 2:
        // A close player sends the mode back to shooting, so it does not squat until the player is
        // at least five units away after a shot.
        if (IsPlayerClose(owner))
        {
            m_state = 0;
            return;
        }
        kswTraceOutput("ovAiModeSquatAttack -- (Marrow ID: %d) squats in step %d\n",
                       static_cast<int>(owner.GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()));
        owner.GetModeSquat()->Call(this);
        m_resumeState = 3;
        return;
    case 3:
        owner.GetModeWait()->Call(this, c_squatTime);
        m_resumeState = 4;
        return;
    case 4:
        kswTraceOutput("ovAiModeSquatAttack -- (Marrow ID: %d) stands up in step %d\n",
                       static_cast<int>(owner.GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()));
        owner.GetModeStandup()->Call(this);
        m_resumeState = 5;
        return;
    case 5:
        ReturnToCaller(dt);
        return;
    default:
        KSW_FATAL("[ovAiModeSquatAttack::Update] - Entered an unknown state.");
    }
}

// Ambush attack.

void ovAiModeAmbushAttack::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_resumeState = 8;
    const ovCommandNode* node = GetOwner()->GetCommandNode();
    // Option 10 gives false, a leap to the right; other options, or no node, give true, a leap to
    // the left.
    m_jumpDirection = !(node != nullptr && node->GetActionOption() == 10);
}

void ovAiModeAmbushAttack::FaceNode()
{
    ovCreatureAi2& owner = *GetOwner();
    const ovCommandNode* node = owner.GetCommandNode();
    spSceneNode* sceneNode = owner.GetActor()->GetNode();
    if (node != nullptr && sceneNode != nullptr)
        sceneNode->SetOrientation(node->GetOrientation());
}

void ovAiModeAmbushAttack::Update(float dt)
{
    ovCreatureAi2& owner = *GetOwner();
    switch (m_state)
    {
    case 0:
    {
        FaceNode();
        const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
        if (player == nullptr)
            return;
        const float a = ovScriptRoutines::AngleToCreature(owner, *player);
        const bool inFront = -c_frontHalfAngle < a && a < c_frontHalfAngle;
        // A leap needs the player in front and not close, and runs through states 1, 2, 3, 5, 6
        // and 7. Otherwise state 4 fires one shot from where the creature stands and goes on to 7,
        // with no leap and no reload.
        m_state = !ovAiModeSquatAttack::IsPlayerClose(owner) && inFront ? 1 : 4;
        return;
    }
    case 1:
        owner.GetModeWait()->Call(this, c_waitBeforeJump);
        m_resumeState = 2;
        return;
    case 2:
        kswTraceOutput("ovAiModeAmbushAttack -- (Marrow ID: %d) leaps out to its %s in step %d\n",
                       static_cast<int>(owner.GetPlacementId()), m_jumpDirection ? "left" : "right",
                       static_cast<int>(ovGame::GetSimulationFrameCounter()));
        owner.GetModeAmbushJump()->Call(this, m_jumpDirection);
        m_resumeState = 3;
        return;
    case 3:
        // While the player is close the creature keeps firing from the ambush position.
        if (ovAiModeAimedShot::ShootAtPlayer(*this) && !ovAiModeSquatAttack::IsPlayerClose(owner))
            m_resumeState = 5;
        return;
    case 4:
        if (ovAiModeAimedShot::ShootAtPlayer(*this))
            m_resumeState = 7;
        return;
    case 5:
        m_state = 6;
        if (ovAiModeAimedShot::ReloadByChance(*this))
            m_resumeState = 6;
        return;
    case 6:
        // Shooting may have turned the creature. The leap back is the first one with its side
        // reversed, so the node's facing is restored before it.
        FaceNode();
        kswTraceOutput("ovAiModeAmbushAttack -- (Marrow ID: %d) leaps back to its node in step %d\n",
                       static_cast<int>(owner.GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()));
        owner.GetModeAmbushJump()->Call(this, !m_jumpDirection);
        m_resumeState = 7;
        return;
    case 7:
        ReturnToCaller(dt);
        return;
    default:
        KSW_FATAL("[ovAiModeAmbushAttack::Update] - Entered an unknown state.");
    }
}
