// The fourteen effect commands of the cut-scene system's groups, run from script text as a command
// statement runs them: each takes the first idle behaviour of its id and sets its stem up as the
// effect's row says, until its pool is spent; then it starts nothing.

#include "game/cutscene/system/OV_CutSceneSystem.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace
{

// Runs effect commands from text through the interface manager and examines the particle stem of
// the behaviour that each one starts. SetUp rebuilds the stem archive and the behaviour pools,
// then starts the manager and registers the command groups. Run splits a line into group, function
// and parameters and passes it on. The tests fetch the next idle behaviour before a command and
// then look at that same object, which works because fetching does not take it out of the pool.
class ovCutSceneEffectsTest : public ovTest::BossEffectFixture
{
protected:
    // These are the ids of the rows in the table below. A row whose id is missing here would have
    // no pool reserved for it by this fixture.
    static constexpr int c_effectIds[] = {6, 7, 8, 10, 11, 14, 17, 19, 22, 23, 55, 56, 58, 59};

    void SetUp() override
    {
        // The base sets up its own pools and stems first; the steps below shut those pools down
        // and replace the archive.
        BossEffectFixture::SetUp();
        // The cut-scene effects' pools, at least two of each, beside the fixture's, and stems of the
        // sizes and types they ask for.
        E::Shutdown();
        static const ovEmitterStemDistribution c_stems[] = {
            {25, 8, ovParticleEmitterType_Standard, nullptr},   {50, 8, ovParticleEmitterType_Standard, nullptr},
            {64, 4, ovParticleEmitterType_Standard, nullptr},   {100, 4, ovParticleEmitterType_Standard, nullptr},
            {250, 12, ovParticleEmitterType_Standard, nullptr}, {500, 4, ovParticleEmitterType_Standard, nullptr},
            {100, 4, ovParticleEmitterType_Gemini, nullptr},
        };
        // The old archive is destroyed before the new one is built. With the assignment alone both
        // would exist for a moment, since make_unique runs first.
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        // The reservations must stand between the shutdown and the startup, so that the new pools
        // have room for two starts of each effect.
        for (int id : c_effectIds)
            ovDependancyManager::Instance()->ReserveEventEffects(static_cast<E::EventType>(id), 2);
        E::Startup();
        // The manager is started before the registration, because the groups' interfaces live in
        // it.
        ovCutSceneInterfaceManager::Startup();
        ovCutSceneSystem::RegisterCommandGroups();
    }
    void TearDown() override
    {
        // The groups go before the base takes down the particle side that their commands act on.
        ovCutSceneInterfaceManager::Shutdown();
        BossEffectFixture::TearDown();
    }

    // Runs "Group Function Kind(value) ..." as a command statement's command; whether a group ran it.
    static bool Run(const char* line)
    {
        // Split fills this with pointers to allocated words, which have to be deleted here.
        ovCutSceneWords words;
        ovCutSceneRoutines::Split(words, line);
        // A copy, not a reference: the word itself is deleted on the next line.
        const kswString group = *words[0];
        delete words[0];
        // Takes out the dangling pointer, so that the function name becomes the first word, as the
        // command expects, and the clean-up below does not delete the group word twice.
        words.erase(words.begin());
        ovCutSceneCommand command(words);
        // The words are gone before the command runs, so the command has to hold its own copies of
        // them.
        kswClearContainerOfPointers(words);
        // The answer 1 says that the group was found. It does not say that a function matched or
        // that an effect started, so callers must look at the behaviour itself.
        return ovCutSceneInterfaceManager::ExecutionTry(group, command) == 1;
    }
};

// One command line with the stem values it should give. The rate is in releases per second and the
// life in seconds, while the stem holds the interval and the age rate; the test compares their
// reciprocals.
struct EffectRow
{
    const char* line;
    int id;
    float rate, life, radius, delta;
    spxParticleEmitterBase::RenderStyle style;
    spColor colour;
    int blend;
    spxParticleEmitterBase::ColorFunction function; // null: not compared
};

} // namespace

TEST_F(ovCutSceneEffectsTest, EachEffectCommandStartsItsBehaviourWithItsRowsStem)
{
    using S = spxParticleEmitterBase;
    const spColor white(1.0f, 1.0f, 1.0f, 1.0f);
    // Shared by the Deflect and UnterminatedLead rows, whose lines carry no colour of their own.
    const spColor spark(0.9f, 0.95f, 0.6f, 1.0f);
    const spColor matrix(142.0f / 255.0f, 253.0f / 255.0f, 236.0f / 255.0f, 1.0f);
    // The same values as the Vector4D in the two Spray lines, which pass their colour in as a
    // parameter: x is red, y green, z blue and w alpha.
    const spColor given(1.0f, 0.5f, 0.25f, 1.0f);
    // The order of the rows does not matter, as no two share an id and so each draws on its own
    // pool.
    const EffectRow rows[] = {
        {"SmokeEffect SmallPuff Vector3D(1,2,3)", 6, 20.0f, 0.35f, 0.2f, 0.2f, S::RenderStyle_Balls, white, 2,
         ovParticleColorFunction_FadeParabola},
        {"SmokeEffect MediumPuff Vector3D(1,2,3)", 7, 20.0f, 0.35f, 2.0f, 0.7f, S::RenderStyle_Balls,
         spColor(1.0f, 1.0f, 1.0f, 0.7f), 2, ovParticleColorFunction_FadeParabola},
        {"SmokeEffect SteamPuff Vector3D(1,2,3) Float(2)", 8, 20.0f, 1.0f, 0.15f, 0.1f, S::RenderStyle_Streaks, white,
         2, ovParticleColorFunction_FadeParabola},
        {"SmokeEffect Smolder Vector3D(1,2,3) Vector3D(0,0,1)", 10, 30.0f, 0.1f, 0.3f, 0.25f, S::RenderStyle_Balls,
         spColor(1.0f, 1.0f, 1.0f, 0.35f), 2, nullptr},
        {"SmokeEffect Circle Vector3D(1,2,3) Vector3D(0,0,1)", 19, 90.0f, 2.0f, 0.4f, 1.3f, S::RenderStyle_Balls,
         spColor(1.0f, 1.0f, 1.0f, 0.4f), 2, ovParticleColorFunction_UsePadFadeParabola},
        {"SmokeEffect DustFall Vector3D(1,2,3)", 17, 10.0f, 6.0f, 0.75f, 1.5f, S::RenderStyle_Balls,
         spColor(1.0f, 1.0f, 1.0f, 0.25f), 2, ovParticleColorFunction_FadeAlpha},
        {"SuckEffect Energy Vector3D(1,2,3) Vector3D(4,5,6)", 55, 80.0f, 0.5f, 1.0f, -0.85f, S::RenderStyle_Balls,
         spColor(127.0f / 255.0f, 127.0f / 255.0f, 1.0f, 127.0f / 255.0f), 10, ovParticleColorFunction_FadeAlphaIn},
        {"SuckEffect EnergyStars Vector3D(1,2,3) Vector3D(4,5,6)", 56, 80.0f, 2.0f, 0.02f, 0.04f,
         S::RenderStyle_Balls, spColor(128.0f / 255.0f, 128.0f / 255.0f, 1.0f, 1.0f), 10, S::ColorFunction_Default},
        {"SparkEffect Deflect Vector3D(1,2,3) Vector3D(0,0,1)", 11, 60.0f, 1.0f, 0.02f, -0.03f, S::RenderStyle_Streaks,
         spark, 10, ovParticleColorFunction_FadeComplementParabola},
        {"SparkEffect UnterminatedLead Vector3D(1,2,3) Bool(false)", 14, 60.0f, 0.75f, 0.055f, -0.03f,
         S::RenderStyle_Streaks, spark, 10, ovParticleColorFunction_FadeComplementParabola},
        {"SparkEffect Matrix Vector3D(1,2,3) Vector3D(0,0,5) Vector4D(0,0,1,0)", 58, 500.0f, 5.0f, 0.05f, 0.0f,
         S::RenderStyle_MotionBlur, matrix, 10, ovParticleColorFunction_MatrixSparks},
        {"SparkEffect MatrixSmall Vector3D(1,2,3) Vector3D(0,0,5) Vector4D(0,0,1,0)", 59, 500.0f, 1.0f, 0.05f, 0.0f,
         S::RenderStyle_MotionBlur, matrix, 10, ovParticleColorFunction_MatrixSparks},
        {"SparkEffect Spray1 Vector3D(1,2,3) Vector4D(1,0.5,0.25,1)", 22, 240.0f, 0.4f, 0.12f, -0.12f,
         S::RenderStyle_Streaks, given, 10, ovParticleColorFunction_FadeComplementParabola},
        {"SparkEffect Spray2 Vector3D(1,2,3) Vector4D(1,0.5,0.25,1)", 23, 60.0f, 1.0f, 0.02f, -0.02f,
         S::RenderStyle_Streaks, given, 10, ovParticleColorFunction_FadeComplementParabola},
    };
    for (const EffectRow& row : rows)
    {
        SCOPED_TRACE(row.line);
        const auto id = static_cast<E::EventType>(row.id);
        // Two starts take two behaviours of the pool.
        for (int start = 0; start < 2; ++start)
        {
            // This gives the first idle behaviour without starting it. The command then picks the
            // same one, so the pointer shows what the command did. On the second start the first
            // is active, and another is returned.
            ovParticleEmitterBehaviour* idle = E::GetBehaviour(id);
            ASSERT_NE(idle, nullptr);
            EXPECT_TRUE(Run(row.line));
            // Checked with ASSERT because the stem is used right below, and an idle behaviour need
            // not have one.
            ASSERT_TRUE(idle->CheckActive()) << "start " << start;
            const ovParticleEmitterStem& stem = *idle->GetStem();
            // The tolerance grows with the value, as the reciprocal brings in a rounding error in
            // proportion: 0.0002 for a rate of 20 and 0.005 for 500.
            EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
            EXPECT_NEAR(1.0f / stem.GetAgeRate(), row.life, row.life * 1e-5f);
            EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
            EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
            EXPECT_EQ(stem.GetRenderStyle(), row.style);
            EXPECT_FLOAT_EQ(stem.GetColor().r, row.colour.r);
            EXPECT_FLOAT_EQ(stem.GetColor().g, row.colour.g);
            EXPECT_FLOAT_EQ(stem.GetColor().b, row.colour.b);
            EXPECT_FLOAT_EQ(stem.GetColor().a, row.colour.a);
            EXPECT_EQ(stem.GetPixelBlend(), row.blend);
            // The Smolder row is the one that leaves its colour function out.
            if (row.function != nullptr)
            {
                EXPECT_EQ(stem.GetColorFunction(), row.function);
            }
            // The stem must still be releasing particles straight after the start.
            EXPECT_TRUE(stem.IsReleaseEnabled());
        }
    }
}

TEST_F(ovCutSceneEffectsTest, ASpentPoolStartsNothing)
{
    const auto id = static_cast<E::EventType>(6);
    // The pool is emptied by its real size, which may be more than the two reserved here. No time
    // passes between the starts, so none of the behaviours runs out and becomes idle again.
    for (int start = 0; start < E::GetPoolSize(id); ++start)
        EXPECT_TRUE(Run("SmokeEffect SmallPuff Vector3D(1,2,3)"));
    // No idle behaviour is left, which is reported as null.
    EXPECT_EQ(E::GetBehaviour(id), nullptr);
    // The command still finds its function; the effect is not shown.
    EXPECT_TRUE(Run("SmokeEffect SmallPuff Vector3D(1,2,3)"));
    // The extra command has not freed or added a behaviour.
    EXPECT_EQ(E::GetBehaviour(id), nullptr);
    // A group no one registered runs nothing.
    EXPECT_FALSE(Run("SmokeEffects SmallPuff Vector3D(1,2,3)"));
}
