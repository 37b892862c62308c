/*
 * These tests check the version check and running flag of the sound system, and the life of the
 * device base class: startup, frames, shutdown and deletion. A device subclass counts the hooks
 * the base calls and notes whether the frame flag was set at that moment. The devices are made
 * with new, without the manager's CreateDevice, and the constructor itself registers the instance.
 * Each test must therefore delete its device, or the static instance pointer would stay set for
 * the next one.
 */
#include "sound/CT3_System.h"
#include "sound/CT3_AudioDevice.h"

#include "tests/files/HR_TestFolder.h"

#include "support/KSW_Trace.h"

#include <gtest/gtest.h>

namespace
{

// A device that counts its hooks.
class CountingDevice : public ctAudioDeviceBase
{
public:
    void QueryIopMemory(int&, int&, int&) override {}
    void QuerySpuMemory(int&, int&, int&) override {}
    void SilenceVoices() override {}

    int startups = 0;
    int shutdowns = 0;
    int begins = 0;
    int ends = 0;
    // Sampled inside the hooks, since the flag seen after the call cannot tell whether it changed
    // before or after the hook ran.
    bool inFrameDuringBegin = false;
    bool inFrameDuringEnd = false;

protected:
    void DoStartup() override { ++startups; }
    void DoShutdown() override { ++shutdowns; }
    void DoBeginFrame() override
    {
        ++begins;
        inFrameDuringBegin = IsInFrame();
    }
    void DoEndFrame() override
    {
        ++ends;
        inFrameDuringEnd = IsInFrame();
    }
};

// The performance warnings of one block, as printed during a real-time period.
struct Warnings
{
    hrTest::DebugCapture capture;
    // Both saved values are member initialisers, so they are read before the constructor body
    // changes the mask and the mode.
    uint32_t savedMask = kswGetTraceMask();
    kswPerformanceMode savedMode = kswPerformanceManagerGetMode();
    Warnings()
    {
        kswSetTraceMask(savedMask | 0x2000);
        kswPerformanceManagerSetMode(kswPerformanceMode_RealTime);
    }
    // Restores the mask and mode even if the test changed the mode itself halfway or returned
    // early.
    ~Warnings()
    {
        kswSetTraceMask(savedMask);
        kswPerformanceManagerSetMode(savedMode);
    }
};

} // namespace

TEST(ctSystemTest, VersionCheckAndRunningFlag)
{
    ctSystem::CheckVersion(0x30100016, 6);
    EXPECT_FALSE(ctSystem::IsRunning());
    ctSystem::StartupInternal();
    EXPECT_TRUE(ctSystem::IsRunning());
    ctSystem::Shutdown();
    EXPECT_FALSE(ctSystem::IsRunning());

    // EXPECT_DEATH matches a regular expression, so the parentheses of the method name are
    // escaped.
    const char* expected = "ctSystem::CheckBuildVersion\\(\\) -- version/configuration mismatch\n"
                           "   client:  version=30100017 configuration=00000006\n"
                           "   library: version=30100016 configuration=00000006\n";
    // The comma operator sends fatal output to stderr first, where the death test looks for it.
    // Either number differing is enough: here the version is one higher, below the configuration
    // is 7 instead of 6.
    EXPECT_DEATH((hrTest::FatalToStderr(), ctSystem::CheckVersion(0x30100017, 6)), expected);
    EXPECT_DEATH((hrTest::FatalToStderr(), ctSystem::CheckVersion(0x30100016, 7)),
                 "client:  version=30100016 configuration=00000007");
}

TEST(ctAudioDeviceBaseTest, FrameBracketAndLifecycle)
{
    CountingDevice* device = new CountingDevice();
    EXPECT_EQ(ctAudioDeviceBase::s_instance, device);
    EXPECT_FALSE(device->IsStarted());
    EXPECT_FALSE(device->IsInFrame());

    device->Startup();
    EXPECT_TRUE(device->IsStarted());
    EXPECT_EQ(device->startups, 1);

    device->BeginFrame();
    EXPECT_TRUE(device->IsInFrame());
    EXPECT_TRUE(device->inFrameDuringBegin);
    // A second BeginFrame runs the hook again.
    device->BeginFrame();
    EXPECT_EQ(device->begins, 2);
    // Frames do not nest: one EndFrame closes the frame although BeginFrame ran twice. The flag is
    // still set while the end hook runs and is cleared after it.
    device->EndFrame();
    EXPECT_TRUE(device->inFrameDuringEnd);
    EXPECT_FALSE(device->IsInFrame());

    // Framed calls outside a frame are neither checked nor reported.
    {
        hrTest::DebugCapture capture;
        device->RequiresFraming("ctVoice3D::SetLoudness(float)");
        EXPECT_EQ(capture.text, "");
    }

    // The base class creates nothing and supports no capability.
    EXPECT_EQ(device->CreateVoice3D(60), nullptr);
    EXPECT_EQ(device->CreateMicrophone3D(60), nullptr);
    EXPECT_EQ(device->CreateToneLibrary(0), nullptr);
    EXPECT_EQ(device->CreateDigitalFx(0), nullptr);
    EXPECT_EQ(device->CreateMusicStream(0), nullptr);
    EXPECT_FALSE(device->IsCapabilitySupported(ctDeviceCapability_None, 0));

    // Deleting a started device runs its shutdown hook exactly once.
    ctAudioDeviceManager::DeleteDevice(device);
    EXPECT_EQ(ctAudioDeviceBase::s_instance, nullptr);
    // Deleting null is accepted; the fixture of the device tests relies on this when a test has
    // already deleted its device.
    ctAudioDeviceManager::DeleteDevice(nullptr);
}

TEST(ctAudioDeviceBaseTest, ShutdownHookRunsOnce)
{
    struct Probe : CountingDevice
    {
        // The count lives outside the device because it is read after the device is gone.
        int* shutdownCount;
        explicit Probe(int* count) : shutdownCount(count) {}
        // A base class destructor can no longer reach this override, so a count of 1 also shows
        // that the hook ran before destruction got to the base.
        void DoShutdown() override { ++*shutdownCount; }
    };
    int count = 0;
    Probe* device = new Probe(&count);
    device->Startup();
    ctAudioDeviceManager::DeleteDevice(device);
    EXPECT_EQ(count, 1);

    count = 0;
    Probe* stopped = new Probe(&count);
    stopped->Startup();
    // An explicit Shutdown already ran the hook, so the deletion after it must not run it again.
    stopped->Shutdown();
    ctAudioDeviceManager::DeleteDevice(stopped);
    EXPECT_EQ(count, 1);
}

TEST(ctAudioDeviceBaseTest, PerformanceWarnings)
{
    // Created before the device, so that the warnings of its whole life are captured.
    Warnings warnings;
    CountingDevice* device = new CountingDevice();
    device->Startup();
    device->BeginFrame();
    device->EndFrame();
    device->Shutdown();
    // Deleted directly after an explicit Shutdown, so the destructor's own warning can be looked
    // for beside the two others.
    delete device;
    const std::string& text = warnings.capture.text;
    EXPECT_NE(text.find("ctAudioDeviceBase::Startup()\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ctAudioDeviceBase::Shutdown()\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ctAudioDeviceBase::~ctAudioDeviceBase()\n"), std::string::npos) << text;
    // Frames allocate nothing and warn about nothing.
    EXPECT_EQ(text.find("Frame"), std::string::npos) << text;

    // Outside real-time periods the warnings are silent.
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    // The text so far already holds the Startup line, so it is emptied before the same warning is
    // raised again.
    warnings.capture.text.clear();
    ctPerformanceManagerWarning("ctAudioDeviceBase::Startup()");
    EXPECT_EQ(warnings.capture.text, "");
}
