// The spit explosion's pooled effects: the flash frame's seven frames and their colours; the shockwave
// swords laying four blades and a crescent a step for half a second up to their limits, all at the
// start without velocity, letting sparks and orb go at 0.5 s and ending at 2.5 s, and laying the same
// without sparks or orb; the spherical particles fading out over two seconds.
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionFlashFrame.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionShockwaveSwords.h"

#include "game/core/OV_Game.h"
#include "game/particles/behaviours/OV_SpitExplosionBehaviours.h"

#include "tests/game/particles/behaviours/OV_MutantEffectFixture.h"

namespace mutantspitexplosioneffectstest
{

// The effects are updated by hand here, so each test decides exactly how many steps have run.
class ovMutantSpitExplosionEffectsTest : public ovTest::MutantEffectFixture
{
protected:
    // Steps of the effect until its age passes the time.
    static void StepTo(ovMutantSpitExplosionShockwaveSwords& swords, float time)
    {
        // Looks one step ahead and stops at the last age not beyond the time; the 1e-5 admits a
        // sum of steps that lands a rounding error above it. With steps of 1/30, a time of 0.55
        // stops after 16 updates, at about 0.533. The activity check ends the loop if the effect
        // finishes first.
        while (swords.IsActive() && swords.GetAge() + ovGame::GetStepTime() <= time + 1e-5f)
            swords.Update();
    }
};

TEST_F(ovMutantSpitExplosionEffectsTest, TheFlashFrameEndsAfterSevenUpdatesInTheTablesColours)
{
    const struct
    {
        int32_t frame;
        float tint;
        float alpha;
    } rows[] = {{0, 0.2f, 0.1f}, {1, 0.2f, 0.1f}, {2, 0.2f, 1.0f}, {3, 0.2f, 0.6f},
                {4, 0.2f, 0.5f}, {5, 0.5f, 0.15f}, {6, 0.65f, 0.05f}};
    for (const auto& row : rows)
    {
        const auto& colours = ovMutantSpitExplosionFlashFrame::ColoursOfFrame(row.frame);
        EXPECT_FLOAT_EQ(colours.m_screenTint.a, row.tint) << row.frame;
        // With no negative component, a zero sum means black, so the tint can only darken and its
        // alpha sets how much.
        EXPECT_FLOAT_EQ(colours.m_screenTint.r + colours.m_screenTint.g + colours.m_screenTint.b, 0.0f);
        EXPECT_FLOAT_EQ(colours.m_glow.a, row.alpha) << row.frame;
        EXPECT_FLOAT_EQ(colours.m_glow.g, 0.5f);
        EXPECT_FLOAT_EQ(colours.m_sparks.a, row.alpha) << row.frame;
        EXPECT_FLOAT_EQ(colours.m_sparks.r, 0.5f);
        EXPECT_FLOAT_EQ(colours.m_streaks.a, row.alpha) << row.frame;
        EXPECT_FLOAT_EQ(colours.m_streaks.g, 0.04f);
    }
    ovMutantSpitExplosionFlashFrame flash;
    flash.Begin(mlVector3D(1.0f, 2.0f, 0.0f));
    for (int i = 0; i < 6; ++i)
        flash.Update();
    // Begin shows frame 0, so six updates reach frame 6, the last of the seven; the effect stays
    // active through it and the seventh update ends it.
    EXPECT_TRUE(flash.IsActive());
    EXPECT_EQ(flash.GetFrame(), 6);
    EXPECT_NEAR(flash.GetTime(), 6.0f * c_step, 1e-5f);
    flash.Update();
    EXPECT_FALSE(flash.IsActive());
}

// Half a second at 1/30 is 15 steps, giving 4 * 15 = 60 blades and 15 crescents, below the limits.
// At 1/120 it is 60 steps, which would give 240 and 60, so the limits of 90 and 45 cut in.
TEST_F(ovMutantSpitExplosionEffectsTest, TheSwordsLayFourBladesAndACrescentAStepUpToTheirLimits)
{
    const struct
    {
        float step;
        int32_t swords;
        int32_t crescents;
    } rows[] = {{1.0f / 30.0f, 60, 15}, {1.0f / 120.0f, 90, 45}};
    for (const auto& row : rows)
    {
        ovGame::SetStepTime(row.step);
        ovMutantSpitExplosionShockwaveSwords swords;
        swords.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f));
        // Runs well past the half second of laying, so the counts are final.
        StepTo(swords, 1.0f);
        EXPECT_EQ(swords.GetSwordCount(), row.swords) << row.step;
        EXPECT_EQ(swords.GetCrescentCount(), row.crescents) << row.step;
        const auto& first = swords.GetSword(0);
        EXPECT_EQ(first.m_colour, 0xFFFF4C19u);
        // The blade's foot is 0.1 below the start's height.
        EXPECT_NEAR(first.m_start.z, -0.1f, 1e-6f);
        // The first blade is laid after one step of travel, 10 / 30 = 0.333 along x for the first
        // row, and scattered by up to 0.3 either way. The extra 0.0001 is for rounding.
        EXPECT_NEAR(first.m_start.x, 10.0f * row.step, 0.3001f);
        // Up and back against the travel.
        EXPECT_GT(first.m_end.z, first.m_start.z);
        EXPECT_LT(first.m_end.x, first.m_start.x);
        EXPECT_GE(first.m_width, 0.1f);
        EXPECT_LE(first.m_width, 0.15f);
    }
}

TEST_F(ovMutantSpitExplosionEffectsTest, ZeroVelocityLaysEverythingAtTheStart)
{
    const mlVector3D start(3.0f, -2.0f, 1.0f);
    ovMutantSpitExplosionShockwaveSwords swords;
    // A zero velocity has no direction to lean the blades against. Should a NaN come out of that,
    // the comparisons below would fail, as NaN satisfies none of them.
    swords.Begin(start, mlVector3DZero);
    StepTo(swords, 0.6f);
    // Stops the test if nothing was laid, since the loop below would then pass without checking a
    // blade.
    ASSERT_EQ(swords.GetSwordCount(), 60);
    for (int32_t i = 0; i < swords.GetSwordCount(); ++i)
    {
        const mlVector3D& p = swords.GetSword(i).m_start;
        EXPECT_LE(std::fabs(p.x - start.x), 0.3001f);
        EXPECT_LE(std::fabs(p.y - start.y), 0.3001f);
        // Straight up.
        EXPECT_NEAR(swords.GetSword(i).m_end.x, p.x, 1e-5f);
    }
    // Crescents have no scatter, unlike the blades, so without velocity they lie at the start
    // exactly.
    for (int32_t i = 0; i < swords.GetCrescentCount(); ++i)
        EXPECT_EQ((swords.GetCrescent(i).m_position - start).Magnitude(), 0.0f);
}

TEST_F(ovMutantSpitExplosionEffectsTest, SparksAndOrbRideTheFrontUntilHalfASecondAndTheEffectEndsAtTwoAndAHalf)
{
    ovMutantSpitExplosionShockwaveSwords swords;
    swords.Begin(mlVector3DZero, mlVector3D(10.0f, 0.0f, 0.0f));
    ASSERT_NE(swords.GetSparks(), nullptr);
    ASSERT_NE(swords.GetOrb(), nullptr);
    // Both stems are fetched now because the effect drops its pointers at 0.5 s, while the sparks'
    // stem is examined after that.
    ovParticleEmitterStem* sparks = swords.GetSparks()->GetStem();
    ovParticleEmitterStem* orb = swords.GetOrb()->GetStem();
    EXPECT_EQ(orb->GetEnabledParticleCount(), 20);
    EXPECT_FLOAT_EQ(swords.GetOrb()->m_color.a, 0.75f);
    EXPECT_FLOAT_EQ(orb->Parameter(1).x, c_mlTwoPi);
    // Nine steps stay short of the half second, so sparks and orb are still attached.
    for (int i = 0; i < 9; ++i)
    {
        sparks->Update();
        swords.Update();
    }
    const mlVector3D front = swords.FrontPosition();
    EXPECT_NEAR(swords.GetOrb()->m_orbCentre.x, front.x, 1e-4f);
    // The centre rides 0.25 above the start's height, which is the orb's own radius, so the orb
    // just touches the ground.
    EXPECT_NEAR(swords.GetOrb()->m_orbCentre.z, 0.25f, 1e-6f);
    // Every orb particle within the orb's radius of the moved centre.
    for (int i = 0; i < orb->GetEnabledParticleCount(); ++i)
        EXPECT_NEAR((Position(orb->GetParticleArray()[i]) - swords.GetOrb()->m_orbCentre).Magnitude(), 0.25f, 0.05f);
    EXPECT_TRUE(sparks->IsReleaseEnabled());
    // The sparks are released with a velocity along the travel, here +x.
    EXPECT_GT(sparks->GetReleaseVelocity().x, 0.0f);
    StepTo(swords, 0.55f);
    EXPECT_EQ(swords.GetSparks(), nullptr);
    EXPECT_EQ(swords.GetOrb(), nullptr);
    EXPECT_FALSE(sparks->IsReleaseEnabled());
    EXPECT_EQ(sparks->GetReleaseVelocity().Magnitude(), 0.0f);
    // Stops at an age of about 2.5 s with the effect still active; the single update that follows
    // takes it past the limit and ends it.
    StepTo(swords, 2.5f);
    EXPECT_TRUE(swords.IsActive());
    swords.Update();
    EXPECT_FALSE(swords.IsActive());
}

TEST_F(ovMutantSpitExplosionEffectsTest, WithoutSparksOrOrbTheBladesAndCrescentsAreStillLaid)
{
    // Both behaviours of each pool busy.
    for (int i = 0; i < 2; ++i)
    {
        // Uses up the sparks' behaviours, so that the swords' Begin finds none to borrow.
        Start<ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks>(E::EventType_MutantSpitExplosionSwordsSparks,
                                                                          mlVector3DZero);
        ovParticleEmitterStem* stem = nullptr;
        // Take hands the stem back through its second argument, which is null until then, so it
        // has to run before Begin is given *stem.
        Take<ovParticleEmitterBehaviour_MutantSpitExplosionOrb>(E::EventType_MutantSpitExplosionOrb, stem)
            .Begin(*stem, mlVector3DZero, 0.25f, 20);
    }
    ovMutantSpitExplosionShockwaveSwords swords;
    swords.Begin(mlVector3DZero, mlVector3D(0.0f, 10.0f, 0.0f));
    EXPECT_EQ(swords.GetSparks(), nullptr);
    EXPECT_EQ(swords.GetOrb(), nullptr);
    // Passes the half-second mark too, where sparks and orb would be let go, so that step must
    // cope with both being null.
    StepTo(swords, 1.0f);
    // The same counts as in a run with sparks and orb.
    EXPECT_EQ(swords.GetSwordCount(), 60);
    EXPECT_EQ(swords.GetCrescentCount(), 15);
}

TEST_F(ovMutantSpitExplosionEffectsTest, TheSphericalParticlesFadeOutOverTwoSeconds)
{
    ovMutantSpitSubExplosionSphericalParticles particles;
    EXPECT_EQ(particles.GetParticleCount(), 32);
    particles.Begin(mlVector3DZero);
    int steps = 0;
    while (particles.IsActive() && steps < 100)
    {
        particles.Update();
        ++steps;
    }
    // Sixty steps of 1/30 make two seconds; the particles are still active at that age and the
    // 61st update ends them.
    EXPECT_EQ(steps, 61);
}

} // namespace mutantspitexplosioneffectstest
