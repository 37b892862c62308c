// The Kelortian bomb's look: the burst's fountain, ring and ten sparkles from the blast-wave traits, the
// falling bomb's flickering sprite, and the trait lines that are kept but change nothing.
#include "game/enemyweapons/OV_KelortianBombVisuals.h"

#include "tests/game/enemyweapons/OV_KelortianFixture.h"

#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <cmath>
#include <memory>
#include <vector>

namespace kelortianbombvisualstest
{

using E = ovGraphicsEventsManager;
using Traits = ovKelortianBombVisualTraits;

// Each test gets a fresh record of default traits, and m_visual reads that record by pointer, so a
// trait changed in m_record shows in the next burst without another SetStaticData.
class ovKelortianBombVisualsTest : public ovTest::KelortianFixture
{
protected:
    void SetUp() override
    {
        KelortianFixture::SetUp();
        m_visual.SetStaticData(m_record.get());
    }
    void TearDown() override
    {
        // Freed before the base tears down, so the record's destructor still runs with the
        // fixture's managers standing.
        m_record.reset();
        KelortianFixture::TearDown();
    }
    const ovBlastWaveSparkle* Ring() const
    {
        // The fixture preloads a single ring, hence index 0. The slot comes back whether or not it
        // is running, so only the active check tells a started ring from an idle one; callers get
        // null for the idle one.
        const auto* ring = static_cast<const ovBlastWaveSparkle*>(
            ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_BlastWaveSparkle, 0));
        return ring->IsActive() ? ring : nullptr;
    }

    std::unique_ptr<ovKelortianBombVisualStaticData> m_record = std::make_unique<ovKelortianBombVisualStaticData>();
    ovKelortianBombVisual m_visual;
};

TEST_F(ovKelortianBombVisualsTest, TheDefaultBurstThrowsAFountainOf3000ASecondForTwoUpdates)
{
    // Fetched before the trigger: this is the idle behaviour the burst should take next, and
    // CheckActive afterwards proves that it did.
    auto* fountain = static_cast<ovParticleEmitterBehaviour_KelortianBombBallistic*>(
        E::GetBehaviour(E::EventType_KelortianBombBallistic));
    ASSERT_NE(fountain, nullptr);
    m_visual.TriggerBlastWave(mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(1.0f, 0.0f, 0.0f), 2.0f);
    ASSERT_TRUE(fountain->CheckActive());
    ovParticleEmitterStem& stem = *fountain->GetStem();
    EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), 3000.0f, 0.5f);
    // Both figures stand at 1.2 times the ring's defaults checked below: 1.2 x 10.5 = 12.6 and 1.2
    // x 8 = 9.6, which makes the spread speed about 0.76.
    EXPECT_FLOAT_EQ(stem.GetAgeRate(), 1.0f / 12.6f);
    EXPECT_FLOAT_EQ(fountain->m_spreadSpeed, 9.6f / 12.6f);
    // Thrown along +z whatever the up direction given.
    EXPECT_EQ(stem.GetReleaseVelocity().z, 1.0f);
    // The up vector passed in was +x, so any of it leaking into the throw would show here.
    EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
    EXPECT_EQ(stem.GetPosition().y, 2.0f);
    // The cut-off is checked by counting updates: still releasing after the first, shut after the
    // second.
    fountain->Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    fountain->Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // The flat ring of the defaults.
    const ovBlastWaveSparkle* ring = Ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->m_startRadius, 0.25f);
    EXPECT_EQ(ring->m_endRadius, 8.0f);
    EXPECT_EQ(ring->m_duration, 10.5f);
}

TEST_F(ovKelortianBombVisualsTest, TenSparklesLastAQuarterToHalfTheBlastAndAreSizedThreeQuartersToTheRadius)
{
    // 0 and 65535 are the two ends of a draw, 31337 lies between, and the smaller radius shows
    // that size scales with it: 0.375 to 0.5 for a radius of 0.5.
    const struct
    {
        uint32_t seed;
        float radius;
    } cases[] = {{0u, 2.0f}, {65535u, 2.0f}, {31337u, 0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seed);
        SetNextRandom(c.seed);
        m_visual.TriggerBlastWave(mlVector3DZero, mlVectorZ, c.radius);
        const auto sparkles = Sparkles();
        ASSERT_EQ(sparkles.size(), 10u);
        for (const auto* sparkle : sparkles)
        {
            EXPECT_EQ(sparkle->m_stateBlock, m_record->m_sphereSpriteBlock);
            // A quarter and a half of the default 10.5 blast time; the radius plays no part.
            EXPECT_GE(sparkle->m_duration, 2.625f);
            EXPECT_LE(sparkle->m_duration, 5.25f);
            EXPECT_GE(sparkle->m_size, 0.75f * c.radius);
            EXPECT_LE(sparkle->m_size, c.radius);
            // One size for the ten.
            EXPECT_EQ(sparkle->m_size, sparkles.front()->m_size);
            // 358 degrees in radians, about 6.248, with a little slack for rounding.
            EXPECT_LE(sparkle->m_spin, 358.0f * 0.017453292f + 1e-5f);
        }
        // Clears this burst's sparkles, so that the next case counts ten of its own.
        Park();
    }
    // The first draw sizes them: a draw of 0 gives 0.75 R, of 65535 R.
    SetNextRandom(65535u);
    m_visual.TriggerBlastWave(mlVector3DZero, mlVectorZ, 2.0f);
    EXPECT_FLOAT_EQ(Sparkles().front()->m_size, 2.0f);
}

TEST_F(ovKelortianBombVisualsTest, TheBombSpriteFlickersBetween09And11TimesItsRadiusAndRestsSteady)
{
    const mlVector3D points[] = {mlVector3DZero, mlVector3D(0.25f, -3.5f, 2.0f), mlVector3D(10.0f, 7.0f, -1.0f)};
    for (const mlVector3D& p : points)
    {
        const float n = ovKelortianFlicker(p);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
        // A flicker of 0 to 1 moves the size across 0.9 to 1.1 of the radius, here 0.225 to 0.275.
        const float size = ovKelortianBombProjectileVisual::SpriteSize(p, 0.25f);
        EXPECT_GE(size, 0.9f * 0.25f - 1e-6f);
        EXPECT_LE(size, 1.1f * 0.25f + 1e-6f);
        // A bomb at rest keeps its look.
        EXPECT_EQ(ovKelortianBombProjectileVisual::SpriteSize(p, 0.25f), size);
        // The same flicker value drives the turn, a full circle at 1, so size and turn change
        // together.
        EXPECT_EQ(ovKelortianBombProjectileVisual::SpriteTurn(p), 6.2831855f * n);
    }
    // Noise can be negative; taking its magnitude is what keeps the flicker at 0 or above.
    EXPECT_EQ(ovKelortianFlicker(mlVector3DZero), std::fabs(utNoise::GetNoise(mlVector3DZero)));
    // The collision sphere is the bomb radius, centred.
    ovKelortianBombProjectileVisual bomb;
    ovKelortianBombProjectileStaticData record;
    // Unlike the default of 0.25, so the radius found must have come from this record.
    record.m_traits.m_bombRadius = 0.75f;
    bomb.SetStaticData(&record);
    // Starts away from 0, so that a call which left the offset untouched would fail.
    mlVector3D offset(1.0f, 1.0f, 1.0f);
    float radius = 0.0f;
    bomb.CalculateCollisionSphereAndOffset(offset, radius);
    EXPECT_EQ(radius, 0.75f);
    EXPECT_EQ(offset.x, 0.0f);
}

TEST_F(ovKelortianBombVisualsTest, TheUnusedTraitLinesChangeNothing)
{
    // What a burst starts, by the same draws, before and after the unused lines change.
    auto burst = [this] {
        // Reseeding gives each call the same draws, which lets the results be compared exactly.
        SetNextRandom(4321u);
        m_visual.TriggerBlastWave(mlVector3DZero, mlVectorZ, 1.0f);
        std::vector<float> seen{Ring()->m_startRadius, Ring()->m_endRadius, Ring()->m_duration};
        for (const auto* sparkle : Sparkles())
            seen.insert(seen.end(), {sparkle->m_duration, sparkle->m_size, sparkle->m_spin});
        Park();
        // The one ring is switched off by hand, so that each burst starts from the same state and
        // Ring() reads a newly started one.
        ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_BlastWaveSparkle, 0)->SetActive(false);
        return seen;
    };
    const std::vector<float> before = burst();
    m_record->m_traits.m_sphereOutsideRingRadius = 5.0f;
    m_record->m_traits.m_lightningStrandCount = 1;
    m_record->m_traits.m_lightningStrandRadius = 3.0f;
    EXPECT_EQ(burst(), before);
    // The counter-check: a trait that is used, cut from 10.5 to 1, must alter the list, or the
    // equality above would prove nothing.
    m_record->m_traits.m_blastWaveTime = 1.0f;
    EXPECT_NE(burst(), before);
}

} // namespace kelortianbombvisualstest
