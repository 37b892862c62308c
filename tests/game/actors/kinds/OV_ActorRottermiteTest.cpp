// The Rottermite's body on its test model (its howl without a weapon manager, so that it never holds a
// fire request): the drop once per life and special action 1, which attack numbers ask the howl, the
// hit that never interrupts a leap, the leap that cuts a run, the damage sphere of every death, the
// death that restarts after a leap and its size.

#include "game/actors/kinds/OV_ActorRottermite.h"

#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundNode.h"

#include <gtest/gtest.h>

namespace rottermiteBodyTest
{

// Runs the body on the shared bed and starts no weapon manager, so the howl's requests fail and
// can be counted. The tests read sounds and damage requests from global counters; they compare
// with a value noted beforehand because earlier tests may have raised those counters.
class ovActorRottermiteTest : public ovTest::EnemyBodyBed<ovActorRottermite>
{
protected:
    ovActorRottermiteTest() : EnemyBodyBed("ovActorRottermite") {}
    void BeforeStart() override
    {
        WriteText({{"Rottermite_Hurt", {"hurt"}},
                   {"Rottermite_Die", {"die"}},
                   {"Rottermite_FlameBreath", {"breath"}},
                   {"Riduri_Walk", {"step"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        m_model = std::make_unique<ovTest::EnemyTestModel>(
            "Rottermite",
            std::initializer_list<ovTest::EnemyTestModel::Node>{{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 0.5f)},
                                                                {"FIRE", "Fulcrum", mlVector3D(0.3f, 0.0f, 0.1f)}},
            std::initializer_list<ovTest::EnemyTestModel::Clip>{
                {"HOWL", 1.0f}, {"HIT", 0.5f}, {"DIE", 1.0f}, {"RUN", 0.6f}, {"LEAP", 0.8f}, {"DROP", 0.7f}});
    }
    // One-shot sounds of the id started since the count.
    static int Sounds(ovSoundList::soundIDlist id, uint32_t since)
    {
        int count = 0;
        for (uint32_t unique = since; unique < ovOneShotSoundPlayer::s_uniqueID; ++unique)
            if (const ovSoundNode* node = OneShotNode(unique))
                count += node->GetSoundID() == id ? 1 : 0;
        return count;
    }
};

TEST_F(ovActorRottermiteTest, TheDropPlaysOncePerLifeThenSpecificZeroSetsSpecialActionOne)
{
    for (int life = 0; life < 2; ++life)
    {
        SCOPED_TRACE(life);
        ovActorRottermite& body = InPlay();
        EXPECT_FLOAT_EQ(body.GetActor()->GetScale(), 1.2f);
        EXPECT_TRUE(body.IsSpecificReady(0));
        // Readiness does not depend on the number: 5 is accepted although no start uses it.
        EXPECT_TRUE(body.IsSpecificReady(5));
        EXPECT_FALSE(body.IsSpecificActive(2));
        body.StartSpecific(0);
        EXPECT_TRUE(body.IsSpecificActive(0));
        EXPECT_TRUE(Clip("DROP")->IsPlaying());
        // In the second life this also shows that special action 1, left set at the end of the
        // first one, does not survive the new start.
        EXPECT_FALSE(body.IsSpecificActive(1));
        EXPECT_FALSE(body.IsSpecificReady(0));
        body.GetDrop()->SnapStop();
        // Used up: the next start is special action 1.
        body.StartSpecific(0);
        EXPECT_FALSE(body.IsSpecificActive(0));
        EXPECT_FALSE(Clip("DROP")->IsPlaying());
        EXPECT_TRUE(body.IsSpecificActive(1));
        EXPECT_FALSE(body.IsSpecificActive(2));
        // Special action 1 does not hold up further starts, whereas the running drop did.
        EXPECT_TRUE(body.IsSpecificReady(5));
        body.StopSpecific(1);
        EXPECT_FALSE(body.IsSpecificActive(1));
        // Once the drop is used up, number 3 ends in special action 1 just as number 0 did. It is
        // a state of the body and not a command, so nothing is running.
        body.StartSpecific(3);
        EXPECT_TRUE(body.IsSpecificActive(1));
        EXPECT_FALSE(body.IsAnyCommandActive()) << "no command plays special action 1";
        body.Uninitialise();
    }
}

TEST_F(ovActorRottermiteTest, OnlyAttackZeroAsksTheHowlForAFireRequest)
{
    ovActorRottermite& body = InPlay();
    EXPECT_TRUE(body.IsAttackReady(1));
    EXPECT_TRUE(body.IsAttackReady(4));
    EXPECT_EQ(body.GetHowlWeapon()->GetFireRequestFailures(), 0) << "not asked";
    // Only this query reaches the howl. It fails without a weapon manager and raises the counter
    // from 0 to 1.
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_EQ(body.GetHowlWeapon()->GetFireRequestFailures(), 1);
    // Every number aims through target 0; without a request the howl refuses to begin.
    EXPECT_EQ(body.GetTargetControl(3), body.GetTargetControl(0));
    body.StartAttack(2);
    EXPECT_FALSE(body.IsAttackActive(0));
}

TEST_F(ovActorRottermiteTest, ALeapCutsARunAtOnceAndNoHitReactionInterruptsIt)
{
    ovActorRottermite& body = InPlay();
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_TRUE(body.IsJumpReady());
    body.StartJump();
    EXPECT_FALSE(body.IsMoveActive());
    EXPECT_FALSE(Clip("RUN")->IsPlaying());
    EXPECT_TRUE(body.IsJumpActive());
    EXPECT_FALSE(body.IsHitReady());
    // Noted after the leap has started, so the comparisons below cover what the refused hit and
    // the rest of the leap add.
    const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
    body.StartHit();
    EXPECT_FALSE(body.IsHitActive());
    // The hit is turned down by StartHit itself, and the leap carries on untouched.
    EXPECT_TRUE(body.IsJumpActive());
    EXPECT_EQ(Sounds(ovSoundList::Rottermite_Hurt, before), 0);
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, before) << "the leap is silent";
    StepWhile([&body] { return body.IsJumpActive(); }, 100);
    // The body was placed at the origin facing along x, so this distance is only reached if the
    // leap really moved it and was not cut short.
    EXPECT_GT(body.GetPosition().x, 4.0f) << "a run step and the leap ahead";
    // Standing, a hit stops everything else and flinches.
    body.StartTurnOnSpot(false);
    ASSERT_TRUE(body.IsHitReady());
    body.StartHit();
    EXPECT_TRUE(body.IsHitActive());
    EXPECT_FALSE(body.IsTurnOnSpotActive());
    EXPECT_EQ(Sounds(ovSoundList::Rottermite_Hurt, before), 1);
}

TEST_F(ovActorRottermiteTest, EveryDeathAsksForTheDamageSphereEvenWhenTheDeathRunsAlready)
{
    ovActorRottermite& body = InPlay();
    const int32_t before = ovLocalDamage::GetRequestCount();
    body.StartDeath(nullptr);
    EXPECT_TRUE(body.IsDeathActive());
    // The second call finds the death already active and still files a damage request, so the
    // requests follow the calls and not the number of deaths that begin.
    body.StartDeath(nullptr);
    EXPECT_EQ(ovLocalDamage::GetRequestCount() - before, 2);
    // A killing shot goes the same way.
    ovActorRottermite& again = InPlay();
    // Here the death comes from damage instead of a direct call, and it adds exactly one request,
    // making three.
    HitDownTo(0.0f);
    EXPECT_TRUE(again.IsDeathActive());
    EXPECT_EQ(ovLocalDamage::GetRequestCount() - before, 3);
}

TEST_F(ovActorRottermiteTest, KilledInMidLeapTheDeathRestartsOutOfReachOnceTheLeapIsOver)
{
    struct Case
    {
        bool leaping;
        // A plain death cries once. A death begun in mid-leap cries when the killing hit lands and
        // again when it restarts, which makes two.
        int deathSounds;
    } const cases[] = {{false, 1}, {true, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.leaping);
        ovActorRottermite& body = InPlay();
        // The collision entity has to exist beforehand, or finding it gone after the death would
        // prove nothing.
        ASSERT_NE(body.GetCollisionNode()->GetEntity(), nullptr);
        if (c.leaping)
        {
            body.StartJump();
            // The body notes that it was leaping during its update, so one step must pass before
            // the killing hit. Without it WasLeaping() could not yet tell the body to restart the
            // death.
            Step();
            ASSERT_TRUE(body.WasLeaping());
        }
        const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
        HitDownTo(0.0f);
        ASSERT_TRUE(body.IsDeathActive());
        // This single step does the work for the leaping case: the leap is found to be over, the
        // mark is cleared and the death is started afresh. In the other case it merely advances
        // the death clip.
        Step();
        EXPECT_FALSE(body.IsJumpActive());
        EXPECT_FALSE(body.WasLeaping());
        EXPECT_TRUE(body.IsDeathActive());
        EXPECT_EQ(Sounds(ovSoundList::Rottermite_Die, before), c.deathSounds);
        // The restarted death has not yet moved; the other one has.
        EXPECT_EQ(Clip("DIE")->GetTime() == 0.0f, c.leaping);
        // In both cases the dying body has given up its collision entity, so nothing can hit it
        // while the clip plays out.
        EXPECT_EQ(body.GetCollisionNode()->GetEntity(), nullptr);
        // The body takes itself out of play once the death is finished; the test only keeps
        // stepping and does not call Uninitialise().
        StepWhile([&body] { return body.IsInitialised(); }, 100);
        EXPECT_TRUE(body.IsDead());
        EXPECT_FALSE(body.IsInitialised());
    }
}

TEST_F(ovActorRottermiteTest, TheActorFactoryMakesItByName)
{
    ovRegisterActorKinds();
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorRottermite")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Rottermite"));
    // A body fresh from the factory has the drop clip but does not play it: the drop waits for
    // StartSpecific.
    EXPECT_EQ(made->GetActor()->GetController(kswString("DROP"))->IsPlaying(), false);
}

} // namespace rottermiteBodyTest
