// The Mutant's eye ray: the beam growing as 30 T² into empty space, cut where it meets the floor, its
// streaky glow every third step, the eye flash once past 0.1 s, the burn marks swept along the floor,
// the end of the shot past 2.5 s and what its clean-up lets go, its two sounds and the box scaled to the
// beam, a step behind it.
#include "tests/game/enemyweapons/mutant/OV_MutantEyeRayFixture.h"

#include "game/enemyweapons/mutant/OV_MutantEyeRayVisual.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/behaviours/OV_EyeBeamImpactBehaviours.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"

#include <cmath>

namespace mutanteyerayprojectiletest
{

using Ray = ovMutantEyeRayProjectile;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ovMutantEyeRayProjectileTest : public ovTest::MutantEyeRayFixture
{
protected:
    // The looping slots playing the beam's hum.
    static std::vector<const ovLoopingSoundPlayer::loopingSoundParams*> Hums()
    {
        std::vector<const ovLoopingSoundPlayer::loopingSoundParams*> slots;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            if (slot.inUse && slot.node->GetSoundID() == ovSoundList::Mutant_Laser)
                slots.push_back(&slot);
        }
        return slots;
    }
    static int Zaps()
    {
        int count = 0;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
        {
            const ovSoundNode& node = ovOneShotSoundPlayer::Node(i);
            count += node.GetState() != 0 && node.GetSoundID() == ovSoundList::Mutant_Laser_Attack ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ovMutantEyeRayProjectileTest, IntoEmptySpaceTheBeamGrowsToThirtyInASecondAndBurnsNothing)
{
    const mlVector3D eye(0.0f, 0.0f, 5.0f);
    Aim(eye, mlVector3D(1.0f, 0.0f, 1.0f));
    Ray& ray = Fire();
    const mlVector3D d = spSceneUtil::GetWorldSpaceOrientation(&m_eye).TransformVector(mlVectorX);
    EXPECT_NEAR(d.x, d.z, 0.01f);
    EXPECT_EQ(ray.GetGlowCountdown(), 3);
    ExpectNear(ray.GetEndPoint(), eye);
    ASSERT_NE(ray.GetImpactSparks(), nullptr);
    ASSERT_NE(ray.GetImpactRings(), nullptr);
    for (int step = 1; step <= 45; ++step)
    {
        ASSERT_TRUE(ray.Update(c_step)) << step;
        // A streaky glow at impact steps 3, 6, 9, ..., at the beam's free end.
        EXPECT_EQ(ActiveGlows(), step / 3) << step;
        const float t = ray.GetTime();
        ExpectNear(ray.GetEndPoint(), eye + d * Ray::BeamLength(t));
        ExpectNear(ray.GetEndNormal(), -d, 1e-5f);
        if (step == 15)
            ExpectNear(ray.GetEndPoint(), eye + d * 7.5f);
        if (step >= 31)
            ExpectNear(ray.GetEndPoint(), eye + d * 30.0f);
        // The sparks and rings follow the end; they spray up and back along the beam.
        ExpectNear(ray.GetImpactSparks()->m_objectPosition, ray.GetEndPoint());
        ExpectNear(ray.GetImpactSparks()->m_sparkVelocity, mlVectorZ * 5.0f - d * 5.0f, 1e-4f);
        ExpectNear(ray.GetImpactRings()->m_ringVelocity, -d, 1e-5f);
        ExpectNear(ray.GetRayVisual()->GetEndPoint(), ray.GetEndPoint());
        EXPECT_NEAR(ray.GetRayVisual()->GetLength(), Ray::BeamLength(t), 3e-3f);
    }
    EXPECT_TRUE(m_burns.m_marks.empty());
    EXPECT_FALSE(ray.HasLastBurn());
    ray.Cleanup();
}

TEST_F(ovMutantEyeRayProjectileTest, TheEyeFlashStartsOnceAtTheFirstStepPastATenthOfASecond)
{
    for (bool free : {true, false})
    {
        SCOPED_TRACE(free);
        m_archive->EndAll();
        // Every flash of the pool already busy when none is free.
        if (!free)
            while (auto* busy = ovScheduledObjectArchive_FindFreeObject<ovMutantEyeRayFlareFlash>())
                busy->Begin(mlVector3DZero, mlVectorX, nullptr);
        const int before = ActiveFlashes();
        Aim(mlVector3D(0.0f, 0.0f, 5.0f), mlVectorX);
        Ray& ray = Fire();
        for (int step = 1; step <= 10; ++step)
        {
            ASSERT_TRUE(ray.Update(c_step));
            const bool past = ray.GetTime() > Ray::c_flashTime;
            EXPECT_EQ(ray.IsFlashStarted(), past) << step;
            EXPECT_EQ(ActiveFlashes(), before + (past && free ? 1 : 0)) << step;
        }
        ray.Cleanup();
    }
}

TEST_F(ovMutantEyeRayProjectileTest, SweepingTheFloorLaysAMarkEveryFifteenHundredthsBetweenEndPoints)
{
    // The eye 5 up, looking down at 45° and turning about z: the end point sweeps a circle of radius 5.
    const mlVector3D eye(0.0f, 0.0f, 5.0f);
    auto aimAt = [&](float angle)
    { Aim(eye, mlVector3D(std::cos(angle), std::sin(angle), 0.0f) * 5.0f - mlVectorZ * 5.0f); };
    aimAt(0.0f);
    Ray& ray = Fire();
    // Until the beam reaches the floor (7.07 long) nothing burns.
    size_t marks = 0;
    mlVector3D last;
    bool hitBefore = false;
    float angle = 0.0f;
    for (int step = 1; step <= 40; ++step)
    {
        angle += 0.1f;
        aimAt(angle);
        ASSERT_TRUE(ray.Update(c_step));
        const bool hit = ray.GetTime() > std::sqrt(std::sqrt(50.0f) / 30.0f) + 0.001f;
        if (std::fabs(ray.GetTime() - std::sqrt(std::sqrt(50.0f) / 30.0f)) < 0.002f)
            continue; // at the floor's very edge: either
        EXPECT_EQ(ray.HasLastBurn(), hit) << step;
        if (!hit)
        {
            EXPECT_EQ(m_burns.m_marks.size(), 0u) << step;
            continue;
        }
        const mlVector3D end = ray.GetEndPoint();
        EXPECT_NEAR(end.z, 0.0f, 1e-4f);
        ExpectNear(ray.GetEndNormal(), mlVectorZ, 1e-6f);
        const size_t laid = m_burns.m_marks.size() - marks;
        if (!hitBefore)
        {
            // The first hit: one mark at the end point itself.
            ASSERT_EQ(laid, 1u) << step;
            ExpectNear(m_burns.m_marks.back().m_position, end, 1e-5f);
        }
        else
        {
            const size_t n = static_cast<size_t>((end - last).Magnitude() / 0.15f);
            ASSERT_EQ(laid, n < 1 ? 1u : n) << step;
            for (size_t i = 1; i <= laid; ++i)
            {
                const mlVector3D expected =
                    last + (end - last) * (static_cast<float>(i) / static_cast<float>(laid)) + mlVectorZ * 0.01f;
                ExpectNear(m_burns.m_marks[marks + i - 1].m_position, expected, 1e-4f);
            }
        }
        for (size_t i = marks; i < m_burns.m_marks.size(); ++i)
        {
            EXPECT_EQ(m_burns.m_marks[i].m_size, 0.2f);
            ExpectNear(m_burns.m_marks[i].m_normal, mlVectorZ, 1e-6f);
        }
        marks = m_burns.m_marks.size();
        last = end;
        hitBefore = true;
    }
    EXPECT_GT(marks, 40u);
    // A changed normal: one mark at the end point, none between.
    m_floor->m_normal = mlVector3D(0.0f, 0.1f, 1.0f);
    m_floor->m_normal.Normalise();
    ASSERT_TRUE(ray.Update(c_step));
    ASSERT_EQ(m_burns.m_marks.size(), marks + 1);
    ExpectNear(m_burns.m_marks.back().m_position, ray.GetEndPoint(), 1e-5f);
    ExpectNear(m_burns.m_marks.back().m_normal, m_floor->m_normal, 1e-5f);
    ray.Cleanup();
}

TEST_F(ovMutantEyeRayProjectileTest, TheShotEndsAtTheFirstStepPastTwoAndAHalfSecondsAndCleansUp)
{
    ovDynamicLightingControl lighting;
    ovInitialiseDynamicLighting_PhaseOne();
    Aim(mlVector3D(0.0f, 0.0f, 5.0f), mlVector3D(1.0f, 0.0f, -1.0f));
    Ray& ray = Fire();
    // The lights held in their domains while the ray lives.
    auto held = [&]
    {
        int count = 0;
        for (int domain = 0; domain < c_ovDynamicLightingDomainCount; ++domain)
        {
            for (int i = 0; i < Ray::c_beamLightCount; ++i)
                count += ray.GetBeamLight(i).GetIdentifier(domain) != -1 ? 1 : 0;
            count += ray.GetEndLight().GetIdentifier(domain) != -1 ? 1 : 0;
            count += ray.GetAmbientLight().GetIdentifier(domain) != -1 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(held(), Ray::c_beamLightCount);
    ovParticleEmitterStem* sparks = ray.GetImpactSparks()->GetStem();
    ovParticleEmitterStem* rings = ray.GetImpactRings()->GetStem();
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(rings, nullptr);
    float previous = 0.0f;
    int steps = 0;
    while (ray.Update(c_step))
    {
        previous = ray.GetTime();
        ASSERT_LT(++steps, 100);
    }
    EXPECT_LE(previous, Ray::c_life);
    EXPECT_GT(ray.GetTime(), Ray::c_life);
    EXPECT_TRUE(sparks->IsReleaseEnabled());
    ray.Cleanup();
    EXPECT_EQ(ray.GetState(), ovProjectileState_Free);
    EXPECT_EQ(ray.GetImpactSparks(), nullptr);
    EXPECT_EQ(ray.GetImpactRings(), nullptr);
    for (ovParticleEmitterStem* stem : {sparks, rings})
    {
        EXPECT_FALSE(stem->IsReleaseEnabled());
        ExpectNear(stem->GetReleaseVelocity(), mlVector3DZero, 0.0f);
    }
    // The lens flare's sprite goes back to the pool with the beam, and every light goes at once.
    EXPECT_EQ(ray.GetLensFlare().GetSprite(), nullptr);
    EXPECT_EQ(held(), 0);
    ovMainPointLightSourceBehaviour_Ambient = 3;
}

TEST_F(ovMutantEyeRayProjectileTest, TheHumLoopsFollowsAndStopsAndTheZapPlaysOnce)
{
    const mlVector3D eye(3.0f, 4.0f, 5.0f);
    Aim(eye, mlVectorX);
    EXPECT_TRUE(Hums().empty());
    Ray& ray = Fire();
    ASSERT_EQ(Hums().size(), 1u);
    EXPECT_NE(ray.GetLoopingVoice(), 0u);
    ExpectNear(Hums()[0]->node->GetPosition(), eye);
    EXPECT_EQ(Zaps(), 1);
    // The hum follows the eye.
    const mlVector3D moved(-2.0f, 1.0f, 6.0f);
    m_eye.SetPosition(moved);
    ASSERT_TRUE(ray.Update(c_step));
    ASSERT_EQ(Hums().size(), 1u);
    ExpectNear(Hums()[0]->node->GetPosition(), moved);
    ray.Cleanup();
    EXPECT_TRUE(Hums().empty());
    EXPECT_EQ(ray.GetLoopingVoice(), 0u);
    EXPECT_EQ(Zaps(), 1);
}

TEST_F(ovMutantEyeRayProjectileTest, AMissingSoundPlayerIsFatal)
{
    Aim(mlVector3D(0.0f, 0.0f, 5.0f), mlVectorX);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLoopingSoundPlayer::s_instance = nullptr;
            Fire();
        },
        "ovLoopingSoundPlayer not instantiated!!\n");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            Fire();
        },
        "ovOneShotSoundPlayer not instantiated!\n");
}

TEST_F(ovMutantEyeRayProjectileTest, TheBoxLiesAlongTheBeamScaledToItsLength)
{
    Ray ray;
    plxCollisionNode* node = ray.GetCollisionNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTypeName(), ovCollisionEntity::c_strAlienWeaponNoWorldCollision);
    EXPECT_TRUE(node->IsDisabled());
    const mlVector3D eye(1.0f, 2.0f, 30.0f);
    Aim(eye, mlVectorY);
    Ray& shot = Fire();
    node = shot.GetCollisionNode();
    ExpectNear(shot.GetCollisionOffset(), mlVector3D(0.0f, 0.0f, 0.01f), 1e-6f);
    // At the start the box has no length: it touches nothing.
    shot.UpdateCollisionPositionAndOrientation();
    EXPECT_EQ(node->GetScale(), 0.0f);
    // The box is placed in the base's step, before the beam grows: it has the last step's length.
    float previous = 0.0f;
    for (int step = 1; step <= 40; ++step)
    {
        ASSERT_TRUE(shot.Update(c_step));
        EXPECT_NEAR(node->GetScale(), Ray::BeamLength(previous) / 30.0f, 5e-4f) << step;
        previous = shot.GetTime();
        // The box node's own lift, turned with the eye.
        ExpectNear(node->GetPosition(), eye + shot.GetCollisionOffset(), 1e-5f);
        ExpectNear(node->GetOrientation().TransformVector(mlVectorX), mlVectorY, 1e-3f);
    }
    shot.Cleanup();
}

} // namespace mutanteyerayprojectiletest
