/*
 * These tests check the commands a tone library sends to the driver and the rule for when
 * libraries count as available. That rule uses state shared by the whole device class: a count of
 * pending loads and the time of the last request. Load changes this state at once, and the next
 * frame replaces the count with the driver's own. Time is moved by hand through the host clock.
 * The fixture does not delete libraries, so the tests do.
 */
#include "tests/sound/CT3_TestDevice.h"

#include "sound/CT3_ToneLibrary.h"

#include "platform/host/HOST_Clock.h"

#include <gtest/gtest.h>

namespace
{

class ctToneLibrary_PlayStation2Test : public ctTest::Device
{
protected:
    ctToneLibrary_PlayStation2* Make()
    {
        return static_cast<ctToneLibrary_PlayStation2*>(m_device->CreateToneLibrary(0));
    }

    static void Advance(double seconds)
    {
        // The host clock counts processor cycles, so the seconds are converted; no real time
        // passes.
        hostClock::Advance(static_cast<uint64_t>(seconds * ee::c_cpuCyclesPerSecond));
    }
};

} // namespace

TEST_F(ctToneLibrary_PlayStation2Test, LoadAndUnloadCommands)
{
    ctToneLibrary_PlayStation2* library = Make();
    ASSERT_EQ(Entries(ctIopCommand_CreateToneLibrary).size(), 1u);
    EXPECT_EQ(Entries(ctIopCommand_CreateToneLibrary)[0].handle, library->GetHandle());
    EXPECT_FALSE(library->IsAttributeSupported(60));

    library->Load("BANK01.CTL");
    library->Unload();
    library->Load(kswString(300, 'n'));
    // Read before the deletion, because the expected words below still need it once the library is
    // gone.
    int32_t handle = library->GetHandle();
    m_device->DeleteToneLibrary(library);
    m_device->DeleteToneLibrary(nullptr);
    std::vector<iopSoundDriver::TraceEntry> loads = Entries(ctIopCommand_LoadToneLibrary);
    // Unload travels as a load command too. Word 1 is set for an unload and word 2 for a load, and
    // an unload's text is empty.
    ASSERT_EQ(loads.size(), 3u);
    const int32_t load[] = {handle, 0, 1, 0};
    const int32_t unload[] = {handle, 1, 0, 0};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(loads[0].integers[i], load[i]);
        EXPECT_EQ(loads[1].integers[i], unload[i]);
    }
    EXPECT_STREQ(loads[0].text, "BANK01.CTL");
    EXPECT_STREQ(loads[1].text, "");
    // A name longer than the block is cut, still terminated inside it.
    EXPECT_EQ(loads[2].text[0], 'n');
    // One command for two deletions: deleting null sends nothing.
    ASSERT_EQ(Entries(ctIopCommand_DeleteToneLibrary).size(), 1u);
    EXPECT_EQ(Commands().back(), static_cast<uint32_t>(ctIopCommand_DeleteToneLibrary));
    EXPECT_FALSE(Sound().IsFatal());
}

TEST_F(ctToneLibrary_PlayStation2Test, AvailableOnlyAfterASecondWithNoLoadPending)
{
    ctToneLibrary_PlayStation2* library = Make();
    ctToneLibrary_PlayStation2* other = Make();
    Sound().SetLoadDelay(3);
    // The reset puts the last request at time 0, so the clock must be more than a second past it
    // for the library to start out available.
    Advance(2.0);
    EXPECT_TRUE(library->IsAvailable());

    // A request raises the pending count at once; the next status refresh takes the driver's.
    library->Load("BANK01.CTL");
    EXPECT_EQ(ctAudioDevice_PlayStation2::s_pendingToneLibraryLoads, 1u);
    library->Load("BANK02.CTL");
    EXPECT_EQ(ctAudioDevice_PlayStation2::s_pendingToneLibraryLoads, 2u);
    Frame();
    // The client counted 2, but the driver reports 1, and its figure wins.
    EXPECT_EQ(ctAudioDevice_PlayStation2::s_pendingToneLibraryLoads, 1u);
    EXPECT_FALSE(library->IsAvailable());

    // The driver finishes after three batches; still not available within the second.
    Frame();
    Frame();
    Frame();
    // A status read at a frame start covers the batches before it, so the fourth frame is the
    // first to show the result of three batches.
    EXPECT_EQ(m_device->GetPendingLoads(), 0u);
    EXPECT_FALSE(library->IsAvailable());
    // The other library loaded nothing, yet it waits as well, because the request time is shared.
    EXPECT_FALSE(other->IsAvailable());
    Advance(0.9);
    EXPECT_FALSE(other->IsAvailable());
    // 0.9 + 0.2 = 1.1 seconds since the last request, just past the limit that 0.9 had not
    // reached.
    Advance(0.2);
    EXPECT_TRUE(library->IsAvailable());
    EXPECT_TRUE(other->IsAvailable());

    // A pending load keeps every library unavailable however long it takes.
    Sound().SetLoadDelay(100);
    other->Load("BANK03.CTL");
    Advance(5.0);
    Frame();
    EXPECT_FALSE(library->IsAvailable());
    m_device->DeleteToneLibrary(library);
    m_device->DeleteToneLibrary(other);
}

TEST_F(ctToneLibrary_PlayStation2Test, DriverWithoutRoomIsFatal)
{
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            for (int i = 0; i <= iopSoundDriver::c_maxLibraries; ++i)
                Make();
        },
        "Create tone library failed!");
}
