// The alien train: its run at 0.3 speed with a looping voice at "sound_null", the crash sounds once
// at 3.2 s of animation, the early out and the reset, a run without a sound node or too short to
// crash, several trains on one event, and no voice outliving its run or its train.

#include "tests/game/support/OV_StreamlinedBed.h"

#include "animation/BK_AnimationController.h"
#include "physics/PL_CollisionEntity.h"

#include <gtest/gtest.h>

namespace alienTrainTest
{

using Train = ovIncidentalObjectStreamlined_AlienTrain;
using Sounds = std::vector<ovSoundList::soundIDlist>;

const Sounds c_crash = {ovSoundList::Breaking_Wood, ovSoundList::Breaking_Metal};

class ovAlienTrainTest : public ovTest::StreamlinedBed
{
protected:
    // A train of the animation length, with or without its sound node.
    Train& MakeTrain(float length, bool soundNode = true)
    {
        ovTest::StreamlinedPrototype prototype;
        m_names.push_back("alien" + std::to_string(m_names.size()));
        prototype.m_name = m_names.back().c_str();
        prototype.m_clips = {{"run", length}};
        prototype.m_nodes = {{"CollGeo_Engine", mlVector3D(0, 0, 0)},
                             {"CollGeo_platform", mlVector3D(0, 4, 0)},
                             {"CollGeo_Caboose", mlVector3D(0, 8, 0)}};
        if (soundNode)
            prototype.m_nodes.push_back({"sound_null", mlVector3D(0, 2, 0)});
        AddPrototype(prototype);
        return Make<Train>("alienTrain", m_names.back().c_str());
    }
    template <typename Condition>
    int StepUntil(Condition condition, int limit = 2000)
    {
        int steps = 0;
        while (!condition() && steps < limit)
        {
            Step();
            ++steps;
        }
        return steps;
    }
    static int Voices() { return LoopingPlaying(ovSoundList::Train_Move); }

    std::vector<std::string> m_names;
};


TEST_F(ovAlienTrainTest, ARunLoopsItsVoiceUntilThreePointTwoSecondsThenCrashesOnce)
{
    Train& train = MakeTrain(5.0f);
    ASSERT_NE(train.m_controller, nullptr);
    for (plxCollisionNode* node : {train.m_engineNode, train.m_platformNode, train.m_cabooseNode})
    {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetUserData(), &train);
        // Moved with the animation: not a stationary entity.
        ASSERT_NE(node->GetEntity(), nullptr);
        EXPECT_EQ(node->GetEntity()->GetFlags() & plCollisionEntity::Flag_Stationary, 0);
    }
    // Waiting: the animation stands.
    Step(10);
    EXPECT_EQ(train.m_controller->GetTime(), 0.0f);
    EXPECT_EQ(Voices(), 0);

    const uint32_t mark = Mark();
    Fire("TrainIn");
    EXPECT_EQ(Voices(), 1);
    EXPECT_EQ(train.m_controller->GetPlaybackSpeed(), 0.3f);
    // 3.2 s of animation at 0.3 speed: about 320 steps.
    const int steps = StepUntil([&] { return !SoundsSince(mark).empty(); });
    EXPECT_NEAR(steps, 320, 2);
    EXPECT_EQ(SoundsSince(mark), c_crash);
    EXPECT_EQ(Voices(), 0);
    // It runs on to its end and holds; nothing more sounds.
    Step(400);
    EXPECT_EQ(train.m_controller->GetTime(), 5.0f);
    EXPECT_EQ(SoundsSince(mark), c_crash);
    EXPECT_EQ(Voices(), 0);
}

TEST_F(ovAlienTrainTest, RunsThatNeverReachTheCrashStaySilentOrKeepLooping)
{
    const struct
    {
        float length;
        bool soundNode;
        int voices;
    } cases[] = {
        // No "sound_null": silent.
        {5.0f, false, 0},
        // Shorter than 3.2 s: the voice follows the resting train.
        {2.0f, true, 1},
    };
    for (const auto& c : cases)
    {
        Train& train = MakeTrain(c.length, c.soundNode);
        const uint32_t mark = Mark();
        Fire("TrainIn");
        Step(600);
        EXPECT_TRUE(train.m_controller->IsPlaying());
        EXPECT_EQ(train.m_controller->GetTime(), c.length);
        EXPECT_EQ(Voices(), c.voices) << c.length;
        EXPECT_TRUE(SoundsSince(mark).empty()) << c.length;
        Fire("TrainReset");
    }
}

TEST_F(ovAlienTrainTest, TheEarlyOutCrashesARunAtTheNextUpdateAndOnlyMovesAWaitingTrain)
{
    Train& waiting = MakeTrain(5.0f);
    Fire("TrainEarlyOut");
    Step(3);
    EXPECT_EQ(waiting.m_controller->GetTime(), 5.0f);
    EXPECT_FALSE(waiting.m_controller->IsPlaying());
    Fire("TrainReset");

    Train& train = MakeTrain(5.0f);
    Fire("TrainIn");
    Step(30);
    const uint32_t mark = Mark();
    Fire("TrainEarlyOut");
    EXPECT_TRUE(SoundsSince(mark).empty());
    Step();
    // Both trains were running: each crashes.
    EXPECT_EQ(SoundsSince(mark).size(), 4u);
    EXPECT_EQ(Voices(), 0);
    EXPECT_EQ(train.m_controller->GetTime(), 5.0f);
}

TEST_F(ovAlienTrainTest, AResetAfterTheCrashLetsTheNextRunCrashAgainWithANewVoice)
{
    Train& train = MakeTrain(4.0f);
    for (int run = 0; run < 2; ++run)
    {
        const uint32_t mark = Mark();
        Fire("TrainIn");
        EXPECT_EQ(Voices(), 1) << run;
        EXPECT_NEAR(StepUntil([&] { return !SoundsSince(mark).empty(); }), 320, 2) << run;
        EXPECT_EQ(SoundsSince(mark), c_crash) << run;
        Fire("TrainReset");
        EXPECT_EQ(train.m_controller->GetTime(), 0.0f);
        Step(5);
        EXPECT_EQ(train.m_controller->GetTime(), 0.0f);
    }
}

TEST_F(ovAlienTrainTest, ManyTrainsRunOnOneEventAndNoVoiceOutlivesARunOrATrain)
{
    Train& first = MakeTrain(5.0f);
    Train& second = MakeTrain(5.0f);
    Fire("TrainIn");
    EXPECT_TRUE(first.m_controller->IsPlaying());
    EXPECT_TRUE(second.m_controller->IsPlaying());
    EXPECT_EQ(Voices(), 2);
    // "TrainIn" again during the run replaces each voice rather than adding one.
    Step(10);
    Fire("TrainIn");
    Step();
    EXPECT_EQ(Voices(), 2);
    // A reset during the run stops the voice.
    Fire("TrainReset");
    EXPECT_EQ(Voices(), 0);
    Fire("TrainIn");
    EXPECT_EQ(Voices(), 2);
    m_scene->DestroyAllObjects();
    EXPECT_EQ(Voices(), 0);
}

TEST_F(ovAlienTrainTest, WithoutAPrototypeTheEventsChangeNothing)
{
    Train& train = Make<Train>("alienTrain", nullptr);
    EXPECT_TRUE(train.m_activateCallBack.IsInitialised());
    const uint32_t mark = Mark();
    for (const char* event : {"TrainIn", "TrainEarlyOut", "TrainReset"})
        Fire(event);
    Step(5);
    EXPECT_EQ(train.m_controller, nullptr);
    EXPECT_EQ(Voices(), 0);
    EXPECT_TRUE(SoundsSince(mark).empty());
}

} // namespace alienTrainTest
