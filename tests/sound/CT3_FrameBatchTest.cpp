/*
 * Checks the bytes that ctFrameBatch writes for one frame's batch to the sound driver. A record is
 * opened with BeginRecord, which takes the size of the fields after the tag and decides whether
 * the whole record fits; the Enqueue calls then add the fields. Room for the end tag is held back,
 * so a full batch can still be closed. The transfer size is the written size rounded up to 64
 * bytes.
 */
#include "sound/CT3_FrameBatch.h"
#include "sound/CT3_CommandQueue.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Copies the bytes out, so the offset needs no alignment and the byte buffer is not read through a
// pointer of another type.
uint32_t WordAt(const ctFrameBatch& batch, uint32_t offset)
{
    uint32_t value;
    std::memcpy(&value, batch.Begin() + offset, 4);
    return value;
}

} // namespace

TEST(ctFrameBatchTest, TextFields)
{
    struct Case
    {
        size_t length;
        uint32_t bytes; // after the handle
        uint8_t lengthByte;
    };
    // A field is one length byte and the text, rounded up to 4 bytes: 3 characters take 1 + 3 = 4,
    // while 4 take 5 and so 8. Text is cut at 250 characters, which gives 251 and so 252 bytes
    // however long the name is.
    const Case cases[] = {
        {0, 4, 0},  {3, 4, 3},       {4, 8, 4},       {7, 8, 7},
        {8, 12, 8}, {250, 252, 250}, {251, 252, 250}, {400, 252, 250},
    };
    for (const Case& c : cases)
    {
        ctFrameBatch batch;
        std::string name(c.length, 'a');
        for (size_t i = 0; i < c.length; ++i)
            name[i] = static_cast<char>('a' + i % 26);
        EXPECT_EQ(ctFrameBatch::TextFieldBytes(name.c_str()), c.bytes) << c.length;
        ASSERT_TRUE(batch.BeginRecord(ctBatchTag_SetTone, 4 + ctFrameBatch::TextFieldBytes(name.c_str())));
        batch.EnqueueVoiceHandle(7);
        batch.EnqueueString(name.c_str());
        // The 8 is the tag and the voice handle, 4 bytes each.
        EXPECT_EQ(batch.BytesWritten(), 8 + c.bytes) << c.length;
        EXPECT_EQ(WordAt(batch, 0), ctBatchTag_SetTone);
        EXPECT_EQ(WordAt(batch, 4), 7u);
        EXPECT_EQ(batch.Begin()[8], c.lengthByte);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(batch.Begin() + 9), c.lengthByte),
                  name.substr(0, c.lengthByte));
    }
}

TEST(ctFrameBatchTest, VoiceUpdateAndTransferSize)
{
    ctFrameBatch batch;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(batch.Begin()) % 64, 0u);
    batch.EnqueueTag(ctBatchTag_Section);
    batch.EnqueueTag(ctBatchTag_End);
    EXPECT_EQ(batch.BytesWritten(), 8u);
    EXPECT_EQ(batch.TransferBytes(), 64u);

    batch.Reset();
    batch.EnqueueVoiceUpdate(3, 0.5f, 1.25f, -0.5f, 50101, 0.25f, 0.75f);
    // Eight words: the tag, the handle, three floats, the integer at byte 20 and two more floats.
    EXPECT_EQ(batch.BytesWritten(), 32u);
    EXPECT_EQ(WordAt(batch, 0), ctBatchTag_VoiceParameters);
    EXPECT_EQ(WordAt(batch, 4), 3u);
    float values[3];
    std::memcpy(values, batch.Begin() + 8, 12);
    EXPECT_EQ(values[0], 0.5f);
    EXPECT_EQ(values[1], 1.25f);
    EXPECT_EQ(values[2], -0.5f);
    EXPECT_EQ(WordAt(batch, 20), 50101u);
    batch.EnqueueTag(ctBatchTag_End);
    EXPECT_EQ(batch.TransferBytes(), 64u);
    batch.EnqueueTag(ctBatchTag_Section);
    batch.EnqueueTag(ctBatchTag_End);
    // 32 + 3 * 4 = 44 bytes, still within one block of 64.
    EXPECT_EQ(batch.BytesWritten(), 44u);
    EXPECT_EQ(batch.TransferBytes(), 64u);
}

TEST(ctFrameBatchTest, FullBatchDropsWholeRecordsAndKeepsTheEndTag)
{
    hrTest::DebugCapture capture;
    ctFrameBatch batch;
    // 300 voices with a state record and a parameter record each still fit.
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_TRUE(batch.BeginRecord(ctBatchTag_PlayVoice, 4));
        batch.EnqueueVoiceHandle(i);
    }
    batch.EnqueueTag(ctBatchTag_Section);
    for (int i = 0; i < 300; ++i)
        batch.EnqueueVoiceUpdate(i, 1.0f, 1.0f, 0.0f, 100, 0.0f, 1.0f);
    EXPECT_EQ(batch.DroppedRecords(), 0u);
    EXPECT_EQ(capture.text, "");

    // Fill up: every record that does not fit with room for the end tag is dropped whole.
    while (batch.BeginRecord(ctBatchTag_SetTone, 4 + 252))
    {
        batch.EnqueueVoiceHandle(1);
        batch.EnqueueString(std::string(300, 'x').c_str());
    }
    // The last BeginRecord refused its record, so the batch is still in the dropped state.
    uint32_t before = batch.BytesWritten();
    batch.EnqueueVoiceHandle(99); // a field of the dropped record goes nowhere
    EXPECT_EQ(batch.BytesWritten(), before);
    // Smaller records of 8 bytes fill the space that one of 260 bytes no longer fitted.
    while (batch.BeginRecord(ctBatchTag_PlayVoice, 4))
        batch.EnqueueVoiceHandle(5);
    batch.EnqueueVoiceUpdate(1, 1.0f, 1.0f, 0.0f, 100, 0.0f, 1.0f);
    uint32_t full = batch.BytesWritten();
    EXPECT_LE(full, c_ctBatchBytes - 4);
    // After the loop, another 8 bytes plus the 4 held back for the end tag do not fit, so fewer
    // than 12 are left.
    EXPECT_GT(full, c_ctBatchBytes - 12);
    batch.EnqueueTag(ctBatchTag_End);
    EXPECT_EQ(batch.BytesWritten(), full + 4);
    EXPECT_EQ(WordAt(batch, full), ctBatchTag_End);
    EXPECT_EQ(batch.TransferBytes(), c_ctBatchBytes);
    // At least one tone record, one play record and the voice update were refused.
    EXPECT_GE(batch.DroppedRecords(), 3u);
    EXPECT_NE(capture.text.find("batch full"), std::string::npos) << capture.text;

    batch.Reset();
    EXPECT_EQ(batch.BytesWritten(), 0u);
    EXPECT_EQ(batch.DroppedRecords(), 0u);
}
