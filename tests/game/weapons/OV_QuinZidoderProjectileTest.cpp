// The Zidoder's shot: where it homes with and without a target, the head, trail and damage that grow
// with the charge, the trail borrowed per shot, the dust it sheds, its impacts and its muzzle flare.

#include "game/weapons/OV_QuinZidoderProjectile.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_PlayerMuzzleFlares.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"

#include "physics/PL_CollisionManager.h"
#include "render/scene/SP_SceneNode.h"

#include <cmath>
#include <memory>

namespace
{

using E = ovGraphicsEventsManager;
using Sparkles = ovSparkleBase;
using Trails = ovWeaponTrailManager;

// Flies a Zidoder shot from a weapon whose node is turned away from the shot's own starting
// direction, and reads the results from the shot, its borrowed trail and single-entry effect
// pools. Setup ties the shot to the weapon and borrows the trail, SetTarget and SetScalar then set
// the aim and the charge, Update moves it, and Cleanup hands the trail back. The store holds just
// one Zidoder trail, so a second shot set up meanwhile goes without. The fixture owns the flight
// record, the weapon and the node, and starts the managers before it makes the shot.
class ovQuinZidoderProjectileTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        // TearDown does not take the maker out by name, so each SetUp clears the name before
        // registering it again.
        Trails::RemoveTrailMaker("ovQuinZidoderTrail");
        Trails::RegisterTrailMaker("ovQuinZidoderTrail", nullptr, &ovQuinZidoderTrail::Make);
        Trails::Startup();
        Trails::Instance()->InitialiseTrailStore(Trails::TrailType_QuinZidoder, 1);
        StartPools();
        // A test makes at most 31 updates, so even 10 units in each would cover only 310 of the
        // 1000, and the range does not end the flight.
        m_record.m_speed = 10.0f;
        m_record.m_range = 1000.0f;
        m_record.m_turnSpeed = 0.3f;
        m_shot = std::make_unique<ovQuinZidoderProjectile>();
        m_shot->GetLogic()->SetStaticData(&m_record);
        m_node.SetParent(&m_root);
        // A quarter turn about z carries the node's forward axis from +x to +y, while the shots
        // start unrotated along +x. A shot that follows the node therefore has to turn visibly.
        m_node.SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f));
        m_weapon.SetWeaponNode(&m_node);
    }
    // The shot goes first, while the trail store and the collision manager it was built against
    // are still running.
    void TearDown() override
    {
        m_shot.reset();
        StopPools();
        Trails::Shutdown();
        plCollisionManager::Shutdown();
        BehaviourFixture::TearDown();
    }
    void StartPools()
    {
        ovDependancyManager::Startup();
        for (E::EventType id : {E::EventType_QuinZidoderWorldImpact, E::EventType_QuinZidoderCreatureImpact,
                                E::EventType_QuinZidoderDust})
            ovDependancyManager::Instance()->ReserveEventEffects(id, 1);
        E::Startup();
        ASSERT_TRUE(ovSparkleManager::Startup());
        ovSparkleManager::GetInstance()->PreloadSparkle(Sparkles::SparkleType_GeometryCircleSparkle, 1);
        ovSparkleManager::GetInstance()->PreloadSparkle(Sparkles::SparkleType_QuinZidoderImpactSparkle, 1);
    }
    // Runs StartPools backwards, then resets the stems.
    void StopPools()
    {
        ovSparkleManager::Shutdown();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems->Reset();
    }
    // Turns the shot's local +x into world space and measures its angle in the xy plane: 0 along
    // +x, about 1.5708 along +y, negative towards -y.
    float Heading() const
    {
        const mlVector3D f = m_shot->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        return std::atan2(f.y, f.x);
    }

    // Declared before the shot that is given its address, so it is destroyed after it.
    ovProjectileLogicHomingStaticData m_record;
    std::unique_ptr<ovQuinZidoderProjectile> m_shot;
    ovProjectileWeaponBase m_weapon{ovWeaponSystem::WeaponType_QuinZidoder};
    spSceneNode m_root;
    spSceneNode m_node;
};

} // namespace

TEST_F(ovQuinZidoderProjectileTest, WithoutATargetTheShotTurnsToTheWeaponNodesForwardAxis)
{
    // Setup comes before SetTarget, and the null target is set explicitly: with nothing to follow,
    // the aim has to come from the weapon's node.
    m_shot->Setup(&m_weapon, mlVector3DZero, mlQuaternionIdentity);
    m_shot->SetTarget(nullptr, 0);
    EXPECT_EQ(m_shot->GetTarget(), nullptr);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(m_shot->Update(c_step));
    EXPECT_NEAR(Heading(), 1.5707963f, 1e-3f);
}

TEST_F(ovQuinZidoderProjectileTest, ADeadTargetIsNoLongerFollowed)
{
    ovTest::RecordingCreature creature(nullptr, "");
    creature.SetStatus(ovCreatureBase::StatusActive, false);
    // Point 0 lies straight up z and point 1 far out along +y, so the index passed to SetTarget
    // decides where the shot heads.
    creature.SetTargetPoints({mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(0.0f, 30.0f, 0.0f)});
    m_shot->Setup(&m_weapon, mlVector3DZero, mlQuaternionIdentity);
    m_shot->SetTarget(&creature, 1);
    ASSERT_TRUE(m_shot->Update(c_step));
    EXPECT_GT(Heading(), 0.0f) << "towards target point 1";
    creature.SetStatus(ovCreatureBase::StatusDead, false);
    // Point 1 jumps to the opposite side just as the creature dies. A shot still reading the
    // creature would swing round to -y, which the position check at the end would show.
    creature.SetTargetPoints({mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(0.0f, -30.0f, 0.0f)});
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(m_shot->Update(c_step));
    EXPECT_EQ(m_shot->GetTarget(), nullptr);
    // Still bound for the last point it was given, up the y axis.
    EXPECT_GT(m_shot->GetPosition().y, 5.0f);
}

TEST_F(ovQuinZidoderProjectileTest, TheChargeSizesTheHeadTheTrailAndTheDamage)
{
    // Size is 0.25 + 0.25 * charge and radius is half the size: a charge of 0.5 gives 0.375 and
    // 0.1875. The charge falls again in the last case, so a result that built on the previous
    // SetScalar would fail.
    const struct
    {
        float charge;
        float size, radius;
    } cases[] = {{0.0f, 0.25f, 0.125f}, {1.0f, 0.5f, 0.25f}, {0.5f, 0.375f, 0.1875f}};
    m_shot->Setup(&m_weapon, mlVector3DZero, mlQuaternionIdentity);
    auto* trail = static_cast<ovQuinZidoderTrail*>(m_shot->GetTrail());
    ASSERT_NE(trail, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.charge);
        m_shot->SetScalar(c.charge);
        const auto* visual = static_cast<const ovQuinZidoderVisual*>(m_shot->GetVisual());
        EXPECT_FLOAT_EQ(visual->GetSize(), c.size);
        mlVector3D offset(1.0f, 1.0f, 1.0f);
        float radius = 0.0f;
        m_shot->GetVisual()->CalculateCollisionSphereAndOffset(offset, radius);
        EXPECT_FLOAT_EQ(radius, c.radius);
        EXPECT_EQ(offset.x, 0.0f);
        // The trail's head follows the shot's head at a quarter of its size, 0.09375 at half
        // charge.
        EXPECT_FLOAT_EQ(trail->m_headSize, c.size / 4.0f);
        EXPECT_EQ(static_cast<ovScalarDamage*>(m_shot->GetWeaponDamage())->GetScalar(), c.charge);
        EXPECT_EQ(m_shot->GetScalar(), c.charge);
    }
    // Tail size and age are fixed numbers, unlike the head size that the loop saw change with the
    // charge.
    EXPECT_EQ(trail->m_tailSize, 0.1f);
    EXPECT_EQ(trail->GetMaximumAge(), 0.8f);
    // Each step adds a point to the trail and sheds dust behind the head.
    auto* dust = static_cast<ovParticleEmitterBehaviour_QuinZidoderDust*>(E::GetBehaviour(E::EventType_QuinZidoderDust));
    // The dust behaviour was fetched before this step because the step takes it: afterwards the
    // pool of one has nothing left to return.
    ASSERT_TRUE(m_shot->Update(c_step));
    EXPECT_EQ(trail->GetPoints().GetCount(), 1);
    EXPECT_EQ(E::GetBehaviour(E::EventType_QuinZidoderDust), nullptr);
    EXPECT_NEAR(dust->m_direction.x, -1.0f, 1e-5f);
    // Cleaned up, the shot gives its trail back; it fades on its own.
    m_shot->Cleanup();
    EXPECT_EQ(m_shot->GetTrail(), nullptr);
    // The trail is still read through the old pointer after Cleanup, since it belongs to the store
    // and not to the shot.
    EXPECT_FALSE(trail->IsAttached());
}

TEST_F(ovQuinZidoderProjectileTest, WithNoFreeTrailTheShotFliesWithoutOne)
{
    // This shot takes the only trail, so it has to be set up before m_shot. It is never updated
    // and gets no flight record.
    ovQuinZidoderProjectile other;
    other.Setup(&m_weapon, mlVector3DZero, mlQuaternionIdentity);
    ASSERT_NE(other.GetTrail(), nullptr);
    m_shot->Setup(&m_weapon, mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(m_shot->GetTrail(), nullptr);
    // Both calls would normally reach the trail, the first to size it and the second to add a
    // point, so they must cope with a null one.
    m_shot->SetScalar(0.7f);
    EXPECT_TRUE(m_shot->Update(c_step));
    m_shot->Cleanup();
    other.Cleanup();
}

TEST_F(ovQuinZidoderProjectileTest, TheTrailStaysFaintButForItsFreshestEnd)
{
    // At 6/7 of full freshness the alpha is still only 0.2, and the other 0.8 comes within the
    // last seventh. Below that the rise is not a straight line either, which would give about
    // 0.1167 at 0.5 instead of 0.121875.
    const struct
    {
        float freshness, alpha;
    } cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.121875f}, {6.0f / 7.0f, 0.2f}};
    ovQuinZidoderTrail trail;
    for (const auto& c : cases)
        EXPECT_NEAR(trail.CalculateAlpha(c.freshness), c.alpha, 1e-5f) << c.freshness;
}

TEST_F(ovQuinZidoderProjectileTest, ImpactsOnTheWorldAndOnACreature)
{
    ovImpactEffectBase::ImpactEvent event;
    event.m_position = mlVector3D(3.0f, 0.0f, 0.0f);
    event.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
    event.m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
    auto* streaks = static_cast<ovParticleEmitterBehaviour_QuinZidoderWorldImpact*>(
        E::GetBehaviour(E::EventType_QuinZidoderWorldImpact));
    auto* splash = static_cast<ovParticleEmitterBehaviour_QuinZidoderCreatureImpact*>(
        E::GetBehaviour(E::EventType_QuinZidoderCreatureImpact));
    // The world impact is checked before the creature impact happens, so the streak values can
    // only come from this call.
    m_shot->WorldImpactOccur(event);
    EXPECT_EQ(streaks->m_spread, 3.0f);
    EXPECT_FLOAT_EQ(streaks->GetStem()->GetReleaseVelocity().z, 1.0f);
    m_shot->CreatureImpactOccur(event);
    EXPECT_EQ(splash->m_spread, 6.0f);
    // Circle and sparkle are looked at after both impacts, so these checks do not tell which of
    // the two started them.
    const auto* circle = static_cast<const ovGeometryCircleSparkle*>(
        ovSparkleManager::GetInstance()->GetSparkle(Sparkles::SparkleType_GeometryCircleSparkle, 0));
    ASSERT_TRUE(circle->IsActive());
    EXPECT_EQ(circle->m_firstScaleX, 2.0f);
    EXPECT_EQ(circle->m_secondScaleX, 4.0f);
    EXPECT_EQ(circle->m_duration, 0.3f);
    EXPECT_EQ(circle->m_textureRepeat, 6.0f);
    EXPECT_EQ(circle->m_firstColour, 0x00FFFFFFu);
    const auto* sparkle = static_cast<const ovQuinZidoderImpactSparkle*>(
        ovSparkleManager::GetInstance()->GetSparkle(Sparkles::SparkleType_QuinZidoderImpactSparkle, 0));
    ASSERT_TRUE(sparkle->IsActive());
    // Duration and size are compared with plain constants, without foretelling any random draws.
    EXPECT_EQ(sparkle->m_duration, 0.35f);
    EXPECT_EQ(sparkle->m_size, 2.0f);
}

TEST_F(ovQuinZidoderProjectileTest, TheMuzzleFlareStandsAtTheWeaponNodeNotTheRequest)
{
    // The node and the request stand at clearly different places, so an x of 4 rather than -9
    // proves which one was used. The node's parent is left unmoved, which makes its local position
    // its world position.
    m_node.SetPosition(mlVector3D(4.0f, 5.0f, 6.0f));
    ovQuinZidoderMuzzleFlare flare(&m_weapon);
    ovWeaponFireRequestBase request(&m_weapon);
    request.SetLocalToWorldTransform(mlTransform(mlQuaternionIdentity, mlVector3D(-9.0f, 0.0f, 0.0f), 1.0f));
    flare.Initialise(&request);
    EXPECT_TRUE(flare.IsActive());
    EXPECT_EQ(flare.GetDuration(), 0.3f);
    EXPECT_EQ(flare.GetPosition().x, 4.0f);
    EXPECT_EQ(flare.GetPosition().y, 5.0f);
}
