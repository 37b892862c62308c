// The smokey grenade: thrown at 10 a second, bouncing at 0.75 with a puff for its first two seconds and
// bursting at the first contact after them or on a creature at once; its trail (when one is free) takes
// a quarter of its velocity only over a clock that moved; one free sprite goes to the burst flash.
#include "game/enemyweapons/OV_SmokeyGrenadeProjectile.h"

#include "tests/game/enemyweapons/OV_EnemyBoltFixture.h"

#include "game/effects/OV_Sprite.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/particles/behaviours/OV_SmokeyGrenadeBehaviours.h"

#include "physics/nodes/PL_CollisionNode.h"

#include <memory>

namespace smokeygrenadetest
{

using E = ovGraphicsEventsManager;
using Handler = ovBouncingProjectileCollisionHandler;
// A grenade is thrown from the fixture and driven in three ways: by Update for age and flight, by
// Touch for a contact with the world, and by the impact functions for a burst without a contact.
// Effects come from small reserves made in SetUp. A test fetches the behaviour next in line before
// the event and looks afterwards whether it became active, while a null behaviour or trail means
// the reserve is used up.
constexpr float c_step = ovTest::EnemyBoltFixture::c_step;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ovSmokeyGrenadeTest : public ovTest::EnemyBoltFixture
{
protected:
    void SetUp() override
    {
        EnemyBoltFixture::SetUp();
        // The reserves are made between this Shutdown and the Startup below, so the manager starts
        // with exactly these counts.
        E::Shutdown();
        // The table is static and so outlasts SetUp, as the archive built from it lives on in
        // m_stems.
        static const ovEmitterStemDistribution c_stems[] = {{200, 12, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager* d = ovDependancyManager::Instance();
        d->ReserveEventEffects(E::EventType_SmallCircleSmoke, 2);
        d->ReserveEventEffects(E::EventType_CircleSmoke, 1);
        // Two trails let a third grenade go without, and the five arms below are just what one
        // burst takes.
        d->ReserveEventEffects(E::EventType_SmokeyGrenadeTrail, 2);
        d->ReserveEventEffects(E::EventType_SmokeyExplosionArm, 5);
        E::Startup();
    }
    void TearDown() override
    {
        // The grenade's flashes can hold a sprite from the archive, so it goes first. The members'
        // own order of destruction would be the reverse, with m_sprites before m_grenade.
        m_grenade.reset();
        m_sprites.reset();
        EnemyBoltFixture::TearDown();
    }
    ovSmokeyGrenadeProjectile& Throw(const mlQuaternion& orientation = mlQuaternionIdentity)
    {
        m_grenade = std::make_unique<ovSmokeyGrenadeProjectile>();
        m_grenade->Setup(nullptr, mlVector3D(0.0f, 0.0f, 3.0f), orientation);
        return *m_grenade;
    }
    void Touch(const mlVector3D& at, const mlVector3D& normal)
    {
        // The contact is filled in by hand and passed straight to the handler, so the place and
        // normal are the caller's choice and the grenade need not be there.
        plxCollisionNode::WorldCollisionData contact{m_grenade->GetCollisionNode(), at, normal, 0, nullptr};
        m_grenade->GetCollisionHandler()->HandleWorldCollision_Internal(&contact);
    }

    std::unique_ptr<ovSmokeyGrenadeProjectile> m_grenade;
    std::unique_ptr<ovSpriteArchive> m_sprites;
};

TEST_F(ovSmokeyGrenadeTest, ItBouncesAt075WithAPuffForTwoSecondsAndBurstsAtTheNextContact)
{
    // The orientation turns x onto y, so a throw that ignored it would show up as a velocity along
    // x.
    ovSmokeyGrenadeProjectile& grenade = Throw(mlQuaternionFromVectorRotation(mlVectorX, mlVectorY));
    // Thrown at 10 a second along the orientation's x axis.
    ExpectNear(grenade.GetPhysicalLogic()->GetBody().GetVelocity(), mlVector3D(0.0f, 10.0f, 0.0f), 1e-2f);
    EXPECT_EQ(grenade.GetBouncingHandler()->GetBounceCoefficient(), 0.75f);
    EXPECT_EQ(grenade.GetBouncingHandler()->GetBounceEffect(), Handler::SmokePuff);
    EXPECT_EQ(grenade.GetCollisionNode()->GetTypeName(), ovCollisionEntity::c_strAlienWeapon);
    ASSERT_TRUE(grenade.Update(c_step));
    // Gravity in the step.
    EXPECT_NEAR(grenade.GetPhysicalLogic()->GetBody().GetVelocity().z, -9.8f * c_step, 1e-3f);
    // The normal z turns (0, 4, -8) into (0, 4, 8), and 0.75 of that is the (0, 3, 6) expected
    // below. The whole velocity is scaled, not just the part along the normal.
    grenade.GetPhysicalLogic()->GetBody().SetVelocity(mlVector3D(0.0f, 4.0f, -8.0f));
    ovParticleEmitterBehaviour* puff = E::GetBehaviour(E::EventType_SmallCircleSmoke);
    Touch(grenade.GetPosition(), mlVectorZ);
    ExpectNear(grenade.GetPhysicalLogic()->GetBody().GetVelocity(), mlVector3D(0.0f, 3.0f, 6.0f));
    EXPECT_TRUE(puff->CheckActive());
    EXPECT_EQ(grenade.GetState(), ovProjectileState_InFlight);
    // Still bouncing at 2 s; past it the next contact bursts.
    while (grenade.GetAge() <= 2.0f - 1e-4f)
    {
        EXPECT_EQ(grenade.GetBouncingHandler()->GetMode(), Handler::Bounce);
        grenade.Update(c_step);
    }
    grenade.Update(c_step);
    EXPECT_EQ(grenade.GetBouncingHandler()->GetMode(), Handler::Impact);
    ovParticleEmitterBehaviour* ring = E::GetBehaviour(E::EventType_CircleSmoke);
    Touch(mlVector3D(5.0f, 6.0f, 0.0f), mlVectorZ);
    EXPECT_EQ(grenade.GetState(), ovProjectileState_Free);
    EXPECT_TRUE(ring->CheckActive());
    EXPECT_EQ(grenade.GetTrail(), nullptr);
}

TEST_F(ovSmokeyGrenadeTest, ACreatureBurstsItAtOnceWithTheWorldsEffects)
{
    ovSmokeyGrenadeProjectile& grenade = Throw();
    ovParticleEmitterBehaviour* ring = E::GetBehaviour(E::EventType_CircleSmoke);
    grenade.CreatureImpactOccur(At(mlVector3D(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(ring->CheckActive());
    // The five arms, thrown out along the normal at 10 to 20 a second.
    EXPECT_EQ(E::GetBehaviour(E::EventType_SmokeyExplosionArm), nullptr);
}

TEST_F(ovSmokeyGrenadeTest, WithoutATrailItFliesAllTheSame)
{
    // The two trails taken.
    ovSmokeyGrenadeProjectile& first = Throw();
    EXPECT_NE(first.GetTrail(), nullptr);
    // These two grenades are locals, so they are gone before TearDown shuts down what they use.
    ovSmokeyGrenadeProjectile other;
    other.Setup(nullptr, mlVector3D(0.0f, 0.0f, 3.0f), mlQuaternionIdentity);
    EXPECT_NE(other.GetTrail(), nullptr);
    ovSmokeyGrenadeProjectile second;
    second.Setup(nullptr, mlVector3D(0.0f, 0.0f, 3.0f), mlQuaternionIdentity);
    EXPECT_EQ(second.GetTrail(), nullptr);
    EXPECT_TRUE(second.Update(c_step));
    EXPECT_NEAR(second.GetPosition().x, 10.0f * c_step, 1e-3f);
    second.Cleanup();
}

TEST_F(ovSmokeyGrenadeTest, TheTrailTakesAQuarterOfTheVelocityOnlyOverAClockThatMoved)
{
    ovSmokeyGrenadeProjectile& grenade = Throw();
    // The trail's clock stands still unless the test adds to m_time, which lets it choose the
    // elapsed time apart from the grenade's step.
    ovParticleEmitterBehaviour_SmokeyGrenadeTrail* trail = grenade.GetTrail();
    ASSERT_NE(trail, nullptr);
    ovParticleEmitterStem& stem = *trail->GetStem();
    // The trail's clock has not moved: the release velocity stays.
    grenade.Update(c_step);
    ExpectNear(stem.GetReleaseVelocity(), mlVector3DZero);
    // A clock that moved 0.001 or less changes nothing either.
    trail->m_time += 0.001f;
    grenade.Update(c_step);
    ExpectNear(stem.GetReleaseVelocity(), mlVector3DZero);
    const mlVector3D from = grenade.GetPosition();
    trail->m_time += 0.1f;
    grenade.Update(c_step);
    // The move is measured from the update just before and the time is 0.1, not 0.101, so the
    // grenade must renew its last place and clock even in updates that leave the velocity alone.
    // Along x this gives 0.333 * 2.5 = 0.833.
    ExpectNear(stem.GetReleaseVelocity(), (grenade.GetPosition() - from) * (0.25f / 0.1f), 1e-3f);
    // From the origin the first move keeps it too.
    m_grenade.reset();
    // Throw starts at a height of 3, so this grenade is set up by hand to begin exactly at the
    // origin.
    ovSmokeyGrenadeProjectile& origin = *(m_grenade = std::make_unique<ovSmokeyGrenadeProjectile>());
    origin.Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    ovParticleEmitterBehaviour_SmokeyGrenadeTrail* second = origin.GetTrail();
    ASSERT_NE(second, nullptr);
    // A value other than zero tells a velocity that was kept from one that was reset. The clock
    // moves by 0.5, far over the 0.001 limit, so the start at the origin is what holds the change
    // back.
    second->GetStem()->SetReleaseVelocity(mlVector3D(1.0f, 2.0f, 3.0f));
    second->m_time += 0.5f;
    origin.Update(c_step);
    ExpectNear(second->GetStem()->GetReleaseVelocity(), mlVector3D(1.0f, 2.0f, 3.0f));
    // A clean-up stops the trail's release and lets it go.
    origin.Cleanup();
    EXPECT_FALSE(second->GetStem()->IsReleaseEnabled());
    EXPECT_EQ(origin.GetTrail(), nullptr);
}

TEST_F(ovSmokeyGrenadeTest, OneFreeSpriteGoesToTheBurstFlashAndTheLightLightsThreeDomains)
{
    // The archive of one sprite is built before the burst. The burst flash asks first and gets it,
    // and the afterglow still receives its duration although it has no sprite.
    m_sprites = std::make_unique<ovSpriteArchive>(1);
    ovSmokeyGrenadeProjectile& grenade = Throw();
    grenade.WorldImpactOccur(At(mlVector3D(1.0f, 2.0f, 3.0f)));
    EXPECT_NE(grenade.GetBurstFlash().GetSprite(), nullptr);
    EXPECT_EQ(grenade.GetAfterglowFlash().GetSprite(), nullptr);
    EXPECT_EQ(grenade.GetBurstFlash().m_startRadius, 3.0f);
    EXPECT_EQ(grenade.GetBurstFlash().m_duration, 0.35f);
    EXPECT_EQ(grenade.GetAfterglowFlash().m_duration, 1.0f);
    EXPECT_EQ(ovSmokeyGrenadeProjectile::c_lightDomains, ovDynamicLightingDomain_PlayerCharacter |
                                                             ovDynamicLightingDomain_Creatures |
                                                             ovDynamicLightingDomain_Background);
}

} // namespace smokeygrenadetest
