// The barrier and the trigger: the barrier's countdown from its event with a smash sound each step to
// the break, its box collision gone with it, its "Explode" setting, another burst when the event
// comes again; the trigger's strict radius, its animation, its event fired once and what waits on it
// running inside the trigger's update.

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_StreamlinedBed.h"

#include "physics/PL_CollisionEntity.h"

#include <gtest/gtest.h>

namespace barrierAndTriggerTest
{

using Barrier = ovIncidentalObjectStreamlined_Barrier;
using Trigger = ovIncidentalObjectStreamlined_Trigger;
using Geometry = ovIncidentalObjectStreamlined_DestructableGeometryNoCollision;

// Counts the firings of the names it waits on.
class Counter : public ovEventHandler
{
public:
    void CallBack(const char*, void*) override { ++m_count; }
    int m_count = 0;
};

class ovBarrierAndTriggerTest : public ovTest::StreamlinedBed
{
protected:
    void SetUp() override
    {
        StreamlinedBed::SetUp();
        ovPlayerManager::GetInstance()->RegisterPlayer(m_first);
        ovPlayerManager::GetInstance()->RegisterPlayer(m_second);
        m_first.PlaceAt(mlVector3D(100, 0, 0));
        m_second.PlaceAt(mlVector3D(-100, 0, 0));
    }
    void TearDown() override
    {
        ovPlayerManager::GetInstance()->DeregisterPlayer(m_first);
        ovPlayerManager::GetInstance()->DeregisterPlayer(m_second);
        StreamlinedBed::TearDown();
    }

    // An object of the class with a prototype of its own holding the keys.
    template <typename T>
    T& MakeWith(const char* className, std::vector<std::pair<const char*, const char*>> keys, int pieces = -1,
                bool animated = false)
    {
        ovTest::StreamlinedPrototype prototype;
        m_names.push_back(std::string(className) + std::to_string(m_names.size()));
        prototype.m_name = m_names.back().c_str();
        prototype.m_keys = std::move(keys);
        prototype.m_pieces = pieces;
        if (animated)
            prototype.m_clips = {{"spring", 0.5f}};
        AddPrototype(prototype);
        return Make<T>(className, m_names.back().c_str());
    }

    ovTest::RecordingCreature m_first;
    ovTest::RecordingCreature m_second;
    std::vector<std::string> m_names;
};

} // namespace barrierAndTriggerTest

using namespace barrierAndTriggerTest;

TEST_F(ovBarrierAndTriggerTest, ABarrierSmashesEachStepOfItsDelayAndBreaksAtTheFirstSumReachingIt)
{
    Barrier& barrier = MakeWith<Barrier>("barrier", {{"Delay", "2.0"}, {"EventName", "Smash"}}, 4);
    ASSERT_NE(barrier.m_collisionEntity, nullptr);
    EXPECT_EQ(barrier.m_collisionEntity->GetTorqueAttenuation(), 0.3f);
    int expected = 0;
    for (float sum = 0.0f; sum < 2.0f; sum += c_step)
        ++expected;
    Step(10);
    const uint32_t mark = Mark();
    Fire("Smash");
    int steps = 0;
    while (!barrier.m_destroyed && steps < 200)
    {
        Step();
        ++steps;
        if (!barrier.m_destroyed)
        {
            EXPECT_NE(barrier.m_collisionEntity, nullptr);
        }
    }
    EXPECT_EQ(steps, expected);
    const std::vector<ovSoundList::soundIDlist> sounds = SoundsSince(mark);
    EXPECT_EQ(static_cast<int>(sounds.size()), expected);
    // Every one a smash (an early one's node may have gone to a later one: None).
    for (ovSoundList::soundIDlist sound : sounds)
        EXPECT_TRUE(sound == ovSoundList::Barrier_Smash_Plastic || sound == ovSoundList::None);
    EXPECT_EQ(sounds.back(), ovSoundList::Barrier_Smash_Plastic);
    EXPECT_EQ(barrier.m_collisionEntity, nullptr);
    EXPECT_EQ(barrier.m_boxModel, nullptr);
    EXPECT_EQ(barrier.m_modelPath, nullptr);
    EXPECT_EQ(ActiveObjects(), 4);
    // Quiet afterwards; the event again: one smash and another burst, the collision already gone.
    const uint32_t after = Mark();
    Step(5);
    EXPECT_TRUE(SoundsSince(after).empty());
    Fire("Smash");
    Step();
    EXPECT_EQ(SoundsSince(after).size(), 1u);
    EXPECT_EQ(ActiveObjects(), 8);
}

TEST_F(ovBarrierAndTriggerTest, ABarrierReadsItsSettingsAndWithoutPrototypeStaysInert)
{
    struct Case
    {
        const char* explode;
        bool exploding;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{nullptr, false}, Case{"7", true}})
    {
        std::vector<std::pair<const char*, const char*>> keys = {{"EventName", "Smash"}};
        if (c.explode != nullptr)
            keys.push_back({"Explode", c.explode});
        EXPECT_EQ(MakeWith<Barrier>("barrier", keys).m_explode, c.exploding)
            << (c.explode ? c.explode : "absent");
    }
    // A delay of 0 breaks at the first update after the event.
    Barrier& quick = MakeWith<Barrier>("barrier", {{"EventName", "Quick"}}, 2);
    Fire("Quick");
    EXPECT_FALSE(quick.m_destroyed);
    Step();
    EXPECT_TRUE(quick.m_destroyed);
    // No prototype: no collision, no event.
    Barrier& bare = Make<Barrier>("barrier", nullptr);
    EXPECT_EQ(bare.m_collisionEntity, nullptr);
    EXPECT_FALSE(bare.m_deactivateCallBack.IsInitialised());
}

TEST_F(ovBarrierAndTriggerTest, ATriggerFiresOnceForAPlayerStrictlyInsideItsRadius)
{
    struct Case
    {
        float first;
        float second;
        bool fires;
    };
    Counter counter;
    ovEvent::WaitEvent("Go", &counter);
    for (const Case& c : {Case{4.99f, 100.0f, true}, Case{5.0f, 100.0f, false}, Case{3.0f, 2.0f, true},
                          Case{100.0f, -4.0f, true}})
    {
        SCOPED_TRACE(c.first);
        counter.m_count = 0;
        Trigger& trigger = MakeWith<Trigger>("trigger", {{"OpenRadius", "5"}, {"TriggerEvent", "Go"}});
        m_first.PlaceAt(mlVector3D(0, c.first, 0));
        m_second.PlaceAt(mlVector3D(c.second, 0, 0));
        Step();
        EXPECT_EQ(trigger.m_triggered, c.fires);
        EXPECT_EQ(counter.m_count, c.fires ? 1 : 0);
        // It never re-arms.
        Step(3);
        EXPECT_EQ(counter.m_count, c.fires ? 1 : 0);
        m_scene->DestroyAllObjects();
    }
    ovEvent::UnwaitEvent(&counter);
}

TEST_F(ovBarrierAndTriggerTest, ATriggerWithoutEventOnlyAnimatesAndOneWithoutRadiusNeverFires)
{
    Trigger& silent = MakeWith<Trigger>("trigger", {{"OpenRadius", "2"}}, -1, true);
    Trigger& unreachable = MakeWith<Trigger>("trigger", {{"TriggerEvent", "Go"}}, -1, true);
    m_first.PlaceAt(mlVector3D(0, 0, 0));
    Step();
    EXPECT_TRUE(silent.m_triggered);
    EXPECT_TRUE(silent.m_triggerEventName.empty());
    bkAnimationController* spring = silent.m_animationActor->GetController(0);
    EXPECT_TRUE(spring->IsPlaying());
    EXPECT_FALSE(spring->GetPlayReverse());
    EXPECT_EQ(spring->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
    Step(30);
    EXPECT_EQ(spring->GetTime(), 0.5f);
    EXPECT_FALSE(unreachable.m_triggered);
    EXPECT_FALSE(unreachable.m_animationActor->GetController(0)->IsPlaying());
}

TEST_F(ovBarrierAndTriggerTest, ATriggersEventBreaksADestructibleInsideTheTriggersUpdate)
{
    Geometry& planks =
        MakeWith<Geometry>("dBarrier", {{"EventName", "BreakPlanks"}, {"BarrierNumber", "2"}}, 5);
    Trigger& trigger = MakeWith<Trigger>("trigger", {{"OpenRadius", "3"}, {"TriggerEvent", "BreakPlanks"}});
    m_first.PlaceAt(mlVector3D(1, 0, 0));
    m_second.PlaceAt(mlVector3D(-1, 0, 0));
    // One update of the scene; no animation step, no collision tick.
    m_scene->Update();
    EXPECT_TRUE(trigger.m_triggered);
    EXPECT_TRUE(planks.m_destroyed);
    EXPECT_EQ(ActiveObjects(), 5);
    EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask & 0x8000u, 0x8000u);
}
