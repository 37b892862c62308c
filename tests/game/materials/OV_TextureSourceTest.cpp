/*
 * Checks how texture requests turn into archive lookups, which names are remembered, and how a
 * texture's format is written as text. The test archive's log is the main evidence: it shows the
 * folder and name of each request that got through, so a remembered answer shows as no new entry.
 * Building a source already makes ten lookups, so tests that count later ones clear the log after
 * construction. Missing and failing names must be set before that point to affect the common
 * textures.
 */
#include "game/materials/OV_TextureSource.h"

#include "tests/game/materials/OV_TestTextureArchive.h"

#include <gtest/gtest.h>

namespace
{

class ovTextureSourceTest : public ::testing::Test
{
protected:
    ovTest::TestTextureArchive m_archive;
};

// A texture whose size, channel bits and palette the format string reads.
class SizedTexture : public spTexture
{
public:
    SizedTexture(int width, int height, bool palettised)
        : spTexture("t", "t"), m_width(width), m_height(height)
    {
        // The four bit counts are written in the order alpha, red, green, blue, which gives 1555;
        // they add up to the 16 bit depth set below.
        m_pixelFormat.m_alphaBits = 1;
        m_pixelFormat.m_redBits = 5;
        m_pixelFormat.m_greenBits = 5;
        m_pixelFormat.m_blueBits = 5;
        if (palettised)
            SetOption(Option_Indexed, true);
        m_depth = palettised ? 8 : 16;
    }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }

private:
    int m_width;
    int m_height;
};

} // namespace

TEST_F(ovTextureSourceTest, CommonTexturesAreFetchedAtStartAndMissingOrUnloadedOnesStayNull)
{
    m_archive.m_missing = {"circles8"};
    m_archive.m_failing = {"laserburn"};
    ovTextureSource source;
    EXPECT_EQ(ovTextureSource::GetInstance(), &source);
    // The missing and the failing name are both asked for as well, so they count among the ten.
    ASSERT_EQ(m_archive.m_lookups.size(), 10u);
    EXPECT_EQ(m_archive.m_lookups[0], "/FXTxtr/swirl");
    EXPECT_EQ(m_archive.m_lookups[9], "/FXTxtr/small_fracture");
    for (int i = 0; i < ovTexture_Count; ++i)
    {
        const auto texture = static_cast<ovTexture>(i);
        const ovTextureDefinition& definition = ovGetCommonTextureDefinition(texture);
        EXPECT_EQ(definition.m_storage, ovTextureStorage_Effects);
        spTexture* common = source.GetTexture(texture);
        if (texture == ovTexture_LaserBurn || texture == ovTexture_Circles8)
        {
            EXPECT_EQ(common, nullptr) << definition.m_name;
            continue;
        }
        ASSERT_NE(common, nullptr) << definition.m_name;
        EXPECT_EQ(common->GetName(), definition.m_name);
    }
    EXPECT_EQ(ovGetCommonTextureDefinition(ovTexture_GloopSplat128).m_name, "gloopsplat_128");
    // The common textures are numbered 0 to 9, so 10 and -1 lie just outside at either end. They
    // give null, and the definition of 10 has an empty name.
    EXPECT_EQ(source.GetTexture(static_cast<ovTexture>(10)), nullptr);
    EXPECT_EQ(source.GetTexture(static_cast<ovTexture>(-1)), nullptr);
    EXPECT_EQ(ovGetCommonTextureDefinition(static_cast<ovTexture>(10)).m_name, "");
}

TEST_F(ovTextureSourceTest, EachNameIsLookedUpOnceInItsStoragesFolder)
{
    m_archive.m_missing = {"nothing"};
    ovTextureSource source;
    m_archive.m_lookups.clear();
    // A lookup changes the current directory to its storage's folder. The depth is compared at the
    // end to show that each change was undone, also after a missing name.
    const int depth = hrDirectory::Depth();

    spTexture* glow = source.GetTexture("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(source.GetTexture("glow"), glow);
    EXPECT_EQ(source.GetTexture("GLOW"), glow);
    // A missing name is remembered as missing.
    EXPECT_EQ(source.GetTexture("nothing"), nullptr);
    EXPECT_EQ(source.GetTexture("nothing"), nullptr);
    // Other storages, other folders, other records.
    spTexture* material = source.GetTexture("glow", ovTextureStorage_Material);
    EXPECT_NE(material, glow);
    EXPECT_EQ(source.GetTexture("glow", ovTextureStorage_Material), material);
    EXPECT_NE(source.GetTexture("glow", ovTextureStorage_Root), nullptr);
    // 3 is no valid storage: it gives null without a lookup, which is why the log below has four
    // entries and none for this call.
    EXPECT_EQ(source.GetTexture("glow", static_cast<ovTextureStorage>(3)), nullptr);
    EXPECT_EQ(m_archive.m_lookups,
              (std::vector<std::string>{"/FXTxtr/glow", "/FXTxtr/nothing", "/Material/Txtr/glow", "/glow"}));
    EXPECT_EQ(hrDirectory::Depth(), depth);
}

TEST_F(ovTextureSourceTest, NamesDifferingInCaseShareTheirBucketAndRecord)
{
    ovTextureSource source;
    m_archive.m_lookups.clear();
    // A letter's case moves its character by 32, which only reaches bits above the bucket's five.
    ASSERT_EQ(ovTextureSource::Bucket("Particle"), ovTextureSource::Bucket("particle"));
    // The count is taken before the differently spelt names are used, so a record added for either
    // spelling would show.
    const int records = source.GetRecordCount();
    EXPECT_EQ(source.GetTexture("Particle"), source.GetTexture(ovTexture_Particle));
    EXPECT_EQ(source.GetTexture("PARTICLE"), source.GetTexture(ovTexture_Particle));
    EXPECT_TRUE(m_archive.m_lookups.empty());
    EXPECT_EQ(source.GetRecordCount(), records);

    // The bucket: the first 8 characters as signed bytes, odd places shifted by 16.
    EXPECT_EQ(ovTextureSource::Bucket("ab"), 'a' & 31);
    // 'b' is 98, and 98 & 31 is 2. The 'a' in the second place is shifted to bit 16 and above, out
    // of reach of the five bits that choose the bucket.
    EXPECT_EQ(ovTextureSource::Bucket("ba"), 'b' & 31);
    EXPECT_EQ(ovTextureSource::Bucket("abcdefgh"), ovTextureSource::Bucket("abcdefghXYZ"));
    // As a signed byte this character is -1, whose low five bits are all set, hence 31.
    EXPECT_EQ(ovTextureSource::Bucket("\xff"), 31);
    EXPECT_EQ(ovTextureSource::Bucket(""), 0);
}

TEST_F(ovTextureSourceTest, TheFormatStringGivesSizeAndChannelBitsOrPalettized)
{
    EXPECT_EQ(ovGetTextureFormatString(SizedTexture(64, 32, false)), "64x32 1555");
    // The channel bits are still 1, 5, 5, 5 here, so the palette has to take precedence over them.
    EXPECT_EQ(ovGetTextureFormatString(SizedTexture(16, 8, true)), "16x8 Palettized");
}
