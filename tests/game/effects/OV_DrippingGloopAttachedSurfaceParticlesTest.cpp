// The Mutant's dripping gloop on a test body of ten surface points (or 2,000 for the cut), its bursts
// taken as graphics event 107 (21 behaviours) on stems of 1,000 particles (21), which nothing ages: every
// drip thrown stays live, ten per burst.

#include "game/effects/OV_DrippingGloopAttachedSurfaceParticles.h"

#include "tests/game/particles/behaviours/OV_SurfaceEffectFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace
{

using E = ovGraphicsEventsManager;
// The longest run below throws 20 bursts, so 21 behaviours, with a stem of 1,000 particles for
// each, leave one spare.
constexpr int c_behaviours = 21;

class ovDrippingGloopAttachedSurfaceParticlesTest : public ovTest::SurfaceEffectFixture
{
protected:
    void SetUp() override
    {
        SurfaceEffectFixture::SetUp();
        ovDependancyManager::Startup();
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_MutantBossDrippingGloop,
                                                             c_behaviours);
        Restart();
        // The pool holds a single gloop, so a test has to end one effect, by running it out or by
        // Kill(), before it calls Start() again.
        const ovScheduledObjectDistribution table[] = {
            {&ovDrippingGloopAttachedSurfaceParticles::CreationMethod,
             "ovDrippingGloopAttachedSurfaceParticles", 1, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    void TearDown() override
    {
        // Goes down in the reverse order of SetUp(): the gloop pool, the events manager, the
        // dependency manager, then the base fixture.
        m_archive.reset();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        SurfaceEffectFixture::TearDown();
    }

    // Fresh behaviours and stems.
    void Restart()
    {
        E::Shutdown();
        static const ovEmitterStemDistribution c_stems[] = {
            {1000, c_behaviours, ovParticleEmitterType_Standard, nullptr}};
        // Resetting first destroys the old archive before the new one is constructed; the
        // assignment alone would build the second while the first still exists.
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        E::Startup();
    }
    // Drips live in all stems.
    int Drips() const
    {
        // As no drip dies, this sum is the total thrown since the last Restart().
        int drips = 0;
        for (int i = 0; i < m_stems->GetStemCount(ovParticleEmitterType_Standard); ++i)
            drips += Live(*m_stems->GetStem(ovParticleEmitterType_Standard, i));
        return drips;
    }
    ovDrippingGloopAttachedSurfaceParticles& Start(const spColor& colour = spColor(0.2f, 1.0f, 0.2f, 1.0f))
    {
        auto* gloop = ovScheduledObjectArchive_FindFreeObject<ovDrippingGloopAttachedSurfaceParticles>();
        EXPECT_NE(gloop, nullptr);
        gloop->Begin(c_object, *m_body, colour);
        return *gloop;
    }
    int ActiveCount() const
    {
        return m_archive->FindSet(&ovDrippingGloopAttachedSurfaceParticles::CreationMethod)->m_activeCount;
    }

    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

} // namespace

TEST_F(ovDrippingGloopAttachedSurfaceParticlesTest, BurstsComeAQuarterSecondApartForFiveAndAHalfSeconds)
{
    MakeSet(10);
    // A quarter second is 7.5 steps of 1/30, so a burst comes on every 8th step, and 166 steps
    // hold 20 of them. At 1/25 it is 6.25 steps, so every 7th, and 138 steps hold 19. The
    // remainder of a step is not carried over; if it were, 5.5 seconds would give 22 bursts at
    // either rate.
    const struct
    {
        float step;
        int firstBurst;
        int bursts;
        int steps;
    } rows[] = {{1.0f / 30.0f, 8, 20, 166}, {1.0f / 25.0f, 7, 19, 138}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.bursts);
        Restart();
        ovGame::SetStepTime(row.step);
        ovDrippingGloopAttachedSurfaceParticles& gloop = Start();
        EXPECT_EQ(gloop.GetLife(), 5.5f);
        int steps = 0;
        int first = 0;
        while (gloop.IsActive())
        {
            gloop.Update();
            ++steps;
            if (first == 0 && Drips() > 0)
                first = steps;
        }
        EXPECT_EQ(first, row.firstBurst);
        EXPECT_EQ(steps, row.steps);
        EXPECT_EQ(Drips(), 10 * row.bursts);
    }
}

TEST_F(ovDrippingGloopAttachedSurfaceParticlesTest, ABurstStopsOneShortOfTheStemsEnabledCount)
{
    MakeSet(2000);
    ovDrippingGloopAttachedSurfaceParticles& gloop = Start();
    // Eight steps reach the first burst and stop well before the second at step 16, so the count
    // is that of one burst: 2,000 points ask for more than the 1,000 particles of its stem.
    for (int i = 0; i < 8; ++i)
        gloop.Update();
    EXPECT_EQ(Drips(), 999);
}

TEST_F(ovDrippingGloopAttachedSurfaceParticlesTest, TheColoursAlphaHasNoEffectTheDripsFadeWithTheEffect)
{
    MakeSet(10);
    for (const float alpha : {1.0f, 0.1f})
    {
        SCOPED_TRACE(alpha);
        Restart();
        ovDrippingGloopAttachedSurfaceParticles& gloop = Start(spColor(0.2f, 1.0f, 0.2f, alpha));
        EXPECT_EQ(gloop.GetColour().a, 1.0f);
        for (int i = 0; i < 7; ++i)
            gloop.Update();
        const float fading = gloop.GetColour().a;
        // The fade is one minus the square of the elapsed share of the life: 7/30 of a second out
        // of 5.5 is 0.0424, which leaves an alpha of about 0.9982.
        EXPECT_NEAR(fading, 1.0f - (7.0f / 30.0f / 5.5f) * (7.0f / 30.0f / 5.5f), 1e-5f);
        gloop.Update();
        const uint32_t word = static_cast<uint32_t>(
            m_stems->GetStem(ovParticleEmitterType_Standard, 0)->GetParticleArray()[0].m_user);
        // The drip's alpha is the top byte, truncated: 0.4 × 0.9982 × 255 = 101.8 gives 101, where
        // an unfaded effect would give 102.
        EXPECT_EQ(word >> 24, static_cast<uint32_t>(static_cast<int32_t>(0.4f * fading * 255.0f)));
        // Hands the pool's only object back, so that Start() finds it for the next alpha.
        gloop.Kill();
    }
}

TEST_F(ovDrippingGloopAttachedSurfaceParticlesTest,
       AKillBeforeAQuarterSecondThrowsNothingAndASecondKillKeepsThePool)
{
    MakeSet(10);
    ovDrippingGloopAttachedSurfaceParticles& gloop = Start();
    for (int i = 0; i < 7; ++i)
        gloop.Update();
    gloop.Kill();
    EXPECT_FALSE(gloop.IsActive());
    EXPECT_EQ(Drips(), 0);
    EXPECT_EQ(ActiveCount(), 0);
    // Killed again long after, as the Mutant does when it goes: the pool still lends its one object.
    gloop.Kill();
    // The count must stay at 0 and not drop to -1, or the pool's bookkeeping would no longer match
    // the one object it lends.
    EXPECT_EQ(ActiveCount(), 0);
    EXPECT_EQ(&Start(), &gloop);
    EXPECT_EQ(ActiveCount(), 1);
}
