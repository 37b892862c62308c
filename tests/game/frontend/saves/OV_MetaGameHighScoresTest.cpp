/*
 * Checks the high score table by serialising it into memory, inspecting or altering the bytes at
 * fixed offsets, and reading them back. Both directions use the same Serialise call; the stream
 * behind the serialiser decides which one it is. The table is static state, so it is started and
 * shut down around each test, and a read that fails has to leave it untouched.
 */
#include "game/frontend/saves/OV_MetaGameHighScores.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

class ovMetaGameHighScoresTest : public testing::Test
{
protected:
    void SetUp() override { ovMetaGameHighScores::Startup(); }
    void TearDown() override
    {
        // Shutting down a table that is not started is fatal, so the state is checked first.
        if (ovMetaGameHighScores::IsStarted())
            ovMetaGameHighScores::Shutdown();
    }

    // The table written into a binary stream; its bytes.
    static std::vector<uint8_t> Written()
    {
        // More room than the 213 bytes the table needs; the buffer is then cut to what was
        // written, so that two tables can be compared whole.
        std::vector<uint8_t> buffer(1000);
        hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
        hrSerialiser serialiser(&stream);
        EXPECT_EQ(ovMetaGameHighScores::Serialise(serialiser), ovMetaGameHighScores::SerialiseResult_Ok);
        buffer.resize(static_cast<size_t>(serialiser.Tell()));
        return buffer;
    }

    static ovMetaGameHighScores::SerialiseResult Read(std::vector<uint8_t> bytes)
    {
        hrBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
        hrSerialiser serialiser(&stream);
        return ovMetaGameHighScores::Serialise(serialiser);
    }

    static std::string Name(int entry, uint64_t* score = nullptr, ovMetaGameCharacter* character = nullptr)
    {
        kswString name;
        ovMetaGameCharacter agent = ovMetaGameCharacter_None;
        const uint64_t value = ovMetaGameHighScores::GetHighScore(entry, name, agent);
        if (score != nullptr)
            *score = value;
        if (character != nullptr)
            *character = agent;
        return name.c_str();
    }
};

} // namespace

TEST_F(ovMetaGameHighScoresTest, StartsWithTheDefaultTableAndWritesItBackExactly)
{
    uint64_t score = 0;
    ovMetaGameCharacter character = ovMetaGameCharacter_None;
    EXPECT_EQ(Name(0, &score, &character), "QUIN");
    EXPECT_EQ(score, 200000u);
    EXPECT_EQ(character, ovMetaGameCharacter_Quin);
    EXPECT_EQ(Name(9, &score, &character), "MULKO");
    EXPECT_EQ(score, 2u);
    EXPECT_EQ(character, ovMetaGameCharacter_Wyck);

    const std::vector<uint8_t> bytes = Written();
    // "KELP", the block's header (23 bytes), its version 4, then ten entries of 18 bytes.
    ASSERT_EQ(bytes.size(), 4u + 1 + 19 + 1 + 4 + 4 + 10 * 18);
    // The version takes offsets 29 to 32 and the entries follow. An entry is 6 bytes of name, 8 of
    // score and 4 more, so entry 2 is at 33 + 36 = 69 and its score at 75.
    const uint8_t* entry0 = bytes.data() + 33;
    EXPECT_EQ(std::memcmp(entry0, "QUIN\0\0", 6), 0);
    // A name of five characters is its five bytes and one zero.
    const uint8_t* entry2 = entry0 + 2 * 18;
    EXPECT_EQ(std::memcmp(entry2, "SOPRA\0", 6), 0);
    uint64_t stored = 0;
    std::memcpy(&stored, entry2 + 6, 8);
    EXPECT_EQ(stored, 16u);

    // Read back over a changed table, the same table comes out.
    std::vector<uint8_t> changed = bytes;
    ovMetaGameHighScores::Shutdown();
    ovMetaGameHighScores::Startup();
    EXPECT_EQ(Read(bytes), ovMetaGameHighScores::SerialiseResult_Ok);
    EXPECT_EQ(Written(), bytes);
    // Overwrites the Q of the first name; the score six bytes further on is replaced too.
    changed[33] = 'Z';
    const uint64_t seven = 7;
    std::memcpy(changed.data() + 33 + 6, &seven, 8);
    EXPECT_EQ(Read(changed), ovMetaGameHighScores::SerialiseResult_Ok);
    EXPECT_EQ(Name(0, &score), "ZUIN");
    EXPECT_EQ(score, 7u);
}

TEST_F(ovMetaGameHighScoresTest, AnOldOrDamagedTableChangesNothing)
{
    const std::vector<uint8_t> bytes = Written();
    std::vector<uint8_t> changed = bytes;
    // If a rejected read let anything through, the first name would come out as "ZUIN".
    changed[33] = 'Z';
    std::vector<uint8_t> oldVersion = changed;
    // The low byte of the version, turning 4 into 3.
    oldVersion[29] = 3;
    EXPECT_EQ(Read(oldVersion), ovMetaGameHighScores::SerialiseResult_VersionMismatch);
    // Five bytes short ends inside the last entry, so nine whole entries come before the fault and
    // still none may be applied.
    std::vector<uint8_t> cut(changed.begin(), changed.end() - 5);
    EXPECT_EQ(Read(cut), ovMetaGameHighScores::SerialiseResult_Failed);
    EXPECT_EQ(Name(0), "QUIN");
    EXPECT_EQ(Written(), bytes);
}

using ovMetaGameHighScoresDeathTest = ovMetaGameHighScoresTest;

TEST_F(ovMetaGameHighScoresDeathTest, PairingFaultsAreFatal)
{
    // SetUp has already started the table, so one more Startup is enough. Each death runs in a
    // child process and leaves this table alone.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovMetaGameHighScores::Startup();
        },
        "ovMetaGameHighScores::Startup\\(\\) -- Startup\\(\\) has already been called");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovMetaGameHighScores::Shutdown();
            ovMetaGameHighScores::Shutdown();
        },
        "ovMetaGameHighScores::Shutdown\\(\\) -- Startup\\(\\) has not been called");
}
