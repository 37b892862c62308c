// The spills and the hydrant's water: gumballs leaving at unit speed in six equally likely colours,
// seven releases and then bouncing to the end of their life, the garbage's stem, the water jet's
// pulse, its stop after 30 s and its looping sound (also stopped when the jet loses its stem early),
// and the splash hopping about its centre at its height.

#include "game/particles/behaviours/OV_SpillWaterBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>
#include <memory>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

class ovSpillWaterBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // The first three values are the plane's normal and the last its height along it, so this is
    // the floor z = 0.
    const mlVector4D m_floor{0.0f, 0.0f, 1.0f, 0.0f};
    const mlVector3D m_gravity{0.0f, 0.0f, -9.8f};
};

// The jet's sound needs the game's sound system, with the hydrant's loop in its list.
class ovWaterJetSoundTest : public ovSoundTest::LayerFixture
{
protected:
    static constexpr float c_step = 1.0f / 30.0f;

    void BeforeStart() override
    {
        WriteText({{"Pea_Fire", {"pea"}, 0.0f, 0.5f}, {"Hydrant", {"water"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        // Both clocks get the same step, so the behaviours' seconds and the particles' ages
        // advance together, 30 updates to a second.
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectManager::Startup();
        // A jet releasing 110 drops a second that live 1.2 s has about 132 alive at once, so 180
        // places hold them all.
        static const ovEmitterStemDistribution c_stems[] = {{180, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        m_stems.reset();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }

    static int LoopsPlaying()
    {
        int count = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
            count += ovLoopingSoundPlayer::Slot(i).inUse ? 1 : 0;
        return count;
    }
    // The stem for the jet's request (a test failure without one).
    ovParticleEmitterStem& Take(const ovParticleEmitterBehaviour& behaviour)
    {
        m_stem = m_stems->FindStem(behaviour.Request());
        // EXPECT, because the ASSERT macros return without a value and cannot stand in a function
        // that returns a reference.
        EXPECT_NE(m_stem, nullptr);
        return *m_stem;
    }
    ovParticleEmitterStem& Stem() { return *m_stem; }

    // Null until Take has run; Stem() dereferences it, so a test calls Take first.
    ovParticleEmitterStem* m_stem = nullptr;

    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

} // namespace

TEST_F(ovSpillWaterBehavioursTest, EveryGumballLeavesAtUnitSpeedWhateverTheThrow)
{
    ovParticleEmitterBehaviour_GumballSpill spill;
    ovParticleEmitterStem& stem = Stem(spill);
    for (const mlVector3D& throwing : {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(30.0f, 0.0f, 0.0f),
                                       mlVector3D(0.0f, -2.0f, -4.6f)})
    {
        spill.Begin(stem, mlVector3D(0.0f, 0.0f, 1.0f), throwing, m_floor, m_gravity);
        // The third throw makes this sum zero, -4.6 + 4.6, leaving just the sideways -2 besides
        // the random kick.
        EXPECT_EQ(stem.GetReleaseVelocity().z, throwing.z + 4.6f);
        for (int k = 0; k < 32; ++k)
        {
            Particle p{};
            spill.Release(p, nullptr, 0);
            EXPECT_NEAR(mlVector3D(p.m_velocity).Magnitude(), 1.0f, 1e-5f);
        }
    }
    spill.End();
}

TEST_F(ovSpillWaterBehavioursTest, TheSixGumballColoursAreEquallyLikelyAndThereIsNoSeventh)
{
    ovParticleEmitterBehaviour_GumballSpill spill;
    ovParticleEmitterStem& stem = Stem(spill);
    spill.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f), m_floor, m_gravity);
    EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_Gumballs);
    // The seventh counter catches any index of 6 or more.
    int counts[7] = {};
    constexpr int c_draws = 6000;
    for (int k = 0; k < c_draws; ++k)
    {
        shRandomGenerator g = Copy();
        // Release makes three other draws before the one that picks the colour, so the copy skips
        // them.
        for (int d = 0; d < 3; ++d)
            g.Get();
        // Maps a 16-bit draw to 0 to 5 by integer division: 10922 * 6 = 65532 gives 0, 10923 * 6 =
        // 65538 gives 1 and 65535 gives 5.
        const uint32_t expected = g.Get() * 6u / 65536u;
        Particle p{};
        spill.Release(p, nullptr, 0);
        EXPECT_EQ(p.m_user, expected);
        ++counts[p.m_user < 6 ? p.m_user : 6];
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(counts[i], c_draws / 6, c_draws / 30) << i;
    EXPECT_EQ(counts[6], 0);
    spill.End();
}

TEST_F(ovSpillWaterBehavioursTest, ASpillReleasesSevenTimesThenBouncesUntilFiveSeconds)
{
    ovParticleEmitterBehaviour_GumballSpill gumballs;
    ovParticleEmitterBehaviour_GarbageSpill garbage;
    EXPECT_EQ(TextureName(gumballs.m_texture), "particle");
    EXPECT_EQ(TextureName(garbage.m_texture), "blastedfireparticle");
    // The cast gives both entries the same pointer type, which a braced list in a range-based for
    // needs; the garbage spill derives from the gumball spill.
    for (ovParticleEmitterBehaviour_GumballSpill* spill : {&gumballs, static_cast<ovParticleEmitterBehaviour_GumballSpill*>(&garbage)})
    {
        SCOPED_TRACE(spill == &gumballs ? "gumballs" : "garbage");
        ovParticleEmitterStem& stem = Stem(*spill);
        if (spill == &gumballs)
            gumballs.Begin(stem, mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f), m_floor, m_gravity);
        else
            garbage.Begin(stem, mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f), m_floor, m_gravity);
        const float radius = spill == &gumballs ? 0.05f : 0.25f;
        EXPECT_EQ(stem.GetRadius(), radius);
        // The plane given has w = 0; Begin lowers it by the radius, to -0.05 or -0.25.
        EXPECT_FLOAT_EQ(spill->m_plane.w, -radius);
        EXPECT_EQ(spill->m_restitution, 0.5f);
        EXPECT_EQ(spill->m_framesLeft, 8);
        EXPECT_FLOAT_EQ(stem.GetAgeRate(), 0.2f);
        EXPECT_EQ(stem.GetPixelBlend(), 2);
        // Release is still on after updates 1 to 7, and each of them puts out one particle. The
        // eighth uses up m_framesLeft and switches release off before anything leaves, so 7 are
        // alive and not 8.
        for (int i = 1; i <= 8; ++i)
        {
            stem.Update();
            EXPECT_EQ(stem.IsReleaseEnabled(), i < 8) << i;
        }
        EXPECT_EQ(Alive(stem), 7);
        // Bouncing on the lowered floor: never below it, all alive until their 5 s.
        for (int i = 0; i < 140; ++i)
        {
            stem.Update();
            for (int k = 0; k < stem.GetEnabledParticleCount(); ++k)
            {
                if (stem.GetParticleArray()[k].m_age < 1.0f)
                {
                    EXPECT_GE(stem.GetParticleArray()[k].m_position.z, -radius - 1e-4f);
                }
            }
        }
        EXPECT_EQ(Alive(stem), 7);
        // Up to 20 more, 168 in all, outlast the last particle, released at update 7. The loop
        // ends as soon as the behaviour is inactive, so a stem already given back is not stepped.
        for (int i = 0; i < 20 && spill->CheckActive(); ++i)
            stem.Update();
        EXPECT_FALSE(spill->CheckActive());
    }
}

TEST_F(ovSpillWaterBehavioursTest, GarbageKeepsTheDefaultColourAndAnUnnormalisedKick)
{
    ovParticleEmitterBehaviour_GarbageSpill garbage;
    ovParticleEmitterStem& stem = Stem(garbage);
    garbage.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f), m_floor, m_gravity);
    EXPECT_EQ(stem.GetColorFunction(), &spxParticleEmitterBase::ColorFunction_Default);
    EXPECT_EQ(stem.GetColor().g, 0.6f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 0.0f);
    shRandomGenerator g = Copy();
    // A kick of up to 2.5 on each axis, drawn z, y, x. It is added as it is, so with a throw of 10
    // the x velocity can lie anywhere from 7.5 to 12.5.
    const float z = -2.5f + 5.0f * R(g), y = -2.5f + 5.0f * R(g), x = -2.5f + 5.0f * R(g);
    Particle p{};
    garbage.Release(p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 10.0f + x);
    EXPECT_FLOAT_EQ(p.m_velocity.y, y);
    EXPECT_FLOAT_EQ(p.m_velocity.z, z);
    garbage.End();
}

TEST_F(ovSpillWaterBehavioursTest, TheSplashHopsAboutItsCentreAtItsHeight)
{
    ovParticleEmitterBehaviour_WaterSplash splash;
    EXPECT_EQ(TextureName(splash.m_texture), "dottyparticle");
    ovParticleEmitterStem& stem = Stem(splash);
    const mlVector3D centre(3.0f, -2.0f, 0.5f);
    splash.Begin(stem, centre, mlVector3D(0.0f, 0.0f, 2.0f), m_gravity);
    EXPECT_FLOAT_EQ(stem.GetReleaseInterval(), 0.2f);
    EXPECT_FLOAT_EQ(stem.GetAgeRate(), 2.0f);
    EXPECT_EQ(stem.GetColorFunction(), &spxParticleEmitterBase::ColorFunction_Default);
    // Counted whenever x or y changes between updates. The number expected is 30.6 * 11 / (2 pi) =
    // 53.6, cut to 53, with 2 either way allowed.
    int hops = 0;
    mlVector3D last = stem.GetPosition();
    // 933 updates, or 31.1 s, so that the last few fall after release stops at 31 s.
    for (int i = 1; i <= 31 * 30 + 3; ++i)
    {
        stem.Update();
        const mlVector3D at = stem.GetPosition();
        if (i < 12)
        {
            // Below 0.4 s it releases at the centre.
            EXPECT_EQ(at.x, centre.x) << i;
            EXPECT_EQ(at.y, centre.y) << i;
        }
        EXPECT_EQ(at.z, centre.z);
        EXPECT_LE(std::fabs(at.x - centre.x), 1.0f);
        EXPECT_LE(std::fabs(at.y - centre.y), 1.0f);
        hops += (at.x != last.x || at.y != last.y) ? 1 : 0;
        last = at;
        EXPECT_EQ(stem.IsReleaseEnabled(), splash.m_elapsed <= 31.0f) << i;
    }
    // One hop every 2 pi / 11 s.
    EXPECT_NEAR(hops, static_cast<int>((31.0f - 0.4f) * 11.0f / (2.0f * c_mlPi)), 2);
    splash.End();
}

TEST_F(ovWaterJetSoundTest, TheJetPulsesBetweenThreeQuartersAndAllOfItsStrength)
{
    ovParticleEmitterBehaviour_WaterJet jet;
    // Length 5, so the pulse moves the release speed between 3.75 and 5.
    const mlVector3D velocity(0.0f, 4.0f, 3.0f);
    jet.Begin(Take(jet), mlVector3D(1.0f, 0.0f, 0.0f), velocity, mlVector3D(0.0f, 0.0f, -9.8f));
    EXPECT_FLOAT_EQ(Stem().GetReleaseInterval(), 1.0f / 110.0f);
    EXPECT_EQ(Stem().GetColorFunction(), &ovParticleColorFunction_FadeComplementParabola);
    EXPECT_EQ(Stem().GetColor().b, 1.0f);
    EXPECT_EQ(Stem().GetColor().a, 0.35f);
    // A period of 45 to 60 updates.
    const float period = c_mlTwoPi / jet.m_pulse.m_step;
    EXPECT_GE(period, 45.0f - 1e-3f);
    EXPECT_LE(period, 60.0f + 1e-3f);
    float low = 2.0f, high = 0.0f;
    // 120 updates cover at least two whole periods even at the longest, 60, so the pulse must come
    // close to both ends.
    for (int i = 0; i < 120; ++i)
    {
        Stem().Update();
        const float strength = Stem().GetReleaseVelocity().Magnitude() / velocity.Magnitude();
        low = std::fmin(low, strength);
        high = std::fmax(high, strength);
    }
    EXPECT_GE(low, 0.75f - 1e-5f);
    EXPECT_LE(high, 1.0f + 1e-5f);
    EXPECT_LT(low, 0.76f);
    EXPECT_GT(high, 0.99f);
    jet.End();
}

TEST_F(ovWaterJetSoundTest, ItsLoopStopsWithTheReleaseAtTheFirstUpdatePastThirtySeconds)
{
    ovParticleEmitterBehaviour_WaterJet jet;
    jet.Begin(Take(jet), mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 3.0f), mlVector3D(0.0f, 0.0f, -9.8f));
    ASSERT_NE(jet.m_voice, 0u);
    EXPECT_EQ(LoopsPlaying(), 1);
    const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(0);
    EXPECT_EQ(slot.node->GetSoundID(), ovSoundList::Hydrant);
    EXPECT_EQ(slot.node->GetPriority(), 5);
    EXPECT_EQ(slot.node->GetPosition().x, 1.0f);
    // The condition is read before each update, so the loop leaves right after the first update
    // that takes m_elapsed past 30 s; until then release and sound must both be on.
    while (jet.m_elapsed <= 30.0f)
    {
        EXPECT_TRUE(Stem().IsReleaseEnabled());
        EXPECT_EQ(LoopsPlaying(), 1);
        Stem().Update();
    }
    EXPECT_FALSE(Stem().IsReleaseEnabled());
    EXPECT_EQ(jet.m_voice, 0u);
    EXPECT_EQ(LoopsPlaying(), 0);
    // The drops die within 1.2 s and the stem goes back.
    for (int i = 0; i < 40 && jet.CheckActive(); ++i)
        Stem().Update();
    EXPECT_FALSE(jet.CheckActive());
    // Without its sound it stops alike.
    jet.Begin(Take(jet), mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 3.0f), mlVector3D(0.0f, 0.0f, -9.8f));
    // Takes the sound away behind the jet's back: the voice is stopped and its handle set to 0,
    // the value that means none.
    Looping().StopVoice(jet.m_voice);
    jet.m_voice = 0;
    // Jumps to the limit so that the next update, 1/30 s later, is the first past it.
    jet.m_elapsed = 30.0f;
    Stem().Update();
    EXPECT_FALSE(Stem().IsReleaseEnabled());
    jet.End();
}

TEST_F(ovWaterJetSoundTest, AJetEndedEarlyStopsItsLoopToo)
{
    ovParticleEmitterBehaviour_WaterJet jet;
    jet.Begin(Take(jet), mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 3.0f), mlVector3D(0.0f, 0.0f, -9.8f));
    // 300 updates are 10 s, well short of 30 s, so the jet's own stop has not come into play.
    for (int i = 0; i < 300; ++i)
        Stem().Update();
    EXPECT_EQ(LoopsPlaying(), 1);
    jet.End();
    EXPECT_EQ(LoopsPlaying(), 0);
    EXPECT_EQ(jet.m_voice, 0u);
    // Also when the stem is taken back by a reset.
    jet.Begin(Take(jet), mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 3.0f), mlVector3D(0.0f, 0.0f, -9.8f));
    EXPECT_EQ(LoopsPlaying(), 1);
    // The archive takes the stem back with no End call from the test, and the jet must still drop
    // its loop, or the sound would play on after the water is gone.
    m_stems->Reset();
    EXPECT_EQ(LoopsPlaying(), 0);
}

// Runs without the sound fixture, so there is no looping player for Begin to find.
TEST(ovWaterJetDeathTest, AJetWithoutTheLoopingSoundPlayerIsFatal)
{
    spxEffectManager::Startup();
    ovParticleEmitterStem stem(180);
    ovParticleEmitterBehaviour_WaterJet jet;
    // EXPECT_DEATH runs this in a child process, so the jet in the test itself never begins and
    // needs no End. The comma runs FatalToStderr first, because the expected text is matched
    // against stderr.
    EXPECT_DEATH((ovTest::FatalToStderr(), jet.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f),
                                                     mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(0.0f, 0.0f, -9.8f))),
                 "ovLoopingSoundPlayer not instantiated!!");
    spxEffectManager::Startup();
}
