/*
 * Runs a set of point lights through its flicker, index bounds, clock, lighting and binary
 * serialisation. The fixture sets the global game context and step time that the set's Update
 * works from, so a test moves the light clock by writing those globals and then calling Update.
 * Flicker factors are read at the clock this leaves, and incoming light comes from the sub-sources
 * still enabled. The globals outlive a test, so TearDown puts them back.
 */
#include "game/materials/OV_StationaryPointLightSource.h"

#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_QuadricLightingMaterial.h"

#include "support/UT_RegionAndBroadcast.h"

#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ovStationaryPointLightSourceSetTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first here and comes down last in TearDown. The in-game context
        // makes the clock advance by the step time, which RunTo relies on.
        hrTest::SerialiserFolder::SetUp();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    void TearDown() override
    {
        ovTransientOptions::SetGameContext(ovGameContext_None);
        ovGame::SetStepTime(1.0f / 30.0f);
        // Tests that never start the region module must not shut it down, while the reader is
        // cleared either way so that no test's lambda serves the next one.
        if (utRegionAndBroadcast::IsStarted())
            utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        hrTest::SerialiserFolder::TearDown();
    }

    // Advances the set's clock to the time in steps of the time.
    static void RunTo(ovStationaryPointLightSourceSet& set, float seconds)
    {
        // The step is what is left from the clock to the target: from 1/30 to 1/15 it is 1/30. An
        // earlier target would give a negative step, so callers go forward in time.
        ovGame::SetStepTime(seconds - set.GetClock());
        set.Update();
    }
};

} // namespace

TEST_F(ovStationaryPointLightSourceSetTest, FlickersThroughItsLetters)
{
    ovStationaryPointLightSourceSet set;
    const int upper = set.AddSubSource(mlVector3DZero, spColorWhite, 10.0f, "AZ");
    const int lower = set.AddSubSource(mlVector3DZero, spColorWhite, 10.0f, "az");
    const int steady = set.AddSubSource(mlVector3DZero, spColorWhite, 10.0f, "");
    struct Case
    {
        float clock;
        float factor;
    };
    // A letter lasts 1/15 s and blends into the next, A being 0 and Z being 1 in either case. At
    // 1/30 s the blend is halfway, 0.5; at 2/15 s both letters are through and the pattern starts
    // again at 0.
    const Case cases[] = {
        {0.0f, 0.0f}, {1.0f / 30.0f, 0.5f}, {1.0f / 15.0f, 1.0f}, {0.1f, 0.5f}, {2.0f / 15.0f, 0.0f}};
    for (const Case& c : cases)
    {
        if (c.clock > 0.0f)
            RunTo(set, c.clock);
        EXPECT_NEAR(set.FlickerFactor(set.GetSubSource(upper)), c.factor, 1e-5f) << c.clock;
        EXPECT_NEAR(set.FlickerFactor(set.GetSubSource(lower)), c.factor, 1e-5f) << c.clock;
        EXPECT_EQ(set.FlickerFactor(set.GetSubSource(steady)), 1.0f);
    }
}

TEST_F(ovStationaryPointLightSourceSetTest, KeepsPatternsAndIndicesInBounds)
{
    ovStationaryPointLightSourceSet set;
    EXPECT_TRUE(set.HasAttribute(0x1));
    const std::string forty(40, 'M');
    EXPECT_EQ(set.AddSubSource(mlVector3DZero, spColorWhite, 2.0f, forty.c_str()), 0);
    // Of the 40 letters only the first 31 are kept, and the stored length is that of the cut
    // pattern.
    EXPECT_EQ(set.GetSubSource(0).m_flickerPatternLength, 31);
    EXPECT_EQ(std::string(set.GetSubSource(0).m_flickerPattern), forty.substr(0, 31));
    EXPECT_EQ(set.GetSubSource(0).m_radiusSquared, 4.0f);

    // Index 0 is the only valid one here, so -1 and 1 lie just outside on both sides and must
    // leave the light as it was.
    set.KillSubSource(-1);
    set.KillSubSource(1);
    set.SetSubSourcePosition(1, mlVector3D(5.0f, 5.0f, 5.0f));
    set.SetSubSourcePosition(-1, mlVector3D(5.0f, 5.0f, 5.0f));
    EXPECT_TRUE(set.GetSubSource(0).m_enabled);
    EXPECT_EQ(set.GetSubSource(0).m_position.x, 0.0f);
    set.KillSubSource(0);
    EXPECT_FALSE(set.GetSubSource(0).m_enabled);
}

TEST_F(ovStationaryPointLightSourceSetTest, RunsOnDisplayRefreshesOutsideTheGame)
{
    utRegionAndBroadcast::SetCodeFileReader(
        [](const kswString&, int32_t& region)
        {
            region = utRegion_Europe;
            return utRegionAndBroadcast::ReadResult_Ok;
        });
    utRegionAndBroadcast::Startup();
    ovStationaryPointLightSourceSet set;
    ovTransientOptions::SetGameContext(ovGameContext_Title);
    ovGame::SetStepTime(0.0f);
    set.Update();
    // With a step of 0 the title context still advances the clock, by one refresh of the European
    // 50 Hz display.
    EXPECT_FLOAT_EQ(set.GetClock(), 1.0f / 50.0f);
    ovTransientOptions::SetGameContext(ovGameContext_OpeningCinematic);
    ovGame::SetStepTime(0.5f);
    set.Update();
    EXPECT_FLOAT_EQ(set.GetClock(), 0.52f);
    // The clock wraps below 4096 s.
    ovGame::SetStepTime(4096.0f);
    // 0.52 + 4096 wraps back to 0.52. Floats just above 4096 are about 0.0005 apart, hence the
    // wider tolerance.
    set.Update();
    EXPECT_NEAR(set.GetClock(), 0.52f, 1e-3f);
}

TEST_F(ovStationaryPointLightSourceSetTest, LightsPointsInsideTheRadius)
{
    ovStationaryPointLightSourceSet set;
    set.AddSubSource(mlVector3DZero, spColor(1.0f, 0.5f, 0.25f, 1.0f), 4.0f, nullptr);
    // Killed, this light must add nothing: its radius of 100 reaches every point tested below and
    // would spoil each expected value.
    const int killed = set.AddSubSource(mlVector3D(1.0f, 0.0f, 0.0f), spColorWhite, 100.0f, nullptr);
    set.KillSubSource(killed);

    // At (2, 0, 0): travelling along +x, w = 1 - (2/4)² = 0.75; the normal facing back gets 1.125 w.
    const spLightingResponseQuadric lit = set.CalculateIncomingLight(mlVector3D(2.0f, 0.0f, 0.0f));
    EXPECT_NEAR(lit.Evaluate(1, mlVector3D(-1.0f, 0.0f, 0.0f)), 1.125f * 0.75f, 1e-5f);
    EXPECT_NEAR(lit.Evaluate(2, mlVector3D(-1.0f, 0.0f, 0.0f)), 1.125f * 0.75f * 0.5f, 1e-5f);

    for (const mlVector3D& p : {mlVector3D(4.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)})
    {
        const spLightingResponseQuadric none = set.CalculateIncomingLight(p); // at the radius; at the light
        for (const spColor& row : none.m_c)
            EXPECT_EQ(row.r + row.g + row.b + row.a, 0.0f) << p.x;
    }
}

TEST_F(ovStationaryPointLightSourceSetTest, RoundTripsThroughBinary)
{
    ovStationaryPointLightSourceSet set;
    set.AddSubSource(mlVector3D(1.0f, 2.0f, 3.0f), spColor(0.1f, 0.2f, 0.3f, 0.4f), 6.0f, "AbZ");
    set.AddSubSource(mlVector3D(-1.0f, 0.0f, 0.0f), spColorWhite, 2.0f, "");
    set.KillSubSource(1);
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { set.SerialiseData(s); });
    ovStationaryPointLightSourceSet copy;
    // The light already in the copy must be replaced by the two read; appending them would give a
    // count of 3.
    copy.AddSubSource(mlVector3DZero, spColorWhite, 1.0f, nullptr);
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { copy.SerialiseData(s); }));
    ASSERT_EQ(copy.GetSubSourceCount(), 2);
    EXPECT_EQ(copy.GetSubSource(0).m_position.z, 3.0f);
    EXPECT_EQ(copy.GetSubSource(0).m_colour.a, 0.4f);
    EXPECT_EQ(copy.GetSubSource(0).m_radiusSquared, 36.0f);
    EXPECT_EQ(std::string(copy.GetSubSource(0).m_flickerPattern), "AbZ");
    EXPECT_EQ(copy.GetSubSource(0).m_flickerPatternLength, 3);
    EXPECT_FALSE(copy.GetSubSource(1).m_enabled);
}
