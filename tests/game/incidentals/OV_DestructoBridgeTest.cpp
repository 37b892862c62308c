// The destructo bridge: its pieces numbered from the sixth character of "Bit_" names, each falling as
// building rubble with a puff of ceiling dust, one a step once the summed time passes its random wait,
// weighed by the children left; the pile shown at the end or at once by the early out; a bridge
// without free objects still emptying; a bridge built again showing pieces its rubble hid.

#include "tests/game/support/OV_RecordedBehaviourPools.h"
#include "tests/game/support/OV_StreamlinedBed.h"

#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_DustBurstBehaviours.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace destructoBridgeTest
{

using Bridge = ovIncidentalObjectStreamlined_DestructoBridge;
using E = ovGraphicsEventsManager;

class ovDestructoBridgeTest : public ovTest::StreamlinedBed
{
protected:
    void SetUp() override
    {
        StreamlinedBed::SetUp();
        m_effects.Start<ovParticleEmitterBehaviour_DustFromCeiling2>(E::EventType_DustFromCeiling2, 8);
    }
    void TearDown() override
    {
        m_scene->DestroyAllObjects();
        m_effects.Stop();
        StreamlinedBed::TearDown();
    }

    // A bridge at (10, 0, 0) of a prototype whose children have the names, child i at (i, 0, 2); a
    // name "" is an unnamed child.
    Bridge& MakeBridge(const std::vector<const char*>& names)
    {
        ovIncidentalPrototype prototype;
        m_names.push_back("bridge" + std::to_string(m_names.size()));
        prototype.SetName(m_names.back().c_str());
        prototype.m_scene = new spSceneNode;
        for (size_t i = 0; i < names.size(); ++i)
        {
            auto* child = new spSceneNode;
            child->SetName(names[i]);
            child->SetPosition(mlVector3D(static_cast<float>(i), 0, 2));
            child->SetParent(prototype.m_scene, spSceneNode::c_last);
        }
        m_scene->Prototypes().Add(prototype);
        return Make<Bridge>("destructobridge", m_names.back().c_str(), mlVector3D(10, 0, 0));
    }
    static std::vector<std::string> Order(const Bridge& bridge)
    {
        std::vector<std::string> names;
        for (const Bridge::BridgeNodeStruct& bit : bridge.m_bits)
            names.push_back(bit.m_node->GetName());
        return names;
    }
    static int Dusts() { return static_cast<int>(ovTest::StartedBehaviours(E::EventType_DustFromCeiling2).size()); }
    // The active objects, in slot order.
    std::vector<const ovIncidentalObject*> Rubble() const
    {
        std::vector<const ovIncidentalObject*> rubble;
        for (int i = 0; i < m_scene->ObjectCount(); ++i)
            if (m_scene->Object(i)->IsActive())
                rubble.push_back(m_scene->Object(i));
        return rubble;
    }

    ovTest::RecordedEffects m_effects;
    std::vector<std::string> m_names;
};


TEST_F(ovDestructoBridgeTest, PiecesAreNumberedFromTheSixthCharacterAndOnlyBitNamesArePieces)
{
    const struct
    {
        std::vector<const char*> names;
        std::vector<std::string> order;
    } cases[] = {
        // "Bit_10" is piece 0, so it falls first.
        {{"Bit_02", "Bit_10", "Bit_01"}, {"Bit_10", "Bit_01", "Bit_02"}},
        // Case matters, and a name of four characters is piece 0.
        {{"bit_01", "Bit_", "Bits_1", "Bit_x7", "", "BridgePile"}, {"Bit_", "Bit_x7"}},
    };
    for (const auto& c : cases)
    {
        Bridge& bridge = MakeBridge(c.names);
        EXPECT_EQ(Order(bridge), c.order);
        EXPECT_EQ(bridge.m_remainingCount, static_cast<int>(c.names.size()));
    }
    EXPECT_EQ(MakeBridge({"Bit_01", "Bit_02", "Bit_10"}).m_bits[0].m_order, 0);
}

TEST_F(ovDestructoBridgeTest, PiecesFallOneAStepFromTheWaitOnAsRubbleWeighedByTheChildrenLeft)
{
    // 8 children, 5 of them pieces; the pile hidden until the collapse is over.
    Bridge& bridge = MakeBridge({"Bit_05", "x", "Bit_01", "BridgePile", "Bit_03", "y", "Bit_02", "Bit_04"});
    ASSERT_NE(bridge.m_pileNode, nullptr);
    EXPECT_FALSE(bridge.m_pileNode->HasAttribute(0x2));
    Step(10);
    EXPECT_EQ(bridge.FallenCount(), 0);

    const uint32_t seed = 777;
    shRandom::GetInstance()->Seed(seed);
    shRandomGenerator replay(seed);
    Fire("DestroyBridge");
    std::vector<int> fellAt;
    float timer = 0.0f;
    bool destroying = true;
    for (int step = 1; step <= 12; ++step)
    {
        const int before = bridge.FallenCount();
        Step();
        bool falls = false;
        // While collapsing: the wait's draw, then, for a fall, three of force and three of spin.
        if (destroying)
        {
            timer += c_step;
            const float wait = 0.03f + 0.04f * static_cast<float>(replay.Get()) * (1.0f / 65535.0f);
            falls = timer > wait && before < 5;
            if (falls)
            {
                for (int k = 0; k < 6; ++k)
                    replay.Get();
                fellAt.push_back(step);
            }
            // Past 0.07 s of summed time every step drops one.
            EXPECT_TRUE(falls || !(timer > 0.07f && before < 5)) << step;
            destroying = !(timer > wait && before == 5);
        }
        EXPECT_EQ(bridge.FallenCount() - before, falls ? 1 : 0) << step;
        EXPECT_EQ(bridge.m_destroying, destroying) << step;
    }
    ASSERT_EQ(fellAt.size(), 5u);
    EXPECT_LE(fellAt.front(), 3);
    EXPECT_EQ(fellAt.back() - fellAt.front(), 4);
    EXPECT_EQ(shRandom::GetInstance()->GetIntegerBelow(65536), replay.Get());

    const std::vector<const ovIncidentalObject*> rubble = Rubble();
    ASSERT_EQ(rubble.size(), 5u);
    const float masses[] = {15.0f, 120.0f / 7.0f, 20.0f, 24.0f, 30.0f};
    const char* order[] = {"Bit_01", "Bit_02", "Bit_03", "Bit_04", "Bit_05"};
    ovIncidentalLogicSet& logics = m_scene->LogicSet();
    for (int i = 0; i < 5; ++i)
    {
        const ovIncidentalObject& piece = *rubble[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(piece.m_body.GetMass(), masses[i]) << i;
        EXPECT_STREQ(piece.m_sceneNode->GetName(), order[i]);
        EXPECT_EQ(piece.m_updaterIndex, logics.FindUpdater("BuildingRubble"));
        EXPECT_EQ(piece.m_reactorIndex[ovIncidentalEvent_Collision],
                  logics.FindReactor(ovIncidentalEvent_Collision, "BuildingRubble"));
        EXPECT_EQ(piece.m_cullerIndex, logics.FindCuller("Normal"));
    }
    // Bit_01 is child 2: it left from (12, 0, 2), pushed up by 15 to 23 against its weight.
    EXPECT_NEAR(rubble[0]->m_transform.GetTranslation().x, 12.0f, 0.5f);
    EXPECT_EQ(Dusts(), 5);
    for (ovParticleEmitterBehaviour* dust : ovTest::StartedBehaviours(E::EventType_DustFromCeiling2))
        EXPECT_FLOAT_EQ(dust->GetStem()->GetPosition().z, 2.0f);
    // The step after the last fall ends the collapse and shows the pile.
    EXPECT_FALSE(bridge.m_destroying);
    EXPECT_TRUE(bridge.PileShown());
    EXPECT_TRUE(bridge.m_pileNode->HasAttribute(0x2));
    // Another "DestroyBridge" drops nothing.
    Fire("DestroyBridge");
    Step(5);
    EXPECT_EQ(Rubble().size(), 5u);
    EXPECT_EQ(Dusts(), 5);
}

TEST_F(ovDestructoBridgeTest, TheEarlyOutDropsEveryPieceWithoutRubbleAndShowsThePile)
{
    Bridge& bridge = MakeBridge({"Bit_01", "Bit_02", "BridgePile", "Bit_03"});
    Fire("DestroyBridgeEarlyOut");
    EXPECT_EQ(bridge.FallenCount(), 3);
    EXPECT_TRUE(bridge.m_pileNode->HasAttribute(0x2));
    Fire("DestroyBridge");
    Step(10);
    EXPECT_EQ(ActiveObjects(), 0);
    EXPECT_EQ(Dusts(), 0);
    EXPECT_FALSE(bridge.m_destroying);
}

TEST_F(ovDestructoBridgeTest, WithoutFreeObjectsTheBridgeStillEmptiesOneAStep)
{
    Bridge& bridge = MakeBridge({"Bit_01", "Bit_02", "Bit_03", "BridgePile"});
    const int capacity = m_scene->ObjectCapacity();
    for (int i = 0; i < capacity; ++i)
        ASSERT_NE(m_scene->CreateObject(false), nullptr);
    Fire("DestroyBridge");
    Step(3);
    const int first = bridge.FallenCount();
    EXPECT_GE(first, 1);
    Step();
    EXPECT_EQ(bridge.FallenCount(), std::min(first + 1, 3));
    Step(3);
    EXPECT_EQ(bridge.FallenCount(), 3);
    EXPECT_EQ(bridge.m_remainingCount, 1);
    EXPECT_EQ(ActiveObjects(), capacity);
    EXPECT_EQ(Dusts(), 0);
    EXPECT_TRUE(bridge.PileShown());
}

TEST_F(ovDestructoBridgeTest, ABridgeBuiltAgainShowsThePiecesItsLandedRubbleHid)
{
    MakeBridge({"Bit_01", "Bit_02"});
    const std::string name = m_names.back();
    Fire("DestroyBridge");
    // The rubble falls for 40 steps, then hides its node (the prototype's piece).
    Step(50);
    spSceneNode* piece = m_scene->Prototype(m_scene->PrototypeIndex(name.c_str()))->m_scene->GetFirstChild();
    EXPECT_FALSE(piece->HasAttribute(0x2));
    m_scene->DestroyAllObjects();
    Bridge& again = Make<Bridge>("destructobridge", name.c_str(), mlVector3D(10, 0, 0));
    EXPECT_EQ(again.FallenCount(), 0);
    EXPECT_TRUE(piece->HasAttribute(0x2));
    EXPECT_TRUE(piece->GetNextSibling()->HasAttribute(0x2));
}

TEST_F(ovDestructoBridgeTest, WithoutAPrototypeTheEventsOnlySetFlags)
{
    Bridge& bridge = Make<Bridge>("destructobridge", nullptr);
    Fire("DestroyBridge");
    Step(5);
    EXPECT_FALSE(bridge.m_destroying);
    Fire("DestroyBridgeEarlyOut");
    EXPECT_EQ(bridge.PieceCount(), 0);
    EXPECT_FALSE(bridge.PileShown());
    EXPECT_EQ(ActiveObjects(), 0);
}

} // namespace destructoBridgeTest
