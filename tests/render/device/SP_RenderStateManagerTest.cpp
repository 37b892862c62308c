/*
 * Checks the packed render state word: how values fit its narrow signed fields, how it is written
 * and read in two stream versions, and what the manager makes of it. One helper builds the groups
 * through the setters, so later cases rest on the packing that the first test pins down. Applied
 * state is checked against the call log of a test device.
 */
#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderStateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class spRenderStateManagerTest : public hrTest::SerialiserFolder
{
};

// The arguments follow the order in which the fields are serialised, so the round-trip test can
// list the same six numbers again.
spRenderStatePackedGroup Group(int pixel, int texture, int clamp, int flip, int filter, int cull)
{
    spRenderStatePackedGroup group;
    group.SetPixelBlend(pixel);
    group.SetTextureBlend(texture);
    group.SetTextureClamp(clamp);
    group.SetTextureFlip(flip);
    group.SetTextureFilter(filter);
    group.SetCullMode(cull);
    return group;
}

TEST_F(spRenderStateManagerTest, FieldsAreSignedAndMaskedToTheirWidths)
{
    spRenderStatePackedGroup group(0xFFF00000u);
    group.SetPixelBlend(13);
    EXPECT_EQ(group.GetPixelBlend(), 13);
    // Five signed bits hold -16 to 15, so 20 comes back as 20 - 32 = -12.
    group.SetPixelBlend(20);
    EXPECT_EQ(group.GetPixelBlend(), -12);
    // -1 fills the whole field with ones; the filter still reading 0 shows that nothing spills
    // into it.
    group.SetCullMode(-1);
    EXPECT_EQ(group.GetCullMode(), -1);
    EXPECT_EQ(group.GetTextureFilter(), 0);
    // Bits 20 to 31 keep what they held.
    EXPECT_EQ(group.GetWord() & 0xFFF00000u, 0xFFF00000u);
}

TEST_F(spRenderStateManagerTest, RoundTripAndVersionOneKeepsTheFilter)
{
    spRenderStatePackedGroup written = Group(13, 2, 3, 1, 1, 2);
    std::string bytes = WriteBinary([&](hrSerialiser& s) { written.Serialise(s); });
    // The stream ends with version 2 and the six fields. Comparing the tail leaves out what the
    // serialiser writes ahead of them.
    std::string expected = hrTest::Int32(2);
    for (int value : {13, 2, 3, 1, 1, 2})
        expected += hrTest::Int32(value);
    EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
    spRenderStatePackedGroup read;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { read.Serialise(s); }));
    EXPECT_EQ(read.GetWord(), written.GetWord());

    const char* text = "~RenderStateGroup\n"
                       "{\n"
                       "\tVersion\t1\n"
                       "\tPixelBlend      20\n"
                       "\tTextureBlend    2\n"
                       "\tTextureClamp    1\n"
                       "\tTextureFlip     0\n"
                       "\tCullMode        3\n"
                       "}\n";
    // Version 1 text has no filter entry, so the 1 set here has to survive the read, while cull
    // mode goes from 0 to 3.
    spRenderStatePackedGroup old = Group(0, 0, 0, 0, 1, 0);
    ASSERT_TRUE(ReadText(text, [&](hrSerialiser& s) { old.Serialise(s); }));
    EXPECT_EQ(old.GetPixelBlend(), -12);
    EXPECT_EQ(old.GetTextureFilter(), 1);
    EXPECT_EQ(old.GetCullMode(), 3);
    EXPECT_EQ(old.GetTextureClamp(), 1);
}

TEST_F(spRenderStateManagerTest, InequalityLooksAtBlendsAndClampOnly)
{
    // Flip, filter and cull mode all differ here and the groups still count as equal, so != cannot
    // be used to detect a change in those three.
    EXPECT_FALSE(Group(2, 1, 0, 0, 0, 0) != Group(2, 1, 0, 3, 1, 2));
    EXPECT_TRUE(Group(2, 1, 0, 0, 0, 0) != Group(6, 1, 0, 0, 0, 0));
    EXPECT_TRUE(Group(2, 1, 0, 0, 0, 0) != Group(2, 0, 0, 0, 0, 0));
    EXPECT_TRUE(Group(2, 1, 0, 0, 0, 0) != Group(2, 1, 1, 0, 0, 0));
}

TEST_F(spRenderStateManagerTest, ApplySendsPixelBlendTextureBlendAndClamp)
{
    spTest::TestRenderDevice device;
    // Flip 3, filter 1 and cull mode 2 cause no device call. The log is compared as a list, so the
    // order of the three calls counts too.
    spRenderStateManager::ApplyStateGroup(Group(6, 2, 1, 3, 1, 2));
    EXPECT_EQ(device.Take(),
              (std::vector<std::string>{"SetRenderState 8 6", "SetRenderState 4 2", "SetRenderState 6 1"}));
}

TEST_F(spRenderStateManagerTest, DefaultPixelBlendWithoutATextureFollowsTheMaterial)
{
    // Works on a copy, so lowering the alpha leaves the shared default material as it was.
    spMaterial material = spMaterialDefault;
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(nullptr, nullptr), 0);
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(nullptr, &material), 0);
    material.m_diffuse.a = 0.5f;
    EXPECT_EQ(spRenderStateManager::GetDefaultPixelBlend(nullptr, &material), 2);
    EXPECT_EQ(spRenderStateManager::GetDefaultStateGroup().GetWord(), 0u);
}

} // namespace
