// A burst gloop spit's two pieces: the spreading splats laid into the level's slime splatter set over
// ground facing up at height 0 (the splat sound listed), and the spring tree of 24 particles.

#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"

#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_FlatGround.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/sound/OV_SoundSystem3.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>

namespace
{

// Steps both effects at fixed step times and compares what they leave behind with values the tests
// work out themselves. The first fixture starts the sound, the collision scene with its ground and
// an archive of two spreading effects; the splatter set is left to the test that wants one, so a
// run without it can be checked too. The second fixture needs only a seeded random generator and
// an archive of trees. Its first test copies the generator's state before the tree begins and
// repeats the draws in the same order. Both fixtures put the global step time back.
class ovSpreadMuchoGloopinessTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        ovSoundTest::Fixture::SetUp();
        WriteText({{"GoopSplat", {"splat"}}});
        Start();
        m_savedStep = ovGame::GetStepTime();
        // The manager has to be up before the scene and before CreateMaterial, which makes the
        // ground's material in it.
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionScene::RegisterDatabase(
            new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground")));
        const ovScheduledObjectDistribution table[] = {
            {&ovSpreadMuchoGloopiness::CreationMethod, "ovSpreadMuchoGloopiness", 2, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    // Undoes SetUp from the last step to the first: the effects go while the collision scene and
    // the sound are still up. Resetting m_attachments does nothing in a test that left it null.
    void TearDown() override
    {
        m_attachments.reset();
        m_archive.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        ovSoundTest::Fixture::TearDown();
    }

    float m_savedStep = 0.0f;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    // Null until a test fills it; the test without a splatter set depends on that.
    std::unique_ptr<ovMaterialAttachmentArchive> m_attachments;
};

class ovGloopExplosionParticleAndSpringTreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        // A fixed seed makes every run throw the same tree.
        m_random.Seed(77);
        const ovScheduledObjectDistribution table[] = {
            {&ovGloopExplosionParticleAndSpringTree::CreationMethod, "ovGloopExplosionParticleAndSpringTree",
             20, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    void TearDown() override
    {
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
    }

    // One call takes exactly one integer from the generator and scales it by the reciprocal of the
    // maximum, so the number and order of calls must match the draws of the code under test.
    static float Draw(shRandomGenerator& g)
    {
        return static_cast<float>(g.Get()) * shRandom::s_reciprocalMax;
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

} // namespace

TEST_F(ovSpreadMuchoGloopinessTest,
       SplatsAt330ASecondInARingWideningFromAQuarterToTwoAndAQuarterForHalfASecond)
{
    m_attachments = std::make_unique<ovMaterialAttachmentArchive>();
    auto* splats = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_SlimeSplatterSet>();
    ASSERT_NE(splats, nullptr);
    // At 330 splats a second a step of 1/30 gives 11 and a step of 1/25 gives 13.2, of which 13
    // are laid. The fraction is dropped and not carried over, since each of the 12 steps must lay
    // the same 13. Half a second holds 15 steps of 1/30 but only 12 whole ones of 1/25.
    const struct
    {
        float step;
        int perStep;
        int steps;
    } rows[] = {{1.0f / 30.0f, 11, 15}, {1.0f / 25.0f, 13, 12}};
    const mlVector3D at(3.0f, -2.0f, 5.0f);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.perStep);
        // The total at the end of the row is checked against this row alone, so the set must start
        // empty.
        splats->Begin();
        ovGame::SetStepTime(row.step);
        auto* gloop = ovScheduledObjectArchive_FindFreeObject<ovSpreadMuchoGloopiness>();
        ASSERT_NE(gloop, nullptr);
        gloop->Begin(at, spColor(0.2f, 1.0f, 0.2f, 1.0f));
        EXPECT_EQ(gloop->GetGroundPosition().z, 0.0f);
        int steps = 0;
        // Starts beyond the widest radius expected, 2.65, so that the first splat replaces it.
        float innerMost = 10.0f;
        float outerMost = 0.0f;
        while (gloop->IsActive())
        {
            const int before = splats->GetUsedCount();
            gloop->Update();
            // The update that ends the effect is not counted as a step. The total after the loop
            // still covers it: had it laid a splat, the used count would exceed perStep × steps.
            if (!gloop->IsActive())
                break;
            ++steps;
            ASSERT_EQ(splats->GetUsedCount() - before, row.perStep) << steps;
            // The inner edge of the ring at the age after this update: 0.377 after one step of
            // 1/30, 2.15 at half a second. The splats lie within 0.5 outside it.
            const float inner = 0.25f + 1.9f * gloop->GetElapsed() / 0.5f;
            for (int i = before; i < splats->GetUsedCount(); ++i)
            {
                const mlVector3D centre = splats->GetDecal(i).m_centre;
                // Measured across the ground only, because the burst is 5 up while the splats lie
                // on the floor.
                const float r = std::hypot(centre.x - at.x, centre.y - at.y);
                ASSERT_GE(r, inner - 1e-4f);
                ASSERT_LE(r, inner + 0.5f + 1e-4f);
                EXPECT_NEAR(centre.z, 0.01f, 1e-5f);
                innerMost = std::min(innerMost, r);
                outerMost = std::max(outerMost, r);
            }
        }
        EXPECT_EQ(steps, row.steps);
        EXPECT_EQ(splats->GetUsedCount(), row.perStep * row.steps);
        // From the first step's band near 0.25 - 0.75 to the last one's 2.15 - 2.65.
        EXPECT_LT(innerMost, 0.25f + 1.9f * row.step / 0.5f + 0.1f);
        // The bound holds for the coarser step too: its last splats are laid at age 0.48, in a
        // band from 2.074 to 2.574.
        EXPECT_GT(outerMost, 2.5f);
        EXPECT_LE(outerMost, 2.65f + 1e-4f);
    }
}

// The fixture has made no attachment archive here, so the effect finds no set to lay into. Its age
// must advance all the same, or it would hold its place in the archive for ever.
TEST_F(ovSpreadMuchoGloopinessTest, WithoutASplatterSetItLaysNothingAndStillEndsAfterHalfASecond)
{
    ovGame::SetStepTime(1.0f / 30.0f);
    auto* gloop = ovScheduledObjectArchive_FindFreeObject<ovSpreadMuchoGloopiness>();
    ASSERT_NE(gloop, nullptr);
    gloop->Begin(mlVector3D(0.0f, 0.0f, 1.0f), spColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Fifteen steps of 1/30 reach half a second, at which the effect is still active; the
    // sixteenth goes past it.
    for (int i = 0; i < 15; ++i)
        gloop->Update();
    EXPECT_TRUE(gloop->IsActive());
    gloop->Update();
    EXPECT_FALSE(gloop->IsActive());
}

TEST_F(ovGloopExplosionParticleAndSpringTreeTest,
       TheTreeIsThrownFasterAndTighterForLaterParticlesOnRandomChains)
{
    // Copied before Begin draws anything, so g yields the numbers the tree is about to use.
    shRandomGenerator g(m_random.GetGenerator().GetState());
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    auto* tree = ovScheduledObjectArchive_FindFreeObject<ovGloopExplosionParticleAndSpringTree>();
    ASSERT_NE(tree, nullptr);
    tree->Begin(at);
    const float vx = -1.0f + 2.0f * Draw(g);
    const float vy = -1.0f + 2.0f * Draw(g);
    const float vz = -1.0f + 2.0f * Draw(g);
    // The added 1 puts z between 0 and 2 before normalising, so the main direction does not point
    // down.
    mlVector3D main(vx, vy, 1.0f + vz);
    main.Normalise();
    EXPECT_EQ(tree->GetRecord(0).m_parent, nullptr);
    EXPECT_EQ(tree->GetRecord(0).m_body.GetVelocity().Magnitude(), 0.0f);
    int parent = 0;
    // Each particle takes three draws for its jitter and then one for the chain; another order
    // would shift all later expectations.
    for (int k = 1; k < ovGloopExplosionParticleAndSpringTree::c_particleCount; ++k)
    {
        SCOPED_TRACE(k);
        // For k = 12, t is 0.5, the spread 0.2 and the speed 15 × 0.6 = 9. For k = 1 they are
        // about 0.383 and 3.5, for k = 23 about 0.017 and 14.5. The sum of direction and jitter is
        // not normalised again.
        const float t = static_cast<float>(k) / 24.0f;
        const float spread = 0.4f * (1.0f - t);
        const float jx = -spread + 2.0f * spread * Draw(g);
        const float jy = -spread + 2.0f * spread * Draw(g);
        const float jz = -spread + 2.0f * spread * Draw(g);
        const mlVector3D expected = (main + mlVector3D(jx, jy, jz)) * (15.0f * (0.2f + 0.8f * t));
        const auto& record = tree->GetRecord(k);
        EXPECT_NEAR(record.m_body.GetVelocity().x, expected.x, 1e-4f);
        EXPECT_NEAR(record.m_body.GetVelocity().z, expected.z, 1e-4f);
        EXPECT_EQ(record.m_body.GetPosition().y, 2.0f);
        EXPECT_EQ(record.m_restLength, 0.1f);
        EXPECT_EQ(record.m_parent, &tree->GetRecord(parent).m_body);
        // Drawn after the parent check because it decides for the next particle: below a half it
        // hangs from k, otherwise it shares k's parent.
        if (Draw(g) < 0.5f)
            parent = k;
    }
    EXPECT_EQ(tree->GetStiffness(), 10.0f);
    EXPECT_EQ(tree->GetDamping(), 0.1f);
}

TEST_F(ovGloopExplosionParticleAndSpringTreeTest, SpringsOnlyPullAndTheRootFallsWithTheRest)
{
    const float dt = 1.0f / 30.0f;
    // The rest length is 0.1, so a shorter spring and one exactly at rest give no force, while one
    // stretched to 1.0 pulls with stiffness 10 × 0.9 = 9.
    const struct
    {
        float distance;
        float pull;
    } rows[] = {{0.05f, 0.0f}, {0.1f, 0.0f}, {1.0f, 10.0f * 0.9f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.distance);
        ovGloopExplosionParticleAndSpringTree tree;
        tree.Begin(mlVector3D(0.0f, 0.0f, 10.0f));
        // Everything still at the point, the first child the distance above its parent (the root), the
        // other springs cut.
        for (int k = 0; k < ovGloopExplosionParticleAndSpringTree::c_particleCount; ++k)
        {
            tree.GetRecord(k).m_body.SetVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
            if (k > 1)
                tree.GetRecord(k).m_parent = nullptr;
        }
        // Particle 1 always hangs from the root, since the chain starts there before any draw.
        tree.GetRecord(1).m_body.SetPosition(mlVector3D(0.0f, 0.0f, 10.0f + row.distance));
        // Moves the particles first and works out the spring forces afterwards: the velocities
        // below hold gravity alone, -9.8 / 30 = -0.327, even in the stretched row. Both fall
        // equally, so the distance stays as set.
        tree.Update();
        // Both fell alike: the root too.
        EXPECT_NEAR(tree.GetRecord(0).m_body.GetVelocity().z, -9.8f * dt, 1e-5f);
        EXPECT_NEAR(tree.GetRecord(1).m_body.GetVelocity().z, -9.8f * dt, 1e-5f);
        EXPECT_LT(tree.GetRecord(0).m_body.GetPosition().z, 10.0f);
        // The spring's forces for the next step: the child pulled down, its parent up.
        EXPECT_NEAR(tree.GetRecord(1).m_body.GetForce().z, -row.pull, 1e-4f);
        EXPECT_NEAR(tree.GetRecord(0).m_body.GetForce().z, row.pull, 1e-4f);
        tree.End();
    }
}

TEST_F(ovGloopExplosionParticleAndSpringTreeTest,
       StrandsFadeWithAgeAndLaterParticlesAndTheTreeEndsAfterThreeQuarters)
{
    auto* tree = ovScheduledObjectArchive_FindFreeObject<ovGloopExplosionParticleAndSpringTree>();
    ASSERT_NE(tree, nullptr);
    tree->Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    // Alpha 255 x 0.5 x (1 - t) at the start; colour (229, 242, 255).
    EXPECT_EQ(tree->StrandColour(1),
              (static_cast<uint32_t>(255.0f * 0.5f * (23.0f / 24.0f)) << 24) | 0xE5F2FFu);
    // Particle 12 has t = 0.5: 255 × 0.5 × 0.5 = 63.75, cut to 63.
    EXPECT_EQ(tree->StrandColour(12) >> 24, 63u);
    // After 22 steps the age is 0.733, just short of 0.75; the next step makes it 0.767 and ends
    // the tree.
    for (int i = 0; i < 22; ++i)
        tree->Update();
    EXPECT_TRUE(tree->IsActive());
    EXPECT_LT(tree->StrandColour(1) >> 24, 8u);
    tree->Update();
    EXPECT_FALSE(tree->IsActive());
}
