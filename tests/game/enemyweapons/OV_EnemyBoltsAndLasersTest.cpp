// The three regular enemies' straight bolts: the sparkle burst of a creature hit (five to nine, by the
// draw), the puff of a world hit and none without its behaviour or a stem, the Hover Droid beam's
// defaults and its collision sphere at the tip, the silent Plant Guy bolt without impacts, the
// class-wide block that lives while any bolt of its class does, and the Riduri voice that follows its
// bolt (none moved when none was started).
#include "game/enemyweapons/OV_EnemyBoltsAndLasers.h"

#include "tests/game/enemyweapons/OV_EnemyBoltFixture.h"
#include "tests/files/HR_TestFolder.h"

#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"

#include "physics/PL_CollisionManager.h"

#include <memory>
#include <vector>

namespace enemyboltsandlaserstest
{

using E = ovGraphicsEventsManager;

constexpr float c_step = ovTest::EnemyBoltFixture::c_step;

class ovEnemyBoltsAndLasersTest : public ovTest::EnemyBoltFixture
{
protected:
    void BeforeStart() override { WriteText({{"Blue_Riduri_Weapon", {"zap"}}}); }
};

template <typename Bolt>
void ExpectBursts(shRandom& random)
{
    // The count is 5 + (draw * 5 >> 16). 13108 * 5 = 65540 is the first draw to reach 6, as 13107
    // * 5 = 65535 still gives 5; 39322 is likewise the first to reach 8. The outer rows are the
    // ends of the 16-bit range.
    const struct
    {
        uint32_t draw;
        size_t sparkles;
    } cases[] = {{0u, 5u}, {13108u, 6u}, {39322u, 8u}, {65535u, 9u}};
    // One bolt lives through the whole loop, which also keeps the class block in being for the
    // comparison below.
    Bolt bolt;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.draw);
        // Puts the generator in the state just before the wanted draw, so the next draw is c.draw.
        // The count has to be the first thing that the impact draws.
        random.Seed(shRandomGenerator::StateBefore(c.draw));
        bolt.CreatureImpactOccur(ovEnemyBoltsAndLasersTest::At(mlVector3D(1.0f, 2.0f, 3.0f)));
        const auto sparkles = ovEnemyBoltsAndLasersTest::Sparkles();
        EXPECT_EQ(sparkles.size(), c.sparkles);
        for (const ovQuinZidoderImpactSparkle* sparkle : sparkles)
        {
            EXPECT_EQ(sparkle->m_stateBlock, Bolt::GetCreatureImpactStateBlock());
            EXPECT_GE(sparkle->m_duration, 0.1f);
            EXPECT_LE(sparkle->m_duration, 0.2f);
            EXPECT_GE(sparkle->m_size, 0.3f);
            EXPECT_LE(sparkle->m_size, 0.7f);
            // The spin is stored in radians but drawn in whole degrees, so converting it back must
            // land close to an integer.
            const float degrees = sparkle->m_spin / 0.017453292f;
            EXPECT_NEAR(degrees, std::round(degrees), 1e-3f);
            EXPECT_LT(degrees, 359.0f);
        }
        ovEnemyBoltsAndLasersTest::Park();
    }
}

TEST_F(ovEnemyBoltsAndLasersTest, ACreatureHitBurstsIntoFiveToNineSparklesOfTheClassBlock)
{
    ExpectBursts<ovBlueRiduriProjectile>(*m_random);
    ExpectBursts<ovHoverDroidLaserProjectile>(*m_random);
    // The bolts inside ExpectBursts are gone by now and their blocks with them. Without a live
    // bolt of each class both getters would return null and the blocks would compare equal.
    ovBlueRiduriProjectile riduri;
    ovHoverDroidLaserProjectile droid;
    EXPECT_NE(ovBlueRiduriProjectile::GetCreatureImpactStateBlock(),
              ovHoverDroidLaserProjectile::GetCreatureImpactStateBlock());
}

TEST_F(ovEnemyBoltsAndLasersTest, AWorldHitLeavesAPuffAndNothingWithoutTheBehaviourOrAStem)
{
    // Taken while the puff is still idle. With a single one reserved, the hit below has to use
    // this same object.
    auto* puff = static_cast<ovParticleEmitterBehaviour_SmokePuff*>(E::GetBehaviour(E::EventType_SmokePuff));
    ASSERT_NE(puff, nullptr);
    ovHoverDroidLaserProjectile droid;
    droid.WorldImpactOccur(At(mlVector3D(4.0f, 5.0f, 6.0f)));
    ASSERT_NE(puff->GetStem(), nullptr);
    EXPECT_EQ(puff->GetStem()->GetPosition().y, 5.0f);
    EXPECT_TRUE(Sparkles().empty());
    // The one puff is busy now: a second hit finds no behaviour and shows nothing.
    ovBlueRiduriProjectile riduri;
    riduri.WorldImpactOccur(At(mlVector3D(7.0f, 8.0f, 9.0f)));
    EXPECT_EQ(puff->GetStem()->GetPosition().y, 5.0f);
    // Without stems the behaviour stays idle.
    E::Shutdown();
    E::Startup();
    m_stems.reset();
    riduri.WorldImpactOccur(At(mlVector3D(7.0f, 8.0f, 9.0f)));
    auto* idle = static_cast<ovParticleEmitterBehaviour_SmokePuff*>(E::GetBehaviour(E::EventType_SmokePuff));
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->GetStem(), nullptr);
}

TEST_F(ovEnemyBoltsAndLasersTest, TheDefaultHoverDroidBeamIsOneLongWhiteInRedWithItsSphereAtTheTip)
{
    ovHoverDroidLaserProjectile droid;
    auto* visual = static_cast<ovHoverDroidLaserVisual*>(droid.GetVisual());
    // GetStaticStruct returns a new record that the caller owns, hence the unique_ptr; the same
    // goes for GetTraitStruct below.
    std::unique_ptr<ovWeaponVisualStaticData> record(visual->GetStaticStruct());
    record->SetDefault();
    const auto& traits = static_cast<ovHoverDroidLaserVisualStaticData*>(record.get())->m_traits;
    EXPECT_EQ(traits.m_beamLength, 1.0f);
    EXPECT_EQ(traits.m_beamRadius, 1.0f);
    EXPECT_EQ(traits.m_glowRadius, 1.0f);
    EXPECT_EQ(ovHoverDroidLaserVisual::Pack(traits.m_insideColour), 0xFFFFFFFFu);
    EXPECT_EQ(ovHoverDroidLaserVisual::Pack(traits.m_glowColour), 0xFFFF0000u);
    // Alpha goes in the top byte, then red, green and blue. Fractions are cut off, not rounded:
    // 0.5 * 255 = 127.5 becomes 7F and 0.25 * 255 = 63.75 becomes 3F.
    EXPECT_EQ(ovHoverDroidLaserVisual::Pack(spColor(0.5f, 0.25f, 1.0f, 0.0f)), 0x007F3FFFu);
    droid.ConstructFromStaticData(nullptr);
    visual->SetStaticData(record.get());
    mlVector3D offset;
    float radius = 0.0f;
    visual->CalculateCollisionSphereAndOffset(offset, radius);
    // The offset runs along x by the length of the beam, so a default beam of 1 has its sphere
    // centred at (1, 0, 0).
    EXPECT_EQ(offset.x, 1.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_EQ(offset.z, 0.0f);
    EXPECT_EQ(radius, 1.0f);
    std::unique_ptr<ovWeaponVisualTraitsBase> fresh(visual->GetTraitStruct());
    EXPECT_EQ(static_cast<ovHoverDroidLaserVisualTraits*>(fresh.get())->m_beamRadius, 1.0f);
}

TEST_F(ovEnemyBoltsAndLasersTest, ThePlantGuyBoltIsSilentAndShowsNoImpactOfItsOwn)
{
    auto* puff = static_cast<ovParticleEmitterBehaviour_SmokePuff*>(E::GetBehaviour(E::EventType_SmokePuff));
    ovPlantGuyGunProjectile bolt;
    ASSERT_NE(bolt.GetWeaponDamage(), nullptr);
    Launch(bolt, mlVector3D(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(bolt.Update(c_step));
    // Looks through the player's whole set of nodes after the launch and one update; state 0
    // throughout means that nothing was started.
    for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
        EXPECT_EQ(ovOneShotSoundPlayer::Node(i).GetState(), 0) << i;
    bolt.CreatureImpactOccur(At(mlVector3D(1.0f, 0.0f, 0.0f)));
    bolt.WorldImpactOccur(At(mlVector3D(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Sparkles().empty());
    // The puff was reserved and free, so the missing stem shows that the bolt did not ask for it,
    // not that none was to be had.
    EXPECT_EQ(puff->GetStem(), nullptr);
    bolt.Cleanup();
}

template <typename Bolt>
void ExpectSharedBlock()
{
    // Needs a moment with no bolt of the class alive, otherwise the first bolt below would find a
    // block already made.
    ASSERT_EQ(Bolt::GetCreatureImpactStateBlock(), nullptr);
    auto first = std::make_unique<Bolt>();
    auto second = std::make_unique<Bolt>();
    const auto* block = Bolt::GetCreatureImpactStateBlock();
    ASSERT_NE(block, nullptr);
    // The bolt that was built first goes first, which shows that the block belongs to the class
    // and not to its maker.
    first.reset();
    EXPECT_EQ(Bolt::GetCreatureImpactStateBlock(), block) << "still used by the second bolt";
    second.reset();
    EXPECT_EQ(Bolt::GetCreatureImpactStateBlock(), nullptr);
    // After the block has been released, a new bolt has to make it again.
    Bolt later;
    EXPECT_NE(Bolt::GetCreatureImpactStateBlock(), nullptr);
}

TEST_F(ovEnemyBoltsAndLasersTest, TheClassBlockLivesWhileAnyBoltOfItsClassDoes)
{
    ExpectSharedBlock<ovBlueRiduriProjectile>();
    ExpectSharedBlock<ovHoverDroidLaserProjectile>();
}

TEST_F(ovEnemyBoltsAndLasersTest, TheRiduriVoiceFollowsItsBoltAndNoVoiceIsNeverMoved)
{
    ovBlueRiduriProjectile riduri;
    // Not fired: no voice, and moving none is no fatal id to the player.
    riduri.UpdateSoundPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    // Voice 0 means no voice, and the call above has to leave it so. Launching the bolt is what
    // gives it a real id.
    EXPECT_EQ(riduri.GetVoice(), 0u);
    Launch(riduri, mlVector3D(0.0f, 0.0f, 1.0f));
    ASSERT_NE(riduri.GetVoice(), 0u);
    EXPECT_EQ(OneShotNode(riduri.GetVoice())->GetSoundID(), ovSoundList::Blue_Riduri_Weapon);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(riduri.Update(c_step));
    EXPECT_NEAR(OneShotNode(riduri.GetVoice())->GetPosition().x, riduri.GetPosition().x, 1e-4f);
    // Three updates of 1 unit carry the bolt well past x = 1, so a voice left at the launch point
    // would fail the check above.
    EXPECT_GT(riduri.GetPosition().x, 1.0f);
    riduri.Cleanup();
}

// A plain TEST, because the fixture would start the very player whose absence is tested.
TEST(ovEnemyBoltsAndLasersDeathTest, TheRiduriSoundWithoutTheOneShotPlayerIsFatal)
{
    ASSERT_EQ(ovOneShotSoundPlayer::s_instance, nullptr);
    // The block runs in a child process, so the collision manager started there does not carry
    // over into later tests.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            plCollisionManager::Startup(16, 64, 16, 8);
            ovBlueRiduriProjectile riduri;
            riduri.TriggerSound(mlVector3DZero);
        },
        "ovOneShotSoundPlayer not instantiated!");
}

} // namespace enemyboltsandlaserstest
