/*
 * Exercises the texture base class through a subclass that has no image, then the deferred loading
 * of a native texture from a bitmap on disk. The subclass sets the depth directly, so the palette
 * answers can be checked without reading a file. The last test runs through static state of the
 * texture class, the loading mode and the deferred list, together with the directory stack. That
 * state outlives a single test, which is why the fixture restores the mode afterwards.
 */
#include "SP_TextureTestFiles.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

namespace
{

class PlainTexture : public spTexture
{
public:
    PlainTexture() : spTexture("Name", "textures/name") {}
    void SetDepth(int depth) { m_depth = depth; }
};

class spTextureTest : public hrTest::Folder
{
protected:
    void TearDown() override
    {
        // Without this, the mode 0 set by the deferred test would carry over into whichever test
        // runs next.
        spTexture::SetLoadingMode(1);
        hrTest::Folder::TearDown();
    }
};

} // namespace

TEST_F(spTextureTest, PlainTextureReportsNoImage)
{
    PlainTexture* texture = new PlainTexture;
    EXPECT_EQ(texture->GetName(), "Name");
    EXPECT_EQ(texture->GetFileName(), "textures/name");
    EXPECT_EQ(texture->GetWidth(), -1);
    EXPECT_EQ(texture->GetHeight(), -1);
    EXPECT_EQ(texture->GetMemorySize(), 0);
    EXPECT_EQ(texture->GetDepth(), -1);
    EXPECT_EQ(texture->GetOptions(), 0u);
    EXPECT_EQ(texture->GetPaletteCount(), 0);
    EXPECT_EQ(texture->GetPaletteEntryCount(), 0);
    EXPECT_EQ(texture->GetReferenceCount(), 0);
    const spPixelFormat& format = texture->GetPixelFormat();
    EXPECT_EQ(format.m_redBits + format.m_greenBits + format.m_blueBits + format.m_alphaBits, 0);
    EXPECT_FALSE(texture->IsLoaded());
    // The loaded state doesn't depend on there being an image: the subclass overrides nothing, yet
    // Load and Unload still switch it.
    texture->Load();
    EXPECT_TRUE(texture->IsLoaded());
    texture->Unload();
    EXPECT_FALSE(texture->IsLoaded());
    delete texture;
}

TEST_F(spTextureTest, OptionIndexedGivesWhitePalettes)
{
    PlainTexture* texture = new PlainTexture;
    texture->SetOption(spTexture::Option_Indexed | spTexture::Option_Opaque, true);
    EXPECT_EQ(texture->GetOptions(), 16u | 128u);
    struct Case
    {
        int depth;
        int entries;
    };
    // Only depths 8 and 4 give entries, 2 to the power of the depth: 256 and 16. Depths 32 and -1
    // give none, though the palette count stays 1.
    for (Case c : {Case{8, 256}, Case{4, 16}, Case{32, 0}, Case{-1, 0}})
    {
        SCOPED_TRACE(c.depth);
        texture->SetDepth(c.depth);
        EXPECT_EQ(texture->GetPaletteCount(), 1);
        EXPECT_EQ(texture->GetPaletteEntryCount(), c.entries);
        // One slot more than the largest palette, so that entries[c.entries] exists as a guard in
        // each case: index 256 at depth 8, index 0 at depth 32.
        std::vector<uint32_t> entries(257, 0x12345678);
        texture->GetPaletteEntryArray(entries.data());
        for (int i = 0; i < c.entries; ++i)
            ASSERT_EQ(entries[i], spColorPackedWhite) << i;
        EXPECT_EQ(entries[c.entries], 0x12345678u);
    }
    texture->SetDepth(8);
    // Clearing one option must keep the other: 144 less 16 leaves 128.
    texture->SetOption(spTexture::Option_Indexed, false);
    EXPECT_EQ(texture->GetOptions(), 128u);
    EXPECT_EQ(texture->GetPaletteCount(), 0);
    EXPECT_EQ(texture->GetPaletteEntryCount(), 0);
    delete texture;
}

TEST_F(spTextureTest, DeferredTexturesLoadInTheirDirectory)
{
    // A 1 x 1 bitmap in "/levels/one/".
    Write("host/levels/one/rock.bmp",
          spTest::MakeBmp(1, 1, 8, std::vector<uint32_t>(256, 0x7F000000), std::string(1, '\0')));

    spTexture::SetLoadingMode(0);
    hrDirectory::Push("/levels/one");
    spTextureNative_Playstation2* rock = new spTextureNative_Playstation2("rock", "rock");
    spTextureNative_Playstation2* gone = new spTextureNative_Playstation2("gone", "gone");
    // Popped before the load, so the bitmap can only be found through the directory stored in the
    // list entry.
    hrDirectory::Pop();
    EXPECT_FALSE(rock->IsLoaded());
    ASSERT_EQ(spTexture::GetDeferredList().size(), 2u);
    EXPECT_EQ(spTexture::GetDeferredList()[0].m_directory, "/levels/one/");
    EXPECT_EQ(spTexture::GetDeferredList()[0].m_texture, rock);

    // A texture deleted before it loads leaves the list.
    delete gone;
    ASSERT_EQ(spTexture::GetDeferredList().size(), 1u);
    spTexture::LoadDeferredTextures();
    EXPECT_TRUE(rock->IsLoaded());
    EXPECT_EQ(rock->GetWidth(), 1);
    EXPECT_TRUE(spTexture::GetDeferredList().empty());
    // The one Push above is already popped, so another depth here would mean that loading left the
    // stack unbalanced.
    EXPECT_EQ(hrDirectory::Depth(), 1);
    delete rock;
}
