/*
 * Drives the tone library stack of ovSoundList from small level files and compares the static
 * tables with the requests the host driver traced. LoadSoundLevel reads the batches into
 * s_toneLibBatch; LoadNextBatch then takes the batch's unload count off the top of
 * s_toneLibraryStack and puts the named libraries on. A request that comes too early is queued in
 * ovSoundSystem3 and carried out by a later update, so the tests mix requests with Loop and steps
 * of the virtual clock. The tables and s_delayOneFrame are static, and some tests clear that flag
 * by hand to get past the wait.
 */
#include "tests/game/sound/OV_SoundLevelFixture.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_MetaGameTransientData.h"

#include "sound/CT3_ToneLibrary.h"

#include "platform/host/HOST_Clock.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class ovSoundListBatchTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        // Reading a level swaps agent names by the character in slot 0, so the character has to be
        // set before LoadSoundLevel runs.
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
    }

    void TearDown() override
    {
        // Reverse order of the start: the sound layer comes down while the transient data still
        // exists.
        LayerFixture::TearDown();
        ovMetaGameTransientData::Shutdown();
    }

    void WriteLevel(const std::vector<ovSoundTest::Batch>& batches)
    {
        // LoadSoundLevel takes the name without an extension, so "level" finds this file as long
        // as no level.bt lies beside it.
        Write("host/level.txt", ovSoundTest::LevelText(batches));
    }

    // The handle of the library in a stack entry.
    static int32_t Handle(int entry)
    {
        // The downcast needs a library object in the entry. The pointer is null until a level file
        // has been read, and it stays null while sound is off.
        return static_cast<ctToneLibrary_PlayStation2*>(ovSoundList::s_toneLibraryStack[entry].library)
            ->GetHandle();
    }

    // Load (operation 0) and unload (operation 1) requests the driver received, as handle and name.
    static std::vector<std::pair<int32_t, std::string>> Requests(int32_t operation)
    {
        // Covers the trace since the last ClearTrace in order of arrival, which lets the tests
        // check the order of loads and unloads.
        std::vector<std::pair<int32_t, std::string>> out;
        for (const iopSoundDriver::TraceEntry& entry : Entries(ctIopCommand_LoadToneLibrary))
            if (entry.integers[1] == operation)
                out.emplace_back(entry.handle, entry.text);
        return out;
    }

    // Loops until the libraries have settled (a second on the virtual clock).
    void Settle()
    {
        // Two updates alone leave a batch loading, so the clock has to move before the Loop that
        // notices the libraries are there.
        hostClock::Advance(static_cast<uint64_t>(2.0 * ee::c_cpuCyclesPerSecond));
        Loop();
        // A fatal assertion inside a helper returns from the helper only; the calling test carries
        // on after a failure here.
        ASSERT_TRUE(ovSoundSystem3::IsToneLibBatchLoaded());
    }

    // A one-shot sound that is playing, to see the mutes.
    const ovSoundNode& PlayingSound()
    {
        uint32_t id = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(1.0f, 0.0f, 0.0f), 5);
        Loop();
        return *OneShotNode(id);
    }
};

} // namespace

TEST_F(ovSoundListBatchTest, AnUnloadTakesTheTopOfTheStackOff)
{
    // The second batch names nothing and takes 2 off, so 3 - 2 + 0 = 1 library is left, the one at
    // the bottom.
    WriteLevel({{0, {"a", "b", "c"}}, {2, {}}});
    ovSoundList::LoadSoundLevel("level");
    ovSoundList::LoadNextBatch(true);
    EXPECT_EQ(ovSoundList::s_numLoadedToneLibs, 3);
    auto loads = Requests(0);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0], std::make_pair(Handle(0), std::string("sound/english/a")));
    EXPECT_EQ(loads[2], std::make_pair(Handle(2), std::string("sound/english/c")));
    EXPECT_EQ(ovSoundList::s_toneLibraryStack[1].path, "sound/english/b");
    Settle();

    Sound().ClearTrace();
    ovSoundList::LoadNextBatch(true); // right after a batch: queued
    EXPECT_EQ(ovSoundList::s_nextBatch, 1);
    Loop();
    // The first batch has settled, yet the request still takes two updates: the first marks it as
    // due, the second carries it out.
    EXPECT_TRUE(ovSoundSystem3::Instance()->IsLoadNextBatchNow());
    Loop();
    EXPECT_EQ(ovSoundList::s_nextBatch, 2);
    EXPECT_EQ(ovSoundList::s_numLoadedToneLibs, 1);
    auto unloads = Requests(1);
    ASSERT_EQ(unloads.size(), 2u);
    // Unloading runs from the top down, entry 2 before entry 1. Handle still works on both because
    // the library object stays in its entry; only the path and the loaded flag are cleared.
    EXPECT_EQ(unloads[0].first, Handle(2));
    EXPECT_EQ(unloads[1].first, Handle(1));
    EXPECT_TRUE(ovSoundList::s_toneLibraryStack[0].loaded);
    EXPECT_FALSE(ovSoundList::s_toneLibraryStack[1].loaded);
    EXPECT_TRUE(ovSoundList::s_toneLibraryStack[1].path.empty());
}

TEST_F(ovSoundListBatchTest, RequestsWaitForTheLoadingBatchAndOneMoreUpdate)
{
    // The second batch unloads nothing, so b lands on top of a, in entry 1.
    WriteLevel({{0, {"a"}}, {0, {"b"}}});
    ovSoundList::LoadSoundLevel("level");
    ovSoundList::LoadNextBatch(true);
    const ovSoundNode& node = PlayingSound();
    ovSoundList::LoadNextBatch(true);
    // Queued: the sounds are muted and nothing more is loaded.
    EXPECT_EQ(Looping().GetMuteFrames(), 45);
    EXPECT_EQ(node.GetListenerVolume(), 0.0f);
    EXPECT_TRUE(ovSoundSystem3::Instance()->IsNextBatchQueued());
    EXPECT_EQ(ovSoundList::s_nextBatch, 1);
    // Still loading: updates keep the request.
    Loop();
    Loop();
    EXPECT_TRUE(ovSoundSystem3::Instance()->IsNextBatchQueued());
    EXPECT_EQ(ovSoundList::s_nextBatch, 1);
    // Available: marked now, carried out in the next update, never in the same one.
    hostClock::Advance(static_cast<uint64_t>(2.0 * ee::c_cpuCyclesPerSecond));
    Loop();
    EXPECT_EQ(ovSoundList::s_nextBatch, 1);
    Loop();
    EXPECT_EQ(ovSoundList::s_nextBatch, 2);
    EXPECT_EQ(ovSoundList::s_toneLibraryStack[1].path, "sound/english/b");
    // Carrying out the request starts a new load, so the loaded flag drops again until b has
    // settled.
    EXPECT_FALSE(ovSoundSystem3::IsToneLibBatchLoaded());
}

TEST_F(ovSoundListBatchTest, AnEmptyBatchStillAdvancesAndNothingFollowsTheLast)
{
    WriteLevel({{0, {}}});
    ovSoundList::LoadSoundLevel("level");
    const ovSoundNode& node = PlayingSound();
    ovSoundList::LoadNextBatch(true);
    // s_nextBatch is the index of the batch to come, so it moves from 0 to 1 even though no
    // library was added.
    EXPECT_EQ(ovSoundList::s_nextBatch, 1);
    EXPECT_EQ(ovSoundList::s_numLoadedToneLibs, 0);
    EXPECT_FALSE(ovSoundSystem3::IsToneLibBatchLoaded());
    EXPECT_TRUE(ovSoundList::s_delayOneFrame);
    EXPECT_EQ(node.GetListenerVolume(), 0.0f);
    // An empty stack counts as loaded at once; the request after the last batch changes nothing.
    Loop();
    Loop();
    // With the flag still set the request would only be queued. Clearing it makes LoadNextBatch
    // act at once and meet the end of the table.
    ovSoundList::s_delayOneFrame = false;
    ovSoundList::LoadNextBatch(true);
    EXPECT_EQ(ovSoundList::s_nextBatch, 1);
    // The flag staying true shows that no new wait was begun.
    EXPECT_TRUE(ovSoundSystem3::IsToneLibBatchLoaded());
}

TEST_F(ovSoundListBatchTest, UnloadingAnEmptyStackIsFatal)
{
    WriteLevel({{1, {}}});
    ovSoundList::LoadSoundLevel("level");
    // The file itself is accepted; its count of 1 is held against the stack only when the batch is
    // carried out. FatalToStderr comes first in the comma expression because a death test matches
    // what the child process writes to stderr.
    EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundList::LoadNextBatch(true)),
                 "ovSoundList: Cannot unload empty tone library list!  Check soundlvl.bt!");
}

TEST_F(ovSoundListBatchTest, NoFileReadsNothing)
{
    // A missing level file is not fatal: no library objects are made, and the request after it
    // finds no batch to load.
    ovSoundList::LoadSoundLevel("missing");
    ovSoundList::LoadNextBatch(true);
    EXPECT_EQ(ovSoundList::s_nextBatch, 0);
    EXPECT_EQ(ovSoundList::s_toneLibraryStack[0].library, nullptr);
    EXPECT_TRUE(Entries(ctIopCommand_CreateToneLibrary).empty());
}

TEST_F(ovSoundListBatchTest, TheBinaryFileWinsAndTheEventsAskForTheNextBatch)
{
    // The two files name different libraries, so the path in entry 0 tells which one was read.
    Write("host/level.bt", ovSoundTest::LevelBinary({{0, {"bin"}}, {1, {"next"}}}));
    WriteLevel({{0, {"text"}}});
    ovSoundList::LoadSoundLevel("level");
    ovSoundList::LoadNextBatch(true);
    EXPECT_EQ(ovSoundList::s_toneLibraryStack[0].path, "sound/english/bin");
    Settle();
    ovSoundList::s_delayOneFrame = false;
    ovNextBatchEventHandler handler;
    handler.CallBack("MechDeadEvent", nullptr);
    EXPECT_EQ(ovSoundList::s_nextBatch, 2);
    // The second batch takes bin off before it loads, 1 - 1 + 1 = 1, so next lands in entry 0
    // again.
    EXPECT_EQ(ovSoundList::s_toneLibraryStack[0].path, "sound/english/next");
}

TEST_F(ovSoundListBatchTest, TheSecondAgentGetsHisOwnLibraries)
{
    // One replacement is made per name. quinsounds is found anywhere in the name and goes before
    // quintraining, which is swapped only when quinsounds is absent; of two quinsounds only the
    // first changes.
    const struct
    {
        int character;
        const char* name;
        const char* loaded;
    } cases[] = {
        {1, "x_quinsounds_y", "x_wycksounds_y"},
        {1, "quintraining2", "wycktraining2"},
        {1, "quintraining_quinsounds", "quintraining_wycksounds"},
        {0, "quinsounds", "quinsounds"},
        {1, "quinsoundsquinsounds", "wycksoundsquinsounds"},
    };
    for (const auto& c : cases)
    {
        ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(c.character));
        WriteLevel({{0, {c.name}}});
        ovSoundList::LoadSoundLevel("level");
        EXPECT_EQ(ovSoundList::s_toneLibBatch[0].names[0], c.loaded) << c.name;
    }
}

TEST_F(ovSoundListBatchTest, ASecondLevelFileKeepsTheLibraryObjects)
{
    WriteLevel({{0, {"a"}}});
    ovSoundList::LoadSoundLevel("level");
    // No batch has been requested yet, so the objects come from reading the level file. Entry 39
    // is the last of the 40.
    ctToneLibrary* first = ovSoundList::s_toneLibraryStack[39].library;
    ASSERT_NE(first, nullptr);
    ovSoundList::LoadSoundLevel("level");
    EXPECT_EQ(ovSoundList::s_toneLibraryStack[39].library, first);
    // Counted over both reads: 40 creations and not 80.
    EXPECT_EQ(Entries(ctIopCommand_CreateToneLibrary).size(), 40u);
}

TEST_F(ovSoundListBatchTest, FilesBeyondTheTablesAreFatal)
{
    // One batch more than the table of 10 holds; the batches can be empty, as their number alone
    // is too large.
    std::vector<ovSoundTest::Batch> eleven(11, ovSoundTest::Batch{});
    std::vector<std::string> many(41, "x");
    const struct
    {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"eleven batches", ovSoundTest::LevelText(eleven), "level.txt holds more than 10 batches"},
        {"negative count", ovSoundTest::LevelText({{-1, {}}}), "level.txt has a count outside 0 to 40"},
        {"41 on the stack",
         ovSoundTest::LevelText({{0, {many.begin(), many.begin() + 30}},
                                 {0, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}}}),
         "level.txt stacks more than 40 tone libraries"},
        {"long name", ovSoundTest::LevelText({{0, {std::string(52, 'n')}}}),
         "level.txt names a tone library of more"},
        {"cut short", ovSoundTest::LevelText({{0, {"a", "b"}}}).substr(0, 60), "level.txt"},
    };
    for (const auto& c : cases)
    {
        // Each fatal read happens in a child process, so the tables of this process are still
        // untouched when the next case runs.
        Write("host/level.txt", c.text);
        EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundList::LoadSoundLevel("level")), c.message) << c.what;
    }
    // Exactly at the limits is fine.
    WriteLevel(
        {{0, {many.begin(), many.begin() + 40}, -1, std::string(51, 'l')}, {40, {std::string(51, 'n')}}});
    // The depth is followed across batches: 40 after the first, then 40 - 40 + 1 = 1. The case
    // above fails with 30 + 11 = 41. A name may have 51 characters, not 52.
    ovSoundList::LoadSoundLevel("level");
    EXPECT_EQ(ovSoundList::s_toneLibBatch[1].loadCount, 1);
}

TEST_F(ovSoundListBatchTest, SwitchedOffTheCountersMoveAlike)
{
    // The fixture has already started with sound on, so the system is taken down and started again
    // with it off.
    ovSoundSystem3::Shutdown();
    SetEnabled(false);
    Start();
    WriteLevel({{0, {"a", "b"}}, {1, {"c", "d"}}});
    ovSoundList::LoadSoundLevel("level");
    EXPECT_EQ(ovSoundList::s_toneLibraryStack[0].library, nullptr);
    ovSoundList::LoadNextBatch(true);
    EXPECT_EQ(ovSoundList::s_numLoadedToneLibs, 2);
    ovSoundList::s_delayOneFrame = false;
    ovSoundSystem3::Instance()->Update(0.0f); // disabled: the update paces nothing
    EXPECT_FALSE(ovSoundSystem3::IsToneLibBatchLoaded());
    ovSoundList::LoadNextBatch(true);
    // s_delayOneFrame was cleared, so it is the batch never reported as loaded that holds this
    // request back.
    EXPECT_EQ(ovSoundList::s_nextBatch, 1); // queued
    EXPECT_TRUE(ovSoundList::s_toneLibraryStack[0].path.empty());
    EXPECT_EQ(Sound().TraceCount(), 0);
}

TEST_F(ovSoundListBatchTest, TheDiscsSoundLevelsRead)
{
    hrTest::UseRepositoryDisc();
    ovSoundList::LoadSoundLevel("userinterface/soundlvl");
    EXPECT_EQ(ovSoundList::s_toneLibBatch[0].loadCount, 1);
    EXPECT_EQ(ovSoundList::s_toneLibBatch[0].names[0], "ui");
    // The swap happens while the file is read, so the character is changed before the load and not
    // after it.
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Wyck);
    ovSoundList::LoadSoundLevel("levels/hqweapons/sectora/demosoundlvl");
    EXPECT_EQ(ovSoundList::s_toneLibBatch[0].names[0], "wycksounds");
    EXPECT_EQ(ovSoundList::s_toneLibBatch[0].names[1], "wycktraining");
    EXPECT_EQ(ovSoundList::s_toneLibBatch[1].unloadCount, 1);
    // names can be null, so loadCount has to be looked at before the array is indexed.
    EXPECT_EQ(ovSoundList::s_toneLibBatch[2].names, nullptr);
}
