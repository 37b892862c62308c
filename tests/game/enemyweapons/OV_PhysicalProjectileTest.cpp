// Physical projectiles: the body's step and speed limit, the collision entity of a physical projectile
// (made once, gone with the flight, its first contact of a step handed to Collide) and the bouncing
// handler's modes, with and without the smoke puff of graphics event 20.

#include "game/enemyweapons/OV_PhysicalProjectileBase.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace physicalprojectiletest
{

using E = ovGraphicsEventsManager;
using Handler = ovBouncingProjectileCollisionHandler;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A physical projectile that keeps the contacts it is handed.
class Recording : public ovPhysicalProjectileBase
{
public:
    // The base's version is not called, so a contact is only noted and the flight goes on. The
    // tests rely on that to step on with contacts waiting.
    void Collide(plCollisionEvent& event) override
    {
        ++m_collides;
        m_last = &event;
    }
    int m_collides = 0;
    // Points to an event that belongs to the collision entity. Compare it, but don't follow it
    // after Cleanup.
    plCollisionEvent* m_last = nullptr;
};

// A scene-node projectile on a physical logic with the bouncing handler, counting its world impacts.
class Bouncing : public ovProjectileBase
{
public:
    // The same logic object is known by two names: m_logic drives the flight through the base, and
    // m_physical keeps its full type for the handler and the tests. The logic must exist before
    // the handler, and the handler before the collision data that passes contacts to it.
    Bouncing() : m_physical(new ovPhysicalProjectileLogic)
    {
        m_logic = m_physical;
        m_handler = new Handler(this, m_physical);
        CreateCollisionData(ovCollisionEntity::c_strAlienWeapon, m_handler);
    }
    // Replaces the base's reaction, so an impact is counted and nothing else is done here.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent&) override { ++m_impacts; }

    ovPhysicalProjectileLogic* m_physical;
    Handler* m_handler;
    int m_impacts = 0;
};

class ovPhysicalProjectileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plCollisionManager::Startup(16, 64, 16, 8);
        static const ovEmitterStemDistribution c_stems[] = {
            {200, 32, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // The effects of this event type are reserved before the events manager starts. The puff
        // test needs a pool that is not empty.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SmallCircleSmoke, 1);
        E::Startup();
    }
    void TearDown() override
    {
        // Shuts down in the reverse order of SetUp, so the events manager goes while the stems
        // still exist.
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        plCollisionManager::Shutdown();
    }

    // A floor contact at the projectile's place, facing the normal.
    static plxCollisionNode::WorldCollisionData Contact(Bouncing& p, const mlVector3D& normal)
    {
        // Uses the projectile's present position, so Setup must have placed it first.
        return {p.GetCollisionNode(), p.GetPosition(), normal, 0, nullptr};
    }

    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

TEST_F(ovPhysicalProjectileTest, TheLogicStepsTheBodyTurnsWithItAndLimitsItsSpeedTo100)
{
    ovPhysicalProjectileLogic logic;
    const mlQuaternion turned(mlVectorZ, 0.5f);
    logic.Setup(mlVector3D(1.0f, 2.0f, 3.0f), turned);
    // Setup leaves the body at rest, so a test has to set a velocity after it, not before.
    ExpectNear(logic.GetBody().GetVelocity(), mlVector3DZero);
    logic.GetBody().SetVelocity(mlVector3D(300.0f, 0.0f, 400.0f));
    // (300, 0, 400) has a length of 500. The limit of 100 scales the whole vector by 0.2, which
    // keeps its direction.
    ExpectNear(logic.GetBody().GetVelocity(), mlVector3D(60.0f, 0.0f, 80.0f));
    logic.GetBody().SetAngularVelocity(mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(logic.Update(0.5f));
    // Half a second at (60, 0, 80) adds 30 to x and 40 to z: 1 becomes 31 and 3 becomes 43.
    ExpectNear(logic.GetPosition(), mlVector3D(31.0f, 2.0f, 43.0f));
    // Half a radian more about z.
    const mlVector3D forward = logic.GetOrientation().TransformVector(mlVectorX);
    // The 0.5 radians from Setup and the 0.5 turned in this step make 1 radian.
    EXPECT_NEAR(forward.x, std::cos(1.0f), 1e-4f);
    EXPECT_NEAR(forward.y, std::sin(1.0f), 1e-4f);
}

TEST_F(ovPhysicalProjectileTest, CollisionMakesOneEntityForTheFlightAndHandsOnlyTheFirstContactToCollide)
{
    Recording p;
    EXPECT_EQ(p.GetCollisionNode(), nullptr);
    // Disabling is allowed before the first flight and must not create an entity.
    p.DisableCollision();
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 0);
    p.Setup(nullptr, mlVector3D(0.0f, 0.0f, 5.0f), mlQuaternionIdentity);
    ASSERT_NE(p.GetCollisionEntity(), nullptr);
    plCollisionEntity* entity = p.GetCollisionEntity();
    // Setup has already enabled the collision. Enabling again must find the entity it made and not
    // add a second one.
    p.EnableCollision();
    EXPECT_EQ(p.GetCollisionEntity(), entity);
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 1);
    // The entity works on the logic's own body and not on a copy, so collision response and flight
    // share one velocity.
    EXPECT_EQ(entity->GetParticle(), &p.GetPhysicalLogic()->GetBody());
    EXPECT_EQ(entity->GetTorqueAttenuation(), 0.5f);
    EXPECT_EQ(entity->GetFlags() & plCollisionEntity::Flag_Invisible, 0);
    EXPECT_EQ(entity->GetMaterial()->m_name, ovCollisionEntity::c_strAlienWeaponPhysicalProjectile);

    // No contact: no Collide.
    EXPECT_TRUE(p.Update(1.0f / 30.0f));
    EXPECT_EQ(p.m_collides, 0);
    // Two contacts of any type: the newest alone, once a step.
    plCollisionMaterial* other = plCollisionManager::CreateMaterial("other");
    other->m_type = 0x80000000;
    // Each call claims another event on the entity, so the second one claimed is the newest.
    plCollisionEvent* older = entity->GetNextFreeEvent();
    older->m_material = other;
    plCollisionEvent* newer = entity->GetNextFreeEvent();
    newer->m_material = other;
    EXPECT_TRUE(p.Update(1.0f / 30.0f));
    EXPECT_EQ(p.m_collides, 1);
    EXPECT_EQ(p.m_last, newer);
    // Nothing in this test removes the two events, so the next step finds a contact again and
    // Collide runs once more, not twice.
    EXPECT_TRUE(p.Update(1.0f / 30.0f));
    EXPECT_EQ(p.m_collides, 2);

    p.Cleanup();
    EXPECT_EQ(p.GetCollisionEntity(), nullptr);
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 0);
    // The next flight has a fresh entity.
    p.Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    // Only checked for null, as the new entity may get the old one's address. The count of 1 below
    // shows that no earlier entity is left.
    EXPECT_NE(p.GetCollisionEntity(), nullptr);
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 1);
}

TEST_F(ovPhysicalProjectileTest, AWorldContactBouncesMirroredAndScaledOrIsAnImpactByMode)
{
    const struct
    {
        const char* name;
        int32_t mode;
        float coefficient;
        mlVector3D velocity;
        mlVector3D normal;
        // For a bounce this is the velocity mirrored in the plane of the normal, then multiplied
        // by the coefficient: (4, 0, -10) on a floor becomes (4, 0, 10), and at 0.5 (2, 0, 5).
        mlVector3D after; // the body's velocity after the contact
        bool ends;
    } cases[] = {
        {"into a floor",
         Handler::Bounce,
         0.5f,
         {4.0f, 0.0f, -10.0f},
         {0.0f, 0.0f, 1.0f},
         {2.0f, 0.0f, 5.0f},
         false},
        {"away from it",
         Handler::Bounce,
         0.5f,
         {4.0f, 0.0f, 10.0f},
         {0.0f, 0.0f, 1.0f},
         {2.0f, 0.0f, -5.0f},
         false},
        {"into a wall",
         Handler::Bounce,
         1.0f,
         {6.0f, 8.0f, 0.0f},
         {-1.0f, 0.0f, 0.0f},
         {-6.0f, 8.0f, 0.0f},
         false},
        {"past the limit",
         Handler::Bounce,
         2.0f,
         {0.0f, 0.0f, -80.0f},
         {0.0f, 0.0f, 1.0f},
         {0.0f, 0.0f, 100.0f},
         false},
        {"impact",
         Handler::Impact,
         0.5f,
         {4.0f, 0.0f, -10.0f},
         {0.0f, 0.0f, 1.0f},
         {4.0f, 0.0f, -10.0f},
         true},
        {"other mode", 7, 0.5f, {4.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, {4.0f, 0.0f, -10.0f}, false},
    };
    // A velocity already leading away from the surface is mirrored all the same, so 10 up becomes
    // 5 down. In the case past the limit, 80 * 2 = 160 is cut to the body's limit of 100.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs a new projectile, because an impact ends the flight and the handler's
        // default mode and coefficient are checked first.
        Bouncing p;
        EXPECT_EQ(p.m_handler->GetMode(), Handler::Bounce);
        EXPECT_EQ(p.m_handler->GetBounceCoefficient(), 0.5f);
        p.Setup(nullptr, mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity);
        p.m_physical->GetBody().SetVelocity(c.velocity);
        // The cast lets the value 7 through, which stands for neither tested mode: the contact
        // must then change nothing.
        p.m_handler->SetMode(static_cast<Handler::Mode>(c.mode));
        p.m_handler->SetBounceCoefficient(c.coefficient);
        plxCollisionNode::WorldCollisionData contact = Contact(p, c.normal);
        // Calls the handler directly with a made-up contact, so no collision scene is needed.
        p.m_handler->HandleWorldCollision_Internal(&contact);
        ExpectNear(p.m_physical->GetBody().GetVelocity(), c.after);
        EXPECT_EQ(p.m_impacts, c.ends ? 1 : 0);
        // An impact both reports the hit and frees the projectile; a bounce does neither.
        EXPECT_EQ(p.GetState(), c.ends ? ovProjectileState_Free : ovProjectileState_InFlight);
    }
}

TEST_F(ovPhysicalProjectileTest, ASmokePuffFollowsEachBounceUntilEvent20HasNoneFree)
{
    Bouncing p;
    p.Setup(nullptr, mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity);
    p.m_handler->SetBounceEffect(Handler::SmokePuff);
    const int32_t pool = E::GetPoolSize(E::EventType_SmallCircleSmoke);
    ASSERT_GT(pool, 0);
    ASSERT_LT(pool, 32);
    // Runs one bounce more than the pool holds, so the last one finds no puff free.
    for (int bounce = 0; bounce <= pool; ++bounce)
    {
        SCOPED_TRACE(bounce);
        // Null means that none is free. Asking does not use one up, as the question is put twice
        // in each pass.
        EXPECT_EQ(E::GetBehaviour(E::EventType_SmallCircleSmoke) == nullptr, bounce == pool);
        // Set again for each pass, because the last bounce left the body moving up.
        p.m_physical->GetBody().SetVelocity(mlVector3D(0.0f, 0.0f, -8.0f));
        plxCollisionNode::WorldCollisionData contact = Contact(p, mlVector3D(0.0f, 0.0f, 1.0f));
        p.m_handler->HandleWorldCollision_Internal(&contact);
        // Each puff keeps one behaviour busy; once all are, the bounce goes on without one.
        EXPECT_EQ(E::GetBehaviour(E::EventType_SmallCircleSmoke) == nullptr, bounce + 1 >= pool);
        // 8 down turned upwards and halved by the default coefficient gives 4, with or without a
        // puff.
        ExpectNear(p.m_physical->GetBody().GetVelocity(), mlVector3D(0.0f, 0.0f, 4.0f));
        EXPECT_EQ(p.GetState(), ovProjectileState_InFlight);
    }
}

} // namespace physicalprojectiletest
