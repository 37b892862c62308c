// The creature debugger's log and the creatures' debug page: which repeat counts are logged, how the
// log keeps its last twelve lines, the page's button, and which creatures get a label where, seen by a
// camera at (-50, 0, 0) looking along +x into a 640 x 448 viewport.

#include "game/shell/UT_CreatureDebugger.h"
#include "game/frontend/UT_CreatureDebugScreen.h"

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/creatures/OV_InitialCreatureData.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "support/KSW_String.h"

#include <gtest/gtest.h>

namespace
{

class utCreatureDebuggerTest : public ::testing::Test
{
protected:
    // A new, empty log: a game's debug tools elsewhere in the process may have made one already.
    void SetUp() override
    {
        utCreatureDebugger::Destroy();
        utCreatureDebugger::Create();
    }
    void TearDown() override { utCreatureDebugger::Destroy(); }
    static const utCreatureDebugger& Log() { return *utCreatureDebugger::GetInstance(); }
};

TEST_F(utCreatureDebuggerTest, OnlyCountsOfSixOrMoreThatAreMultiplesOfFiveAreLogged)
{
    ovTest::RecordingCreature creature;
    const kswString prefix = kswString("[") + creature.GetTypeInfo()->name() + "] ";
    const struct
    {
        int count;
        bool logged;
    } cases[] = {{0, false}, {1, false}, {5, false},  {6, false}, {9, false},
                 {10, true}, {15, true}, {16, false}, {100, true}};
    for (const auto& c : cases)
    {
        const int before = Log().GetLineCount();
        utCreatureDebugger::Log(c.count, &creature, kswString("count ") + std::to_string(c.count).c_str());
        EXPECT_EQ(Log().GetLineCount(), before + (c.logged ? 1 : 0)) << c.count;
        if (c.logged)
        {
            EXPECT_EQ(Log().GetLine(before), prefix + "count " + std::to_string(c.count).c_str());
        }
    }
}

TEST_F(utCreatureDebuggerTest, TheThirteenthLineDropsTheOldestWithItsTime)
{
    ovTest::RecordingCreature creature;
    for (int i = 1; i <= 13; ++i)
        utCreatureDebugger::Log(10, &creature, kswString(std::to_string(i).c_str()));
    ASSERT_EQ(Log().GetLineCount(), utCreatureDebugger::c_maxLines);
    const kswString prefix = kswString("[") + creature.GetTypeInfo()->name() + "] ";
    EXPECT_EQ(Log().GetLine(0), prefix + "2");
    EXPECT_EQ(Log().GetLine(11), prefix + "13");
    for (int i = 1; i < Log().GetLineCount(); ++i)
        EXPECT_GE(Log().GetTime(i), Log().GetTime(i - 1));
}

TEST_F(utCreatureDebuggerTest, WithoutTheDebuggerNothingIsKept)
{
    utCreatureDebugger::Destroy();
    utCreatureDebugger::Log(10, nullptr, "lost");
    EXPECT_EQ(utCreatureDebugger::GetInstance(), nullptr);
}

class utCreatureDebugScreenTest : public ::testing::Test, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        MakeSceneView();
    }
    void TearDown() override
    {
        DeleteSceneView();
        spSceneNodeFactory::Shutdown();
    }
};

TEST_F(utCreatureDebugScreenTest, ThePageHasItsNamedButtonWhichTogglesTheLabels)
{
    utCreatureDebugScreen page;
    EXPECT_EQ(page.GetName(), kswString("Creature Debugger"));
    auto* button = page.GetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), &page);
    EXPECT_EQ(button->GetName(), kswString("DISPLAY INFO"));
    EXPECT_EQ(button->GetTopLeft().x, 20.0f);
    EXPECT_EQ(button->GetTopLeft().y, 360.0f);
    EXPECT_EQ(button->GetBottomRight().x, 150.0f);
    EXPECT_EQ(button->GetBottomRight().y, 340.0f);
    EXPECT_FALSE(page.IsDisplayingInfo());
    EXPECT_FALSE(page.IsShowingLog());
    button->Click();
    EXPECT_TRUE(page.IsDisplayingInfo());
    button->Click();
    EXPECT_FALSE(page.IsDisplayingInfo());
}

TEST_F(utCreatureDebugScreenTest, CreaturesNearerThanTwentyAreLabelledLeftOfAndAboveTheirPoint)
{
    // The viewer at (-40, 0, 0); the camera ten behind it.
    const mlVector3D viewer(-40.0f, 0.0f, 0.0f);
    const struct
    {
        float x, y, z;
        int32_t id;
    } places[] = {
        {-20.0f, 0.0f, 0.0f, 1}, {-20.1f, 0.0f, 0.0f, 2}, {-40.0f, -5.0f, 0.0f, 3}, {-55.0f, 0.0f, 0.0f, 4}};
    ovTest::RecordingCreature creatures[4];
    ovInitialCreatureData data[4];
    for (int i = 0; i < 4; ++i)
    {
        data[i].SetPlacementId(places[i].id);
        creatures[i].SetCreatureData(&data[i]);
        creatures[i].PlaceAt(mlVector3D(places[i].x, places[i].y, places[i].z));
        if (i > 0)
            creatures[i - 1].SetNextActive(&creatures[i]);
    }
    // Exactly 20 away: none; 19.9 away: one; 5 to the right of the viewer at 10 from the camera: 160
    // pixels right of the centre; behind the camera: none.
    const auto labels = utCreatureDebugScreen::FindLabels(&creatures[0], viewer, *m_display);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].id, 2);
    EXPECT_NEAR(labels[0].x, 320.0f - 50.0f, 1e-3f);
    EXPECT_NEAR(labels[0].y, 224.0f - 5.0f, 1e-3f);
    EXPECT_EQ(labels[1].id, 3);
    EXPECT_NEAR(labels[1].x, 320.0f + 5.0f * 320.0f / 10.0f - 50.0f, 1e-2f);
    for (ovTest::RecordingCreature& creature : creatures)
    {
        creature.SetNextActive(nullptr);
        creature.SetCreatureData(nullptr);
    }
}

} // namespace
