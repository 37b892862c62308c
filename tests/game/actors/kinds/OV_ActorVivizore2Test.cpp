// The Vivizore's body on a test model with its claw on a recording weapon manager, a pool of two
// power-up glows and the sound system started: the looping walking sound, the leap with its glow, the
// readiness, the target point, the squatted start and the claw's copied box.

#include "game/actors/kinds/OV_ActorVivizore2.h"

#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackVivizoreLeap.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_VivizorePowerupSequence.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_SoundNode.h"

#include <gtest/gtest.h>

#include <iterator>

namespace vivizoreBodyTest
{

using W = ovWeaponSystem;

// The bed supplies the body, the creature, the weapons and the stepping; this class adds the
// model's clips, the sounds and an archive that holds two glows. The two counters look at the
// sound slots and at the pool directly, so the tests check what is really in use and not just what
// the body reports.
class ovActorVivizore2Test : public ovTest::EnemyBodyBed<ovActorVivizore2>
{
protected:
    // The creature is named without the 2 of the class, which is also the name the factory knows
    // this body by.
    ovActorVivizore2Test() : EnemyBodyBed("ovActorVivizore") {}
    void BeforeStart() override
    {
        WriteText(
            {{"Vivizore_Walk", {"scuttle"}}, {"Vivizore_Scream1", {"scream"}}, {"Vivizore_Die", {"die"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        m_weapons.Start({W::WeaponType_Vivizore}, 1, 1, 2);
        // Every clip gets a fixed length, which makes the course of a leap the same in each run.
        // No box for the claw is listed among the nodes.
        m_model = std::make_unique<ovTest::EnemyTestModel>(
            "Vivizore",
            std::initializer_list<ovTest::EnemyTestModel::Node>{
                {"ROTCXN", nullptr, mlVector3D(0.0f, 0.0f, 0.0f)}},
            std::initializer_list<ovTest::EnemyTestModel::Clip>{{"WALK", 0.5f},
                                                                {"SPAWN", 1.0f},
                                                                {"LEAP", 1.0f},
                                                                {"SPINOUT", 0.4f},
                                                                {"BOUNCE", 0.3f},
                                                                {"LAND", 0.4f}});
        // The pool is kept to two on purpose: the third leap of the leap test then finds no free
        // glow.
        const ovScheduledObjectDistribution table[] = {
            {&ovVivizorePowerupSequence::CreationMethod, "ovVivizorePowerupSequence", 2, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    }
    void TearDown() override
    {
        // The order has to be written out. The archive belongs to this class and would otherwise
        // be destroyed before the body, which lives in the base class and whose leap takes its
        // glows from that archive.
        m_body.reset();
        m_archive.reset();
        EnemyBodyBed::TearDown();
    }
    // Looping slots in use playing the walking sound.
    static int WalkingSounds()
    {
        int count = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            // A free slot is ruled out by inUse before its node is touched.
            count += slot.inUse && slot.node->GetSoundID() == ovSoundList::Vivizore_Walk ? 1 : 0;
        }
        return count;
    }
    // Counts the active objects of the glow's set in the archive. With a pool of two the result
    // lies between 0 and 2.
    int Glows() const
    {
        int count = 0;
        for (ovScheduledObject* object :
             m_archive->FindSet(&ovVivizorePowerupSequence::CreationMethod)->m_objects)
            count += object->IsActive() ? 1 : 0;
        return count;
    }

    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

TEST_F(ovActorVivizore2Test, OneWalkingSoundPerWalkThatStopsWithTheWalkAndFollowsTheBody)
{
    ovActorVivizore2& body = InPlay();
    // The speed scale is fixed at 1, so the ground covered in the steps below is that of an
    // unscaled walk.
    body.SetGlobalSpeedScale(1.0f);
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    // Kept for comparison: a retargeted walk must still have this number, and a new walk must have
    // another.
    const uint32_t first = body.GetWalkingSound();
    ASSERT_NE(first, 0u);
    body.StartMove(mlVector3D(10.0f, 4.0f, 0.0f));
    EXPECT_EQ(body.GetWalkingSound(), first);
    EXPECT_EQ(WalkingSounds(), 1);
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(WalkingSounds(), 1);
    EXPECT_GT(body.GetPosition().x, 0.1f);
    for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
    {
        const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
        // The slot is picked by the number of this one sound, as the sound's id would be the same
        // for any Vivizore that walks.
        if (slot.inUse && slot.node->GetUniqueID() == first)
        {
            EXPECT_FLOAT_EQ(slot.node->GetPosition().x, body.GetPosition().x);
        }
    }
    // Stopping has to free the slot and clear the number, and the next start is checked to bring a
    // number different from the first.
    body.StopMove();
    EXPECT_EQ(WalkingSounds(), 0);
    EXPECT_EQ(body.GetWalkingSound(), 0u);
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    EXPECT_NE(body.GetWalkingSound(), 0u);
    EXPECT_NE(body.GetWalkingSound(), first);
    EXPECT_EQ(WalkingSounds(), 1);

    // A walk that reaches its point ends its sound with it (the walk counts from its first step).
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    // The limit of 600 steps keeps a walk that never arrives from running on for ever. A result
    // below 600 means that the loop ended because the move did.
    const int steps = StepWhile([&] { return body.IsMoveActive(); }, 600);
    ASSERT_LT(steps, 600);
    EXPECT_NEAR(body.GetPosition().x, 10.0f, 0.5f);
    // Nobody called StopMove this time, so it was the end of the walk itself that released the
    // slot and the number.
    EXPECT_EQ(WalkingSounds(), 0);
    EXPECT_EQ(body.GetWalkingSound(), 0u);

    // Stopping every command stops it, and so does leaving play.
    body.StartMove(mlVector3D(-10.0f, 0.0f, 0.0f));
    body.StopAllCommands();
    EXPECT_EQ(WalkingSounds(), 0);
    body.StartMove(mlVector3D(-10.0f, 0.0f, 0.0f));
    body.Uninitialise();
    EXPECT_EQ(WalkingSounds(), 0);
}

TEST_F(ovActorVivizore2Test, EachLeapGlowsARunningLeapRestartsAndOnlyAStillBodyLeaps)
{
    ovActorVivizore2& body = InPlay();
    body.SetGlobalSpeedScale(1.0f);
    ASSERT_TRUE(body.IsAttackReady(0));
    // Started as attack 2 and asked for as attack 0: one leap answers for every number.
    body.StartAttack(2);
    EXPECT_TRUE(body.IsAttackActive(0));
    EXPECT_EQ(Glows(), 1);
    // Five steps carry the clip past zero. Only then does the zero found after the second start
    // prove that the leap began again.
    for (int i = 0; i < 5; ++i)
        Step();
    ASSERT_GT(Clip("LEAP")->GetTime(), 0.0f);
    EXPECT_FALSE(body.IsAttackReady(0));
    // A second start restarts the leap with another glow; with none free, the leap goes without.
    body.StartAttack(0);
    EXPECT_EQ(Clip("LEAP")->GetTime(), 0.0f);
    // The glow of the first leap is still active, since a restart does not give it back. Two leaps
    // therefore hold both glows of the pool.
    EXPECT_EQ(Glows(), 2);
    // The third start finds the pool empty. The count stays at 2, and the leap must still be
    // active.
    body.StartAttack(0);
    EXPECT_TRUE(body.IsAttackActive(0));
    EXPECT_EQ(Glows(), 2);
    // Stopping the attack leaves the leap.
    body.StopAttack(0);
    EXPECT_TRUE(body.GetLeap()->IsActive());
    // The leap is ended on its own command because StopAttack does not end it, and a running leap
    // would spoil the readiness checks of the walk.
    body.GetLeap()->SnapStop();

    // A walking body does not leap.
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_FALSE(body.IsAttackReady(0));
    body.StopMove();
    EXPECT_TRUE(body.IsAttackReady(0));
}

TEST_F(ovActorVivizore2Test, ItAimsAtItsMiddleForEveryIndexAndItsClawHasACopiedBox)
{
    ovActorVivizore2& body = InPlay();
    EXPECT_EQ(body.GetTargetPositionCount(), 1);
    // The body counts one target position, yet 1 and 5 are asked for as well. An index past the
    // count gives the same point and does not fail.
    for (int index : {0, 1, 5})
    {
        mlVector3D target;
        ASSERT_TRUE(body.GetTargetPosition(index, target));
        // The height is measured from the body's own position, so the check holds wherever the bed
        // has placed the body.
        EXPECT_FLOAT_EQ(target.z, body.GetPosition().z + 0.4f) << index;
        EXPECT_FLOAT_EQ(target.x, body.GetPosition().x) << index;
    }
    spSceneNode* claw = body.GetActor()->FindNode("CollGeo_MeleeWeapon");
    ASSERT_NE(claw, nullptr);
    // The claw has to be a separate node from the body's box, and the claw's weapon must point at
    // that copy.
    EXPECT_NE(claw, body.GetActor()->FindNode("CollGeo_Body"));
    EXPECT_EQ(body.GetClaw()->m_node, claw);
    // The index makes no difference to the target control either: 3 gives the very object that 0
    // gives.
    EXPECT_EQ(body.GetTargetControl(3), body.GetTargetControl(0));
}

TEST_F(ovActorVivizore2Test, ActionOptionsFourteenAndFifteenStartItSquatted)
{
    ovInitialCreatureData data;
    const struct
    {
        int option;
        bool squatted;
    } cases[] = {{0, false}, {5, false}, {14, true}, {15, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        data.SetInteger(ovInitialCreatureData::DataElementActionOption, c.option);
        // The data goes to the creature before InPlay, since the body chooses its starting pose
        // while it is being put into play.
        m_creature.SetCreatureData(&data);
        ovActorVivizore2& body = InPlay();
        bkAnimationController* spawn = Clip("SPAWN");
        // A squatted body holds the SPAWN clip still, that is, playing and paused at once. Either
        // flag alone is not the squatted start.
        EXPECT_EQ(spawn->IsPlaying() && spawn->IsPaused(), c.squatted);
        EXPECT_TRUE(body.IsStandupReady());
        body.Uninitialise();
    }
    // The creature outlives this function and the data does not, so the pointer is cleared.
    m_creature.SetCreatureData(nullptr);
}

TEST_F(ovActorVivizore2Test, OutOfHealthItLeavesPlayAtOnceWithItsSound)
{
    ovActorVivizore2& body = InPlay();
    body.SetGlobalSpeedScale(1.0f);
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    ASSERT_EQ(WalkingSounds(), 1);
    // The health is taken by a hit, and the death command is already active before any step has
    // run. One step later the body is out of play, so this death has no time of its own, and the
    // walking sound must end with it.
    HitDownTo(0.0f);
    ASSERT_TRUE(body.GetDeathCommand()->IsActive());
    Step();
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_EQ(WalkingSounds(), 0);
}

TEST_F(ovActorVivizore2Test, TheActorFactoryMakesItByTheVivizoresName)
{
    // The kinds have to be registered before the factory can make one by name.
    ovRegisterActorKinds();
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorVivizore")));
    ASSERT_NE(made, nullptr);
    // The prototype's name shows that the factory chose the Vivizore's body and not merely some
    // actor.
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Vivizore"));
}

} // namespace vivizoreBodyTest
