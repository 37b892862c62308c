// The Mutant's tunnel and crawl: the scroll at the player speed, the recycling of the front section,
// the doors, the tank pain, the smooth crawl and its floor, the thumps and the machine sound's pitch.

#include "tests/game/support/OV_MutantBed.h"

#include "game/particles/OV_EmitterTranslation.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <set>

namespace mutantTunnelTest
{

using M = ovActorMutant;

// Calls HandleTunnel and HandleCrawl directly in most tests, so that scroll and crawl can be
// checked apart and with steps of any length.
class ovActorMutantTunnelTest : public ovTest::MutantBed
{
protected:
    // A missing node or transform reads as 0, which is also a valid position, so a caller must
    // know that the node is in the tunnel.
    static float X(const spSceneNode* node)
    {
        const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
        return transform != nullptr ? transform->GetTranslation().x : 0.0f;
    }
    // Scrolls one section a call (at 30 a second) until the predicate holds; whether it did.
    template <typename Predicate>
    static bool ScrollUntil(M& body, Predicate done, int calls = 2000)
    {
        // The speed stays at 30 afterwards, so a test that goes on from the found position sets
        // its own speed first.
        body.SetPlayerSpeed(30.0f);
        for (int i = 0; i < calls && !done(); ++i)
            body.HandleTunnel(1.0f);
        return done();
    }
};

TEST_F(ovActorMutantTunnelTest, AtSpeedZeroNothingMovesAndAtTwentyAStepMovesTheTunnelTwoThirds)
{
    M& body = InPlay();
    // A first call puts the sections in place, so the reference positions are not taken before the
    // tunnel has been laid out.
    body.HandleTunnel(c_step);
    const float front = X(body.GetPlace(0));
    const float last = X(body.GetPlace(4));
    for (int i = 0; i < 5; ++i)
        body.HandleTunnel(c_step);
    EXPECT_FLOAT_EQ(X(body.GetPlace(0)), front);
    EXPECT_FLOAT_EQ(X(body.GetPlace(4)), last);
    EXPECT_EQ(body.GetPlaceIndex(0), -1);
    body.SetPlayerSpeed(20.0f);
    body.Update(c_step);
    // 20 units a second over a thirtieth of a second is 0.6667. The translation handed to the
    // particles must match it, or they would drift against the walls.
    EXPECT_NEAR(X(body.GetPlace(0)) - front, 0.6667f, 1e-4f);
    EXPECT_NEAR(g_ovMutantBossTunnelTranslation.x, 0.6667f, 1e-4f);
    // The sections follow thirty apart, the arches behind them.
    for (int place = 1; place < 5; ++place)
        EXPECT_FLOAT_EQ(X(body.GetPlace(place)), X(body.GetPlace(0)) - 30.0f * place);
    // 150 is five sections of 30, so the first arch follows straight after the last of the five
    // places.
    EXPECT_FLOAT_EQ(X(body.GetArch(0)), X(body.GetPlace(0)) - 150.0f);
    // Red light 0 hangs over the front section.
    const mlVector3D light = body.GetRedLight(0)->GetSprite()->GetPosition();
    EXPECT_FLOAT_EQ(light.x, X(body.GetPlace(0)) - 1.0f);
    EXPECT_FLOAT_EQ(light.z, 6.8f - 0.5f);
    EXPECT_FALSE(body.GetRedLight(9)->GetSprite()->IsDisabled());
    // The Mutant gone, its tunnel moves nothing.
    m_body.reset();
    EXPECT_EQ(g_ovMutantBossTunnelTranslation.x, 0.0f);
}

TEST_F(ovActorMutantTunnelTest, ANewSectionIsNeverAPlacedOneAndAQuarterCarryTanks)
{
    M& body = InPlay();
    shRandom::GetInstance()->Seed(77);
    body.SetPlayerSpeed(30.0f);
    int recycled = 0;
    int tanks = 0;
    std::set<int> kinds;
    for (int i = 0; i < 4000; ++i)
    {
        const int last = body.GetPlaceIndex(4);
        body.HandleTunnel(1.0f);
        const int placed = body.GetPlaceIndex(4);
        // A new section is never one already placed, so a changed index at place 4 is a sure sign
        // of recycling. The first call is counted even without a change.
        if (placed == last && i > 0)
            continue;
        ++recycled;
        tanks += placed >= M::c_leftTank ? 1 : 0;
        kinds.insert(placed);
        for (int place = 0; place < 4; ++place)
            ASSERT_NE(body.GetPlaceIndex(place), placed) << i;
    }
    // A recycling step places the new front where it stood: at a section a step, every other step.
    EXPECT_GT(recycled, 1900);
    // With some 2000 sections the share scatters by about 0.01, so 0.05 is wide enough for chance
    // and still shows a wrong ratio.
    EXPECT_NEAR(static_cast<float>(tanks) / recycled, 0.25f, 0.05f);
    // Indices 5 to 8 must not be drawn; get-him puts 5 and 6 in place itself.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 9, 10}));
    // The front ice left for good.
    for (int place = 0; place < 5; ++place)
        EXPECT_NE(body.GetPlace(place), body.GetFrontIce());
}

TEST_F(ovActorMutantTunnelTest, ASmoothCrawlIsHalfWayAtHalfTimeAndNeverBelowTwentyTwo)
{
    // Half of 3 seconds takes the crawl from 30 to 26, half way to 22. Past its duration it stays
    // at the target, and a target of 10 is held at 22. Durations of zero or less go straight to
    // the target.
    const struct
    {
        float start, target, duration, after, x;
    } cases[] = {{30.0f, 22.0f, 3.0f, 1.5f, 26.0f},
                 {30.0f, 22.0f, 3.0f, 3.5f, 22.0f},
                 {30.0f, 10.0f, 3.0f, 3.0f, 22.0f},
                 {30.0f, 40.0f, 0.0f, 0.0f, 40.0f},
                 {30.0f, 35.0f, -1.0f, 0.0f, 35.0f}};
    M& body = InStage(&M::StageOne);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        body.SetCrawl(M::Crawl{c.target, c.start, 0.0f, c.duration, true});
        // With both speeds at zero there is no lag between them, so the smooth crawl alone moves
        // the body.
        body.SetPlayerSpeed(0.0f);
        body.SetSmoothedSpeed(0.0f);
        body.HandleCrawl(c.after);
        EXPECT_NEAR(body.GetPosition().x, c.x, 1e-4f);
    }
    // The speed catching up moves the crawl back by what the smoothed speed lags.
    body.SetCrawl(M::Crawl{30.0f, 30.0f, 0.0f, 0.0f, false});
    body.SetPlayerSpeed(20.0f);
    body.SetSmoothedSpeed(10.0f);
    body.HandleCrawl(c_step);
    // The smoothed speed first rises by 0.1 to 10.1, and the remaining lag of 9.9 then acts for
    // one step: 30 + 9.9 / 30 = 30.33.
    EXPECT_NEAR(body.GetPosition().x, 30.0f + c_step * (20.0f - 10.1f), 1e-4f);
}

TEST_F(ovActorMutantTunnelTest, ABlownTankStartsOnePainAndTakesAHealthPointASecondNeverBelowAHundredth)
{
    M& body = InStage(&M::StageOne);
    ASSERT_TRUE(ScrollUntil(body, [&] { return body.GetPlaceIndex(1) == M::c_leftTank; }));
    body.SetPlayerSpeed(0.0f);
    Hit(1, 5.0f);
    EXPECT_TRUE(body.IsTankExploded(0));
    // The explosion itself costs nothing; health falls only once the Mutant crawls by the tank.
    EXPECT_FLOAT_EQ(body.GetHealth(), 1500.0f);
    const float tankX = X(body.GetPlace(1));
    // The body is put at the tank's own x next, and the crawl's floor of 22 would push it away
    // from a tank further forward.
    ASSERT_GT(tankX, 22.0f);
    body.SetCrawl(M::Crawl{tankX, tankX, 0.0f, 0.0f, false});
    body.SetSmoothedSpeed(0.0f);
    body.SetHealth(2.0f);
    body.HandleCrawl(0.5f);
    EXPECT_EQ(body.GetMode(), &M::RightPainMode);
    EXPECT_TRUE(body.IsTankPainDone(0));
    EXPECT_FLOAT_EQ(body.GetHealth(), 1.5f);
    // Clears the pain so that a second start would show. The done flag prevents one, while the
    // loss goes on at one point a second: 2.0, 1.5, 1.0.
    body.SetMode(nullptr);
    body.HandleCrawl(0.5f);
    EXPECT_EQ(body.GetMode(), nullptr);
    EXPECT_FLOAT_EQ(body.GetHealth(), 1.0f);
    // Five more seconds would cost 5 points from a health of 1, so the floor must hold.
    for (int i = 0; i < 10; ++i)
        body.HandleCrawl(0.5f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 0.01f);
    // A second hit on a blown tank does nothing more.
    Hit(1, 5.0f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 0.01f);
}

TEST_F(ovActorMutantTunnelTest, AnArmedDoorSlamsAtFourAndBreaksOnceTheMutantIsWithinFifteen)
{
    M& body = InStage(&M::StageOne);
    body.SetDoorsArmed(true);
    // Place 4 starts with section 3, so the first other index there belongs to a section recycled
    // while the doors were armed.
    ASSERT_TRUE(ScrollUntil(body, [&] { return body.GetPlaceIndex(4) != 3; }));
    const int k = body.GetPlaceIndex(4);
    EXPECT_EQ(body.GetDoorState(k), M::Door_Armed);
    // Disarming affects only sections still to come; this door keeps its armed state and must slam
    // all the same.
    body.SetDoorsArmed(false);
    body.SetPlayerSpeed(1.0f);
    int slams = 0;
    while (X(body.GetSection(k)) < 4.0f)
    {
        EXPECT_EQ(body.GetDoorState(k), M::Door_Armed);
        body.HandleTunnel(0.5f);
        // Voices end by themselves, so the highest count seen is kept. Both slams have to sound
        // together to reach two.
        slams = std::max(slams, Voices(ovSoundList::Door_Slam));
    }
    EXPECT_EQ(body.GetDoorState(k), M::Door_Closed);
    EXPECT_EQ(slams, 2);
    EXPECT_TRUE(body.GetDoorClose(k)->IsPlaying());
    // The Mutant stands at 30: the door breaks once the section passes 15.
    while (X(body.GetSection(k)) <= 15.0f)
    {
        EXPECT_EQ(body.GetDoorState(k), M::Door_Closed);
        body.HandleTunnel(0.5f);
    }
    EXPECT_EQ(body.GetDoorState(k), M::Door_Broken);
    EXPECT_TRUE(body.GetDoorBreak(k)->IsPlaying());
    EXPECT_FALSE(body.GetDoorClose(k)->IsPlaying());
}

TEST_F(ovActorMutantTunnelTest, TheCrawlThumpsTwiceACycleOfFifteenUnits)
{
    M& body = InStage(&M::StageOne);
    body.SetPlayerSpeed(10.0f);
    body.SetSmoothedSpeed(10.0f);
    body.SetCrawl(M::Crawl{30.0f, 30.0f, 0.0f, 0.0f, false});
    auto step = [&] {
        body.HandleTunnel(c_step);
        body.HandleCrawl(c_step);
    };
    // Settled first: the first cycle may start past a threshold.
    for (int i = 0; i < 30; ++i)
        step();
    int thumps = 0;
    int state = body.GetFootstepState();
    // Three seconds at ten: two cycles.
    for (int i = 0; i < 90; ++i)
    {
        step();
        // The state falls back to 0 when a cycle starts over, which is no thump. Ninety steps at
        // speed 10 cover 30 units, two cycles of 15, hence four thumps.
        if (body.GetFootstepState() != state && body.GetFootstepState() != 0)
            ++thumps;
        state = body.GetFootstepState();
    }
    EXPECT_EQ(thumps, 4);
}

TEST_F(ovActorMutantTunnelTest, TheMachineIsTunedToTheSpeedAndStopsAtZero)
{
    const struct
    {
        // The first four speeds are those of the reveal, the normal stages, get-him and the
        // transition. 7 stands for any speed without a pitch of its own, which gets 1.0.
        float speed, pitch;
    } cases[] = {{4.5f, 0.4f}, {10.0f, 0.9f}, {18.0f, 1.0f}, {20.0f, 1.1f}, {7.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(M::MachinePitch(c.speed), c.pitch) << c.speed;
    M& body = InPlay();
    body.ChangedPlayerSpeed(10.0f);
    const uint32_t voice = body.GetEngineVoice();
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(Looping().GetUniqueIDFromSoundID(ovSoundList::Nuclear_Machine), voice);
    body.ChangedPlayerSpeed(0.0f);
    EXPECT_EQ(body.GetEngineVoice(), 0u);
    // A cleared voice number alone would not show that the sound stopped, so the player's slots
    // are searched for it as well.
    for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        EXPECT_FALSE(ovLoopingSoundPlayer::Slot(i).inUse && ovLoopingSoundPlayer::Slot(i).node->GetUniqueID() == voice);
}

TEST_F(ovActorMutantTunnelTest, WithoutTheSoundPlayersThumpsAndSpeedChangesAreFatal)
{
    // The statement runs in a child process, so shutting the player down there does not touch the
    // next check. 200 steps at speed 10 cover over 66 units, more than four crawl cycles, so a
    // thump is sure to fall due.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            M& body = InStage(&M::StageOne);
            body.SetPlayerSpeed(10.0f);
            ovOneShotSoundPlayer::Shutdown();
            for (int i = 0; i < 200; ++i)
                Step();
        },
        "ovOneShotSoundPlayer not instantiated!");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            M& body = InPlay();
            ovLoopingSoundPlayer::Shutdown();
            body.ChangedPlayerSpeed(10.0f);
        },
        "ovLoopingSoundPlayer not instantiated!!");
}

} // namespace mutantTunnelTest
