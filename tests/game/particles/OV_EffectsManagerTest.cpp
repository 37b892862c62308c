// The effects manager over a scene with its partitions: what each start-up phase makes and hangs under
// Effects, in which order, the shutdown with and without the second phase, the profiler blocks of its
// update and of the world-space group's cull and draw.

#include "game/particles/OV_EffectsManager.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/effects/OV_FrameControls.h"
#include "game/effects/OV_Sprite.h"
#include "game/incidentals/OV_StaticSceneReaction.h"
#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/player/OV_AfterImageArchive.h"

#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_VideoMemory.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_ParticleEmitter.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/SH_GameConfig.h"
#include "shell/UT_ExecutionProfiler.h"

#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace effectsManagerTest
{

// One log for all the recording classes, so that it shows the order of calls across different
// objects. It outlives a test, which is why SetUp clears it.
std::vector<std::string> g_calls;

class RecordingEffect : public spxEffectBase
{
public:
    void Render(const mlMatrix3x4&) override { g_calls.push_back("render"); }
    // Does not pass the call on to the base class; the entry in the log is its whole effect.
    void Cull() override { g_calls.push_back("cull"); }
};

// Stands in for a light behaviour to show when the lighting control is updated. Its colour and
// factor are constants, so Update has nothing to work out.
class RecordingAmbience : public ovDynamicLightAmbienceBehaviour
{
public:
    void Update() override { g_calls.push_back("lighting"); }
    const spColor& GetColor() const override { return m_colour; }
    float GetFactor() const override { return 1.0f; }
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class ovEffectsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        spSceneNodeFactory::Startup();
        spxEffectManager::Startup();
        ovMetaGameTransientData::Startup();
        // The sub-level has to be set before phase one runs, because the particle stems made there
        // depend on it; the counts of 116 and 117 below hold for 30.
        ovMetaGameTransientData::SetSubLevel(30);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 25.0f);
        // The partitions' texture regions take room from a video partition of their own.
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_partition;
        // Made last: the node factory has been started and the video partition is in the global by
        // now.
        m_trees = std::make_unique<ovSceneTreeManager>(m_scene, false, false);
    }
    void TearDown() override
    {
        // The trees go first, while the partition their regions took room from still exists. The
        // global is then set back before the partition is deleted, so it never points at freed
        // memory.
        m_trees.reset();
        g_videoMemoryUserPartition = m_savedPartition;
        delete m_partition;
        ovGame::SetStepTime(m_savedStep);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovMetaGameTransientData::Shutdown();
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
    }

    // The nodes under Effects in the order they were attached (each attached node goes first).
    std::vector<spSceneNode*> EffectsChildren() const
    {
        // The sibling list runs from the newest node to the oldest. After attaching A, B and C it
        // reads C, B, A, and putting each one at the front of the vector turns it back into A, B,
        // C.
        std::vector<spSceneNode*> children;
        for (spSceneNode* node = m_trees->GetAttachNode(ovManagedNodeType_Effects)->GetFirstChild(); node != nullptr;
             node = node->GetNextSibling())
            children.insert(children.begin(), node);
        return children;
    }

    shGameConfig m_config;
    spScene m_scene;
    std::unique_ptr<ovSceneTreeManager> m_trees;
    float m_savedStep = 0.0f;
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
};

} // namespace effectsManagerTest

using namespace effectsManagerTest;

TEST_F(ovEffectsManagerTest, EachPhaseMakesItsObjectsAndHangsFourUnderEffectsInOrder)
{
    ovEffectsManager manager;
    // There is no group until phase one has run; the constructor makes none.
    EXPECT_EQ(manager.GetWorldSpaceEffectGroup(), nullptr);
    manager.StartupPhaseOne();
    // Phase one copies the game's step time to the effects, here the 1/25 set in SetUp.
    EXPECT_EQ(spxEffectBase::s_timeStep, ovGame::GetStepTime());
    ASSERT_NE(manager.GetWorldSpaceEffectGroup(), nullptr);
    EXPECT_EQ(ovWorldSpaceEffectGroup::s_instance, manager.GetWorldSpaceEffectGroup());
    EXPECT_TRUE(manager.GetWorldSpaceEffectGroup()->IsRootLevel());
    EXPECT_NE(manager.GetWorldSpaceEffectGroup()->GetRenderBehaviour(), nullptr);
    EXPECT_NE(manager.GetDynamicLightingControl(), nullptr);
    EXPECT_NE(manager.GetRenderStateBlockArchive(), nullptr);
    ASSERT_NE(manager.GetSpriteArchive(), nullptr);
    EXPECT_EQ(ovSpriteArchive::GetInstance(), manager.GetSpriteArchive());
    EXPECT_EQ(manager.GetSpriteArchive()->GetCount(), 200);
    EXPECT_NE(manager.GetAfterImageArchive(), nullptr);
    // The after-image archive's two flashes and four frame controls hang under the after-image partition.
    int controls = 0;
    for (spSceneNode* node = m_trees->GetAttachNode(ovManagedNodeType_AfterImage)->GetFirstChild(); node != nullptr;
         node = node->GetNextSibling())
        ++controls;
    // Two flashes and four frame controls make 6. They hang under a partition of their own, which
    // is why none of them appears in the Effects children below.
    EXPECT_EQ(controls, 6);
    ASSERT_NE(ovAfterImageArchive_FindEffect<ovCommonFrameDistortionControl>(), nullptr);
    EXPECT_EQ(ovAfterImageArchive_FindEffect<ovCommonFrameDistortionControl>()->GetParent(),
              m_trees->GetAttachNode(ovManagedNodeType_AfterImage));
    EXPECT_NE(manager.GetVolumeQueryControl(), nullptr);
    // These two belong to phase two and must still be null after phase one.
    EXPECT_EQ(manager.GetScheduledObjectArchive(), nullptr);
    EXPECT_EQ(manager.GetMaterialAttachmentArchive(), nullptr);
    // The order in this list is the order of attaching, so the comparison fails if phase one hangs
    // the same three nodes in another order.
    const std::vector<spSceneNode*> phaseOne = {manager.GetWorldSpaceEffectGroup(), manager.GetDeferredRenderControl(),
                                                manager.GetStaticSceneReaction()};
    EXPECT_EQ(EffectsChildren(), phaseOne);
    // The stems of sub-level 30, every one in the group and nothing else.
    ovParticleGroupArchive* stems = manager.GetParticleGroupArchive();
    ASSERT_NE(stems, nullptr);
    EXPECT_EQ(ovParticleGroupArchive::s_instance, stems);
    // With 116 effects the last index is 115. Checking the stems at both ends shows that they were
    // added in archive order, from (0, 0) to (6, 9).
    EXPECT_EQ(manager.GetWorldSpaceEffectGroup()->GetEffectCount(), 116);
    EXPECT_EQ(manager.GetWorldSpaceEffectGroup()->GetEffect(0), stems->GetStem(0, 0));
    EXPECT_EQ(manager.GetWorldSpaceEffectGroup()->GetEffect(115), stems->GetStem(6, 9));

    // The sprites came after the group: a begun sprite is drawn by it, after the stems.
    ovSpriteBehaviour behaviour;
    // The behaviour is a local of the test and outlives the manager's shutdown, so it also serves
    // to check further down that the shutdown takes its sprite away.
    behaviour.Begin(*manager.GetSpriteArchive()->CaptureSprite());
    // The 116 stems and the one begun sprite; the other captured or free sprites of the 200 do not
    // count until they are begun.
    EXPECT_EQ(manager.GetWorldSpaceEffectGroup()->GetEffectCount(), 117);

    manager.StartupPhaseTwo();
    ASSERT_NE(manager.GetScheduledObjectArchive(), nullptr);
    EXPECT_EQ(manager.GetScheduledObjectArchive()->GetSetCount(), 22);
    ASSERT_NE(manager.GetMaterialAttachmentArchive(), nullptr);
    // The attachment sets are the scheduled archive's floating objects: it came first.
    EXPECT_GE(manager.GetScheduledObjectArchive()->GetFloatingObjectCount(), 4);
    // Phase two adds one node under Effects, after the three of phase one. The material attachment
    // archive exists by now too, but does not hang there.
    std::vector<spSceneNode*> both = phaseOne;
    both.push_back(manager.GetScheduledObjectArchive());
    EXPECT_EQ(EffectsChildren(), both);

    manager.Shutdown();
    // The sprite archive is gone, so a behaviour that still held its sprite would be left with a
    // dangling pointer.
    EXPECT_EQ(behaviour.GetSprite(), nullptr);
    EXPECT_EQ(ovWorldSpaceEffectGroup::s_instance, nullptr);
    EXPECT_EQ(ovParticleGroupArchive::s_instance, nullptr);
    EXPECT_EQ(manager.GetParticleGroupArchive(), nullptr);
    EXPECT_EQ(ovSpriteArchive::GetInstance(), nullptr);
    EXPECT_EQ(ovScheduledObjectArchive::GetInstance(), nullptr);
    EXPECT_EQ(ovMaterialAttachmentArchive::GetInstance(), nullptr);
    EXPECT_EQ(ovDeferredRenderControl::GetInstance(), nullptr);
    EXPECT_EQ(manager.GetStaticSceneReaction(), nullptr);
    EXPECT_EQ(manager.GetVolumeQueryControl(), nullptr);
    // The manager has to take its nodes out of both partitions itself, as the scene trees live on
    // until TearDown.
    EXPECT_TRUE(EffectsChildren().empty());
    EXPECT_EQ(m_trees->GetAttachNode(ovManagedNodeType_AfterImage)->GetFirstChild(), nullptr);
    EXPECT_EQ(ovAfterImageArchive_FindEffect<ovFrameCombineControl>(), nullptr);
}

TEST_F(ovEffectsManagerTest, AShutdownWithoutThePhaseTwoTakesDownPhaseOne)
{
    ovEffectsManager manager;
    manager.StartupPhaseOne();
    // The scheduled object and material attachment archives were never made here, so the shutdown
    // has to cope with their null pointers.
    manager.Shutdown();
    EXPECT_EQ(manager.GetWorldSpaceEffectGroup(), nullptr);
    EXPECT_EQ(manager.GetSpriteArchive(), nullptr);
    EXPECT_EQ(manager.GetDynamicLightingControl(), nullptr);
    EXPECT_EQ(ovScheduledObjectArchive::GetInstance(), nullptr);
    EXPECT_TRUE(EffectsChildren().empty());
    // Twice is harmless.
    manager.Shutdown();
}

TEST_F(ovEffectsManagerTest, TheProfilerBlocksSkipTheLightingTheGroupsDrawAndItsCull)
{
    // The device is declared before the manager, so it is still there when the manager is
    // destroyed.
    spTest::TestRenderDevice device;
    ovEffectsManager manager;
    manager.StartupPhaseOne();
    // The test keeps no pointer to the behaviour or to the effect added next; both are handed over
    // to the objects that use them.
    manager.GetDynamicLightingControl()->AttachBehaviour(1, *new RecordingAmbience);
    // The group also holds the stems from phase one. They are culled and drawn as well but write
    // nothing to the log, so its cull and render entries come from this effect alone.
    manager.GetWorldSpaceEffectGroup()->AddEffect(new RecordingEffect);

    spCamera camera;
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spDisplayListPerNode list{8};
    spDisplayList* lists[1] = {&list};
    // Culling reads the current traversal info, so the test builds one by hand from a viewport, a
    // camera and a display list, and gives it an identity matrix to start from.
    spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
    info.PushMatrix(mlMatrix3x4Identity);

    struct Case
    {
        utExecution m_off;
        std::vector<std::string> m_calls;
    };
    // Each case names the block that is off and the calls that remain. The first switches nothing
    // off and shows the full order; each of the others lacks exactly one entry.
    const Case cases[] = {
        {utExecution_None, {"lighting", "cull", "render"}},
        {utExecution_EffectsManagerUpdate, {"cull", "render"}},
        {utExecution_WorldSpaceEffectGroupCull, {"lighting", "render"}},
        {utExecution_WorldSpaceEffectGroupRender, {"lighting", "cull"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_off);
        // A new profiler for each case, so that a key switched off in one case is not still off in
        // the next.
        utExecutionProfiler profiler;
        // None stands for no block at all, so there is no key to switch.
        if (c.m_off != utExecution_None)
            profiler.SetKeyState(c.m_off, utExecutionProfiler::KeyState_Off);
        g_calls.clear();
        manager.Update();
        // The info is set just for the cull and cleared right after it, since the global would
        // otherwise go on pointing at a local of this test.
        spSceneTraversalInfo::SetTraversalInfo(&info);
        manager.GetWorldSpaceEffectGroup()->Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        manager.GetWorldSpaceEffectGroup()->Render();
        // Compares order as well as content. With the cull's block off, for example, the update
        // still logs lighting and the draw still logs render, so skipping the cull must not skip
        // the draw.
        EXPECT_EQ(g_calls, c.m_calls);
    }
    // Shut down here while the device, the info and the scene trees all still exist.
    manager.Shutdown();
}
