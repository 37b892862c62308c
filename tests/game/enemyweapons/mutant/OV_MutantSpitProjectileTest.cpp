// The Mutant spit: a world hit plays "Spit_Fall" once and splashes at once, starts the fire column,
// flash frame and lights once at the first step past 0.75 s, the shockwaves past 1.0 s, and ends past
// 1.5 s; no setups give no fronts and still end; SetShockwaves changes only later blobs and takes at
// most eight; s_N runs along +x at 10 a second; a creature hit in flight splashes, flashes, plays
// nothing and cleans up; orb and halo travel rigidly with the blob; the end of the lob explodes.
#include "tests/game/enemyweapons/mutant/OV_MutantSpitFixture.h"

#include "game/enemyweapons/OV_HermiteCurveProjectileLogic.h"
#include "game/enemyweapons/mutant/OV_MutantSpitProjectile.h"
#include "game/particles/behaviours/OV_GloopySpitBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/nodes/PL_CollisionNode.h"

namespace mutantspitprojectiletest
{

using Spit = ovMutantSpitProjectile;
using Shockwave = ovMutantSpitShockwave;

// Compares each component on its own with a non-fatal check, so one call can report up to three
// mismatches and the calling test goes on.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The shockwave setups are static on the projectile class, so a test's choice outlives its blobs.
// This fixture sets a known four before each test and empties the list afterwards; a test that
// wants other setups has to change them before it calls Launch.
class ovMutantSpitProjectileTest : public ovTest::MutantSpitFixture
{
protected:
    void SetUp() override
    {
        MutantSpitFixture::SetUp();
        const Shockwave four[] = {Shockwave::s_N, Shockwave::s_E, Shockwave::s_S, Shockwave::s_W};
        // The four setups give the hit test its four swords and the first blob of the
        // SetShockwaves test its count of 4; s_N must stay first, because that test reads setup 0
        // as +x.
        Spit::SetShockwaves(four, 4);
        // The lob from the default start at (0, 0, 3) ends here after 1 s. The last test flies it
        // to the end; the others report a hit long before that or never step the blob.
        m_record.m_finalPosition = mlVector3D(0.0f, 8.0f, 0.0f);
        m_record.m_travelTime = 1.0f;
    }
    void TearDown() override
    {
        // Empties the static list while the base fixture is still up, so the next test inherits
        // nothing from this one.
        Spit::SetShockwaves(nullptr, 0);
        MutantSpitFixture::TearDown();
    }
    // Gives a blob in flight that the caller owns. Its logic receives the address of m_record, so
    // the record must outlive the blob; it does, since the test's local pointer goes before the
    // fixture's members.
    std::unique_ptr<Spit> Launch(const mlVector3D& from = mlVector3D(0.0f, 0.0f, 3.0f))
    {
        auto spit = std::make_unique<Spit>();
        spit->GetLogic()->SetStaticData(&m_record);
        spit->Setup(nullptr, from, mlQuaternionIdentity);
        return spit;
    }
    // The world contact as the blob's handler reports it: the impact, then its sound.
    static void HitWorld(Spit& spit, const mlVector3D& at)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = at;
        spit.WorldImpactOccur(event);
        spit.TriggerWorldImpactSound(event);
    }
    // One game step: the blob, then the scheduled objects.
    bool Step(Spit& spit)
    {
        // The blob's answer is kept before the scheduled objects are stepped, so the return value
        // speaks for the blob alone: false means that it ended in this step.
        const bool alive = spit.Update(c_step);
        StepObjects();
        return alive;
    }
    // Counts sound nodes rather than calls: a second play in another node would make this 2 for as
    // long as both nodes have a state other than 0.
    static int Falls()
    {
        int count = 0;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
        {
            const ovSoundNode& node = ovOneShotSoundPlayer::Node(i);
            // The conditional takes the whole && expression as its condition, so a node adds 1
            // only when it is in use and also holds Spit_Fall.
            count += node.GetState() != 0 && node.GetSoundID() == ovSoundList::Spit_Fall ? 1 : 0;
        }
        return count;
    }

    ovHermiteCurveProjectileLogicStaticData m_record;
};

TEST_F(ovMutantSpitProjectileTest, AWorldHitFallsSplashesThenFireAtThreeQuartersFrontsAtOneAndEndsAtOneAndAHalf)
{
    auto spit = Launch();
    // One step in flight comes first, so the hit is reported at a position the blob has reached by
    // its own Update.
    Step(*spit);
    HitWorld(*spit, spit->GetPosition());
    EXPECT_EQ(Falls(), 1);
    EXPECT_EQ(spit->GetSpitState(), Spit::State_Exploded);
    EXPECT_EQ(Active(Pool_GloopTree), 20);
    EXPECT_EQ(spit->GetOrb(), nullptr);
    EXPECT_EQ(spit->GetTrail(0), nullptr);
    int step = 0;
    float fireTime = 0.0f;
    float frontTime = 0.0f;
    bool alive = true;
    // The cap of 100 steps turns a blob that never ends into a failed check on alive instead of a
    // hang.
    while (alive && step < 100)
    {
        alive = Step(*spit);
        ++step;
        // A time of 0 stands for "not seen yet". That works because any time stored here should
        // already be past 0.75 s, so the block runs once and its pool counts belong to the very
        // step in which the fire starts.
        if (fireTime == 0.0f && spit->GetFireStarted())
        {
            fireTime = spit->GetExplosionTime();
            EXPECT_EQ(Active(Pool_FireTower), 3);
            EXPECT_EQ(Active(Pool_FlashFrame), 1);
        }
        if (frontTime == 0.0f && spit->GetActiveFrontCount() > 0)
        {
            frontTime = spit->GetExplosionTime();
            EXPECT_EQ(Active(Pool_Swords), 4);
        }
    }
    // Each at the first step past its time.
    EXPECT_GT(fireTime, 0.75f);
    // Together with the check above, this pins the first step past the mark: the time is beyond
    // 0.75 s, yet one step earlier it was not. With steps of 0.1 s, for example, only 0.8 would
    // pass. The fronts and the end are bracketed the same way.
    EXPECT_LE(fireTime - c_step, 0.75f);
    EXPECT_GT(frontTime, 1.0f);
    EXPECT_LE(frontTime - c_step, 1.0f);
    EXPECT_GT(spit->GetExplosionTime(), 1.5f);
    EXPECT_LE(spit->GetExplosionTime() - c_step, 1.5f);
    EXPECT_FALSE(alive);
    // Fire, flash frame and towers only once.
    EXPECT_LE(Active(Pool_FireTower), 3);
    EXPECT_EQ(Falls(), 1);
    spit->Cleanup();
    EXPECT_EQ(spit->GetActiveFrontCount(), 0);
}

TEST_F(ovMutantSpitProjectileTest, WithoutSetupsNoFrontsAndStillEndsAfterOneAndAHalf)
{
    // Must come before Launch, since a blob keeps the setups that were in force when it was
    // launched.
    Spit::SetShockwaves(nullptr, 0);
    auto spit = Launch();
    HitWorld(*spit, spit->GetPosition());
    int step = 0;
    // The step itself happens in the condition and is evaluated before the cap, so the step that
    // ends the blob is run but not counted.
    while (Step(*spit) && step < 100)
        ++step;
    EXPECT_GT(spit->GetExplosionTime(), 1.5f);
    EXPECT_LE(spit->GetExplosionTime() - c_step, 1.5f);
    EXPECT_EQ(spit->GetActiveFrontCount(), 0);
    EXPECT_EQ(Active(Pool_Swords), 0);
}

TEST_F(ovMutantSpitProjectileTest, SetShockwavesChangesOnlyLaterBlobsAndTakesAtMostEight)
{
    // Launched under the fixture's four setups, and expected to keep them after the list is
    // replaced below.
    auto flying = Launch();
    const Shockwave one[] = {Shockwave::s_NE};
    Spit::SetShockwaves(one, 1);
    auto later = Launch();
    EXPECT_EQ(flying->GetSetupCount(), 4);
    ExpectNear(flying->GetSetup(0).m_direction, mlVectorX);
    EXPECT_EQ(later->GetSetupCount(), 1);
    // North-east has equal shares of +x and -y, each 1/√2, so the direction keeps a length of 1.
    ExpectNear(later->GetSetup(0).m_direction, mlVector3D(0.70710677f, -0.70710677f, 0.0f));
    Shockwave many[12];
    for (Shockwave& s : many)
        s = Shockwave::s_SW;
    Spit::SetShockwaves(many, 12);
    EXPECT_EQ(Spit::GetShockwaveCount(), 8);
    // A negative count must act as an empty list even though the pointer is valid, just as 12 is
    // cut to 8 above.
    Spit::SetShockwaves(many, -3);
    EXPECT_EQ(Spit::GetShockwaveCount(), 0);
}

TEST_F(ovMutantSpitProjectileTest, NorthRunsAlongPlusXAtTenUnitsASecond)
{
    const Shockwave north[] = {Shockwave::s_N};
    Spit::SetShockwaves(north, 1);
    auto spit = Launch();
    HitWorld(*spit, spit->GetPosition());
    // ASSERT_TRUE leaves the test when the blob ends without ever showing a front, which also
    // keeps this loop finite.
    while (spit->GetActiveFrontCount() == 0)
        ASSERT_TRUE(Step(*spit));
    const Spit::ShockwaveFront& front = spit->GetFront(0);
    // Copied by value, while front stays a reference into the blob and so shows the moved front
    // after the steps below.
    const mlVector3D start = front.m_start;
    ExpectNear(front.m_velocity, mlVector3D(10.0f, 0.0f, 0.0f));
    for (int i = 0; i < 6; ++i)
        Step(*spit);
    // Exactly six steps of travel are expected, so the step in which a front appears must not move
    // it yet.
    ExpectNear(front.Position(), start + mlVector3D(10.0f * 6.0f * c_step, 0.0f, 0.0f));
    ASSERT_NE(front.m_node, nullptr);
    ExpectNear(front.m_node->GetPosition(), front.Position());
    // The creature a front touches takes the blob's damage.
    EXPECT_EQ(front.m_node->GetUserData(), spit->GetWeaponDamage());
}

TEST_F(ovMutantSpitProjectileTest, ACreatureHitInFlightSplashesFlashesPlaysNothingAndCleansUp)
{
    auto spit = Launch();
    Step(*spit);
    ovImpactEffectBase::ImpactEvent event;
    event.m_position = mlVector3D(1.0f, 2.0f, 3.0f);
    // Called directly and without the world-hit pair, so nothing but the creature path can cause
    // what is checked below.
    spit->CreatureImpactOccur(event);
    // Two separate states are read here: the spit's own stays at flying because it never exploded,
    // while the projectile's state is already free.
    EXPECT_EQ(spit->GetSpitState(), Spit::State_Flying);
    EXPECT_EQ(spit->GetState(), ovProjectileState_Free);
    EXPECT_EQ(Falls(), 0);
    EXPECT_EQ(Active(Pool_GloopTree), 0);
    ASSERT_NE(spit->GetFlash().GetSprite(), nullptr);
    // The flash belongs at the reported contact point (1, 2, 3), which lies well away from the
    // blob that has just left (0, 0, 3).
    ExpectNear(spit->GetFlash().m_flashPosition, event.m_position);
    EXPECT_EQ(spit->GetOrb(), nullptr);
}

TEST_F(ovMutantSpitProjectileTest, OrbAndHaloTravelRigidlyWithTheBlobAndTheLobsEndExplodes)
{
    auto spit = Launch();
    ASSERT_NE(spit->GetOrb(), nullptr);
    ASSERT_NE(spit->GetOrbGlow(), nullptr);
    const ovParticleEmitterStem* orb = spit->GetOrb()->GetStem();
    EXPECT_EQ(orb->GetEnabledParticleCount(), 100);
    for (int i = 0; i < 10; ++i)
        Step(*spit);
    const mlVector3D p = spit->GetPosition();
    ExpectNear(spit->GetOrb()->m_orbCentre, p);
    ExpectNear(spit->GetOrbGlow()->m_centre, p);
    // Each of the 100 particles must still be 0.3 from the blob's present position after ten
    // steps; a particle left behind or moved on its own would break the distance.
    for (int i = 0; i < orb->GetEnabledParticleCount(); ++i)
        EXPECT_NEAR((mlVector3D(orb->GetParticleArray()[i].m_position) - p).Magnitude(), 0.3f, 1e-3f);
    // Starts at 10 for the steps already taken, so the limit of 32 below counts from the launch.
    int steps = 10;
    while (spit->GetSpitState() == Spit::State_Flying && steps < 60)
    {
        Step(*spit);
        ++steps;
    }
    EXPECT_EQ(spit->GetSpitState(), Spit::State_Exploded);
    EXPECT_LE(steps, 32);
    EXPECT_EQ(Active(Pool_GloopTree), 20);
}

} // namespace mutantspitprojectiletest
