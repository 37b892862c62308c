// The player-relative attack on the weapon core's test bolts with a player standing in: the points
// laid out around the player in the frame from the actor through the player, the turn and aim per
// point, the cap of 10 points, the charge sound once per shot and the refusals of Start.

#include "game/actors/commands/OV_AttackPlayerRelative.h"

#include "tests/game/support/OV_ActorWeaponBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace ovAttackPlayerRelativeTests
{

using W = ovWeaponSystem;

// Holds the weapon that each attack borrows and the names its records point to. The body comes
// from the bed underneath, so the weapon is built after it and released before it.
class ovAttackPlayerRelativePositionsTest : public ovTest::SoundWeaponBed
{
protected:
    void SetUp() override
    {
        ovTest::SoundWeaponBed::SetUp();
        MakeBody({{"shoot", 1.0f}});
        // The member initialiser leaves the actor null because the body does not exist until
        // MakeBody. It has to be filled in before the weapon is built from this record.
        m_weaponRecord.m_actor = m_body.get();
        m_manager = StartBolts(2, 64);
        m_weapon = std::make_unique<ovActorWeapon>(&m_weaponRecord);
        m_weapon->Initialise(nullptr);
    }
    void TearDown() override
    {
        // The weapon's record points at the body, so the weapon goes while the bed still holds
        // that body.
        m_weapon.reset();
        ovTest::SoundWeaponBed::TearDown();
    }

    // A record of the offsets, handed over to the attack that takes it.
    ovAttackPlayerRelativePositionsStaticData* Record(std::initializer_list<mlVector3D> offsets, int32_t shots = 1)
    {
        auto* record = new ovAttackPlayerRelativePositionsStaticData;
        record->m_actor = m_body.get();
        record->m_animationName = &m_clip;
        record->m_shotCount = shots;
        record->m_releaseTime = 0.3f;
        record->m_weapon = m_weapon.get();
        record->m_pointCount = static_cast<int32_t>(offsets.size());
        // An empty list still allocates one element, so m_offsets points at a real vector while
        // m_pointCount says 0.
        record->m_offsets = new mlVector3D[offsets.size() > 0 ? offsets.size() : 1];
        int i = 0;
        for (const mlVector3D& offset : offsets)
            record->m_offsets[i++] = offset;
        return record;
    }
    // Start is refused without a fire request in hand, so one is asked for first. A test that
    // wants that refusal has to call Start on the attack itself.
    bool Start(ovAttackPlayerRelativePositions& attack)
    {
        m_weapon->CacheFireRequest();
        return attack.Start();
    }
    // Returns the steps taken. The bound keeps an attack that never ends from hanging the run, so
    // a caller that needs the end checks IsActive afterwards.
    int RunOut(ovCommandBase& attack, int most = 600)
    {
        int steps = 0;
        while (attack.IsActive() && steps < most)
        {
            Step(attack);
            ++steps;
        }
        return steps;
    }

    // The records keep pointers to these two names, so they are members that live as long as the
    // fixture.
    kswString m_muzzle{"arm"};
    kswString m_clip{"shoot"};
    ovActorWeaponStaticData m_weaponRecord{nullptr, W::WeaponType_QuinBolt, &m_muzzle, 0.0f};
    std::unique_ptr<ovActorWeapon> m_weapon;
    ovTest::TestProjectileManager* m_manager = nullptr;
};

// The frame's x axis runs from the actor to the player, y lies to its left and z stays up; the
// turned offset is added to the player's position. In the last case the player is at (-4, 0), so x
// points west and y south, and the offset (1, 1) gives (-5, -1).
TEST_F(ovAttackPlayerRelativePositionsTest, AnOffsetLiesInTheFrameFromTheActorThroughThePlayer)
{
    struct Case
    {
        mlVector3D player;
        mlVector3D offset;
        mlVector3D point;
    } const cases[] = {
        {{10.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {10.0f, 3.0f, 0.0f}},  // due east: 3 north of the player
        {{0.0f, 10.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {-3.0f, 10.0f, 0.0f}}, // due north: 3 west
        {{0.0f, 10.0f, 0.0f}, {2.0f, 0.0f, 1.0f}, {0.0f, 12.0f, 1.0f}},  // beyond the player, raised
        {{-4.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-5.0f, -1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        ovCommandTest::Player player(c.player);
        ovAttackPlayerRelativePositions attack(Record({c.offset}));
        ASSERT_TRUE(Start(attack));
        ASSERT_EQ(attack.GetPointCount(), 1);
        const mlVector3D& point = attack.GetTargetPoint(0);
        // The maths library's rotations are good to about 1e-4.
        EXPECT_NEAR(point.x, c.point.x, 2e-3f);
        EXPECT_NEAR(point.y, c.point.y, 2e-3f);
        EXPECT_NEAR(point.z, c.point.z, 2e-3f);
        // Only the layout made by Start matters here, so the attack is cut off before it plays.
        attack.SnapStop();
    }
}

// With the player due east at (10, 0) the offsets give the points (10, 3) and (10, -3), each shot
// at twice.
TEST_F(ovAttackPlayerRelativePositionsTest, EachPointIsTurnedToAimedAtAndShotAndThePlayerMovingLeavesThePoints)
{
    ovCommandTest::Player player(mlVector3D(10.0f, 0.0f, 0.0f));
    ovAttackPlayerRelativePositions attack(Record({{0.0f, 3.0f, 0.0f}, {0.0f, -3.0f, 0.0f}}, 2));
    ASSERT_TRUE(Start(attack));
    // Points that followed the player would now lie elsewhere: the first would move to about (-3,
    // 20). The checks below still expect y = 3 and y = -3.
    player.MoveTo(mlVector3D(0.0f, 20.0f, 0.0f));
    m_body->m_turnReady = false;
    Step(attack);
    Step(attack);
    // The turn is not ready: the attack waits.
    EXPECT_EQ(m_body->m_turnStarts, 0);
    m_body->m_turnReady = true;
    Step(attack);
    EXPECT_EQ(m_body->m_turnStarts, 1);
    // This points into the turn control, so after RunOut the same pointer shows the second point
    // without being fetched again.
    const mlVector3D* turn = m_body->m_turnControl.GetInterestPositionAbsolute();
    EXPECT_NEAR(turn->y, 3.0f, 2e-3f);
    EXPECT_NEAR(m_weapon->GetAimControl()->GetInterestPositionAbsolute()->y, 3.0f, 2e-3f);
    RunOut(attack);
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(m_body->m_turnStarts, 2);
    EXPECT_NEAR(turn->x, 10.0f, 2e-3f);
    EXPECT_NEAR(turn->y, -3.0f, 2e-3f);
    // Two points with two shots each.
    EXPECT_EQ(Shots(m_manager), 4);
}

TEST_F(ovAttackPlayerRelativePositionsTest, NoPointsGoStraightToTheFadeOutOrTheEnd)
{
    ovCommandTest::Player player(mlVector3D(10.0f, 0.0f, 0.0f));
    for (float weightTime : {0.0f, 0.3f})
    {
        SCOPED_TRACE(weightTime);
        ovAttackPlayerRelativePositionsStaticData* record = Record({});
        record->m_weightTime = weightTime;
        ovAttackPlayerRelativePositions attack(record);
        ASSERT_TRUE(Start(attack));
        const int steps = RunOut(attack);
        if (weightTime == 0.0f)
        {
            EXPECT_EQ(steps, 2);
        }
        else
        {
            // 0.3 s is nine steps of 1/30 s. Taken twice, with three steps more, that gives 21,
            // and the tolerance admits 19 to 23.
            EXPECT_NEAR(steps, 2 * 9 + 3, 2);
        }
        EXPECT_EQ(m_body->m_turnStarts, 0);
        EXPECT_EQ(Shots(m_manager), 0);
    }
}

TEST_F(ovAttackPlayerRelativePositionsTest, TwelveOffsetsGiveTenPointsAndEachShotOneChargeSound)
{
    ovCommandTest::Player player(mlVector3D(10.0f, 0.0f, 0.0f));
    ovAttackPlayerRelativePositionsStaticData* record =
        Record({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}, {0, 6, 0},
                {0, 7, 0}, {0, 8, 0}, {0, 9, 0}, {0, 10, 0}, {0, 11, 0}, {0, 12, 0}});
    record->m_chargeSound = ovSoundList::Pea_Fire;
    ovAttackPlayerRelativePositions attack(record);
    ASSERT_TRUE(Start(attack));
    EXPECT_EQ(attack.GetPointCount(), 10);
    // Index 9 is the tenth offset, (0, 10, 0), so the cap drops the last two offsets and keeps the
    // order. The tolerance is wider because a rotation error grows with the length of the offset.
    EXPECT_NEAR(attack.GetTargetPoint(9).y, 10.0f, 5e-3f);
    // Read after Start, so only the sounds of the running attack are counted.
    const uint32_t sounds = OneShotsStarted();
    // 900 steps are 30 s, which leaves room for ten turns and ten clips of one second.
    RunOut(attack, 30 * 30);
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(m_body->m_turnStarts, 10);
    EXPECT_EQ(Shots(m_manager), 10);
    EXPECT_EQ(OneShotsStarted() - sounds, 10u);
}

TEST_F(ovAttackPlayerRelativePositionsTest, StartIsRefusedWithoutAPlayerOrAFireRequestOrWhileActive)
{
    ovAttackPlayerRelativePositions attack(Record({{0.0f, 3.0f, 0.0f}}));
    // The helper has cached a fire request, so the missing player is the one thing that stops this
    // start.
    EXPECT_FALSE(Start(attack));
    EXPECT_FALSE(attack.IsActive());

    ovCommandTest::Player player(mlVector3D(10.0f, 0.0f, 0.0f));
    // This weapon is never asked for a fire request, and Start is called directly below so that
    // the helper does not ask for one either.
    ovActorWeapon unready(&m_weaponRecord);
    ovAttackPlayerRelativePositionsStaticData* record = Record({{0.0f, 3.0f, 0.0f}});
    record->m_weapon = &unready;
    ovAttackPlayerRelativePositions waiting(record);
    EXPECT_FALSE(waiting.Start());

    // The attack refused above starts now that a player exists: a refusal leaves it idle and ready
    // for another try.
    EXPECT_TRUE(Start(attack));
    EXPECT_FALSE(Start(attack));
}

using ovAttackPlayerRelativePositionsDeathTest = ovAttackPlayerRelativePositionsTest;

// FatalToStderr runs first in the child process of EXPECT_DEATH, so that the fatal text reaches
// the stream the pattern is matched against.
TEST_F(ovAttackPlayerRelativePositionsDeathTest, TheConstructorRefusesAMissingRecordActorOrAnimation)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackPlayerRelativePositions{nullptr}),
                 "ovAttackPlayerRelativePositions::ovAttackPlayerRelativePositions no static data");
    // The records here are locals, unlike those from Record. The constructor ends the child
    // process before an attack could take them over.
    ovAttackPlayerRelativePositionsStaticData noActor;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackPlayerRelativePositions{&noActor}),
                 "ovAttackPlayerRelativePositions::ovAttackPlayerRelativePositions no actor");
    kswString missing("wave");
    ovAttackPlayerRelativePositionsStaticData noClip;
    // The actor is set so that the check for it passes and the one for the animation is reached;
    // the body has only the clip "shoot".
    noClip.m_actor = m_body.get();
    noClip.m_animationName = &missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackPlayerRelativePositions{&noClip}),
                 "ovAttackPlayerRelativePositions::ovAttackPlayerRelativePositions could not find animation");
}

} // namespace ovAttackPlayerRelativeTests
