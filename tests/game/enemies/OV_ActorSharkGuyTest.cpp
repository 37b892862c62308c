// The SharkGuy's body on its test model with its guns on a recording weapon manager and a player ten
// ahead: its size and command order, the attack a kind draws, the points attack 3 walks up to the
// player, the volley that sweeps onto its target, the refused attack numbers, the growl at each
// tenth of health lost and its hit reaction as specific action 0.

#include "game/enemies/OV_ActorSharkGuy.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_AttackPlayerRelative.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_AttackSweep.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_PlaySoundDelayed.h"

#include "render/scene/SP_SceneUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace sharkGuyBodyTest
{

using W = ovWeaponSystem;
// Radians in one degree, pi / 180. The volley test divides the result of acos by it so that its
// limits can be written in degrees.
constexpr float c_degree = 0.017453292f;

// The base bed owns the weapon manager, the creature and the body that InPlay hands back, and it
// does the stepping and the hits. This class adds what belongs to the SharkGuy: its sound names,
// its model and a player for the attacks that place their shots around one.
class ovActorSharkGuyTest : public ovTest::EnemyBodyBed<ovActorSharkGuy>
{
protected:
    ovActorSharkGuyTest() : EnemyBodyBed("ovActorSharkGuy") {}
    void BeforeStart() override
    {
        WriteText({{"SharkGuy_Gun", {"gun"}},
                   {"SharkGuy_Gun_Volley", {"volley"}},
                   {"SharkGuy_Gun_Volley_End", {"volleyend"}},
                   {"SharkGuy_Attack", {"attack"}},
                   {"SharkGuy_Hurt", {"hurt"}},
                   {"SharkGuy_Die", {"die"}},
                   {"Alien_Boot_Step", {"step"}}});
    }
    void SetUp() override
    {
        // The base comes first, because the weapons, the model and the player below are added to
        // what it has set up. TearDown goes the other way round.
        EnemyBodyBed::SetUp();
        m_weapons.Start({W::WeaponType_SharkGuyAreaEffect}, 3, 100, 2);
        // FIRE hangs from Fulcrum, so its offset is relative to that node and not to the body's
        // root. SHOOT and MACHINEGUN both last 0.5 s, which is the pass length that the volley
        // test measures its shots against.
        m_model = std::make_unique<ovTest::EnemyTestModel>(
            "SharkGuy",
            std::initializer_list<ovTest::EnemyTestModel::Node>{{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                                                                {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}},
            std::initializer_list<ovTest::EnemyTestModel::Clip>{
                {"SHOOT", 0.5f}, {"MACHINEGUN", 0.5f}, {"HIT", 0.5f}, {"DIE", 1.0f}, {"RUN", 1.0f},
                {"PATROL", 1.0f}, {"WAIT", 1.0f}, {"PATROLNEUTRAL", 1.0f}, {"AMBUSH", 1.0f},
                {"LSIDESTEP", 1.0f}, {"RSIDESTEP", 1.0f}, {"SURPRISE", 0.5f}, {"RELOAD", 0.5f}});
        // Ten units along +x from the origin. The points expected of attack 3 (4, 6, 8 and 10)
        // follow from this place, so moving the player means changing them too.
        m_player = std::make_unique<ovCommandTest::Player>(mlVector3D(10.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // The player goes before the base shuts down what it was created on top of.
        m_player.reset();
        EnemyBodyBed::TearDown();
    }

    std::unique_ptr<ovCommandTest::Player> m_player;
};

TEST_F(ovActorSharkGuyTest, ItIsOnePointFourTimesItsModelWithItsCommandsInOrder)
{
    // Only constructed here, never put into play: the scale, the command list and the records must
    // already be complete when the constructor returns.
    ovActorSharkGuy body;
    EXPECT_FLOAT_EQ(body.GetActor()->GetScale(), 1.4f);
    // Comparing whole vectors of pointers catches a missing, extra or moved command alike. Attacks
    // 2 to 6 stand ahead of 0 and 1, so the list order is not the attack number order, and the run
    // is the one move in it.
    const std::vector<ovCommandBase*> order = {
        body.GetAlertSoundCommand(), body.GetAttack(2),      body.GetAttack(3),    body.GetAttack(4),
        body.GetAttack(5),           body.GetAttack(6),      body.GetAttack(0),    body.GetAttack(1),
        body.GetHitReaction(),       body.GetDeath(),        body.GetAlertMove(),  body.GetIdle(),
        body.GetSquat(),             body.GetStandup(),      body.GetStep(true),   body.GetStep(false),
        body.GetTurn(),              body.GetAlert(),        body.GetReload()};
    EXPECT_EQ(body.GetCommands(), order);
    // The volley is reachable by two names, as attack 1 and as the gun spray, and both must give
    // the same object.
    EXPECT_EQ(body.GetAttack(1), body.GetGunSpray());
    EXPECT_EQ(body.GetGunSprayRecord()->m_shotCount, 6);
    EXPECT_EQ(body.GetGunSprayRecord()->m_sweepAxis, mlAxis_Y);
    EXPECT_EQ(body.GetGun(true)->GetStaticData()->m_weaponType, W::WeaponType_SharkGuyAreaEffect);
    EXPECT_NE(body.GetGun(true), body.GetGun(false));
    EXPECT_EQ(body.GetBodyRecord()->m_teleportGibSet, ovCharacterGibSetType_SharkGuy);
    EXPECT_EQ(body.GetHurtSoundThreshold(), 0.91f);
    // Attack numbers run from 0 to 6. The first one past the end gives null and not a neighbouring
    // command.
    EXPECT_EQ(body.GetAttack(7), nullptr);
}

TEST_F(ovActorSharkGuyTest, EveryKindDrawsOneOfThePointAttacksAndNumbersOutsideTheTableDoNothing)
{
    ovActorSharkGuy& body = InPlay();
    std::vector<int> seen(7, 0);
    // Steps of 0x0FFF give 17 values from 0 to 0xFFF0, spread over the whole 16-bit range of a
    // draw.
    for (uint32_t next = 0; next < 0x10000; next += 0x0FFF)
        for (int kind : {0, 5, 8, 9, 10, 14})
        {
            SetNextRandom(next);
            const int number = body.GetAttackNumber(kind);
            // These two must stop the test on failure, since the number indexes the seven counters
            // of seen below.
            ASSERT_GE(number, 2);
            ASSERT_LE(number, 6);
            // The draw is scaled to five equal parts and moved up by 2. For example 0x3FFC (16380)
            // gives 81900 >> 16 = 1, so attack 3, and 0xFFF0 gives 4, so attack 6.
            EXPECT_EQ(number, static_cast<int>((next * 5u) >> 16) + 2);
            ++seen[number];
        }
    // Each fifth of the range is about 13107 wide and the loop steps by 4095, so each number from
    // 2 to 6 must turn up several times.
    for (int n = 2; n <= 6; ++n)
        EXPECT_GT(seen[n], 0) << n;

    // One just past the table, one negative and one far outside. Starting and stopping them must
    // be harmless and leave the body with no running command.
    for (int attack : {7, -1, 100})
    {
        SCOPED_TRACE(attack);
        EXPECT_FALSE(body.IsAttackReady(attack));
        body.StartAttack(attack);
        body.StopAttack(attack);
        EXPECT_FALSE(body.IsAttackActive(attack));
        EXPECT_FALSE(body.IsAnyCommandActive());
    }
}

TEST_F(ovActorSharkGuyTest, AttackThreeWalksFourShotsFromSixShortUpToThePlayer)
{
    ovActorSharkGuy& body = InPlay();
    // The tests compare the manager's shot counter before and after, so that only the shots of
    // this attack count.
    const int before = Fired(W::WeaponType_SharkGuyAreaEffect);
    ASSERT_TRUE(body.IsAttackReady(3));
    body.StartAttack(3);
    ASSERT_TRUE(body.IsAttackActive(3));
    // The cast is unchecked, so it is valid only as long as attack 3 is built as this command
    // type.
    const auto& walk = static_cast<const ovAttackPlayerRelativePositions&>(*body.GetAttack(3));
    ASSERT_EQ(walk.GetPointCount(), 4);
    // The player's x of 10 less 6, 4, 2 and 0. The last shot lands on the player and the others
    // lead up to it in a straight line.
    const float xs[] = {4.0f, 6.0f, 8.0f, 10.0f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(walk.GetTargetPoint(i).x, xs[i], 1e-4f) << i;
        EXPECT_NEAR(walk.GetTargetPoint(i).y, 0.0f, 1e-4f) << i;
    }
    // The limit of 600 steps keeps an attack that never ends from hanging the test; the check
    // after it tells a finished attack from an exhausted limit.
    StepWhile([&body] { return body.IsAttackActive(3); }, 600);
    EXPECT_FALSE(body.IsAttackActive(3));
    EXPECT_EQ(Fired(W::WeaponType_SharkGuyAreaEffect) - before, 4);
}

TEST_F(ovActorSharkGuyTest, TheVolleyFiresSixShotsOnThreeTriggersAPassSweepingOntoItsTarget)
{
    ovActorSharkGuy& body = InPlay();
    ovActorWeapon* gun = body.GetGun(true);
    // Straight ahead of the body, with y at 0. The sweep ends on this point, so it is set before
    // the attack starts, and the check on the facings' y relies on it.
    body.GetTargetControl(1)->SetInterest(mlVector3D(10.0f, 0.0f, 1.0f));
    EXPECT_EQ(body.GetTargetControl(1), gun->GetAimControl());
    EXPECT_EQ(body.GetTargetControl(3), body.GetGun(false)->GetAimControl());
    ASSERT_TRUE(body.IsAttackReady(1));
    body.StartAttack(1);
    // The muzzle's facing at each shot.
    std::vector<mlVector3D> facings;
    std::vector<int> shotSteps;
    int step = 0;
    int fired = Fired(W::WeaponType_SharkGuyAreaEffect);
    while (body.IsAttackActive(1) && step < 300)
    {
        Step();
        ++step;
        // At most one facing is stored per step. Two shots in the same step would leave fewer than
        // six entries and fail the count below.
        if (Fired(W::WeaponType_SharkGuyAreaEffect) != fired)
        {
            facings.push_back(
                spSceneUtil::GetWorldSpaceOrientation(gun->GetMuzzle()).TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)));
            shotSteps.push_back(step);
        }
        fired = Fired(W::WeaponType_SharkGuyAreaEffect);
    }
    // Must stop the test on failure: front, back and the indices 2 and 3 below need all six
    // entries.
    ASSERT_EQ(facings.size(), 6u);
    auto degreesBetween = [](const mlVector3D& a, const mlVector3D& b) {
        const float dot = a.x * b.x + a.y * b.y + a.z * b.z;
        // Rounding can lift the dot product of two equal unit vectors just above 1, where acos
        // gives NaN, so it is capped first.
        return std::acos(dot > 1.0f ? 1.0f : dot) / c_degree;
    };
    // The first 9 degrees off the last, coming 1.8 degrees nearer each shot, all turned about the
    // muzzle's y axis: they stay in the upright plane through the target straight ahead.
    EXPECT_NEAR(degreesBetween(facings.front(), facings.back()), 9.0f, 0.1f);
    // Six shots have five gaps, and 9 / 5 = 1.8 degrees. Checking each gap shows that the sweep is
    // even, which the total alone would not.
    for (size_t i = 1; i < facings.size(); ++i)
        EXPECT_NEAR(degreesBetween(facings[i - 1], facings[i]), 1.8f, 0.1f) << i;
    for (const mlVector3D& f : facings)
        EXPECT_NEAR(f.y, 0.0f, 1e-3f);
    // Three shots a pass of the half-second animation.
    EXPECT_LT(static_cast<float>(shotSteps[2]) * (1.0f / 30.0f), 0.5f);
    EXPECT_GT(static_cast<float>(shotSteps[3]) * (1.0f / 30.0f), 0.5f);
}

TEST_F(ovActorSharkGuyTest, ItGrowlsOnceEachTimeItsHealthFallsPastTheThreshold)
{
    ovActorSharkGuy& body = InPlay();
    ASSERT_GT(body.GetMaxHealth(), 0.0f);
    struct Case
    {
        float leaves;
        uint32_t growls;
        float threshold;
    } const cases[] = {{0.95f, 0u, 0.91f}, {0.85f, 1u, 0.81f}, {0.82f, 0u, 0.81f}, {0.3f, 1u, 0.71f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.leaves);
        // The sound player's running id serves as a count of the sounds started, so the difference
        // is the number of growls.
        const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
        HitDownTo(c.leaves);
        EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, c.growls);
        EXPECT_NEAR(body.GetHurtSoundThreshold(), c.threshold, 1e-5f);
        // The growl is a sound by itself: losing health starts neither the hit reaction command
        // nor its animation.
        EXPECT_FALSE(body.IsHitActive());
        EXPECT_FALSE(Clip("HIT")->IsPlaying());
    }
    body.Uninitialise();
    // The same body is taken out of play and put back, which must restore the starting threshold
    // for its next life.
    body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
    EXPECT_EQ(body.GetHurtSoundThreshold(), 0.91f);
}

TEST_F(ovActorSharkGuyTest, ItsHitReactionIsSpecificActionZeroReadyOnlyWhenNothingRuns)
{
    ovActorSharkGuy& body = InPlay();
    ASSERT_TRUE(body.IsSpecificReady(0));
    EXPECT_FALSE(body.IsSpecificReady(1));
    body.StartSpecific(0);
    EXPECT_TRUE(body.IsSpecificActive(0));
    EXPECT_TRUE(Clip("HIT")->IsPlaying());
    EXPECT_FALSE(body.IsSpecificReady(0));
    EXPECT_FALSE(body.IsSpecificActive(1));
    // The turn is always ready.
    EXPECT_TRUE(body.IsTurnOnSpotReady());
    body.StopSpecific(0);
    // The stop may need some updates to take effect, so the test steps on until the action ends,
    // for 60 steps at most.
    StepWhile([&body] { return body.IsSpecificActive(0); }, 60);
    EXPECT_FALSE(body.IsSpecificActive(0));
}

TEST_F(ovActorSharkGuyTest, TheVolleyTakesTheClipSizeAndEachStepIsReadyOnlyWhenNothingElseRuns)
{
    ovInitialCreatureData data;
    data.SetInteger(ovInitialCreatureData::DataElementClipSize, 4);
    // Set before InPlay, because the body takes its shot count from the creature's data on
    // entering play. Without it the count is the 6 seen on a newly constructed body.
    m_creature.SetCreatureData(&data);
    ovActorSharkGuy& body = InPlay();
    EXPECT_EQ(body.GetGunSprayRecord()->m_shotCount, 4);
    ASSERT_TRUE(body.IsAmbushReady(false));
    body.StartAmbush(false);
    EXPECT_TRUE(body.IsAmbushActive(false));
    // A running step blocks both sides, itself included.
    EXPECT_FALSE(body.IsAmbushReady(true));
    EXPECT_FALSE(body.IsAmbushReady(false));
    StepWhile([&body] { return body.IsAmbushActive(false); }, 100);
    // 3 per second from 0.24 s to 0.78 s, to the right, in the frame of the body 1.4 times its size.
    EXPECT_NEAR(body.GetPosition().y, -3.0f * 0.54f * 1.4f, 0.2f);
    // The data is a local of this test, so the creature must not be left pointing at it.
    m_creature.SetCreatureData(nullptr);
}

TEST_F(ovActorSharkGuyTest, TheActorFactoryMakesItByName)
{
    // The factory knows the name only after the kinds are registered.
    ovRegisterActorKinds();
    EXPECT_TRUE(ovActorFactory::HasMaker(kswString("ovActorSharkGuy")));
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorSharkGuy")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_SharkGuy"));
}

} // namespace sharkGuyBodyTest
