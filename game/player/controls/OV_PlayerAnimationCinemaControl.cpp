/*
 * Plays scripted poses on the body while a cut-scene is active. _Update takes a request from the
 * step's record, ActivateCinema copies the pose's table row into the members, and UpdateCinema
 * moves it from phase to phase until EndPose starts the fade. A pose is either three animations in
 * a row (into, loop, out) or a single one, ended by its time or by its own finish. The slots are
 * updated at the end of each step whether or not a pose is active, which is what carries a fade
 * through after the pose has ended.
 */
#include "game/player/controls/OV_PlayerAnimationCinemaControl.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"

namespace
{

using Cinema = ovPlayerAnimationCinemaControl;

// -1: the library's default playback type.
struct SlotInfo
{
    const char* quin;
    const char* wyck;
    int type;
};

// The pose table refers to these rows by index, so a row inserted or moved here shifts the
// animations of the poses. Only the last three rows differ between the two characters.
const SlotInfo c_slots[Cinema::c_slotCount] = {
    {"CIntoHeroLoop", "CIntoHeroLoop", 1},
    {"CHeroLoop", "CHeroLoop", 2},
    {"COutOfHeroPose", "COutOfHeroPose", 1},
    {"CIntoCommunicationsPose", "CIntoCommunicationsPose", 1},
    {"CCommunicationsLoop", "CCommunicationsLoop", 2},
    {"COutofCommunicationsLoop", "COutofCommunicationsLoop", 1},
    {"CIntoFoldedArmsLoop", "CIntoFoldedArmsLoop", 1},
    {"CFoldedArmsLoop", "CFoldedArmsLoop", 2},
    {"COutofFoldedArmsLoop", "COutofFoldedArmsLoop", 1},
    {"CHeadNod", "CHeadNod", -1},
    {"CLookLeft", "CLookLeft", 1},
    {"CLookRight", "CLookRight", 1},
    {"CLookBack", "CLookBack", 1},
    {"CLookLeftBack", "CLookLeftBack", 1},
    {"CLookRightBack", "CLookRightBack", 1},
    {"CTalkLoop", "CTalkLoop", 2},
    {"CHighAngryTalkLoop", "CHighAngryTalkLoop", 2},
    {"CTalkHips", "CTalkHips", 2},
    {"CTalkArmsDown", "CTalkArmsDown", 2},
    {"CTalkArmsFolded", "CTalkArmsFolded", 2},
    {"CPushButton", "CPushButton", -1},
    {"CDiveRoll", "CDiveRoll", -1},
    {"CLandFromRoll", "CLandFromRoll", -1},
    {"CChaseHim", "CCordenedOff", -1},
    {"CSilent", "CSlick", -1},
    {"CWatchMegaPhone", "CDealWithThis", -1},
};

// How a pose closes: through its out animation, by fading when its time is up, by playing
// backwards when its time is up, or, for None, when its animation has finished.
enum class End
{
    Out,
    Fade,
    PlayBack,
    None,
};

// A three-part pose names its into, loop and out slots; a one-part pose its slot in the first.
struct PoseInfo
{
    int into;
    int loop;
    int out;
    // True if the requested time limits the pose; an untimed pose runs until its animation
    // finishes.
    bool timed;
    End end;
    bool talk;
};

// Stands in the loop column to mark a one-part pose; the 0 in that pose's out column is then a
// filler, not a use of slot 0.
constexpr int c_one = -1;
// Pose numbers start at 1, so pose 2 reads row 1: slots 3, 4 and 5 in turn, timed, talking.
const PoseInfo c_poses[Cinema::c_poseCount] = {
    {0, 1, 2, true, End::Out, false},          // 1 Hero
    {3, 4, 5, true, End::Out, true},           // 2 Communicate
    {15, c_one, 0, true, End::Fade, true},     // 3 Talk
    {16, c_one, 0, true, End::Fade, true},     // 4 HighAngryTalk
    {17, c_one, 0, true, End::Fade, true},     // 5 TalkHips
    {18, c_one, 0, true, End::Fade, true},     // 6 TalkArmsDown
    {19, c_one, 0, true, End::Fade, true},     // 7 TalkArmsFolded
    {6, 7, 8, true, End::Out, false},          // 8 FoldArms
    {9, c_one, 0, false, End::None, false},    // 9 HeadNod
    {10, c_one, 0, true, End::PlayBack, false}, // 10 LookLeft
    {11, c_one, 0, true, End::PlayBack, false}, // 11 LookRight
    {13, c_one, 0, true, End::PlayBack, false}, // 12 LookLeftBack
    {14, c_one, 0, true, End::PlayBack, false}, // 13 LookRightBack
    {12, c_one, 0, true, End::PlayBack, false}, // 14 LookBack
    {20, c_one, 0, false, End::None, false},   // 15 PushButton
    {21, c_one, 0, false, End::None, false},   // 16 DiveRoll
    {22, c_one, 0, false, End::None, false},   // 17 LandFromRoll
    {23, c_one, 0, false, End::None, false},   // 18 the agent's first line
    {24, c_one, 0, false, End::None, false},   // 19 the second
    {25, c_one, 0, false, End::None, false},   // 20 the third
    {23, c_one, 0, false, End::None, false},   // 21
    {24, c_one, 0, false, End::None, false},   // 22
    {25, c_one, 0, false, End::None, false},   // 23
};

// A slot without an animation counts as finished, so a pose whose animation is absent moves on
// instead of waiting for ever.
bool Finishes(const ovAnimationController& slot, float dt)
{
    const bkAnimationController* controller = slot.GetController();
    return controller == nullptr || controller->FinishesWithinTime(dt);
}

} // namespace

ovPlayerAnimationCinemaControl::ovPlayerAnimationCinemaControl(const InitData& data) : ovPlayerAnimationControl(data)
{
    const bool wyck = m_character == ovMetaGameCharacter_Wyck;
    for (int i = 0; i < c_slotCount; ++i)
    {
        const char* name = wyck ? c_slots[i].wyck : c_slots[i].quin;
        // A wrapper is made even when there is no animation, so m_slots never holds null and the
        // other methods can use a slot unchecked.
        m_slots[i] = new ovAnimationController(m_actor != nullptr ? m_actor->GetController(kswString(name)) : nullptr);
        if (bkAnimationController* controller = m_slots[i]->GetController())
            if (c_slots[i].type >= 0)
                controller->SetPlaybackType(static_cast<bkAnimationPlaybackType>(c_slots[i].type));
        m_slots[i]->SetWeight(1.0f);
    }
    // The base class starts at weight 0, which as the scale of the slots would keep the poses
    // invisible.
    SetWeight(1.0f);
}

ovPlayerAnimationCinemaControl::~ovPlayerAnimationCinemaControl()
{
    // Frees the wrappers only; they do not delete the animation controllers they point to.
    for (ovAnimationController* slot : m_slots)
        delete slot;
}

void ovPlayerAnimationCinemaControl::Start(int32_t slot)
{
    ovAnimationController& wrapper = *m_slots[slot];
    if (bkAnimationController* controller = wrapper.GetController())
    {
        // A look that ended by playing backwards leaves its animation reversed, so the direction
        // is put back before the restart.
        controller->SetPlayReverse(false);
        controller->SetTime(0.0f);
    }
    // Also cancels a fade still running from an earlier use of the slot, which would otherwise go
    // on to 0 and stop the animation again.
    wrapper.SetWeight(1.0f);
    wrapper.SetPlaying(true);
}

void ovPlayerAnimationCinemaControl::Stop(int32_t slot)
{
    m_slots[slot]->SetPlaying(false);
}

void ovPlayerAnimationCinemaControl::ActivateCinema(int32_t pose, float time)
{
    if (pose < 1 || pose > c_poseCount)
        return;
    const PoseInfo& info = c_poses[pose - 1];
    m_threePart = info.loop != c_one;
    m_single = info.into;
    m_into = info.into;
    m_loop = m_threePart ? info.loop : 0;
    m_out = info.out;
    m_timed = info.timed;
    m_timeLeft = time;
    m_reverseAtEnd = info.end == End::PlayBack;
    m_talk = info.talk;
    m_phase = Phase_Into;
    Start(m_into);
    m_active = true;
}

void ovPlayerAnimationCinemaControl::EndPose()
{
    for (int slot : {m_into, m_loop, m_out})
    {
        // For a one-part pose m_loop and m_out are 0, which would otherwise fade slot 0, an
        // animation of another pose.
        if (!m_threePart && slot != m_single)
            continue;
        ovAnimationController& wrapper = *m_slots[slot];
        if (wrapper.GetController() != nullptr && wrapper.GetController()->IsPlaying())
            wrapper.StartTween(bkAnimationTweenType::eased, 0.0f, c_fadeTime);
    }
    m_active = false;
    m_talk = false;
}

void ovPlayerAnimationCinemaControl::UpdateCinema(UpdateData& data)
{
    const float dt = data.m_dt;
    if (m_threePart)
    {
        switch (m_phase)
        {
        case Phase_Into:
            // The requested time is not touched here: it counts down in the loop phase alone, so
            // the pose lasts for its into animation, the time and its out animation together.
            if (Finishes(*m_slots[m_into], dt))
            {
                Stop(m_into);
                Start(m_loop);
                m_phase = Phase_Loop;
            }
            break;
        case Phase_Loop:
            m_timeLeft -= dt;
            if (m_talk)
                data.m_talking = true;
            if (m_timeLeft <= 0.0f)
            {
                Stop(m_loop);
                Start(m_out);
                m_phase = Phase_Out;
            }
            break;
        default:
            if (Finishes(*m_slots[m_out], dt))
                EndPose();
            break;
        }
        return;
    }
    if (m_talk)
        data.m_talking = true;
    if (m_timed)
    {
        m_timeLeft -= dt;
        if (m_timeLeft > 0.0f)
            return;
        if (m_reverseAtEnd)
        {
            if (bkAnimationController* controller = m_slots[m_single]->GetController())
                controller->SetPlayReverse(true);
            // With the time limit cleared, later steps reach the finish test at the end, which
            // closes the pose once the reversed animation is done. Left set, the pose would come
            // back to this branch each step and never end.
            m_timed = false;
        }
        else
        {
            EndPose();
        }
        return;
    }
    if (Finishes(*m_slots[m_single], dt))
        EndPose();
}

void ovPlayerAnimationCinemaControl::_Update(UpdateData& data)
{
    const bool cutScene = ovCutSceneSystem::CutSceneActive();
    // A request replaces the running pose; outside cut-scenes every pose ends.
    if (data.m_cinemaPose != 0 || !cutScene)
    {
        // The old pose must end before ActivateCinema overwrites the slot numbers EndPose relies
        // on. If the new pose uses the same slot, Start then cancels the fade just begun. A
        // request outside 1 to 23 ends the old pose and starts none.
        if (m_active)
            EndPose();
        if (cutScene)
            ActivateCinema(data.m_cinemaPose, data.m_poseTime);
    }
    if (m_active)
    {
        // The record is amended before UpdateCinema, so the controls that follow still get the
        // standing body in the step in which the pose ends.
        data.m_gun = c_pistolGun;
        data.m_movementState = MovementState_Standing;
        data.m_hasTarget = false;
        data.m_aiming = false;
        data.m_cinemaActive = true;
        UpdateCinema(data);
    }
    for (ovAnimationController* slot : m_slots)
    {
        // The scale has to be set before Update, which multiplies it into the weight it hands
        // over.
        slot->SetWeightScale(GetWeight());
        slot->Update(data.m_dt);
    }
}
