// The Mulkoran's body on its test model with its club on a recording weapon manager: the grunt once
// per life below 70 % health, the attack numbers it draws, the swing that restarts, its shrunk
// collision box, its target point and its walk at normal speed.

#include "game/actors/kinds/OV_ActorMulkoran.h"

#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackSalvoSwing.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundNode.h"

#include <gtest/gtest.h>

namespace mulkoranBodyTest
{

using W = ovWeaponSystem;

class ovActorMulkoranTest : public ovTest::EnemyBodyBed<ovActorMulkoran>
{
protected:
    ovActorMulkoranTest() : EnemyBodyBed("ovActorMulkoran") {}
    void BeforeStart() override
    {
        WriteText({{"Mulkoran_Hurt", {"hurt"}},
                   {"Mulkoran_Die", {"die"}},
                   {"Mulkoran_Fall", {"fall"}},
                   {"Mulkoran_Bat", {"bat"}},
                   {"Alien_Boot_Step", {"step"}}});
    }
    // The weapon manager and the model are set up before a test calls InPlay, since the body takes
    // its club, nodes and clips from them.
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        m_weapons.Start({W::WeaponType_MulkoranClub}, 1, 1, 2);
        m_model = std::make_unique<ovTest::EnemyTestModel>(
            "Mulkoran",
            std::initializer_list<ovTest::EnemyTestModel::Node>{
                {"CollGeo_MeleeWeapon", nullptr, mlVector3D(0.8f, 0.0f, 1.2f)}},
            std::initializer_list<ovTest::EnemyTestModel::Clip>{
                {"WALK", 1.0f}, {"DIE", 1.0f}, {"WAITCLUB", 1.0f}, {"ATTACK", 0.8f}});
        // Modelled at twice its size.
        m_model->m_prototype->FindNode("CollGeo_Body")->SetScale(2.0f);
    }
    // The counter holds the number for the next one-shot sound, so one less is the latest. Gives 0
    // if that sound no longer has a node.
    uint32_t LastSound() const
    {
        const ovSoundNode* node = OneShotNode(ovOneShotSoundPlayer::s_uniqueID - 1);
        return node != nullptr ? static_cast<uint32_t>(node->GetSoundID()) : 0u;
    }
};

TEST_F(ovActorMulkoranTest, ItGruntsOnceBelowSeventyPercentAndNotAgainUntilTheNextInitialise)
{
    // Both lives run on the same body, so the second pass shows that Initialise puts back the
    // threshold the first one used up.
    for (int life = 0; life < 2; ++life)
    {
        SCOPED_TRACE(life);
        ovActorMulkoran& body = InPlay();
        EXPECT_EQ(body.GetHitThreshold(), 0.7f);
        struct Case
        {
            float leaves;
            bool grunts;
        } const cases[] = {{0.8f, false}, {0.6f, true}, {0.5f, false}, {0.2f, false}};
        // The fractions only go down, as hits do. 0.8 is still above the threshold, 0.6 is the
        // first below it and grunts, and the two lower ones must stay silent.
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.leaves);
            const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
            HitDownTo(c.leaves);
            EXPECT_EQ(body.IsHitActive(), c.grunts);
            // Each sound started raises the counter by one, so the difference tells how many this
            // hit played.
            EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, c.grunts ? 1u : 0u);
            if (c.grunts)
            {
                EXPECT_EQ(LastSound(), static_cast<uint32_t>(ovSoundList::Mulkoran_Hurt));
            }
            // Ended at once, so that only the threshold can refuse the next.
            body.GetHitReaction()->SnapStop();
        }
        // The grunt moves the threshold to -0.5, and a share of health does not fall below that,
        // so no later hit in this life can pass it.
        EXPECT_EQ(body.GetHitThreshold(), -0.5f);
        EXPECT_FALSE(body.IsHitReady());
        body.Uninitialise();
    }
}

TEST_F(ovActorMulkoranTest, ItDrawsAttackZeroOrOneAndASwingRestartsWhileSwinging)
{
    ovActorMulkoran& body = InPlay();
    for (uint32_t next : {0u, 0x7FFFu, 0x8000u, 0xFFFFu, 0x1234u, 0xC000u})
    {
        SetNextRandom(next);
        // The draw splits the 16-bit range in half: 0x7FFF is the last value that gives 0 and
        // 0x8000 the first that gives 1. The argument of 9 does not widen the choice.
        EXPECT_EQ(body.GetAttackNumber(9), next < 0x8000u ? 0 : 1) << next;
    }
    EXPECT_EQ(body.GetTargetControl(0), nullptr);
    ASSERT_TRUE(body.IsAttackReady(1));
    body.StartAttack(1);
    // Started as attack 1 but active as attack 0: the numbers share one swing, so asking about
    // either gives the same answer.
    EXPECT_TRUE(body.IsAttackActive(0));
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_EQ(LastSound(), static_cast<uint32_t>(ovSoundList::Mulkoran_Bat));
    // Moves the clip off its start, or a restart could not be told from a swing that simply went
    // on.
    for (int i = 0; i < 5; ++i)
        Step();
    ASSERT_GT(Clip("ATTACK")->GetTime(), 0.0f);
    const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
    // Attack 0 is not ready while the swing is active, yet starting it is not refused: the clip
    // goes back to 0 and the bat sound plays again.
    body.StartAttack(0);
    EXPECT_EQ(Clip("ATTACK")->GetTime(), 0.0f);
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, 1u);
    EXPECT_EQ(LastSound(), static_cast<uint32_t>(ovSoundList::Mulkoran_Bat));
    // A number that GetAttackNumber does not draw still stops the swing.
    body.StopAttack(3);
    EXPECT_FALSE(body.IsAttackActive(0));
    EXPECT_FALSE(Clip("ATTACK")->IsPlaying());
}

TEST_F(ovActorMulkoranTest, ItsBoxIsThreeQuartersOfItsModelItsTargetAboveAndItWalksAtNormalSpeed)
{
    ovActorMulkoran& body = InPlay();
    // The model's box has a scale of 2 and the body takes three quarters of it, 1.5. Starting from
    // 2 shows that the body multiplies the model's scale and does not put its own in place of it.
    EXPECT_FLOAT_EQ(body.GetCollisionNode()->GetScale(), 1.5f);
    EXPECT_NE(body.GetClub()->m_node, nullptr);
    EXPECT_EQ(body.GetTargetPositionCount(), 1);
    mlVector3D target;
    ASSERT_TRUE(body.GetTargetPosition(0, target));
    EXPECT_EQ(target.x, body.GetPosition().x);
    EXPECT_FLOAT_EQ(target.z, body.GetPosition().z + 1.7f);
    // Set before the move starts. If the scale did reach the walk, the clip would not play at its
    // plain 1.6.
    body.SetGlobalSpeedScale(2.0f);
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_FLOAT_EQ(Clip("WALK")->GetPlaybackSpeed(), 1.6f) << "the speed scale is not passed";
    // Turning on the spot is shut out while a move is active.
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    body.StopMove();
    EXPECT_FALSE(body.IsMoveActive());
    EXPECT_TRUE(body.IsIdleReady());
}

TEST_F(ovActorMulkoranTest, TheActorFactoryMakesIt)
{
    // The factory finds a body by its name, so the kinds are registered before one is asked for.
    ovRegisterActorKinds();
    // The caller owns what the factory returns, and the smart pointer deletes it through
    // ovActorBase.
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorMulkoran")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Mulkoran"));
}

} // namespace mulkoranBodyTest
