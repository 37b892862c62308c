// The looping machine stopped by its event and the breakable level geometry: the "on" and "off"
// clips, the group of level faces a barrier number names, and the debris spawn: its smoke, its
// pieces from free slots only, placed by the broken scene's children, about three in ten of them
// skeeters, and the ignored group put back when the level's objects go.

#include "tests/game/support/OV_RecordedBehaviourPools.h"
#include "tests/game/support/OV_StreamlinedBed.h"

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

namespace loopAnimAndDestructibleTest
{

using LoopAnim = ovIncidentalObjectStreamlined_LoopAnimAndEventStop;
using Geometry = ovIncidentalObjectStreamlined_DestructableGeometryNoCollision;
using E = ovGraphicsEventsManager;

class ovLoopAnimAndDestructibleTest : public ovTest::StreamlinedBed
{
protected:
    void SetUp() override
    {
        StreamlinedBed::SetUp();
        m_effects.Start<ovParticleEmitterBehaviour_CircleSmoke>(E::EventType_CircleSmoke, 4);
    }
    void TearDown() override
    {
        m_scene->DestroyAllObjects();
        m_effects.Stop();
        StreamlinedBed::TearDown();
    }

    // A "dBarrier" of a prototype of its own breaking into the pieces, on "Break", of the barrier number.
    Geometry& MakeGeometry(int pieces, const char* number = "1", const mlVector3D& at = mlVector3D(5, 0, 0))
    {
        ovTest::StreamlinedPrototype prototype;
        m_names.push_back("planks" + std::to_string(m_names.size()));
        prototype.m_name = m_names.back().c_str();
        prototype.m_keys = {{"EventName", "Break"}, {"BarrierNumber", number}};
        prototype.m_pieces = pieces;
        AddPrototype(prototype);
        return Make<Geometry>("dBarrier", m_names.back().c_str(), at);
    }
    int Smokes() const
    {
        return static_cast<int>(ovTest::StartedBehaviours(E::EventType_CircleSmoke).size());
    }

    ovTest::RecordedEffects m_effects;
    std::vector<std::string> m_names;
};

} // namespace loopAnimAndDestructibleTest

using namespace loopAnimAndDestructibleTest;

TEST_F(ovLoopAnimAndDestructibleTest, TheEventStopsTheLoopAndPlaysOffWhicheverOfTheTwoThereIs)
{
    struct Case
    {
        std::vector<std::pair<const char*, float>> clips;
        bool on;
        bool off;
    };
    int made = 0;
    for (const Case& c : {Case{{{"on", 1.0f}, {"off", 1.0f}}, true, true}, Case{{{"on", 1.0f}}, true, false},
                          Case{{{"off", 1.0f}}, false, true}})
    {
        SCOPED_TRACE(made);
        ovTest::StreamlinedPrototype prototype;
        const std::string name = "machine" + std::to_string(made++);
        prototype.m_name = name.c_str();
        prototype.m_keys = {{"OffEvent", "PowerDown"}};
        prototype.m_clips = c.clips;
        AddPrototype(prototype);
        LoopAnim& machine = Make<LoopAnim>("animloopplay", name.c_str());
        ASSERT_EQ(machine.m_onController != nullptr, c.on);
        ASSERT_EQ(machine.m_offController != nullptr, c.off);
        Step(45);
        if (c.on)
        {
            EXPECT_TRUE(machine.m_onController->IsPlaying());
            EXPECT_EQ(machine.m_onController->GetPlaybackType(), bkAnimationPlaybackType::loop);
        }
        if (c.off)
        {
            EXPECT_FALSE(machine.m_offController->IsPlaying());
        }
        Fire("PowerDown");
        Step(45);
        if (c.on)
        {
            EXPECT_FALSE(machine.m_onController->IsPlaying());
        }
        if (c.off)
        {
            EXPECT_EQ(machine.m_offController->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
            EXPECT_EQ(machine.m_offController->GetTime(), 1.0f);
        }
        m_scene->DestroyAllObjects();
    }
}

TEST_F(ovLoopAnimAndDestructibleTest, TheBarrierNumberNamesAGroupOfLevelFaces)
{
    struct Case
    {
        const char* number;
        uint32_t mask;
    };
    for (const Case& c : {Case{"1", 0x4000}, Case{"2", 0x8000}, Case{"3", 0x1000}, Case{"4", 0x2000},
                          Case{"0", 0}, Case{"5", 0}, Case{"", 0}, Case{"3x", 0x1000}, Case{"-1", 0}})
    {
        Geometry& geometry = MakeGeometry(0, c.number);
        EXPECT_EQ(geometry.m_geometryGroupMask, c.mask) << c.number;
        Fire("Break");
        EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, m_savedMask | c.mask) << c.number;
        m_scene->DestroyAllObjects();
        EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, m_savedMask);
    }
}

TEST_F(ovLoopAnimAndDestructibleTest, WithoutAlternativesTheBreakHidesAndSmokesButMakesNoPieces)
{
    Geometry& geometry = MakeGeometry(-1, "3");
    EXPECT_EQ(Smokes(), 0);
    Fire("Break");
    EXPECT_TRUE(geometry.m_destroyed);
    EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask & 0x1000u, 0x1000u);
    EXPECT_EQ(Smokes(), 1);
    EXPECT_EQ(ActiveObjects(), 0);
}

TEST_F(ovLoopAnimAndDestructibleTest, PiecesComeFromFreeSlotsOnlyAndInChildOrder)
{
    Geometry& geometry = MakeGeometry(6);
    // All but two of the reserved slots taken.
    const int capacity = m_scene->ObjectCapacity();
    for (int i = 0; i < capacity - 2; ++i)
        ASSERT_NE(m_scene->CreateObject(false), nullptr);
    Fire("Break");
    EXPECT_EQ(ActiveObjects(), capacity);
    EXPECT_EQ(m_scene->ObjectCapacity(), capacity);
    const spSceneNode* broken = m_scene->Prototype(geometry.m_prototypeIndex)->m_alternativeScenes[0];
    const ovIncidentalObject& first = *m_scene->Object(capacity - 2);
    const ovIncidentalObject& second = *m_scene->Object(capacity - 1);
    EXPECT_EQ(first.m_sceneNode, broken->GetChild(0));
    EXPECT_EQ(second.m_sceneNode, broken->GetChild(1));
    // The first child is lifted by 2; the second has no transform and stands at the object.
    EXPECT_EQ(ovTest::Text(first.m_transform.GetTranslation()), ovTest::Text(mlVector3D(5, 0, 2)));
    EXPECT_EQ(ovTest::Text(second.m_transform.GetTranslation()), ovTest::Text(mlVector3D(5, 0, 0)));
    EXPECT_EQ(first.m_visibility, 1);
    EXPECT_EQ(first.m_cullerIndex, m_scene->LogicSet().FindCuller("Normal"));
    EXPECT_EQ(first.m_body.GetMaximumVelocity(), 100.0f);
    // Launched upwards by the lift force at least.
    EXPECT_GT(first.m_body.GetVelocity().z, 0.0f);
}

TEST_F(ovLoopAnimAndDestructibleTest, AboutThreeInTenPiecesAreSkeetersExactlyAsTheSequenceDraws)
{
    Geometry& geometry = MakeGeometry(40);
    const uint32_t seed = 1234;
    shRandom::GetInstance()->Seed(seed);
    // The draws: the broken scene, then per piece the kind, three of force and three of point.
    shRandomGenerator replay(seed);
    replay.Get();
    std::vector<bool> skeeter;
    for (int i = 0; i < 40; ++i)
    {
        skeeter.push_back(static_cast<float>(replay.Get()) * (1.0f / 65535.0f) < 0.3f);
        for (int k = 0; k < 6; ++k)
            replay.Get();
    }
    Fire("Break");
    ASSERT_TRUE(geometry.m_destroyed);
    const int skeeterLogic = m_scene->LogicSet().FindUpdater("TimedSkeeter");
    const int gibLogic = m_scene->LogicSet().FindUpdater("Gib");
    int skeeters = 0;
    for (int i = 0; i < 40; ++i)
    {
        const ovIncidentalObject& piece = *m_scene->Object(i);
        EXPECT_EQ(piece.m_updaterIndex, skeeter[i] ? skeeterLogic : gibLogic) << i;
        // Neither kind gets a collision logic.
        EXPECT_EQ(piece.m_reactorIndex[ovIncidentalEvent_Collision], -1) << i;
        skeeters += skeeter[i] ? 1 : 0;
    }
    EXPECT_GE(skeeters, 6);
    EXPECT_LE(skeeters, 18);
    EXPECT_EQ(shRandom::GetInstance()->GetIntegerBelow(65536), replay.Get());
}

TEST_F(ovLoopAnimAndDestructibleTest, TheEventAgainMakesMorePiecesAndTheObjectIsNoLongerDrawn)
{
    Geometry& geometry = MakeGeometry(3, "4");
    Fire("Break");
    EXPECT_EQ(ActiveObjects(), 3);
    Fire("Break");
    EXPECT_EQ(ActiveObjects(), 6);
    EXPECT_EQ(Smokes(), 2);
    EXPECT_TRUE(geometry.m_destroyed);
    // The pieces fly under their own logics and the object stays in the scene.
    Step(10);
    EXPECT_EQ(m_scene->StreamlinedObjectCount(), 1);
}
