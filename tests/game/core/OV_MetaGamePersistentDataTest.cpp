/*
 * Checks the saved progress of the meta game: open sub-levels, open rewards and the cinematic
 * flag, and how they pass through the serialiser. The state is static, so tests change it directly
 * and read it back as one string from Progress(). Save() turns it into bytes, a test may damage
 * them, and Load() feeds them to the same Serialise() call. Comparing Progress() before and after
 * shows whether a load replaced everything or touched nothing.
 */
#include "tests/game/support/OV_MetaGameFixture.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "platform/host/HOST_Debug.h"

#include <string>
#include <vector>

namespace
{

class ovMetaGamePersistentDataTest : public ovTest::MetaGame
{
};

using Persistent = ovMetaGamePersistentData;

std::string AvailableSubLevels()
{
    std::string flags;
    for (ovMetaGameSubLevel i = 0; i < c_ovMetaGameSubLevelCount; ++i)
        flags += Persistent::IsSubLevelAvailable(i) ? '1' : '0';
    return flags;
}

std::string AvailableRewards()
{
    std::string flags;
    for (ovMetaGameReward i = 0; i < c_ovMetaGameRewardCount; ++i)
        flags += Persistent::IsRewardAvailable(i) ? '1' : '0';
    return flags;
}

// The persistent data as one text: cinematic flag, sub-levels, rewards.
std::string Progress()
{
    return std::string(Persistent::GetOpeningCinematicWatched() ? "1" : "0") + " " + AvailableSubLevels() +
           " " + AvailableRewards();
}

// A saved game: "KELP" and the block as the serialiser writes it.
std::vector<uint8_t> Save()
{
    // The 0xEE fill makes bytes that were never written stand out from the 0 and 1 flags.
    std::vector<uint8_t> bytes(256, 0xEE);
    hrBinaryMemoryOutputStream stream(bytes.data(), static_cast<int>(bytes.size()));
    {
        hrSerialiser serialiser(&stream);
        EXPECT_EQ(Persistent::Serialise(serialiser), Persistent::SerialiseResult_Ok);
    }
    // Tell() is read after the serialiser's scope has ended, so anything written at its end would
    // count too.
    bytes.resize(static_cast<size_t>(stream.Tell()));
    return bytes;
}

// Takes the bytes by value, so the caller's block stays intact and the buffer outlives the stream
// reading it.
Persistent::SerialiseResult Load(std::vector<uint8_t> bytes)
{
    hrBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
    hrSerialiser serialiser(&stream);
    return Persistent::Serialise(serialiser);
}

// Writes the lowest byte first, as the saved block holds its numbers: 45 becomes 45, 0, 0, 0. The
// vector does not grow, so at + 3 must lie inside it.
void PutInt(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Keeps the debug output of a test quiet and readable.
struct DebugCapture
{
    std::string text;
    static void Hook(const char* text, size_t length, void* context)
    {
        static_cast<DebugCapture*>(context)->text.append(text, length);
    }
    // The hook holds a pointer to this object, so it must not be copied or moved while installed.
    // The destructor clears the hook rather than restoring an earlier one, so captures cannot be
    // nested.
    DebugCapture() { host::SetDebugHook(&Hook, this); }
    ~DebugCapture() { host::SetDebugHook(nullptr, nullptr); }
};

} // namespace

TEST_F(ovMetaGamePersistentDataTest, ProgramStartOpensTheFirstEightSubLevels)
{
    EXPECT_EQ(Progress(), "0 1111111100000000000000000000000 00000");
    EXPECT_EQ(Persistent::GetLastAvailableSubLevel(), 7);
}

TEST_F(ovMetaGamePersistentDataTest, OpeningSubLevelsAndRewards)
{
    Persistent::MakeSubLevelAvailable(12);
    EXPECT_EQ(AvailableSubLevels(), "1111111111111000000000000000000");
    // The argument is a count, not an index: 0 opens nothing and 3 opens rewards 0 to 2.
    // MakeSubLevelAvailable(12) above includes entry 12 itself.
    Persistent::MakeRewardAvailable(0);
    EXPECT_EQ(AvailableRewards(), "00000");
    Persistent::MakeRewardAvailable(3);
    EXPECT_EQ(AvailableRewards(), "11100");

    Persistent::SetLastAvailableSubLevel(4);
    EXPECT_EQ(AvailableSubLevels(), "1111100000000000000000000000000");
    EXPECT_EQ(Persistent::GetLastAvailableSubLevel(), 4);
    Persistent::SetLastAvailableSubLevel(0);
    EXPECT_EQ(AvailableSubLevels(), "1000000000000000000000000000000");
    // A negative sub-level compares as a huge unsigned number.
    Persistent::SetLastAvailableSubLevel(-1);
    EXPECT_EQ(AvailableSubLevels(), "1111111111111111111111111111111");
    EXPECT_EQ(Persistent::GetLastAvailableSubLevel(), 29); // entry 30 is not looked at

    // The cheat and the configuration switch only change the getter's answer. The stored flags
    // still end at sub-level 3, which shows once both are off again.
    Persistent::SetLastAvailableSubLevel(3);
    ovTransientOptions::SetCheatEnabled(ovCheat_AllSubLevels, true);
    EXPECT_EQ(Persistent::GetLastAvailableSubLevel(), 29);
    ovTransientOptions::SetCheatEnabled(ovCheat_AllSubLevels, false);
    m_config.m_unlockLevels = true;
    EXPECT_EQ(Persistent::GetLastAvailableSubLevel(), 29);
    m_config.m_unlockLevels = false;
    EXPECT_EQ(Persistent::GetLastAvailableSubLevel(), 3);

    Persistent::SetOpeningCinematicWatched(true);
    EXPECT_TRUE(Persistent::GetOpeningCinematicWatched());
}

TEST_F(ovMetaGamePersistentDataTest, SavedBlockRoundTrip)
{
    Persistent::SetOpeningCinematicWatched(true);
    Persistent::MakeSubLevelAvailable(9);
    Persistent::MakeRewardAvailable(2);
    const std::vector<uint8_t> saved = Save();

    // Layout by offset: 0 KELP, 4 the block type, 14 a byte that is 0 for an unnamed block, 15 the
    // length, 19 the version, 23 the cinematic flag, 24 to 54 the sub-levels, 55 to 59 the
    // rewards. The length counts itself and all that follows: 4 + 4 + 1 + 31 + 5 = 45.
    std::vector<uint8_t> expected = {'K', 'E', 'L', 'P', '~', 'O', 'R', 'V', 'C', 'G', 'a', 'm',
                                     'e', 0,   0,   45,  0,   0,   0,   4,   0,   0,   0,   1};
    for (ovMetaGameSubLevel i = 0; i < c_ovMetaGameSubLevelCount; ++i)
        expected.push_back(i <= 9 ? 1 : 0);
    for (ovMetaGameReward i = 0; i < c_ovMetaGameRewardCount; ++i)
        expected.push_back(i < 2 ? 1 : 0);
    EXPECT_EQ(saved.size(), 4u + 56u);
    EXPECT_EQ(saved, expected);

    const std::string before = Progress();
    // Makes the live state differ from the save, so a load that did nothing could not pass.
    Persistent::ResetToInitialValues();
    Persistent::SetLastAvailableSubLevel(0);
    EXPECT_EQ(Load(saved), Persistent::SerialiseResult_Ok);
    EXPECT_EQ(Progress(), before);

    // Loading replaces every flag, closing sub-levels as well as opening them.
    std::vector<uint8_t> closed = saved;
    // Offset 23 is the first flag. The header, length and version before it stay valid, or the
    // load would be refused.
    for (size_t i = 23; i < closed.size(); ++i)
        closed[i] = 0;
    EXPECT_EQ(Load(closed), Persistent::SerialiseResult_Ok);
    EXPECT_EQ(Progress(), "0 0000000000000000000000000000000 00000");
    EXPECT_EQ(Persistent::GetLastAvailableSubLevel(), ovMetaGameSubLevel_None);
}

TEST_F(ovMetaGamePersistentDataTest, DamagedOrOldBlocksLeaveTheProgressAsItWas)
{
    Persistent::MakeSubLevelAvailable(20);
    // Taken before the progress moves on: the block holds sub-levels 0 to 20 and no cinematic, the
    // live state 0 to 11, the cinematic and reward 0. Even a partly applied load would therefore
    // change Progress().
    const std::vector<uint8_t> good = Save();
    Persistent::SetOpeningCinematicWatched(true);
    Persistent::SetLastAvailableSubLevel(11);
    Persistent::MakeRewardAvailable(1);
    const std::string progress = Progress();

    struct Case
    {
        const char* name;
        void (*damage)(std::vector<uint8_t>& bytes);
        Persistent::SerialiseResult result;
    };
    // Cutting to 40 bytes leaves the cinematic flag and 16 sub-level flags readable, cutting to 20
    // a single byte of the version. The true length is 45, so 44 and 46 miss it by one either way,
    // and 0xFFFFFFF0 is -16 when read as signed.
    const Case cases[] = {
        {"version 3", [](std::vector<uint8_t>& b) { PutInt(b, 19, 3); },
         Persistent::SerialiseResult_VersionMismatch},
        {"version 5", [](std::vector<uint8_t>& b) { PutInt(b, 19, 5); },
         Persistent::SerialiseResult_VersionMismatch},
        {"cut in the flags", [](std::vector<uint8_t>& b) { b.resize(40); },
         Persistent::SerialiseResult_Failed},
        {"cut before the version", [](std::vector<uint8_t>& b) { b.resize(20); },
         Persistent::SerialiseResult_Failed},
        {"another block type", [](std::vector<uint8_t>& b) { b[5] = 'X'; },
         Persistent::SerialiseResult_Failed},
        {"length too short", [](std::vector<uint8_t>& b) { PutInt(b, 15, 44); },
         Persistent::SerialiseResult_Failed},
        {"length too long", [](std::vector<uint8_t>& b) { PutInt(b, 15, 46); },
         Persistent::SerialiseResult_Failed},
        {"length far too long", [](std::vector<uint8_t>& b) { PutInt(b, 15, 0x7FFFFFFF); },
         Persistent::SerialiseResult_Failed},
        {"negative length", [](std::vector<uint8_t>& b) { PutInt(b, 15, 0xFFFFFFF0); },
         Persistent::SerialiseResult_Failed},
        {"a named block", [](std::vector<uint8_t>& b) { b[14] = 1; }, Persistent::SerialiseResult_Failed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        DebugCapture capture;
        EXPECT_EQ(Load(bytes), c.result);
        EXPECT_EQ(Progress(), progress);
        if (c.result == Persistent::SerialiseResult_VersionMismatch)
        {
            EXPECT_EQ(capture.text,
                      "ovMetaGamePersistentData::Serialise() -- Trying to load an invalid savegame "
                      "(metagame version mismatch)\n");
        }
    }
}

TEST_F(ovMetaGamePersistentDataTest, OldBlockIsPassedOverWhole)
{
    std::vector<uint8_t> bytes = Save();
    PutInt(bytes, 19, 3);
    bytes.push_back(0x2A); // a value after the block
    // With its length intact, an old block is skipped to its end: no block is left open and the
    // next read starts at offset 60, the added byte.
    hrBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
    hrSerialiser serialiser(&stream);
    DebugCapture capture;
    EXPECT_EQ(Persistent::Serialise(serialiser), Persistent::SerialiseResult_VersionMismatch);
    EXPECT_TRUE(serialiser.Good());
    EXPECT_EQ(serialiser.GetBlockDepth(), 0);
    unsigned char next = 0;
    serialiser.Serialise(next);
    EXPECT_EQ(next, 0x2A);
}

TEST_F(ovMetaGamePersistentDataTest, WriteThatDoesNotFitFails)
{
    // 40 bytes end among the sub-level flags of a 60-byte save, so success here would hide a
    // truncated save.
    std::vector<uint8_t> bytes(40, 0);
    hrBinaryMemoryOutputStream stream(bytes.data(), static_cast<int>(bytes.size()));
    hrSerialiser serialiser(&stream);
    EXPECT_EQ(Persistent::Serialise(serialiser), Persistent::SerialiseResult_Failed);
}
