// Actor weapons on the weapon core's test bolts: aiming the muzzle, the facing limit, caching fire
// requests, hold-trigger bursts, borrowing and returning the weapon; melee weapons and targets.

#include "game/actors/OV_ActorWeapon.h"

#include "tests/game/support/OV_ActorWeaponBed.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/weapons/OV_WeaponBase.h"

#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

using W = ovWeaponSystem;

// Every test works on the fixture's own body and weapon record. Bolts are not part of the set-up:
// a test that needs a manager starts one itself, so the case without a manager can be tested too.
class ovActorWeaponTest : public ovTest::ActorWeaponBed
{
protected:
    void SetUp() override
    {
        ovTest::ActorWeaponBed::SetUp();
        MakeBody({{"shoot", 1.0f}});
    }

    // The muzzle's forward axis in the world.
    mlVector3D MuzzleForward(const ovActorWeapon& weapon) const
    {
        // The world transform takes in the actor's own turn as well as the muzzle's, so the result
        // can be compared directly with directions between world points.
        mlTransform transform;
        spSceneUtil::BuildLocalToWorldTransform(transform, weapon.GetMuzzle());
        return transform.GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    }

    // Aims through the aim control, caches a request and fires.
    static bool AimAndFire(ovActorWeapon& weapon, const mlVector3D& point)
    {
        // The point has to be set before the request is cached, because a held request keeps the
        // aim point it was cached with. If the request was refused, the return below stops at
        // IsReadyToFire and Fire is not called.
        weapon.GetAimControl()->SetInterest(point);
        weapon.CacheFireRequest();
        return weapon.IsReadyToFire() && weapon.Fire();
    }

    kswString m_muzzleName{"arm"};
    // The actor is null here because the body is only made in SetUp. Tests that use this record
    // fill in m_actor before they build a weapon from it.
    ovActorWeaponStaticData m_record{nullptr, W::WeaponType_QuinBolt, &m_muzzleName, 0.0f};
};

TEST_F(ovActorWeaponTest, AStraightShotRestoresTheRestRotationAndAnyOtherPointTurnsTheMuzzle)
{
    spSceneNode* muzzle = m_actor->FindNode("arm");
    // A rest that is not the identity tells a muzzle put back to its own rotation from one merely
    // reset to none.
    const mlQuaternion rest(mlAxis_Y, 0.3f);
    muzzle->SetOrientation(rest);
    m_record.m_actor = m_body.get();
    ovTest::TestProjectileManager* manager = StartBolts();
    ovActorWeapon weapon(&m_record);
    EXPECT_EQ(weapon.GetAimPoint().x, 0.0f);
    weapon.Initialise(nullptr);
    ASSERT_TRUE(weapon.IsInitialised());

    // Differing from the straight shot in z only: the muzzle turns to the point.
    const mlVector3D offStraight(ovActorWeapon::c_ShootStraight.x, ovActorWeapon::c_ShootStraight.y, 5.0f);
    ASSERT_TRUE(AimAndFire(weapon, offStraight));
    EXPECT_EQ(weapon.GetAimPoint().z, 5.0f);
    // Measured from the muzzle's own position, which turning the node does not move. The product
    // of two unit vectors is the cosine between them, so 0.9999 allows about 0.8 degrees.
    mlVector3D toPoint = offStraight - spSceneUtil::GetWorldSpacePosition(muzzle);
    toPoint.Normalise();
    EXPECT_GT(MuzzleForward(weapon) * toPoint, 0.9999f);
    EXPECT_EQ(Shots(manager), 1);
    // Firing spends the cached request, so the weapon is not ready again until another is cached.
    EXPECT_FALSE(weapon.IsReadyToFire());

    ASSERT_TRUE(AimAndFire(weapon, ovActorWeapon::c_ShootStraight));
    // A turn of 0.3 about Y has only w = cos 0.15 and y = sin 0.15, so these two parts are enough
    // to compare.
    const mlQuaternion back = muzzle->GetOrientation();
    EXPECT_NEAR(back.w, rest.w, 1e-6f);
    EXPECT_NEAR(back.y, rest.y, 1e-6f);
    EXPECT_EQ(Shots(manager), 2);
}

TEST_F(ovActorWeaponTest, TheFacingLimitKeepsTheMuzzleWithinItOfTheActorsFacing)
{
    // With the actor turned by 0.4, its facing is no longer the world's X axis. A limit measured
    // from the world axis instead would give other angles than those below.
    m_body->m_actor->SetOrientation(mlQuaternion(mlAxis_Z, 0.4f));
    m_record.m_actor = m_body.get();
    StartBolts();
    struct Case
    {
        // The target always lies 1.5708 to the side. A limit of 0 means no limit, so the muzzle
        // turns all the way; 0.5 stops it at 0.5; 2.0 is wider than the turn and changes nothing.
        float limit;
        float angle; // of the muzzle from the actor's facing after the shot
    } const cases[] = {{0.0f, 1.5707964f}, {0.5f, 0.5f}, {2.0f, 1.5707964f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        m_record.m_facingLimit = c.limit;
        // The limit is written to the record first and a new weapon is built from it each round,
        // so no round runs with the limit of the one before.
        ovActorWeapon weapon(&m_record);
        weapon.Initialise(nullptr);
        // A point a quarter turn to the side of the actor's facing, seen from the muzzle.
        const mlVector3D muzzleAt = spSceneUtil::GetWorldSpacePosition(weapon.GetMuzzle());
        const mlQuaternion facing = m_body->GetOrientation();
        const mlVector3D side = mlQuaternion(mlAxis_Z, 1.5707964f)
                                    .TransformVector(facing.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)));
        // The point is laid out from the muzzle rather than from the actor, so the direction to it
        // is exactly the side direction wherever the muzzle sits on the model.
        ASSERT_TRUE(AimAndFire(weapon, muzzleAt + side * 50.0f));
        const float cosine = MuzzleForward(weapon) * facing.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        // Rounding can push the cosine just above 1, where acos gives NaN; fmin prevents that.
        EXPECT_NEAR(std::acos(std::fmin(1.0f, cosine)), c.angle, 2e-3f);
        weapon.Uninitialise();
    }
}

TEST_F(ovActorWeaponTest, AHeldTriggerFiresEachFrameARequestCanBeHadUntilItsTimeIsUsed)
{
    m_record.m_actor = m_body.get();
    struct Case
    {
        const char* what;
        // With 0.1 s held, Fire gives the first shot and the frames ending at 0.04 and 0.08 s one
        // more each; the third would reach 0.12 s, past the hold. With a single projectile those
        // two frames are refused instead, which makes one shot and two failures.
        float hold;
        int projectiles;
        int fires;    // calls of Fire
        int shots;    // after the bursts
        // Compared with GetFireRequestFailures, which counts refusals whether or not a log line is
        // written.
        int failures; // logged
    } const cases[] = {
        {"no hold: one shot a Fire", 0.0f, 16, 2, 2, 0},
        {"held 0.1 s at 0.04 s frames", 0.1f, 16, 1, 3, 0},
        {"refused frames still use the time", 0.1f, 1, 1, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new debugger starts with an empty log, so the line count checked below belongs to this
        // case alone.
        utCreatureDebugger::Destroy();
        utCreatureDebugger::Create();
        ovTest::TestProjectileManager* manager = StartBolts(2, c.projectiles);
        ovActorWeaponHoldTrigger weapon(&m_record);
        // Read before SetHoldTriggerTime, so this is the default hold time.
        EXPECT_EQ(weapon.GetHoldTime(), 0.1f);
        weapon.SetHoldTriggerTime(c.hold);
        weapon.Initialise(nullptr);
        for (int i = 0; i < c.fires; ++i)
        {
            weapon.CacheFireRequest();
            ASSERT_TRUE(weapon.IsReadyToFire());
            EXPECT_TRUE(weapon.Fire());
            // Six frames make 0.24 s, longer than any hold in the table, so the burst is over
            // before the shots are counted.
            for (int frame = 0; frame < 6; ++frame)
                weapon.Update(0.04f);
        }
        EXPECT_EQ(Shots(manager), c.shots);
        EXPECT_EQ(weapon.GetFireRequestFailures(), c.failures);
        // Fewer than 10 failures in a row are not logged.
        EXPECT_EQ(utCreatureDebugger::GetInstance()->GetLineCount(), 0);
        weapon.Uninitialise();
    }
    // The debugger lives for a game's debug tools; a later test's weapons must not log into this one.
    utCreatureDebugger::Destroy();
}

TEST_F(ovActorWeaponTest, ACachedRequestStaysWithItsAimPoint)
{
    m_record.m_actor = m_body.get();
    // Two weapons but one projectile: the second actor weapon can borrow its weapon, and what it
    // is refused later is the shot.
    StartBolts(2, 1);
    ovActorWeapon first(&m_record);
    first.Initialise(nullptr);
    first.GetAimControl()->SetInterest(mlVector3D(1.0f, 2.0f, 3.0f));
    first.CacheFireRequest();
    ovWeaponFireRequestBase* request = first.GetCachedFireRequest();
    ASSERT_NE(request, nullptr);
    first.GetAimControl()->SetInterest(mlVector3D(7.0f, 7.0f, 7.0f));
    // A request is already held, so this call changes neither the request nor its point: x stays
    // 1, not 7.
    first.CacheFireRequest();
    EXPECT_EQ(first.GetCachedFireRequest(), request);
    EXPECT_EQ(first.GetAimPoint().x, 1.0f);
    ASSERT_TRUE(first.Fire());

    // The one projectile flies now: the second weapon is refused, and a further call while one is
    // refused counts on.
    ovActorWeapon second(&m_record);
    second.Initialise(nullptr);
    second.CacheFireRequest();
    second.CacheFireRequest();
    EXPECT_EQ(second.GetFireRequestFailures(), 2);
    EXPECT_EQ(first.GetFireRequestFailures(), 0);
}

TEST_F(ovActorWeaponTest, WithoutAManagerTheWeaponIsNeverReadyAndEachTryIsLogged)
{
    m_record.m_actor = m_body.get();
    ovActorWeapon weapon(&m_record);
    // Never initialised: nothing to give back.
    weapon.Uninitialise();
    // A missing manager leaves the weapon uninitialised without a fatal error, unlike a manager
    // that has no free weapon left.
    weapon.Initialise(nullptr);
    EXPECT_FALSE(weapon.IsInitialised());
    EXPECT_EQ(weapon.GetWeapon(), nullptr);
    // The tenth and the fifteenth failure in a row are logged, naming the actor's creature's class.
    const utCreatureDebugger& log = *utCreatureDebugger::GetInstance();
    for (int i = 1; i <= 15; ++i)
    {
        weapon.CacheFireRequest();
        EXPECT_FALSE(weapon.IsReadyToFire());
        // Integer division gives the expected count: 0 up to i = 9 (at 5 it is 1 - 1), 1 from 10
        // to 14 (2 - 1), and 2 at 15 (3 - 1).
        EXPECT_EQ(log.GetLineCount(), i / 5 - (i >= 5 ? 1 : 0));
    }
    ASSERT_EQ(log.GetLineCount(), 2);
    const ovCreatureBase* creature = m_body->GetCreature();
    const kswString prefix =
        kswString("[") + (creature != nullptr ? creature->GetTypeInfo()->name() : "") + "] ";
    EXPECT_EQ(log.GetLine(0), prefix + "Fire request failed 10 times");
    EXPECT_EQ(log.GetLine(1), prefix + "Fire request failed 15 times");
    // Charging without a weapon does nothing.
    weapon.Charge(0.5f);
}

TEST_F(ovActorWeaponTest, TheWeaponIsBorrowedWithTheMuzzleAndGivenBackOnce)
{
    m_record.m_actor = m_body.get();
    ovTest::TestProjectileManager* manager = StartBolts(1);
    ovTest::RecordingCreature owner;
    {
        ovActorWeapon weapon(&m_record);
        weapon.Initialise(&owner);
        // The weapon belongs to the manager, so this pointer can still be read after the actor
        // weapon has given it back and cleared its own.
        ovWeaponBase* lent = weapon.GetWeapon();
        ASSERT_NE(lent, nullptr);
        EXPECT_EQ(lent->GetOwnerCreature(), &owner);
        EXPECT_EQ(lent->GetWeaponNode(), weapon.GetMuzzle());
        EXPECT_TRUE(lent->GetActive());
        weapon.Uninitialise();
        EXPECT_FALSE(lent->GetActive());
        EXPECT_EQ(weapon.GetWeapon(), nullptr);
        weapon.Uninitialise();
        // The pool holds a single weapon, so borrowing again works only because the first
        // Uninitialise returned it. The second Uninitialise had nothing to return and did no harm.
        weapon.Initialise(&owner);
    }
    // The destructor gave it back.
    EXPECT_FALSE(manager->GetWeaponAtIndex(0)->GetActive());
}

TEST_F(ovActorWeaponTest, NoFreeWeaponAndNoMuzzleAreFatal)
{
    m_record.m_actor = m_body.get();
    StartBolts(1);
    ovActorWeapon first(&m_record);
    first.Initialise(nullptr);
    ovActorWeapon second(&m_record);
    // The death statement runs in a child process, so the pool here is unaffected. FatalToStderr
    // goes first in the comma expression because the expected text is matched against stderr.
    EXPECT_DEATH((ovTest::FatalToStderr(), second.Initialise(nullptr)),
                 "Failed to get a weapon for a listed ATTACK for QuinBolt weapon type");
    kswString missing("barrel");
    ovActorWeaponStaticData record{m_body.get(), W::WeaponType_QuinBolt, &missing, 0.0f};
    // The node is looked up in the constructor, so a wrong name is fatal before Initialise is ever
    // called. The message gives both the node and the model.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovActorWeapon{&record}), "barrel in AnimProto_Gun");
    ovActorMeleeWeaponStaticData melee{m_body.get(), W::WeaponType_MulkoranClub, &missing};
    EXPECT_DEATH((ovTest::FatalToStderr(), ovActorMeleeWeapon{&melee}), "barrel in AnimProto_Gun");
}

TEST_F(ovActorWeaponTest, AMeleeWeaponIsBorrowedWithItsNode)
{
    kswString node("leg");
    ovActorMeleeWeaponStaticData record{m_body.get(), W::WeaponType_MulkoranClub, &node};
    ovActorMeleeWeapon melee(&record);
    EXPECT_EQ(melee.m_node, m_actor->FindNode("leg"));
    melee.Initialise(nullptr);
    EXPECT_FALSE(melee.m_initialised); // no manager yet
    WritePrototype(W::WeaponType_MulkoranClub,
                   "~WeaponBlock\n{\n" + ovTest::ValueLine(1, "WeaponLevelCount:", "1") +
                       "\t~TestDamageBlock\n\t{\n" + ovTest::ValueLine(2, "Damage:", "3") + "\t}\n}\n");
    // The weapon system is shared by the whole process, so it is started only if nothing has
    // started it yet.
    if (!ovWeaponSystem::IsStarted())
        ovWeaponSystem::Startup();
    ovWeaponSystem::ManagerStartupDetails details{1, 0};
    ovWeaponSystem::InitWeaponManager(W::WeaponType_MulkoranClub, &details);
    ASSERT_NE(ovWeaponSystem::GetWeaponManager(W::WeaponType_MulkoranClub), nullptr);
    // The same object is initialised again: an attempt that found no manager leaves it able to try
    // later.
    melee.Initialise(nullptr);
    ASSERT_TRUE(melee.m_initialised);
    ASSERT_NE(melee.m_weapon, nullptr);
    EXPECT_EQ(melee.m_weapon->GetWeaponNode(), melee.m_node);
    ovWeaponBase* lent = melee.m_weapon;
    melee.Uninitialise();
    EXPECT_FALSE(lent->GetActive());
    EXPECT_EQ(melee.m_weapon, nullptr);
}

TEST(ovActorTargetTest, ControlsAimTheirOwnPointsAndAnIndexOutsideTheCountIsControlZero)
{
    ovActorTarget target(3);
    EXPECT_EQ(target.GetCount(), 3);
    target.GetTargetControl(1)->SetInterest(mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(target.GetTarget(1).GetInterestType(), ovActorInterestPointInfo2::InterestType_WorldPosition);
    EXPECT_EQ(target.GetTarget(0).GetInterestType(), ovActorInterestPointInfo2::InterestType_None);
    // Index 3 is the first one past a count of 3, so both edges of the range are covered as well
    // as a far value.
    for (int outside : {-1, 3, 100})
        EXPECT_EQ(target.GetTargetControl(outside), target.GetTargetControl(0));

    ovActorInterestPointInfo2 aim;
    ovActorInterestPointInfo2Wrapper control(&aim);
    target.CopyTargetInto(1, &control);
    EXPECT_EQ(aim.GetInterestPositionAbsolute()->y, 2.0f);
    // An empty target leaves the destination as it was.
    target.CopyTargetInto(2, &control);
    EXPECT_EQ(aim.GetInterestType(), ovActorInterestPointInfo2::InterestType_WorldPosition);

    // Indices outside the range fall back to control 0, so a target needs at least one control.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovActorTarget{0}), "target count of 0");
}

} // namespace
