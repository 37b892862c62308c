// The creature guns' laser bolts: the sparkle burst of a creature hit (five to nine, by the draw), the
// class-wide block that lives while any bolt of its class does, the smoke puff of a world hit, and the
// shot sounds: the Riduri's follows its bolt, the minigun's stays where it was fired.
#include "game/enemyweapons/OV_EnemyLaserBolts.h"

#include "tests/game/enemyweapons/OV_EnemyBoltFixture.h"

#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"


#include <memory>
#include <vector>

namespace enemylaserboltstest
{

using E = ovGraphicsEventsManager;
using Sparkle = ovQuinZidoderImpactSparkle;

constexpr float c_step = ovTest::EnemyBoltFixture::c_step;

class ovEnemyLaserBoltsTest : public ovTest::EnemyBoltFixture
{
protected:
    // Both shot sounds need an entry: the last test asserts that each launched bolt has a voice
    // and reads back the sound ids Riduri_Fire and Minigun_Fire.
    void BeforeStart() override { WriteText({{"Riduri_Fire", {"zap"}}, {"Minigun_Fire", {"rat"}}}); }
};

// A creature hit of each class bursts into 5 + (5 r) / 65536 sparkles of the class's block.
template <typename Bolt>
void ExpectBursts(shRandom& random)
{
    // The draws sit on the edges where the integer division steps up. 5 x 13107 = 65535 still
    // divides to 0 and gives 5 sparkles, while 5 x 13108 = 65540 gives 1 and so 6. 5 x 39322 =
    // 196610 just reaches 3 and gives 8, and the largest draw, 65535, gives 4 and so 9, never 10.
    const struct
    {
        uint32_t draw;
        size_t sparkles;
    } cases[] = {{0u, 5u}, {13107u, 5u}, {13108u, 6u}, {39322u, 8u}, {65535u, 9u}};
    Bolt bolt;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.draw);
        // Seeding with the state before c.draw makes that draw the next one out of the generator.
        // This works because the burst takes its count first; if another draw came before it, the
        // counts in the table would no longer match.
        random.Seed(shRandomGenerator::StateBefore(c.draw));
        bolt.CreatureImpactOccur(ovEnemyLaserBoltsTest::At(mlVector3D(1.0f, 2.0f, 3.0f)));
        const auto sparkles = ovEnemyLaserBoltsTest::Sparkles();
        EXPECT_EQ(sparkles.size(), c.sparkles);
        for (const Sparkle* sparkle : sparkles)
        {
            // A pointer comparison: the sparkle must use the very block the class shares, not an
            // equal copy.
            EXPECT_EQ(sparkle->m_stateBlock, Bolt::GetCreatureImpactStateBlock());
            EXPECT_GE(sparkle->m_duration, 0.1f);
            EXPECT_LE(sparkle->m_duration, 0.2f);
            EXPECT_GE(sparkle->m_size, 0.3f);
            EXPECT_LE(sparkle->m_size, 0.7f);
            EXPECT_GE(sparkle->m_spin, 0.0f);
            // The spin is a whole number of degrees from 0 to 358, turned into radians: the
            // largest draw gives 65535 x 359 / 65536 = 358, so 359 is not reached. The small
            // margin covers the float rounding of the product.
            EXPECT_LE(sparkle->m_spin, 358.0f * 0.017453292f + 1e-5f);
        }
        // The size check above is exact, so the sparkles of one case must be gone from Sparkles()
        // before the next case bursts.
        ovEnemyLaserBoltsTest::Park();
    }
}

TEST_F(ovEnemyLaserBoltsTest, ACreatureHitBurstsIntoFiveToNineSparkles)
{
    ExpectBursts<ovLaserBoltTwoProjectile>(*m_random);
    ExpectBursts<ovDezuzuzBoltProjectile>(*m_random);
    // The sparkles' own draws: whole degrees, then u1 for the size and u2 for the duration.
    m_random->Seed(shRandomGenerator::StateBefore(0u));
    // A second generator started from the same state replays the burst's draws. Its first value is
    // the sparkle count, which is dropped so that the next three line up with the first sparkle's
    // spin, size and duration. The order of these Get calls must follow the order of draws in the
    // burst.
    shRandomGenerator next(shRandomGenerator::StateBefore(0u));
    (void)next.Get();
    // Multiplying before dividing keeps the whole-degree steps; the largest product, 65535 x 359,
    // is about 23.5 million and fits in 32 bits.
    const uint32_t degrees = (next.Get() * 359u) / 65536u;
    const float u1 = static_cast<float>(next.Get()) / 65535.0f;
    const float u2 = static_cast<float>(next.Get()) / 65535.0f;
    ovLaserBoltTwoProjectile bolt;
    bolt.CreatureImpactOccur(At(mlVector3DZero));
    // The replay above covers one sparkle's draws, so the comparison is made with the front one;
    // the later sparkles use draws further along.
    const Sparkle* first = Sparkles().front();
    EXPECT_FLOAT_EQ(first->m_spin, static_cast<float>(degrees) * 0.017453292f);
    EXPECT_FLOAT_EQ(first->m_size, 0.3f + 0.4f * u1);
    EXPECT_FLOAT_EQ(first->m_duration, 0.1f + 0.1f * u2);
}

template <typename Bolt>
void ExpectSharedBlock()
{
    // The helper needs a start with no bolt of the class alive, or the block would already exist.
    // The bolts that follow are held by pointers so that the test decides when each one ends.
    ASSERT_EQ(Bolt::GetCreatureImpactStateBlock(), nullptr);
    auto first = std::make_unique<Bolt>();
    auto second = std::make_unique<Bolt>();
    const auto* block = Bolt::GetCreatureImpactStateBlock();
    ASSERT_NE(block, nullptr);
    first.reset();
    EXPECT_EQ(Bolt::GetCreatureImpactStateBlock(), block) << "still used by the second bolt";
    second.reset();
    EXPECT_EQ(Bolt::GetCreatureImpactStateBlock(), nullptr);
    // Building a bolt after the last one has gone must make the block anew. The check is for
    // non-null and not for a different address, since the allocator may hand out the same memory
    // again.
    Bolt later;
    EXPECT_NE(Bolt::GetCreatureImpactStateBlock(), nullptr);
}

TEST_F(ovEnemyLaserBoltsTest, TheClassBlockLivesWhileAnyBoltOfItsClassDoes)
{
    ExpectSharedBlock<ovLaserBoltTwoProjectile>();
    ExpectSharedBlock<ovDezuzuzBoltProjectile>();
    // Both bolts must be alive at once here: with neither alive both getters would return null and
    // compare equal.
    ovLaserBoltTwoProjectile riduri;
    ovDezuzuzBoltProjectile dezuzuz;
    EXPECT_NE(ovLaserBoltTwoProjectile::GetCreatureImpactStateBlock(), ovDezuzuzBoltProjectile::GetCreatureImpactStateBlock());
}

TEST_F(ovEnemyLaserBoltsTest, AWorldHitLeavesASmokePuffAndTheMinigunsTheBasesNothing)
{
    auto* puff = static_cast<ovParticleEmitterBehaviour_SmokePuff*>(E::GetBehaviour(E::EventType_SmokePuff));
    ASSERT_NE(puff, nullptr);
    // The minigun goes first, while the puff behaviour still has no stem. Once the Dezuzuz bolt
    // has hit the world, a stem is there and the minigun's silence could no longer be shown.
    ovMinigunProjectile minigun;
    minigun.WorldImpactOccur(At(mlVector3D(4.0f, 5.0f, 6.0f)));
    minigun.CreatureImpactOccur(At(mlVector3D(4.0f, 5.0f, 6.0f)));
    EXPECT_EQ(puff->GetStem(), nullptr);
    EXPECT_TRUE(Sparkles().empty());
    EXPECT_EQ(minigun.GetWeaponDamage(), nullptr);
    ovDezuzuzBoltProjectile bolt;
    bolt.WorldImpactOccur(At(mlVector3D(4.0f, 5.0f, 6.0f)));
    ASSERT_NE(puff->GetStem(), nullptr);
    const ovParticleEmitterStem& stem = *puff->GetStem();
    EXPECT_EQ(stem.GetPosition().y, 5.0f);
    // Both rates are inverses of times: 20 releases a second is 0.05 s between two of them, and a
    // life of 0.35 s is an age rate of about 2.86 a second.
    EXPECT_FLOAT_EQ(stem.GetReleaseInterval(), 1.0f / 20.0f);
    EXPECT_FLOAT_EQ(stem.GetAgeRate(), 1.0f / 0.35f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 3.6f);
    EXPECT_FLOAT_EQ(stem.GetRadius(), 0.2f);
}

TEST_F(ovEnemyLaserBoltsTest, TheRiduriShotSoundFollowsItsBoltTheMinigunsStaysWhereItWasFired)
{
    ovLaserBoltTwoProjectile riduri;
    ovMinigunProjectile minigun;
    Launch(riduri, mlVector3D(0.0f, 0.0f, 1.0f));
    Launch(minigun, mlVector3D(0.0f, 10.0f, 1.0f));
    // The voices are used below to look up the sounds' nodes, so the test stops here if either
    // shot got none.
    ASSERT_NE(riduri.GetVoice(), 0u);
    ASSERT_NE(minigun.GetVoice(), 0u);
    EXPECT_EQ(OneShotNode(riduri.GetVoice())->GetSoundID(), ovSoundList::Riduri_Fire);
    EXPECT_EQ(OneShotNode(minigun.GetVoice())->GetSoundID(), ovSoundList::Minigun_Fire);
    for (int i = 0; i < 3; ++i)
    {
        // Both bolts have to be still in flight after each step, otherwise the positions compared
        // below would say nothing about following.
        ASSERT_TRUE(riduri.Update(c_step));
        ASSERT_TRUE(minigun.Update(c_step));
    }
    // The Riduri's sound is compared with the bolt's present position, the minigun's with x = 0,
    // where it was launched. The checks that both bolts are past x = 1 give this its meaning: for
    // a bolt that had not moved, a following sound and a fixed one would be in the same place.
    EXPECT_NEAR(OneShotNode(riduri.GetVoice())->GetPosition().x, riduri.GetPosition().x, 1e-4f);
    EXPECT_GT(riduri.GetPosition().x, 1.0f);
    EXPECT_EQ(OneShotNode(minigun.GetVoice())->GetPosition().x, 0.0f);
    EXPECT_GT(minigun.GetPosition().x, 1.0f);
    riduri.Cleanup();
    minigun.Cleanup();
}

} // namespace enemylaserboltstest
