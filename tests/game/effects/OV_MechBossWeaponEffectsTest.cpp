// The mech boss's weapon effects without drawing: the trails they feed, the shell's flight and life,
// the plasma disc's spin, size, colours and tongues, and the bouncing bolt's turns, trails and end.

#include "game/effects/OV_MechBossWeaponEffects.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/support/OV_FlatGround.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_AutoBlasterSmokeTrail.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"

#include "support/ML_Scalar.h"

#include <cmath>
#include <memory>

namespace
{

using E = ovGraphicsEventsManager;

// Brings up the dependency manager and the graphics events around each test, since the shell and
// the bolt get their trails from there when they begin.
class ovMechBossWeaponEffectsTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        ovDependancyManager::Startup();
        // The reservation is made while the graphics events are down. A test that needs another
        // kind of trail shuts them down, reserves and starts them again in the same order.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_AutoBlasterSmokeTrail, 1);
        E::Startup();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, the events before the manager that holds their
        // reservations.
        E::Shutdown();
        ovDependancyManager::Shutdown();
        BehaviourFixture::TearDown();
    }
    // A trail bound to a stem at the position, its clock at the time.
    ovParticleEmitterBehaviour_AutoBlasterSmokeTrail& Trail(const mlVector3D& position)
    {
        // There is one trail object for the whole fixture, so a second call binds the same object
        // again and earlier references see the change.
        m_trail.Begin(Stem(m_trail), position);
        return m_trail;
    }

    ovParticleEmitterBehaviour_AutoBlasterSmokeTrail m_trail;
};

// Compares the size of the cosine between the two as four-dimensional vectors. For (1, 0, 0, 0)
// and (−2, 0, 0, 0) that is 2 / √(1 × 4) = 1, the same rotation. The tolerance lets through a
// difference of about half a degree.
void ExpectSameRotation(const mlQuaternion& a, const mlQuaternion& b)
{
    // q and −q are one rotation; the quaternions need not be of unit length.
    const float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    const float aa = a.w * a.w + a.x * a.x + a.y * a.y + a.z * a.z;
    const float bb = b.w * b.w + b.x * b.x + b.y * b.y + b.z * b.z;
    EXPECT_NEAR(std::fabs(dot) / std::sqrt(aa * bb), 1.0f, 1e-5f);
}

} // namespace

TEST_F(ovMechBossWeaponEffectsTest, ATrailTakesTheMoveOverItsTickAsReleaseVelocity)
{
    const struct
    {
        mlVector3D start;  // the trail's last position
        float tick;        // current − previous tick time
        float expectedVx;  // the stem's release velocity x after a push to start + (1, 0, 0)
    } rows[] = {
        {mlVector3D(0.0f, 0.0f, 0.0f), 0.1f, 0.0f},   // first push: no velocity
        {mlVector3D(2.0f, 0.0f, 0.0f), 0.0005f, 0.0f}, // a tick under 0.001 s: unchanged
        {mlVector3D(2.0f, 0.0f, 0.0f), 0.1f, 10.0f * 0.5f},
    };
    for (const auto& row : rows)
    {
        auto& trail = Trail(row.start);
        trail.m_velocityFactor = 0.5f;
        trail.m_lastMoveTime = 1.0f;
        // Both times are set by hand, so the tick is the row's value and does not depend on the
        // stem's updates.
        trail.m_time = 1.0f + row.tick;
        ovPushTrailVelocity(&trail, row.start + mlVector3D(1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(trail.GetStem()->GetReleaseVelocity().x, row.expectedVx, 1e-3f) << row.tick;
        // The position is stored even when the velocity is left alone, so the next push measures
        // only its own move.
        EXPECT_EQ(trail.m_objectPosition.x, row.start.x + 1.0f);
        // The tick is recorded whatever happened.
        EXPECT_EQ(trail.m_lastMoveTime, trail.m_time);
        // Ended so that the next row can bind the same object afresh.
        trail.End();
    }
    // Nothing to feed without a trail.
    ovPushTrailVelocity(nullptr, mlVector3DZero);
}

TEST_F(ovMechBossWeaponEffectsTest, TheShellFliesUpAndAlongBouncesOnTheGroundAndEndsAfterItsDuration)
{
    // The ground at height 0 gives the shell its plane.
    const ovTest::GroundScene ground;
    ovSuperCannonEjection shell;
    shell.Begin(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    ovDynamicFigureSimulation& figure = shell.GetFigure();
    EXPECT_EQ(figure.GetCollisionPlane().z, 1.0f);
    // The body starts 0.1 above the given point, so 1.0 becomes 1.1.
    EXPECT_NEAR(figure.GetBody().GetPosition().z, 1.1f, 1e-6f);
    EXPECT_FLOAT_EQ(figure.GetRebound(), 0.65f);
    EXPECT_FLOAT_EQ(figure.GetCoefficientOfFriction(), 0.25f);
    EXPECT_FLOAT_EQ(figure.GetAirResistance(), 0.05f);
    EXPECT_GT(figure.GetBody().GetVelocity().z, 5.0f - 8.5f);
    EXPECT_GT(figure.GetBody().GetVelocity().x, 0.0f);
    EXPECT_EQ(shell.GetDuration(), 1.5f);
    int updates = 0;
    // The limit turns a shell that never ends into a wrong count below instead of an endless loop.
    while (shell.IsActive() && updates < 100)
    {
        shell.Update();
        ++updates;
    }
    // 1.5 s of 1/30 s steps: over in the first update past it.
    EXPECT_EQ(updates, 46);
    // It never fell through the ground.
    EXPECT_GT(figure.GetBody().GetPosition().z, -0.01f);
}

TEST_F(ovMechBossWeaponEffectsTest, TheShellsEndStopsItsTrailAndForgetsIt)
{
    ovSuperCannonEjection shell;
    shell.Begin(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    auto& trail = Trail(mlVector3D(5.0f, 0.0f, 0.0f));
    // Made non-zero first, so that the zero after End can only come from End.
    trail.GetStem()->SetReleaseVelocity(mlVector3D(1.0f, 2.0f, 3.0f));
    shell.SetTrail(&trail);
    shell.End();
    // The shell only borrows its trail: End stops the release and lets go of the pointer, while
    // the trail and its stem can still be read here.
    EXPECT_EQ(shell.GetTrail(), nullptr);
    EXPECT_FALSE(trail.GetStem()->IsReleaseEnabled());
    EXPECT_EQ(trail.GetStem()->GetReleaseVelocity().MagnitudeSquared(), 0.0f);
}

TEST_F(ovMechBossWeaponEffectsTest, TheShellTrailsPlasmaRingsFromItsStartUntilItEnds)
{
    E::Shutdown();
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SuperCannonEjectionTrail, 1);
    E::Startup();
    const ovTest::GroundScene ground;
    ovSuperCannonEjection shell;
    shell.Begin(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    // The cast relies on the event type reserved above, which supplies this class of trail.
    auto* trail = static_cast<ovParticleEmitterBehaviour_SuperCannonEjectionTrail*>(shell.GetTrail());
    ASSERT_NE(trail, nullptr);
    ovParticleEmitterStem* stem = trail->GetStem();
    ASSERT_NE(stem, nullptr);
    // The trail starts at the point given to Begin, not at the body's raised position of 1.1.
    EXPECT_EQ(stem->GetPosition().z, 1.0f);
    EXPECT_EQ(stem->GetTexture(), trail->m_texture);
    // Each step the shell feeds its position; the rings keep 7% of its velocity.
    mlVector3D last = shell.GetFigure().GetBody().GetPosition();
    for (int step = 0; step < 3; ++step)
    {
        // Stem and shell are stepped in turn, so one step of trail time lies between two pushes.
        // The expected velocity below divides by a single c_step for that reason.
        stem->Update();
        shell.Update();
        const mlVector3D now = shell.GetFigure().GetBody().GetPosition();
        EXPECT_EQ(trail->m_objectPosition.x, now.x);
        if (step > 0)
        {
            // A shell that moves 0.1 along x in a step of 1/30 s has a speed of 3, and its rings
            // are released at 0.21.
            EXPECT_NEAR(stem->GetReleaseVelocity().x, 0.07f * (now.x - last.x) / c_step, 1e-3f) << step;
        }
        last = now;
    }
    EXPECT_GT(Alive(*stem), 0);
    shell.End();
    EXPECT_EQ(shell.GetTrail(), nullptr);
    EXPECT_FALSE(stem->IsReleaseEnabled());
    EXPECT_EQ(stem->GetReleaseVelocity().MagnitudeSquared(), 0.0f);
    // Its rings live on until the stem finds them all dead.
    EXPECT_TRUE(trail->CheckActive());
    // The trail has to run dry within 20 steps, about two thirds of a second, with no new rings
    // being released.
    for (int step = 0; step < 20 && trail->CheckActive(); ++step)
        stem->Update();
    EXPECT_FALSE(trail->CheckActive());
}

TEST_F(ovMechBossWeaponEffectsTest, TheShellsSpritesFadeWithTheSquareOfItsAge)
{
    ovSuperCannonEjection shell;
    shell.Begin(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    shell.SetAge(0.75f);
    // Half of the 1.5 s has gone, so the fade is 1 − 0.5² = 0.75.
    EXPECT_FLOAT_EQ(shell.Fade(), 0.75f);
    // The alpha may differ from call to call, so twenty colours are checked against its range
    // while the blue stays fixed.
    for (int i = 0; i < 20; ++i)
    {
        const uint32_t colour = shell.SpriteColour(1.0f);
        EXPECT_EQ(colour & 0xFFFFFFu, 0x6699FFu);
        EXPECT_GE(colour >> 24, 51u);
        EXPECT_LE(colour >> 24, 76u);
    }
}

TEST_F(ovMechBossWeaponEffectsTest, TheDiscSpinsOneRadianASecondGrowsAndFades)
{
    ovPlasmaLaunchExpandingCircle disc;
    disc.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f), 2.0f);
    // The axes lie in the plane of the normal, a quarter turn apart.
    EXPECT_NEAR(disc.GetAxisA().z, 0.0f, 1e-5f);
    // The product of two vectors is their dot product, so zero means a right angle.
    EXPECT_NEAR(disc.GetAxisA() * disc.GetAxisB(), 0.0f, 1e-3f);
    // Known axes in place of the ones Begin chose, so that the turned axes can be compared with a
    // plain cosine and sine of the age.
    disc.SetAxes(mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f));
    const struct
    {
        float age;
        bool tongues;
    } rows[] = {
        {0.0f, true}, {0.25f, true}, {0.3499f, true}, {0.35f, false}, {0.45f, false},
    };
    for (const auto& row : rows)
    {
        disc.SetAge(row.age);
        mlVector3D a, b;
        disc.DiscAxes(a, b);
        EXPECT_NEAR(a.x, std::cos(row.age), 2e-3f) << row.age;
        EXPECT_NEAR(a.y, std::sin(row.age), 2e-3f) << row.age;
        EXPECT_NEAR(b.x, -std::sin(row.age), 2e-3f) << row.age;
        EXPECT_EQ(disc.HasTongues(), row.tongues) << row.age;
        // Fraction of the half-second life. At 0.25 s it is 0.5, which gives a size of 2 × (0.2 +
        // 1.05) = 2.5, an alpha of 76 (from 76.5) and a red of 63 (from 63.75).
        const float s = row.age / 0.5f;
        EXPECT_FLOAT_EQ(disc.DiscSize(), 2.0f * (0.2f + 2.1f * s)) << row.age;
        const uint32_t colour = disc.DiscColour();
        EXPECT_EQ(colour >> 24, static_cast<uint32_t>(static_cast<int>(153.0f * (1.0f - s)))) << row.age;
        EXPECT_EQ(colour >> 16 & 0xFFu, static_cast<uint32_t>(static_cast<int>(255.0f * (0.1f + 0.3f * s))));
        // Green and blue stay the same throughout; only alpha and red change with age.
        EXPECT_EQ(colour & 0xFFFFu, 0x33FFu);
    }
    disc.SetAge(0.0f);
    EXPECT_EQ(disc.TongueColour(), 0xA53F33FFu);
    // The disc lives half a second.
    int updates = 0;
    while (disc.IsActive() && updates < 100)
    {
        disc.Update();
        ++updates;
    }
    // Fifteen steps of 1/30 s make up the half second, and the disc ends on the sixteenth.
    EXPECT_EQ(updates, 16);
}

TEST_F(ovMechBossWeaponEffectsTest, TheTonguesReachTwoAndAHalfAlongTheJitteredNormal)
{
    ovPlasmaLaunchExpandingCircle disc;
    const mlVector3D p(1.0f, 2.0f, 3.0f);
    disc.Begin(p, mlVector3D(0.0f, 0.0f, 1.0f), 1.0f);
    for (int i = 0; i < ovPlasmaLaunchExpandingCircle::c_tongueCount; ++i)
    {
        // Undoes the tongue's length to get back the jittered direction. Each component may be off
        // by 0.175, so a tip lies at most 0.4375 to the side on either axis and between 5.0625 and
        // 5.9375 in z.
        const mlVector3D d = (disc.GetTip(i) - p) * (1.0f / 2.5f);
        EXPECT_LE(std::fabs(d.x), 0.175f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 0.175f + 1e-5f);
        EXPECT_NEAR(d.z, 1.0f, 0.175f + 1e-5f);
    }
}

TEST_F(ovMechBossWeaponEffectsTest, TheBoltTurnsTwentyDegreesMoreAtEachBounce)
{
    ovBouncingMechAutoBlasterProjectile bolt;
    // A plane as normal and offset: facing up, through the origin.
    const mlVector4D floor(0.0f, 0.0f, 1.0f, 0.0f);
    bolt.Begin(mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f), floor);
    const mlQuaternion spin = bolt.GetSpin();
    // The order of the factors matters, as quaternion products do not commute.
    ExpectSameRotation(spin, mlQuaternion(mlAxis_X, 5.0f * c_mlDegreesToRadians) *
                             mlQuaternion(mlAxis_Z, 20.0f * c_mlDegreesToRadians));
    EXPECT_EQ(bolt.GetUpdatesLeft(), 60);
    EXPECT_EQ(bolt.GetParticle().GetRestitution(), 0.45f);
    EXPECT_EQ(bolt.GetParticle().GetGravityFactor(), 1.0f);
    // In the air: only the orientation turns.
    bolt.Update();
    EXPECT_FALSE(bolt.GetParticle().HasBounced());
    ExpectSameRotation(bolt.GetSpin(), spin);
    // The bolt began unturned, so after one update its orientation equals one application of the
    // spin.
    ExpectSameRotation(bolt.GetOrientation(), spin);
    // Into the floor within a step.
    bolt.GetParticle().SetVelocity(mlVector3D(3.0f, 0.0f, -60.0f));
    bolt.Update();
    ASSERT_TRUE(bolt.GetParticle().HasBounced());
    // A bounce changes the turn made per update: 20 degrees about y are multiplied on from the
    // left of the old spin.
    ExpectSameRotation(bolt.GetSpin(), mlQuaternion(mlAxis_Y, 20.0f * c_mlDegreesToRadians) * spin);
}

TEST_F(ovMechBossWeaponEffectsTest, TheBoltFeedsItsTrailAndEndsWhenItsUpdatesRunOut)
{
    ovBouncingMechAutoBlasterProjectile bolt;
    bolt.Begin(mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f),
               mlVector4D(0.0f, 0.0f, 1.0f, 0.0f));
    // The first trail comes from graphics event 89; the second stays empty.
    ovParticleEmitterBehaviour_GenericSmokeTrail* trail = bolt.GetTrail(0);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(bolt.GetTrail(1), nullptr);
    // Kept aside because the bolt forgets its trail when it ends, and the stem is examined after
    // that.
    ovParticleEmitterStem* stem = trail->GetStem();
    ASSERT_NE(stem, nullptr);
    bolt.Update();
    EXPECT_EQ(trail->m_objectPosition.x, bolt.GetParticle().GetPosition().x);
    // With one update left, the next one uses it up and ends the bolt, without running through all
    // 60.
    bolt.SetUpdatesLeft(1);
    bolt.Update();
    EXPECT_FALSE(bolt.IsActive());
    EXPECT_EQ(bolt.GetTrail(0), nullptr);
    EXPECT_FALSE(stem->IsReleaseEnabled());
    EXPECT_EQ(stem->GetReleaseVelocity().MagnitudeSquared(), 0.0f);
}

TEST_F(ovMechBossWeaponEffectsTest, ABoltWithoutTrailsEndsAllTheSame)
{
    // Shut down before Begin, so the bolt finds no trail to take and has to live its whole life
    // without one.
    E::Shutdown();
    ovBouncingMechAutoBlasterProjectile bolt;
    bolt.Begin(mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f),
               mlVector4D(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(bolt.GetTrail(0), nullptr);
    int updates = 0;
    while (bolt.IsActive() && updates < 100)
    {
        bolt.Update();
        ++updates;
    }
    // The bolt counts whole updates down from 60, so there is no extra step as with the shell,
    // whose life is measured in seconds.
    EXPECT_EQ(updates, 60);
    // Started again so that TearDown has running graphics events to shut down.
    E::Startup();
}
