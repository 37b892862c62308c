// Surface bursts on tool-made sets of the test creature: the geyser's count, spacing, pads and launch,
// the dust's speeding drift and fade, the dripping gloop's share of the body's motion, and a burst
// without an iterator.

#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

#include "game/effects/OV_AttachedSurfaceParticles.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_TyreFireColours.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/particles/behaviours/OV_SurfaceEffectFixture.h"
#include "tests/render/scene/SP_MeshTestFixture.h"

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using Geyser = ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne;
using Geyser2 = ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne2;
using Dust = ovParticleEmitterBehaviour_TurnToDustPhaseThree;
using FadingDust = ovParticleEmitterBehaviour_TurnToDustPhaseThreeConstantColor;
using Drips = ovParticleEmitterBehaviour_MutantBossDrippingGloop;

// Most bursts here launch their particles inside Begin, so the tests read the stem's array
// straight afterwards, before an Update can move anything.
class ovSurfaceBurstBehavioursTest : public ovTest::SurfaceEffectFixture
{
protected:
    // The set's source points, without the body's transform: a test that compares them with
    // particles adds the body's offset itself. Call it after MakeSet, which builds the set.
    const ovSurfacePositionData& Points()
    {
        return m_points.Manager().GetParticleSet(c_object).GetSurfaceElement(0).GetSurfaceParticleData(0);
    }
};

} // namespace

TEST_F(ovSurfaceBurstBehavioursTest, AGeyserOfTwoHundredAndFiftyBurstsFromEveryFourthPointInFourPadShades)
{
    MakeSet(2000);
    Geyser geyser;
    ovParticleEmitterStem& stem = Stem(geyser);
    const mlVector3D carried(0.0f, 1.0f, 0.0f);
    geyser.Begin(stem, c_object, *m_body, spColor(1.0f, 0.5f, 0.0f, 1.0f), carried, ovCharacterGibSetType_Default);
    // The given colour at 0.5, 0.66, 0.83 and 1, each channel cut to a whole number. Red 1.0 gives
    // 127, 168, 211 and 255; green 0.5 gives 63, 84, 105 and 127.
    const uint32_t pads[4] = {0xFF7F3F00u, 0xFFA85400u, 0xFFD36900u, 0xFFFF7F00u};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(geyser.m_padColors[i], pads[i]) << i;
    EXPECT_EQ(Live(stem), 249);
    // Begin has already given its iterator back, since the whole burst was launched at once and
    // nothing more will be read from the surface.
    EXPECT_EQ(FreeIterators(), 6);
    for (int i = 0; i < 249; ++i)
    {
        const Particle& p = stem.GetParticleArray()[i];
        // Particle i comes from point 4 * i, so the last one, 248, sits on point 992. The body
        // stands at x = 5.
        const mlVector3D point = Points().m_positions[static_cast<size_t>(4 * i)] + mlVector3D(5.0f, 0.0f, 0.0f);
        ASSERT_NEAR(p.m_position.x, point.x, 1e-5f) << i;
        ASSERT_NEAR(p.m_position.y, point.y, 1e-5f) << i;
        // Normal +z at 0.25 to 0.9, 2 up, the given velocity carried whole.
        ASSERT_GE(p.m_velocity.z, 2.25f - 1e-5f);
        ASSERT_LE(p.m_velocity.z, 2.9f + 1e-5f);
        ASSERT_FLOAT_EQ(p.m_velocity.y, 1.0f);
        // The particle's user word carries its packed shade, which must be one of the four pads
        // exactly.
        const uint32_t word = static_cast<uint32_t>(p.m_user);
        ASSERT_TRUE(word == pads[0] || word == pads[1] || word == pads[2] || word == pads[3]) << std::hex << word;
    }
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_NEAR(stem.GetAgeRate(), 1.0f / 1.2f, 1e-6f);
    EXPECT_FLOAT_EQ(stem.GetRadius(), 0.18f);
    EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), 0.1f);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_UsePadFadeAlpha);
    EXPECT_EQ(TextureName(stem.GetTexture()), "gloopstrand");

    // Gravity 4.9: one step from rest-free launch.
    Particle q = {};
    q.m_velocity = mlVector3DPacked(0.0f, 0.0f, 2.0f);
    // The position uses the speed from before the step: 2/30 - 2.45/900 is about 0.0639, while the
    // speed drops to about 1.837.
    geyser.Tick(c_step, 0, 0, 1.0f, &q);
    EXPECT_NEAR(q.m_position.z, 2.0f * c_step - 2.45f * c_step * c_step, 1e-6f);
    EXPECT_NEAR(q.m_velocity.z, 2.0f - 4.9f * c_step, 1e-6f);

    // The stem ends it once the strands have lived 1.2 s.
    int steps = 0;
    // The limit of 100 keeps a burst that fails to end from hanging the test. At 30 steps a
    // second, 1.2 s is 36 steps.
    while (geyser.CheckActive() && steps < 100)
    {
        stem.Update();
        ++steps;
    }
    EXPECT_EQ(steps, 36);
}

TEST_F(ovSurfaceBurstBehavioursTest, TheSecondPhaseIsSparserAndFasterWithoutTheGivenVelocity)
{
    MakeSet(400);
    Geyser2 geyser;
    ovParticleEmitterStem& stem = Stem(geyser);
    geyser.Begin(stem, c_object, *m_body, spColor(1.0f, 1.0f, 1.0f, 0.275f), mlVector3D(1.0f, 0.0f, 0.0f), 9);
    // Forty out of 400 points is one in ten, where the first phase takes one in four.
    EXPECT_EQ(Live(stem), 40);
    for (int i = 0; i < 40; ++i)
    {
        const Particle& p = stem.GetParticleArray()[i];
        // The given velocity was 1 along x, so a zero here shows that this phase drops it.
        ASSERT_EQ(p.m_velocity.x, 0.0f);
        ASSERT_GE(p.m_velocity.z, 3.75f - 1e-5f);
        ASSERT_LE(p.m_velocity.z, 4.5f + 1e-5f);
    }
    EXPECT_FLOAT_EQ(stem.GetColor().a, 0.275f);
}

TEST_F(ovSurfaceBurstBehavioursTest, DustDriftsFasterAndFasterAlongItsLaunchAndTheConstantColourFades)
{
    Dust dust;
    // The drift factor is 1 + elapsed / 0.3, so 0.15 s gives 1.5 and 0.6 s gives 3.
    const struct
    {
        float elapsed;
        float factor;
    } rows[] = {{0.0f, 1.0f}, {0.15f, 1.5f}, {0.3f, 2.0f}, {0.6f, 3.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.elapsed);
        // Set by hand because Tick is called without Begin or a stem, and the factor depends only
        // on this time.
        dust.m_elapsed = row.elapsed;
        Particle p = {};
        p.m_velocity = mlVector3DPacked(0.8f, 0.0f, -0.75f);
        dust.Tick(c_step, 0, 0, 1.25f, &p);
        EXPECT_NEAR(p.m_position.x, 0.8f * c_step * row.factor, 1e-6f);
        EXPECT_NEAR(p.m_position.z, -0.75f * c_step * row.factor, 1e-6f);
        // Only the move is scaled. The stored velocity stays at its launch value; scaling it as
        // well would compound the factor from step to step.
        EXPECT_EQ(p.m_velocity.x, 0.8f);
        EXPECT_NEAR(p.m_age, 1.25f * c_step, 1e-7f);
    }
    uint32_t word = 0x12345678u;
    float age = 0.0f;
    // With a normal along x the launch is 0.8 along the normal and 0.75 down. The colour word
    // passes through untouched.
    const mlVector3D v = dust.InitialVelocityForParticle(mlVector3DZero, word, mlVector3D(1.0f, 0.0f, 0.0f), age);
    EXPECT_FLOAT_EQ(v.x, 0.8f);
    EXPECT_FLOAT_EQ(v.z, -0.75f);
    EXPECT_EQ(word, 0x12345678u);

    MakeSet(600);
    FadingDust fading;
    ovParticleEmitterStem& stem = Stem(fading);
    fading.Begin(stem, c_object, *m_body, 9, 2);
    EXPECT_EQ(Live(stem), 249);
    EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_TurnToDustPhaseThree);
    EXPECT_NEAR(stem.GetColor().r, 112.0f / 255.0f, 1e-6f);
    EXPECT_EQ(TextureName(stem.GetTexture()), "dottyparticle2");
    for (int i = 1; i <= 12; ++i)
    {
        stem.Update();
        EXPECT_NEAR(stem.GetColor().a, 1.0f - fading.m_elapsed / 0.8f, 1e-6f);
    }
    // The loop compares alpha with the behaviour's own clock, so it would pass even if that clock
    // stood still. This pins it to real time: 12 steps are 0.4 s, half of 0.8.
    EXPECT_NEAR(stem.GetColor().a, 0.5f, 1e-5f);
}

TEST_F(ovSurfaceBurstBehavioursTest, DrippingGloopCarriesAShareOfTheBodysMotionCappedAtSixty)
{
    Drips drips;
    drips.m_scaledColor[0] = 102.0f;
    drips.m_scaledColor[1] = 200.0f;
    drips.m_scaledColor[2] = 100.0f;
    drips.m_scaledColor[3] = 40.0f;
    // The added speed is 0.15 of the body's, which is first capped at 60: 100 counts as 60 and
    // adds 9, while 40 adds 6.
    const struct
    {
        float speed;
        float added;
    } rows[] = {{100.0f, 9.0f}, {40.0f, 6.0f}, {0.0f, 0.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.speed);
        shRandomGenerator g = Copy();
        // One draw shades the droplet between a quarter and full brightness. A draw of 0.5 gives
        // 0.625, turning 200 into 125 and 40 into 25.
        const float f = 0.25f + 0.75f * R(g);
        uint32_t word = 0;
        float age = 0.0f;
        const mlVector3D v = drips.InitialVelocityForParticle(mlVector3DZero, word, mlVector3D(0.0f, 1.0f, 0.0f),
                                                              mlVector3D(0.0f, 0.0f, row.speed), age);
        // The normal points along y, so the launch splits into 3 along the normal and a fixed -3
        // in x and -1 in z, to which the body's share is added.
        EXPECT_NEAR(v.x, -3.0f, 1e-5f);
        EXPECT_NEAR(v.y, 3.0f, 1e-5f);
        EXPECT_NEAR(v.z, -1.0f + row.added, 1e-4f);
        // The top byte is the first scaled colour as it stands: the random shade applies to the
        // others, not to this one.
        EXPECT_EQ(word >> 24, 102u);
        EXPECT_EQ((word >> 16) & 0xFFu, static_cast<uint32_t>(static_cast<int>(200.0f * f)));
        EXPECT_EQ(word & 0xFFu, static_cast<uint32_t>(static_cast<int>(40.0f * f)));
    }
    // A moving body: the points' move since the previous transforms, per second.
    MakeSet(50);
    Drips moving;
    ovParticleEmitterStem& stem = Stem(moving);
    mlTransform previous;
    previous.SetTranslation(mlVector3D(5.0f, 0.0f, -1.0f)); // one unit lower a step ago: 30 a second up
    moving.Begin(stem, c_object, *m_body, nullptr, &previous, 1, spColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Live(stem), 50);
    // No transforms given: the previous ones stay the identity, so the move is along x only.
    EXPECT_NEAR(stem.GetParticleArray()[0].m_velocity.z, 3.0f - 1.0f, 1e-4f);
    moving.End();
    // With both transforms given the move is one unit up in 1/30 s, or 30 a second, so z becomes 3
    // - 1 + 4.5 = 6.5.
    moving.Begin(stem, c_object, *m_body, &previous, &previous, 1, spColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_NEAR(stem.GetParticleArray()[0].m_velocity.z, 3.0f - 1.0f + 0.15f * 30.0f, 1e-3f);
    // An alpha of 1 comes out as 0.4 on the stem.
    EXPECT_NEAR(stem.GetColor().a, 0.4f, 1e-6f);
    EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_UsePadFadeAlpha2);
}

TEST_F(ovSurfaceBurstBehavioursTest, DrippingGloopTakesTheBodysMotionFromItsAttachedSurfaceParticles)
{
    MakeSet(50);
    // The attached points follow the body one unit up in a step: 30 a second.
    ovAttachedSurfaceParticles attached;
    attached.Begin(c_object, *m_body);
    // The order matters: this update records the body where it stands, and the one after the move
    // makes that the previous transform. The difference between the two is the motion the droplets
    // pick up.
    attached.Update();
    m_body->SetPosition(mlVector3D(5.0f, 0.0f, 1.0f));
    attached.Update();
    ASSERT_GE(attached.GetTransformCount(), 1);
    Drips drips;
    ovParticleEmitterStem& stem = Stem(drips);

    // Without them the previous transforms stay the identity: the whole offset is taken for one step's
    // move, capped at 60 a second.
    drips.Begin(stem, c_object, *m_body, static_cast<const ovAttachedSurfaceParticles*>(nullptr),
                spColor(1.0f, 1.0f, 1.0f, 1.0f));
    const mlVector3D offset(5.0f, 0.0f, 1.0f);
    // The cap shortens the motion and keeps its direction. The offset is about 5.1 long, some 153
    // a second, so it is cut to 60 and adds 9 in all, about 8.83 of it along x.
    const mlVector3D capped = offset * (0.15f * 60.0f / offset.Magnitude());
    EXPECT_NEAR(mlVector3D(stem.GetParticleArray()[0].m_velocity).x, -3.0f + capped.x, 1e-3f);
    drips.End();

    drips.Begin(stem, c_object, *m_body, &attached, spColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Live(stem), 50);
    EXPECT_EQ(FreeIterators(), 6);
    for (int i = 0; i < 50; ++i)
    {
        const mlVector3D velocity(stem.GetParticleArray()[i].m_velocity);
        ASSERT_NEAR(velocity.x, -3.0f, 1e-4f) << i;
        ASSERT_NEAR(velocity.z, 3.0f - 1.0f + 0.15f * 30.0f, 1e-3f) << i;
    }
    drips.End();
    attached.End();
}

TEST_F(ovSurfaceBurstBehavioursTest, WithoutAnIteratorTheStemIsSetUpAndEndsAtItsNextUpdate)
{
    MakeSet(100);
    // Holding every iterator leaves Begin with none to capture. The test owns them until it
    // releases them at the end.
    std::vector<ovSurfaceParticleIterator*> all = CaptureAll();
    Geyser geyser;
    Dust dust;
    ovParticleEmitterStem& geyserStem = Stem(geyser);
    ovParticleEmitterStem& dustStem = Stem(dust);
    geyser.Begin(geyserStem, c_object, *m_body, spColor(1.0f, 1.0f, 1.0f, 0.6f), mlVector3DZero, 9);
    dust.Begin(dustStem, c_object, *m_body, 9, 1);
    for (ovParticleEmitterStem* stem : {&geyserStem, &dustStem})
    {
        // Begin still has to enable the empty stem, because it is the stem's next update that
        // finds nothing alive and frees it.
        EXPECT_FALSE(stem->IsDisabled());
        EXPECT_EQ(Live(*stem), 0);
        stem->Update();
        EXPECT_FALSE(stem->InUse());
    }
    for (ovSurfaceParticleIterator* it : all)
        m_points.Manager().ReleaseIterator(it);
}

namespace
{

// The geyser on a set whose sub-set "RiduriBlaster" (five units up) is the Riduri gib set's piece: the
// piece's part model on the host, the model archive and the scheduled objects built, so that the gib
// set names its piece.
class ovSurfaceBurstGibTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        ovGame::SetStepTime(1.0f / 30.0f);
        spxEffectManager::Startup();
        m_random.Seed(99);
        spSceneNode part;
        part.SetName("RiduriBlaster");
        // The part's file has to be written before the model archive is built below, so that the
        // gib set can find its piece.
        Write("host/animation/parts/RiduriBlaster.zip", hrTest::MakeZip({{"RiduriBlaster.sbin", WriteTree(part)}}));
        static const ovEmitterStemDistribution c_stems[] = {{250, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        spxEffectBase::s_isRootLevel = true;
        m_body = new spSceneNode;
        m_body->SetName("Riduri");
        m_body->SetParent(&m_scene);
        const char* const square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
        const char* const high = "v 0 0 5\nv 1 0 5\nv 1 1 5\nv 0 1 5\nf 1 2 3 4\n";
        // Three sub-sets of 200 points each. Only the blaster's lies at z = 5, so a particle's
        // height tells which sub-set it came from.
        m_points.StartMade({{"Riduri", "", square, 200, true, nullptr},
                            {"RiduriBlaster", "Riduri", high, 200, true, nullptr},
                            {"Fulcrum", "Riduri", square, 200, true, nullptr}});
        m_models = std::make_unique<ovModelArchive>();
        m_archive = std::make_unique<ovScheduledObjectArchive>();
    }
    void TearDown() override
    {
        // Torn down in the reverse of the order they were built in, and before the base fixture
        // goes.
        m_archive.reset();
        m_models.reset();
        m_stems.reset();
        spxEffectManager::Startup();
        spTest::MeshFixture::TearDown();
    }

    // Particles of the burst launched from the high sub-set.
    int HighParticles(int32_t gibSetType)
    {
        ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne geyser;
        ovParticleEmitterStem* stem = m_stems->FindStem(geyser.Request());
        EXPECT_NE(stem, nullptr);
        geyser.Begin(*stem, ovTest::SurfacePoints::c_object, *m_body, spColor(1.0f, 1.0f, 1.0f, 1.0f), mlVector3DZero,
                     gibSetType);
        int high = 0;
        int live = 0;
        for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
            if (stem->GetParticleArray()[i].m_age < 1.0f)
            {
                ++live;
                // No update has run since Begin, so particles still sit on their points, at z = 0
                // or 5, and 4 separates the two.
                high += stem->GetParticleArray()[i].m_position.z > 4.0f ? 1 : 0;
            }
        // One point in four launches: 600 points give 150 particles, and 400 give 100 once the
        // piece's sub-set is hidden.
        EXPECT_EQ(live, gibSetType == 9 ? 150 : 100);
        geyser.End();
        return high;
    }

    shGameConfig m_config;
    shRandom m_random;
    ovTest::SurfacePoints m_points;
    spScene m_scene;
    spSceneNode* m_body = nullptr;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovModelArchive> m_models;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

} // namespace

TEST_F(ovSurfaceBurstGibTest, GibSetTypeNineHidesNothingAndAnotherHidesItsPiecesSubSets)
{
    // Checks the set-up first: if the gib set named no piece there would be nothing to hide, and
    // the zero below would fail for a misleading reason.
    ASSERT_EQ(ovCharacterGibSet::GibCount(ovCharacterGibSetType_Riduri), 1);
    EXPECT_EQ(HighParticles(ovCharacterGibSetType_Default), 50);
    EXPECT_EQ(HighParticles(ovCharacterGibSetType_Riduri), 0);
    // The next capture shows every sub-set again.
    EXPECT_EQ(HighParticles(ovCharacterGibSetType_Default), 50);
}
