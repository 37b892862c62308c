// The BlueRiduri's body on its test model with its laser on a recording weapon manager: the records
// and command order with one pace drawn per move, the paired ambushes (a leap or a tumble out, the
// same back, whatever side the second request names), the readiness during a leap, the attack an
// attack number picks and the number a kind draws, and its blue hit flash.

#include "game/enemies/OV_ActorBlueRiduri.h"

#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/enemies/OV_AmbushRoll.h"
#include "game/enemies/OV_WaitingIdle.h"
#include "game/sound/OV_PlaySoundDelayed.h"

#include "support/ML_Euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace blueRiduriBodyTest
{

using W = ovWeaponSystem;

// Fixture that runs the BlueRiduri's body on a test model with named nodes and clips, with its
// laser on a weapon manager that counts shots. InPlay supplies the body for a case and Step or
// StepWhile advances it. Random choices are made predictable by SetNextRandom, which fixes the
// value of the next draw, and RandomState then shows whether a draw took place. Clips are looked
// up by name, so the names in SetUp must match those the tests ask for.
class ovActorBlueRiduriTest : public ovTest::EnemyBodyBed<ovActorBlueRiduri>
{
protected:
    ovActorBlueRiduriTest() : EnemyBodyBed("ovActorBlueRiduri") {}
    void BeforeStart() override
    {
        WriteText({{"Blue_Riduri_Hit", {"hit"}},
                   {"Blue_Riduri_Surprise", {"surprise"}},
                   {"Blue_Riduri_Idle", {"idle"}},
                   {"Riduri_Walk", {"step"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        m_weapons.Start({W::WeaponType_BlueRiduriLaser}, 3, 100, 2);
        m_model = std::make_unique<ovTest::EnemyTestModel>(
            "BlueRiduri",
            std::initializer_list<ovTest::EnemyTestModel::Node>{{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                                                                {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}},
            std::initializer_list<ovTest::EnemyTestModel::Clip>{
                {"SHOOTLOOPA", 0.5f}, {"SHOOTLOOPB", 0.5f}, {"SHOOTLOOPC", 0.5f}, {"MACHGUN", 0.7f},
                {"HIT", 0.5f}, {"DIE", 1.0f}, {"RUN", 1.0f}, {"PATROLWALK", 1.0f}, {"TURN90LR", 1.0f},
                {"BATTLEWAIT", 1.0f}, {"PATROLWAITA", 1.0f}, {"PATROLWAITB", 1.0f}, {"PATROLWAITC", 1.0f},
                {"PATROLNEUTRAL", 1.0f}, {"BATTLETOPATROL", 0.5f}, {"POPUP", 1.0f}, {"LSIDELEAP", 0.7f},
                {"RSIDELEAP", 0.7f}, {"TUMBLEL", 1.0f}, {"TUMBLER", 1.0f}, {"SURPRISE", 0.5f}, {"RELOAD", 0.5f}});
    }
    // Turn about the vertical axis in radians, positive towards the left when seen from above.
    float Heading() const { return mlEulerAnglesFromQuaternion(m_body->GetOrientation()).z; }
};

TEST_F(ovActorBlueRiduriTest, ItBuildsItsCommandsInOrderDrawsOnePacePerMoveAndFlashesBlue)
{
    SetNextRandom(0x9000);
    // Construction makes three draws. The first takes the 0x9000 set above, and the two after it
    // follow from the generator's step, worked out below.
    ovActorBlueRiduri body;
    // The alert sound's delay is drawn first, then the run's pace, then the walk's; nothing after.
    const uint32_t first = (0x9000u * 3141u + 13867u) & 0xFFFFu;
    // With 0x9000 the values are 1579 and then 58306, which give a run pace of about 1.014 and a
    // walk pace of about 1.751. The possible ranges are 1 to 1.6 and 0.95 to 1.85.
    const uint32_t second = (first * 3141u + 13867u) & 0xFFFFu;
    // The state equals the last value drawn, so this also proves that no fourth draw follows.
    EXPECT_EQ(RandomState(), second);
    EXPECT_FLOAT_EQ(body.GetAlertMoveRecord()->m_animationSpeedFactor, 1.0f + 0.6f * static_cast<float>(first) / 65535.0f);
    EXPECT_FLOAT_EQ(body.GetPatrolMoveRecord()->m_animationSpeedFactor,
                    0.95f + 0.9f * static_cast<float>(second) / 65535.0f);
    EXPECT_EQ(body.GetAlertMoveRecord()->m_footstepSound, ovSoundList::Riduri_Walk);

    // Compared by pointer and position, so adding, dropping or moving a command in the body breaks
    // this check. For the leaps and tumbles, true is the left side.
    const std::vector<ovCommandBase*> order = {
        body.GetAlertSoundCommand(), body.GetShot(0),       body.GetShot(1),      body.GetShot(2),
        body.GetBurst(),             body.GetHitReaction(), body.GetDeath(),      body.GetAlertMove(),
        body.GetIdle(),              body.GetWaitingIdle(), body.GetSquat(),      body.GetStandup(),
        body.GetLeap(true),          body.GetLeap(false),   body.GetTumble(true), body.GetTumble(false),
        body.GetTurn(),              body.GetAlert(),       body.GetReload()};
    EXPECT_EQ(body.GetCommands(), order);
    EXPECT_EQ(body.GetShotRecord(1)->m_weightTime, 0.15f);
    EXPECT_EQ(body.GetShotRecord(2)->m_weightTime, 0.2f);
    EXPECT_EQ(body.GetBurstRecord()->m_shotCount, 3);
    EXPECT_EQ(body.GetBurstRecord()->m_firstTriggerCount, 6);
    // Index 5 is the last of the six first triggers counted above.
    EXPECT_EQ(body.GetBurstRecord()->m_firstReleaseTimes[5], 0.6f);
    // The limit is pi / 12, or 15 degrees, in radians.
    EXPECT_EQ(body.GetWeapon()->GetStaticData()->m_facingLimit, 0.2617994f);
    EXPECT_EQ(body.GetPendingAmbush(), nullptr);
    EXPECT_FALSE(body.IsAmbushReturnPending());
    const spColor flash = body.GetSurfacePropertiesAnimation()->GetPartition(0).m_flashColor;
    EXPECT_EQ(flash.r, 0.2f);
    EXPECT_EQ(flash.g, 0.2f);
    EXPECT_EQ(flash.b, 1.8f);
    EXPECT_EQ(flash.a, 1.0f);
}

TEST_F(ovActorBlueRiduriTest, TwoAmbushRequestsAlwaysPairUpAndBringTheBodyBackAlongTheLine)
{
    // The coins sit on both sides of the 0x8000 limit and at both ends of the range. The second
    // request names the same side in some cases and the other side in others, and the expected way
    // back does not change with it.
    struct Case
    {
        bool firstLeft;
        uint32_t coin;   // the draw: below 0x8000 heads (a tumble)
        bool secondLeft; // what the second request names
        const char* out;
        const char* back;
    } const cases[] = {
        {true, 0x7FFF, false, "TUMBLEL", "TUMBLER"}, {true, 0x7FFF, true, "TUMBLEL", "TUMBLER"},
        {true, 0x8000, false, "LSIDELEAP", "RSIDELEAP"}, {false, 0x0000, false, "TUMBLER", "TUMBLEL"},
        {false, 0xFFFF, true, "RSIDELEAP", "LSIDELEAP"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.out << " then " << c.back << " asked " << c.secondLeft);
        ovActorBlueRiduri& body = InPlay();
        ASSERT_TRUE(body.IsAmbushReady(c.firstLeft));
        // Set directly before the request, so that the coin is the draw StartAmbush makes.
        SetNextRandom(c.coin);
        body.StartAmbush(c.firstLeft);
        EXPECT_TRUE(Clip(c.out)->IsPlaying());
        EXPECT_TRUE(body.IsAmbushActive(c.firstLeft));
        EXPECT_TRUE(body.IsAmbushReturnPending());
        // The step limit keeps a move that never ends from hanging the test.
        StepWhile([&body, &c] { return body.IsAmbushActive(c.firstLeft); }, 200);
        const mlVector3D out = body.GetPosition();
        // The move out goes sideways along y, to either sign, so its size is compared.
        EXPECT_GT(std::fabs(out.y), 0.5f);

        // While a return is pending, both sides must report ready, since the side named does not
        // matter.
        ASSERT_TRUE(body.IsAmbushReady(c.secondLeft));
        // The return runs whatever side was named, without a coin.
        SetNextRandom(c.coin < 0x8000 ? 0xFFFF : 0x0000);
        body.StartAmbush(c.secondLeft);
        // The body may have to turn before it can go back, so the turn clip is accepted in place
        // of the return move.
        EXPECT_TRUE(Clip(c.back)->IsPlaying() || Clip("TURN90LR")->IsPlaying());
        EXPECT_FALSE(body.IsAmbushReturnPending());
        // The side that runs is the opposite of the first, even when the request named the first
        // side again. Waiting on secondLeft here could therefore watch the wrong side.
        EXPECT_TRUE(body.IsAmbushActive(!c.firstLeft));
        StepWhile([&body, &c] { return body.IsAmbushActive(!c.firstLeft); }, 300);
        EXPECT_FALSE(body.IsAnyCommandActive());
        // Back where it started, a returning tumble turned by pi - 2 atan 2 the way of its roll.
        EXPECT_NEAR(body.GetPosition().x, 0.0f, 0.25f);
        EXPECT_NEAR(body.GetPosition().y, 0.0f, 0.25f);
        const bool tumble = c.coin < 0x8000;
        // For a tumble this is about 0.927 rad, or 53 degrees. Out to the left means back with a
        // roll to the right, so the heading ends near -0.927. A pair of leaps leaves the heading
        // at 0.
        const float turn = tumble ? 3.14159265f - 2.0f * std::atan(2.0f) : 0.0f;
        EXPECT_NEAR(Heading(), c.firstLeft ? -turn : turn, 0.06f);
    }
}

TEST_F(ovActorBlueRiduriTest, DuringTheLeftLeapOnlyTheLeftSideIsReady)
{
    ovActorBlueRiduri& body = InPlay();
    // A coin of 0x8000 or more picks the leap, and the assertion below relies on that.
    SetNextRandom(0xFFFF);
    body.StartAmbush(true);
    ASSERT_TRUE(body.GetLeap(true)->IsActive());
    for (int i = 0; i < 5; ++i)
    {
        Step();
        // The side already leaping stays ready while the other is refused, so a caller asking
        // during the leap gets a different answer for each side.
        EXPECT_TRUE(body.IsAmbushReady(true));
        EXPECT_FALSE(body.IsAmbushReady(false));
    }
    body.StopAmbush(true);
    body.StopAllCommands();
    EXPECT_FALSE(body.IsAmbushActive(true));
}

TEST_F(ovActorBlueRiduriTest, AttacksPastTwoAreTheTrackingBurstAndKindsDrawZeroToThree)
{
    struct Case
    {
        // 9 stands for numbers beyond the last one in use: it must still start the burst instead
        // of failing.
        int attack;
        int shot; // -1: the burst
    } const cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {9, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attack);
        ovActorBlueRiduri& body = InPlay();
        // The target point is set before readiness is asked and the attack started.
        body.GetTargetControl(0)->SetInterest(mlVector3D(6.0f, 0.0f, 1.0f));
        ASSERT_TRUE(body.IsAttackReady(c.attack));
        body.StartAttack(c.attack);
        // For the burst, shot is -1 and matches no index, so the loop then demands that all three
        // shots are idle.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(body.GetShot(i)->IsActive(), i == c.shot) << i;
        EXPECT_EQ(body.GetBurst()->IsActive(), c.shot < 0);
        // Only 3 itself counts as tracking. Attack 9 runs the same burst but is not reported as a
        // tracking attack.
        EXPECT_EQ(body.IsTrackingAttack(c.attack), c.attack == 3);
    }
    // Carries on with the body left by the last case above.
    ovActorBlueRiduri& body = *m_body;
    // Where a kind draws, the range is split into four equal parts: 0x3FFF still gives 0, 0x4000
    // gives 1 and 0xFFFF gives 3. Kinds 5 and 8 return 0 without a draw, even with 0xFFFF waiting.
    struct Draw
    {
        int kind;
        uint32_t next;
        int number;
        bool draws;
    } const draws[] = {{0, 0x3FFF, 0, true}, {9, 0x4000, 1, true}, {10, 0xFFFF, 3, true},
                       {8, 0xFFFF, 0, false}, {5, 0xFFFF, 0, false}};
    for (const Draw& d : draws)
    {
        SCOPED_TRACE(d.kind);
        SetNextRandom(d.next);
        // Taken after SetNextRandom, which changes the state itself. A draw moves the state on to
        // d.next, and no draw leaves it at this value.
        const uint32_t before = RandomState();
        EXPECT_EQ(body.GetAttackNumber(d.kind), d.number);
        EXPECT_EQ(RandomState(), d.draws ? d.next : before);
    }
}

TEST_F(ovActorBlueRiduriTest, EachSingleShotFiresTheClipSize)
{
    ovInitialCreatureData data;
    data.SetInteger(ovInitialCreatureData::DataElementClipSize, 2);
    // The creature data must be in place before the body is made ready, as the shot records take
    // their count from it.
    m_creature.SetCreatureData(&data);
    ovActorBlueRiduri& body = InPlay();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(body.GetShotRecord(i)->m_shotCount, 2) << i;
    body.GetTargetControl(0)->SetInterest(mlVector3D(6.0f, 0.0f, 1.0f));
    // The difference is checked rather than the total, so shots counted earlier do not matter.
    const int before = Fired(W::WeaponType_BlueRiduriLaser);
    ASSERT_TRUE(body.IsAttackReady(1));
    body.StartAttack(1);
    StepWhile([&body] { return body.IsAttackActive(1); }, 300);
    EXPECT_EQ(Fired(W::WeaponType_BlueRiduriLaser) - before, 2);
    // The data is a local of this test while the creature belongs to the fixture, so the pointer
    // is cleared before the data goes out of scope.
    m_creature.SetCreatureData(nullptr);
}

TEST_F(ovActorBlueRiduriTest, TheActorFactoryMakesItByName)
{
    // The maker is found by name only once the actor kinds are registered.
    ovRegisterActorKinds();
    EXPECT_TRUE(ovActorFactory::HasMaker(kswString("ovActorBlueRiduri")));
    // The caller owns the actor the factory returns, hence the unique_ptr.
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorBlueRiduri")));
    ASSERT_NE(made, nullptr);
    // The body finds its model through this prototype name, which is "AnimProto_" followed by the
    // name given to the test model in SetUp.
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_BlueRiduri"));
}

} // namespace blueRiduriBodyTest
