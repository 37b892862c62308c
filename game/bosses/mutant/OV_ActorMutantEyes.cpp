// The Mutant's eyes: two channels that open a pair of eyes (or one), fire their rays at the point the
// channel aims at, hold them three seconds and close them again; and the three zap modes.

#include "game/bosses/mutant/OV_ActorMutant.h"

#include "game/weapons/OV_WeaponBase.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationAimAtNode.h"
#include "animation/BK_AnimationController.h"
#include "shell/SH_Random.h"

namespace
{

// m_eyeA and m_eyeB index the per-eye arrays of clips, rays, aims and weapons. m_tracerOffset is
// where StartPair puts the channel's tracer actor for that pair.
struct EyesEyePair
{
    int m_eyeA;
    int m_eyeB;
    mlVector3D m_tracerOffset;
};

// Eye 2 appears in four rows and each other eye in three, so eye 2 is drawn more often than the
// rest.
const EyesEyePair c_eyesEyepairs[8] = {
    {2, 1, mlVector3D(-4.0f, 0.0f, 0.0f)},  {2, 3, mlVector3D(4.0f, 0.0f, 0.0f)},
    {2, 0, mlVector3D(0.0f, -4.0f, 0.0f)},  {2, 4, mlVector3D(0.0f, 4.0f, 0.0f)},
    {0, 1, mlVector3D(-4.0f, -4.0f, 0.0f)}, {0, 3, mlVector3D(4.0f, -4.0f, 0.0f)},
    {1, 4, mlVector3D(-4.0f, 4.0f, 0.0f)},  {3, 4, mlVector3D(4.0f, 4.0f, 0.0f)},
};

constexpr float c_eyesFiringtime = 3.0f;

uint32_t EyesDrawBelow(uint32_t n)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(n) : 0;
}

// Runs a clip forward to open or backward to close. A null clip is skipped, so an eye may lack
// one.
void EyesOpen(bkAnimationController* clip, bool reverse)
{
    if (clip == nullptr)
        return;
    // Only an opening rewinds. A closing runs back from the time the clip has reached, so an eye
    // that is not fully open does not jump.
    if (!reverse)
        clip->SetTime(0.0f);
    clip->SetPlayReverse(reverse);
    clip->SetPlaying(true);
}

void EyesStop(bkAnimationController* clip)
{
    if (clip != nullptr)
        clip->SetPlaying(false);
}

// True when the row uses either given eye, in either position. A c_noEye argument matches no row,
// since the rows hold only 0 to 4.
bool EyesShares(const EyesEyePair& row, int eyeA, int eyeB)
{
    return row.m_eyeA == eyeA || row.m_eyeA == eyeB || row.m_eyeB == eyeA || row.m_eyeB == eyeB;
}

} // namespace

// Runs both channels through Start, Firing, Closing and Idle, moving a channel at most one state a
// call. The modes only write Channel_Start and the eye indices; the clips and weapons are driven
// from here.
void ovActorMutant::HandleEyes(float dt)
{
    for (bkAnimationAimAtNodeController* aim : m_eyeAimControllers)
        if (aim != nullptr)
            aim->SetPlaying(m_eyesTracking);

    for (int c = 0; c < 2; ++c)
    {
        const int eyes[2] = {m_eyeChannelEyeA[c], m_eyeChannelEyeB[c]};
        switch (m_eyeChannelState[c])
        {
        case Channel_Start:
            for (int eye : eyes)
            {
                // A channel with a single eye holds c_noEye in the other slot. That value must be
                // skipped before it is used as an index.
                if (eye >= c_noEye)
                    continue;
                EyesOpen(m_eyeControllers[eye], false);
                EyesOpen(m_eyeRayControllers[eye], false);
                // The target belongs to the channel, not to the eye, so both eyes of a pair
                // converge on the same node.
                if (m_eyeAimControllers[eye] != nullptr)
                    m_eyeAimControllers[eye]->SetAimAtTargetNode(m_eyeTargets[c]);
                // The shot is fired once per opening, because the state leaves Channel_Start in
                // this same call.
                if (ovWeaponBase* weapon = m_eyeRayWeapons[eye])
                    if (ovWeaponFireRequestBase* request = weapon->GetFireRequest())
                        weapon->FireWeaponPrimary(request);
            }
            m_eyeChannelTimer[c] = c_eyesFiringtime;
            m_eyeChannelState[c] = Channel_Firing;
            break;
        case Channel_Firing:
            m_eyeChannelTimer[c] -= dt;
            // With dt 0.5 the three seconds run 2.5, 2.0, 1.5, 1.0, 0.5, 0.0, so the sixth Firing
            // call starts the closing.
            if (m_eyeChannelTimer[c] > 0.0f)
                break;
            for (int eye : eyes)
            {
                if (eye >= c_noEye)
                    continue;
                EyesOpen(m_eyeControllers[eye], true);
                EyesOpen(m_eyeRayControllers[eye], true);
            }
            m_eyeChannelState[c] = Channel_Closing;
            break;
        case Channel_Closing:
            // The wait below reads the first eye's clip, so a channel without a first eye goes
            // idle at once.
            if (eyes[0] >= c_noEye)
            {
                m_eyeChannelState[c] = Channel_Idle;
                break;
            }
            // The first eye's clip alone decides when the pair is shut; the second eye and both
            // rays are stopped along with it. A first eye with no clip does not hold the channel
            // up.
            if (m_eyeControllers[eyes[0]] != nullptr && !m_eyeControllers[eyes[0]]->IsFinished())
                break;
            for (int eye : eyes)
            {
                if (eye >= c_noEye)
                    continue;
                EyesStop(m_eyeControllers[eye]);
                EyesStop(m_eyeRayControllers[eye]);
            }
            m_eyeChannelState[c] = Channel_Idle;
            break;
        default:
            break;
        }
    }
}

// Draws a random pair for the channel and redraws while it shares an eye with a busy other
// channel, since one eye cannot serve two channels. If the other channel holds eyes 2 and 1, only
// the rows {0, 3} and {3, 4} are accepted.
void ovActorMutant::StartPair(int channel)
{
    const int other = 1 - channel;
    // An idle channel keeps its last eye indices, so they count only while it is busy.
    const bool otherBusy = m_eyeChannelState[other] != Channel_Idle;
    const EyesEyePair* row = &c_eyesEyepairs[EyesDrawBelow(8)];
    // Every eye shares with at most six rows of eight, so a draw clear of the other channel exists.
    while (otherBusy && EyesShares(*row, m_eyeChannelEyeA[other], m_eyeChannelEyeB[other]))
        row = &c_eyesEyepairs[EyesDrawBelow(8)];
    m_eyeChannelEyeA[channel] = row->m_eyeA;
    m_eyeChannelEyeB[channel] = row->m_eyeB;
    if (m_tracerActors[channel] != nullptr)
        m_tracerActors[channel]->SetPosition(row->m_tracerOffset);
    m_eyeChannelState[channel] = Channel_Start;
}

// Fires a single eye through channel 0 and ends itself once HandleEyes has brought that channel
// back to idle.
void ovActorMutant::ZappyMode(ModeParam param, float)
{
    switch (param)
    {
    case ModeParam_Enter:
        CrawlTo(22.0f, 3.0f);
        m_modeTimer = 0.0f;
        m_modeStep = 0;
        m_eyeChannelState[0] = Channel_Start;
        // Eye 4 goes with a tracer at y = 3.5 and eye 0 with one at -3.5, the same sides those
        // eyes have in the pair table.
        m_eyeChannelEyeA[0] = EyesDrawBelow(2) == 0 ? 4 : 0;
        if (m_tracerActors[0] != nullptr)
            m_tracerActors[0]->SetPosition(mlVector3D(0.0f, m_eyeChannelEyeA[0] == 4 ? 3.5f : -3.5f, 0.0f));
        m_eyeChannelEyeB[0] = c_noEye;
        break;
    case ModeParam_Update:
        if (m_eyeChannelState[0] == Channel_Idle)
            SetMode(nullptr);
        break;
    case ModeParam_Exit:
        m_eyeChannelState[0] = Channel_Idle;
        break;
    }
}

// Fires pairs one after another on channel 0, starting them at least five seconds apart. The timer
// starts at zero, so the first update already starts a pair.
void ovActorMutant::FullZappyMode(ModeParam param, float dt)
{
    switch (param)
    {
    case ModeParam_Enter:
        CrawlTo(22.0f, 3.0f);
        m_modeTimer = 0.0f;
        m_modeStep = 0;
        break;
    case ModeParam_Update:
        m_modeTimer -= dt;
        if (m_modeTimer <= 0.0f && m_modeStep < 4)
        {
            // If the timer has run out while the channel is still busy, nothing happens until an
            // update finds it idle.
            if (m_eyeChannelState[0] == Channel_Idle)
            {
                StartPair(0);
                m_modeTimer = 5.0f;
                ++m_modeStep;
            }
        }
        else if (m_modeStep >= 3 && m_eyeChannelState[0] == Channel_Idle && m_eyeChannelState[1] == Channel_Idle)
            SetMode(nullptr);
        break;
    case ModeParam_Exit:
        CrawlTo(30.0f, 3.0f);
        break;
    }
}

// Like FullZappyMode but on both channels, with four seconds between rounds.
void ovActorMutant::FullDualZappyMode(ModeParam param, float dt)
{
    switch (param)
    {
    case ModeParam_Enter:
        CrawlTo(22.0f, 3.0f);
        m_modeTimer = 0.0f;
        m_modeStep = 0;
        break;
    case ModeParam_Update:
        m_modeTimer -= dt;
        if (m_modeTimer <= 0.0f && m_modeStep < 4)
        {
            // The step count is tested before this loop, so one update can start two pairs: with
            // both channels idle it goes from 0 to 2, and in the next such round to 4. The second
            // StartPair sees the first channel already in Channel_Start and avoids its eyes.
            for (int c = 0; c < 2; ++c)
            {
                if (m_eyeChannelState[c] != Channel_Idle)
                    continue;
                StartPair(c);
                m_modeTimer = 4.0f;
                ++m_modeStep;
            }
        }
        else if (m_modeStep >= 3 && m_eyeChannelState[0] == Channel_Idle && m_eyeChannelState[1] == Channel_Idle)
            SetMode(nullptr);
        break;
    case ModeParam_Exit:
        break;
    }
}
