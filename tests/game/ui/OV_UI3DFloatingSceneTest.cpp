// Floating 3D scenes over the recording device: what they draw and leave, the executor helper's list,
// the texture-group manager's partitions and captures, and the level-select sights and their five
// animations on the test-made "AnimProto_Sights".
#include "tests/game/support/OV_BriefingScreens.h"

#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/ui/OV_UI3DFloatingScene.h"
#include "game/ui/OV_UI3DLevelSelect.h"

#include "render/extras/textures/SP_TextureGroup.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

// Gives the tests a small scene of known size and ways to read the recording device's log. Drawing
// is judged by the text lines the device recorded, so a change to the wording of those lines
// breaks the checks here even when the drawing stays the same.
class ovUI3DFloatingSceneTest : public ovTest::BriefingFixture
{
protected:
    // The rectangle is given by its corners, so 100 to 300 and 50 to 250 make a viewport 200 wide
    // and 200 high. The registered flag decides whether ovUIExecutorHelper lists the scene.
    static std::unique_ptr<ovUI3DFloatingScene> Scene(bool registered)
    {
        return std::make_unique<ovUI3DFloatingScene>(spDeviceRect(100.0f, 50.0f, 300.0f, 250.0f),
                                                     mlVector3D(-5.0f, 0.0f, 0.0f), 0.0f, 40.0f, registered);
    }
    // Searching backwards from position 0 can match nowhere but at the start of the line, so this
    // counts lines that begin with the prefix.
    static int Count(const std::vector<std::string>& log, const char* prefix)
    {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [prefix](const std::string& line)
                                              { return line.rfind(prefix, 0) == 0; }));
    }
    // Keeps the lines in the order they were logged, which lets a test read the first as what the
    // scene set and the last as what it left behind.
    static std::vector<std::string> Viewports(const std::vector<std::string>& log)
    {
        std::vector<std::string> viewports;
        for (const std::string& line : log)
            if (line.rfind("SetViewport", 0) == 0)
                viewports.push_back(line);
        return viewports;
    }
    static float Time(bkAnimationController* controller) { return controller->GetTime(); }
};

TEST_F(ovUI3DFloatingSceneTest, AHiddenSceneDrawsNothingAndAShownOneGivesTheViewportBack)
{
    auto scene = Scene(false);
    EXPECT_FALSE(scene->IsVisible());
    // These values differ from the scene's own rectangle, so a scene that failed to put the
    // viewport back would be noticed.
    spDeviceViewport menus;
    menus.x = 8;
    menus.y = 16;
    menus.width = 320;
    menus.height = 200;
    m_device.SetViewport(menus);
    // Setting the viewport is logged too; the log is emptied here or the check for an empty one
    // after the hidden draw would see that line.
    m_device.Take();

    scene->Render();
    EXPECT_TRUE(m_device.Take().empty());
    spDeviceViewport after;
    m_device.GetViewport(after);
    EXPECT_EQ(after.x, 8);
    EXPECT_EQ(after.width, 320);

    scene->SetVisible(true);
    scene->Render();
    const auto log = m_device.Take();
    EXPECT_EQ(Count(log, "ClearViewport"), 1);
    const auto viewports = Viewports(log);
    // Stops the test before front() and back() are used on an empty list. Two lines are the least
    // possible: one to set the scene's viewport and one to restore the menus'.
    ASSERT_GE(viewports.size(), 2u);
    EXPECT_EQ(viewports.front(), "SetViewport 100 50 200 200");
    EXPECT_EQ(viewports.back(), "SetViewport 8 16 320 200");
}

TEST_F(ovUI3DFloatingSceneTest, TheHelperDrawsOnlyRegisteredScenesUntilTheyGo)
{
    auto drawn = Scene(true);
    auto owned = Scene(false);
    drawn->SetVisible(true);
    owned->SetVisible(true);
    // Both scenes are visible, so registration alone explains why the list holds just one of them.
    EXPECT_EQ(ovUIExecutorHelper::GetFloatingScenes(), std::vector<ovUI3DFloatingScene*>{drawn.get()});
    ovUIExecutorHelper::RenderFloatingScenes();
    auto log = m_device.Take();
    EXPECT_EQ(Count(log, "ClearViewport"), 1);
    EXPECT_EQ(Viewports(log).front(), "SetViewport 100 50 200 200");
    // Destroying a registered scene must take it out of the list, which holds plain pointers. The
    // owned scene is still alive and visible here, and the helper still draws nothing.
    drawn.reset();
    EXPECT_TRUE(ovUIExecutorHelper::GetFloatingScenes().empty());
    ovUIExecutorHelper::RenderFloatingScenes();
    EXPECT_TRUE(m_device.Take().empty());
}

TEST_F(ovUI3DFloatingSceneTest, TheSceneHangsItsCameraUnderAPivotAndAGroupedPartitionPerType)
{
    auto scene = Scene(false);
    spCamera& camera = *scene->GetCamera();
    EXPECT_EQ(camera.GetParent(), scene->GetCameraRoot());
    EXPECT_EQ(scene->GetCameraRoot()->GetParent(), scene->GetScene());
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().x, -5.0f);

    ovUITextureGroupManager& groups = *scene->GetTextureGroupManager();
    EXPECT_EQ(groups.GetTextureRegion()->GetName(), ovUITextureGroupManager::c_regionName);
    spSceneNode* child = scene->GetScene()->GetFirstChild();
    EXPECT_EQ(child, scene->GetCameraRoot());
    // Walks the siblings on from the camera root and expects one switcher per type, in the order
    // of the enum. The null sibling checked after the loop shows that nothing else hangs under the
    // scene.
    for (int type = 0; type < ovManagedNodeType_Count; ++type)
    {
        child = child->GetNextSibling();
        const auto managed = static_cast<ovManagedNodeType>(type);
        EXPECT_EQ(child, groups.GetSwitcher(managed)) << type;
        EXPECT_STREQ(groups.GetTextureGroup(managed)->GetName().c_str(), ovManagedNodeTypeName(managed));
    }
    EXPECT_EQ(child->GetNextSibling(), nullptr);
    // The count is one past the last type, and asking for its group gives null instead of a fatal
    // error.
    EXPECT_EQ(groups.GetTextureGroup(ovManagedNodeType_Count), nullptr);

    spSceneNode node;
    groups.AttachNode(node, ovManagedNodeType_Weapons);
    EXPECT_EQ(node.GetParent(), groups.GetSwitcher(ovManagedNodeType_Weapons));
    // The node was attached under Weapons but is detached with HUD, and it still ends with no
    // parent.
    groups.DettachNode(node, ovManagedNodeType_HUD);
    EXPECT_EQ(node.GetParent(), nullptr);
}

TEST_F(ovUI3DFloatingSceneTest, EachResolveCapturesFromTheRegionsStartAndAFailedOneIsFatal)
{
    auto scene = Scene(false);
    ovUITextureGroupManager& groups = *scene->GetTextureGroupManager();
    spTextureGroupRegion& region = *groups.GetTextureRegion();
    for (ovManagedNodeType type : {ovManagedNodeType_HUD, ovManagedNodeType_Weapons})
    {
        groups.GetTextureGroup(type)->AddTexture(m_sightsTexture);
        // Moves the capture pointer 64 past the base before each resolve. The capture can start at
        // the base only if the resolve itself rewinds the pointer, so both groups begin at the
        // same address instead of one after the other.
        region.SetCapturePointer(region.GetBaseAddress() + 64);
        groups.ResolveTextureGroup(type);
        ASSERT_NE(groups.GetTextureGroup(type)->GetCapture(), nullptr);
        EXPECT_EQ(groups.GetTextureGroup(type)->GetCapture()->GetCaptureStart(), region.GetBaseAddress());
    }
    // The Creature group was given no texture, unlike the two above. A death test runs its block
    // in a child process, so the redirected fatal output and the failed capture leave this process
    // as it was.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            groups.ResolveTextureGroup(ovManagedNodeType_Creature);
        },
                 "ovUITextureGroupManager::ResolveTextureGroup\\(\\) -- Texture group capture failed");
}

TEST_F(ovUI3DFloatingSceneTest, TheSightsStandVisibleUnderTheHUDPartitionOfASceneOverTheDisplay)
{
    ovUI3DLevelSelect select;
    ovUI3DFloatingScene& scene = *select.GetFloatingScene();
    EXPECT_TRUE(scene.IsRegistered());
    EXPECT_FALSE(scene.IsVisible());
    const spDeviceRect rect = scene.GetViewport()->GetScreenRect();
    EXPECT_EQ(rect.x1, 639.0f);
    EXPECT_EQ(rect.y1, 447.0f);
    EXPECT_NEAR(scene.GetCamera()->GetFieldOfView(), spCameraUtil::ConvertSoftImageFieldOfView(26.0f, 0.75f), 1e-4f);
    // Turned a quarter about z, the camera at (0, -38, 0) looks along +y at the sights.
    const mlVector3D look = scene.GetCamera()->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(look.y, 1.0f, 1e-3f);
    EXPECT_EQ(select.GetActor()->GetParent(), scene.GetTextureGroupManager()->GetSwitcher(ovManagedNodeType_HUD));
    // The cast gives the braced list a single element type. Both low attribute bits must be set on
    // the actor and on its "sight" node, hence the comparison with the whole mask.
    for (spSceneNode* node : {static_cast<spSceneNode*>(select.GetActor()), select.GetActor()->FindNode("sight")})
        EXPECT_EQ(node->GetAttributes() & 0x3u, 0x3u);
    spTextureGroup& hud = *scene.GetTextureGroupManager()->GetTextureGroup(ovManagedNodeType_HUD);
    EXPECT_EQ(hud.GetTextureCount(), 1);
    EXPECT_NE(hud.GetCapture(), nullptr);
    // -1 stands for no current animation, both before the first one is played and after one has
    // run out.
    EXPECT_EQ(select.GetCurrentAnimation(), -1);
    EXPECT_EQ(ovUIExecutorHelper::GetFloatingScenes().size(), 1u);
}

TEST_F(ovUI3DFloatingSceneTest, PlayedAnimationsRunToTheirEndAndAJumpKeepsTheCurrentOne)
{
    ovUI3DLevelSelect select;
    select.SetVisible(true);
    select.PlayAnimation(ovUI3DLevelSelectAnim_Level3, true);
    EXPECT_EQ(select.GetCurrentAnimation(), ovUI3DLevelSelectAnim_Level3);
    bkAnimationController* level3 = select.GetController(ovUI3DLevelSelectAnim_Level3);
    EXPECT_TRUE(level3->IsPlaying());
    EXPECT_FLOAT_EQ(Time(level3), 0.0f);
    // The animation manager moves the controllers' time, then Update lets the sights notice an
    // end. After 0.5 s Level3 is still current; 0.5 + 0.6 = 1.1 s takes it past its end and the
    // current animation goes back to -1.
    bkAnimationManager::Update(0.5f);
    select.Update();
    EXPECT_EQ(select.GetCurrentAnimation(), ovUI3DLevelSelectAnim_Level3);
    bkAnimationManager::Update(0.6f);
    select.Update();
    EXPECT_EQ(select.GetCurrentAnimation(), -1);

    // Played backwards, an animation starts at its end, 1.0 here, and runs in reverse.
    select.PlayAnimation(ovUI3DLevelSelectAnim_Level2, false);
    bkAnimationController* level2 = select.GetController(ovUI3DLevelSelectAnim_Level2);
    EXPECT_FLOAT_EQ(Time(level2), 1.0f);
    EXPECT_TRUE(level2->GetPlayReverse());

    // A jump stops the current animation but leaves its number in place: Level2 stays current
    // though it no longer plays. The lock goes straight to its last frame, 0.5, without becoming
    // current.
    select.JumpToFrame(ovUI3DLevelSelectAnim_Lock, true);
    bkAnimationController* lock = select.GetController(ovUI3DLevelSelectAnim_Lock);
    EXPECT_EQ(select.GetCurrentAnimation(), ovUI3DLevelSelectAnim_Level2);
    EXPECT_FALSE(level2->IsPlaying());
    EXPECT_FLOAT_EQ(Time(lock), 0.5f);
    EXPECT_TRUE(lock->IsPlaying());
    // A backward jump lands on the other end, time 0, with the controller set to reverse.
    select.JumpToFrame(ovUI3DLevelSelectAnim_Lock, false);
    EXPECT_FLOAT_EQ(Time(lock), 0.0f);
    EXPECT_TRUE(lock->GetPlayReverse());
}

TEST_F(ovUI3DFloatingSceneTest, HidingPausesTheSightsAndShowingRunsThemOn)
{
    ovUI3DLevelSelect select;
    select.SetVisible(true);
    select.PlayAnimation(ovUI3DLevelSelectAnim_Level4, true);
    bkAnimationController* level4 = select.GetController(ovUI3DLevelSelectAnim_Level4);
    bkAnimationManager::Update(0.25f);
    select.SetVisible(false);
    EXPECT_FALSE(select.GetFloatingScene()->IsVisible());
    // This quarter second passes while hidden and must not count: 0.25 before hiding plus 0.25
    // after showing gives 0.5, not 0.75.
    bkAnimationManager::Update(0.25f);
    EXPECT_FLOAT_EQ(Time(level4), 0.25f);
    select.SetVisible(true);
    bkAnimationManager::Update(0.25f);
    EXPECT_FLOAT_EQ(Time(level4), 0.5f);
}

TEST_F(ovUI3DFloatingSceneTest, AnAnimationOutsideTheFiveOrMissingFromTheSightsIsFatal)
{
    {
        // The inner scope destroys this object before the source set is exchanged below, so its
        // controllers are gone by then.
        ovUI3DLevelSelect select;
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                select.PlayAnimation(static_cast<ovUI3DLevelSelectAnim>(5), true);
            },
            "ovUI3DLevelSelect::PlayAnimation\\(\\) -- Invalid animation 5");
        // Takes the value just below the range, as 5 above is the first one past it.
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                select.JumpToFrame(static_cast<ovUI3DLevelSelectAnim>(-1), true);
            },
            "ovUI3DLevelSelect::JumpToFrame\\(\\) -- Invalid animation -1");
    }
    // The lookup goes by name, so renaming the full set frees its name for a set that lacks
    // Level4. Merely constructing the sights must then fail; no animation has to be played.
    bkAnimationSourceSet& set = *bkAnimationManager::FindSourceSet("AnimSourceSet_Group1");
    set.SetName("AnimSourceSet_Old");
    SourceSet("AnimSourceSet_Group1", {{"Level2", 1.0f}, {"Level3", 1.0f}, {"Level5", 1.0f}, {"lock", 0.5f}});
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovUI3DLevelSelect select;
        },
        "Animation 'Level4' not found in 'AnimProto_Sights'");
}

} // namespace
