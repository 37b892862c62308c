#include "tools/SP_BtfWriter.h"

#include "tests/files/HR_TestFolder.h"

#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "platform/host/HOST_Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

class spBtfWriterTest : public hrTest::Folder
{
protected:
    void TearDown() override
    {
        g_disableBTFNonNativeTextureFormats = false;
        hrTest::Folder::TearDown();
    }

    // The texture the game makes of host/tex/a.btf with only native files allowed.
    void ExpectTexture(const std::string& file, int width, int height, const std::vector<uint32_t>& rgba,
                       bool opaque)
    {
        Write("host/tex/a.btf", file);
        g_disableBTFNonNativeTextureFormats = true;
        spTextureNative_Playstation2 texture("a", "tex/a");
        ASSERT_TRUE(texture.IsLoaded());
        EXPECT_EQ(texture.GetWidth(), width);
        EXPECT_EQ(texture.GetHeight(), height);
        EXPECT_EQ(texture.GetDepth(), 32);
        EXPECT_EQ((texture.GetOptions() & spTexture::Option_Opaque) != 0, opaque);
        const spPS2ConverterData& data = texture.GetConverterData();
        ASSERT_EQ(data.m_imageDataCount, 1);
        EXPECT_EQ(data.m_format, 0);
        const uint8_t* texels = reinterpret_cast<const uint8_t*>(data.m_imageData[0]->m_data);
        for (size_t i = 0; i < rgba.size(); ++i)
        {
            // Colour as given, alpha halved to the synthesiser's full 0x80.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(texels[4 * i + c], static_cast<uint8_t>(rgba[i] >> (8 * c))) << i;
            EXPECT_EQ(texels[4 * i + 3], ((rgba[i] >> 24) * 128 + 127) / 255) << i;
        }
    }
};

TEST_F(spBtfWriterTest, PicturesComeBackAsNativeTextures)
{
    const std::vector<uint32_t> seeThrough = {0xFF102030u, 0x00405060u, 0x80708090u, 0xFFA0B0C0u,
                                              0x01FFFFFFu, 0xFE000000u, 0xFF123456u, 0x7F654321u};
    std::string file;
    kswString error;
    ASSERT_TRUE(spBtfWriter::Write(4, 2, seeThrough.data(), file, error));
    // Form, header chunk, texture chunk.
    EXPECT_EQ(file.size(), 12u + 8 + 32 + 8 + 32);
    EXPECT_EQ(file.compare(0, 4, "FORM"), 0);
    EXPECT_EQ(file.compare(8, 8, "BTF0HDR "), 0);
    ExpectTexture(file, 4, 2, seeThrough, false);

    const std::vector<uint32_t> opaque = {0xFF0000FFu, 0xFF00FF00u};
    ASSERT_TRUE(spBtfWriter::Write(1, 2, opaque.data(), file, error));
    ExpectTexture(file, 1, 2, opaque, true);
}

TEST_F(spBtfWriterTest, PngFilesGiveTheSameTexture)
{
    std::vector<uint32_t> picture(8 * 4);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x030507);
    const std::string path = (m_top / "a.png").string();
    ASSERT_TRUE(host::WritePng(path.c_str(), 8, 4, picture.data()));
    std::string fromPng;
    std::string direct;
    kswString error;
    ASSERT_TRUE(spBtfWriter::WriteFromPng(path.c_str(), fromPng, error)) << error.c_str();
    ASSERT_TRUE(spBtfWriter::Write(8, 4, picture.data(), direct, error));
    EXPECT_EQ(fromPng, direct);
}

TEST_F(spBtfWriterTest, BadPicturesAreRefusedWithAMessage)
{
    std::vector<uint32_t> picture(2048 * 2, 0xFFFFFFFFu);
    std::string file = "untouched";
    kswString error;
    for (auto [width, height] : {std::pair{3, 4}, {4, 6}, {0, 4}, {2048, 2}, {4, -4}})
    {
        EXPECT_FALSE(spBtfWriter::Write(width, height, picture.data(), file, error))
            << width << " " << height;
        EXPECT_STREQ(error.c_str(), "texture sides must be powers of two from 1 to 1024");
    }
    EXPECT_EQ(file, "untouched");

    Write("not.png", "\x89PNG\r\n\x1a\n but not really");
    const std::string notPng = (m_top / "not.png").string();
    const std::string odd = (m_top / "odd.png").string();
    ASSERT_TRUE(host::WritePng(odd.c_str(), 3, 2, picture.data()));
    const struct
    {
        std::string path;
        const char* message;
    } cases[] = {
        {notPng, ": not a readable PNG of at most 1024 x 1024"},
        {(m_top / "missing.png").string(), ": not a readable PNG of at most 1024 x 1024"},
        {odd, "texture sides must be powers of two from 1 to 1024"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(spBtfWriter::WriteFromPng(c.path.c_str(), file, error));
        const std::string message = error.c_str();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

} // namespace
