// The Mutant's tunnel and crawl: five sections and five arches scrolling along +x at the player speed,
// the front section recycled past x = 120 for a random one at the back, the doors that slam and break,
// the red lights that hang in them; the crawl that keeps the body at its distance with its clip in step
// with the passing tunnel, the thumps, the tank pain; and the machine sound tuned to the speed.

#include "game/bosses/mutant/OV_ActorMutant.h"

#include "game/bosses/mutant/OV_MutantLighting.h"
#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr uint32_t c_tunnelShownFlag = 0x2;
constexpr ovSoundList::soundPriority c_mutantSoundPriority = 5;
// Health a second lost while the body crawls past a blown-up tank.
constexpr float c_tankPainDamage = 1.0f;
// Added to a section's or arch's position to hang its red light: a section at (40, 0, 0) has its
// light at (39, 0, 6.8).
const mlVector3D c_tunnelLightoffset(-1.0f, 0.0f, 6.8f);

// A null node, or one without a transform, reads as the origin, so callers may pass an empty
// tunnel place.
mlVector3D TunnelTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

void TunnelShow(spSceneNode* node, bool shown)
{
    if (node != nullptr)
        node->SetAttribute(c_tunnelShownFlag, shown);
}

uint32_t TunnelDrawBelow(uint32_t n)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(n) : 0;
}

} // namespace

float ovActorMutant::SectionX(const spSceneNode* section) const
{
    return TunnelTranslation(section).x;
}

// Lights are numbered along the tunnel: the section places come first, then the arches from
// c_placeCount on.
void ovActorMutant::PlaceRedLight(int k, const mlVector3D& at)
{
    if (m_redLights[k] != nullptr)
        m_redLights[k]->Place(at);
}

void ovActorMutant::HideRedLight(int k)
{
    if (m_redLights[k] != nullptr)
        m_redLights[k]->Hide();
}

// The one-shot player must exist before the boss makes a sound; its absence is fatal, not silent.
void ovActorMutant::PlayOneShot(int32_t sound, const mlVector3D& at) const
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(static_cast<ovSoundList::soundIDlist>(sound), at,
                                                c_mutantSoundPriority);
}

// Shakes the first view only, along z. Without a game, a view or a shake script nothing happens.
void ovActorMutant::Shake(float amplitude) const
{
    ovGame* game = ovGame::s_instance;
    ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    if (ovShakeScript* shake = view != nullptr ? view->GetShakeScript() : nullptr)
        shake->AddShake(mlVector3D(0.0f, 0.0f, amplitude), ovCameraShakeParameters_HighFrequencyPositionShake);
}

// Draws until it finds a section that is not in the tunnel, because one node cannot stand in two
// places. One draw in four is replaced by one of the two tank sections. The last place is not
// checked, as it is the one being filled.
int ovActorMutant::ChooseSection() const
{
    for (;;)
    {
        int k = static_cast<int>(TunnelDrawBelow(5));
        if (TunnelDrawBelow(4) == 0)
            k = c_leftTank + static_cast<int>(TunnelDrawBelow(2));
        bool placed = false;
        for (int place = 0; place < c_placeCount - 1; ++place)
            placed = placed || m_tunnelListIndex[place] == k;
        if (!placed)
            return k;
    }
}

// Only the front section is moved by speed; everything behind it is placed by subtracting section
// lengths from its position, so gaps cannot open through rounding. Doors are handled in the same
// pass, once their section has its new position.
void ovActorMutant::HandleTunnel(float dt)
{
    // The ordinary sections are all hidden first, and those in the list are shown again below, so
    // one that has left the tunnel stays hidden.
    for (int i = 0; i < c_leftTank; ++i)
        TunnelShow(m_tunnelSections[i], false);
    TunnelShow(m_frontIceActor, false);

    mlVector3D p = mlVector3DZero;
    if (spSceneNode* front = m_tunnelList[0])
    {
        front->SetPosition(TunnelTranslation(front) + mlVector3D(m_playerSpeed * dt, 0.0f, 0.0f));
        TunnelShow(front, true);
        p = TunnelTranslation(front);
        PlaceRedLight(0, p + c_tunnelLightoffset);
        // A loop rather than a single test, so that a long step which carries more than one
        // section past the limit recycles each of them.
        while (p.x > c_recycleX)
        {
            TunnelShow(m_tunnelList[0], false);
            // The node list and the index list are parallel and must shift together, or doors and
            // tanks would be looked up for the wrong section.
            for (int place = 0; place < c_placeCount - 1; ++place)
            {
                m_tunnelList[place] = m_tunnelList[place + 1];
                m_tunnelListIndex[place] = m_tunnelListIndex[place + 1];
            }
            m_tunnelList[4] = nullptr;
            m_tunnelListIndex[4] = -1;
            // The section just dropped is no longer listed, so it may be drawn again at once.
            const int k = ChooseSection();
            if (k == c_leftTank || k == c_rightTank)
            {
                // A tank section comes back with its tank whole and its pain not yet given, so
                // each passage can hurt the body anew.
                m_tankExploded[k - c_leftTank] = false;
                m_tankPainDone[k - c_leftTank] = false;
                kswTraceOutput("ovActorMutant -- the %s tank's section joins the tunnel in step %d\n",
                               k == c_leftTank ? "left" : "right", static_cast<int>(ovGame::GetSimulationFrameCounter()));
            }
            m_tunnelList[4] = m_tunnelSections[k];
            m_tunnelListIndex[4] = k;
            for (bkAnimationController* door : m_doorControllers[k])
                if (door != nullptr)
                    door->SetPlaying(false);
            // The door state belongs to the section, not to the place, so it follows the section
            // forward as the list shifts.
            m_doorStates[k] = m_doorsArmed ? Door_Armed : Door_Idle;
            p = TunnelTranslation(m_tunnelList[0]);
            TunnelShow(m_tunnelList[0], true);
            PlaceRedLight(0, p + c_tunnelLightoffset);
        }
    }

    for (int place = 1; place < c_placeCount; ++place)
    {
        spSceneNode* section = m_tunnelList[place];
        // An empty place takes up no length: p is left alone and the next section closes up.
        if (section == nullptr)
        {
            HideRedLight(place);
            continue;
        }
        p = p - mlVector3D(c_sectionLength, 0.0f, 0.0f);
        TunnelShow(section, true);
        section->SetPosition(p);
        PlaceRedLight(place, p + c_tunnelLightoffset);
        const int k = m_tunnelListIndex[place];
        if (k < 0)
            continue;
        const float x = SectionX(section);
        // Doors only go from armed to closed to broken. The else-if keeps the slam and the break
        // in separate calls, even when both conditions hold.
        if (m_doorStates[k] == Door_Armed && x >= 4.0f)
        {
            const mlVector3D at = m_doorActors[k] != nullptr ? spSceneUtil::GetWorldSpacePosition(m_doorActors[k])
                                                             : TunnelTranslation(section);
            PlayOneShot(ovSoundList::Door_Slam, at);
            PlayOneShot(ovSoundList::Door_Slam, at);
            if (bkAnimationController* close = m_doorControllers[k][0])
            {
                close->SetTime(0.0f);
                close->SetPlaying(true);
            }
            m_doorStates[k] = Door_Closed;
        }
        else if (m_doorStates[k] == Door_Closed && GetPosition().x < x + 15.0f)
        {
            // The closing clip is stopped first, so that it does not run against the smashing one.
            if (bkAnimationController* close = m_doorControllers[k][0])
                close->SetPlaying(false);
            if (bkAnimationController* smash = m_doorControllers[k][1])
            {
                smash->SetTime(0.0f);
                smash->SetPlaying(true);
            }
            m_doorStates[k] = Door_Broken;
        }
    }

    for (int j = 0; j < c_archCount; ++j)
    {
        if (m_arches[j] == nullptr)
        {
            HideRedLight(c_placeCount + j);
            continue;
        }
        // Arches continue the chain behind the last section and are not recycled. When the front
        // section is dropped from a full tunnel, they step back by one section length.
        p = p - mlVector3D(c_sectionLength, 0.0f, 0.0f);
        m_arches[j]->SetPosition(p);
        PlaceRedLight(c_placeCount + j, p + c_tunnelLightoffset);
    }
}

// Places the body along x, sets the crawl clip from that place, then deals with tank pain and
// thumps. The order matters, as the later parts use the new x and the new clip time.
void ovActorMutant::HandleCrawl(float dt)
{
    // Each call closes a hundredth of the gap, whatever dt is. If the speed goes from a settled 10
    // to 20, the smoothed speed becomes 10.1 and the body slips by 9.9 * dt, less on each later
    // call.
    m_smoothedSpeed += 0.01f * (m_playerSpeed - m_smoothedSpeed);
    const float d = dt * (m_playerSpeed - m_smoothedSpeed);
    // Start and target move together, so the slip shifts a running crawl without changing its
    // length.
    m_crawl.m_start += d;
    m_crawl.m_target += d;

    float x = m_crawl.m_target;
    if (m_crawl.m_active)
    {
        m_crawl.m_time += dt;
        if (m_crawl.m_time >= m_crawl.m_duration)
        {
            m_crawl.m_active = false;
            // Holding the time at the duration makes u exactly 1, so the last step lands on the
            // target and does not overshoot.
            m_crawl.m_time = m_crawl.m_duration;
        }
        // A crawl of no length stands at its target at once.
        const float u = m_crawl.m_duration > 0.0f ? m_crawl.m_time / m_crawl.m_duration : 1.0f;
        // Eases in and out. From 30 to 22 at u = 0.25 the factor is 0.1875 - 0.03125 = 0.15625,
        // which gives x = 28.75.
        x = m_crawl.m_start + (m_crawl.m_target - m_crawl.m_start) * (3.0f * u * u - 2.0f * u * u * u);
    }
    x = std::max(x, c_crawlLeast);
    mlVector3D at = TunnelTranslation(m_animationActor);
    at.x = x;
    m_animationActor->SetPosition(at);

    bkAnimationController* crawl = m_controllers[Clip_Crawl];
    // The clip time comes from the distance between the last section and the body, not from dt, so
    // the limbs keep step with the tunnel at any speed.
    float s = TunnelTranslation(m_tunnelList[4]).x - x - m_crawlPhaseOffset;
    s = std::fmod(s, c_crawlCycle);
    // fmod keeps the sign of its first argument. A remainder of -1 becomes c_crawlCycle - 1, so
    // the clip time is not negative.
    if (s < 0.0f)
        s += c_crawlCycle;
    if (crawl != nullptr)
        crawl->SetTime(s / c_crawlCycle * crawl->GetLength());

    if (m_mode != &ovActorMutant::GetHimMode)
    {
        for (int place = 0; place < c_placeCount; ++place)
        {
            const int k = m_tunnelListIndex[place];
            if (k != c_leftTank && k != c_rightTank)
                continue;
            const int tank = k - c_leftTank;
            // Pain needs a blown-up tank whose section is less than one unit from the body along
            // x.
            if (!m_tankExploded[tank] || std::fabs(SectionX(m_tunnelList[place]) - x) >= 1.0f)
                continue;
            // The pain mode is set once per passage, while the health drains on every step spent
            // alongside, down to c_leastHealth at the lowest.
            if (!m_tankPainDone[tank])
                SetMode(tank == 0 ? &ovActorMutant::RightPainMode : &ovActorMutant::LeftPainMode);
            m_tankPainDone[tank] = true;
            m_health = std::max(m_health - c_tankPainDamage * dt, c_leastHealth);
        }
    }

    const float t = crawl != nullptr ? crawl->GetTime() : 0.0f;
    bool thump = false;
    // One thump as the clip passes 1.67 seconds and another at 3.13; state 2 then waits for the
    // clip to wrap before rearming. The state is what stops a thump repeating on each step after
    // its mark.
    switch (m_footstepState)
    {
    case 0:
        if (t >= 1.6666666f)
        {
            thump = true;
            m_footstepState = 1;
        }
        break;
    case 1:
        if (t >= 3.1333334f)
        {
            thump = true;
            m_footstepState = 2;
        }
        break;
    case 2:
        if (t < 1.6666666f)
            m_footstepState = 0;
        break;
    default:
        m_footstepState = 2;
        break;
    }
    if (thump)
    {
        Shake(0.01f);
        PlayOneShot(ovSoundList::Mutant_Thump, GetPosition());
    }
}

// The speeds are compared exactly, so only these three values are tuned; 10.5, for instance, gets
// 1.0.
float ovActorMutant::MachinePitch(float speed)
{
    if (speed == 4.5f)
        return 0.4f;
    if (speed == 10.0f)
        return 0.9f;
    if (speed == 20.0f)
        return 1.1f;
    return 1.0f;
}

// Replaces the machine voice with one pitched for the new speed. It does not store the speed
// itself.
void ovActorMutant::ChangedPlayerSpeed(float speed)
{
    Shake(0.25f);
    ovLoopingSoundPlayer& player = ovLoopingSoundPlayer::Started();
    if (m_engineVoice != 0)
        player.StopVoice(m_engineVoice);
    // Voice 0 means none. Clearing it here keeps a stopped voice from being stopped again when the
    // speed is zero or below.
    m_engineVoice = 0;
    if (speed <= 0.0f)
        return;
    m_engineVoice = player.PlayVoice(ovSoundList::Nuclear_Machine, GetPosition(), false, c_mutantSoundPriority);
    if (m_engineVoice != 0)
        player.SetVoicePitch(m_engineVoice, MachinePitch(speed));
}
