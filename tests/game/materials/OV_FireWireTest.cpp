// The fire wire: its point count by length, a light on every point in the "Creatures" stationary set
// (none without the set), a flame (graphics event 37) from every point but the last while behaviours and
// stems last, and each flame's flicker period and phase at 30 steps a second.

#include "game/materials/OV_FogLayer.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_StationaryPointLightSource.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_FlameJetBehaviours.h"

#include "support/ML_Scalar.h"

#include <cmath>
#include <cstring>

namespace
{

using E = ovGraphicsEventsManager;

// Flames are optional here: a test that does not call StartFlames runs without the events manager,
// and its wires have points and lights only.
class ovFireWireTest : public ovTest::BehaviourFixture
{
protected:
    // Behaviours of event 37 and a dozen stems for them.
    void StartFlames(int count)
    {
        // Twelve stems are the limit that the flame test counts down to nothing. The table is
        // static, so it outlives this call along with the archive built from it.
        static const ovEmitterStemDistribution c_stems[] = {{50, 12, ovParticleEmitterType_Standard, nullptr}};
        // Assignment alone would build the new archive while the old one still lived; the reset
        // destroys the old one first.
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // The reservation needs the dependancy manager to exist, and is made before the events
        // manager starts.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_FlameJetHuggerOld, count);
        E::Startup();
        m_flames = true;
    }
    void TearDown() override
    {
        // Shuts down only what StartFlames started, in the reverse order, and before the base
        // fixture takes down its own parts.
        if (m_flames)
        {
            E::Shutdown();
            ovDependancyManager::Shutdown();
        }
        BehaviourFixture::TearDown();
    }

    bool m_flames = false;
};

} // namespace

TEST_F(ovFireWireTest, TheLengthGivesFourToTenPointsSpreadFromStartToEnd)
{
    // 0 and 10 both give the least count of 4, 40 and 100 both the greatest of 10, and 13 and 14
    // lie on either side of the step from 4 to 5.
    const struct
    {
        float length;
        int points;
    } cases[] = {{10.0f, 4}, {40.0f, 10}, {16.0f, 6}, {0.0f, 4}, {13.0f, 4}, {14.0f, 5}, {100.0f, 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        ovFireWire wire;
        wire.Begin(mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(1.0f + c.length, 2.0f, 3.0f));
        EXPECT_TRUE(wire.IsActive());
        ASSERT_EQ(wire.GetPointCount(), c.points);
        // The spacing is not the distance between neighbours: a length of 16 with 6 points gives
        // 16 / 12 = 1.33, while the points stand 16 / 5 = 3.2 apart.
        EXPECT_FLOAT_EQ(wire.GetSpacing(), c.length / (2.0f * static_cast<float>(c.points)));
        EXPECT_FLOAT_EQ(wire.GetPoint(0).m_position.x, 1.0f);
        EXPECT_FLOAT_EQ(wire.GetPoint(c.points - 1).m_position.x, 1.0f + c.length);
        EXPECT_FLOAT_EQ(wire.GetPoint(1).m_position.x, 1.0f + c.length / static_cast<float>(c.points - 1));
        EXPECT_EQ(wire.GetPoint(1).m_velocity.z, 10.0f);
        // No graphics events: no flames.
        for (int i = 0; i < c.points; ++i)
            EXPECT_EQ(wire.GetPoint(i).m_flame, nullptr);
    }
}

TEST_F(ovFireWireTest, EveryPointGetsAFlickeringLightInTheCreaturesSetAndNoSetGivesNone)
{
    ovDynamicLightingControl control;
    // Begun before there is a set, and still alive when one arrives: the six lights counted below
    // belong to the second wire alone, not twelve for both.
    ovFireWire dark;
    dark.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(16.0f, 0.0f, 0.0f));
    EXPECT_EQ(dark.GetPointCount(), 6);

    auto* set = new ovStationaryPointLightSourceSet;
    control.SetStaticPointLightSourceSet(ovDynamicLightingDomain_Creatures, set);
    ovFireWire wire;
    wire.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(16.0f, 0.0f, 0.0f));
    // One light for each of the six points, the last included, unlike the flames.
    ASSERT_EQ(set->GetSubSourceCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto& light = set->GetSubSource(i);
        EXPECT_FLOAT_EQ(light.m_position.x, wire.GetPoint(i).m_position.x);
        EXPECT_FLOAT_EQ(light.m_colour.a, 0.25f);
        EXPECT_FLOAT_EQ(light.m_colour.r, 0.5f);
        EXPECT_FLOAT_EQ(light.m_colour.g, 0.2f);
        EXPECT_FLOAT_EQ(light.m_colour.b, 0.125f);
        EXPECT_FLOAT_EQ(light.m_radius, 10.0f);
        EXPECT_STREQ(light.m_flickerPattern, "MTZRMYVXRQV");
    }
}

TEST_F(ovFireWireTest, AFlameBurnsFromEachPointButTheLastWhileStemsLast)
{
    StartFlames(7);
    // The generator is copied before the wire draws from it, so the test can replay the same
    // numbers and work out each flame's values.
    const shRandomGenerator before = Copy();
    ovFireWire wire;
    wire.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(16.0f, 0.0f, 0.0f));
    ASSERT_EQ(wire.GetPointCount(), 6);
    EXPECT_EQ(wire.GetPoint(5).m_flame, nullptr);
    shRandomGenerator g = before;
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const ovParticleEmitterBehaviour_FlameJetHuggerOld* flame = wire.GetPoint(i).m_flame;
        ASSERT_NE(flame, nullptr);
        EXPECT_EQ(flame->m_pointA, &wire.GetPoint(i));
        EXPECT_EQ(flame->m_pointB, &wire.GetPoint(i + 1));
        // Two draws for each flame, size first and then speed; in the other order every later
        // value would differ.
        const float size = 0.5f + 0.25f * R(g);
        const float speed = 0.25f + 0.75f * R(g);
        EXPECT_FLOAT_EQ(flame->m_intensity, size);
        EXPECT_FLOAT_EQ(flame->m_scale, 0.35f);
        // The flicker at 30 steps a second: its period and its phase within one period.
        const float period = 6.2831855f / (30.0f * speed * (1.5f + 0.25f * size));
        // Negative, so floor is needed to bring the phase into the period. With size 0.6 and speed
        // 0.5 the period is 0.2539 and x is -27; floor gives -107 periods and a phase of 0.164,
        // where cutting towards zero would leave it negative.
        const float x = -1.5f * 30.0f * size;
        EXPECT_FLOAT_EQ(flame->m_wave.m_step, period);
        // A fixed tolerance, because subtracting two nearly equal numbers leaves a rounding error
        // that is large beside a small phase.
        EXPECT_NEAR(flame->m_wave.m_phase, x - period * std::floor(x / period), 1e-4f);
        EXPECT_GE(flame->m_wave.m_phase, 0.0f);
        EXPECT_LT(flame->m_wave.m_phase, period);
        EXPECT_FLOAT_EQ(flame->GetStem()->GetRadius(), 0.35f * (1.0f + 2.5f * size));
    }

    // Twelve stems: a second wire takes five more, a third finds two; the draws go on all the same.
    ovFireWire second;
    second.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(16.0f, 0.0f, 0.0f));
    ovFireWire third;
    third.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(16.0f, 0.0f, 0.0f));
    // Two wires of five flames with two draws each make 20, so the three flames that found no stem
    // have drawn their numbers as well.
    for (int i = 0; i < 20; ++i)
        g.Get();
    EXPECT_EQ(Copy().GetState(), g.GetState());
    // 12 stems less 5 and 5 leave 2, which go to the first points of the wire.
    for (int i = 0; i < third.GetPointCount(); ++i)
        EXPECT_EQ(third.GetPoint(i).m_flame != nullptr, i < 2) << i;
}
