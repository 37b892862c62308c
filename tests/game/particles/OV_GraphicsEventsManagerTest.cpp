// The graphics-events manager over an injected table: which ids lend a behaviour, idle and busy
// behaviours of a pool, pools that keep the length they were built with, and the game's own table.

#include "game/particles/OV_GraphicsEventsManager.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_TyreFireBehaviours.h"

#include "render/extras/effects/SP_EffectManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace graphicsEventsManagerTest
{

using E = ovGraphicsEventsManager;

// Counts its instances alive.
class Probe : public ovParticleEmitterBehaviour
{
public:
    Probe() { ++s_alive; }
    ~Probe() override { --s_alive; }
    ovParticleEmitterRequest Request() const override { return {1, 4, ovParticleEmitterType_Standard}; }
    static int s_alive;
};
int Probe::s_alive = 0;

// Every row named and without a builder, but for the smoke puff (6; 5 by the default counts), the
// streamer splash (0; count 0) and id 16, whose builder must never run.
class ovGraphicsEventsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < E::c_eventTypeCount; ++i)
            m_table[i] = E::TableRow{"row", nullptr};
        for (int id : {0, 6, 16})
            m_table[id].m_builder = &ovBuildBehaviourPool<Probe>;
        spxEffectManager::Startup();
        ovDependancyManager::Startup();
        static const ovEmitterStemDistribution c_stems[] = {{4, 8, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        E::Startup(m_table);
    }
    void TearDown() override
    {
        E::Shutdown();
        m_stems.reset();
        ovDependancyManager::Shutdown();
        spxEffectManager::Startup();
        EXPECT_EQ(Probe::s_alive, 0);
    }

    // Lends the id's behaviour a stem.
    ovParticleEmitterBehaviour* Start(E::EventType id)
    {
        ovParticleEmitterBehaviour* behaviour = E::GetBehaviour(id);
        if (behaviour == nullptr)
            return nullptr;
        ovParticleEmitterStem* stem = m_stems->FindStem(behaviour->Request());
        EXPECT_NE(stem, nullptr);
        behaviour->Begin(*stem);
        return behaviour;
    }

    E::TableRow m_table[E::c_eventTypeCount];
    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

} // namespace graphicsEventsManagerTest

using namespace graphicsEventsManagerTest;

TEST_F(ovGraphicsEventsManagerTest, OnlyAnIdInRangeWithABuilderAndACountLendsABehaviour)
{
    const struct
    {
        int id;
        bool lends;
    } cases[] = {
        {6, true},    // a builder and a count of 5
        {16, false},  // never a pool, builder or not
        {-1, false},  // outside the table
        {203, false}, // outside the table
        {0, false},   // a builder but a count of 0
        {19, false},  // a count of 5 but no builder in this table
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(E::GetBehaviour(static_cast<E::EventType>(c.id)) != nullptr, c.lends);
    }
    EXPECT_EQ(E::GetPoolSize(E::EventType_SmokePuff), 5);
    EXPECT_EQ(E::GetPoolSize(E::EventType_None16), 0);
    EXPECT_EQ(Probe::s_alive, 5);
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_SmokePuff), "row");
    EXPECT_EQ(E::s_instance->GetClassName(static_cast<E::EventType>(203)), nullptr);
}

TEST_F(ovGraphicsEventsManagerTest, IdleBehavioursAreLentInPoolOrderAndBusyOnesNever)
{
    // Two asks without a Begin between them give the same instance.
    ovParticleEmitterBehaviour* first = E::GetBehaviour(E::EventType_SmokePuff);
    EXPECT_EQ(E::GetBehaviour(E::EventType_SmokePuff), first);
    ovParticleEmitterBehaviour* busy[5];
    for (ovParticleEmitterBehaviour*& b : busy)
        b = Start(E::EventType_SmokePuff);
    EXPECT_EQ(busy[0], first);
    for (int i = 1; i < 5; ++i)
        EXPECT_NE(busy[i], busy[i - 1]);
    EXPECT_EQ(E::GetBehaviour(E::EventType_SmokePuff), nullptr);

    // Lent again after its End.
    busy[3]->End();
    EXPECT_EQ(E::GetBehaviour(E::EventType_SmokePuff), busy[3]);
    busy[3]->Begin(*m_stems->FindStem(busy[3]->Request()));

    // And after its stem finished: shown, no release, no particle alive.
    ovParticleEmitterStem* stem = busy[1]->GetStem();
    stem->SetDisabled(false);
    stem->EnableRelease(false);
    stem->Update();
    EXPECT_FALSE(busy[1]->CheckActive());
    EXPECT_EQ(E::GetBehaviour(E::EventType_SmokePuff), busy[1]);
}

TEST_F(ovGraphicsEventsManagerTest, ShutdownGivesBusyStemsBack)
{
    Start(E::EventType_SmokePuff);
    Start(E::EventType_SmokePuff);
    int inUse = 0;
    for (int i = 0; i < m_stems->GetStemCount(0); ++i)
        inUse += m_stems->GetStem(0, i)->InUse() ? 1 : 0;
    EXPECT_EQ(inUse, 2);
    E::Shutdown();
    EXPECT_EQ(E::s_instance, nullptr);
    EXPECT_EQ(E::GetBehaviour(E::EventType_SmokePuff), nullptr);
    for (int i = 0; i < m_stems->GetStemCount(0); ++i)
    {
        EXPECT_FALSE(m_stems->GetStem(0, i)->InUse());
        EXPECT_TRUE(m_stems->GetStem(0, i)->IsDisabled());
    }
    EXPECT_EQ(Probe::s_alive, 0);
}

TEST_F(ovGraphicsEventsManagerTest, PoolsKeepTheLengthTheyWereBuiltWithWhenTheCountsGrow)
{
    // A weapon's reservation raises the smoke puff's count from 5 to 10 and the bolt dust's from 0.
    ovDependancyManager::Instance()->ReserveWeaponDependancies(ovWeaponSystem::WeaponType_QuinBolt, 1);
    ASSERT_EQ(ovDependancyManager::Instance()->GetEventEffectCount(E::EventType_SmokePuff), 10);
    EXPECT_EQ(E::GetPoolSize(E::EventType_SmokePuff), 5);
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(Start(E::EventType_SmokePuff), nullptr);
    // The walk stops at the five built, and Shutdown (the fixture's) deletes those five only.
    EXPECT_EQ(E::GetBehaviour(E::EventType_SmokePuff), nullptr);
    EXPECT_EQ(Probe::s_alive, 5);
}

TEST_F(ovGraphicsEventsManagerTest, TheGamesTableNamesEveryClassAndBuildsTheRowsOfThisFamily)
{
    E::Shutdown();
    const E::TableRow* table = E::GetGameTable();
    EXPECT_EQ(table[16].m_className, nullptr);
    EXPECT_EQ(table[16].m_builder, nullptr);
    const struct
    {
        int id;
        const char* name;
    } named[] = {{0, "StreamerSplash"},  {19, "CircleSmoke"},   {46, "TyreFire"},
                 {47, "TyreFireSmoke"}, {48, "TyreFireSmokeBase"}, {95, "TornadoSwirl"},
                 {202, "QueenTentacleImpactInitialExpel"}};
    for (const auto& n : named)
        EXPECT_EQ(std::string(table[n.id].m_className), std::string("ovParticleEmitterBehaviour_") + n.name);
    for (int id = 0; id < E::c_eventTypeCount; ++id)
    {
        if (id != 16)
        {
            EXPECT_EQ(std::strncmp(table[id].m_className, "ovParticleEmitterBehaviour_", 27), 0) << id;
        }
    }

    // The game's pools from the default counts: circle smoke 5, the tyre fire's three 20 each, none of
    // the tornado swirl until something needs it.
    E::Startup();
    EXPECT_EQ(E::GetPoolSize(E::EventType_CircleSmoke), 5);
    for (E::EventType id : {E::EventType_TyreFire, E::EventType_TyreFireSmoke, E::EventType_TyreFireSmokeBase})
        EXPECT_EQ(E::GetPoolSize(id), 20);
    EXPECT_EQ(E::GetPoolSize(E::EventType_TornadoSwirl), 0);
    EXPECT_EQ(E::GetPoolSize(E::EventType_SmokePuff), 5);
    // Rows of the weapon effects and puffs are built; their counts come from the level's weapons.
    for (int id : {2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 24, 25, 26, 27, 28, 29, 30, 31, 34, 35, 36, 50, 51, 52, 53, 54})
        EXPECT_NE(table[id].m_builder, nullptr) << id;
    // So are the sucks, smoulders, sprays, charges, spills and water.
    for (int id : {15, 55, 57, 62, 65, 66, 67, 68, 69, 70, 71, 72, 73, 77, 80, 81, 82, 83, 84, 108, 109, 117})
        EXPECT_NE(table[id].m_builder, nullptr) << id;
    ovParticleEmitterBehaviour* smoke = E::GetBehaviour(E::EventType_CircleSmoke);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->Request().m_wantedCount, 50);
}
