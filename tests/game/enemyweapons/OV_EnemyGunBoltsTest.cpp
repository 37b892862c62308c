// The five regular enemy guns' bolts in flight and on impact: the spin that wraps to exactly 0, the
// CreamCorn rings on about half the updates, the trails borrowed and fed (flying on without one), the
// Enthoran gloop trail's drift, the impacts' sparkles, rings, flashes and bursts (the others still
// shown with a pool empty) and the starting settings of the four behaviours.
#include "game/enemyweapons/OV_EnemyGunBolts.h"
#include "game/enemyweapons/OV_EnemySpriteTrails.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/files/HR_TestFolder.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_LaserImpactFlash.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_EnemyProjectileTrails.h"
#include "game/particles/behaviours/OV_EnthoranGloopBehaviour.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponTrailManager.h"

#include "physics/PL_CollisionManager.h"
#include "render/extras/effects/SP_EffectManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace enemygunboltstest
{

using E = ovGraphicsEventsManager;
using Trails = ovWeaponTrailManager;
using Sparkles = ovSparkleBase;

// One update moves a bolt by m_speed * c_step, so at the record's speed of 30 with no acceleration
// that is 30 / 30 = 1 unit.
constexpr float c_step = 1.0f / 30.0f;
// Both the number of sparkles preloaded of each kind and the bound of the loop in Lent, so the two
// have to stay equal. Twelve leaves room for the fullest impact tested here, a CreamCorn hit with
// 6 glows and 3 rings.
constexpr uint32_t c_pool = 12;

// Gives each test a running sound layer, collision manager, particle stems, trail stores and small
// effect pools. The pools hold one or two of most things, so that a test can run one dry with a
// single bolt. A test may stop and restart the pools in its middle, but has to leave them running,
// because TearDown stops them again.
class BoltWorld : public ovSoundTest::LayerFixture
{
protected:
    // Supplies the sound text before the layer starts. The CreamCorn flight test later expects the
    // bolt's voice to carry the ID of Corn_Weapon.
    void BeforeStart() override { WriteText({{"DogPoo_Weapon", {"splat"}}, {"Corn_Weapon", {"pop"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The game and the particle emitters keep separate step times. Both get the same value, so
        // a velocity worked out from one clock agrees with movement made on the other.
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        MakeStems();
        StartPools(1);
        // The names are cleared first, so the makers registered next are the ones in force
        // whatever an earlier test or startup had put there.
        for (const char* name : {"ovCreamCornTrail", "ovBrainoidTrail"})
            Trails::RemoveTrailMaker(name);
        Trails::RegisterTrailMaker("ovCreamCornTrail", nullptr, &ovCreamCornTrail::Make);
        Trails::RegisterTrailMaker("ovBrainoidTrail", nullptr, &ovBrainoidTrail::Make);
        Trails::Startup();
        // One trail of each type is enough for the first bolt and leaves none for a second, which
        // the CreamCorn test relies on.
        Trails::Instance()->InitialiseTrailStore(Trails::TrailType_CreamCorn, 1);
        Trails::Instance()->InitialiseTrailStore(Trails::TrailType_Brainoid, 1);
        m_record.m_speed = 30.0f;
        m_record.m_acceleration = 0.0f;
    }
    void TearDown() override
    {
        // The stems go after StopPools, which still calls Reset on them.
        Trails::Shutdown();
        StopPools();
        m_stems.reset();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }

public:
    void MakeStems()
    {
        // Three standard rows and one rotating row. The count given to the archive has to match
        // the number of rows in this table.
        static const ovEmitterStemDistribution c_stems[] = {{10, 2, ovParticleEmitterType_Standard, nullptr},
                                                            {20, 2, ovParticleEmitterType_Standard, nullptr},
                                                            {100, 2, ovParticleEmitterType_Standard, nullptr},
                                                            {150, 2, ovParticleEmitterType_Rotate, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 4);
    }
    // One behaviour of each event (none of 109 with an empty pool there), the sparkles and flashes.
    void StartPools(int32_t creamCornBursts)
    {
        ovDependancyManager::Startup();
        for (E::EventType id : {E::EventType_SmokePuff, E::EventType_DogPoopCreatureImpact, E::EventType_EnthoranTrail,
                                E::EventType_EnthoranImpactGloopOne})
            ovDependancyManager::Instance()->ReserveEventEffects(id, 1);
        if (creamCornBursts > 0)
            ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_CreamCornCreatureImpact, creamCornBursts);
        E::Startup();
        EXPECT_TRUE(ovSparkleManager::Startup());
        ovSparkleManager::GetInstance()->PreloadSparkle(Sparkles::SparkleType_GeometryCircleSparkle, c_pool);
        ovSparkleManager::GetInstance()->PreloadSparkle(Sparkles::SparkleType_QuinZidoderImpactSparkle, c_pool);
        // A single row, so all the flashes sit in set 0 of the archive, where Flashes looks for
        // them.
        const ovScheduledObjectDistribution table[] = {
            {&ovLaserImpactFlash::CreationMethod, "ovLaserImpactFlash", 2, nullptr}};
        m_effects = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    // Takes down what StartPools built, in the opposite order. The stems are only reset, not
    // destroyed, so that the next StartPools can use them again; m_stems must therefore not be
    // null here.
    void StopPools()
    {
        m_effects.reset();
        ovSparkleManager::Shutdown();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems->Reset();
    }

    // Collects the sparkles now in use by walking the preloaded pool by index and keeping the
    // active ones. The cast is unchecked, so T has to be the class that belongs to the given type.
    // The pointers lead into the manager's pool and must not be used after StopPools.
    template <typename T>
    static std::vector<const T*> Lent(Sparkles::SparkleType type)
    {
        std::vector<const T*> lent;
        for (uint32_t i = 0; i < c_pool; ++i)
        {
            const auto* sparkle = static_cast<const T*>(ovSparkleManager::GetInstance()->GetSparkle(type, i));
            if (sparkle->IsActive())
                lent.push_back(sparkle);
        }
        return lent;
    }
    static std::vector<const ovGeometryCircleSparkle*> Rings()
    {
        return Lent<ovGeometryCircleSparkle>(Sparkles::SparkleType_GeometryCircleSparkle);
    }
    static std::vector<const ovQuinZidoderImpactSparkle*> Glows()
    {
        return Lent<ovQuinZidoderImpactSparkle>(Sparkles::SparkleType_QuinZidoderImpactSparkle);
    }
    // Reads the archive directly instead of asking a manager, keeping the objects that are active.
    // The unchecked cast holds because the only row of the table creates ovLaserImpactFlash
    // objects.
    std::vector<const ovLaserImpactFlash*> Flashes() const
    {
        std::vector<const ovLaserImpactFlash*> lit;
        for (const ovScheduledObject* object : m_effects->GetSet(0).m_objects)
            if (object->IsActive())
                lit.push_back(static_cast<const ovLaserImpactFlash*>(object));
        return lit;
    }
    // The cast is unchecked, so the caller has to pair the event with its own behaviour class.
    // Tests fetch the pointer before the hit, while the single behaviour is still waiting in its
    // pool, and look at it afterwards. A null from an empty pool stays null.
    template <typename T>
    static T* Behaviour(E::EventType id)
    {
        return static_cast<T*>(E::GetBehaviour(id));
    }
    // The three coordinates differ, so a test that finds y = 5 or z = 6 on an effect knows it was
    // placed at the impact and did not mix up its axes.
    static ovImpactEffectBase::ImpactEvent Hit()
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = mlVector3D(4.0f, 5.0f, 6.0f);
        event.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        event.m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
        return event;
    }
    // The logic needs its static data before Setup puts the bolt into flight. The record belongs
    // to the fixture and so outlives any bolt declared in a test. With the identity rotation the
    // bolt flies along +x.
    template <typename Bolt>
    void Launch(Bolt& bolt, const mlVector3D& from = mlVector3D(0.0f, 0.0f, 1.0f))
    {
        bolt.GetLogic()->SetStaticData(&m_record);
        bolt.Setup(nullptr, from, mlQuaternionIdentity);
    }

protected:
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_effects;
    ovProjectileLogicStraightStaticData m_record;
};

using ovEnemyGunBoltsTest = BoltWorld;
using ovGunBoltImpactsTest = BoltWorld;

TEST_F(ovEnemyGunBoltsTest, TheSpinStandsJustBelowAFullTurnAfterEighteenStepsAndIsExactlyZeroAtTheNineteenth)
{
    float spin = 0.0f;
    // Eighteen steps reach about 6.28318, so one step is about 0.34907 radians, or 20 degrees. A
    // nineteenth would give about 6.632, past the full turn, and the result is then 0 and not the
    // remainder of 0.349.
    for (int i = 0; i < 18; ++i)
        spin = ovSpinningBoltProjectile::NextSpin(spin);
    EXPECT_NEAR(spin, 6.2831845f, 2e-6f);
    EXPECT_LE(spin, ovSpinningBoltProjectile::c_fullTurn);
    EXPECT_EQ(ovSpinningBoltProjectile::NextSpin(spin), 0.0f);
    // In flight the visual turns with it.
    ovBrainoidProjectile bolt;
    Launch(bolt);
    const float start = bolt.GetSpin();
    // The divisor is one degree in radians. Launch gives the bolt a starting spin of a whole
    // number of degrees, and the tolerance covers the rounding of the float division.
    const float degrees = start / 0.017453292f;
    EXPECT_NEAR(degrees, std::round(degrees), 1e-3f);
    ASSERT_TRUE(bolt.Update(c_step));
    EXPECT_EQ(bolt.GetSpin(), ovSpinningBoltProjectile::NextSpin(start));
    // The visual holds its own copy of the angle, so this fails if Update advances the spin
    // without passing it on.
    EXPECT_EQ(static_cast<ovSpriteBoltVisual*>(bolt.GetVisual())->GetRotation(), bolt.GetSpin());
    bolt.Cleanup();
}

TEST_F(ovEnemyGunBoltsTest, TheCreamCornRingsOnAboutHalfTheUpdatesAndFeedsItsTrail)
{
    ovCreamCornGuyGunProjectile bolt;
    Launch(bolt);
    ASSERT_NE(bolt.GetTrail(), nullptr);
    // The store holds a single trail, so the borrowed one can only be at index 0.
    EXPECT_EQ(bolt.GetTrail(), Trails::Instance()->GetTrailAtIndex(Trails::TrailType_CreamCorn, 0));
    EXPECT_EQ(OneShotNode(bolt.GetVoice())->GetSoundID(), ovSoundList::Corn_Weapon);
    int rings = 0;
    constexpr int c_updates = 40;
    for (int i = 0; i < c_updates; ++i)
    {
        // The request count runs on across bolts and tests, so only its growth over one update
        // tells whether this update asked for a ring.
        const int before = ovGeometryCircleSparkle::GetRequestCount();
        ASSERT_TRUE(bolt.Update(c_step));
        rings += ovGeometryCircleSparkle::GetRequestCount() - before;
        // Ages the rings so that they go back to the pool. A ring lasts 0.2 s, six steps, so even
        // one on every update would keep well within the twelve preloaded.
        ovSparkleManager::GetInstance()->Update(c_step);
    }
    // About 20 rings are expected from 40 updates. The bounds, more than 10 and fewer than 30, are
    // wide because each update's ring is left to chance.
    EXPECT_GT(rings, c_updates / 4);
    EXPECT_LT(rings, 3 * c_updates / 4);
    const auto lent = Rings();
    ASSERT_FALSE(lent.empty());
    const ovGeometryCircleSparkle& ring = *lent.front();
    EXPECT_EQ(ring.m_stateBlock, ovCreamCornGuyGunProjectile::GetRingStateBlock());
    EXPECT_EQ(ring.m_firstScaleX, 0.2f);
    EXPECT_EQ(ring.m_secondScaleX, 0.8f);
    EXPECT_EQ(ring.m_duration, 0.2f);
    // The ring keeps its white and changes only in the top byte, from 0x00 to 0x80, while its
    // scale grows from 0.2 to 0.8.
    EXPECT_EQ(ring.m_firstColour, 0x00FFFFFFu);
    EXPECT_EQ(ring.m_secondColour, 0x80FFFFFFu);
    EXPECT_EQ(ring.m_segments, 30);
    EXPECT_EQ(ring.m_textureRepeat, 3.0f);
    // The ring's plane stands across the flight (along x): its z axis turned onto x.
    const mlVector3D normal = ring.GetLocalToParentTransformOrIdentity().GetRotation().TransformVector(mlVectorZ);
    EXPECT_NEAR(normal.x, 1.0f, 1e-3f);
    // The trail holds the bolt's latest places, the newest last.
    const auto& points = bolt.GetTrail()->GetPoints();
    ASSERT_GE(points.GetCount(), 2);
    // An exact match, which needs the point to be added after the bolt has moved; a point added
    // before the move would lie one unit behind.
    EXPECT_EQ(points[points.GetCount() - 1].m_position.x, bolt.GetPosition().x);
    // The bolt still answers GetTrail after Cleanup, so the trail itself can be asked whether it
    // was let go.
    bolt.Cleanup();
    EXPECT_FALSE(bolt.GetTrail()->IsAttached());
    // A second bolt finds the one trail still lit and flies without one.
    ovCreamCornGuyGunProjectile second;
    Launch(second);
    EXPECT_EQ(second.GetTrail(), nullptr);
    EXPECT_TRUE(second.Update(c_step));
    second.Cleanup();
}

TEST_F(ovEnemyGunBoltsTest, TheEnthoranTrailDriftsBackAtAFifthOfTheBoltsSpeed)
{
    ovEnthoranProjectile bolt;
    // A start at y = 2 tells a stem placed at the bolt from one left at zero, and keeps the bolt
    // away from the origin, which is treated differently further down.
    Launch(bolt, mlVector3D(0.0f, 2.0f, 1.0f));
    auto* trail = bolt.GetTrailBehaviour();
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->GetStem(), nullptr);
    // The stem is owned by the fixture's archive, so this reference stays good after Cleanup has
    // made the bolt drop its behaviour.
    ovParticleEmitterStem& stem = *trail->GetStem();
    // Begun at the bolt, so the first step moves from a known place.
    EXPECT_EQ(stem.GetPosition().y, 2.0f);
    // No time has passed on the behaviour's clock: the velocity is kept.
    ASSERT_TRUE(bolt.Update(c_step));
    EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
    // Nothing in this test runs the behaviours, so the clock is moved on by hand. Without this the
    // next bolt update would again leave the velocity as it was.
    trail->Update();
    const float before = bolt.GetPosition().x;
    ASSERT_TRUE(bolt.Update(c_step));
    const float moved = bolt.GetPosition().x - before;
    // The velocity is the bolt's own movement over the step, scaled by -0.2. With a move of about
    // 1 unit in 1/30 s that gives -0.2 * 1 * 30 = -6 along x, against the flight.
    EXPECT_NEAR(stem.GetReleaseVelocity().x, -0.2f * moved / c_step, 1e-3f);
    bolt.Cleanup();
    EXPECT_EQ(bolt.GetTrailBehaviour(), nullptr);
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // The velocity is cleared along with the release, so the stem does not carry the drift of this
    // bolt into its next use.
    EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
    // From the origin the first move sets no velocity.
    StopPools();
    StartPools(1);
    ovEnthoranProjectile still;
    Launch(still, mlVector3DZero);
    ovParticleEmitterStem& other = *still.GetTrailBehaviour()->GetStem();
    // The clock is moved on here as well, so it is the start at the origin, and not a lack of
    // elapsed time, that keeps the velocity at 0.
    still.GetTrailBehaviour()->Update();
    ASSERT_TRUE(still.Update(c_step));
    EXPECT_EQ(other.GetReleaseVelocity().x, 0.0f);
    still.Cleanup();
}

TEST_F(ovEnemyGunBoltsTest, MissingTrailsStemsAndSparklesAreSkipped)
{
    // No trail stores, no stems, no sparkles and no flashes: the pools of behaviours stay.
    Trails::Shutdown();
    // StopPools has to come before the stems are destroyed, since it resets them.
    StopPools();
    m_stems.reset();
    ovDependancyManager::Startup();
    // The two creature impact events are left out, so the CreamCorn hit below also has to manage
    // without its burst.
    for (E::EventType id : {E::EventType_SmokePuff, E::EventType_EnthoranTrail, E::EventType_EnthoranImpactGloopOne})
        ovDependancyManager::Instance()->ReserveEventEffects(id, 1);
    E::Startup();
    {
        // The inner block destroys the four bolts before the behaviour pools they used are shut
        // down.
        ovBrainoidProjectile brainoid;
        ovEnthoranProjectile enthoran;
        ovZuduredProjectile zudured;
        ovCreamCornGuyGunProjectile creamCorn;
        Launch(brainoid);
        Launch(enthoran);
        Launch(zudured);
        Launch(creamCorn);
        EXPECT_EQ(brainoid.GetTrail(), nullptr);
        EXPECT_EQ(creamCorn.GetTrail(), nullptr);
        EXPECT_EQ(enthoran.GetTrailBehaviour(), nullptr);
        EXPECT_NE(E::GetBehaviour(E::EventType_EnthoranTrail), nullptr) << "an unbegun trail stays in its pool";
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(brainoid.Update(c_step));
            EXPECT_TRUE(enthoran.Update(c_step));
            EXPECT_TRUE(creamCorn.Update(c_step));
        }
        // With every sparkle, flash and stem absent, coming through these three hits without a
        // crash is most of what is tested. The puff that a world hit would start is left without a
        // stem.
        zudured.WorldImpactOccur(Hit());
        creamCorn.WorldImpactOccur(Hit());
        enthoran.WorldImpactOccur(Hit());
        EXPECT_EQ(E::GetBehaviour(E::EventType_SmokePuff)->GetStem(), nullptr);
        brainoid.Cleanup();
        enthoran.Cleanup();
        zudured.Cleanup();
        creamCorn.Cleanup();
    }
    E::Shutdown();
    ovDependancyManager::Shutdown();
    // Puts back the stems, pools and trail manager, because TearDown shuts all of them down and
    // would otherwise find them gone.
    MakeStems();
    StartPools(1);
    Trails::Startup();
}

// A plain TEST and not one of the fixture's, because the fixture starts the sound layer and these
// calls have to meet a missing player.
TEST(ovEnemyGunBoltsDeathTest, TheGunSoundsWithoutTheOneShotPlayerAreFatal)
{
    ASSERT_EQ(ovOneShotSoundPlayer::s_instance, nullptr);
    // The statement runs in a child process, so the collision manager started there needs no
    // shutdown here. Fatal messages are sent to stderr because that is where EXPECT_DEATH looks
    // for the text.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            plCollisionManager::Startup(16, 64, 16, 8);
            ovDogPoopGuyGunProjectile bolt;
            bolt.TriggerSound(mlVector3DZero);
        },
        "ovOneShotSoundPlayer not instantiated!");
    // Following a playing sound is a separate way to the player from starting one, so it is tried
    // on its own, with the other gun.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            plCollisionManager::Startup(16, 64, 16, 8);
            ovCreamCornGuyGunProjectile bolt;
            bolt.UpdateSoundPosition(mlVector3DZero);
        },
        "ovOneShotSoundPlayer not instantiated!");
}

TEST_F(ovGunBoltImpactsTest, TheBrainoidShowsNothingAndTheDogPoopNothingOnTheWorld)
{
    // These bolts are never launched: an impact needs only the event, not a flight before it.
    ovBrainoidProjectile brainoid;
    ovDogPoopGuyGunProjectile dogPoop;
    brainoid.CreatureImpactOccur(Hit());
    brainoid.WorldImpactOccur(Hit());
    dogPoop.WorldImpactOccur(Hit());
    EXPECT_TRUE(Glows().empty());
    EXPECT_TRUE(Rings().empty());
    EXPECT_TRUE(Flashes().empty());
    // A behaviour takes a stem when it begins, so a null stem shows that none of the waiting ones
    // was started.
    for (E::EventType id : {E::EventType_SmokePuff, E::EventType_DogPoopCreatureImpact})
        EXPECT_EQ(E::GetBehaviour(id)->GetStem(), nullptr) << id;
}

TEST_F(ovGunBoltImpactsTest, ADogPoopCreatureHitIsTwoGlowsAFlashAndABurst)
{
    ovDogPoopGuyGunProjectile bolt;
    // Fetched before the hit, because the pool has only this one to give.
    auto* burst = Behaviour<ovParticleEmitterBehaviour_DogPoopCreatureImpact>(E::EventType_DogPoopCreatureImpact);
    bolt.CreatureImpactOccur(Hit());
    const auto glows = Glows();
    ASSERT_EQ(glows.size(), 2u);
    for (const auto* glow : glows)
    {
        EXPECT_EQ(glow->m_duration, 0.17f);
        // The size may fall anywhere from 0.3 to 0.5, while the duration is fixed and can be
        // compared exactly.
        EXPECT_GE(glow->m_size, 0.3f);
        EXPECT_LE(glow->m_size, 0.5f);
        EXPECT_EQ(glow->m_stateBlock, ovDogPoopGuyGunProjectile::GetCreatureImpactStateBlock());
    }
    const auto flashes = Flashes();
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->GetDuration(), 0.25f);
    EXPECT_EQ(flashes[0]->GetPosition().z, 6.0f);
    ASSERT_NE(burst->GetStem(), nullptr);
    EXPECT_EQ(burst->GetStem()->GetPosition().y, 5.0f);
    EXPECT_TRUE(Rings().empty());
}

TEST_F(ovGunBoltImpactsTest, ACreamCornOrZuduredWorldHitIsItsCreatureHitAndAPuff)
{
    const struct
    {
        const char* name;
        std::unique_ptr<ovProjectileBase> bolt;
    } cases[] = {{"CreamCorn", std::make_unique<ovCreamCornGuyGunProjectile>()},
                 {"Zudured", std::make_unique<ovZuduredProjectile>()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StopPools();
        StartPools(1);
        // The generator's state is kept so that the world hit can draw the same random numbers as
        // the creature hit. It is read after StartPools and put back after StartPools, so anything
        // drawn while the pools start does not upset the comparison.
        const uint32_t seed = m_random->GetGenerator().GetState();
        c.bolt->CreatureImpactOccur(Hit());
        // Only the counts are kept, since the sparkles and flashes themselves are gone after
        // StopPools.
        const size_t glows = Glows().size();
        const size_t rings = Rings().size();
        const size_t flashes = Flashes().size();
        EXPECT_EQ(E::GetBehaviour(E::EventType_SmokePuff)->GetStem(), nullptr);
        StopPools();
        StartPools(1);
        m_random->Seed(seed);
        auto* puff = Behaviour<ovParticleEmitterBehaviour_SmokePuff>(E::EventType_SmokePuff);
        c.bolt->WorldImpactOccur(Hit());
        EXPECT_EQ(Glows().size(), glows);
        EXPECT_EQ(Rings().size(), rings);
        EXPECT_EQ(Flashes().size(), flashes);
        // Without this, a bolt that showed nothing on either hit would pass all three comparisons
        // with zeros.
        EXPECT_GT(glows + rings, 0u);
        ASSERT_NE(puff->GetStem(), nullptr);
        EXPECT_EQ(puff->GetStem()->GetPosition().y, 5.0f);
    }
}

TEST_F(ovGunBoltImpactsTest, TheCreamCornShockRingsFollowOneAnotherAndShowWithoutTheBurstPool)
{
    // The second round reserves no burst behaviour, and the same glows and rings have to appear as
    // in the first.
    for (int32_t bursts : {1, 0})
    {
        SCOPED_TRACE(bursts);
        StopPools();
        StartPools(bursts);
        ovCreamCornGuyGunProjectile bolt;
        bolt.CreatureImpactOccur(Hit());
        EXPECT_EQ(Glows().size(), 6u);
        auto rings = Rings();
        ASSERT_EQ(rings.size(), 3u);
        // The pool's order says nothing about which ring is which, but the durations do. They lie
        // in bands of 0.2 to 0.4, 0.4 to 0.6 and 0.6 to 0.8 s, which meet only at their ends, so
        // sorting puts each ring at its own index. For i = 1 the base is 0.4 and the upper limit
        // 0.6.
        std::sort(rings.begin(), rings.end(), [](auto* a, auto* b) { return a->m_duration < b->m_duration; });
        for (size_t i = 0; i < 3; ++i)
        {
            const float base = 0.2f * static_cast<float>(i + 1);
            EXPECT_GE(rings[i]->m_duration, base);
            EXPECT_LE(rings[i]->m_duration, base + 0.2f);
            EXPECT_EQ(rings[i]->m_stateBlock, ovCreamCornGuyGunProjectile::GetRingImpactStateBlock());
            EXPECT_EQ(rings[i]->m_textureRepeat, 10.0f);
            EXPECT_EQ(rings[i]->m_secondColour, 0xFFFFFFFFu);
        }
        for (const auto* glow : Glows())
            EXPECT_EQ(glow->m_stateBlock, ovCreamCornGuyGunProjectile::GetCircleImpactStateBlock());
        auto* burst = E::GetBehaviour(E::EventType_CreamCornCreatureImpact);
        if (bursts == 0)
        {
            EXPECT_EQ(burst, nullptr);
        }
    }
}

TEST_F(ovGunBoltImpactsTest, TheFourBehavioursStartWithTheirSettings)
{
    const ovImpactEffectBase::ImpactEvent hit = Hit();
    ovDogPoopGuyGunProjectile dogPoop;
    ovCreamCornGuyGunProjectile creamCorn;
    ovEnthoranProjectile enthoran;
    // All three are fetched while still waiting in their pools; the hits below begin them.
    auto* dog = E::GetBehaviour(E::EventType_DogPoopCreatureImpact);
    auto* corn = E::GetBehaviour(E::EventType_CreamCornCreatureImpact);
    auto* gloop = E::GetBehaviour(E::EventType_EnthoranImpactGloopOne);
    dogPoop.CreatureImpactOccur(hit);
    creamCorn.CreatureImpactOccur(hit);
    enthoran.CreatureImpactOccur(hit);
    // The trail behaviour begins with the flight and not with a hit, so the Enthoran bolt has to
    // be launched before GetTrailBehaviour has anything to return.
    Launch(enthoran);
    auto* trail = enthoran.GetTrailBehaviour();
    // The rows give particles per second and seconds of life, while the stem stores the inverse of
    // each. For DogPoop, 600 a second becomes an interval of 1/600 s and a life of 0.5 s an age
    // rate of 2.
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour* behaviour;
        float rate, life, radius, delta;
        spColor colour;
        spxParticleEmitterBase::ColorFunction function;
    } cases[] = {
        {"DogPoop", dog, 600.0f, 0.5f, 0.17f, -0.17f, spColor(1, 1, 1, 1),
         ovParticleColorFunction_FadeToBlackUpsideDownParabola},
        {"CreamCorn", corn, 600.0f, 0.5f, 0.07f, -0.01f, spColor(1, 1, 1, 1),
         ovParticleColorFunction_FadeToBlackUpsideDownParabola},
        {"Gloop", gloop, 3000.0f, 0.8f, 0.25f, 0.15f, spColor(1, 1, 1, 0.5f), ovParticleColorFunction_FadeAlpha},
        {"EnthoranTrail", trail, 150.0f, 1.4f, 0.15f, 0.15f, spColor(1, 1, 1, 0.4f),
         ovParticleColorFunction_FadeComplementParabola},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.behaviour, nullptr);
        ASSERT_NE(c.behaviour->GetStem(), nullptr);
        const ovParticleEmitterStem& stem = *c.behaviour->GetStem();
        EXPECT_FLOAT_EQ(stem.GetReleaseInterval(), 1.0f / c.rate);
        EXPECT_FLOAT_EQ(stem.GetAgeRate(), 1.0f / c.life);
        EXPECT_FLOAT_EQ(stem.GetRadius(), c.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), c.delta);
        // Only the alpha of the colour is compared; it is what sets the gloop (0.5) and the trail
        // (0.4) apart from the two bursts (1).
        EXPECT_EQ(stem.GetColor().a, c.colour.a);
        EXPECT_EQ(stem.GetColorFunction(), c.function);
        EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        // Holds for the trail too, because the bolt has not been updated since its launch and no
        // drift has been worked out yet.
        EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
    }
    EXPECT_EQ(static_cast<ovParticleEmitterBehaviour_EnthoranTrail*>(trail)->m_velocityFactor, -0.2f);
    // The normal comes from the impact event, whose z is 1.
    EXPECT_EQ(static_cast<ovParticleEmitterBehaviour_EnthoranImpactGloopOne*>(gloop)->m_normal.z, 1.0f);
    // Both bursts still have their full two frames, as no behaviour has been updated since the
    // hits.
    EXPECT_EQ(static_cast<ovParticleEmitterBehaviour_DogPoopCreatureImpact*>(dog)->m_framesLeft, 2);
    EXPECT_EQ(static_cast<ovParticleEmitterBehaviour_CreamCornCreatureImpact*>(corn)->m_framesLeft, 2);
    // Only the Enthoran bolt was launched, so it is the only one with a trail to give back before
    // the pools go down.
    enthoran.Cleanup();
}

} // namespace enemygunboltstest
