/*
 * Writes small pictures as PNG and Targa and checks them by reading the PNG back and by comparing
 * the Targa bytes one by one. The Targa writer is also driven through a callback sink, which lets
 * a test fail it at a chosen call.
 */
#include "platform/host/HOST_Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

std::string TempPath(const char* name)
{
    return std::string(::testing::TempDir()) + name;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb"))
    {
        int c;
        // The result stays an int until it is compared with EOF; as a byte, 0xFF could not be told
        // from the end of the file.
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

TEST(hostImageTest, PngRoundTripKeepsEveryChannel)
{
    std::vector<uint32_t> picture(7 * 3);
    // Each channel grows by its own step, so swapped or lost channels show: pixel 1 is 0x11233547.
    // Up to pixel 20 no byte carries into the next, as the lowest reaches only 64 + 20 * 7 = 204.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint32_t>(i * 0x01030507u + 0x10203040u);
    std::string path = TempPath("hostImageTest.png");
    ASSERT_TRUE(host::WritePng(path.c_str(), 7, 3, picture.data()));
    std::vector<uint32_t> back(64, 0);
    int width = 0, height = 0;
    ASSERT_TRUE(host::ReadPng(path.c_str(), back.data(), back.size(), width, height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 3);
    // The picture fills the first 7 * 3 = 21 of the 64 entries; the rest is cut off for the
    // comparison.
    back.resize(picture.size());
    EXPECT_EQ(back, picture);

    // Too small a buffer, a missing file and an empty picture all fail.
    EXPECT_FALSE(host::ReadPng(path.c_str(), back.data(), 20, width, height));
    EXPECT_FALSE(
        host::ReadPng(TempPath("hostImageTest-missing.png").c_str(), back.data(), 64, width, height));
    EXPECT_FALSE(host::WritePng(path.c_str(), 0, 3, picture.data()));
    EXPECT_FALSE(host::WritePng("/proc/no-such-folder/x.png", 7, 3, picture.data()));
    std::remove(path.c_str());
}

TEST(hostImageTest, TargaFilesHaveTheCaptureHeaderAndBgraPixels)
{
    const uint32_t pixels[2 * 2] = {0x80112233u, 0xFF445566u, 0x00778899u, 0x12AABBCCu};
    std::string path = TempPath("hostImageTest.tga");
    ASSERT_TRUE(host::WriteTargaFile(path.c_str(), 2, 2, pixels));
    std::vector<uint8_t> bytes = ReadBytes(path);
    // 18 header bytes, then 2 * 2 pixels of 4 bytes.
    ASSERT_EQ(bytes.size(), 18u + 16u);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18),
              std::vector<uint8_t>(header, header + 18));
    // The first pixel as blue, green, red, alpha.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 18, bytes.begin() + 22),
              (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x80}));
    std::remove(path.c_str());

    // A 640 x 448 header stores both sizes little-endian; a failing sink stops the writer.
    uint8_t big[host::c_targaHeaderBytes];
    host::TargaHeader(big, 640, 448);
    // 640 is 0x0280 and 448 is 0x01C0, low byte first.
    EXPECT_EQ(big[12], 0x80);
    EXPECT_EQ(big[13], 0x02);
    EXPECT_EQ(big[14], 0xC0);
    EXPECT_EQ(big[15], 0x01);
    int calls = 0;
    // Accepts the first call and fails from the second on. A count of exactly 2 afterwards shows
    // that the writer made no further call once the sink had failed.
    auto failing = [](void* context, const void*, size_t) { return ++*static_cast<int*>(context) < 2; };
    EXPECT_FALSE(host::WriteTarga(failing, &calls, 2, 2, pixels));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(host::WriteTarga(failing, &calls, 70000, 1, pixels));
}

} // namespace
