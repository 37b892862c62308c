/*
 * Supplies this brother's values to the shared body and gives him two-part ambushes. StartAmbush
 * keeps its place between calls in a phase flag and a pointer to the return move, and Initialise
 * resets both.
 */
#include "game/bosses/zivuvod/OV_ActorZivuvodTall.h"

#include "game/actors/OV_ConcreteActorRules.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/enemies/OV_AmbushRoll.h"

#include "animation/BK_AnimationActor.h"

// Three attacks are filled in and the count says 3; the empty fourth entry only completes the
// table.
const ovZivuvodBrotherValues ovActorZivuvodTall::c_values = {
    "AnimProto_ZivuvodTall",
    "AnimSourceSet_ZivuvodTall",
    mlVector3D(0.5f, 0.0f, 0.5f),
    17,
    9,
    ovSoundList::Zivuvod_Tall_Attack,
    ovSoundList::Zivuvod_Tall_Hurt,
    ovSoundList::Zivuvod_Tall_Die,
    3,
    {{false, &ovCreatureDB::c_animName_SHOOTA, 1, 0.05f, 0.0f, 0.0f},
     {false, &ovCreatureDB::c_animName_SHOOTB, 2, 0.05f, 0.2f, 0.0f},
     {true, &ovCreatureDB::c_animName_SHOOTA, 5, 0.0f, 0.0f, 0.139626f},
     {}},
    7.5f,
    0.4f,
    ovSoundList::Alien_Spongey_Step,
    {0.26f, 0.61f},
    8.0f,
    {0.43f, 0.53f},
    10.0f,
};

ovActorZivuvodTall::ovActorZivuvodTall() : ovActorZivuvodBrother(c_values) {}

void ovActorZivuvodTall::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                    ovCreatureBase* creature)
{
    ovActorZivuvodBrother::Initialise(position, orientation, creature);
    // Without this reset, a body put into play again halfway through an ambush pair would begin
    // with the return move.
    m_ambushPhase = false;
    m_backMove = nullptr;
    GetActor()->SetScale(c_scale);
}

// Suppose a first ready call asks for the left and draws 0: the left tumble starts and the right
// one is remembered. The next ready call starts that right tumble, whatever side it names, since
// the side then counts only for the readiness test. Calls that are not ready leave the phase
// alone, so the pair cannot get out of step.
void ovActorZivuvodTall::StartAmbush(bool left)
{
    if (!IsAmbushReady(left))
        return;
    const float speed = GetGlobalSpeedScale();
    if (m_ambushPhase)
    {
        if (m_backMove != nullptr)
            m_backMove->Start(speed);
    }
    else if (ovConcreteActorRules::RandomBelow(2) == 0)
    {
        GetTumble(left)->Start(speed);
        GetTumble(!left)->SetTurnFirst(true);
        m_backMove = GetTumble(!left);
    }
    else
    {
        GetLeap(left)->Start(speed);
        m_backMove = GetLeap(!left);
    }
    m_ambushPhase = !m_ambushPhase;
}
