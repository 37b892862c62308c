/*
 * Composes level details text for a chosen version, reads it into an ovLevelDetails and checks the
 * lists, the lighting domain, the lookup by name and the registered node names that result. The
 * fixture holds one ovLevelDetails per test, so the table-driven tests read again and again into
 * the same object and rely on each read replacing the last one's data. The final test goes through
 * Load and a file on disk instead of text handed to the serialiser.
 */
#include "game/core/OV_LevelDetails.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "render/device/SP_NameRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A details file as the level tools write it, from the version on.
std::string File(int version, const std::string& settings = "\t\"L0\" 40\n\t\"L\" 75.5\n",
                 const std::string& splines = hrTest::Line(1, "Name:", "\t\"spline_a\"", 18),
                 const std::string& domain = "Creatures")
{
    std::string text = hrTest::Line(0, "Version", std::to_string(version), 18);
    // Blocks add up with the version: 2 writes the LOD settings and spline names but no lighting,
    // while -1 and 0 leave only the Version line.
    if (version >= 1)
        text += "~LODSetting\n{\n" + settings + "}\n";
    if (version >= 2)
        text += "~SplineNames\n{\n" + splines + "}\n";
    if (version >= 3)
        text += "~DynamicLighting\n{\n" + hrTest::Line(1, "Domain", "\"" + domain + "\"", 18) + "}\n";
    return text;
}

class ovLevelDetailsTest : public hrTest::SerialiserFolder
{
protected:
    void TearDown() override
    {
        // The registry is reached through static calls, so names registered by one test would
        // otherwise outlive its fixture.
        spNameRegistry::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }
    bool Read(const std::string& text)
    {
        return ReadText(text, [&](hrSerialiser& s) { m_details.SerialiseData(s); });
    }
    ovLevelDetails m_details;
};

TEST_F(ovLevelDetailsTest, VersionsReadTheirBlocks)
{
    const struct
    {
        int version;
        size_t settings, splines;
        ovDynamicLightingDomain domain;
    } cases[] = {
        {-1, 0, 0, ovDynamicLightingDomain_Background}, {0, 0, 0, ovDynamicLightingDomain_Background},
        {1, 2, 0, ovDynamicLightingDomain_Background},  {2, 2, 1, ovDynamicLightingDomain_Background},
        {3, 2, 1, ovDynamicLightingDomain_Creatures},
    };
    // Versions 1, 2 and 3 each carry the same two settings, yet the expected count stays 2: a read
    // that appended would give 4 at version 2.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(Read(File(c.version)));
        EXPECT_EQ(m_details.GetLODSettings().size(), c.settings);
        EXPECT_EQ(m_details.GetSplineNames().size(), c.splines);
        EXPECT_EQ(m_details.GetDynamicLightingDomain(), c.domain);
    }
    // The object still holds the last case, version 3, with the default settings of File.
    const ovLevelLODSetting& first = m_details.GetLODSettings()[0];
    EXPECT_EQ(first.m_name, "L0");
    EXPECT_EQ(first.m_distance, 40.0f);
    EXPECT_EQ(m_details.GetLODSettings()[1].m_distance, 75.5f);
    EXPECT_EQ(m_details.GetSplineNames()[0], "spline_a");
}

TEST_F(ovLevelDetailsTest, DomainNamesIgnoreCaseAndUnknownOnesGiveBackground)
{
    const struct
    {
        const char* name;
        ovDynamicLightingDomain domain;
    } cases[] = {
        {"fullambientdomain", ovDynamicLightingDomain_FullAmbientDomain},
        {"NULL", ovDynamicLightingDomain_Null},
        {"QueenBossBackground", ovDynamicLightingDomain_QueenBossBackground},
        {"Unknown", ovDynamicLightingDomain_Background},
        {"Sunlight", ovDynamicLightingDomain_Background},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Start from a domain no case expects, so a read that left the value alone could not pass
        // as Background.
        m_details.SetDynamicLightingDomain(ovDynamicLightingDomain_Other);
        ASSERT_TRUE(Read(File(3, "", "", c.name)));
        EXPECT_EQ(m_details.GetDynamicLightingDomain(), c.domain);
    }
}

// The setting's name must be a prefix of the name asked for, not the reverse: "Floor" serves
// "FLOOR02", but "Flo" finds nothing.
TEST_F(ovLevelDetailsTest, SettingsMatchByPrefixWithoutCase)
{
    ASSERT_TRUE(Read(File(3, "\t\"Lx\" 10\n\t\"\" 99\n\t\"L\" 20\n\t\"L1\" 30\n\t\"Floor\" 5\n")));
    // The empty name is dropped: it would match everything.
    ASSERT_EQ(m_details.GetLODSettings().size(), 4u);
    const struct
    {
        const char* name;
        float distance; // 0: none
    } cases[] = {
        {"L1", 20.0f},      // "L" comes before "L1" in the file
        {"lx_mesh", 10.0f}, // the first match in file order, without case
        {"l5", 20.0f},      {"FLOOR02", 5.0f}, {"Flo", 0.0f}, {"", 0.0f}, {"Wall", 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ovLevelLODSetting* setting = m_details.GetLODSettingForName(c.name);
        // A null result becomes 0, which no setting in the file uses as its distance.
        EXPECT_EQ(setting != nullptr ? setting->m_distance : 0.0f, c.distance);
    }
}

TEST_F(ovLevelDetailsTest, SignificantNamesAreRegistered)
{
    // Version 2 is the lowest that has both settings and splines.
    ASSERT_TRUE(Read(File(2)));
    m_details.RegisterSignificantNodeNames();
    for (const char* name : {"L0", "L0_instancetree", "L", "L_instancetree", "spline_a"})
        EXPECT_TRUE(spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, name)) << name;
    // Only LOD names get the "_instancetree" twin; a spline is registered under its plain name
    // alone.
    EXPECT_FALSE(
        spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, "spline_a_instancetree"));
}

TEST_F(ovLevelDetailsTest, LoadOpensTheTextFile)
{
    // Nothing has been written yet, so the load fails and the domain is Background; the same
    // object must then load normally.
    EXPECT_FALSE(m_details.Load("LevelDetails.stxt"));
    EXPECT_EQ(m_details.GetDynamicLightingDomain(), ovDynamicLightingDomain_Background);
    Write("host/LevelDetails.stxt", File(3));
    EXPECT_TRUE(m_details.Load("LevelDetails.stxt"));
    EXPECT_EQ(m_details.GetLODSettings().size(), 2u);
    EXPECT_EQ(m_details.GetDynamicLightingDomain(), ovDynamicLightingDomain_Creatures);
}

} // namespace
