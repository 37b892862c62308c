// The classified extras over tests/data/ui/classified.tui (strings classified.stt, "STR_Of" is "of"):
// the classified menu's four choices, the alien viewer's 29 card actors ("Talk" looping, "visor"
// translucent), the agent viewer's two front-end agents and the making-of's three slides, every screen
// moving in and out at once; plain screens stand in for the main menu and the character screen.

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_PreGameMenusFixture.h"

#include "game/frontend/screens/OV_ScreenPrGClassified.h"
#include "game/ui/OV_Item3DSceneViewer.h"
#include "game/ui/OV_ItemSlideShow.h"
#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_ItemTextTransitioning.h"
#include "game/ui/OV_UI3DFloatingScene.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "files/HR_FileStream.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using SoundList = std::vector<ovSoundList::soundIDlist>;

// The tests work at two levels. Those on this fixture load the whole set of classified screens and
// walk it with menu choices, inputs and the stick, checking the current screen, the direction and
// the sounds. Those on the derived fixture write a small data file holding a single viewer and
// read it into a system of their own, to look at how the viewer loads, frees and corrects its
// actor. Sounds hands over what was played since its last call and empties the list, so the place
// of each call decides which inputs a check covers; SetUp drops what the start itself played.
class ovScreenClassifiedTest : public ovTest::PreGameMenusFixture
{
protected:
    void SetUp() override
    {
        PreGameMenusFixture::SetUp();
        Start("classified", "classified.stt");
        Sounds();
    }

    static ovScreenPrGClassifiedBrowser& Browser(const char* screen)
    {
        return ScreenAs<ovScreenPrGClassifiedBrowser>(screen);
    }
    // The page number as its item wrapped it.
    kswString Page(const char* screen)
    {
        // The step gives the text item an update to lay out a changed page number before its lines
        // are read.
        Step();
        kswString text;
        // The pieces are joined with nothing put between them, so any space in the result comes
        // from the item's own lines.
        for (const auto* line : Get<ovItemTextTransitioning>(screen, "PageNumberText").GetLines())
            text += line->text;
        return text;
    }
};

TEST_F(ovScreenClassifiedTest, TheMenuLeadsToItsFourScreensAndBackToTheMainMenu)
{
    struct Case
    {
        int choice;
        int mode;
        const char* next;
    };
    for (const Case& c : {Case{0, 3, "CharacterScreen"}, Case{1, 7, "AgentViewerScreen"},
                          Case{2, 7, "AlienViewerScreen"}, Case{3, 7, "MakingOfScreen"}})
    {
        // The character screen's choice changes the mode to 3, so it is set again on each pass;
        // the other three choices are expected to leave the 7 alone.
        ovMetaGameTransientData::SetMode(7);
        Show("ClassifiedScreen");
        Select(Menu("ClassifiedScreen", "ClassifiedMenu"), c.choice);
        Step();
        EXPECT_EQ(Current(), c.next) << c.choice;
        EXPECT_EQ(ovMetaGameTransientData::GetMode(), c.mode) << c.choice;
        EXPECT_TRUE(UI().GetTransitionForwards());
        EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Select});
        Menu("ClassifiedScreen", "ClassifiedMenu").ResetCurrentChoice();
    }
    Show("ClassifiedScreen");
    // The third entry is chosen first, so that the final check can tell whether going back
    // returned the menu to its first entry.
    Menu("ClassifiedScreen", "ClassifiedMenu").SetCurrentChoice(2);
    Input(qkInput_Back);
    Step();
    EXPECT_EQ(Current(), "MainMenuScreen");
    EXPECT_FALSE(UI().GetTransitionForwards());
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Cancel});
    EXPECT_EQ(Menu("ClassifiedScreen", "ClassifiedMenu").GetCurrentChoice(), 0);
}

TEST_F(ovScreenClassifiedTest, TheViewersPageWithoutWrappingAndShowOneModelAtATime)
{
    struct Case
    {
        const char* screen;
        int count;
        const char* firstName; // the status bar's text of the first entry
    };
    for (const Case& c :
         {Case{"AlienViewerScreen", 29, "ZEVODIVIVU"}, Case{"AgentViewerScreen", 2, "AGENTQUIN"}})
    {
        SCOPED_TRACE(c.screen);
        Show(c.screen);
        ovScreenPrGClassifiedBrowser& browser = Browser(c.screen);
        // The page number counts from one while GetIndex counts from zero: index 0 of the 29
        // aliens reads "1 of 29".
        EXPECT_EQ(Page(c.screen), kswString("1 of ") + std::to_string(c.count).c_str());
        EXPECT_EQ(kswString(Get<ovItemStatusBar>(c.screen, "StatusBar").GetTextShown()),
                  kswString(c.firstName));
        // Left on the first entry neither wraps round to the last nor makes a sound.
        Input(qkInput_Left);
        EXPECT_EQ(browser.GetIndex(), 0);
        EXPECT_TRUE(Sounds().empty());
        for (int i = 1; i < c.count; ++i)
            Input(qkInput_Right);
        EXPECT_EQ(browser.GetIndex(), c.count - 1);
        // One sound for each press that moved: 28 for the aliens and one for the agents.
        EXPECT_EQ(Sounds(), SoundList(static_cast<size_t>(c.count - 1), ovSoundList::UI_Navigate));
        EXPECT_EQ(Page(c.screen),
                  kswString(std::to_string(c.count).c_str()) + " of " + std::to_string(c.count).c_str());
        // The flag is static and so shared by both viewers; after paging it is expected to be set.
        EXPECT_TRUE(ovScreenPrGClassified3DViewer::s_forceHeadingReveal);
        Input(qkInput_Right);
        EXPECT_EQ(browser.GetIndex(), c.count - 1);
        EXPECT_TRUE(Sounds().empty());
        // The viewers passed on the way must have been hidden again, not just the one before the
        // last.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(browser.GetViewer(i)->IsVisible(), i == c.count - 1) << i;
        Input(qkInput_Back);
        Step();
        EXPECT_EQ(Current(), "ClassifiedScreen");
        EXPECT_FALSE(UI().GetTransitionForwards());
        EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Cancel});
        // Each visit starts at the first entry.
        Show(c.screen);
        // The reference taken before leaving is still used here: a second visit shows the same
        // screen object, with its index reset.
        EXPECT_EQ(browser.GetIndex(), 0);
    }
}

TEST_F(ovScreenClassifiedTest, BrowsingTurnsTheNewModelBackWhileTheLoopsRunOn)
{
    Show("AgentViewerScreen");
    ovScreenPrGClassifiedBrowser& browser = Browser("AgentViewerScreen");
    ovItem3DSceneViewer& wyck = *browser.GetViewer(1);
    ASSERT_NE(wyck.GetActor(), nullptr);
    ASSERT_EQ(wyck.GetLoopControllers().size(), 1u);
    Input(qkInput_Right);
    for (int i = 0; i < 10; ++i)
    {
        // The animation is advanced by hand with the same time as the step, so that the loop has a
        // time above zero to compare with.
        bkAnimationManager::Update(c_step);
        Step();
    }
    const float looped = wyck.GetLoopControllers()[0]->GetTime();
    EXPECT_GT(looped, 0.0f);
    // Going away and coming back must reset the turn but not restart the loop: a restart would put
    // its time back to zero, below the value kept above.
    Input(qkInput_Left);
    Input(qkInput_Right);
    EXPECT_EQ(wyck.GetCameraRotation(), 0.0f);
    EXPECT_GE(wyck.GetLoopControllers()[0]->GetTime(), looped);
    EXPECT_TRUE(wyck.IsUserCameraControlAllowed());
    // The agents' "GOD" nodes stand at the identity.
    const mlQuaternion god = wyck.GetActor()->FindNode("GOD")->GetOrientation();
    EXPECT_FLOAT_EQ(god.w, 1.0f);
}

TEST_F(ovScreenClassifiedTest, TheStickTurnsTheModelFiveDegreesAnUpdateBeyondItsDeadZone)
{
    PlugPad();
    Show("AlienViewerScreen");
    ovItem3DSceneViewer& viewer = *Browser("AlienViewerScreen").GetViewer(0);
    struct Case
    {
        uint8_t stick;
        float turn; // radians an update
    };
    // 128 is the stick's centre and 153, which is 25 away from it, still counts as no movement.
    // The two ends of the range give five degrees, 0.0872665 radians, with opposite signs.
    for (const Case& c : {Case{128, 0.0f}, Case{153, 0.0f}, Case{255, 0.0872665f}, Case{0, -0.0872665f}})
    {
        padPorts::SetStick(0, host::PadRX, c.stick);
        Step();
        // The first step lets the new stick value take effect. The rotation is then cleared, so
        // that the second step leaves the turn of exactly one update.
        viewer.ResetCameraRotation();
        Step();
        EXPECT_NEAR(viewer.GetCameraRotation(), c.turn, 2e-3f) << int(c.stick);
    }
    // The pad's state is not part of the screen, so the stick is centred again for later tests.
    padPorts::SetStick(0, host::PadRX, 128);
}

TEST_F(ovScreenClassifiedTest, TheMakingOfPagesItsSlidesAndBackLeaves)
{
    Show("MakingOfScreen");
    ovItemSlideShow& show = Get<ovItemSlideShow>("MakingOfScreen", "MakingOfSlides");
    EXPECT_EQ(show.GetSlideCount(), 3);
    Input(qkInput_Left);
    // Unlike the model viewers, which stay silent at their ends, the slide show answers a press it
    // cannot follow with the invalid sound.
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Invalid});
    Input(qkInput_Right);
    // Thirty steps leave time for the change of slide to end before the current one is read.
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_EQ(show.GetCurrent(), 1);
    Input(qkInput_Back);
    Step();
    EXPECT_EQ(Current(), "ClassifiedScreen");
    // No sounds were taken since the Left, so the list holds the Right and the Back in the order
    // they were pressed.
    EXPECT_EQ(Sounds(), (SoundList{ovSoundList::UI_Navigate, ovSoundList::UI_Cancel}));
}

// ---- the viewer item on its own

class ovItem3DSceneViewerTest : public ovScreenClassifiedTest
{
protected:
    // Builds a complete text file with one screen "s" holding one viewer "v", which has two loops
    // and one translucent node. Tests that need other loops or another animation set replace the
    // quoted names in the result, so those names must stay findable in the text.
    static std::string ViewerFile(const char* prototype, const char* translucent)
    {
        return std::string(
                   "~UISystem\n{\n\tVersion = 1\n\t~Screen \"s\"\n\t{\n\t\tVersion = 2\n\t\t\"\"\t0\t0\n"
                   "\t\t~OVItem3DSceneViewer \"v\"\n\t\t{\n\t\t\tVersion = 1:1:1:1\n"
                   "\t\t\t\"active visible \"\n\t\t\t10\t20\t330\t260\n\t\t\t-6\t0\t1\n\t\t\t10\t45\n"
                   "\t\t\t\"") +
               prototype +
               "\"\t\"AnimSourceSet_Card\"\n\t\t\t~LoopAnims\n\t\t\t{\n\t\t\t\t\"Talk\"\n\t\t\t\t\"Wave\"\n"
               "\t\t\t}\n\t\t\t~TranslucentNodes\n\t\t\t{\n\t\t\t\t\"" +
               translucent + "\"\n\t\t\t}\n\t\t}\n\t}\n}\n";
    }
    // Each call overwrites the same file, and the stream and serialiser end with the call, so the
    // system must have taken in all it needs by then.
    bool Read(qkSystem& system, const std::string& text)
    {
        Write("host/viewer.tui", text);
        hrTextFileInputStream stream("viewer.tui");
        hrSerialiser ser(&stream);
        return system.LoadFromSerialiser(ser);
    }
};

TEST_F(ovItem3DSceneViewerTest, ItsDataKeepsBothBlocksThroughAWriteAndARead)
{
    // A separate system keeps this data away from the running screens, while the running UI's
    // factories let it create the same item and screen types.
    qkSystem system(UI().GetItemFactory(), UI().GetScreenFactory());
    ASSERT_TRUE(Read(system, ViewerFile("AnimProto_Card", "visor")));
    auto& viewer = *qkItemCast<ovItem3DSceneViewer>(system.GetScreen("s")->GetItem("v"));
    EXPECT_EQ(viewer.GetActorName(), kswString("AnimProto_Card"));
    const std::string binary = hrTest::WriteBinaryBytes([&](hrSerialiser& s) { system.Serialise(s); });
    qkSystem again(UI().GetItemFactory(), UI().GetScreenFactory());
    ASSERT_TRUE(
        hrTest::ReadBinaryBytes(binary, [&](hrSerialiser& s) { EXPECT_TRUE(again.LoadFromSerialiser(s)); }));
    // Comparing the bytes of a second write also covers the fields that have no getter checked
    // here.
    EXPECT_EQ(hrTest::WriteBinaryBytes([&](hrSerialiser& s) { again.Serialise(s); }), binary);
    auto& copy = *qkItemCast<ovItem3DSceneViewer>(again.GetScreen("s")->GetItem("v"));
    // The screen's load first, then the move-in: one actor, freed by the last unload only.
    EXPECT_TRUE(copy.LoadResources());
    bkAnimationActor* actor = copy.GetActor();
    ASSERT_NE(actor, nullptr);
    copy.SetTransition(qkTransition_MoveIn);
    // Moving in asks for the resources a second time and must find the actor already there instead
    // of making another.
    EXPECT_EQ(copy.GetActor(), actor);
    EXPECT_EQ(copy.GetActorName(), kswString("AnimProto_Card"));
    ASSERT_EQ(copy.GetLoopControllers().size(), 2u);
    EXPECT_TRUE(copy.GetLoopControllers()[0]->IsPlaying());
    EXPECT_NEAR(copy.GetActor()->GetOrientation().z, std::sin(ovItem3DSceneViewer::c_startTurn / 2.0f),
                1e-4f);
    copy.SetTransition(qkTransition_Inactive);
    // The explicit load and the move-in each hold the actor. Going inactive gives up one hold, so
    // it survives here, and UnloadResources gives up the other, after which actor and scene are
    // gone.
    EXPECT_EQ(copy.GetActor(), actor);
    EXPECT_TRUE(copy.UnloadResources());
    EXPECT_EQ(copy.GetActor(), nullptr);
    EXPECT_EQ(copy.GetFloatingScene(), nullptr);
}

TEST_F(ovItem3DSceneViewerTest, AMissingTranslucentNodeOrLoopIsFatalNamingItAndTheActor)
{
    // The node's name is not looked up while the data is read but when the resources are loaded,
    // so the file itself may name a node the actor lacks.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            qkSystem system(UI().GetItemFactory(), UI().GetScreenFactory());
            Read(system, ViewerFile("AnimProto_Card", "nope"));
            system.GetScreen("s")->GetItem("v")->LoadResources();
        },
        "ovItem3DSceneViewer::LoadResources\\(\\) -- Translucent node 'nope' not found in 'AnimProto_Card'");
    // The six characters replaced are the name with its quotes. The new loop name is not in the
    // animation set, and the message has to give both it and the actor.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            qkSystem system(UI().GetItemFactory(), UI().GetScreenFactory());
            std::string text = ViewerFile("AnimProto_Card", "visor");
            text.replace(text.find("\"Wave\""), 6, "\"Dance\"");
            Read(system, text);
            system.GetScreen("s")->GetItem("v")->LoadResources();
        },
        "Dance.*AnimProto_Card");
}

TEST_F(ovItem3DSceneViewerTest, TheAgentsGodNodeIsSetStraightWhateverThePrototypeSays)
{
    bkAnimationPrototype* quin = bkAnimationManager::FindPrototype("AnimProto_QuinUI");
    ASSERT_NE(quin, nullptr);
    spSceneNode* prototypeGod = quin->FindNode("GOD");
    ASSERT_NE(prototypeGod, nullptr);
    // The prototype's node is turned away from the identity first, so a w of 1 on the actor can
    // only come from the viewer having set it straight.
    prototypeGod->SetOrientation(mlQuaternion(mlAxis_X, 1.0f));
    qkSystem system(UI().GetItemFactory(), UI().GetScreenFactory());
    // "GOD" also serves as the translucent node, because the data must name one that this actor
    // has: a missing one is fatal.
    std::string text = ViewerFile("AnimProto_QuinUI", "GOD");
    // The lengths given are those of the text taken out, 18 for the set's name and 6 for each
    // quoted loop. Every position is searched afresh, as the longer names shift what follows.
    text.replace(text.find("AnimSourceSet_Card"), 18, "AnimSourceSet_QuinUI");
    text.replace(text.find("\"Talk\""), 6, "\"RiseUp\"");
    text.replace(text.find("\"Wave\""), 6, "\"PumpAction\"");
    ASSERT_TRUE(Read(system, text));
    auto& viewer = *qkItemCast<ovItem3DSceneViewer>(system.GetScreen("s")->GetItem("v"));
    // There is no LoadResources call before this: the move-in alone has to create the actor.
    viewer.SetTransition(qkTransition_MoveIn);
    ASSERT_NE(viewer.GetActor(), nullptr);
    const mlQuaternion god = viewer.GetActor()->FindNode("GOD")->GetOrientation();
    EXPECT_FLOAT_EQ(god.w, 1.0f);
    viewer.SetTransition(qkTransition_Inactive);
    // The manager's prototype is shared with the agent viewer's tests, so its node is returned to
    // the identity, w first, once the viewer has let its actor go.
    prototypeGod->SetOrientation(mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace

namespace
{

TEST_F(ovScreenClassifiedTest, OnlyTheShownViewersSceneIsDrawnInItsRectangle)
{
    Show("AlienViewerScreen");
    Step();
    auto viewports = [&]
    {
        // The first Take throws away what the device recorded earlier, so the second returns the
        // commands of this one Render.
        m_device.Take();
        System().Render();
        // Only lines that begin with the viewport command are kept, leaving out the full screen
        // and the empty rectangle. Each scene drawn in a rectangle of its own adds an entry, so a
        // hidden viewer that still drew would make the list longer.
        std::vector<std::string> found;
        for (const std::string& line : m_device.Take())
            if (line.rfind("SetViewport ", 0) == 0 && line != "SetViewport 0 0 640 448" &&
                line != "SetViewport 0 0 0 0")
                found.push_back(line);
        return found;
    };
    const std::vector<std::string> first = viewports();
    // x, y, width and height: the data's rectangle.
    EXPECT_EQ(first, std::vector<std::string>{"SetViewport 280 100 340 280"});
    const spDeviceRect rect =
        Browser("AlienViewerScreen").GetViewer(0)->GetFloatingScene()->GetViewport()->GetScreenRect();
    EXPECT_EQ(rect.x0, 280.0f);
    // The rectangle holds edges and not sizes: 280 plus the width of 340 gives 620.
    EXPECT_EQ(rect.x1, 620.0f);
    Input(qkInput_Right);
    // The second model is drawn in the same rectangle, so the list is unchanged; the check on the
    // first viewer shows that it is no longer the one drawn there.
    EXPECT_EQ(viewports(), first);
    EXPECT_FALSE(Browser("AlienViewerScreen").GetViewer(0)->IsVisible());
}

} // namespace
