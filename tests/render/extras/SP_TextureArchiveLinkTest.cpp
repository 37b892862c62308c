/*
 * Checks how surface properties and mesh elements find their texture by name when read back, and
 * which pixel blend they then get. Each test runs with one archive that holds a one-bit-alpha
 * texture named wall. The readers receive only a stream, so the name in the bytes is what leads to
 * the texture object.
 */
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderStateManager.h"
#include "render/device/SP_TextureLink.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class AlphaTexture : public spTexture
{
public:
    AlphaTexture(const char* name, int alphaBits, uint32_t options = 0) : spTexture(name, name)
    {
        m_pixelFormat.m_alphaBits = static_cast<uint8_t>(alphaBits);
        SetOption(options, true);
    }
};

class spTextureArchiveLinkTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        // Nothing passes this pointer to the reading code: constructing the archive makes it the
        // one spTextureArchive::GetInstance() returns, so it must exist before anything is read.
        m_archive = new spTextureArchiveSimple;
        m_wall = new AlphaTexture("wall", 1);
        m_archive->AddTexture(m_wall);
    }
    void TearDown() override
    {
        delete m_archive;
        hrTest::SerialiserFolder::TearDown();
    }

    spTextureArchiveSimple* m_archive = nullptr;
    AlphaTexture* m_wall = nullptr;
};

std::string Float(float value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

// A version-2 element: the texture name and the material, nothing else.
std::string VersionTwoElement(const std::string& texture)
{
    std::string colours;
    for (float value : {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f})
        colours += Float(value);
    // The explicit 11 keeps the two NUL bytes after the nine-character tag. The length written is
    // 56: 13 floats of 4 bytes, plus 4.
    std::string material =
        std::string("~Material\0\0", 11) + hrTest::Int32(static_cast<int32_t>(colours.size() + 4)) + colours;
    return "KELP" + hrTest::Int32(2) + hrTest::Int32(static_cast<int32_t>(texture.size())) + texture +
           material;
}

TEST_F(spTextureArchiveLinkTest, DefaultPixelBlendFromTheTexture)
{
    AlphaTexture oneBit("a", 1);
    AlphaTexture fourBits("b", 4);
    AlphaTexture opaque("c", 0);
    AlphaTexture statedOpaque("d", 4, 64 | 128);
    AlphaTexture statedThreshold("e", 0, 64 | 0x100);
    AlphaTexture statedBlend("f", 0, 64);
    spMaterial half = spMaterialDefault;
    half.m_diffuse.a = 0.5f;
    // Without option 64 the alpha bits decide: 1 gives 6, 4 gives 2, and 0 gives 0 unless the
    // material is translucent. One bit still gives 6 with the half-transparent material.
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(&oneBit, nullptr), 6);
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(&fourBits, nullptr), 2);
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(&opaque, nullptr), 0);
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(&opaque, &half), 2);
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(&oneBit, &half), 6);
    // Option 64 makes the options outrank the bits: with 128, four alpha bits still give 0; with
    // neither 128 nor 0x100, a texture without alpha bits gives 2.
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(&statedOpaque, nullptr), 0);
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(&statedThreshold, nullptr), 6);
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(&statedBlend, nullptr), 2);

    // Either slot sets the blend while the switch is on.
    spSurfaceProperties properties;
    properties.SetTexture(1, &fourBits);
    EXPECT_EQ(properties.GetRenderStateGroup().GetPixelBlend(), 2);
    // With the switch off, the one-bit texture must not turn the 2 into 6. The switch is global
    // and TearDown does not reset it, so it goes back on here.
    g_autoSurfaceBlend = false;
    properties.SetTexture(0, &oneBit);
    g_autoSurfaceBlend = true;
    EXPECT_EQ(properties.GetRenderStateGroup().GetPixelBlend(), 2);
}

TEST_F(spTextureArchiveLinkTest, SurfacePropertiesFindTheirTextureByName)
{
    spSurfaceProperties properties;
    properties.SetTexture(0, m_wall);
    // Set after SetTexture, which picks 6 for the one-bit wall and would overwrite the 4.
    properties.GetRenderStateGroup().SetPixelBlend(4);
    std::string bytes = WriteBinary([&](hrSerialiser& s) { properties.Serialise(s); });
    // This 4 is the length of the name, not the blend.
    EXPECT_NE(bytes.find(hrTest::Int32(4) + "wall"), std::string::npos);
    spSurfaceProperties read;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { read.Serialise(s); }));
    EXPECT_EQ(read.GetTexture(0), m_wall);
    // Reading sets the texture without touching the pixel blend read from the group.
    EXPECT_EQ(read.GetRenderStateGroup().GetPixelBlend(), 4);
}

TEST_F(spTextureArchiveLinkTest, VersionTwoElementsNameTheirTexture)
{
    spMeshElement element;
    ASSERT_TRUE(ReadBinary(VersionTwoElement("WALL"), [&](hrSerialiser& s) { element.Serialise(s); }));
    ASSERT_NE(element.GetSurfaceProperties(), nullptr);
    EXPECT_EQ(element.GetSurfaceProperties()->GetTexture(0), m_wall);
    // Version 2 stores no blend, so the value is worked out from the texture found.
    EXPECT_EQ(element.GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(), 6);
    EXPECT_EQ(element.GetFaceSet(), nullptr);

    spMeshElement plain;
    ASSERT_TRUE(ReadBinary(VersionTwoElement(""), [&](hrSerialiser& s) { plain.Serialise(s); }));
    // An empty name still yields surface properties, with slot 0 empty and blend 0.
    EXPECT_EQ(plain.GetSurfaceProperties()->GetTexture(0), nullptr);
    EXPECT_EQ(plain.GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(), 0);
}

} // namespace
