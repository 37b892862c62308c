/*
 * Checks the library's start-up and shut-down and the guard that compares a client's build with
 * the library's. Fatal paths run as death tests, in a child process, so they leave the state of
 * the test process alone. The lifetime test goes through the nesting in order: the system starts
 * first, then a render device, whose connection brings the prototype archive and whose shutdown
 * deletes the scenes still alive. Shutting the system down comes last and also deletes the device.
 */
#include "tests/files/HR_TestFolder.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_System.h"

#include <gtest/gtest.h>

namespace
{

TEST(spSystemTest, VersionAndConfigurationRead)
{
    EXPECT_EQ(spSystem::ExtractVersionString(spSystem::c_version), "2.01.17.0063");
    EXPECT_EQ(spSystem::ExtractConfigurationString(spSystem::c_configuration),
              "release profile lean-and-mean retail");
    // The words that do not apply come out empty but their separating spaces stay, hence the three
    // trailing blanks.
    EXPECT_EQ(spSystem::ExtractConfigurationString(0x1), "debug   ");
    // The matching pair: returning at all is the check, since a mismatch ends the process as the
    // death test below shows.
    spSystem::CheckVersion(0x2111003F, 0x416);
}

TEST(spSystemDeathTest, AMismatchedBuildIsFatalWithBothPairs)
{
    // The comma expression calls FatalToStderr inside the child process before the failing call,
    // so the message reaches the stream that EXPECT_DEATH matches. The pattern is a regular
    // expression, which is why the parentheses are escaped.
    EXPECT_DEATH((hrTest::FatalToStderr(), spSystem::CheckVersion(0x2111003F, 0x417)),
                 "spSystem::CheckBuildVersion\\(\\) -- version/configuration mismatch\n"
                 "   client:  version=2111003f configuration=00000417\n"
                 "   library: version=2111003f configuration=00000416\n");
    // Here the configuration matches and the version alone differs, which is enough to be fatal.
    EXPECT_DEATH((hrTest::FatalToStderr(), spSystem::CheckVersion(0x1, 0x416)), "client:  version=00000001");
    EXPECT_DEATH((hrTest::FatalToStderr(), spSceneManager::LoadSceneNode("any", spSceneFileFormat_Ninja)),
                 "spSceneManager::LoadSceneNode\\(\\) -- spSceneFileFormat_Ninja not supported");
}

TEST(spSystemTest, TheDevicesConnectionHoldsTheArchiveAndTheScenes)
{
    ASSERT_TRUE(spSystem::StartupInternal());
    EXPECT_TRUE(spSystem::IsRunning());
    EXPECT_TRUE(spSceneNodeFactory::IsRunning());
    // The system is running but has no archive yet: that waits for a device to start.
    EXPECT_EQ(spSystem::GetPrototypeArchive(), nullptr);

    // Not deleted here: spSystem::Shutdown below does that, so a delete in the test would free it
    // twice.
    auto* device = new spTest::TestRenderDevice;
    device->Startup();
    ASSERT_NE(spSystem::GetPrototypeArchive(), nullptr);
    EXPECT_EQ(spPrototypeArchive::GetCurrent(), spSystem::GetPrototypeArchive());
    // A missing file is an ordinary failure with a null result, unlike the unsupported format
    // above, which is fatal.
    EXPECT_EQ(spSceneManager::LoadSceneNode("no such file", spSceneFileFormat_Binary), nullptr);

    // Each scene leaves the list as it is deleted; shutting the device down deletes them all.
    new spScene;
    new spScene;
    new spScene;
    EXPECT_EQ(spSceneManager::GetScenes().size(), 3u);
    device->Shutdown();
    EXPECT_TRUE(spSceneManager::GetScenes().empty());
    EXPECT_EQ(spSystem::GetPrototypeArchive(), nullptr);
    EXPECT_EQ(spPrototypeArchive::GetCurrent(), nullptr);

    // Shutting the library down deletes the device.
    spSystem::Shutdown();
    EXPECT_EQ(spRenderDeviceBase::GetInstance(), nullptr);
    EXPECT_FALSE(spSystem::IsRunning());
    EXPECT_FALSE(spSceneNodeFactory::IsRunning());
}

} // namespace
