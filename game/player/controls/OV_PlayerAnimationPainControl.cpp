/*
 * Drives two late layers of the body's animation from the update data: hit reactions with the
 * death, and the opening and closing of the mouth. The pain control owns wrappers for both gun
 * sets and plays through a current row that points into one of them, so a gun change exchanges
 * pointers and builds nothing. Its update starts the death or a hit first, then weights and
 * advances the slots that are present. The talk control sets the time of the face animation by
 * hand, one timed movement after another, and takes the length of a movement from the same random
 * sequence that picks the hits.
 */
#include "game/player/controls/OV_PlayerAnimationPainControl.h"

#include "game/player/controls/OV_AnimationController.h"
#include "shell/SH_Random.h"

#include "animation/BK_AnimationActor.h"

#include <algorithm>

namespace
{

const char* const c_plainNames[ovPlayerAnimationPainControl::Slot_Count] = {"HitA", "HitB", "HitC", "HitD",
                                                                           "Death"};
const char* const c_pistolNames[ovPlayerAnimationPainControl::Slot_Count] = {"PHitA", "PHitB", "PHitC", "PHitD",
                                                                            "PDeath"};

// The caller owns the wrapper. Null comes back without an actor or when the model has no animation
// of that name, and the rest of the pain control tests for it.
ovAnimationController* WrapIfPresent(bkAnimationActor* actor, const char* name)
{
    bkAnimationController* controller = actor != nullptr ? actor->GetController(kswString(name)) : nullptr;
    return controller != nullptr ? new ovAnimationController(controller) : nullptr;
}

// The next 16-bit value of the game's sequence; 0 while it does not exist.
uint32_t NextRandom()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(shRandom::s_maxPlusOne) : 0u;
}

} // namespace

ovPlayerAnimationPainControl::ovPlayerAnimationPainControl(const InitData& data) : ovPlayerAnimationControl(data)
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        m_plainSet[i] = WrapIfPresent(m_actor, c_plainNames[i]);
        m_pistolSet[i] = WrapIfPresent(m_actor, c_pistolNames[i]);
        m_current[i] = m_pistolSet[i];
        if (m_current[i] != nullptr)
            m_current[i]->SetWeight(1.0f);
    }
    if (m_current[Slot_Death] != nullptr)
        m_current[Slot_Death]->GetController()->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
}

ovPlayerAnimationPainControl::~ovPlayerAnimationPainControl()
{
    // m_current points into these two rows, so deleting it as well would free the wrappers twice.
    for (int i = 0; i < Slot_Count; ++i)
    {
        delete m_plainSet[i];
        delete m_pistolSet[i];
    }
}

void ovPlayerAnimationPainControl::SetGun(int32_t gun)
{
    ovAnimationController* const* next = gun == c_pistolGun ? m_pistolSet : m_plainSet;
    // The slots are handed over one at a time so that empty current entries can be left out.
    for (int i = 0; i < Slot_Count; ++i)
        if (m_current[i] != nullptr)
            SwapSlots(&m_current[i], &next[i], 1);
}

void ovPlayerAnimationPainControl::_Update(UpdateData& data)
{
    ovAnimationController* death = m_current[Slot_Death];
    if (data.m_dead)
    {
        // The death starts on the first dead update alone. Setting the time to 0 on later ones
        // would hold the body at the first frame.
        if (!GetPreviousData().m_dead && death != nullptr)
        {
            death->GetController()->SetTime(0.0f);
            death->SetPlaying(true);
        }
    }
    else
    {
        if (death != nullptr)
            death->SetPlaying(false);
        // Pain 2 takes HitD and pain 1 draws among the first three. A draw at half the range gives
        // 3 * 0.5 = 1.5, cut to 1, which is HitB; the result stays below 3 because the draw stays
        // below s_maxPlusOne.
        int32_t hit = -1;
        if (data.m_pain == 2)
            hit = Slot_HitD;
        else if (data.m_pain == 1)
            hit = static_cast<int32_t>((3u * NextRandom()) / shRandom::s_maxPlusOne);
        // A hit still playing runs on; a finished one starts again from 0.
        if (hit >= 0 && m_current[hit] != nullptr)
            m_current[hit]->SetPlaying(true);
    }
    // A hit shows a little stronger on a standing body (0.3) than on a moving one (0.2), while the
    // death keeps its full weight.
    const float hitScale = data.m_movementState == MovementState_Standing ? c_idleWeight : c_runWeight;
    for (int i = 0; i < Slot_Count; ++i)
    {
        if (m_current[i] == nullptr)
            continue;
        m_current[i]->SetWeightScale(i == Slot_Death ? 1.0f : hitScale);
        m_current[i]->Update(data.m_dt);
    }
}

ovPlayerAnimationTalkControl::ovPlayerAnimationTalkControl(const InitData& data) : ovPlayerAnimationControl(data)
{
    m_face = m_actor != nullptr ? m_actor->GetController(kswString("FaceShape")) : nullptr;
    if (m_face != nullptr)
    {
        // The update places the mouth by time, so the playback speed is 0 and the controller does
        // not advance by itself.
        m_face->SetWeight(1.0f);
        m_face->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_face->SetPlaybackSpeed(0.0f);
        m_face->SetPlaying(false);
    }
}

void ovPlayerAnimationTalkControl::NewMovement()
{
    // A draw in the middle of the range gives about 0.167 seconds. Without a random generator the
    // draw is 0 and the movement lasts the minimum of 0.1.
    m_mouthDuration = c_minOpenMouthTime + (c_maxOpenMouthTime - c_minOpenMouthTime) *
                                               static_cast<float>(NextRandom()) * shRandom::s_reciprocalMax;
    m_mouthTimer = 0.0f;
}

void ovPlayerAnimationTalkControl::_Update(UpdateData& data)
{
    m_talking = data.m_talking;
    if (m_face == nullptr)
        return;
    // Starts only from a stopped face; restarting a running one would keep the mouth at its first
    // frame.
    if (m_talking && !m_face->IsPlaying())
    {
        m_face->SetPlayReverse(false);
        m_face->SetTime(0.0f);
        m_face->SetPlaybackSpeed(0.0f);
        m_face->SetPlaying(true);
        m_opening = true;
        NewMovement();
    }
    if (!m_face->IsPlaying())
        return;
    m_mouthTimer = std::min(m_mouthTimer + data.m_dt, m_mouthDuration);
    // A face another party started has no movement of its own yet: it counts as ended.
    const float u = m_mouthDuration > 0.0f ? m_mouthTimer / m_mouthDuration : 1.0f;
    // Closing runs the opening's curve backwards. The curve is flat at both ends: x = 0.25 gives
    // 0.156 of the length, x = 0.5 gives half.
    const float x = m_opening ? u : 1.0f - u;
    m_face->SetTime((3.0f * x * x - 2.0f * x * x * x) * m_face->GetLength());
    if (m_mouthTimer >= m_mouthDuration)
    {
        // When the talk ends during an opening, a closing still follows; the face stops after a
        // finished closing, so the mouth is not left open.
        if (m_talking || m_opening)
        {
            m_opening = !m_opening;
            NewMovement();
        }
        else
        {
            m_face->SetPlaying(false);
        }
    }
}
