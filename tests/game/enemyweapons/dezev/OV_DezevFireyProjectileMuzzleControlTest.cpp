// The Dezev fire ball's muzzle control: smoke at most once in a quarter second, the tongues after each
// throw, the glow's rise and the discs' brightness, the ring of the 31 newest discs, a node in no scene,
// the end letting the glow go, the red light; the tongues' strips as drawn.
#include "tests/game/enemyweapons/dezev/OV_DezevDrawingFixture.h"
#include "tests/game/enemyweapons/dezev/OV_DezevProjectilesFixture.h"

#include "game/materials/OV_PointLightSource.h"
#include "game/particles/behaviours/OV_DezevCaronaFireyBehaviours.h"

#include "render/scene/SP_Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dezevFireyProjectileMuzzleControlTest
{

// The control is taken from the scheduled objects' archive, so updating the archive in Step drives
// it as the game's own schedule would. Its node hangs under a real scene, because a throw from a
// node in no scene shows nothing. The node stands at (2, 0, 1), away from the origin, so that a
// light or flash left at the origin would be noticed.
class ovDezevFireyProjectileMuzzleControlTest : public ovTest::DezevProjectilesFixture
{
protected:
    void SetUp() override
    {
        DezevProjectilesFixture::SetUp();
        m_node = new spSceneNode;
        m_node->SetParent(&m_scene);
        m_node->SetPosition(mlVector3D(2.0f, 0.0f, 1.0f));
        m_control = ovScheduledObjectArchive_FindFreeObject<ovDezevFireyProjectileMuzzleControl>();
        // A failed assertion here also keeps the test body from running, so the tests use the
        // control without checking it again.
        ASSERT_NE(m_control, nullptr);
        m_control->Begin(*m_node);
    }
    void Step(int updates)
    {
        for (int i = 0; i < updates; ++i)
            m_archive->Update();
    }

    // Stems of type 0 made ready for a burst of 30.
    int SmokeBursts() const
    {
        // A stem counts only when exactly 30 particles are enabled. Two smokes therefore count as
        // two only if each got a stem of its own.
        int bursts = 0;
        for (int i = 0; i < m_stems->GetStemCount(ovParticleEmitterType_Standard); ++i)
            bursts +=
                m_stems->GetStem(ovParticleEmitterType_Standard, i)->GetEnabledParticleCount() == 30 ? 1 : 0;
        return bursts;
    }

    spScene m_scene;
    spSceneNode* m_node = nullptr;
    ovDezevFireyProjectileMuzzleControl* m_control = nullptr;
};

TEST_F(ovDezevFireyProjectileMuzzleControlTest, BeginsWithNoGlowNoDiscsTheLastThrowLongAgoAndTheGlowFollowing)
{
    EXPECT_EQ(m_control->GetMuzzleNode(), m_node);
    EXPECT_EQ(m_control->GetGlowLevel(), 0.0f);
    EXPECT_EQ(m_control->GetDiscs().GetCount(), 0);
    // A tenth of the lowest float rather than the lowest itself: the time less this value stays
    // finite and is longer than any interval, so the first throw is never held back.
    EXPECT_EQ(m_control->GetLastFireTime(), -3.4028235e37f);
    EXPECT_EQ(m_control->GetLastSmokeTime(), -3.4028235e37f);
    ASSERT_NE(m_control->GetGlow(), nullptr);
    EXPECT_EQ(m_control->GetGlow()->m_node, m_node);
    // The glow's alpha byte follows the level: 0.05 at rest.
    Step(1);
    // 0.05 of 255 is 12.75, cut to 12, which is the 0x0C in the top byte.
    EXPECT_EQ(m_control->GetGlow()->m_userColour, 0x0CFFB27Fu);
}

TEST_F(ovDezevFireyProjectileMuzzleControlTest, TwoThrowsWithinAQuarterSecondMakeOneSmoke)
{
    Step(1);
    m_control->Fire();
    const float first = m_control->GetLastSmokeTime();
    EXPECT_EQ(first, m_control->GetTime());
    EXPECT_EQ(SmokeBursts(), 1);
    // Seven updates of a thirtieth make 0.233 s, still inside the quarter second. The one after
    // makes 0.267 s and lets the next smoke through.
    Step(7);
    m_control->Fire();
    EXPECT_EQ(m_control->GetLastSmokeTime(), first);
    EXPECT_EQ(SmokeBursts(), 1);
    // The throw's time moves on even when its smoke is held back, so the two times have to be kept
    // apart.
    EXPECT_EQ(m_control->GetLastFireTime(), m_control->GetTime());
    Step(1);
    m_control->Fire();
    EXPECT_EQ(m_control->GetLastSmokeTime(), m_control->GetTime());
    EXPECT_EQ(SmokeBursts(), 2);
    // Each throw moves the two flashes onto sprites of their own.
    EXPECT_EQ(SpritesInUse(), 2);
}

TEST_F(ovDezevFireyProjectileMuzzleControlTest, TheDiscsAreFullyBrightUntilThe22ndUpdateAfterPreparing)
{
    m_control->PrepareToFire(5.0f);
    EXPECT_EQ(m_control->GetGlowVelocity(), 0.3f);
    Step(21);
    // The brightness is 3 times 0.95 to the power of the updates, held at 1. After 21 updates that
    // is 1.022, cut to 1; after 22 it is 0.971, the first value below the limit.
    EXPECT_EQ(m_control->DiscBrightness(), 1.0f);
    EXPECT_GT(m_control->GetGlowLevel(), 1.0f);
    Step(1);
    EXPECT_LT(m_control->DiscBrightness(), 1.0f);
    EXPECT_NEAR(m_control->DiscBrightness(), 3.0f * std::pow(0.95f, 22.0f), 1e-4f);
    // The glow's alpha byte is held at 0.5.
    EXPECT_EQ(m_control->GetGlow()->m_userColour >> 24, 127u);
}

TEST_F(ovDezevFireyProjectileMuzzleControlTest, TheRingKeepsThe31NewestDiscsTwoAnUpdate)
{
    // Twenty updates make 40 discs, so the nine oldest have been pushed out by now.
    Step(20);
    const auto& discs = m_control->GetDiscs();
    ASSERT_EQ(discs.GetCount(), 31);
    // The newest at this update's end, the one before at its start; the oldest 15 and a half updates back.
    EXPECT_NEAR(discs[30].m_birthTime, m_control->GetTime(), 1e-5f);
    EXPECT_NEAR(discs[29].m_birthTime, m_control->GetTime() - c_step, 1e-5f);
    // Each update adds a pair, so 30 places before the newest is 15 updates back.
    EXPECT_NEAR(discs[0].m_birthTime, m_control->GetTime() - 15.0f * c_step, 1e-5f);
    for (int i = 0; i < 31; ++i)
    {
        EXPECT_LE(std::fabs(discs[i].m_offset.x), 0.1f);
        EXPECT_LE(std::fabs(discs[i].m_offset.z), 0.1f);
        EXPECT_LT(discs[i].m_angle, c_mlTwoPi);
    }
}

TEST_F(ovDezevFireyProjectileMuzzleControlTest, ANodeInNoSceneOnlyDipsTheGlow)
{
    m_control->PrepareToFire();
    Step(3);
    // Out of the scene the node is the test's own, to be deleted at the end. End has to come
    // first, as the control still refers to the node until then.
    m_node->SetParent(nullptr);
    const float glow = m_control->GetGlowLevel();
    m_control->Fire();
    // The dip and the throw's time are handled before the scene matters; the smoke, the flashes
    // and the transform all need it.
    EXPECT_NEAR(m_control->GetGlowLevel(), glow - 0.05f, 1e-6f);
    EXPECT_EQ(m_control->GetLastFireTime(), m_control->GetTime());
    EXPECT_EQ(m_control->GetLastSmokeTime(), -3.4028235e37f);
    EXPECT_EQ(SpritesInUse(), 0);
    mlTransform t;
    EXPECT_FALSE(m_control->MuzzleTransform(t));
    m_control->End();
    delete m_node;
}

TEST_F(ovDezevFireyProjectileMuzzleControlTest, EndingLetsTheGlowGoAndStopsItsRelease)
{
    // Taken before End, since the glow can't be reached through the control afterwards. The stem
    // is still there and must have stopped releasing.
    ovParticleEmitterStem* stem = m_control->GetGlow()->GetStem();
    ASSERT_NE(stem, nullptr);
    EXPECT_TRUE(stem->IsReleaseEnabled());
    m_control->End();
    EXPECT_FALSE(m_control->IsActive());
    EXPECT_EQ(m_control->GetGlow(), nullptr);
    EXPECT_FALSE(stem->IsReleaseEnabled());
    EXPECT_EQ(stem->GetReleaseVelocity().Magnitude(), 0.0f);
}

TEST_F(ovDezevFireyProjectileMuzzleControlTest, EachThrowLightsADimRedLightOfRadiusSixForAThirdOfASecond)
{
    m_control->Fire();
    m_lighting->Update();
    const ovMultiPointLightSourceBehaviour* light =
        ovMultiPointLightSourceBehaviour::GetInstance(ovDynamicLightingDomain_Background, 2);
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->IsIdle());
    EXPECT_EQ(light->GetRadius(), 6.0f);
    EXPECT_NEAR((light->GetPosition() - mlVector3D(2.0f, 0.0f, 1.0f)).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(light->GetColor().r, 0.075f, 1e-5f);
    EXPECT_NEAR(light->GetColor().g, 0.025f, 1e-5f);
    // Held 0.1 s, gone 0.25 s later.
    for (int i = 0; i < 12; ++i)
        m_lighting->Update();
    // The light lasts 0.1 + 0.25 = 0.35 s. Thirteen updates, counting the one that first showed
    // it, come to 0.43 s.
    EXPECT_TRUE(light->IsIdle());
}

// The tongues through a recording device.
class ovDezevFireyProjectileMuzzleControlDrawingTest : public ovTest::DezevDrawingFixture
{
};

TEST_F(ovDezevFireyProjectileMuzzleControlDrawingTest, ThreeTonguesShowForAnEighthOfASecondFadingFrom127)
{
    spSceneNode* node = new spSceneNode;
    node->SetParent(m_scene);
    node->SetPosition(mlVector3D(0.0f, 1.0f, 0.0f));
    // This control is a local outside the archive, so the test has to update it by hand.
    ovDezevFireyProjectileMuzzleControl control;
    control.Begin(*node);
    EXPECT_TRUE(Drawn([&] { control.Render(); }).empty());
    control.Fire();
    const struct
    {
        // Updates are counted from the throw, so the rows must rise. The alpha loses a quarter of
        // 127 an update: after two, 63.5 is cut to 63; after three, 31.75 to 31; by the fifth no
        // strip is drawn at all.
        int updates;
        std::size_t strips;
        uint32_t alpha;
    } rows[] = {{0, 3, 127}, {2, 3, 63}, {3, 3, 31}, {5, 0, 0}};
    int done = 0;
    for (const auto& row : rows)
    {
        for (; done < row.updates; ++done)
            control.Update();
        const auto strips = Drawn([&] { control.Render(); });
        // The glow stays at nothing without a prepared throw: only tongues.
        ASSERT_EQ(strips.size(), row.strips) << row.updates;
        for (const auto& strip : strips)
        {
            // Points 0 and 1 are the two sides at the muzzle, 2 and 3 those at the far end. The
            // middle of the first pair must therefore be the node's place.
            ASSERT_EQ(strip.size(), 4u);
            EXPECT_NEAR(static_cast<float>(strip[0].colour >> 24), static_cast<float>(row.alpha), 1.0f);
            // From the muzzle 1.5 along the node's x axis.
            EXPECT_NEAR(strip[2].x - strip[0].x, 1.5f, 1e-5f);
            EXPECT_NEAR(
                ((Position(strip[0]) + Position(strip[1])) * 0.5f - mlVector3D(0.0f, 1.0f, 0.0f)).Magnitude(),
                0.0f, 1e-5f);
        }
        if (!strips.empty())
        {
            // Only the first tongue's width is checked here.
            EXPECT_NEAR((Position(strips[0][1]) - Position(strips[0][0])).Magnitude(), 0.8f, 1e-5f);
        }
    }
    control.End();
}

} // namespace dezevFireyProjectileMuzzleControlTest
