// The interfaces of the static command groups: a pool of fifty handed out by name.

#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"

#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"

#include <gtest/gtest.h>

namespace
{

// Checks how the manager hands out interfaces and how it answers a command aimed at one by name.
// The manager is static, so the fixture shuts it down after each test, and the next one begins
// with an empty pool. The counter is at file level because the function behind the command is a
// lambda without captures.
int s_managerFlashes = 0;

class ovCutSceneInterfaceManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ovCutSceneInterfaceManager::Shutdown();
        // The pause is static too and would hold commands in later tests.
        ovCutSceneSystem::SetCutSceneDebugPaused(false);
    }
};

TEST_F(ovCutSceneInterfaceManagerTest, TheFiftyFirstRequestFindsThePoolSpent)
{
    // Before the startup the pool is not there at all, so the count is 0 and not 50.
    EXPECT_EQ(ovCutSceneInterfaceManager::GetFreeCount(), 0);
    ovCutSceneInterfaceManager::Startup();
    // A second startup changes nothing: the count below is 50, not 100.
    ovCutSceneInterfaceManager::Startup();
    EXPECT_EQ(ovCutSceneInterfaceManager::GetFreeCount(), 50);
    std::vector<ovCutSceneInterface*> taken;
    for (int i = 0; i < 50; ++i)
        taken.push_back(ovCutSceneInterfaceManager::RequestInterface("Group"));
    for (ovCutSceneInterface* each : taken)
        EXPECT_NE(each, nullptr);
    EXPECT_EQ(ovCutSceneInterfaceManager::RequestInterface("Late"), nullptr);
    // The refused request has not left its name behind.
    EXPECT_EQ(ovCutSceneInterfaceManager::GetInterface("Late"), nullptr);
    // A repeated name finds the first interface of it.
    EXPECT_EQ(ovCutSceneInterfaceManager::GetInterface("Group"), taken[0]);
    EXPECT_EQ(ovCutSceneInterfaceManager::GetGlobalActor("Anyone"), nullptr);
    ovCutSceneInterfaceManager::Shutdown();
    // Shutting down twice is allowed, which the fixture relies on when it shuts down once more.
    ovCutSceneInterfaceManager::Shutdown();
    EXPECT_FALSE(ovCutSceneInterfaceManager::IsStarted());
    EXPECT_EQ(ovCutSceneInterfaceManager::GetInterface("Group"), nullptr);
}

TEST_F(ovCutSceneInterfaceManagerTest, ExecutionTryAnswersZeroOnlyForAnUnknownInterface)
{
    // The first request starts the manager.
    ovCutSceneInterface* misc = ovCutSceneInterfaceManager::RequestInterface("Misc");
    ASSERT_NE(misc, nullptr);
    // The entry and its function pointer are handed over to the interface; nothing here deletes
    // them.
    auto* entry = new ovFunctionInterfaceStatic("Flash", -1);
    entry->SetFunctionPointer(new ovFunctionPointer_Static([]() { ++s_managerFlashes; }));
    // The second argument lets the debug pause hold this entry, which the paused row below depends
    // on.
    misc->Add(entry, true);
    s_managerFlashes = 0;
    // The answer and the flash count are separate. An unknown function, an empty line, an unwanted
    // parameter and the pause all answer 1 with no flash, because the interface was found; only
    // Nobody gives 0.
    const struct
    {
        const char* target;
        const char* line;
        bool paused;
        int answer;
        int flashes;
    } cases[] = {
        {"Misc", "Flash", false, 1, 1},   {"Misc", "Missing", false, 1, 0}, {"Misc", "", false, 1, 0},
        {"Misc", "Flash Int(1)", false, 1, 0}, {"Misc", "Flash", true, 1, 0}, {"Nobody", "Flash", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Set back for each row, so the count belongs to that row alone.
        s_managerFlashes = 0;
        ovCutSceneSystem::SetCutSceneDebugPaused(c.paused);
        EXPECT_EQ(ovCutSceneInterfaceManager::ExecutionTry(c.target, *ovTest::ParseCommand(c.line)), c.answer)
            << c.target << " " << c.line;
        EXPECT_EQ(s_managerFlashes, c.flashes) << c.target << " " << c.line;
    }
}

} // namespace
