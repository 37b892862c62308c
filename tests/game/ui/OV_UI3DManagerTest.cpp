// The 3D manager of the pre-game globe over the recording device, the virtual clock and a seeded
// shRandom, started on a test scene and camera: what it builds and gives back, the globe animations,
// showing and hiding, the per-frame turns and comets, and the camera swapper's drawing.
#include "tests/game/support/OV_GlobeBackdrop.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/ui/OV_UI3DManager.h"
#include "game/ui/OV_UIStarField.h"

#include "animation/BK_AnimationController.h"
#include "render/device/SP_DeviceRect.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneTraversal.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Starts the manager on the fixture's scene and camera and ends it again after each test that left
// it running. The manager moves that camera into its own globe, so the two lifetimes have to be
// nested.
class ovUI3DManagerTest : public ovTest::GlobeFixture
{
protected:
    // The manager goes first, because its nodes hang under the fixture's scene and it hands the
    // camera back to it. The check is needed since one test shuts the manager down itself and
    // another starts it only inside death tests.
    void TearDown() override
    {
        if (ovUI3DManager::IsStarted())
            ovUI3DManager::Shutdown();
        GlobeFixture::TearDown();
    }
    ovUI3DManager& Start()
    {
        ovUI3DManager::Startup(*m_scene, *m_camera);
        return *ovUI3DManager::GetInstance();
    }
    // Turns the x axis by the node's orientation and reads the angle back from the result, between
    // -pi and pi. A quarter turn takes (1, 0, 0) to (0, 1, 0) and gives pi/2. It is meaningful for
    // nodes turned about z alone.
    static float TurnAboutZ(const spSceneNode& node)
    {
        const mlVector3D x = node.GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        return std::atan2(x.y, x.x);
    }
};

TEST_F(ovUI3DManagerTest, StartupHangsTheHiddenGlobeAndTheStarsUnderTheSceneAndShutdownGivesAllBack)
{
    // Set before the start, because the star camera must begin with the main camera's place and
    // turn: z 3 and 0.5 radians are looked for on it below.
    m_camera->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    m_camera->SetOrientation(mlQuaternion(mlAxis_Z, 0.5f));
    ovUI3DManager& manager = Start();
    // The aspect is height over width, 0.7, and the field of view of both cameras is converted
    // with it.
    const float aspect = 448.0f / 640.0f;
    EXPECT_NEAR(m_camera->GetFieldOfView(), spCameraUtil::ConvertSoftImageFieldOfView(26.0f, aspect), 1e-4f);
    ASSERT_NE(g_cameraStars, nullptr);
    EXPECT_NEAR(g_cameraStars->GetFieldOfView(), spCameraUtil::ConvertSoftImageFieldOfView(70.0f, aspect), 1e-4f);
    EXPECT_FLOAT_EQ(g_cameraStars->GetPosition().z, 3.0f);
    EXPECT_NEAR(TurnAboutZ(*g_cameraStars), 0.5f, 1e-5f);
    // The star camera has no parent between draws; it is not part of the scene the manager builds.
    EXPECT_EQ(g_cameraStars->GetParent(), nullptr);

    // scene > lighting switcher > root > globe, star root > sphere, star field
    spSceneNode* root = manager.GetRoot();
    // Guards the double GetParent that follows, which would go through a null pointer if the root
    // hung nowhere.
    ASSERT_NE(root->GetParent(), nullptr);
    EXPECT_EQ(root->GetParent()->GetParent(), m_scene);
    EXPECT_EQ(root->GetParent()->GetTypeInformation(), ovDynamicLightingDomainSwitcher::GetStaticTypeInformation());
    EXPECT_EQ(manager.GetGlobe()->GetParent(), root);
    EXPECT_EQ(manager.GetStarRoot()->GetParent(), root);
    EXPECT_EQ(manager.GetStarRoot()->GetCullBehaviour()->GetTypeInformation(),
              ovInverseCameraOrientationBehaviour::GetStaticTypeInformation());
    ASSERT_NE(manager.GetSpaceSphere(), nullptr);
    EXPECT_STREQ(manager.GetSpaceSphere()->GetName(), "UISpaceSphere");
    EXPECT_EQ(manager.GetSpaceSphere()->GetParent(), manager.GetStarRoot());
    EXPECT_FLOAT_EQ(manager.GetSpaceSphere()->GetScale(), 71.0f);
    EXPECT_EQ(ovUIStarField::GetInstance()->GetFieldRoot()->GetParent(), manager.GetStarRoot());

    // Hidden and paused; the camera under "globe_camera" looking at "globe_interest".
    EXPECT_FALSE(manager.GetGlobeVisible());
    // Hiding shows in two separate ways: attribute bit 0x2 is cleared and the globe is suspended.
    // The sphere and the star field are checked by the bit alone.
    EXPECT_FALSE(manager.GetGlobe()->HasAttribute(0x2));
    EXPECT_TRUE(manager.GetGlobe()->m_suspended);
    EXPECT_FALSE(manager.GetSpaceSphere()->HasAttribute(0x2));
    EXPECT_FALSE(ovUIStarField::GetInstance()->GetFieldRoot()->HasAttribute(0x2));
    EXPECT_STREQ(m_camera->GetParent()->GetName(), "globe_camera");
    EXPECT_NE(m_camera->GetUpdateBehaviour(), nullptr);
    EXPECT_NE(manager.GetGlobe()->FindNode("camera_sight")->GetUpdateBehaviour(), nullptr);
    EXPECT_EQ(manager.GetCurrentAnim(), -1);
    // Ties the enum to the name table: the controller kept for index i must be the one the globe
    // finds under name i. Reordering either without the other fails here.
    for (int i = 0; i < ovUI3DManagerAnim_Count; ++i)
        EXPECT_EQ(manager.GetController(static_cast<ovUI3DManagerAnim>(i)),
                  manager.GetGlobe()->GetController(c_ovUI3DManager_AnimName[i]));

    mlVector3D direction;
    spColor colour;
    // The two floats start at values other than the expected 0.7 and 0, so a call that left them
    // untouched could not pass.
    float ambient = 0.0f;
    float second = 1.0f;
    m_scene->GetEnvironment()->GetLighting()->GetLightState(direction, colour, ambient, second);
    EXPECT_FLOAT_EQ(ambient, 0.7f);
    EXPECT_FLOAT_EQ(second, 0.0f);
    EXPECT_FLOAT_EQ(colour.g, 1.0f);
    EXPECT_NE(ovUIGlobeText::GetInstance(), nullptr);

    ovUI3DManager::Shutdown();
    EXPECT_FALSE(ovUI3DManager::IsStarted());
    EXPECT_FALSE(ovUIGlobeText::IsStarted());
    EXPECT_FALSE(ovUIStarField::IsStarted());
    EXPECT_FALSE(ovAnimationManager::IsStarted());
    EXPECT_EQ(g_cameraStars, nullptr);
    // The scene must hold the camera and nothing else again: it is the first child and has no
    // sibling after it.
    EXPECT_EQ(m_camera->GetParent(), m_scene);
    EXPECT_EQ(m_scene->GetFirstChild(), m_camera);
    EXPECT_EQ(m_camera->GetNextSibling(), nullptr);
    // Its look-at aimed at a node of the deleted globe: it went with it.
    EXPECT_EQ(m_camera->GetUpdateBehaviour(), nullptr);
    // Runs the emptied scene once more, so that a behaviour still tied to a deleted node would be
    // reached here.
    m_scene->Update();
}

TEST_F(ovUI3DManagerTest, AnAnimationRunsOnceOverTheGivenSecondsAndTheNextStopsItWhereItStands)
{
    ovUI3DManager& manager = Start();
    manager.SetGlobeVisible(true);
    struct Case
    {
        // The seconds are how long the run should take; start and end are positions within the
        // animation itself, so the two need not have the same length.
        ovUI3DManagerAnim anim;
        bool forwards;
        float seconds;
        float start;
        float end;
    };
    // "options" is 2 s long.
    const Case cases[] = {{ovUI3DManagerAnim_Options, true, 0.5f, 0.0f, 2.0f},
                          {ovUI3DManagerAnim_Options, false, 0.5f, 2.0f, 0.0f},
                          {ovUI3DManagerAnim_Coop, false, 2.0f, 0.5f, 0.0f}};
    // The speed follows from both lengths. Options covers 2 s in 0.5 s, so after 0.25 s it stands
    // at 1.0 in either direction. Coop covers 0.5 s backwards in 2 s and stands at 0.25 after 1 s.
    // Half the given time is the middle of the range each time.
    for (const Case& c : cases)
    {
        manager.PlayGlobeAnimation(c.anim, c.forwards, c.seconds);
        bkAnimationController& controller = *manager.GetController(c.anim);
        EXPECT_EQ(manager.GetCurrentAnim(), c.anim);
        EXPECT_FLOAT_EQ(controller.GetTime(), c.start);
        EXPECT_TRUE(controller.IsPlaying());
        manager.Update(c.seconds * 0.5f);
        EXPECT_NEAR(controller.GetTime(), 0.5f * (c.start + c.end), 1e-4f) << c.anim << " " << c.forwards;
        EXPECT_FALSE(controller.IsFinished());
        // The extra 0.01 s takes the run past its end in spite of rounding. The time must stop at
        // the end value and not go round or overshoot.
        manager.Update(c.seconds * 0.5f + 0.01f);
        EXPECT_NEAR(controller.GetTime(), c.end, 1e-4f);
        EXPECT_TRUE(controller.IsFinished());
    }

    // Missions is a quarter through when Zoom takes over. The later update must move Zoom alone,
    // to 0.25, while Missions stays stopped.
    manager.PlayGlobeAnimation(ovUI3DManagerAnim_Missions, true, 1.0f);
    manager.Update(0.25f);
    manager.PlayGlobeAnimation(ovUI3DManagerAnim_Zoom, true, 1.0f);
    bkAnimationController& missions = *manager.GetController(ovUI3DManagerAnim_Missions);
    EXPECT_FALSE(missions.IsPlaying());
    manager.Update(0.25f);
    EXPECT_FALSE(missions.IsPlaying());
    EXPECT_NEAR(manager.GetController(ovUI3DManagerAnim_Zoom)->GetTime(), 0.25f, 1e-5f);

    // No time to run: it stands at once where it would end.
    manager.PlayGlobeAnimation(ovUI3DManagerAnim_Options, true, 0.0f);
    // Read without an update in between: with 0 seconds the call itself puts the animation at its
    // end, and no speed is worked out by dividing by that zero.
    EXPECT_FLOAT_EQ(manager.GetController(ovUI3DManagerAnim_Options)->GetTime(), 2.0f);
    // A negative length counts as no time as well. Played backwards, it ends at 0 and is finished
    // after the next update.
    manager.PlayGlobeAnimation(ovUI3DManagerAnim_Options, false, -1.0f);
    manager.Update(0.1f);
    EXPECT_FLOAT_EQ(manager.GetController(ovUI3DManagerAnim_Options)->GetTime(), 0.0f);
    EXPECT_TRUE(manager.GetController(ovUI3DManagerAnim_Options)->IsFinished());

    // There are five animations, 0 to 4, so 5 is the first invalid value.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            manager.PlayGlobeAnimation(static_cast<ovUI3DManagerAnim>(5), true, 1.0f);
        },
        "ovUI3DManager::PlayGlobeAnimation\\(\\) -- Invalid animation 5");
}

TEST_F(ovUI3DManagerTest, HidingPausesTheGlobeAndHidesSphereStarsAndTextWhileTheStarsKeepTheirTurns)
{
    ovUI3DManager& manager = Start();
    ovUIStarField& stars = *ovUIStarField::GetInstance();
    manager.SetGlobeVisible(true);
    EXPECT_TRUE(manager.GetGlobe()->HasAttribute(0x2));
    EXPECT_FALSE(manager.GetGlobe()->m_suspended);
    EXPECT_TRUE(manager.GetSpaceSphere()->HasAttribute(0x2));
    EXPECT_TRUE(stars.GetFieldRoot()->HasAttribute(0x2));
    EXPECT_EQ(ovUIGlobeText::GetInstance()->GetCurrentLocation(), 0);
    // Shows that a visible globe does draw, and empties the log so that the hidden draw further
    // down can be told by an empty one.
    manager.Render();
    EXPECT_FALSE(m_device.Take().empty());

    manager.PlayGlobeAnimation(ovUI3DManagerAnim_Zoom, true, 1.0f);
    // Five steps of 0.1 s bring Zoom to 0.5. The update made while hidden must leave it there.
    for (int frame = 0; frame < 5; ++frame)
        manager.Update(0.1f);
    // Noted before hiding, to compare with the same star sphere once it is shown again.
    const float angle = stars.GetAngle(0);
    spSceneNode* sphere = stars.GetSphere(0);
    manager.SetGlobeVisible(false);
    EXPECT_FALSE(manager.GetGlobe()->HasAttribute(0x2));
    EXPECT_TRUE(manager.GetGlobe()->m_suspended);
    EXPECT_FALSE(manager.GetSpaceSphere()->HasAttribute(0x2));
    EXPECT_FALSE(stars.GetFieldRoot()->HasAttribute(0x2));
    manager.Update(0.1f);
    EXPECT_NEAR(manager.GetController(ovUI3DManagerAnim_Zoom)->GetTime(), 0.5f, 1e-5f);
    manager.Render();
    EXPECT_TRUE(m_device.Take().empty());

    manager.SetGlobeVisible(true);
    EXPECT_EQ(stars.GetSphere(0), sphere);
    // Across hiding, one hidden update and showing again, the angle has moved by exactly one
    // frame's turn, 0.0004363323 radians or 0.025 degrees. A star field set up anew would have
    // lost the old angle.
    EXPECT_FLOAT_EQ(stars.GetAngle(0), mlAngleNormalise(angle + 0.0004363323f));
}

TEST_F(ovUI3DManagerTest, SphereAndGlobeTurnAFixedShareAFrameAndACometComesEvery1Point5To3Seconds)
{
    ovUI3DManager& manager = Start();
    manager.SetGlobeVisible(true);
    // Per frame whatever the step, each turn wrapped as it goes.
    float sphere = 0.0f;
    float globe = 0.0f;
    for (int frame = 0; frame < 100; ++frame)
    {
        // Alternates a very short and a very long step. If the turn depended on time, the result
        // would be far from the 2 degrees of the sphere and the 7.5 degrees of the globe that 100
        // frames give.
        manager.Update(frame % 2 == 0 ? 0.01f : 1.0f);
        sphere = mlAngleNormalise(sphere + 0.02f * 3.14159265f / 180.0f);
        globe = mlAngleNormalise(globe + 0.075f * 3.14159265f / 180.0f);
    }
    EXPECT_NEAR(manager.GetSphereAngle(), sphere, 1e-4f);
    EXPECT_NEAR(TurnAboutZ(*manager.GetSpaceSphere()), sphere, 1e-4f);
    EXPECT_NEAR(manager.GetGlobeAngle(), globe, 1e-4f);
    EXPECT_NEAR(TurnAboutZ(*manager.GetGlobeNode()), globe, 1e-4f);
    // The grid has to turn with the globe, so both nodes are held against the same angle.
    EXPECT_NEAR(TurnAboutZ(*manager.GetGridNode()), globe, 1e-4f);
    // The angles wrap into [-pi, pi).
    for (int frame = 0; frame < 2500; ++frame)
        manager.Update(0.0f);
    // The 2500 frames add 187.5 degrees to the 7.5 already there. That makes 195, past the half
    // turn, so the angle must have wrapped to -165. The bounds are slightly wider than pi to allow
    // for rounding.
    EXPECT_LT(manager.GetGlobeAngle(), 3.1416f);
    EXPECT_GE(manager.GetGlobeAngle(), -3.1416f);

    // Comets: none before 1.5 s, always one by 3 s, each time from a restarted wait.
    ovUIStarField& stars = *ovUIStarField::GetInstance();
    for (uint32_t seed : {1u, 500u, 40000u})
    {
        // Seeded before the globe is shown, since showing it draws the new waiting time from the
        // random numbers.
        m_random->Seed(seed);
        manager.SetGlobeVisible(true);
        stars.Update(0.0f);
        // The previous seed's round ends with a comet in flight. These updates let it finish, and
        // a step of 0 keeps them from using up any of the wait being measured.
        for (int i = 0; i < 40; ++i)
            stars.Update(0.0f);
        ASSERT_TRUE(stars.CometFinished());
        float waited = 0.0f;
        // The limit of 3.2 s ends the loop if no comet comes; the check on the waited time then
        // fails instead of the test hanging.
        while (stars.CometFinished() && waited < 3.2f)
        {
            // The virtual clock and the manager's step are moved by the same amount so that they
            // agree on the time passed.
            Advance(0.05);
            waited += 0.05f;
            manager.Update(0.05f);
        }
        EXPECT_GT(waited, 1.5f) << seed;
        // The wait is counted in steps of 0.05 s, so a comet due at 3 s may be seen up to two
        // steps late, at 3.10; the rest is for rounding.
        EXPECT_LT(waited, 3.11f) << seed;
        EXPECT_FALSE(stars.CometFinished()) << seed;
    }
}

TEST_F(ovUI3DManagerTest, DrawnThroughADisplayTheStarsUseTheStarCameraAndTheCameraGoesBackUnderTheGlobe)
{
    ovUI3DManager& manager = Start();
    manager.SetGlobeVisible(true);
    manager.Update(0.1f);
    // Remembered because the camera must come back under this same node, and as its first child,
    // after the draw has used it.
    spSceneNode* parent = m_camera->GetParent();
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0.0f, 0.0f, 640.0f, 448.0f));
    spSceneDisplay display;
    display.SetViewport(&viewport);
    display.SetCamera(m_camera);
    // Drops what the setup logged, so the count further down covers this one draw.
    m_device.Take();
    display.Render();
    // During the draw the star camera takes the place of the main one. Afterwards the display must
    // have its own camera back and the star camera must again have no parent, or the next frame
    // would begin in the swapped state.
    EXPECT_EQ(display.GetCamera(), m_camera);
    EXPECT_EQ(m_camera->GetParent(), parent);
    EXPECT_EQ(parent->GetFirstChild(), m_camera);
    EXPECT_EQ(g_cameraStars->GetParent(), nullptr);
    // The eight spheres are drawn once each, in the swapper's own pass.
    const auto log = m_device.Take();
    // Counts over the whole log: a second drawing of the spheres in the normal pass would give 16.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("RenderGeometrySet", 0) == 0; }),
              8);
    // The star root turns against the camera's own turn.
    const mlQuaternion camera = m_camera->GetOrientation();
    const mlQuaternion root = manager.GetStarRoot()->GetOrientation();
    // A quaternion and its negative are the same rotation. The inverse of a turn about z is (w,
    // -z), and its negative (-w, z) is what is found here, so the star root undoes the camera's
    // turn although the signs look swapped.
    EXPECT_NEAR(root.w, -camera.w, 1e-6f);
    EXPECT_NEAR(root.z, camera.z, 1e-6f);
}

TEST_F(ovUI3DManagerTest, AMissingInstanceGlobeNodeOrAnimationIsFatalNamingIt)
{
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovUI3DManager::GetInstance();
        },
        "ovUI3DManager::GetInstance\\(\\) -- No instance exists");
    // Changes the first prototype with the given name and stops there; with no match it does
    // nothing. Names are what the manager looks up, so renaming decides which prototype it finds.
    const auto rename = [this](const char* from, const char* to)
    {
        for (bkAnimationPrototype* prototype : m_prototypes)
            if (std::string(prototype->GetName()) == from)
            {
                prototype->SetName(to);
                return;
            }
    };
    // Puts the complete prototype aside under another name so that one without "globe_interest"
    // can take its place.
    rename("AnimProto_world", "AnimProto_whole");
    Prototype("AnimProto_world", {"latlongdaddy", "camera_sight", "cube6_1", "cube6_2", "corona3_1", "globe_camera",
                                  "globe", "grid_daddy"});
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Start();
        },
        "Node 'globe_interest' not found in 'AnimProto_world'");
    // The order matters. The incomplete prototype must give up the name before the complete one
    // takes it back, or two would share it and the rename would change whichever came first.
    rename("AnimProto_world", "AnimProto_lacking");
    rename("AnimProto_whole", "AnimProto_world");
    bkAnimationManager::FindSourceSet("AnimSourceSet_world")->SetName("AnimSourceSet_old");
    // The globe has its nodes again but the set holds four of the five animations, so the start
    // gets past the nodes and fails on "options".
    SourceSet("AnimSourceSet_world", {{"missions", 1.0f}, {"zoom", 1.0f}, {"training", 1.0f}, {"coop", 0.5f}});
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Start();
        },
        "Animation 'options' not found in 'AnimProto_world'");
}

} // namespace
