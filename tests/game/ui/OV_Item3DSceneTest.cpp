// The 3D scene items of the test screen "scenes" (OV_BriefingScreens.h): the rectangle in use, the
// camera roll over the half-second move-in and move-out, the cube from the executor helper's archive,
// and the agents rising on their platform, idling, turning to the highlighted one and pumping.
#include "tests/game/support/OV_BriefingScreens.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_DeferredRenderControl.h"
#include "game/ui/OV_Item3DScene.h"
#include "game/ui/OV_UI3DFloatingScene.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A quarter turn in radians, the size of the camera roll at the start of a move-in.
constexpr float c_quarter = c_mlPi / 2.0f;

// Prepares the state that the "scenes" screen needs before a test calls Show: a valid character
// for player 0 and a mode. The tests then either set a transition on the screen or advance time
// with Step, and read the results back through the item and controller accessors below.
class ovItem3DSceneTest : public ovTest::BriefingFixture
{
protected:
    void SetUp() override
    {
        BriefingFixture::SetUp();
        // The agents item stops with a fatal error when it moves in without a valid character, so
        // this has to be set before any Show. Mode 1 is the one in which a move-in going back
        // finds the agents already risen.
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        ovMetaGameTransientData::SetMode(1);
    }
    void TearDown() override
    {
        // Some tests leave the direction backwards, which would flip the sign of the roll and skip
        // the rise in a later forward move-in.
        UI().SetTransitionForwards(true);
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_None);
        ovMetaGameTransientData::SetMode(-1);
        BriefingFixture::TearDown();
    }

    static ovItem3DSceneModel& Model() { return Get<ovItem3DSceneModel>("scenes", "model"); }
    static ovItem3DSceneAjents& Agents() { return Get<ovItem3DSceneAjents>("scenes", "agents"); }

    // The UI and the actors advance together.
    static void Step(float seconds)
    {
        // The UI comes first, so an item sees the animations as the previous step left them and
        // notices an end one step late. The agents' 0.5 s rise, stepped by 0.3, ends in the second
        // step (0.6) and is acted on in the third.
        System().Update(seconds);
        bkAnimationManager::Update(seconds);
    }
    static bool Playing(bkAnimationController* controller) { return controller->IsPlaying(); }
    static bkAnimationController* Agent(int agent, ovItem3DSceneAjents::AgentAnim anim)
    {
        return Agents().GetAgentController(agent, anim);
    }
    static bkAnimationController* Platform(ovItem3DSceneAjents::PlatformAnim anim)
    {
        return Agents().GetPlatformController(anim);
    }
};

TEST_F(ovItem3DSceneTest, ARectangleOfMinusOnesCoversTheDisplayAndAnotherIsKept)
{
    Show("scenes");
    const float* model = Model().GetRectInUse();
    // The model's rectangle is given as minus ones and becomes the full 640 x 448. The agents'
    // item has real corners, which must come through unchanged.
    EXPECT_EQ((std::vector<float>{model[0], model[1], model[2], model[3]}),
              (std::vector<float>{0.0f, 0.0f, 640.0f, 448.0f}));
    const spDeviceRect rect = Model().GetFloatingScene()->GetViewport()->GetScreenRect();
    EXPECT_EQ(rect.x1, 640.0f);
    EXPECT_EQ(rect.y1, 448.0f);
    const float* agents = Agents().GetRectInUse();
    EXPECT_EQ((std::vector<float>{agents[0], agents[1], agents[2], agents[3]}),
              (std::vector<float>{100.0f, 50.0f, 540.0f, 400.0f}));
    EXPECT_FALSE(Model().GetFloatingScene()->IsRegistered());
}

TEST_F(ovItem3DSceneTest, TheRollTurnsAQuarterInOverTheMoveInAndOutOverTheMoveOut)
{
    struct Case
    {
        bool forwards;
        float sign;
    };
    // Going forwards the roll starts at plus a quarter turn, going back at minus a quarter turn.
    for (const Case& c : {Case{true, 1.0f}, Case{false, -1.0f}})
    {
        UI().SetTransitionForwards(c.forwards);
        Show("scenes");
        ovItem3DSceneModel& model = Model();
        for (int step = 0; step < 5; ++step)
        {
            // The roll falls linearly over 0.5 s. At step 2, 0.2 s in, three fifths are left: 54
            // degrees forwards, -54 going back.
            EXPECT_NEAR(model.GetRoll(), c.sign * c_quarter * (1.0f - static_cast<float>(step) / 5.0f), 1e-4f)
                << c.forwards << " " << step;
            // The camera looks by the roll about z after the camera angle about y.
            const mlQuaternion expected = mlQuaternion(mlAxis_Z, model.GetRoll()) * mlQuaternion(mlAxis_Y, 10.0f * c_mlPi / 180.0f);
            const mlQuaternion camera = model.GetFloatingScene()->GetCamera()->GetOrientation();
            // The absolute dot product of two unit quaternions is 1 when they give the same
            // orientation. The sign is dropped because q and -q are the same rotation.
            EXPECT_NEAR(std::fabs(camera.w * expected.w + camera.x * expected.x + camera.y * expected.y +
                                  camera.z * expected.z),
                        1.0f, 1e-3f);
            Step(0.1f);
        }
        EXPECT_NEAR(model.GetRoll(), 0.0f, 1e-4f);
        // Five steps of 0.1 s only just reach the end of the move-in, and rounding may leave a
        // trace of roll. The sixth goes past it, so the item is active and the roll exactly 0.
        Step(0.1f);
        EXPECT_EQ(model.GetTransition(), qkTransition_Active);
        EXPECT_EQ(model.GetRoll(), 0.0f);
        Screen("scenes").SetTransition(qkTransition_MoveOut);
        Step(0.25f);
        // Halfway through the move-out the roll is 45 degrees on the far side of zero, so the
        // camera keeps turning the way it turned during the move-in.
        EXPECT_NEAR(model.GetRoll(), -c.sign * c_quarter / 2.0f, 1e-4f);
        Screen("scenes").SetTransition(qkTransition_Inactive);
        // Inactive resets the roll to plus a quarter turn whichever direction was used, hence no
        // sign here.
        EXPECT_EQ(model.GetRoll(), c_quarter);
    }
}

TEST_F(ovItem3DSceneTest, AMoveInOfNoLengthEndsTheRollAtOnce)
{
    Show("scenes");
    // With a length of 0 there is no fraction of the move to work out. One update must land on
    // exactly 0; a NaN from dividing by the length would fail the comparison.
    Screen("scenes").SetSpeeds(0.0f, 0.0f);
    Model().SetTransition(qkTransition_MoveIn);
    Model().Update(0.1f);
    EXPECT_EQ(Model().GetRoll(), 0.0f);
}

TEST_F(ovItem3DSceneTest, TheCubeComesFromTheHelperTurnedAndGoesBackWhenInactive)
{
    Show("scenes");
    spSceneNode* cube = Model().GetModel();
    ASSERT_NE(cube, nullptr);
    EXPECT_STREQ(cube->GetName(), "cube");
    EXPECT_EQ(cube->GetParent(), Model().GetFloatingScene()->GetScene());
    // The model's local x axis points along -x in the scene, so the cube has been turned half way
    // round.
    const mlVector3D x = cube->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(x.x, -1.0f, 1e-3f);
    // The pivot carries the camera's height, the camera the rest.
    EXPECT_FLOAT_EQ(Model().GetFloatingScene()->GetCameraRoot()->GetPosition().z, 1.0f);
    EXPECT_FLOAT_EQ(Model().GetFloatingScene()->GetCamera()->GetPosition().x, -6.0f);
    EXPECT_FLOAT_EQ(Model().GetFloatingScene()->GetCamera()->GetPosition().z, 0.0f);

    // Hidden, the item draws nothing; shown, its scene fills the display.
    m_device.Take();
    // The log was emptied just before, so anything found in it would come from this call.
    Model().Render();
    EXPECT_TRUE(m_device.Take().empty());
    Model().SetVisible(true);
    Model().Render();
    const auto log = m_device.Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "SetViewport 0 0 640 448"), log.end());
    // The deferred render control belongs to the helper, not to this item, so it must not stay
    // attached to a scene that the item gives up below.
    EXPECT_EQ(ovUIExecutorHelper::GetDeferredRenderControl()->GetParent(), nullptr);

    Screen("scenes").SetTransition(qkTransition_Inactive);
    EXPECT_EQ(Model().GetModel(), nullptr);
    EXPECT_EQ(Model().GetFloatingScene(), nullptr);
}

TEST_F(ovItem3DSceneTest, TheAgentsRiseOnThePlatformTurnedToTheFirstPlayersAgent)
{
    struct Case
    {
        ovMetaGameCharacter character;
        bool reverse;
        float time;
    };
    // The turn animation leads to Quin when played forwards and to Wyck in reverse. Each case
    // expects it already at the end it plays towards, 1.0 or 0.0, so the platform appears turned
    // instead of swinging round.
    for (const Case& c : {Case{ovMetaGameCharacter_Quin, false, 1.0f}, Case{ovMetaGameCharacter_Wyck, true, 0.0f}})
    {
        ovMetaGameTransientData::SetCharacter(0, c.character);
        Show("scenes");
        bkAnimationController* turn = Platform(ovItem3DSceneAjents::PlatformAnim_SelectWyck);
        EXPECT_EQ(turn->GetPlayReverse(), c.reverse);
        EXPECT_FLOAT_EQ(turn->GetTime(), c.time);
        EXPECT_FLOAT_EQ(turn->GetPlaybackSpeed(), 1.5f);
        EXPECT_TRUE(Playing(turn));
        for (bkAnimationController* rise : {Platform(ovItem3DSceneAjents::PlatformAnim_RiseUp),
                                            Agent(0, ovItem3DSceneAjents::AgentAnim_RiseUp),
                                            Agent(1, ovItem3DSceneAjents::AgentAnim_RiseUp)})
        {
            EXPECT_TRUE(Playing(rise));
            EXPECT_FLOAT_EQ(rise->GetTime(), 0.0f);
        }
        EXPECT_TRUE(Agents().IsRising(0) && Agents().IsRising(1));
        // The agents stand on their places, lit as the player's character.
        EXPECT_STREQ(Agents().GetAgent(0)->GetParent()->GetName(), "Quins_Place");
        EXPECT_STREQ(Agents().GetAgent(1)->GetParent()->GetName(), "Wycks_Place");
        Screen("scenes").SetTransition(qkTransition_Inactive);
        EXPECT_EQ(Agents().GetPlatform(), nullptr);
    }
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_None);
    // The death test runs its statement in a child process, so the fatal error leaves this one
    // running. The message is matched as a regular expression against stderr, which is why the
    // parentheses are escaped and fatal errors are sent there first.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Show("scenes");
        },
        "ovItem3DSceneAjents::ExecTransition_MoveIn\\(\\) -- Metagame returned invalid game character");
}

TEST_F(ovItem3DSceneTest, ComingBackTheAgentsStandRisenUnlessTheModeAsksForTheRise)
{
    struct Case
    {
        int mode;
        bool fromStart;
    };
    UI().SetTransitionForwards(false);
    // All three cases go back. Mode 1 starts with the rise finished, while modes 0 and 3 play it
    // from 0 despite the direction.
    for (const Case& c : {Case{1, false}, Case{0, true}, Case{3, true}})
    {
        ovMetaGameTransientData::SetMode(c.mode);
        Show("scenes");
        bkAnimationController* rise = Platform(ovItem3DSceneAjents::PlatformAnim_RiseUp);
        EXPECT_FLOAT_EQ(rise->GetTime(), c.fromStart ? 0.0f : 1.0f) << c.mode;
        // The agents' rise lasts 0.5 s against the platform's 1.0, so "finished" is a different
        // time for each.
        EXPECT_FLOAT_EQ(Agent(1, ovItem3DSceneAjents::AgentAnim_RiseUp)->GetTime(), c.fromStart ? 0.0f : 0.5f);
        Screen("scenes").SetTransition(qkTransition_Inactive);
    }
}

TEST_F(ovItem3DSceneTest, ThePlatformSinksOverTheMoveOutGoingBack)
{
    Show("scenes");
    Step(1.0f);
    // The direction is read when the move-out begins, so it has to change before the transition is
    // set.
    UI().SetTransitionForwards(false);
    Screen("scenes").SetTransition(qkTransition_MoveOut);
    bkAnimationController* rise = Platform(ovItem3DSceneAjents::PlatformAnim_RiseUp);
    EXPECT_TRUE(rise->GetPlayReverse());
    EXPECT_FLOAT_EQ(rise->GetTime(), 1.0f);
    // At double speed the 1.0 s rise runs backwards in 0.5 s, exactly the length of the move-out.
    EXPECT_FLOAT_EQ(rise->GetPlaybackSpeed(), 2.0f);
    EXPECT_TRUE(Playing(rise));
}

TEST_F(ovItem3DSceneTest, RisenAgentsIdleAndANewHighlightShowsWhenBothIdlesHaveRunOut)
{
    Show("scenes");
    // The UI looks before the actors advance: the rise is seen over at the third step.
    for (int i = 0; i < 3; ++i)
        Step(0.3f);
    // Risen: nobody highlighted, both idle unselected.
    for (int agent = 0; agent < 2; ++agent)
    {
        EXPECT_FALSE(Agents().IsRising(agent));
        EXPECT_TRUE(Playing(Agent(agent, ovItem3DSceneAjents::AgentAnim_UnselectedIdleLoop)));
        EXPECT_FALSE(Playing(Agent(agent, ovItem3DSceneAjents::AgentAnim_SelectedIdleLoop)));
    }
    // The platform starts turning at once, but the agents change their idles only after both
    // current ones have ended.
    Agents().SetHighlightedCharacter(ovMetaGameCharacter_Wyck);
    EXPECT_TRUE(Platform(ovItem3DSceneAjents::PlatformAnim_SelectWyck)->GetPlayReverse());
    Step(0.3f);
    EXPECT_FALSE(Playing(Agent(1, ovItem3DSceneAjents::AgentAnim_SelectedIdleLoop)));
    EXPECT_GT(Agent(1, ovItem3DSceneAjents::AgentAnim_UnselectedIdleLoop)->GetTime(), 0.0f);
    // By the end of this step the idles have played 0.3 + 0.3 + 0.5 = 1.1 s and run out. The next
    // step is needed for the UI to see that and start the new ones.
    Step(0.5f);
    Step(0.3f);
    EXPECT_TRUE(Playing(Agent(1, ovItem3DSceneAjents::AgentAnim_SelectedIdleLoop)));
    EXPECT_TRUE(Playing(Agent(0, ovItem3DSceneAjents::AgentAnim_UnselectedIdleLoop)));
    EXPECT_FALSE(Playing(Agent(0, ovItem3DSceneAjents::AgentAnim_SelectedIdleLoop)));

    // Unlike a new highlight, the selection does not wait: the pump replaces the idle within the
    // call.
    Agents().PlayCharacterSelectAnimation();
    EXPECT_TRUE(Agents().IsSelected(1));
    EXPECT_TRUE(Playing(Agent(1, ovItem3DSceneAjents::AgentAnim_PumpAction)));
    EXPECT_FALSE(Playing(Agent(1, ovItem3DSceneAjents::AgentAnim_SelectedIdleLoop)));
    for (int i = 0; i < 8; ++i)
        Step(0.3f);
    // After 2.4 s the selected agent has gone back to neither idle, so selecting is final while
    // the screen stays up.
    EXPECT_FALSE(Playing(Agent(1, ovItem3DSceneAjents::AgentAnim_SelectedIdleLoop)));
    EXPECT_FALSE(Playing(Agent(1, ovItem3DSceneAjents::AgentAnim_UnselectedIdleLoop)));
}

TEST_F(ovItem3DSceneTest, HiddenAgentsStandStill)
{
    Show("scenes");
    Agents().SetVisible(false);
    EXPECT_FALSE(Agents().GetFloatingScene()->IsVisible());
    Step(0.3f);
    // Step still advances the animation manager, so a time of 0 shows that hiding the item holds
    // its controllers.
    EXPECT_FLOAT_EQ(Platform(ovItem3DSceneAjents::PlatformAnim_RiseUp)->GetTime(), 0.0f);
    Agents().SetVisible(true);
    EXPECT_TRUE(Agents().GetFloatingScene()->IsVisible());
    Step(0.3f);
    // The rise goes on from where it was held. Had the hidden step counted, the time would be 0.6.
    EXPECT_FLOAT_EQ(Platform(ovItem3DSceneAjents::PlatformAnim_RiseUp)->GetTime(), 0.3f);
}

TEST_F(ovItem3DSceneTest, AHighlightOtherThanTheTwoAgentsIsFatal)
{
    Show("scenes");
    // Nothing has been highlighted since Show, so there is no agent to play the pump on.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Agents().PlayCharacterSelectAnimation();
        },
        "ovItem3DSceneAjents::PlayCharacterSelectAnimation\\(\\) -- Metagame returned invalid character");
    // A value that names neither agent is refused when it is set, before any animation is chosen
    // from it.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Agents().SetHighlightedCharacter(static_cast<ovMetaGameCharacter>(2));
        },
        "ovItem3DSceneAjents::SetHighlightedCharacter\\(\\) -- Invalid game character parameter");
}

} // namespace
