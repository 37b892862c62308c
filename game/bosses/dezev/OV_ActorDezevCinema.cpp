// The Dezev's cut-scene functions: the intro that uncloaks it and presents its tentacles, the death
// scene's body clips, and the hand-back to play.

#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/bosses/dezev/OV_DezevTentacle.h"
#include "game/core/OV_Game.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationProcedural.h"
#include "render/scene/SP_SceneNode.h"
#include "support/KSW_Trace.h"

namespace
{

constexpr uint32_t c_dezevCloakFlags = 0x3;

// "ovActorDezev -- the cut-scene calls \"Uncloak\" in step 12".
void DezevTraceCall(const char* call)
{
    kswTraceOutput("ovActorDezev -- the cut-scene calls \"%s\" in step %d\n", call,
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
}

} // namespace

void ovActorDezev::PrepareInterface(ovCutSceneInterface* cutSceneInterface)
{
    using D = ovActorDezev;
    const struct
    {
        const char* name;
        void (D::*member)();
    } functions[] = {{"EndCutscene", &D::EndCutscene},
                     {"BeginIntro", &D::StartIntroCutscene},
                     {"Uncloak", &D::CinemaUncloakCommand},
                     {"PresentArms", &D::CinemaPresentArmsCommand},
                     {"BeginDeath", &D::StartDeathCutscene},
                     {"Die", &D::CinemaDeathCommand},
                     {"Recover", &D::CinemaRecoverCommand},
                     {"Point", &D::CinemaPointCommand},
                     {"Unpoint", &D::CinemaUnpointCommand},
                     {"Talk", nullptr},
                     {"Slump", &D::CinemaSlumpCommand}};
    for (const auto& function : functions)
    {
        // A null member marks the function that takes an argument and so does not fit the table's
        // member pointer. The branch below binds CinemaTalkCommand whatever the row's name, so
        // another null row would also play the talk.
        if (function.member != nullptr)
        {
            cutSceneInterface->Add(ovMakeFunctionInterface(function.name, this, function.member), true);
            continue;
        }
        // The talk's duration is its parameter 0.
        ovFunctionInterfaceBase* talk = new ovFunctionInterface<D>(function.name, 0);
        talk->SetFunctionPointer(new ovFunctionPointer_Float<D, void>(this, &D::CinemaTalkCommand));
        cutSceneInterface->Add(talk, true);
    }
}

// DoSawbladeAttack(false) sets the four wrist controllers playing, so the loop that stops all nine
// procedural controllers has to come after it; in the other order the tentacle bases would still
// be driven during the scene.
void ovActorDezev::TakeBodyForCutscene()
{
    DoSawbladeAttack(false);
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        SetTentacleTool(i, Tool_GunTip);
        m_ik[i]->SetApplySubChildOrientation(false);
    }
    for (bkAnimationControllerProcedural* procedural : m_procedurals)
        procedural->SetPlaying(false);
}

// Clearing both uncloak flags is what lets CinemaUncloakCommand run, as it returns at once while
// either is set. No cinema clip starts here: m_inCinema stays false until a command goes through
// StartCinema.
void ovActorDezev::StartIntroCutscene()
{
    DezevTraceCall("BeginIntro");
    TakeBodyForCutscene();
    m_decloaked = false;
    m_uncloaking = false;
    m_inCinema = false;
    m_clips[Clip_Decloak]->SetPlaying(false);
    if (m_cloakNode != nullptr)
        m_cloakNode->SetAttribute(c_dezevCloakFlags, true);
}

// Sets the uncloak flags the opposite way to the intro, so an "Uncloak" call after this does
// nothing, and clears the cloak node's attribute at once.
void ovActorDezev::StartDeathCutscene()
{
    DezevTraceCall("BeginDeath");
    TakeBodyForCutscene();
    m_decloaked = true;
    m_uncloaking = true;
    m_inCinema = true;
    m_clips[Clip_Decloak]->SetPlaying(false);
    if (m_cloakNode != nullptr)
        m_cloakNode->SetAttribute(c_dezevCloakFlags, false);
}

void ovActorDezev::CinemaUncloakCommand()
{
    DezevTraceCall("Uncloak");
    // A repeated call must not rewind a decloak clip that is already running.
    if (m_decloaked || m_uncloaking)
        return;
    m_uncloaking = true;
    m_clips[Clip_Decloak]->SetTime(0.0f);
    m_clips[Clip_Decloak]->SetPlaying(true);
    for (int i = 0; i < c_tentacleCount; ++i)
        m_procedurals[Procedural_WristA + i]->SetPlaying(false);
}

void ovActorDezev::CinemaPresentArmsCommand()
{
    DezevTraceCall("PresentArms");
    m_presentArms = true;
}

// Keeps one cinema clip running at a time. The old clip is stopped before m_cinemaAnimation is
// overwritten, since that index is the record of which one it was; the range test covers -1, the
// value before the first clip. Asking for the same clip again restarts it from time 0.
void ovActorDezev::StartCinema(Clip clip)
{
    m_inCinema = true;
    if (m_cinemaAnimation >= 0 && m_cinemaAnimation < Clip_Count)
        m_clips[m_cinemaAnimation]->SetPlaying(false);
    m_cinemaAnimation = clip;
    bkAnimationController* controller = m_clips[clip];
    controller->SetTime(0.0f);
    controller->SetPlaying(true);
    controller->SetPlaybackSpeed(1.0f);
}

void ovActorDezev::CinemaDeathCommand()
{
    DezevTraceCall("Die");
    StartCinema(Clip_Die);
}

void ovActorDezev::CinemaRecoverCommand()
{
    DezevTraceCall("Recover");
    StartCinema(Clip_Recover);
}

void ovActorDezev::CinemaPointCommand()
{
    DezevTraceCall("Point");
    StartCinema(Clip_Point);
}

void ovActorDezev::CinemaUnpointCommand()
{
    DezevTraceCall("Unpoint");
    StartCinema(Clip_Unpoint);
}

void ovActorDezev::CinemaTalkCommand(float time)
{
    DezevTraceCall("Talk");
    StartCinema(Clip_TalkLoop);
    m_talkTime = time;
}

void ovActorDezev::CinemaSlumpCommand()
{
    DezevTraceCall("Slump");
    StartCinema(Clip_Slump);
}

// Reverses the switches of TakeBodyForCutscene: all nine procedural controllers play and the four
// tentacle IK controllers apply the sub-child orientation again. Tools are not changed here, so
// the tentacles keep the gun tips they were given when the scene began.
void ovActorDezev::EndCutscene()
{
    DezevTraceCall("EndCutscene");
    for (bkAnimationControllerProcedural* procedural : m_procedurals)
        procedural->SetPlaying(true);
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        m_tentacles[i]->Grow();
        m_ik[i]->SetApplySubChildOrientation(true);
    }
}
