// The destructible portal in a test-written sub-level run by the creature system, over a portal model of
// named nodes and bodies that report their teleport-in: its health, hits, the event once its cycles are
// used up, its destruction without a free explosion, the links it takes with it and its effect nodes.

#include "game/creatures/OV_CreatureDestructiblePortal.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_PlacedLevel.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_DynamicLightingControl.h"

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace destructiblePortalTest
{

using ovTest::TypedPlacement;
using Portal = ovCreatureDestructiblePortal;

constexpr float c_portalStep = 0.125f;

// A pool body that is teleporting in from its teleport-in until the test lets it arrive.
class TeleportingBody : public ovTest::PoolBody
{
public:
    static ovActorBase* Make() { return new TeleportingBody; }
    void TeleportIn(ovTeleportInType type) override
    {
        s_types.push_back(static_cast<int>(type));
        m_teleporting = true;
    }
    bool IsTeleporting() const override { return m_teleporting; }

    bool m_teleporting = false;
    static inline std::vector<int> s_types;
};

class ovCreatureDestructiblePortalTest : public ovTest::PlacedLevel
{
protected:
    void SetUp() override
    {
        PlacedLevel::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        ovActorFactory::RegisterMaker(c_body, &TeleportingBody::Make);
        TeleportingBody::s_types.clear();
        StartPool(4);
        // The portal's model: its effect nodes, and its base two below the root.
        m_prototype = bkTest::MakePrototype("AnimProto_portal");
        spSceneNode* root = m_prototype->GetChild(0);
        for (const char* name : Portal::c_effectNodeNames)
            if (std::string(name) != "grid3")
                bkTest::Node(name, root)->SetAttribute(spSceneNodeAttribute_KeepName, true);
        bkTest::Node("portalbase", root->FindNode("hip"))->SetAttribute(spSceneNodeAttribute_KeepName, true);
        bkAnimationManager::AddPrototype(m_prototype);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_portal");
        m_set->AddAnimationSource(new ovTest::TestClip("active", 2.0f));
    }
    void TearDown() override
    {
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        delete m_set;
        bkAnimationManager::RemovePrototype(m_prototype);
        delete m_prototype;
        spSceneNodeFactory::Shutdown();
        plCollisionManager::Shutdown();
        PlacedLevel::TearDown();
    }

    // A portal of ID 1 over the links 2 and 3 (with bodies), spawning "s" for the cycles, with its health.
    void StartPortal(const std::string& list, int cycles, const std::string& health = "5")
    {
        StartLevel({TypedPlacement{1,
                                   "CreatureDestructiblePortal",
                                   "ovCreaturePortal",
                                   true,
                                   {{"SpawnList", "\"" + list + "\""},
                                    {"CreaturesToSpawn", "2 2 3"},
                                    {"NumberOfCycles", std::to_string(cycles)},
                                    {"EventWhenAllDead", "\"PortalDone\""},
                                    {"Health", health}}},
                    Linked(2, false, c_body), Linked(3, false, c_body)});
        m_events.Watch("PortalDone");
        ASSERT_TRUE(ThePortal()->IsAlive());
    }
    static Portal* ThePortal() { return Find<ovCreatureDestructiblePortal>(1); }
    static void Shoot(float points)
    {
        ovTest::FixedDamage damage(points, nullptr);
        plxCollisionNode::ObjectCollisionData shot{};
        shot.m_otherType = 8;
        shot.m_otherUserData = &damage;
        ThePortal()->HandleObjectCollision(&shot);
    }
    static TeleportingBody* Body(int id) { return static_cast<TeleportingBody*>(Find(id)->GetActor()); }
    static bool BoxDisabled() { return static_cast<plxCollisionNode*>(ThePortal()->GetCollisionNode())->IsDisabled(); }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

TEST_F(ovCreatureDestructiblePortalTest, HealthIsScaledByTheLevelsCreatureHealthMultiplier)
{
    // Sub-level 7 lies in a level whose creature-health multiplier the test sets.
    const ovMetaGameLevel level = ovMetaGameTransientData::GetWholeLevel();
    ASSERT_GE(level, 0);
    const float saved = ovMetaGameTransientData::GetLevelDifficultyMultiplier(level, ovMetaGameDifficultyMultiplierType_CreatureHealth);
    const struct
    {
        const char* health;
        float multiplier;
        float expected;
    } cases[] = {{"5", 1.0f, 5.0f}, {"8", 1.5f, 12.0f}, {"2", 0.5f, 1.0f}};
    for (const auto& c : cases)
    {
        ovMetaGameTransientData::SetLevelDifficultyMultiplier(level, ovMetaGameDifficultyMultiplierType_CreatureHealth,
                                                              c.multiplier);
        StartPortal("s", 1, c.health);
        EXPECT_EQ(ThePortal()->GetHealth(), c.expected) << c.health;
        EXPECT_EQ(ThePortal()->GetCurrentHealth(), 1.0f);
        EXPECT_EQ(ThePortal()->GetTargetPositionCount(), 1);
        mlVector3D target;
        EXPECT_TRUE(ThePortal()->GetTargetPosition(5, target));
        EXPECT_NEAR(target.z, 0.14f, 1e-6f);
        ovEvent::UnwaitEvent(&m_events);
        ovCreatureSystem::Shutdown();
    }
    ovMetaGameTransientData::SetLevelDifficultyMultiplier(level, ovMetaGameDifficultyMultiplierType_CreatureHealth, saved);
}

TEST_F(ovCreatureDestructiblePortalTest, AHitLeavingExactlyNothingLeavesItStandingAndTheNextDestroysIt)
{
    StartPortal("s", 1, "2");
    EXPECT_FALSE(BoxDisabled());
    Shoot(2.0f);
    EXPECT_EQ(ThePortal()->GetHealth(), 0.0f);
    EXPECT_TRUE(ThePortal()->ValidTarget());
    EXPECT_FALSE(ThePortal()->IsInDeathMode());
    // Only a player shot with a damage model counts.
    plxCollisionNode::ObjectCollisionData other{};
    other.m_otherType = 4;
    ThePortal()->HandleObjectCollision(&other);
    EXPECT_EQ(ThePortal()->GetHealth(), 0.0f);
    Shoot(0.5f);
    EXPECT_FALSE(ThePortal()->ValidTarget());
    EXPECT_TRUE(ThePortal()->IsInDeathMode());
    EXPECT_TRUE(BoxDisabled());
    // No explosion was free: the death mode goes on at once.
    EXPECT_EQ(ThePortal()->GetExplosion(), nullptr);
}

TEST_F(ovCreatureDestructiblePortalTest, UsedUpCyclesFireTheEventEveryStepDestructionOnceMoreThenNever)
{
    StartPortal("s", 1);
    // The second step spawns link 2; it arrives and dies, which uses the one cycle up.
    Step(2);
    ASSERT_TRUE(Alive(2));
    Body(2)->m_teleporting = false;
    Kill(2);
    // A step back to spawning, then the event at every step.
    for (int step = 1; step <= 6; ++step)
    {
        Step(1);
        EXPECT_EQ(m_events.Count("PortalDone"), step - 1) << step;
        EXPECT_TRUE(ThePortal()->IsAlive());
        EXPECT_TRUE(ThePortal()->ValidTarget());
    }
    Shoot(10.0f);
    Step(1);
    EXPECT_EQ(m_events.Count("PortalDone"), 6);
    EXPECT_TRUE(ThePortal()->IsAlive());
    Step(1);
    EXPECT_FALSE(Alive(1));
    Step(4);
    EXPECT_EQ(m_events.Count("PortalDone"), 6);
}

TEST_F(ovCreatureDestructiblePortalTest, ALinkStillTeleportingDiesWithThePortalOneArrivedIsWaitedFor)
{
    StartPortal("ss", 1);
    for (int step = 0; step < 10 && !(Alive(2) && Alive(3)); ++step)
        Step(1);
    ASSERT_TRUE(Alive(2));
    ASSERT_TRUE(Alive(3));
    // Every spawn of a portal teleports in with type 3.
    EXPECT_EQ(TeleportingBody::s_types, (std::vector<int>{3, 3}));
    TeleportingBody* arrived = Body(2);
    TeleportingBody* arriving = Body(3);
    arrived->m_teleporting = false;
    const int uninitialised = arriving->m_uninitialised;
    Shoot(10.0f);
    EXPECT_TRUE(Alive(2));
    EXPECT_FALSE(Alive(3));
    EXPECT_GT(arriving->m_uninitialised, uninitialised);
    Step(3);
    EXPECT_EQ(m_events.Count("PortalDone"), 1);
    EXPECT_TRUE(Alive(1));
    Kill(2);
    Step(1);
    EXPECT_FALSE(Alive(1));
}

TEST_F(ovCreatureDestructiblePortalTest, EffectNodesShowAfterOpeningAndHideForEachSpawn)
{
    StartPortal("s", 1);
    Portal* portal = ThePortal();
    // In play the nodes are due 0.1 s later, the "active" animation looping.
    ASSERT_NE(portal->GetActiveController(), nullptr);
    EXPECT_TRUE(portal->GetActiveController()->IsPlaying());
    EXPECT_EQ(portal->GetActiveController()->GetPlaybackType(), bkAnimationPlaybackType::loop);
    EXPECT_FALSE(portal->AreEffectNodesShown());
    EXPECT_NEAR(portal->GetEffectTimer(), 0.1f, 1e-6f);
    Step(1);
    EXPECT_TRUE(portal->AreEffectNodesShown());
    // The second step spawns: hidden for 2.25 s, 18 steps, shown at the step after.
    Step(1);
    EXPECT_FALSE(portal->AreEffectNodesShown());
    EXPECT_NEAR(portal->GetEffectTimer(), 2.25f - c_portalStep, 1e-5f);
    Step(17);
    EXPECT_FALSE(portal->AreEffectNodesShown());
    Step(1);
    EXPECT_TRUE(portal->AreEffectNodesShown());
    EXPECT_EQ(portal->GetEffectTimer(), Portal::c_idleTimer);
    // The base hangs under a lighting switcher.
    spSceneNode* base = portal->GetModel()->FindNode("portalbase");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(base->GetParent()->GetParent(), nullptr);
    EXPECT_TRUE(base->GetParent()->GetParent()->GetTypeInformation() ==
                ovDynamicLightingDomainSwitcher::GetStaticTypeInformation());
    // Out of play: hidden, the animation stopped, no box.
    portal->SetStatus(ovCreatureBase::StatusDead, false);
    EXPECT_FALSE(portal->AreEffectNodesShown());
    EXPECT_FALSE(portal->GetActiveController()->IsPlaying());
    EXPECT_TRUE(BoxDisabled());
}

} // namespace destructiblePortalTest
