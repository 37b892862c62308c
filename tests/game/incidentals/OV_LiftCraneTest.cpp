// The lift crane: its five states at half speed (the arm pausing at 0.675 of "slide"), a move event
// ignored while moving, the spawner of its lift's crane creature restarting its creatures and hanging
// the new one on the lift, two cranes of one lift sharing the spawner, lift ids outside 1 to 3, and a
// crane going with a creature still on its lift.

#include "tests/game/support/OV_PlacedLevel.h"
#include "tests/game/support/OV_StreamlinedBed.h"

#include "game/creatures/OV_CreatureLiftCrane.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined_LiftCrane.h"

#include "animation/BK_AnimationController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace liftCraneTest
{

using Crane = ovIncidentalObjectStreamlined_LiftCrane;
using ovTest::TypedPlacement;

class ovLiftCraneTest : public ovTest::PlacedLevel
{
protected:
    static constexpr float c_dt = 1.0f / 30.0f;

    void SetUp() override
    {
        PlacedLevel::SetUp();
        ovCollisionManager::Startup();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_scene = std::make_unique<ovIncidentalSceneInGame>();
        m_scene->Startup();
        m_scene->ReserveObjects(0);
        m_scene->ReserveStreamlinedObjects(8);
    }
    void TearDown() override
    {
        m_scene->DestroyAllObjects();
        m_scene->Shutdown();
        m_scene.reset();
        spSceneNodeFactory::Shutdown();
        PlacedLevel::TearDown();
    }

    // The crane creature 1 of the lift id tied to spawner 2, which brings creatures 3 and 4 in turn.
    void StartCranes(const char* liftId)
    {
        StartPool(2);
        StartLevel({TypedPlacement{1, "CreatureLiftCrane", "ovCreatureLiftCrane", false,
                                   {{"CraneId", liftId}, {"SpawnerLink", "2"}}},
                    TypedPlacement{2, "CreatureSpawner", "ovCreatureSpawner", false,
                                   {{"SpawnList", "\"ss\""}, {"ExplicitSpawningControl", "true"}, {"CreaturesToSpawn", "2 3 4"}}},
                    Linked(3, false, c_body), Linked(4, false, c_body)});
        ovCreatureSystem::SpawnCreature(Find(2), 0);
    }
    Crane& MakeCrane(const char* liftName)
    {
        ovTest::StreamlinedPrototype prototype;
        m_names.push_back("crane" + std::to_string(m_names.size()));
        prototype.m_name = m_names.back().c_str();
        prototype.m_keys = {{"LiftName", liftName}};
        prototype.m_clips = {{"slide", 4.0f}, {"down", 2.0f}};
        prototype.m_nodes = {{"CollGeo_liftcrane", mlVector3D(0, 0, 3)}};
        m_scene->Prototypes().Add(ovTest::MakeStreamlinedPrototype(prototype));
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord(m_names.back().c_str(), "Info", mlVector3D(0, 0, 0)));
        auto* crane = static_cast<Crane*>(ovIncidentalObjectFactory::CreateInstance("liftcrane", record.get(), *m_scene));
        m_scene->AddStreamlinedObject(*crane);
        return *crane;
    }
    void StepScene(int steps = 1) { ovTest::StepStreamlinedScene(*m_scene, c_dt, steps); }
    static std::tuple<bool, bool, bool> Flags(const Crane& crane)
    {
        return {crane.m_sliding, crane.m_lowering, crane.m_returning};
    }
    static spSceneNode* Body(int id) { return Find(id)->GetActor()->GetNode(); }

    std::unique_ptr<ovIncidentalSceneInGame> m_scene;
    std::vector<std::string> m_names;
};


TEST_F(ovLiftCraneTest, AMovePassesItsFiveStatesAtHalfSpeedAndIgnoresItsEventMeanwhile)
{
    Crane& crane = MakeCrane("2");
    ASSERT_NE(crane.m_slideController, nullptr);
    ASSERT_NE(crane.m_downController, nullptr);
    EXPECT_EQ(crane.m_liftId, 2);
    EXPECT_EQ(crane.m_slideLength, 4.0f);
    EXPECT_TRUE(crane.m_moveCallBack.IsInitialised());
    // Idle: nothing moves; another lift's event is not its own.
    ovEvent::TriggerEvent("MoveLift1", nullptr);
    StepScene(10);
    EXPECT_TRUE(crane.IsIdle());
    EXPECT_EQ(crane.m_slideController->GetTime(), 0.0f);

    ovEvent::TriggerEvent("MoveLift2", nullptr);
    using F = std::tuple<bool, bool, bool>;
    const F states[] = {F{true, false, false}, F{false, true, false}, F{false, true, true}, F{true, false, true},
                        F{false, false, false}};
    std::vector<F> seen{Flags(crane)};
    std::vector<int> at{0};
    int steps = 0;
    float pausedAt = -1.0f;
    while (steps < 2000 && !(crane.IsIdle() && seen.size() > 1))
    {
        StepScene();
        ++steps;
        if (Flags(crane) != seen.back())
        {
            seen.push_back(Flags(crane));
            at.push_back(steps);
            if (seen.size() == 2)
                pausedAt = crane.m_slideController->GetTime();
        }
        // The event during the move changes nothing.
        if (steps == 100 || steps == 250)
        {
            const F before = Flags(crane);
            const float time = crane.m_slideController->GetTime();
            ovEvent::TriggerEvent("MoveLift2", nullptr);
            EXPECT_EQ(Flags(crane), before);
            EXPECT_EQ(crane.m_slideController->GetTime(), time);
        }
    }
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(seen[i], states[i]) << i;
    // The arm stops at 2.7 s of its animation, about 5.4 s (162 steps) in.
    EXPECT_NEAR(at[1], 162, 2);
    EXPECT_GE(pausedAt, 2.7f);
    EXPECT_LT(pausedAt, 2.7f + 2.0f * 0.5f * c_dt);
    EXPECT_TRUE(crane.m_slideController->IsPaused() || crane.IsIdle());
    // Down and up take 4 s each at half speed; the arm goes home in another 5.4 s.
    EXPECT_NEAR(at[2] - at[1], 120, 2);
    EXPECT_NEAR(at[3] - at[2], 120, 2);
    EXPECT_NEAR(at[4] - at[3], 162, 3);
    EXPECT_LE(crane.m_slideController->GetTime(), 0.0f);
}

TEST_F(ovLiftCraneTest, EachMoveRestartsTheLiftsSpawnerAndHangsTheNewCreatureOnTheLift)
{
    StartCranes("2");
    Crane& crane = MakeCrane("2");
    ASSERT_NE(crane.m_craneNode, nullptr);
    ovEvent::TriggerEvent("MoveLift2", nullptr);
    ASSERT_TRUE(Alive(3));
    EXPECT_EQ(Body(3)->GetParent(), crane.m_craneNode);
    EXPECT_EQ(crane.m_craneNode->GetFirstChild(), Body(3));
    StepScene(700);
    ASSERT_TRUE(crane.IsIdle());

    // The second move kills the first creature and delivers the next.
    ovEvent::TriggerEvent("MoveLift2", nullptr);
    EXPECT_FALSE(Alive(3));
    ASSERT_TRUE(Alive(4));
    EXPECT_EQ(crane.m_craneNode->GetFirstChild(), Body(4));
}

TEST_F(ovLiftCraneTest, TwoCranesOfOneLiftBothMoveAndTakeTheSpawnerInTurn)
{
    StartCranes("3");
    Crane& first = MakeCrane("3");
    Crane& second = MakeCrane("3");
    ovEvent::TriggerEvent("MoveLift3", nullptr);
    EXPECT_FALSE(first.IsIdle());
    EXPECT_FALSE(second.IsIdle());
    // The creature of the crane called first died when the other asked the spawner again; the
    // other carries the next.
    EXPECT_FALSE(Alive(3));
    ASSERT_TRUE(Alive(4));
    const spSceneNode* carrier = Body(4)->GetParent();
    EXPECT_TRUE(carrier == first.m_craneNode || carrier == second.m_craneNode);
}

TEST_F(ovLiftCraneTest, LiftIdsOutsideOneToThreeChangeNothing)
{
    for (const char* id : {"0", "4"})
    {
        StartCranes(id);
        for (int lift = 1; lift <= 3; ++lift)
            EXPECT_EQ(Crane::FindCrane(lift), nullptr) << id;
        Crane& crane = MakeCrane(id);
        ovEvent::TriggerEvent((std::string("MoveLift") + id).c_str(), nullptr);
        // The crane moves empty.
        EXPECT_FALSE(crane.IsIdle()) << id;
        EXPECT_FALSE(Alive(3)) << id;
        m_scene->DestroyAllObjects();
        ovCreatureSystem::Shutdown();
        ovAnimationManager::Shutdown();
    }
}

TEST_F(ovLiftCraneTest, ACraneGoingLetsGoOfTheCreatureOnItsLift)
{
    StartCranes("1");
    MakeCrane("1");
    ovEvent::TriggerEvent("MoveLift1", nullptr);
    ASSERT_TRUE(Alive(3));
    // The crane goes first, as at a level reset; the body is still its actor's.
    m_scene->DestroyAllObjects();
    EXPECT_EQ(Body(3)->GetParent(), nullptr);
    ovCreatureSystem::Shutdown();
}

TEST_F(ovLiftCraneTest, WithoutAnInformationNodeNoEventIsTaken)
{
    ovTest::StreamlinedPrototype bare;
    bare.m_name = "bare";
    bare.m_information = false;
    bare.m_clips = {{"slide", 4.0f}, {"down", 2.0f}};
    m_scene->Prototypes().Add(ovTest::MakeStreamlinedPrototype(bare));
    std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("bare", "Info", mlVector3D(0, 0, 0)));
    auto* uninformed = static_cast<Crane*>(ovIncidentalObjectFactory::CreateInstance("liftcrane", record.get(), *m_scene));
    m_scene->AddStreamlinedObject(*uninformed);
    EXPECT_EQ(uninformed->m_liftId, 1);
    EXPECT_FALSE(uninformed->m_moveCallBack.IsInitialised());
    ovEvent::TriggerEvent("MoveLift2", nullptr);
    ovEvent::TriggerEvent("MoveLift", nullptr);
    StepScene(5);
    EXPECT_TRUE(uninformed->IsIdle());
}

} // namespace liftCraneTest
