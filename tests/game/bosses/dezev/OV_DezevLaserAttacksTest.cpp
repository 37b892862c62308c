// The Dezev's parallel laser on its body: its timeline to the end, the lasers on from the close to the
// end, the third sweep's two thirds, the charge's saws and its early end, and SnapStop from any state.

#include "tests/game/support/OV_DezevBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/bosses/dezev/OV_DezevLaserAttacks.h"
#include "game/player/OV_PlayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace dezevLasersTest
{

using D = ovActorDezev;

class ovAttackDezevLasersTest : public ovTest::DezevBed
{
protected:
    void SetUp() override
    {
        DezevBed::SetUp();
        m_player.PlaceAt(mlVector3D(200.0f, 0.0f, 0.0f));
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
    }
    void TearDown() override
    {
        ovPlayerManager::Shutdown();
        DezevBed::TearDown();
    }
    ovAttack_ParallelLaser& Laser() { return *static_cast<ovAttack_ParallelLaser*>(m_body->GetSpecial(0)); }
    bool LasersOn() const
    {
        return m_body->GetTentacle(2)->IsLaserOn() && m_body->GetTentacle(3)->IsLaserOn();
    }

    ovTest::RecordingCreature m_player{nullptr, "Player"};
};

TEST_F(ovAttackDezevLasersTest, TheTimelineRunsToTheEndWithSawsOnlyInTheChargeAndTheThirdSweepToTwoThirds)
{
    D& body = Dezev();
    body.StartSpecific(0);
    ovAttack_ParallelLaser& laser = Laser();
    ASSERT_TRUE(laser.IsActive());
    EXPECT_FALSE(laser.Start());
    std::vector<int32_t> order;
    float farthestThird = -100.0f;
    float chargeSeconds = 0.0f;
    int steps = 0;
    while (laser.IsActive() && steps < 1000)
    {
        const int32_t before = laser.GetState();
        StepAll();
        ++steps;
        if (order.empty() || order.back() != laser.GetState())
            order.push_back(laser.GetState());
        const int32_t state = laser.GetState();
        if (state >= 2 && state <= 10)
        {
            EXPECT_TRUE(LasersOn()) << state;
        }
        if (before == 7 && state == 7)
            farthestThird = std::max(farthestThird, body.GetAim(0).m_aimAngle);
        if (state == 9)
        {
            EXPECT_EQ(body.GetAim(0).m_tool, D::Tool_Saw);
            chargeSeconds += c_bedStep;
        }
        else if (state < 8 || state > 9)
        {
            EXPECT_EQ(body.GetAim(0).m_tool, D::Tool_GunTip) << state;
        }
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 25}));
    EXPECT_FALSE(LasersOn());
    // The gun tentacle 0 sweeps from -40 degrees: the third sweep stops at 13.3 past the centre.
    EXPECT_NEAR(farthestThird / 0.017453292f, -40.0f + 80.0f * 2.0f / 3.0f, 0.6f);
    // No player within reach: the charge runs its 4 seconds and the Dezev moved 4.5 a second.
    EXPECT_NEAR(chargeSeconds, 4.0f, 2.0f * c_bedStep);
    EXPECT_NEAR(body.GetPosition().x, 18.0f, 0.3f);
}

TEST_F(ovAttackDezevLasersTest, TheChargeEndsOnceThePlayerIsLessThanPointNineAhead)
{
    D& body = Dezev();
    m_player.PlaceAt(mlVector3D(3.0f, 0.0f, 0.0f));
    body.StartSpecific(0);
    StepWhile([&] { return Laser().GetState() != 9; }, 1000);
    const int charge = StepWhile([&] { return Laser().GetState() == 9; }, 1000);
    EXPECT_NEAR(charge * c_bedStep, (3.0f - 0.9f) / 4.5f, 2.0f * c_bedStep);
    EXPECT_EQ(body.GetAim(0).m_tool, D::Tool_GunTip);
}

TEST_F(ovAttackDezevLasersTest, SnapStopInAnyStateTurnsTheFourLasersOffAndAnUnknownStateIsFatal)
{
    D& body = Dezev();
    for (int32_t state = 0; state <= 24; ++state)
    {
        for (int i = 0; i < D::c_tentacleCount; ++i)
            body.EnableTentacleLaser(i, true);
        Laser().SetState(state);
        Laser().SnapStop();
        EXPECT_FALSE(Laser().IsActive()) << state;
        for (int i = 0; i < D::c_tentacleCount; ++i)
            EXPECT_FALSE(body.GetTentacle(i)->IsLaserOn()) << state << " " << i;
    }
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Laser().SetState(26);
            Laser().Update(c_bedStep);
        },
        "\\[ovAttack_ParallelLaser::Update\\] - Entered an unknown state.");
}

TEST_F(ovAttackDezevLasersTest, TheWeaveAndTheFiveBurstsRunFromStateElevenToTheEnd)
{
    D& body = Dezev();
    body.StartSpecific(0);
    ovAttack_ParallelLaser& laser = Laser();
    laser.SetState(11);
    // The laser heights at the end of each weave leg.
    std::vector<std::pair<float, float>> legEnds;
    std::vector<int32_t> order;
    float seconds = 0.0f;
    float weaveSeconds = 0.0f;
    int steps = 0;
    while (laser.IsActive() && steps < 1000)
    {
        const int32_t before = laser.GetState();
        StepAll();
        ++steps;
        seconds += c_bedStep;
        if (before >= 11 && before <= 13)
            weaveSeconds += c_bedStep;
        if (before >= 11 && before <= 13 && laser.GetState() != before)
            legEnds.emplace_back(body.GetAim(2).m_wantedHeight, body.GetAim(3).m_wantedHeight);
        if (order.empty() || order.back() != laser.GetState())
            order.push_back(laser.GetState());
    }
    ASSERT_EQ(legEnds.size(), 3u);
    EXPECT_FLOAT_EQ(legEnds[0].first, 3.0f);
    EXPECT_FLOAT_EQ(legEnds[0].second, -0.9f);
    EXPECT_FLOAT_EQ(legEnds[1].first, 0.9f);
    EXPECT_FLOAT_EQ(legEnds[1].second, -3.0f);
    EXPECT_FLOAT_EQ(legEnds[2].first, 1.8f);
    EXPECT_FLOAT_EQ(legEnds[2].second, -1.8f);
    EXPECT_NEAR(weaveSeconds, 3.0f, 2.0f * c_bedStep);
    // Five bursts of three alternate between the gun tentacles, tentacle 0 first.
    EXPECT_EQ(laser.GetBursts(), 5);
    int fired[2] = {};
    for (int t = 0; t < 2; ++t)
    {
        for (ovActorWeapon* weapon : {static_cast<ovActorWeapon*>(body.GetGun(t)),
                                      static_cast<ovActorWeapon*>(body.GetTazer(t))})
        {
            if (auto* recording = static_cast<ovTest::RecordingWeapon*>(weapon->GetWeapon()))
                fired[t] += recording->m_fired;
        }
    }
    // Each shot holds its trigger over a few frames: nine shots of tentacle 0 to six of tentacle 1.
    EXPECT_GT(fired[1], 0);
    EXPECT_EQ(fired[0] * 2, fired[1] * 3);
    // 3 s of weave, 0.5 s wait, five bursts of 0.75 s shooting and 0.75 s gap, 1.5 s wait.
    EXPECT_NEAR(seconds, 3.0f + 0.5f + 5.0f * 1.5f + 1.5f, 0.5f);
    EXPECT_EQ(order.front(), 11);
    EXPECT_EQ(order.back(), ovAttack_ParallelLaser::c_idle);
    // The reference node is back at its rest.
    EXPECT_EQ(body.GetSpecialGunNode()->GetPosition().y, 0.0f);
}

ovAttack_CrossingLaser& Crossing(ovActorDezev& body)
{
    return *static_cast<ovAttack_CrossingLaser*>(body.GetSpecial(1));
}

TEST_F(ovAttackDezevLasersTest, TheCrossingBeamsSwingInAndBackInThirteenAndThreeQuarterSeconds)
{
    D& body = Dezev();
    ovAttack_CrossingLaser& crossing = Crossing(body);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(crossing.GetCollisionNode(i)->IsDisabled()) << i;
    body.StartSpecific(1);
    ASSERT_TRUE(crossing.IsActive());
    EXPECT_FALSE(crossing.Start());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(crossing.GetCollisionNode(i)->IsDisabled()) << i;
        EXPECT_NE(crossing.GetCollisionNode(i)->GetMaterial(), nullptr) << i;
    }
    float seconds = 0.0f;
    float smallest = 10.0f;
    float largest = -10.0f;
    int steps = 0;
    while (crossing.IsActive() && steps < 1000)
    {
        const int32_t before = crossing.GetState();
        StepAll();
        ++steps;
        seconds += c_bedStep;
        if ((before == 2 || before == 5) && crossing.GetState() == before)
        {
            smallest = std::min(smallest, crossing.GetAngle());
            largest = std::max(largest, crossing.GetAngle());
            // Pivot A turns its beam to the angle, pivot B to minus the angle.
            for (int i = 0; i < 2; ++i)
            {
                const mlVector3D beam = crossing.GetPivot(i)->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
                const float expected = i == 0 ? crossing.GetAngle() : -crossing.GetAngle();
                EXPECT_NEAR(std::atan2(beam.y, beam.x), expected, 1e-4f);
            }
        }
    }
    // Each change of state may take a frame of its own.
    EXPECT_NEAR(seconds, 1.0f + 6.0f + 0.5f + 6.0f + 0.25f, 6.0f * c_bedStep);
    EXPECT_NEAR(largest / 0.017453292f, 45.0f, 0.5f);
    EXPECT_NEAR(smallest / 0.017453292f, -30.0f, 0.5f);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(crossing.GetCollisionNode(i)->IsDisabled()) << i;
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            crossing.SetState(10);
            crossing.Update(c_bedStep);
        },
        "\\[ovAttack_CrossingLaser::Update\\] - Entered an unknown state.");
}

} // namespace dezevLasersTest
