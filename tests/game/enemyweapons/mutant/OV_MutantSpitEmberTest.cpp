// The spit ember: thrown at 5 ÷ mass along its fire direction (the mass from its record) and then
// falling, its trail following it and let go at clean-up; world and creature hits bursting into one
// sub-explosion 0.1 above the contact, none without a free one; the sub-explosion's flash and ten
// twirls past 0.4 s and its end; the glow's streaks growing from 0 and its alpha 0 exactly at 1 s.
#include "tests/game/enemyweapons/mutant/OV_MutantSpitFixture.h"

#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/particles/behaviours/OV_SpitExplosionBehaviours.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "support/ML_Quaternion.h"

namespace mutantspitembertest
{

// Compares axis by axis, so each component may be off by the tolerance on its own.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ovMutantSpitEmberTest : public ovTest::MutantSpitFixture
{
protected:
    // The rotation carries +x onto the direction, since an ember is fired along its local x axis.
    // Normalising works on a copy, so callers may pass a vector of any length but zero.
    static mlQuaternion Facing(const mlVector3D& direction)
    {
        mlVector3D d = direction;
        d.Normalise();
        return mlQuaternionFromVectorRotation(mlVectorX, d);
    }
    // Only the contact position is filled in; the event's other fields keep whatever its default
    // construction gives them.
    static ovImpactEffectBase::ImpactEvent At(const mlVector3D& position)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = position;
        return event;
    }
};

TEST_F(ovMutantSpitEmberTest, ThrownAtFiveOverItsMassAlongTheFireDirectionThenFalling)
{
    // Scaled to unit length, so that its dot product with the launch velocity below is the speed
    // along it.
    const mlVector3D direction = mlVector3D(1.0f, 0.0f, 1.0f) * (1.0f / std::sqrt(2.0f));
    for (float mass : {1.0f, 2.0f})
    {
        ovMutantSpitEmberProjectile ember;
        std::unique_ptr<ovWeaponProjectileStaticData> record(ember.GetStaticDataStruct());
        ASSERT_NE(record->m_logic, nullptr);
        // The mass has to be in the record before ConstructFromStaticData reads it. Mass 2 must
        // then launch at 5 / 2 = 2.5.
        static_cast<ovPhysicsProjectileLogicStaticData*>(record->m_logic)->m_mass = mass;
        ember.ConstructFromStaticData(record.get());
        ember.Setup(nullptr, mlVector3D(0.0f, 0.0f, 1.0f), Facing(direction));
        const plPhysicsDynamicBody& body = ember.GetPhysicalLogic()->GetBody();
        const mlVector3D launch = body.GetVelocity();
        EXPECT_NEAR(launch.Magnitude(), 5.0f / mass, 1e-3f);
        // The cosine of the angle between launch and direction must exceed 0.999, which is within
        // about 2.6 degrees.
        EXPECT_GT(launch * direction, 0.999f * launch.Magnitude());
        ExpectNear(ember.GetPosition(), mlVector3D(0.0f, 0.0f, 1.0f));
        ember.Update(c_step);
        // The body is held by reference and so shows the new velocity, while launch is a copy from
        // before the step. Gravity changes z alone.
        ExpectNear(body.GetVelocity(), launch - mlVector3D(0.0f, 0.0f, 9.8f * c_step));
        EXPECT_GT(ember.GetPosition().x, 0.0f);
        ember.Cleanup();
    }
}

TEST_F(ovMutantSpitEmberTest, TheTrailFollowsTheEmberAndIsLetGoAtCleanup)
{
    ovMutantSpitEmberProjectile ember;
    ember.Setup(nullptr, mlVector3D(1.0f, 1.0f, 1.0f), Facing(mlVectorZ));
    ASSERT_NE(ember.GetTrail(), nullptr);
    // Fetched while the trail is still held: GetTrail() is null after the clean-up, but the stem's
    // state is checked then too.
    ovParticleEmitterStem* stem = ember.GetTrail()->GetStem();
    for (int i = 0; i < 3; ++i)
    {
        stem->Update();
        ember.Update(c_step);
    }
    EXPECT_GT(stem->GetReleaseVelocity().z, 0.0f);
    ember.Cleanup();
    EXPECT_EQ(ember.GetTrail(), nullptr);
    // Letting go must also switch the release off and zero its velocity, so that none of this
    // ember's motion stays on the stem.
    EXPECT_FALSE(stem->IsReleaseEnabled());
    EXPECT_EQ(stem->GetReleaseVelocity().Magnitude(), 0.0f);
}

TEST_F(ovMutantSpitEmberTest, WorldAndCreatureHitsBurstOneTenthAboveTheContactNoneFromAnEmptyPool)
{
    ovMutantSpitEmberProjectile ember;
    ember.Setup(nullptr, mlVector3DZero, Facing(mlVectorZ));
    ember.WorldImpactOccur(At(mlVector3D(1.0f, 2.0f, 3.0f)));
    // Must hold before going on, because FirstActive returns null for an idle pool and its result
    // is dereferenced.
    ASSERT_EQ(Active(Pool_SubExplosion), 1);
    ExpectNear(FirstActive<ovMutantSubEmberProjectileExplosion>(Pool_SubExplosion)->GetPosition(),
               mlVector3D(1.0f, 2.0f, 3.1f));
    EXPECT_EQ(Active(Pool_SubGlow), 1);
    ember.CreatureImpactOccur(At(mlVector3D(-1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Active(Pool_SubExplosion), 2);
    // Drains the pool: each object begun stops being free, until the search returns null. Two of
    // the 20 are already active, which leaves 18 to begin.
    while (ovScheduledObjectArchive_FindFreeObject<ovMutantSubEmberProjectileExplosion>() != nullptr)
        ovScheduledObjectArchive_FindFreeObject<ovMutantSubEmberProjectileExplosion>()->Begin(mlVector3DZero);
    // Counted after the draining, which may itself start glows; the refused hit must then add
    // neither explosion nor glow.
    const int glows = Active(Pool_SubGlow);
    ember.WorldImpactOccur(At(mlVector3DZero));
    EXPECT_EQ(Active(Pool_SubExplosion), 20);
    EXPECT_EQ(Active(Pool_SubGlow), glows);
}

TEST_F(ovMutantSpitEmberTest, TheSubExplosionFlashesAndTwirlsPastFourTenthsAndEnds)
{
    auto* explosion = ovScheduledObjectArchive_FindFreeObject<ovMutantSubEmberProjectileExplosion>();
    ASSERT_NE(explosion, nullptr);
    explosion->Begin(mlVector3D(0.0f, 0.0f, 2.0f));
    int steps = 0;
    // The cap of 30 keeps an explosion that never ends from hanging the test.
    while (explosion->IsActive() && steps < 30)
    {
        // Checked before each update, so the twirls can only come from the update that ends the
        // explosion.
        EXPECT_EQ(Active(Pool_Twirl), 0);
        explosion->Update();
        ++steps;
    }
    EXPECT_GE(steps, 12);
    EXPECT_LE(steps, 13);
    EXPECT_EQ(Active(Pool_Twirl), 10);
    ASSERT_NE(explosion->GetFlash().GetSprite(), nullptr);
    EXPECT_TRUE(m_sprites->IsLent(m_sprites->IndexOf(explosion->GetFlash().GetSprite())));
}

TEST_F(ovMutantSpitEmberTest, TheGlowsStreaksStartAtZeroAndItsAlphaIsZeroExactlyAtOneSecond)
{
    // A quarter is exact in binary, so four steps add up to exactly 1 and the alpha can be
    // compared with 0 without a tolerance.
    ovGame::SetStepTime(0.25f);
    ovMutantSpitSubExplosionStreakyGlow glow;
    glow.Begin(mlVector3DZero);
    EXPECT_EQ(glow.GetLengthMinimum(), 0.0f);
    EXPECT_EQ(glow.GetLengthMaximum(), 0.0f);
    EXPECT_EQ(glow.GetStreakCount(), 128);
    EXPECT_FLOAT_EQ(glow.GetWidth(), 0.06f);
    glow.Update();
    EXPECT_GT(glow.GetLengthMaximum(), glow.GetLengthMinimum());
    for (int i = 0; i < 3; ++i)
        glow.Update();
    // This is the fourth update, at an age of exactly 1 s: the glow is invisible but still active,
    // and only the fifth update, past 1 s, ends it.
    EXPECT_TRUE(glow.IsActive());
    EXPECT_EQ(glow.GetColour().a, 0.0f);
    EXPECT_FLOAT_EQ(glow.GetLengthMaximum(), 1.5f);
    glow.Update();
    EXPECT_FALSE(glow.IsActive());
}

} // namespace mutantspitembertest
