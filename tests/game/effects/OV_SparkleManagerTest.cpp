// The sparkle manager with pools of built kinds (blast waves and impact flashes) and generic
// sparkles: lending, stepping, parking and destruction.

#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/effects/OV_GenericExplosionSparkle.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_SparkleGeneric.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_VideoMemory.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using S = ovSparkleBase;

// Gives each test a running manager and a bare node that plays the user's scene node. The tests
// preload pools, request sparkles through the helpers below and look at the manager's state
// between steps.
class ovSparkleManagerTest : public testing::Test
{
protected:
    // Startup answers false while a manager already exists, so this assertion also catches one
    // left running by an earlier test.
    void SetUp() override { ASSERT_TRUE(ovSparkleManager::Startup()); }
    void TearDown() override
    {
        // The manager goes first because lent sparkles may still hang under m_parent. Shutdown
        // detaches them, so deleting the node afterwards meets none of them. The answer is
        // ignored, since a test may already have shut the manager down.
        ovSparkleManager::Shutdown();
        delete m_parent;
    }

    // Dereferences the instance unchecked, so it may be used only between Startup and Shutdown.
    static ovSparkleManager& Manager() { return *ovSparkleManager::GetInstance(); }
    // Position (1, 2, 3) and scale 2 differ from the parked state, so a test can tell that a
    // request really placed the sparkle. Null comes back when nothing can be lent.
    static ovSparkleBase* Request(S::SparkleType type, spSceneNode* parent = nullptr)
    {
        return Manager().RequestSparkle(type, mlVector3D(1, 2, 3), mlQuaternion(0, 0, 0, 1), 2.0f, parent);
    }
    static ovSparkleIdentifier Identifier(const char* directory, const char* name, const char* qualifier = "")
    {
        return ovSparkleIdentifier{directory, name, qualifier};
    }
    // Passes no parent. The lent sparkle stays active until an update ends it, so repeated calls
    // use up the matching ones.
    static ovSparkleGeneric* RequestGeneric(const ovSparkleIdentifier& identifier)
    {
        return Manager().RequestSparkle(identifier, mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, nullptr);
    }

    // Owned by the fixture and deleted in TearDown, after the manager.
    spSceneNode* m_parent = new spSceneNode;
};

} // namespace

TEST_F(ovSparkleManagerTest, StartupTwiceKeepsTheFirstAndShutdownTwiceAnswersFalse)
{
    ovSparkleManager* first = ovSparkleManager::GetInstance();
    ASSERT_NE(first, nullptr);
    // The refused second start must leave the running manager in place, which the pointer
    // comparison below confirms.
    EXPECT_FALSE(ovSparkleManager::Startup());
    EXPECT_EQ(ovSparkleManager::GetInstance(), first);
    EXPECT_TRUE(ovSparkleManager::Shutdown());
    EXPECT_EQ(ovSparkleManager::GetInstance(), nullptr);
    EXPECT_FALSE(ovSparkleManager::Shutdown());
}

TEST_F(ovSparkleManagerTest, PoolsAreBuiltOnceForBuiltKindsWithACountParkedAboveTheOrigin)
{
    struct Case
    {
        int type;
        uint32_t count;
        // The expected size of the whole pool after this row, not the number of sparkles the row
        // adds.
        uint32_t pool;
    };
    // The rows build on each other, so their order matters. Blast waves stay at 3 although 5 are
    // asked for next, while a preload of 0 does not use up the single chance: the following row
    // still builds 2.
    const Case cases[] = {
        {S::SparkleType_BlastWaveSparkle, 3, 3},
        {S::SparkleType_BlastWaveSparkle, 5, 3}, // a second preload is refused
        {S::SparkleType_QuinZidoderImpactSparkle, 0, 0},
        {S::SparkleType_QuinZidoderImpactSparkle, 2, 2},
        {S::SparkleType_GenericExplosionSparkle2, 4, 4}, // over the model "otasiboom"
        {-1, 4, 0},
        {16, 4, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " x " << c.count);
        const auto type = static_cast<S::SparkleType>(c.type);
        // Taken before the preload, so that a refused one can be shown to keep the same objects
        // and not merely the same count. It is null while the kind has no pool, hence the check
        // below.
        const ovSparkleBase* first = Manager().GetSparkle(type, 0);
        Manager().PreloadSparkle(type, c.count);
        EXPECT_EQ(Manager().GetPoolSize(type), c.pool);
        if (first != nullptr)
        {
            EXPECT_EQ(Manager().GetSparkle(type, 0), first);
        }
        // The state of a sparkle waiting to be lent: inactive, without a parent and not enabled,
        // but already tied to its manager.
        for (uint32_t i = 0; i < c.pool; ++i)
        {
            const ovSparkleBase* sparkle = Manager().GetSparkle(type, i);
            EXPECT_FALSE(sparkle->IsActive());
            EXPECT_EQ(sparkle->GetParent(), nullptr);
            EXPECT_FALSE(sparkle->HasAttribute(S::c_enabled));
            EXPECT_EQ(sparkle->GetPosition().z, 0.01f);
            EXPECT_EQ(sparkle->GetManager(), &Manager());
        }
        // A request never builds a sparkle on demand. For the row with count 0 this also shows
        // that a failed request does not block the later preload.
        if (c.pool == 0)
        {
            EXPECT_EQ(Request(type), nullptr);
        }
    }
    // The pools hold objects of the kind's own class, which is what makes the downcasts in the
    // lending test valid.
    EXPECT_EQ(Manager().GetSparkle(S::SparkleType_BlastWaveSparkle, 0)->GetTypeInformation(),
              ovBlastWaveSparkle::GetStaticTypeInformation());
    EXPECT_EQ(Manager().GetSparkle(S::SparkleType_QuinZidoderImpactSparkle, 1)->GetTypeInformation(),
              ovQuinZidoderImpactSparkle::GetStaticTypeInformation());
    EXPECT_EQ(Manager().GetSparkle(S::SparkleType_GenericExplosionSparkle2, 3)->GetTypeInformation(),
              ovGenericExplosionSparkle::GetStaticTypeInformation());
    // Four sparkles over the same model leave a single entry, so the model is shared and not
    // loaded per sparkle.
    ASSERT_EQ(Manager().GetGenericModels().size(), 1u);
    EXPECT_EQ(Manager().GetGenericModels()[0]->GetIdentifier().m_directory, "sparkle");
    EXPECT_EQ(Manager().GetGenericModels()[0]->GetIdentifier().m_name, "otasiboom");
}

TEST_F(ovSparkleManagerTest, RequestsLendTheLowestFreeSparkleAndNeverTakeOverAnActiveOne)
{
    Manager().PreloadSparkle(S::SparkleType_BlastWaveSparkle, 2);
    auto* a = static_cast<ovBlastWaveSparkle*>(Request(S::SparkleType_BlastWaveSparkle, m_parent));
    auto* b = static_cast<ovBlastWaveSparkle*>(Request(S::SparkleType_BlastWaveSparkle, m_parent));
    // Index order decides who is lent: the first request gets 0, the second 1. These are
    // assertions because a and b are dereferenced from here on.
    ASSERT_EQ(a, Manager().GetSparkle(S::SparkleType_BlastWaveSparkle, 0));
    ASSERT_EQ(b, Manager().GetSparkle(S::SparkleType_BlastWaveSparkle, 1));
    // Lent: attached, placed, enabled, updated.
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(a->IsUpdated());
    EXPECT_TRUE(a->HasAttribute(S::c_enabled));
    EXPECT_EQ(a->GetPosition().y, 2.0f);
    EXPECT_EQ(a->GetScale(), 2.0f);

    // The durations are set after lending, so that with steps of 0.05 b ends at 0.1 while a, with
    // 1.0, runs on.
    a->m_duration = 1.0f;
    b->m_duration = 0.1f;
    // Both sparkles are out, so the third request gets null, and a keeps its activity and its
    // parent.
    EXPECT_EQ(Request(S::SparkleType_BlastWaveSparkle), nullptr);
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ(a->GetParent(), m_parent);

    // b's time is up in the second step: switched off and parked at once.
    Manager().Update(0.05f);
    // After one step b has run 0.05 of its 0.1, so it must still be active and drawing.
    EXPECT_TRUE(b->IsActive());
    EXPECT_TRUE(b->HasAttribute(S::c_drawsItself));
    Manager().Update(0.05f);
    EXPECT_FALSE(b->IsActive());
    EXPECT_FALSE(b->IsUpdated());
    EXPECT_EQ(b->GetParent(), nullptr);
    // The time is back at zero on parking, so the next user does not inherit an expired sparkle.
    EXPECT_EQ(b->GetTime(), 0.0f);
    // Two steps of 0.05 add up to 0.1, compared with a tolerance because the sum is rounded.
    EXPECT_NEAR(a->GetTime(), 0.1f, 1e-6f);
    // Index 0 is still active, so the lowest free sparkle is b. It is lent although no parent is
    // given and this test makes no scene tree manager.
    EXPECT_EQ(Request(S::SparkleType_BlastWaveSparkle), b);
}

TEST_F(ovSparkleManagerTest, ANullParentHangsASparkleUnderTheSparklePartitionAParentMakesItTheLastChild)
{
    // The scene's partitions on the recording device, their texture region in a video partition.
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spTest::TestRenderDevice device;
    // The global is saved here and put back at the end, so later tests do not see this test's
    // partition.
    spVideoMemoryPartition* const savedPartition = g_videoMemoryUserPartition;
    auto* partition = new spVideoMemoryPartition(nullptr);
    g_videoMemoryUserPartition = partition;
    device.SetVideoPartition(partition);
    auto* scene = new spScene;
    auto trees = std::make_unique<ovSceneTreeManager>(*scene, false, true);
    Manager().PreloadSparkle(S::SparkleType_QuinZidoderImpactSparkle, 2);

    ovSparkleBase* free = Request(S::SparkleType_QuinZidoderImpactSparkle);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->GetParent(), trees->GetAttachNode(ovManagedNodeType_Sparkle));

    // An existing child makes the order visible: a sparkle put in front would become the first
    // child instead of the next sibling.
    auto* first = new spSceneNode;
    first->SetParent(m_parent);
    ovSparkleBase* child = Request(S::SparkleType_QuinZidoderImpactSparkle, m_parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), m_parent);
    EXPECT_EQ(m_parent->GetFirstChild(), first);
    EXPECT_EQ(first->GetNextSibling(), child);

    // Switched off by its user: detached at once.
    child->SetActive(false);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(first->GetNextSibling(), nullptr);
    EXPECT_FALSE(child->HasAttribute(S::c_enabled));
    // Takes the sparkle out of the scene's partition before the trees and the scene are destroyed.
    // The manager still owns it and deletes it in TearDown.
    free->SetActive(false);
    trees.reset();
    delete scene;
    delete partition;
    g_videoMemoryUserPartition = savedPartition;
    spPerformanceManager::Startup();
    spSceneNodeFactory::Shutdown();
}

TEST_F(ovSparkleManagerTest, GenericRequestsMatchAllThreeStringsWhateverTheirLetterCase)
{
    // Fixes the indices used in the table: the explosion is 0 and the two flares are 1 and 2.
    // Three sparkles share two models, one per identifier.
    Manager().PreloadSparkle(Identifier("sparkle", "carexplosion"), 1);
    Manager().PreloadSparkle(Identifier("weapons/mechautoblaster", "flare", "q"), 2);
    Manager().FinishPreloading();
    ASSERT_EQ(Manager().GetGenericSparkles().size(), 3u);
    ASSERT_EQ(Manager().GetGenericModels().size(), 2u);

    struct Case
    {
        ovSparkleIdentifier identifier;
        int index; // in the generic sparkles, -1 for null
    };
    // Nothing is given back between rows, so each depends on those before it. The two flare rows
    // take 1 and then 2, which leaves null for the third. A matching directory alone, as in the
    // first row, finds nothing.
    const Case cases[] = {
        {Identifier("sparkle", ""), -1},
        {Identifier("", ""), -1},
        {Identifier("SPARKLE", "CarExplosion"), 0},
        {Identifier("sparkle", "carexplosion", "x"), -1},
        {Identifier("weapons/MechAutoBlaster", "FLARE", "Q"), 1},
        {Identifier("weapons/mechautoblaster", "flare", "q"), 2},
        {Identifier("weapons/mechautoblaster", "flare", "q"), -1}, // both active now
        {Identifier("sparkle", "carexplosion"), -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.identifier.m_directory << "/" << c.identifier.m_name);
        ovSparkleGeneric* lent = RequestGeneric(c.identifier);
        EXPECT_EQ(lent, c.index < 0 ? nullptr : Manager().GetGenericSparkles()[static_cast<size_t>(c.index)]);
    }
    // Without a model there is no animation to wait for: a lent generic sparkle ends at its first
    // update and is free again.
    Manager().Update(0.25f);
    for (const ovSparkleGeneric* sparkle : Manager().GetGenericSparkles())
    {
        EXPECT_FALSE(sparkle->IsActive());
        EXPECT_EQ(sparkle->GetParent(), nullptr);
    }
    // The first explosion is lent once more, so ending at the update really returned it to the
    // pool.
    EXPECT_EQ(RequestGeneric(Identifier("sparkle", "carexplosion")), Manager().GetGenericSparkles()[0]);
}

TEST_F(ovSparkleManagerTest, ShutdownSwitchesOffAndDetachesLentSparklesBeforeDeletingThem)
{
    Manager().PreloadSparkle(S::SparkleType_BlastWaveSparkle, 2);
    Manager().PreloadSparkle(S::SparkleType_QuinZidoderImpactSparkle, 1);
    Manager().PreloadSparkle(Identifier("sparkle", "explosion"), 1);
    // Two built kinds and a generic one hang under the same node, so the child count of 3 covers
    // both ways of requesting.
    ASSERT_NE(Request(S::SparkleType_BlastWaveSparkle, m_parent), nullptr);
    ASSERT_NE(Request(S::SparkleType_QuinZidoderImpactSparkle, m_parent), nullptr);
    ASSERT_NE(Manager().RequestSparkle(Identifier("sparkle", "explosion"), mlVector3D(0, 0, 0),
                                       mlQuaternion(1, 0, 0, 0), 1.0f, m_parent),
              nullptr);
    ASSERT_EQ(m_parent->GetChildCount(), 3);
    // Deleting the sparkles without detaching them would leave the node with pointers to freed
    // children.
    EXPECT_TRUE(ovSparkleManager::Shutdown());
    // Nothing of the manager's stays in the user's tree.
    EXPECT_EQ(m_parent->GetChildCount(), 0);
    // A full shutdown leaves nothing that would refuse a new start. TearDown then stops this
    // second manager.
    EXPECT_TRUE(ovSparkleManager::Startup());
}
