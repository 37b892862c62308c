// The Queen arena's wall of fire with the world-18 pools: the damage box over the whole, the two carpets
// of both flame events and their ground glows either side of the line (or on it for points one above
// the other), a glow spreading from its start in the first half second and ending once its last square
// has faded after its duration.

#include "tests/game/effects/OV_QueenEffectsFixture.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/materials/OV_RenderStateBlock.h"

#include <cmath>

namespace queenWallOfFireTest
{

using Glow = ovFlameJetHuggerQueenCarpetFireGroundGlow;
using Carpet = ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2;

class ovQueenWallOfFireTest : public ovTest::QueenEffectsFixture
{
protected:
    void SetUp() override
    {
        QueenEffectsFixture::SetUp();
        ovLocalDamage::ResetRecord();
    }
};

void ExpectNear(const mlVector3D& actual, const mlVector3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace queenWallOfFireTest

using namespace queenWallOfFireTest;

TEST_F(ovQueenWallOfFireTest, TheDamageBoxIsWiderBy2Point25AndReaches4AboveTheTopNeverBelowTheLowerPoint)
{
    const struct
    {
        mlVector3D a, b, minimum, maximum;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {-2.25f, -2.25f, 0}, {12.25f, 2.25f, 4}},
        {{10, 5, 2}, {-4, -1, 1}, {-6.25f, -3.25f, 1}, {12.25f, 7.25f, 6}},
        {{1, 1, 1}, {1, 1, 1}, {-1.25f, -1.25f, 1}, {3.25f, 3.25f, 5}},
    };
    for (const auto& c : cases)
    {
        ovLocalDamage::ResetRecord();
        EndEverything();
        ovQueenStartWallOfFire(c.a, c.b, 120.0f);
        ASSERT_EQ(ovLocalDamage::GetBoxRequestCount(), 1);
        const ovLocalDamage::BoxRequest& box = ovLocalDamage::GetLastBoxRequest();
        ExpectNear(box.m_minimum, c.minimum);
        ExpectNear(box.m_maximum, c.maximum);
        EXPECT_EQ(box.m_lifetime, 120.0f);
        EXPECT_EQ(box.m_value, 1.0f);
    }
}

TEST_F(ovQueenWallOfFireTest, TwoCarpetsLieOneAndAHalfEitherSideOfTheLineInTwoHalvesEach)
{
    const struct
    {
        const char* name;
        mlVector3D a, b;
        mlVector3D side; // the first carpet's offset
    } cases[] = {
        {"along x", {0, 0, 0}, {10, 0, 0}, {0, -1.5f, 0}},
        {"rising along y", {2, 0, 0}, {2, 8, 3}, {1.5f, 0, 0}},
        {"one above the other", {4, 4, 0}, {4, 4, 6}, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EndEverything();
        ovQueenStartWallOfFire(c.a, c.b, 120.0f);
        const mlVector3D m = (c.a + c.b) * 0.5f;
        const mlVector3D segments[4][2] = {{c.a + c.side, m + c.side},
                                           {m + c.side, c.b + c.side},
                                           {c.a - c.side, m - c.side},
                                           {m - c.side, c.b - c.side}};
        ASSERT_EQ(Started(E::EventType_FlameJetHuggerQueenCarpetFire2), 4);
        ASSERT_EQ(Started(E::EventType_FlameJetHuggerQueenCarpetFire3), 4);
        const std::vector<Glow*> glows = ActiveObjects<Glow>();
        ASSERT_EQ(glows.size(), 4u);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            const auto& flames = StartedAt<Carpet>(E::EventType_FlameJetHuggerQueenCarpetFire2, i);
            const auto& sparks = StartedAt<ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire3>(
                E::EventType_FlameJetHuggerQueenCarpetFire3, i);
            for (const Carpet* carpet : {&flames, static_cast<const Carpet*>(&sparks)})
            {
                ExpectNear(carpet->m_lineStart, segments[i][0]);
                ExpectNear(carpet->m_lineEnd, segments[i][1]);
                EXPECT_EQ(carpet->m_duration, 120.0f);
                EXPECT_EQ(carpet->m_scale, 1.3f);
            }
            ExpectNear(glows[i]->GetStart(), segments[i][0]);
            ExpectNear(glows[i]->GetEnd(), segments[i][1]);
            // The flames: 50 a second living 1 s, radius 0.85 of the scale; the sparks: 200 a second living
            // 0.5 s, radius 0.3 of it, white, scattered 0.4 of it and rising at 1 to 1.5 of it.
            EXPECT_FLOAT_EQ(flames.GetStem()->GetRadius(), 0.85f * 1.3f);
            EXPECT_FLOAT_EQ(flames.m_speedHigh, 3.5f * 1.3f);
            const ovParticleEmitterStem& stem = *sparks.GetStem();
            EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), 200.0f, 0.01f);
            EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.5f);
            EXPECT_FLOAT_EQ(stem.GetRadius(), 0.3f * 1.3f);
            EXPECT_EQ(stem.GetColor().g, 1.0f);
            EXPECT_FLOAT_EQ(sparks.m_sideJitter, 0.4f * 1.3f);
            EXPECT_FLOAT_EQ(sparks.m_speedLow, 1.3f);
            EXPECT_FLOAT_EQ(sparks.m_speedHigh, 1.5f * 1.3f);
        }
    }
}

TEST_F(ovQueenWallOfFireTest, AGlowSpreadsFromItsStartAndEndsAboutFiveNinthsAfterItsDuration)
{
    Glow glow;
    ASSERT_NE(glow.GetStateBlock(), nullptr);
    EXPECT_FALSE(glow.GetStateBlock()->GetDepthWrite());
    glow.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f), 120.0f);
    for (int i = 0; i < Glow::c_recordCount; ++i)
        EXPECT_FALSE(glow.IsAlive(glow.GetRecord(i)));
    // Each of the first 15 steps writes three squares on the line no further than the spread.
    for (int step = 1; step <= 15; ++step)
    {
        glow.Update();
        const float spread = std::fmin(1.0f, static_cast<float>(step) * c_step / 0.5f);
        EXPECT_NEAR(glow.GetSpread(), spread, 1e-5f);
        for (int k = 0; k < 3; ++k)
        {
            const Glow::Record& record = glow.GetRecord((3 * (step - 1) + k) % Glow::c_recordCount);
            EXPECT_EQ(record.m_birth, glow.GetElapsed());
            EXPECT_LE(record.m_position.x, 10.0f * spread + 1e-4f) << step;
            EXPECT_GE(record.m_position.x, 0.0f);
            EXPECT_EQ(record.m_position.y, 0.0f);
            EXPECT_LE(std::fabs(record.m_velocity.x), 2.3f + 1e-5f);
        }
    }
    // At 30 steps a second the fifty squares just hold five ninths of a second.
    int steps = 15;
    while (glow.IsActive() && steps < 4000)
    {
        glow.Update();
        ++steps;
    }
    const float end = static_cast<float>(steps) * c_step;
    EXPECT_GT(end, 120.0f + 0.5f);
    EXPECT_LT(end, 120.0f + 0.65f);
}
