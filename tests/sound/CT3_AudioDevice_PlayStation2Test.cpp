/*
 * Drives the PlayStation 2 sound device against a simulated I/O processor and sound driver.
 * Creating the device loads the modules and binds to the driver, Startup sends the opening
 * commands, and each BeginFrame and EndFrame pair sends one batch and takes in the driver's status
 * block. The tests read what the driver received through Commands, Entries and Records, or write
 * the status block themselves to see what the device makes of it. Fatal paths run in death tests,
 * whose child processes keep the damage away from the other tests.
 */
#include "tests/sound/CT3_TestDevice.h"

#include "sound/CT3_System.h"

#include "files/HR_Directory.h"
#include "support/KSW_Trace.h"

#include "platform/lib/IOP_Sif.h"

#include <gtest/gtest.h>

#include "platform/host/EE_Memory.h"

#include <cstring>
#include <string>

namespace
{

class ctAudioDevice_PlayStation2Test : public ctTest::Driver
{
protected:
    ctAudioDevice_PlayStation2* Make()
    {
        // The cast is unchecked: it relies on CreateDevice making this type. The caller owns the
        // device and deletes it.
        return static_cast<ctAudioDevice_PlayStation2*>(ctAudioDeviceManager::CreateDevice());
    }
};

// A status block written by the test in place of the driver's.
struct FakeStatus
{
    // The mapping refers to this array, so a word written between frames is seen by the next one,
    // and the object has to live as long as frames are run. Words left alone read as 0.
    uint32_t words[iopSoundDriver::c_statusWords] = {};
    FakeStatus() { iopSifRpc::MapMemory(iopSoundDriver::c_statusAddress, words, sizeof(words)); }
};

} // namespace

TEST_F(ctAudioDevice_PlayStation2Test, LoadsBindsAndStarts)
{
    hrDirectory::SetRoot("/ORV2");
    ctAudioDevice_PlayStation2* device = Make();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(iopProcessor::LoadedModules(), 2);
    EXPECT_STREQ(iopProcessor::LoadedModule(0), "LIBSD.IRX");
    EXPECT_STREQ(iopProcessor::LoadedModule(1), "CANTOR3.IRX");
    EXPECT_EQ(iopSifRpc::CommandBufferEntries(), 10);

    device->Startup();
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{1, 16, 22, 23}));
    EXPECT_EQ(Entries(16)[0].integers[0], 0);
    EXPECT_EQ(Entries(16)[0].integers[2], 512);
    // The second integer is the address in main memory where the driver writes its fatal text, so
    // it must not be 0. The 512 beside it is one more than the 511 characters that the fatal
    // notice keeps.
    EXPECT_NE(Entries(16)[0].integers[1], 0);
    EXPECT_EQ(static_cast<uint32_t>(Entries(22)[0].integers[0]), kswGetTraceMask());
    EXPECT_STREQ(Sound().RootFolder(), hrDirectory::GetRoot().c_str());

    // Modules load once per run: a second device only binds.
    ctAudioDeviceManager::DeleteDevice(device);
    // Deleting the device sends one last command, 17.
    EXPECT_EQ(Commands().back(), 17u);
    device = Make();
    EXPECT_EQ(iopProcessor::LoadedModules(), 2);
    delete device;
}

TEST_F(ctAudioDevice_PlayStation2Test, OptionsChooseTheModules)
{
    ctDebugOptions::ParseLine("UseModMidi = yes");
    ctDebugOptions::ParseLine("UseModHSyn=1");
    // Marks the options as loaded. Otherwise the first query would load the options file, and
    // loading starts by emptying the map that the two lines above filled.
    ctDebugOptionsInternal::g_loaded = true;
    delete Make();
    // An ASSERT, because the checks below index up to 3. The optional modules go between LIBSD.IRX
    // and the driver, which loads last.
    ASSERT_EQ(iopProcessor::LoadedModules(), 4);
    EXPECT_STREQ(iopProcessor::LoadedModule(1), "MODMIDI.IRX");
    EXPECT_STREQ(iopProcessor::LoadedModule(2), "MODHSYN.IRX");
    EXPECT_STREQ(iopProcessor::LoadedModule(3), "CANTOR3.IRX");
}

TEST_F(ctAudioDevice_PlayStation2Test, EmptyFrameIsEightBytesSentAsSixtyFour)
{
    ctAudioDevice_PlayStation2* device = Make();
    device->Startup();
    Sound().ClearTrace();
    device->BeginFrame();
    device->EndFrame();
    // The batch is two tags of 4 bytes each; the transfer is rounded up to a multiple of 64.
    EXPECT_EQ(device->GetLastBatchBytes(), 8u);
    ASSERT_EQ(Entries(ctIopCommand_FrameBatch).size(), 1u);
    EXPECT_EQ(Entries(ctIopCommand_FrameBatch)[0].integers[0], 64);
    EXPECT_EQ(Records(), (std::vector<uint32_t>{ctBatchTag_Section, ctBatchTag_End}));

    // Immediate records of the frame go first; flushing sends two whole frames.
    Sound().ClearTrace();
    // This record is written between frames, so it stands in the batch before the next frame adds
    // its section tag. The first of the two flushed frames carries it, and the second is empty.
    device->GetBatch().BeginRecord(ctBatchTag_EffectReturnLevel, 4);
    device->GetBatch().EnqueueFloat(0.5f);
    device->FlushState();
    EXPECT_FALSE(device->IsInFrame());
    EXPECT_EQ(Entries(ctIopCommand_FrameBatch).size(), 2u);
    EXPECT_EQ(Records(), (std::vector<uint32_t>{ctBatchTag_EffectReturnLevel, ctBatchTag_Section,
                                                ctBatchTag_End, ctBatchTag_Section, ctBatchTag_End}));
    EXPECT_EQ(Entries(ctIopCommand_FrameBatch, ctBatchTag_EffectReturnLevel)[0].values[0], 0.5f);
    delete device;
}

TEST_F(ctAudioDevice_PlayStation2Test, StatusBlockRefresh)
{
    ctAudioDevice_PlayStation2* device = Make();
    device->Startup();
    FakeStatus status;
    // Words 0 to 8 are plain status values, word 9 is the number of pending loads, word 10 the
    // number of channels and word 11 onwards the voice handle on each channel.
    for (uint32_t i = 0; i < 9; ++i)
        status.words[i] = 100 + i;
    status.words[9] = 2;
    status.words[10] = 3;
    status.words[11] = 7;
    status.words[12] = 0xFFFFFFFF;
    status.words[13] = 0x10000;
    device->BeginFrame();
    device->EndFrame();
    EXPECT_EQ(device->GetStatusWord(8), 108u);
    EXPECT_EQ(device->GetPendingLoads(), 2u);
    EXPECT_EQ(ctAudioDevice_PlayStation2::s_pendingToneLibraryLoads, 2u);
    // The playing set is asked by voice handle, not by channel: 7 comes from word 11 and 0x10000
    // from word 13.
    EXPECT_TRUE(device->IsDevicePlaying(7));
    EXPECT_TRUE(device->IsDevicePlaying(0x10000));
    EXPECT_FALSE(device->IsDevicePlaying(8));
    EXPECT_EQ(device->GetChannel(0), 7u);
    EXPECT_EQ(device->GetChannel(2), 0x10000u);
    // Channel 3 lies past the count of 3, so it reads as 0xFFFFFFFF although word 14 holds 0.
    EXPECT_EQ(device->GetChannel(3), 0xFFFFFFFFu);

    // No channel list this time: playing set and channels stay.
    status.words[10] = 0xFFFFFFFF;
    device->BeginFrame();
    device->EndFrame();
    EXPECT_TRUE(device->IsDevicePlaying(7));
    EXPECT_EQ(device->GetChannel(0), 7u);

    // A list without the voice: no longer playing. An empty list empties the set.
    status.words[10] = 1;
    status.words[11] = 9;
    device->BeginFrame();
    device->EndFrame();
    EXPECT_FALSE(device->IsDevicePlaying(7));
    EXPECT_TRUE(device->IsDevicePlaying(9));
    status.words[10] = 0;
    device->BeginFrame();
    device->EndFrame();
    EXPECT_EQ(device->GetPlayingCount(), 0);

    // A count above what the block holds reads only the words it holds (48 here).
    status.words[10] = 63;
    for (int c = 0; c < 48; ++c)
        status.words[11 + c] = static_cast<uint32_t>(200 + c);
    device->BeginFrame();
    device->EndFrame();
    EXPECT_EQ(device->GetPlayingCount(), 48);
    // Channel 47 is word 11 + 47 = 58, which holds 200 + 47 = 247.
    EXPECT_EQ(device->GetChannel(47), 247u);
    // A count out of range empties the set without reading channel words.
    status.words[10] = 64;
    device->BeginFrame();
    device->EndFrame();
    EXPECT_EQ(device->GetPlayingCount(), 0);
    delete device;
}

TEST_F(ctAudioDevice_PlayStation2Test, DriverCommands)
{
    ctAudioDevice_PlayStation2* device = Make();
    device->Startup();
    Sound().ClearTrace();

    device->SetMono(true);
    device->OpenZipArchive("sounde.zip");
    device->SilenceVoices();
    // Starting at -1 makes an output that was never written show up in the checks.
    int a = -1, b = -1, c = -1;
    device->QuerySpuMemory(a, b, c);
    EXPECT_EQ(a, 0);
    // 2 << 20 is 2097152 bytes, 2 MB.
    EXPECT_EQ(b, 2 << 20);
    EXPECT_EQ(c, 2 << 20);
    device->QueryIopMemory(a, b, c);
    EXPECT_TRUE(Sound().IsMono());
    EXPECT_TRUE(Sound().IsArchiveOpen());
    EXPECT_STREQ(Sound().ArchiveName(), "sounde.zip");
    device->CloseZipArchive("sounde.zip");
    EXPECT_FALSE(Sound().IsArchiveOpen());
    device->Audit_ShowSoundMemoryFragmentationReport();
    device->SetMono(false);
    device->BeginFrame();
    device->EndFrame();
    EXPECT_FALSE(Sound().IsMono());
    // One number for each call above, in call order, with the frame's batch, 21, at the end.
    // Opening and closing the archive share command 513; the first integer tells them apart, 0 for
    // open and 1 for close.
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{34, 513, 33, 25, 24, 513, 256, 34, 21}));
    EXPECT_EQ(Entries(513)[0].integers[0], 0);
    EXPECT_EQ(Entries(513)[1].integers[0], 1);
    EXPECT_STREQ(Entries(513)[1].text, "sounde.zip");

    // Waited commands are profiled under their number (again when the next command waits for
    // them); the report clears the profile.
    EXPECT_EQ(device->GetModule().GetProfile(25).calls, 2);
    EXPECT_EQ(ctIopModule::GetLastCommand(), 21);
    device->Audit_ShowCommandQueueProfileReport();
    EXPECT_EQ(device->GetModule().GetProfile(25).calls, 0);

    // The command queue is reset at every frame start.
    ctFastBinaryMemoryOutputStream& stream = ctSIFCommandQueue::s_instance->GetStream();
    EXPECT_TRUE(stream.Write(int32_t{5}));
    EXPECT_TRUE(stream.WriteText("abc", 3));
    EXPECT_FALSE(stream.DoInput());
    device->BeginFrame();
    device->EndFrame();
    EXPECT_EQ(stream.Tell(), 0u);
    delete device;
    // The queue goes with the device, so the stream reference above must not be used after the
    // delete.
    EXPECT_EQ(ctSIFCommandQueue::s_instance, nullptr);
}

TEST_F(ctAudioDevice_PlayStation2Test, BusyCallsAreWaitedFor)
{
    ctAudioDevice_PlayStation2* device = Make();
    device->Startup();
    // Each call now reports busy for a number of polls before it finishes.
    iopSifRpc::SetBusyPolls(5);
    uint64_t calls = iopSifRpc::Calls();
    device->BeginFrame();
    device->EndFrame();
    device->SetMono(true);
    int a, b, c;
    device->QueryIopMemory(a, b, c);
    // Exactly three calls: the batch, the mono command and the query. Waiting polls the call
    // already made and does not issue it again.
    EXPECT_EQ(iopSifRpc::Calls(), calls + 3);
    // One, not two as for command 25 in DriverCommands, because no later command has waited for
    // this one yet.
    EXPECT_EQ(device->GetModule().GetProfile(24).calls, 1);
    // Set back before the delete, since deleting the device sends a command too.
    iopSifRpc::SetBusyPolls(0);
    delete device;
}

TEST_F(ctAudioDevice_PlayStation2Test, DebugManagerSnapshot)
{
    ctAudioDevice_PlayStation2* device = Make();
    device->Startup();
    FakeStatus status;
    // The snapshot puts the status words in another order: word 6 becomes driverWords[0] and word
    // 0 becomes driverWords[3]. Word 9 comes out as the extra information.
    status.words[6] = 66;
    status.words[0] = 11;
    status.words[9] = 4;
    status.words[10] = 3;
    status.words[11] = 0x10000;
    status.words[12] = 0xFFFFFFFF;
    status.words[13] = 12;
    device->BeginFrame();
    device->EndFrame();
    device->RefreshDebugManager();
    ctDebugManager* manager = ctDebugManager::s_instance;
    ASSERT_NE(manager, nullptr);
    // All 48 channels are reported although the status block lists three.
    ASSERT_EQ(manager->GetChannelCount(), 48);
    // The text depends on the handle: 0x10000 is shown as reserved, 0xFFFFFFFF as an empty text,
    // and 12 as its number in angle brackets.
    EXPECT_EQ(manager->GetChannel(0).text, "<reserved>");
    EXPECT_EQ(manager->GetChannel(1).text, "");
    EXPECT_EQ(manager->GetChannel(2).text, "<12>");
    EXPECT_EQ(manager->GetChannel(2).handle, 12u);
    EXPECT_EQ(manager->GetProfile().driverWords[0], 66u);
    EXPECT_EQ(manager->GetProfile().driverWords[3], 11u);
    EXPECT_EQ(manager->GetExtraInformation(), 4u);
    // The test deletes the manager itself, before the device, and that clears s_instance.
    delete manager;
    EXPECT_EQ(ctDebugManager::s_instance, nullptr);
    delete device;
}

// Each block sends fatal errors to stderr first, where EXPECT_DEATH looks for them. In the first,
// one device is made and deleted while the server is still there, so the modules are loaded and
// the second device gets as far as the bind. In the last, the timeout prints the command in
// hexadecimal: the memory query is 24, shown as 18.
TEST_F(ctAudioDevice_PlayStation2Test, FatalErrors)
{
    // No driver server: the bind fails.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            iopProcessor::FailModulePath(nullptr);
            ctIopModule::ForgetLoadedModules();
            delete Make();
            iopSifRpc::RemoveServer(c_ctServerId);
            delete Make();
        },
        "Unable to bind primary RPC");

    // The version is packed in hexadecimal fields: 0x31110052 splits into 3, 1, 0x11 and 0x0052,
    // which print as 3.01.17.0082. Being one lower in the last field is enough to be refused.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Sound().SetVersion(0x31110052);
            delete Make();
        },
        "Incompatible version of Cantor IOP module, required 3\\.01\\.17\\.0083, found 3\\.01\\.17\\.0082!");

    // A call busy for ever ends in the timeout naming the command waited for.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ctAudioDevice_PlayStation2* device = Make();
            device->Startup();
            iopSifRpc::SetBusyPolls(-1);
            int values[3];
            device->QueryIopMemory(values[0], values[1], values[2]);
        },
        "Wait timeout: last command = 18\n");
}

// The batches are built word by word and sent with SendIopCommand, going around ctFrameBatch,
// which would not write such records.
TEST_F(ctAudioDevice_PlayStation2Test, MalformedBatchesStopWithTheDriversMessage)
{
    struct Case
    {
        const char* name;
        ctTest::Batch batch;
        const char* message;
    };
    std::vector<Case> cases(5);
    cases[0] = {"unknown tag", {}, "\\[IOP\\] Sound driver: unknown frame-batch tag 99 at byte 4"};
    // The words are added after the assignment, because assigning the case replaces its batch with
    // an empty one. The leading 21 is a valid section tag of 4 bytes, which puts the unknown tag
    // at byte 4.
    cases[0].batch.Word(21).Word(99).Word(1);
    cases[1] = {
        "record past the size", {}, "\\[IOP\\] Sound driver: frame-batch record 18 at byte 0 runs past"};
    // Only 12 bytes are sent, fewer than a record with tag 18 takes.
    cases[1].batch.Word(18).Word(1).Float(1.0f);
    cases[2] = {"text overrun", {}, "\\[IOP\\] Sound driver: tone name of 200 bytes at byte 0 overruns"};
    // The length byte promises 200 characters and three follow.
    cases[2].batch.Word(19).Word(1).Byte(200).Byte('a').Byte('b').Byte('c');
    cases[3] = {"unknown handle", {}, "\\[IOP\\] Sound driver: unknown voice handle 12345"};
    // This batch is well formed, with a section tag and an end tag; only the voice handle is
    // unknown to the driver.
    cases[3].batch.Word(16).Word(12345).Word(21).Word(1);
    cases[4] = {"no end tag", {}, "\\[IOP\\] Sound driver: frame batch of 4 bytes has no end tag"};
    cases[4].batch.Word(21);
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Seen after the next call, and while a call is busy.
        for (int busy : {0, 3})
            EXPECT_DEATH(
                {
                    hrTest::FatalToStderr();
                    ctAudioDevice_PlayStation2* device = Make();
                    device->Startup();
                    iopSifRpc::SetBusyPolls(busy);
                    device->SendIopCommand(ctIopCommand_FrameBatch, c.batch.bytes, c.batch.size, nullptr, 0,
                                           false);
                    device->SetMono(true);
                    device->SetMono(false);
                },
                c.message);
    }
}

TEST_F(ctAudioDevice_PlayStation2Test, FatalNoticeKeepsAtMost511Characters)
{
    // The 'A' in front shows that the start of the text is kept and its tail cut off: 511 of the
    // 600 characters remain, plus the terminator.
    std::string text(600, 'x');
    text[0] = 'A';
    // The callback finds the address of the text in the second word of the packet.
    uint32_t packet[4] = {0, ee::Address(text.c_str()), 0, 0};
    ctIOPCallbacks::FatalErrorCallback(packet, nullptr);
    EXPECT_TRUE(ctIOPCallbacks::s_fatalError.load());
    EXPECT_EQ(std::strlen(ctIOPCallbacks::s_fatalMessage), 511u);
    EXPECT_EQ(ctIOPCallbacks::s_fatalMessage[0], 'A');
    // Cleared by hand, so that the check further down can be met only by the driver's own notice.
    ctIOPCallbacks::s_fatalError = false;

    // The driver writes its message into the buffer in main memory whose address it was given.
    ctAudioDevice_PlayStation2* device = Make();
    device->Startup();
    uint32_t address = static_cast<uint32_t>(Entries(16)[0].integers[1]);
    EXPECT_GE(address, ee::ArenaStart());
    EXPECT_LT(address, ee::ArenaEnd());
    ctTest::Batch batch;
    // Tag 16 with a voice handle that was never created, followed by the end tag.
    batch.Word(16).Word(4321).Word(1);
    device->SendIopCommand(ctIopCommand_FrameBatch, batch.bytes, batch.size, nullptr, 0, false);
    // The text has to be in both places: in the buffer handed over at startup and in the copy that
    // the callback makes.
    EXPECT_STREQ(ee::Pointer<const char>(address), "Sound driver: unknown voice handle 4321\n");
    EXPECT_STREQ(ctIOPCallbacks::s_fatalMessage, "Sound driver: unknown voice handle 4321\n");
    EXPECT_TRUE(ctIOPCallbacks::s_fatalError.load());
    ctIOPCallbacks::s_fatalError = false;
    // The flag, the driver and the RPC layer are put back before the delete, because deleting the
    // device still sends a command to the driver.
    Sound().Reset();
    iopSifRpc::Reset();
    delete device;
}
