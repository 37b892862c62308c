// The super cannon's explosion by level: the rocket explosion's fragments, sparks, fading smoke ring,
// shake and lights; the laser impact on the ground below the hit; nothing at other levels.
#include "game/enemyweapons/OV_MechSuperCannonImpactEffect.h"

#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_OneViewGame.h"
#include "tests/game/support/OV_RecordedBehaviourPools.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/effects/OV_MechBossWeaponEffects.h"
#include "game/effects/OV_SmallPlasmaExplosionStreakyGlow.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BouncingSparkBehaviours.h"
#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/extras/effects/SP_EffectManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace supercannonimpacttest
{

using E = ovGraphicsEventsManager;
using Impact = ovMechSuperCannonImpactEffect;

constexpr float c_step = 1.0f / 30.0f;

// Builds a hit on level ground, with the normal straight up. The level picks the explosion: 0 for
// the rocket, 1 for the laser, and nothing for other values.
ovImpactEffectBase::ImpactEvent Event(int32_t level, const mlVector3D& position)
{
    ovImpactEffectBase::ImpactEvent event;
    event.m_position = position;
    event.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
    event.m_level = level;
    return event;
}

// Runs the impact against real pools, a flat ground and one camera view. Impact::Occur is static
// and returns nothing here, so the tests judge it by what it leaves behind: active scheduled
// objects, started emitter behaviours, shakes and lights.
class ovMechSuperCannonImpactEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ovGame::SetStepTime(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        // The ground surface is at z = 0, which is where the laser test expects its explosion.
        plCollisionScene::RegisterDatabase(new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground")));
        static const ovEmitterStemDistribution c_stems[] = {{500, 16, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // The game's table is copied first, so that three of its rows can be swapped for recording
        // ones without touching the game's own.
        for (int32_t i = 0; i < E::c_eventTypeCount; ++i)
            m_table[i] = E::GetGameTable()[i];
        ovTest::RecordRow<ovParticleEmitterBehaviour_CircleSmokeFadeIn>(m_table, E::EventType_CircleSmokeFadeIn, 2);
        ovTest::RecordRow<ovParticleEmitterBehaviour_MechSuperCannonSparks>(m_table, E::EventType_MechSuperCannonSparks,
                                                                           2);
        ovTest::RecordRow<ovParticleEmitterBehaviour_SuperCannonEjectionTrail>(
            m_table, E::EventType_SuperCannonEjectionTrail, 10);
        // This has to come after the rows are replaced, so the manager starts with the recording
        // ones. The table is a member and stays alive until after Shutdown.
        E::Startup(m_table);
        MakeArchive(10);
        m_game = std::make_unique<ovTest::OneViewGame>();
        // The camera's place sets the direction of the shake, and the rocket test repeats these
        // numbers.
        m_game->Camera().SetPosition(mlVector3D(0.0f, 30.0f, 40.0f));
        m_lighting = std::make_unique<ovDynamicLightingControl>();
        // The lighting control has to exist before this call; the light test repeats the same pair
        // in the same order.
        ovInitialiseDynamicLighting_PhaseOne();
    }
    void TearDown() override
    {
        m_lighting.reset();
        m_game.reset();
        m_archive.reset();
        E::Shutdown();
        // The recorded pools are global, so they are emptied once the manager is gone; otherwise
        // the next test would find this one's behaviours.
        ovTest::g_recordedPools.clear();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
    }

    void MakeArchive(int32_t fragments)
    {
        // The old archive goes first. With the assignment alone, the new one would be built while
        // the old one still existed.
        m_archive.reset();
        // Tests address the sets by row: 0 holds the fragments, 1 the streaky glow and 2 the
        // sphere flash. Only the number of fragments varies.
        const ovScheduledObjectDistribution table[] = {
            {&ovSuperCannonEjection::CreationMethod, "ovSuperCannonEjection", fragments},
            {&ovSmallPlasmaExplosionStreakyGlow::CreationMethod, "ovSmallPlasmaExplosionStreakyGlow", 2},
            {&ovGlowingSphereFlash::CreationMethod, "ovGlowingSphereFlash", 2}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 3);
    }
    int Active(int set) const { return m_archive->GetSet(set).m_activeCount; }
    ovShakeScript& Shake() { return *m_game->GetView(0)->GetShakeScript(); }
    static ovMultiPointLightSourceBehaviour* Light(int domain) { return ovMultiPointLightSourceBehaviour::GetInstance(domain, 1); }
    // Returns null when nothing in the set is active, so check the count first. The cast is
    // unchecked: T has to be the class in that row of the table.
    template <typename T>
    T* FirstActive(int set) const
    {
        for (ovScheduledObject* object : m_archive->GetSet(set).m_objects)
            if (object->IsActive())
                return static_cast<T*>(object);
        return nullptr;
    }

    E::TableRow m_table[E::c_eventTypeCount];
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovTest::OneViewGame> m_game;
    std::unique_ptr<ovDynamicLightingControl> m_lighting;
};

TEST_F(ovMechSuperCannonImpactEffectTest, ARocketExplosionThrowsSevenFragmentsWhenSevenAreFree)
{
    struct Case
    {
        int32_t pool;
        int thrown;
    };
    // The number thrown is the smaller of seven and what the pool holds: a pool of 10 keeps three
    // back, one of 7 is used up, and one of 4 gives four fragments without failing.
    for (const Case c : {Case{10, 7}, Case{7, 7}, Case{4, 4}})
    {
        // A new archive for each case, so fragments of the case before are not counted.
        MakeArchive(c.pool);
        Impact::Occur(Event(0, mlVector3D(2.0f, 3.0f, 1.0f)));
        ASSERT_EQ(Active(0), c.thrown) << c.pool;
        for (ovScheduledObject* object : m_archive->GetSet(0).m_objects)
        {
            if (!object->IsActive())
                continue;
            auto* fragment = static_cast<ovSuperCannonEjection*>(object);
            // Up at 5, plus 3 to 8.5 along the jittered normal.
            const mlVector3D along = fragment->GetFigure().GetBody().GetVelocity() - mlVector3D(0.0f, 0.0f, 5.0f);
            // With the fixed upward 5 taken off, what remains is the random part, and its length
            // is the speed along the normal.
            EXPECT_GE(along.Magnitude(), 3.0f - 1e-3f);
            EXPECT_LE(along.Magnitude(), 8.5f + 1e-3f);
            // However the normal is jittered, a fragment never heads below the horizontal here, so
            // its full upward speed stays above 5.
            EXPECT_GT(along.z, 0.0f);
        }
    }
}

TEST_F(ovMechSuperCannonImpactEffectTest, ARocketExplosionStartsItsPiecesTheRingInvisible)
{
    const mlVector3D p(2.0f, 3.0f, 1.0f);
    Impact::Occur(Event(0, p));
    EXPECT_EQ(Active(1), 1);
    EXPECT_EQ(Active(2), 1);
    // A rocket explosion stays at the height of the hit, here z = 1, and is not moved down to the
    // ground as the laser one is.
    EXPECT_EQ(FirstActive<ovSmallPlasmaExplosionStreakyGlow>(1)->GetCentre().z, p.z);
    EXPECT_EQ(ovTest::StartedBehaviours(E::EventType_MechSuperCannonSparks).size(), 1u);
    const auto rings = ovTest::StartedBehaviours(E::EventType_CircleSmokeFadeIn);
    ASSERT_EQ(rings.size(), 1u);
    auto* ring = static_cast<ovParticleEmitterBehaviour_CircleSmokeFadeIn*>(rings[0]);
    // No time has passed since the ring started, so it has to be fully clear and its fade still at
    // zero.
    EXPECT_EQ(ring->GetStem()->GetColor().a, 0.0f);
    EXPECT_EQ(ring->m_elapsed, 0.0f);

    // The shake pushes 3 along the way from the blast to the camera.
    ASSERT_EQ(Shake().GetShakeCount(), 1);
    // The way to the camera is (-2, 27, 39), about 47.5 long, so the expected shake is about
    // (-0.13, 1.71, 2.46).
    mlVector3D away = mlVector3D(0.0f, 30.0f, 40.0f) - p;
    away.Normalise();
    const mlVector3D shake = Shake().GetAmplitude(0);
    EXPECT_NEAR(shake.x, 3.0f * away.x, 1e-4f);
    EXPECT_NEAR(shake.y, 3.0f * away.y, 1e-4f);
    EXPECT_NEAR(shake.z, 3.0f * away.z, 1e-4f);
}

TEST_F(ovMechSuperCannonImpactEffectTest, ALaserImpactHappensOnTheGroundBelowTheHit)
{
    Impact::Occur(Event(1, mlVector3D(4.0f, -2.0f, 6.0f)));
    // A laser impact throws no fragments, though ten are free.
    EXPECT_EQ(Active(0), 0);
    ASSERT_EQ(Active(1), 1);
    const mlVector3D& centre = FirstActive<ovSmallPlasmaExplosionStreakyGlow>(1)->GetCentre();
    // The hit at z = 6 is dropped straight down: x and y are kept and only the height changes.
    EXPECT_FLOAT_EQ(centre.x, 4.0f);
    EXPECT_FLOAT_EQ(centre.y, -2.0f);
    EXPECT_FLOAT_EQ(centre.z, 0.0f);
    EXPECT_FLOAT_EQ(FirstActive<ovSmallPlasmaExplosionStreakyGlow>(1)->GetLength(), 10.0f);
    EXPECT_EQ(Shake().GetShakeCount(), 1);
    // The light's place is read only after the control's update, and it has to be on the ground as
    // well.
    m_lighting->Update();
    EXPECT_FLOAT_EQ(Light(ovDynamicLightingDomain_Background)->GetPosition().z, 0.0f);
}

TEST_F(ovMechSuperCannonImpactEffectTest, OtherLevelsShowNothing)
{
    // One level below the valid range, one just past it and one far outside. Nothing is reset
    // between them, so a piece started by one level would still be seen in the next.
    for (int32_t level : {-1, 2, 7})
    {
        Impact::Occur(Event(level, mlVector3D(1.0f, 1.0f, 1.0f)));
        for (int set = 0; set < 3; ++set)
            EXPECT_EQ(Active(set), 0) << level;
        EXPECT_EQ(Shake().GetShakeCount(), 0);
        EXPECT_FALSE(Light(ovDynamicLightingDomain_Background)->AnyLive());
        EXPECT_TRUE(ovTest::StartedBehaviours(E::EventType_CircleSmokeFadeIn).empty());
        EXPECT_TRUE(ovTest::StartedBehaviours(E::EventType_MechSuperCannonSparks).empty());
    }
}

TEST_F(ovMechSuperCannonImpactEffectTest, TheLightsAreBrighterForALaserImpact)
{
    struct Case
    {
        bool laser;
        float background;
    };
    for (const Case c : {Case{false, 0.25f}, Case{true, 0.45f}})
    {
        // A new control for each case keeps the rocket's light from still being live when the
        // laser's is measured.
        m_lighting = std::make_unique<ovDynamicLightingControl>();
        ovInitialiseDynamicLighting_PhaseOne();
        // Called directly, without Occur, so that only the laser flag differs between the two
        // cases.
        Impact::DynamicLight(mlVector3D(1.0f, 2.0f, 3.0f), c.laser);
        m_lighting->Update();
        ovMultiPointLightSourceBehaviour* background = Light(ovDynamicLightingDomain_Background);
        ovMultiPointLightSourceBehaviour* creatures = Light(ovDynamicLightingDomain_Creatures);
        ASSERT_TRUE(background->AnyLive());
        ASSERT_TRUE(creatures->AnyLive());
        // Only the background light changes with the flag, from 0.25 to 0.45; the creatures' light
        // stays at 0.35 in both cases.
        EXPECT_FLOAT_EQ(background->GetColor().r, c.background) << c.laser;
        EXPECT_FLOAT_EQ(background->GetColor().a, 2.0f);
        EXPECT_FLOAT_EQ(creatures->GetColor().r, 0.35f);
        EXPECT_FLOAT_EQ(background->GetRadius(), 10.0f);
    }
}

} // namespace supercannonimpacttest
