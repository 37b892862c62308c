// The Kelortian's power-up glow: hung under the body's "FIRE" node while it runs, peaking past 0.8 of
// its duration, spurting streaks only while below its full duration, holding its size after; a stopped
// glow counts, spurts and draws nothing; a body without "FIRE", or a duration of 0, still peaks.
#include "game/enemyweapons/OV_KelortianPowerupSequence.h"

#include "tests/game/enemyweapons/OV_KelortianFixture.h"

#include "game/core/OV_Game.h"

#include "render/scene/SP_SceneUtil.h"

#include <memory>
#include <string>

namespace kelortianpowerupsequencetest
{

constexpr float c_step = ovTest::EnemyBoltFixture::c_step;

class ovKelortianPowerupSequenceTest : public ovTest::KelortianFixture
{
protected:
    void SetUp() override
    {
        KelortianFixture::SetUp();
        // Name and parent are set before any glow is built, because the glow is given only the
        // body and must find this node beneath it.
        m_fire.SetName("FIRE");
        m_fire.SetParent(&m_body);
        m_fire.SetPosition(mlVector3D(0.5f, 0.0f, -0.2f));
    }
    void TearDown() override
    {
        // The glow may still hang under m_fire, so it goes first, then m_fire leaves the body.
        m_glow.reset();
        m_fire.SetParent(nullptr);
        KelortianFixture::TearDown();
    }
    // Replaces the glow of an earlier call, whose reference then dangles; the new one is built
    // before the old one is destroyed.
    ovKelortianPowerupSequence& Glow(spSceneNode& body)
    {
        m_glow = std::make_unique<ovKelortianPowerupSequence>(body);
        return *m_glow;
    }
    bool Step(ovKelortianPowerupSequence& glow)
    {
        // 99 seconds would overrun every duration used here in one step, so a glow that heeded its
        // argument would fail at once. Spurts ends the fountain it sees, which keeps the pool of
        // two from running out over many steps.
        return Spurts([&] { glow.UpdateSimulation(99.0f); });
    }

    spSceneNode m_body;
    spSceneNode m_fire;
    std::unique_ptr<ovKelortianPowerupSequence> m_glow;
};

TEST_F(ovKelortianPowerupSequenceTest, AGlowOf15SecondsPeaksAtTheFirstUpdatePast12SecondsAndHolds)
{
    ovKelortianPowerupSequence& glow = Glow(m_body);
    EXPECT_EQ(glow.GetFireNode(), &m_fire);
    EXPECT_EQ(glow.GetParent(), nullptr);
    EXPECT_FALSE(glow.HasAttribute(spSceneNodeAttribute_Visible));
    glow.StartPowerup(1.5f);
    EXPECT_EQ(glow.GetParent(), &m_fire);
    EXPECT_TRUE(glow.HasAttribute(spSceneNodeAttribute_Visible));
    // 90 steps are 3 seconds, twice the duration, so the hold after the end is covered too.
    for (int i = 1; i <= 90; ++i)
    {
        SCOPED_TRACE(i);
        // The game's step counts, not the time given.
        const bool spurt = Step(glow);
        EXPECT_NEAR(glow.GetTime(), i * c_step, 1e-4f);
        // 1.2 is 0.8 x 1.5. The glow's own summed time is compared, not a step number, since step
        // 36 lands on the threshold and rounding decides it.
        EXPECT_EQ(glow.IsPeak(), glow.GetTime() > 1.2f);
        EXPECT_EQ(spurt, glow.GetTime() < 1.5f);
    }
    EXPECT_TRUE(glow.IsPeak());
    EXPECT_TRUE(glow.IsActive());
    // Stop leaves the peak; a new start clears it.
    glow.Stop();
    EXPECT_EQ(glow.GetParent(), nullptr);
    EXPECT_FALSE(glow.HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_TRUE(glow.IsPeak());
    glow.StartPowerup(1.5f);
    EXPECT_FALSE(glow.IsPeak());
    EXPECT_EQ(glow.GetTime(), 0.0f);
}

TEST_F(ovKelortianPowerupSequenceTest, AShortGlowSpurtsOnlyBelowItsDurationAndKeepsItsSize)
{
    ovKelortianPowerupSequence& glow = Glow(m_body);
    glow.StartPowerup(0.1f);
    // Steps end at 1/30, 2/30 and 3/30 (= 0.1, not below it).
    EXPECT_TRUE(Step(glow));
    EXPECT_TRUE(Step(glow));
    const float size = glow.GetSize();
    // Two steps of 1/30 out of 0.1.
    EXPECT_NEAR(glow.GetFraction(), 2.0f / 3.0f, 1e-4f);
    EXPECT_FALSE(Step(glow));
    EXPECT_FALSE(Step(glow));
    EXPECT_EQ(glow.GetSize(), size);
    // Half a unit times the fraction, within the flicker's tenth either way: about 0.3 to 0.367.
    EXPECT_GT(size, 0.5f * (2.0f / 3.0f) * 0.9f - 1e-4f);
    EXPECT_LT(size, 0.5f * (2.0f / 3.0f) * 1.1f + 1e-4f);
}

TEST_F(ovKelortianPowerupSequenceTest, AStoppedGlowCountsSpurtsAndDrawsNothing)
{
    ovKelortianPowerupSequence& glow = Glow(m_body);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Step(glow));
    EXPECT_EQ(glow.GetTime(), 0.0f);
    EXPECT_FALSE(glow.IsPeak());
    glow.StartPowerup(1.0f);
    // One step makes the time nonzero, so the check below tells a frozen clock from a cleared one.
    Step(glow);
    glow.Stop();
    const float time = glow.GetTime();
    EXPECT_FALSE(Step(glow));
    EXPECT_EQ(glow.GetTime(), time);
}

TEST_F(ovKelortianPowerupSequenceTest, WithoutAFireNodeOrADurationItStillPeaks)
{
    const struct
    {
        const char* name;
        bool fire;
        float duration;
    } cases[] = {{"no FIRE node", false, 0.5f}, {"a duration of 0", true, 0.0f}, {"a negative duration", true, -1.0f}};
    // The last glow lives on until TearDown, past this local node; the cases end on m_body, so
    // that glow is not the one built on bare.
    spSceneNode bare;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovKelortianPowerupSequence& glow = Glow(c.fire ? m_body : bare);
        glow.StartPowerup(c.duration);
        EXPECT_EQ(glow.GetParent(), c.fire ? &m_fire : nullptr);
        bool spurted = false;
        // 20 steps reach 0.67 seconds, past the 0.4 at which a glow of 0.5 peaks. With a duration
        // of 0 or less the first step is already past the peak and not below the duration, so
        // nothing spurts. Step comes first in the "or", so that a spurt could not stop the
        // stepping.
        for (int i = 0; i < 20; ++i)
            spurted = Step(glow) || spurted;
        EXPECT_FALSE(spurted);
        EXPECT_TRUE(glow.IsPeak());
        EXPECT_GT(glow.GetTime(), 0.0f);
        if (c.duration <= 0.0f)
        {
            // The size grows only on steps below the duration, and here there are none.
            EXPECT_EQ(glow.GetSize(), 0.0f);
        }
    }
}

} // namespace kelortianpowerupsequencetest
