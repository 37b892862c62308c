// The boiler explosion with its five particle events recorded (ids 121 to 125, as many behaviours and
// stems as one explosion takes), its streaky glow flash pooled beside it, a sprite archive for the lens
// flare, steps of 1/30 s and the tunnel standing still unless a test moves it.

#include "game/effects/OV_BoilerExplosion.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/support/OV_RecordedBehaviourPools.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_BoilerExplosionStreakyGlowFlash.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_EmitterTranslation.h"
#include "game/particles/behaviours/OV_BoilerExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SteamJetBehaviours.h"

#include "render/device/SP_RenderDevice.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace
{

using Events = ovGraphicsEventsManager;
using BoilerSequence = ovBoilerExplosionSequence;
using BoilerGlow = ovBoilerExplosionStreakyGlowFlash;

// Each test starts one sequence through Begin and then reads what it set off: the recorded
// behaviours, the sprite lent for the flare and the active glow. The tests call Update on the
// sequence and the glow themselves, so each one decides how far either has run.
class ovBoilerExplosionSequenceTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {
            {250, 8, ovParticleEmitterType_Standard, nullptr},
            {25, 8, ovParticleEmitterType_MultipleGeometry, nullptr},
            {250, 10, ovParticleEmitterType_Gemini, nullptr},
            {250, 3, ovParticleEmitterType_Rotate, nullptr},
        };
        // Assigning alone would build the new archive before destroying the old one; the reset
        // keeps the two from existing at the same time.
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        ovDependancyManager::Startup();
        // The game's own table comes first, then five of its rows are replaced by recording ones.
        // The tests see one steam ball, eight arms, eight rubble arms, two big jets and five small
        // ones start, so the counts of 2, 8, 8, 3 and 6 cover a whole explosion.
        ovTest::CopyGameTable(m_table);
        ovTest::RecordRow<ovParticleEmitterBehaviour_BoilerSteamExplosion>(
            m_table, Events::EventType_BoilerSteamExplosion, 2);
        ovTest::RecordRow<ovParticleEmitterBehaviour_BoilerExplosionArm>(m_table,
                                                                         Events::EventType_BoilerExplosionArm, 8);
        ovTest::RecordRow<ovParticleEmitterBehaviour_BoilerExplosionRubbleArm>(
            m_table, Events::EventType_BoilerExplosionRubbleArm, 8);
        ovTest::RecordRow<ovParticleEmitterBehaviour_BoilerExplosionSteam>(
            m_table, Events::EventType_BoilerExplosionSteam, 3);
        ovTest::RecordRow<ovParticleEmitterBehaviour_BoilerExplosionSmallSteam>(
            m_table, Events::EventType_BoilerExplosionSmallSteam, 6);
        // Must follow the RecordRow calls, since the manager starts from the table as it stands
        // here.
        Events::Startup(m_table);
        m_sprites = std::make_unique<ovSpriteArchive>(4);
        // Two glows matter to the last test, which has to use up the whole set before the sequence
        // asks for one.
        const ovScheduledObjectDistribution table[] = {
            {&BoilerGlow::CreationMethod, "ovBoilerExplosionStreakyGlowFlash", 2, nullptr},
            {&BoilerSequence::CreationMethod, "ovBoilerExplosionSequence", 2, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 2);
    }
    void TearDown() override
    {
        // The translation is a global, so a value left by one test would carry the next test's
        // explosion along.
        g_ovMutantBossTunnelTranslation = mlVector3D(0.0f, 0.0f, 0.0f);
        m_archive.reset();
        m_sprites.reset();
        Events::Shutdown();
        ovTest::g_recordedPools.clear();
        ovDependancyManager::Shutdown();
        BehaviourFixture::TearDown();
    }

    // Takes a free sequence from the archive and starts it at c_at. All that the first test checks
    // already happens in this call, before any Update.
    BoilerSequence& Begin()
    {
        BoilerSequence* sequence = ovScheduledObjectArchive_FindFreeObject<BoilerSequence>();
        EXPECT_NE(sequence, nullptr);
        sequence->Begin(c_at, c_facing);
        return *sequence;
    }
    // The tests hold no pointer to the glow that the sequence starts, so this looks for the first
    // active object in the glow's set and gives null if there is none. The cast holds because the
    // set is looked up by the glow's own creation method.
    BoilerGlow* TheGlow() const
    {
        for (ovScheduledObject* object : m_archive->FindSet(&BoilerGlow::CreationMethod)->m_objects)
            if (object->IsActive())
                return static_cast<BoilerGlow*>(object);
        return nullptr;
    }

    // Three different coordinates, so that swapped axes show up in the checks.
    const mlVector3D c_at{2.0f, 3.0f, 4.0f};
    const mlVector3D c_facing{0.0f, -1.0f, 0.0f};
    Events::TableRow m_table[Events::c_eventTypeCount];
    std::unique_ptr<ovSpriteArchive> m_sprites;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

} // namespace

TEST_F(ovBoilerExplosionSequenceTest, TheBurstFlashesGlowsSteamsAndThrowsEightArmsOfSmokeAndOfRubble)
{
    Begin();
    // The lens flare at the position: radius 4, white, additive.
    ASSERT_TRUE(m_sprites->IsLent(0));
    EXPECT_EQ(m_sprites->GetSprite(0).GetPosition().y, 3.0f);
    EXPECT_EQ(m_sprites->GetSprite(0).GetRadius(), 4.0f);
    EXPECT_EQ(m_sprites->GetSprite(0).GetPixelBlend(), spPixelBlendMode_AddAlpha);
    // The streaky glow: 50 streaks 4 to 5 long and 0.3 wide, white at a quarter.
    const BoilerGlow* glow = TheGlow();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetCentre().x, 2.0f);
    EXPECT_EQ(glow->GetStreakCount(), 50);
    EXPECT_EQ(glow->GetLengthMinimum(), 4.0f);
    EXPECT_EQ(glow->GetLengthMaximum(), 5.0f);
    EXPECT_EQ(glow->GetWidth(), 0.3f);
    EXPECT_EQ(glow->GetColour().a, 0.25f);
    EXPECT_EQ(glow->GetStateBlock(), BoilerGlow::s_stateBlock);
    // The steam ball one unit out along the facing.
    const auto burst = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_BoilerSteamExplosion>(
        Events::EventType_BoilerSteamExplosion);
    ASSERT_EQ(burst.size(), 1u);
    // (2, 3, 4) plus (0, -1, 0) gives a burst point of (2, 2, 4).
    const mlVector3D b = c_at + c_facing;
    EXPECT_EQ(burst[0]->GetStem()->GetPosition().y, b.y);
    // Each arm one unit from the burst point along its throw, thrown 3 along the facing plus 6 to 10
    // any way; its rubble arm from the same point with the same throw.
    const auto arms = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_BoilerExplosionArm>(
        Events::EventType_BoilerExplosionArm);
    const auto rubble = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_BoilerExplosionRubbleArm>(
        Events::EventType_BoilerExplosionRubbleArm);
    ASSERT_EQ(arms.size(), 8u);
    ASSERT_EQ(rubble.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const mlVector3D start = arms[i]->m_body.GetPosition();
        const mlVector3D throwVector = arms[i]->m_body.GetVelocity();
        EXPECT_NEAR((start - b).Magnitude(), 1.0f, 1e-5f);
        // The offset from the burst point has length 1, so it must equal the normalised throw; a
        // start on the wrong side would differ by 2.
        mlVector3D along = throwVector;
        along.Normalise();
        EXPECT_NEAR(((start - b) - along).Magnitude(), 0.0f, 1e-5f);
        // Taking away the fixed share of 3 along the facing leaves the random part, whose length
        // lies between 6 and 10. The small margin allows for float rounding.
        const float spread = (throwVector - c_facing * 3.0f).Magnitude();
        EXPECT_GE(spread, 6.0f - 1e-4f);
        EXPECT_LE(spread, 10.0f + 1e-4f);
        // Pairing by index needs the arms and the rubble arms to be listed in the same order.
        EXPECT_NEAR((rubble[i]->m_body.GetPosition() - start).Magnitude(), 0.0f, 1e-6f);
        EXPECT_NEAR((rubble[i]->m_body.GetVelocity() - throwVector).Magnitude(), 0.0f, 1e-6f);
    }
    EXPECT_TRUE(ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_BoilerExplosionSmallSteam>(
                    Events::EventType_BoilerExplosionSmallSteam)
                    .empty());
}

TEST_F(ovBoilerExplosionSequenceTest, FiveSmallJetsThenTheBigJetsAndTheEndInTheFirstUpdatePastOnePointTwo)
{
    BoilerSequence& sequence = Begin();
    std::vector<int> small;
    std::vector<int> big;
    size_t smallSeen = 0;
    size_t bigSeen = 0;
    int steps = 0;
    // The lists of started behaviours grow as the sequence runs. Each pass notes the current step
    // for the entries added since the last one, which turns them into a timetable.
    while (sequence.IsActive())
    {
        sequence.Update();
        ++steps;
        const auto smalls = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_BoilerExplosionSmallSteam>(
            Events::EventType_BoilerExplosionSmallSteam);
        const auto bigs = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_BoilerExplosionSteam>(
            Events::EventType_BoilerExplosionSteam);
        for (; smallSeen < smalls.size(); ++smallSeen)
            small.push_back(steps);
        for (; bigSeen < bigs.size(); ++bigSeen)
            big.push_back(steps);
    }
    // t = 1/3, 1/2, 2/3, 5/6 and 1; the big jet past 1.05, the second and the end past 1.2.
    EXPECT_EQ(small, (std::vector<int>{10, 15, 20, 25, 30}));
    // 31 steps make 1.033 s and 32 make 1.067 s, the first past 1.05. 36 steps come to 1.2 s on
    // paper, so a change in how the time is summed or compared could move the second jet and the
    // end to step 37.
    EXPECT_EQ(big, (std::vector<int>{32, 36}));
    EXPECT_EQ(steps, 36);
    const auto bigs = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_BoilerExplosionSteam>(
        Events::EventType_BoilerExplosionSteam);
    ASSERT_EQ(bigs.size(), 2u);
    EXPECT_EQ(bigs[0]->GetStem()->GetPosition().x, 2.0f);
    // The second big jet stands 3 units further along x than the first, which blows from the
    // sequence's own position.
    EXPECT_EQ(bigs[1]->GetStem()->GetPosition().x, 5.0f);
    EXPECT_EQ(bigs[1]->GetStem()->GetReleaseVelocity().y, -1.0f);
    // Each small jet within 2.5 across x and half a unit along the facing, blowing up and out.
    for (auto* jet : ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_BoilerExplosionSmallSteam>(
             Events::EventType_BoilerExplosionSmallSteam))
    {
        // Measuring from c_at is right only because the tunnel stands still in this test.
        const mlVector3D p = jet->GetStem()->GetPosition() - c_at;
        EXPECT_LE(std::fabs(p.x), 2.5f);
        EXPECT_LE(std::fabs(p.y), 0.5f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_NEAR(jet->GetStem()->GetReleaseVelocity().Magnitude(), 1.0f, 1e-5f);
        EXPECT_GT(jet->GetStem()->GetReleaseVelocity().z, 0.0f);
    }
}

TEST_F(ovBoilerExplosionSequenceTest, TheTunnelCarriesTheSequenceAndTheGlowButNotTheFlash)
{
    BoilerSequence& sequence = Begin();
    BoilerGlow& glow = *TheGlow();
    // Ten updates at 0.5 each carry both objects 5 units along y, from 3 to 8. The translation is
    // added once per update and is not scaled by the step time.
    g_ovMutantBossTunnelTranslation = mlVector3D(0.0f, 0.5f, 0.0f);
    for (int i = 0; i < 10; ++i)
    {
        sequence.Update();
        // Ten steps are a third of a second, so the glow is still within its life when its centre
        // is read.
        glow.Update();
    }
    EXPECT_NEAR(sequence.GetPosition().y, 3.0f + 5.0f, 1e-5f);
    EXPECT_NEAR(glow.GetCentre().y, 3.0f + 5.0f, 1e-5f);
    EXPECT_EQ(m_sprites->GetSprite(0).GetPosition().y, 3.0f);
    // Standing still: nothing moves.
    g_ovMutantBossTunnelTranslation = mlVector3D(0.0f, 0.0f, 0.0f);
    sequence.Update();
    EXPECT_NEAR(sequence.GetPosition().y, 8.0f, 1e-5f);
}

TEST_F(ovBoilerExplosionSequenceTest, TheGlowShortensThinsAndFadesOverThreeQuartersOfASecond)
{
    Begin();
    BoilerGlow& glow = *TheGlow();
    // Half of the 0.75 s life in one step: the lengths drop by 1.5, the width from 0.3 to 0.2 and
    // the alpha from 0.25 to 0.125.
    ovGame::SetStepTime(0.375f);
    glow.Update();
    EXPECT_FLOAT_EQ(glow.GetLengthMinimum(), 2.5f);
    EXPECT_FLOAT_EQ(glow.GetLengthMaximum(), 3.5f);
    EXPECT_FLOAT_EQ(glow.GetWidth(), 0.2f);
    EXPECT_FLOAT_EQ(glow.GetColour().a, 0.125f);
    EXPECT_EQ(glow.GetColour().r, 1.0f);
    glow.Update();
    // 0.375 is exact in binary, so the age is now exactly 0.75. The glow is still active there,
    // with nothing left to see, and ends only in an update that goes past it.
    EXPECT_TRUE(glow.IsActive());
    EXPECT_NEAR(glow.GetColour().a, 0.0f, 1e-6f);
    ovGame::SetStepTime(1.0f / 30.0f);
    glow.Update();
    EXPECT_FALSE(glow.IsActive());
}

TEST_F(ovBoilerExplosionSequenceTest, WithoutSpritesGlowsOrBehavioursTheSequenceStillRunsItsCourse)
{
    m_sprites.reset();
    // TearDown resets the sprites and shuts the events down again, so both must bear a second
    // call.
    Events::Shutdown();
    // Each glow begun here is no longer free, so the second pass gets the other one and the
    // sequence then finds none left.
    for (int i = 0; i < 2; ++i)
        ovScheduledObjectArchive_FindFreeObject<BoilerGlow>()->ovSphereStreakyGlow::Begin(
            mlVector3D(0, 0, 0));
    BoilerSequence& sequence = Begin();
    int steps = 0;
    while (sequence.IsActive())
    {
        sequence.Update();
        ++steps;
    }
    // The same 36 steps as with everything present: the timing must not depend on whether a flare,
    // glow or jet could be started.
    EXPECT_EQ(steps, 36);
}
