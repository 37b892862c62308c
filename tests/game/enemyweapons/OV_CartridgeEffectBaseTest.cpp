// The cartridge effect: taken from its pool, its life in steps at the game's rate, the tumble of a
// bounce and the beam shrinking with age.
#include "game/enemyweapons/OV_CartridgeEffectBase.h"

#include "game/core/OV_Game.h"
#include "shell/SH_Random.h"

#include "tests/game/support/OV_FlatGround.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace cartridgetest
{

// The first number reaches to both sides of the casing, so 0.5 makes a new beam 1 long; 0.1 and
// 0.2 are the widths at birth. The last test relies on these values.
const ovCartridgeEffectBase::EffectParameters c_look = {0.5f, 0.1f, 0.2f, 0xFFFFFFFFu, 0xFF00FF00u};

class ovCartridgeEffectBaseTest : public ::testing::Test
{
protected:
    void SetUp() override { MakeArchive(2); }
    // The step time is shared by the whole program and one test changes it, so it is put back to
    // 1/30 s for those that follow.
    void TearDown() override
    {
        m_archive.reset();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    void MakeArchive(int32_t count)
    {
        // The old archive goes first. Plain assignment would build the new one while the old one
        // still existed and destroy the old one afterwards, yet Occur finds the archive through
        // shared state, without being handed it.
        m_archive.reset();
        const ovScheduledObjectDistribution table[] = {
            {&ovCartridgeEffectBase::CreationMethod, "ovCartridgeEffectBase", count}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    ovCartridgeEffectBase* Throw()
    {
        return ovCartridgeEffectBase::Occur(mlVector3D(0.0f, 0.0f, 10.0f), mlQuaternionIdentity,
                                            mlVector3D(1.0f, 0.0f, 0.0f), mlVector4D(0.0f, 0.0f, 1.0f, 0.0f), c_look);
    }

    // Not passed to Occur either, but the casing's spin is drawn from it, so seeding it here fixes
    // the throw.
    shRandom m_random;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

TEST_F(ovCartridgeEffectBaseTest, WithNoneFreeNothingHappens)
{
    MakeArchive(1);
    ASSERT_NE(Throw(), nullptr);
    // Seeding, failing to throw and then drawing must give the same number as seeding and drawing.
    // A draw inside the refused throw would shift the sequence.
    m_random.Seed(55);
    EXPECT_EQ(Throw(), nullptr);
    // Not even a draw.
    const float next = m_random.GetFloat(0.0f, 1.0f);
    m_random.Seed(55);
    EXPECT_EQ(m_random.GetFloat(0.0f, 1.0f), next);
    m_archive.reset();
    EXPECT_EQ(Throw(), nullptr);
}

TEST_F(ovCartridgeEffectBaseTest, ACasingLivesTwoSecondsOfSteps)
{
    for (const auto& [rate, steps] : {std::pair{30, 60}, std::pair{25, 50}})
    {
        // Set before the throw, because the life is turned into a number of steps there: 2 s at 25
        // steps a second gives 50.
        ovGame::SetStepTime(1.0f / static_cast<float>(rate));
        ovCartridgeEffectBase* casing = Throw();
        ASSERT_NE(casing, nullptr);
        EXPECT_EQ(casing->GetStepsLeft(), steps);
        int32_t updates = 0;
        while (casing->IsActive() && updates < 1000)
        {
            casing->Update();
            ++updates;
        }
        // The steps counted off, then the update that finds none left ends it.
        EXPECT_EQ(updates, steps + 1) << rate;
    }
}

TEST_F(ovCartridgeEffectBaseTest, ItFallsSpinsAndABounceRaisesItsOrientationToTheEighthPower)
{
    // The ground at height 0 gives the casing its plane at every step.
    const ovTest::GroundScene ground;
    m_random.Seed(4);
    ovCartridgeEffectBase* casing = Throw();
    ASSERT_NE(casing, nullptr);
    // Seeding again replays the draw that the throw made. The spin lies between 10 and 20 degrees
    // about y; a draw of 0.5 gives 15 degrees, or 0.262 rad.
    m_random.Seed(4);
    const float degrees = 10.0f + 10.0f * m_random.GetFloat(0.0f, 1.0f);
    const mlQuaternion spin(mlVector3D(0.0f, 1.0f, 0.0f), degrees * 0.017453292f);
    EXPECT_NEAR(casing->GetSpin().w, spin.w, 1e-6f);
    EXPECT_NEAR(casing->GetSpin().y, spin.y, 1e-6f);
    casing->Update();
    EXPECT_LT(casing->GetParticle().GetVelocity().z, 0.0f);
    EXPECT_GT(casing->GetParticle().GetPosition().x, 0.0f);
    // Without a bounce only the spin turns it.
    EXPECT_NEAR(casing->GetOrientation().w, spin.w, 1e-6f);
    const mlQuaternion before = casing->GetOrientation();
    // Just above the ground, falling into it within the step.
    casing->GetParticle().SetPosition(mlVector3D(1.0f, 0.0f, 0.01f));
    // Falling at 3, a step of 1/30 s covers 0.1, ten times the height left, so the bounce falls
    // within this one update.
    casing->GetParticle().SetVelocity(mlVector3D(1.0f, 0.0f, -3.0f));
    casing->Update();
    ASSERT_TRUE(casing->GetParticle().HasBounced());
    // Squaring three times gives the eighth power, which for a rotation means eight times the
    // angle. With a spin of 15 degrees the first update leaves 15, the bounce makes it 120 and the
    // spin then adds 15, for 135.
    mlQuaternion expected = before * before;
    expected = expected * expected;
    expected = expected * expected;
    expected = spin * expected;
    EXPECT_NEAR(casing->GetOrientation().w, expected.w, 1e-5f);
    EXPECT_NEAR(casing->GetOrientation().y, expected.y, 1e-5f);
}

TEST_F(ovCartridgeEffectBaseTest, LengthAndWidthsShrinkLinearlyWithAge)
{
    ovCartridgeEffectBase* casing = Throw();
    ASSERT_NE(casing, nullptr);
    ovCartridgeEffectBase::Beam beam = casing->GetBeam();
    EXPECT_NEAR(beam.m_to.x - beam.m_from.x, 1.0f, 1e-6f);
    EXPECT_EQ(beam.m_firstWidth, 0.1f);
    EXPECT_EQ(beam.m_secondWidth, 0.2f);
    // Thirty of the sixty steps are half the life, so the length goes from 1 to 0.5 and the widths
    // from 0.1 and 0.2 to 0.05 and 0.1.
    for (int32_t i = 0; i < 30; ++i)
        casing->Update();
    beam = casing->GetBeam();
    // The tumble has turned the beam away from x by now, so its length is measured as a magnitude
    // and not along one axis as above.
    const mlVector3D length = beam.m_to - beam.m_from;
    EXPECT_NEAR(length.Magnitude(), 0.5f, 1e-3f);
    EXPECT_NEAR(beam.m_firstWidth, 0.05f, 1e-4f);
    EXPECT_NEAR(beam.m_secondWidth, 0.1f, 1e-4f);
    const mlVector3D middle = (beam.m_to + beam.m_from) * 0.5f;
    EXPECT_NEAR(middle.x, casing->GetParticle().GetPosition().x, 1e-5f);
}

} // namespace cartridgetest
