// The Dezev's parallel laser on its body: its timeline to the end, the lasers on from the close to the
// end, the third sweep's two thirds, the charge's saws and its early end, and SnapStop from any state.

#include "tests/game/support/OV_DezevBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/bosses/dezev/OV_DezevLaserAttacks.h"
#include "game/player/OV_PlayerManager.h"

#include <gtest/gtest.h>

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
            Laser().SetState(11);
            Laser().Update(c_bedStep);
        },
        "\\[ovAttack_ParallelLaser::Update\\] - Entered an unknown state.");
}

} // namespace dezevLasersTest
