// The Dezev's gun attacks on its body: attack one's fans and volleys, the sideways strafe and its two
// shot clocks, the salute of the four tentacle guns and the fatal reports of unknown states.

#include "tests/game/support/OV_DezevBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/bosses/dezev/OV_DezevGunAttacks.h"
#include "game/player/OV_PlayerManager.h"

#include <gtest/gtest.h>

#include <string>

namespace dezevGunsTest
{

using D = ovActorDezev;
using W = ovWeaponSystem;

// Runs the real attacks on a real body against a player the body can aim at: a test starts a
// special by number, steps the bed and counts the rounds that the recording weapons let go. The
// player stands ahead on x, inside the attacks' cone, and tests move it to -20 to leave the cone.
// One(), Sideways() and Salute() read the bed's current body, so Dezev() has to be called before
// them.
class ovAttackDezevGunsTest : public ovTest::DezevBed
{
protected:
    void SetUp() override
    {
        DezevBed::SetUp();
        m_player.PlaceAt(mlVector3D(20.0f, 0.0f, 0.0f));
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
    }
    void TearDown() override
    {
        // The manager goes first, while the player it refers to still exists as a member of the
        // fixture.
        ovPlayerManager::Shutdown();
        DezevBed::TearDown();
    }
    ovAttack_DezevOne& One() { return *static_cast<ovAttack_DezevOne*>(m_body->GetSpecial(4)); }
    ovAttack_SidewaysPattern& Sideways() { return *static_cast<ovAttack_SidewaysPattern*>(m_body->GetSpecial(3)); }
    ovAttack_MultiGunSalute& Salute() { return *static_cast<ovAttack_MultiGunSalute*>(m_body->GetSpecial(2)); }
    // Forward (tentacles 0 and 1) and side (2 and 3) shots of guns and tazers.
    int Shots(int tentacle) const
    {
        return Count(m_body->GetGun(tentacle)) + Count(m_body->GetTazer(tentacle));
    }
    static int Count(ovActorWeapon* weapon)
    {
        auto* recording = static_cast<ovTest::RecordingWeapon*>(weapon->GetWeapon());
        // A gun with no weapon lent counts as 0, since casting null gives null.
        return recording != nullptr ? recording->m_fired : 0;
    }

    ovTest::RecordingCreature m_player{nullptr, "Player"};
};

TEST_F(ovAttackDezevGunsTest, TheFanSkipsTheCentreOrTheTwoSideGapsOfFortyNineDirections)
{
    int directions = 0;
    int skippedCentral = 0;
    int skippedSides = 0;
    // Repeated subtraction gathers rounding error, so the limits below leave about a tenth of a
    // degree of room.
    for (float a = ovAttack_DezevOne::c_fanHalfAngle; a >= -ovAttack_DezevOne::c_fanHalfAngle;
         a -= ovAttack_DezevOne::c_fanStep)
    {
        ++directions;
        const float degrees = a * 57.29578f;
        if (ovAttack_DezevOne::InGap(a, true))
        {
            ++skippedCentral;
            EXPECT_TRUE(degrees > -5.1f && degrees < 2.6f) << degrees;
        }
        // The side gaps are not mirror images: one spans about 10 to 17.5 degrees, the other about
        // -12.5 to -20. A sign mixed up in the gap test would therefore show.
        if (ovAttack_DezevOne::InGap(a, false))
        {
            ++skippedSides;
            EXPECT_TRUE((degrees > 9.9f && degrees < 17.6f) || (degrees < -12.4f && degrees > -20.1f)) << degrees;
        }
    }
    // These counts fix the size of a volley: 49 - 4 = 45 balls with the central gap and 49 - 8 =
    // 41 with the side gaps.
    EXPECT_EQ(directions, 49);
    EXPECT_EQ(skippedCentral, 4);
    EXPECT_EQ(skippedSides, 8);
}

TEST_F(ovAttackDezevGunsTest, AttackOneChargesASecondThenFiresFiveVolleysASecondApartAlternatingGaps)
{
    D& body = Dezev();
    body.StartSpecific(4);
    ovAttack_DezevOne& one = One();
    ASSERT_TRUE(one.IsActive());
    // A running attack refuses a second start, so its charge cannot be restarted from outside.
    EXPECT_FALSE(one.Start());
    for (int i = 0; i < D::c_tentacleCount; ++i)
        EXPECT_FLOAT_EQ(body.GetAim(i).m_wantedHeight, i % 2 == 0 ? 0.2f : -0.2f) << i;
    // The ball type is the lead gun's.
    EXPECT_EQ(body.GetLeadGun()->GetStaticData()->m_weaponType, W::WeaponType_DezevFireyProjectile);
    std::vector<int> volleys;
    std::vector<int> steps;
    int fired = 0;
    int step = 0;
    // The step limit turns an attack that does not end into a failed check instead of a hang.
    while (one.IsActive() && step < 400)
    {
        Step();
        ++step;
        const int now = Count(body.GetLeadGun());
        // A volley is read as the rise in the count over one step. If its balls left over several
        // steps, they would appear here as several smaller volleys.
        if (now != fired)
        {
            volleys.push_back(now - fired);
            steps.push_back(step);
            fired = now;
        }
    }
    EXPECT_FALSE(one.IsActive());
    // The central gap comes first and the two kinds alternate, so the player cannot stay in one
    // gap.
    EXPECT_EQ(volleys, (std::vector<int>{45, 41, 45, 41, 45}));
    ASSERT_EQ(steps.size(), 5u);
    // Volleys fall on whole steps and a change of state can take a step of its own, hence the room
    // of two and a half steps.
    EXPECT_NEAR(steps[0] * c_bedStep, 1.0f, 2.5f * c_bedStep);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR((steps[i] - steps[i - 1]) * c_bedStep, 1.0f, 2.5f * c_bedStep) << i;
}

TEST_F(ovAttackDezevGunsTest, LeavingTheConeEndsAttackOneAfterTheVolleyAndSnapStopGoesNeutral)
{
    D& body = Dezev();
    body.StartSpecific(4);
    // Stops at the step in which the first volley leaves, before the next is due.
    StepWhile([&] { return Count(body.GetLeadGun()) == 0; }, 100);
    const int first = Count(body.GetLeadGun());
    EXPECT_EQ(first, 45);
    // The cone is checked again before another volley, so with the player behind the body the
    // attack ends with the count still at 45.
    m_player.PlaceAt(mlVector3D(-20.0f, 0.0f, 0.0f));
    StepWhile([&] { return One().IsActive(); }, 100);
    EXPECT_FALSE(One().IsActive());
    EXPECT_EQ(Count(body.GetLeadGun()), first);
    EXPECT_EQ(One().GetMuzzleControl(), nullptr);

    // Snapped in the charge: idle at once, nothing fired.
    m_player.PlaceAt(mlVector3D(20.0f, 5.0f, 0.0f));
    body.StartSpecific(4);
    ASSERT_TRUE(One().IsActive());
    Step();
    // Stopping must drop the pending volley as well; the steps that follow would show it as a
    // shot.
    body.StopSpecific(4);
    EXPECT_FALSE(One().IsActive());
    EXPECT_EQ(One().GetMuzzleControl(), nullptr);
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_EQ(Count(body.GetLeadGun()), first);
}

TEST_F(ovAttackDezevGunsTest, TheSidewaysPatternStrafesFifteenBackThirtyAndToFiveShortShootingOnTwoClocks)
{
    D& body = Dezev();
    body.StartSpecific(3);
    ovAttack_SidewaysPattern& side = Sideways();
    ASSERT_TRUE(side.IsActive());
    EXPECT_TRUE(side.IsMoving());
    float most = 0.0f;
    float least = 0.0f;
    int steps = 0;
    while (side.IsActive() && steps < 2000)
    {
        Step();
        ++steps;
        // The offset shows only the present position, so the turning points are caught by keeping
        // both extremes.
        most = std::max(most, side.GetTotalOffset());
        least = std::min(least, side.GetTotalOffset());
    }
    EXPECT_FALSE(side.IsActive());
    EXPECT_NEAR(most, 15.0f, 0.3f);
    EXPECT_NEAR(least, -15.0f, 0.3f);
    // From -15 the last leg covers 10 units back towards the start and ends at -5.
    EXPECT_NEAR(side.GetTotalOffset(), -5.0f, 0.6f);
    // The body began at the origin facing x, so the sideways offset is its y.
    EXPECT_NEAR(body.GetPosition().y, side.GetTotalOffset(), 1e-3f);
    // 15 + 30 + 10 units at 8 a second, forward shots every 5 units and side ones every 0.2 seconds.
    const float seconds = steps * c_bedStep;
    EXPECT_NEAR(seconds, 55.0f / 8.0f, 0.25f);
    // Each trigger holds its gun for the same time: the side clock pulls about 35 triggers to 11.
    EXPECT_EQ(Shots(0), Shots(1));
    EXPECT_EQ(Shots(2), Shots(3));
    ASSERT_GT(Shots(0), 0);
    // 55 units at 8 a second take about 6.9 seconds: roughly 34 side triggers against 55 / 5 = 11
    // forward ones, a ratio near 3.1. Comparing ratios removes the number of rounds per trigger.
    EXPECT_NEAR(static_cast<float>(Shots(2)) / Shots(0), (seconds / 0.2f) / 11.0f, 0.6f);
}

TEST_F(ovAttackDezevGunsTest, TheSidewaysPatternStopsAtOnceOutsideTheCone)
{
    D& body = Dezev();
    body.StartSpecific(3);
    Step();
    Step();
    ASSERT_TRUE(Sideways().IsActive());
    m_player.PlaceAt(mlVector3D(-20.0f, 0.0f, 0.0f));
    Step();
    EXPECT_FALSE(Sideways().IsActive());
    const float y = body.GetPosition().y;
    Step();
    // A further step must not move the body, so the strafe leaves no speed behind when it is cut
    // off.
    EXPECT_FLOAT_EQ(body.GetPosition().y, y);
}

TEST_F(ovAttackDezevGunsTest, TheSaluteRefusesUnlessAllFourAreReadyAndEndsOnceAllRun)
{
    D& body = Dezev();
    ovAttack_MultiGunSalute& salute = Salute();
    ASSERT_TRUE(salute.Start());
    EXPECT_FALSE(salute.Start());
    // The first update starts attacks 0 to 3, and the second finds them running and ends the
    // salute. The guns go on by themselves.
    salute.Update(c_bedStep);
    for (int attack = 0; attack < 4; ++attack)
        EXPECT_TRUE(body.IsAttackActive(attack)) << attack;
    EXPECT_TRUE(salute.IsActive());
    salute.Update(c_bedStep);
    EXPECT_FALSE(salute.IsActive());
    for (int attack = 0; attack < 4; ++attack)
        EXPECT_TRUE(body.IsAttackActive(attack)) << attack;
    // The guns still run: not ready, so a second salute is refused.
    EXPECT_FALSE(salute.Start());
    // The snap stops the four guns even though the salute itself has already ended.
    salute.SnapStop();
    for (int attack = 0; attack < 4; ++attack)
        EXPECT_FALSE(body.IsAttackActive(attack)) << attack;
}

TEST_F(ovAttackDezevGunsTest, AnUnknownStateIsFatalNamingTheAttack)
{
    // Called for its effect: the accessors below need a current body.
    D& body = Dezev();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            One().SetState(7);
            One().Update(c_bedStep);
        },
        "\\[ovAttack_DezevOne::Update\\] - Entered an unknown state.");
    // 0 is no state of the sideways pattern, unlike the salute, which is given -1.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Sideways().SetState(0);
            Sideways().Update(c_bedStep);
        },
        "\\[ovAttack_SidewaysPattern::Update\\] - Entered an unknown state.");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Salute().SetState(-1);
            Salute().Update(c_bedStep);
        },
        "\\[ovAttack_MultiGunSalute::Update\\] - Entered an unknown state.");
    (void)body;
}

} // namespace dezevGunsTest
