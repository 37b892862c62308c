// The trains and the lift: a rail train's run on its start event with a looping voice per carriage,
// the train's in and out cycle switching its two groups of level faces and its sounds at their
// animation times, the identifiers that wait for nothing, and the lift rising under the player or on
// its event.

#include "tests/game/support/OV_StreamlinedBed.h"

#include "game/player/OV_PlayerCreature.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace trainAndLiftTest
{

using RailTrain = ovIncidentalObjectStreamlined_RailTrain;
using Train = ovIncidentalObjectStreamlined_Train;
using Lift = ovIncidentalObjectStreamlined_Lift;

class ovTrainAndLiftTest : public ovTest::StreamlinedBed
{
protected:
    RailTrain& MakeRailTrain(const char* id)
    {
        ovTest::StreamlinedPrototype prototype;
        prototype.m_name = "Strain";
        prototype.m_keys = {{"TrainID", id}};
        prototype.m_clips = {{"run", 2.0f}};
        prototype.m_nodes = {{"CollGeo_carriage1", mlVector3D(0, 0, 0)},
                             {"CollGeo_carriage2", mlVector3D(4, 0, 0)},
                             {"CollGeo_carriage3", mlVector3D(8, 0, 0)}};
        AddPrototype(prototype);
        return Make<RailTrain>("Strain", "Strain");
    }
    Train& MakeTrain(const char* id, std::vector<std::pair<const char*, mlVector3D>> nodes)
    {
        ovTest::StreamlinedPrototype prototype;
        prototype.m_name = "train";
        prototype.m_keys = {{"TrainID", id}};
        prototype.m_clips = {{"in", 4.0f}, {"out", 3.0f}};
        prototype.m_nodes = std::move(nodes);
        AddPrototype(prototype);
        return Make<Train>("train", "train");
    }
    Lift& MakeLift(std::vector<std::pair<const char*, const char*>> keys)
    {
        ovTest::StreamlinedPrototype prototype;
        prototype.m_name = "lift";
        prototype.m_keys = std::move(keys);
        prototype.m_clips = {{"rise", 4.0f}};
        prototype.m_nodes = {{"CollGeo_lift", mlVector3D(0, 0, 0)}};
        AddPrototype(prototype);
        return Make<Lift>("lift", "lift", mlVector3D(3, 0, 0));
    }
    static uint32_t Mask() { return plCollisionScene::s_geometryIgnoreMask; }
    // Steps until the condition holds (at most the limit); how many were taken.
    template <typename Condition>
    int StepUntil(Condition condition, int limit = 1000)
    {
        int steps = 0;
        while (!condition() && steps < limit)
        {
            Step();
            ++steps;
        }
        return steps;
    }
};

} // namespace trainAndLiftTest

using namespace trainAndLiftTest;

TEST_F(ovTrainAndLiftTest, ARailTrainRunsOnceAtHalfSpeedPerStartAndIgnoresAStartDuringTheRun)
{
    RailTrain& train = MakeRailTrain("3");
    ASSERT_NE(train.m_controller, nullptr);
    for (plxCollisionNode* carriage : {train.m_carriageNode1, train.m_carriageNode2, train.m_carriageNode3})
    {
        ASSERT_NE(carriage, nullptr);
        // The player's hit asks the train in the carriage's user data for its direction.
        EXPECT_EQ(carriage->GetUserData(), &train);
        EXPECT_STREQ(carriage->GetTypeName().c_str(), ovCollisionEntity::c_strIncidentalRailTrain.c_str());
        EXPECT_FALSE(carriage->IsDisabled());
    }
    Fire("TrainOneIn");
    Step(5);
    EXPECT_FALSE(train.m_controller->IsPlaying());

    Fire("TrainThreeIn");
    Step(30);
    EXPECT_TRUE(train.m_controller->IsPlaying());
    EXPECT_EQ(train.m_controller->GetPlaybackSpeed(), 0.5f);
    EXPECT_NEAR(train.m_controller->GetTime(), 0.5f, 1e-4f);
    EXPECT_EQ(LoopingPlaying(ovSoundList::Train_Move), 3);
    // A start during the run changes nothing.
    Fire("TrainThreeIn");
    Step();
    EXPECT_NEAR(train.m_controller->GetTime(), 31.0f / 60.0f, 1e-4f);

    // Two seconds of animation at half speed: about 120 steps in all; then back at the start, silent.
    const int more = StepUntil([&] { return !train.m_running; });
    EXPECT_NEAR(31 + more, 121, 1);
    EXPECT_FALSE(train.m_controller->IsPlaying());
    EXPECT_EQ(train.m_controller->GetTime(), 0.0f);
    EXPECT_EQ(LoopingPlaying(ovSoundList::Train_Move), 0);
    Fire("TrainThreeIn");
    Step();
    EXPECT_NEAR(train.m_controller->GetTime(), 1.0f / 60.0f, 1e-4f);
    EXPECT_EQ(LoopingPlaying(ovSoundList::Train_Move), 3);
}

TEST_F(ovTrainAndLiftTest, ATrainOfAnotherIdentifierWaitsForNothingAndSeeksTheSecondTrainsNodes)
{
    const uint32_t before = Mask();
    Train& train = MakeTrain("3", {{"CollGeo_train", mlVector3D(0, 0, 0)},
                                   {"CollGeo_train2_1", mlVector3D(0, 0, 0)},
                                   {"CollGeo_train2_3", mlVector3D(8, 0, 0)}});
    EXPECT_FALSE(train.m_inCallBack.IsInitialised());
    EXPECT_FALSE(train.m_outCallBack.IsInitialised());
    EXPECT_EQ(train.m_inGeometryMask, 0u);
    EXPECT_EQ(train.m_outGeometryMask, 0u);
    EXPECT_EQ(Mask(), before);
    ASSERT_NE(train.m_carriageNode1, nullptr);
    EXPECT_STREQ(train.m_carriageNode1->GetName(), "CollGeo_train2_1");
    EXPECT_EQ(train.m_carriageNode2, nullptr);
    ASSERT_NE(train.m_carriageNode3, nullptr);
    EXPECT_EQ(train.m_carriageNode3->GetUserData(), &train);
    for (const char* event : {"TrainOneIn", "TrainTwoIn", "TrainThreeIn"})
        Fire(event);
    Step(5);
    EXPECT_FALSE(train.m_arriving);
}

TEST_F(ovTrainAndLiftTest, ATrainSwitchesItsGroupsThroughOneCycleWithItsSoundsAtTheirTimes)
{
    plCollisionScene::s_geometryIgnoreMask = 0x1;
    Train& train = MakeTrain("1", {{"CollGeo_train", mlVector3D(0, 0, 0)}});
    ASSERT_NE(train.m_carriageNode1, nullptr);
    // Before arrival the in group is ignored, the out group solid.
    EXPECT_EQ(Mask(), 0x1001u);

    Fire("TrainOneIn");
    EXPECT_FALSE(train.m_carriageNode1->IsDisabled());
    uint32_t mark = Mark();
    Step();
    EXPECT_EQ(LoopingPlaying(ovSoundList::Train_Move), 1);
    EXPECT_EQ(train.m_inController->GetPlaybackSpeed(), 0.3f);
    // "Train_Stop" once, in the step passing 3.5 s of the in animation; the move voice ends there.
    std::vector<float> stops;
    while (train.m_arriving)
    {
        const uint32_t before = Mark();
        Step();
        if (!SoundsSince(before).empty())
            stops.push_back(train.m_inController->GetTime());
    }
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_GE(stops[0], 3.5f);
    // Read after the step's animation update: the object saw the time one update earlier.
    EXPECT_LT(stops[0], 3.5f + 2.0f * 0.3f / 30.0f + 1e-4f);
    EXPECT_EQ(SoundsSince(mark), std::vector<ovSoundList::soundIDlist>{ovSoundList::Train_Stop});
    EXPECT_EQ(LoopingPlaying(ovSoundList::Train_Move), 0);
    // Standing: in group solid, out group ignored, its own box off.
    EXPECT_EQ(Mask(), 0x4001u);
    EXPECT_TRUE(train.m_carriageNode1->IsDisabled());
    Step(20);
    EXPECT_EQ(SoundsSince(mark).size(), 1u);

    Fire("TrainOneOut");
    EXPECT_EQ(Mask(), 0x1001u);
    EXPECT_FALSE(train.m_carriageNode1->IsDisabled());
    mark = Mark();
    Step();
    EXPECT_EQ(SoundsSince(mark), std::vector<ovSoundList::soundIDlist>{ovSoundList::Train_Start});
    // The departure's move voice starts in the step passing 2.0 s of the out animation.
    const int steps = StepUntil([] { return LoopingPlaying(ovSoundList::Train_Move) == 1; });
    EXPECT_GE(train.m_outController->GetTime(), 2.0f);
    EXPECT_LT(train.m_outController->GetTime(), 2.0f + 2.0f * 0.5f / 30.0f + 1e-4f);
    EXPECT_NEAR(steps, 120, 2);
    StepUntil([&] { return !train.m_leaving; });
    EXPECT_EQ(LoopingPlaying(ovSoundList::Train_Move), 0);
    EXPECT_EQ(Mask(), 0x1001u);

    // The cycle may come again.
    Fire("TrainOneIn");
    StepUntil([&] { return !train.m_arriving; });
    EXPECT_EQ(Mask(), 0x4001u);
    // Its groups do not outlive it.
    m_scene->DestroyAllObjects();
    EXPECT_EQ(Mask(), m_savedMask);
}

TEST_F(ovTrainAndLiftTest, ALiftRisesAfterASecondUnderThePlayerAndSinksWhenLeftEarly)
{
    struct Case
    {
        float leaveAt;
        bool sinks;
    };
    for (const Case& c : {Case{1.5f, true}, Case{2.5f, false}})
    {
        SCOPED_TRACE(c.leaveAt);
        Lift& lift = MakeLift({});
        ASSERT_NE(lift.m_liftNode, nullptr);
        bkAnimationController* rise = lift.m_animationActor->GetController(0);
        // No player: nothing happens.
        Step(40);
        EXPECT_FALSE(rise->IsPlaying());

        auto player = std::make_unique<ovPlayerCreature>(nullptr);
        player->SetPosition(mlVector3D(3, 0, 0.5f));
        // Standing: the lift waits the first second, then rises.
        Step(29);
        EXPECT_FALSE(rise->IsPlaying());
        Step(2);
        EXPECT_TRUE(rise->IsPlaying());
        StepUntil([&] { return rise->GetTime() >= c.leaveAt; });
        EXPECT_TRUE(rise->IsPlaying());
        EXPECT_FALSE(rise->GetPlayReverse());
        player->SetPosition(mlVector3D(3, 5, 0));
        Step();
        EXPECT_EQ(lift.m_timeOnLift, 0.0f);
        EXPECT_EQ(rise->GetPlayReverse(), c.sinks);
        Step(150);
        EXPECT_EQ(rise->GetTime(), c.sinks ? 0.0f : 4.0f);
        m_scene->DestroyAllObjects();
    }
}

TEST_F(ovTrainAndLiftTest, ALiftWithMoveLiftIgnoresAStandingPlayerAndRisesOnTheEvent)
{
    Lift& lift = MakeLift({{"MoveLift", "yes"}});
    EXPECT_EQ(lift.m_liftNode, nullptr);
    ovPlayerCreature player(nullptr);
    player.SetPosition(mlVector3D(3, 0, 0.5f));
    bkAnimationController* rise = lift.m_animationActor->GetController(0);
    Step(60);
    EXPECT_FALSE(rise->IsPlaying());
    Fire("MoveLift");
    Step();
    EXPECT_TRUE(rise->IsPlaying());
    EXPECT_FALSE(rise->GetPlayReverse());
    EXPECT_EQ(rise->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
}
