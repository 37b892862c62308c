/*
 * Drives single collision entities by hand and checks what forces, world contacts and events leave
 * behind on the particle, the path and the flags. Most tests build a contact with a chosen normal,
 * depth and push-out and hand it straight to SceneProcessCollision, so no world geometry is
 * needed. The tick phases are called one at a time where a test needs the state between them:
 * TickSetup clears the marks of the last step, TickUpdate applies the gathered results to the
 * particle, and TickCallbacks reports to the handlers. The tests switch m_reactTypes and
 * m_normaliseTypes on the ball material to separate the velocity response from the push-out.
 */
#include "physics/PL_CollisionEntity.h"

#include "PL_TestHelpers.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_SweepAndPrune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Compares with an absolute tolerance per component. A failure is reported at the lines in here,
// not at the caller, so the tests that loop over cases add a SCOPED_TRACE to show which case
// failed.
void ExpectVector(const mlVector3D& actual, const mlVector3D& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A particle that remembers the torque it was given.
class TorqueParticle : public plPhysicsKinematicParticle
{
public:
    // Replaces the stored torque instead of adding to it, so a test sees the value of the last
    // call, which must already be averaged and attenuated by the entity.
    void ApplyTorque(const mlVector3D& torque) override { m_torque = torque; }
    mlVector3D m_torque = mlVector3DZero;
};

// Keeps the addresses of the events, so a test can compare both their identity and the order in
// which they were reported. The pointers mean something only until the events are released for the
// next step.
class RecordingHandler : public plCollisionEntity::CollisionHandler
{
public:
    void NormalisationHandler() override { ++m_normalisations; }
    void SceneCollisionHandler(const plCollisionEvent& event) override { m_scene.push_back(&event); }
    void ObjectCollisionHandler(const plCollisionEvent& event) override { m_object.push_back(&event); }

    int m_normalisations = 0;
    std::vector<const plCollisionEvent*> m_scene;
    std::vector<const plCollisionEvent*> m_object;
};

class plCollisionEntityTest : public plTest::ManagerFixture
{
protected:
    // The base set-up has to come first, because the material is created in the manager that it
    // starts.
    void SetUp() override
    {
        plTest::ManagerFixture::SetUp();
        m_floor = plCollisionManager::CreateMaterial("sceneFace");
        // A single high bit that differs from the types 1 and 4 used in these tests, so a mask can
        // pick out floor contacts alone.
        m_floor->m_type = 0x01000000;
    }

    // A world contact with the floor material at the origin.
    plSceneIntersectionResult Contact(const mlVector3D& normal, float depth, const mlVector3D& pushOut,
                                      int surfaceType = 0)
    {
        plSceneIntersectionResult result;
        result.SetCollision(0.0f, depth, normal, mlVector3DZero, surfaceType, m_floor);
        // Written after SetCollision so that the vector of the test is the one that stands. It may
        // then disagree with normal and depth, which the push-out cases rely on.
        result.m_pushOut = pushOut;
        return result;
    }

    plCollisionMaterial* m_floor = nullptr;
};

} // namespace

// Peak force is kept per component by magnitude with its sign, while torques are summed and
// divided by the number of forces only when they are applied.
TEST_F(plCollisionEntityTest, ForcesKeepTheStrongestComponentAndAverageTheTorques)
{
    TorqueParticle particle;
    plCollisionModelSphere model(mlVector3DZero, 1.0f);
    plCollisionEntity* entity = plCollisionManager::CreateCollisionEntity(&particle, &model, m_ball);
    // The first argument is the offset, the second the force, and the torque is offset × force:
    // (1,0,0) × (0,5,0) = (0,0,5), and for the next call (0,0,1) × (0,−7,0) = (7,0,0).
    entity->ApplyForce(mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 5.0f, 0.0f));
    entity->ApplyForce(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(0.0f, -7.0f, 0.0f));
    // −7 replaces 5 because its magnitude is larger; a sum would have given −2.
    ExpectVector(entity->GetMaxForce(), mlVector3D(0.0f, -7.0f, 0.0f));
    ExpectVector(entity->GetTorqueSum(), mlVector3D(7.0f, 0.0f, 5.0f));
    EXPECT_EQ(entity->GetForceCount(), 2);

    entity->SetTorqueAttenuation(0.5f);
    entity->TickUpdate();
    ExpectVector(particle.GetVelocity(), mlVector3D(0.0f, -7.0f, 0.0f));
    // The sum (7,0,5) over two forces is (3.5,0,2.5), and the attenuation of 0.5 halves that.
    ExpectVector(particle.m_torque, mlVector3D(1.75f, 0.0f, 1.25f));

    entity->TickCallbacks();
    // The count and the peak survive TickUpdate and are reset by TickCallbacks, so the next step
    // starts from zero.
    EXPECT_EQ(entity->GetForceCount(), 0);
    ExpectVector(entity->GetMaxForce(), mlVector3DZero);
}

TEST_F(plCollisionEntityTest, StationaryEntityBecomesMovableWhenPushedOrMoved)
{
    plCollisionEntity* entity = AddSphere(mlVector3DZero, 1.0f);
    entity->SetStationary(true);
    // Even a force through the centre, which gives no torque, has to wake the entity.
    entity->ApplyForce(mlVector3DZero, mlVectorX);
    EXPECT_EQ(entity->GetFlags() & plCollisionEntity::Flag_Stationary, 0);

    entity->SetStationary(true);
    entity->Translate(mlVector3D(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(entity->GetFlags() & plCollisionEntity::Flag_Stationary, 0);
    ExpectVector(entity->GetParticle()->GetPosition(), mlVector3D(0.0f, 2.0f, 0.0f));
    // The particle and the end model of the path must move together, otherwise collision tests
    // would run at the old place.
    ExpectVector(entity->GetPath()->GetModelT1()->GetCenter(), mlVector3D(0.0f, 2.0f, 0.0f));
    // The broad-phase box covers the move.
    ASSERT_NE(entity->m_aabb, nullptr);
    // The sphere of radius 1 spans −1 to 1 in y before the move and 1 to 3 after it. The box holds
    // both, −1 to 3, so pairs along the way are not missed.
    EXPECT_EQ(entity->m_aabb->m_min[1], -1.0f);
    EXPECT_EQ(entity->m_aabb->m_max[1], 3.0f);
}

// Bit 1 hides the entity in general and bit 2 hides it from other entities. SetVisible changes
// both together, SetVisibleToEntities only bit 2, so the last check gives 2 and not 3.
TEST_F(plCollisionEntityTest, VisibilityFlags)
{
    plCollisionEntity* entity = AddSphere(mlVector3DZero, 1.0f);
    entity->SetVisible(false);
    EXPECT_EQ(entity->GetFlags() & 3, 3);
    entity->SetVisible(true);
    EXPECT_EQ(entity->GetFlags() & 3, 0);
    entity->SetVisibleToEntities(false);
    EXPECT_EQ(entity->GetFlags() & 3, 2);
}

// The push-out p is projected on the normal n as n · (p·n)/(n·n), so n need not have unit length.
// For n = (0,0,2) and p = (1,0,1) that is (0,0,2) · 2/4 = (0,0,1). A zero normal has no direction
// to project on, and p is taken whole.
TEST_F(plCollisionEntityTest, PushOutKeepsOnlyItsPartAlongTheNormal)
{
    struct Case
    {
        const char* name;
        mlVector3D normal;
        float depth;
        mlVector3D pushOut;
        mlVector3D moved;
    };
    const Case cases[] = {
        {"along a unit normal", mlVectorZ, 0.5f, mlVector3D(0.0f, 0.0f, 0.5f), mlVector3D(0.0f, 0.0f, 0.5f)},
        {"slanted push-out", mlVectorZ, 1.0f, mlVector3D(1.0f, 0.0f, 1.0f), mlVector3D(0.0f, 0.0f, 1.0f)},
        {"long normal", mlVector3D(0.0f, 0.0f, 2.0f), 1.0f, mlVector3D(1.0f, 0.0f, 1.0f),
         mlVector3D(0.0f, 0.0f, 1.0f)},
        {"zero normal keeps the push-out", mlVector3DZero, 1.0f, mlVector3D(0.0f, 1.0f, 0.0f),
         mlVector3D(0.0f, 1.0f, 0.0f)},
        {"no depth: no push", mlVectorZ, 0.0f, mlVector3D(0.0f, 0.0f, 1.0f), mlVector3DZero},
    };
    // Without a velocity response, whatever moves the entity here is the push-out alone.
    m_ball->m_reactTypes = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        plCollisionEntity* entity = AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f);
        entity->SceneProcessCollision(Contact(c.normal, c.depth, c.pushOut));
        ExpectVector(entity->GetParticle()->GetPosition() - mlVector3D(10.0f, 0.0f, 0.0f), c.moved);
        ExpectVector(entity->GetPath()->GetModelT1()->GetCenter() - mlVector3D(10.0f, 0.0f, 0.0f), c.moved);
        // A contact of zero depth neither moves the entity nor marks it as responded, so it would
        // not trigger the normalisation callbacks either.
        EXPECT_EQ((entity->GetFlags() & plCollisionEntity::Flag_Responded) != 0, c.depth != 0.0f);
        // Each case starts with a new entity at the same place; the old one must go first so that
        // two never overlap.
        plCollisionManager::DestroyCollisionEntity(entity);
    }
}

TEST_F(plCollisionEntityTest, Landing)
{
    struct Case
    {
        const char* name;
        float mass;
        float fall;
        float climb;
        float after;
    };
    const Case cases[] = {
        {"light, too slow to climb", 1.0f, -3.0f, 1.0f, 0.0f},
        {"heavy, too slow to climb", 50.0f, -3.0f, 1.0f, 0.0f},
        {"fast", 1.0f, -10.0f, 1.0f, -std::sqrt(2.0f * (50.0f - 9.8f))},
        {"fast and heavy", 4.0f, -10.0f, 1.0f, -std::sqrt(2.0f * (50.0f - 9.8f))},
        {"rising", 1.0f, 2.0f, 1.0f, 2.0f},
    };
    // With the ordinary response off, the change in vertical speed comes from the landing rule
    // alone.
    m_ball->m_reactTypes = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        plCollisionEntity* entity = AddSphere(mlVector3DZero, 1.0f, mlVector3D(1.0f, 0.0f, c.fall));
        entity->GetParticle()->SetMass(c.mass);
        entity->SceneProcessCollision(Contact(mlVectorZ, c.climb, mlVector3D(0.0f, 0.0f, c.climb)));
        EXPECT_NEAR(entity->GetParticle()->GetVelocity().z, c.after, 1e-4f);
        // Landing changes only the vertical speed; the sideways motion of 1 must come through
        // exactly.
        EXPECT_EQ(entity->GetParticle()->GetVelocity().x, 1.0f);
        plCollisionManager::DestroyCollisionEntity(entity);
    }

    // A surface facing down does not land the entity.
    plCollisionEntity* entity = AddSphere(mlVector3DZero, 1.0f, mlVector3D(0.0f, 0.0f, -3.0f));
    entity->SceneProcessCollision(Contact(-mlVectorZ, 1.0f, mlVector3D(0.0f, 0.0f, -1.0f)));
    // With the normal pointing down the fall goes on at −3, although its energy of 4.5 would be
    // too small for the climb.
    EXPECT_EQ(entity->GetParticle()->GetVelocity().z, -3.0f);
}

TEST_F(plCollisionEntityTest, WorldResponseUsesTheRootsOfTheProducts)
{
    // Turns the push-out off, and the landing with it, so the velocity shows the impulse alone.
    m_ball->m_normaliseTypes = 0;
    m_ball->SetRebound(0.5f);
    m_floor->SetRebound(1.0f);
    m_ball->SetFriction(0.0f);
    plCollisionEntity* entity = AddSphere(mlVector3DZero, 1.0f, mlVector3D(0.0f, 0.0f, -2.0f));
    entity->SceneProcessCollision(Contact(mlVectorZ, 0.1f, mlVector3D(0.0f, 0.0f, 0.1f)));
    // The combined rebound is √(0.5 · 1.0) ≈ 0.707, so an approach speed of 2 gives an impulse of
    // about 3.414 and a speed of 1.414 away from the floor.
    const float impulse = 2.0f * (1.0f + std::sqrt(0.5f));
    const plCollisionEvent* event = entity->GetFirstEvent(-1);
    ASSERT_NE(event, nullptr);
    EXPECT_NEAR(event->GetImpulse(), impulse, 1e-5f);
    EXPECT_NEAR(entity->GetParticle()->GetVelocity().z, impulse - 2.0f, 1e-5f);
    // No normalisation: the entity was not moved.
    ExpectVector(entity->GetParticle()->GetPosition(), mlVector3DZero);

    // Friction is the root of the product: none when either side has none.
    plCollisionEntity* sliding = AddSphere(mlVector3D(5.0f, 0.0f, 0.0f), 1.0f, mlVector3D(1.0f, 0.0f, -2.0f));
    sliding->SceneProcessCollision(Contact(mlVectorZ, 0.1f, mlVector3D(0.0f, 0.0f, 0.1f)));
    EXPECT_EQ(sliding->GetParticle()->GetVelocity().x, 1.0f);
    m_ball->SetFriction(0.5f);
    m_floor->SetFriction(0.5f);
    // The first contact has already bounced the sphere upward. It has to approach the floor again,
    // or there would be no impulse for the friction to scale.
    sliding->GetParticle()->SetVelocity(mlVector3D(1.0f, 0.0f, -2.0f));
    sliding->SceneProcessCollision(Contact(mlVectorZ, 0.1f, mlVector3D(0.0f, 0.0f, 0.1f)));
    // The cap (impulse × 0.5) is above the stopping impulse: the sliding stops.
    EXPECT_NEAR(sliding->GetParticle()->GetVelocity().x, 0.0f, 1e-5f);
}

// A mask built into the library is removed from the surface type before it reaches the game:
// 0x82000005 without bit 25, 0x02000000, is 0x80000005. The top bit makes the value negative as an
// int, so it is compared as unsigned.
TEST_F(plCollisionEntityTest, WorldEventsClearTheLibrarysSurfaceBits)
{
    m_ball->m_reactTypes = 0;
    m_ball->m_normaliseTypes = 0;
    plCollisionEntity* entity = AddSphere(mlVector3DZero, 1.0f);
    const int surface = static_cast<int>(0x82000005u); // bit 25 is the library's, bit 31 the game's
    entity->SceneProcessCollision(Contact(mlVectorZ, 0.5f, mlVector3D(0.0f, 0.0f, 0.5f), surface));
    const plCollisionEvent* event = entity->GetFirstEvent(-1);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetSurfaceType(), 0x80000005u);
    EXPECT_EQ(event->GetOtherEntity(), nullptr);
    EXPECT_EQ(event->GetMaterial(), m_floor);
    // The event is recorded although the material does not react; only its impulse stays zero.
    EXPECT_EQ(event->GetImpulse(), 0.0f);
    ExpectVector(event->GetNormal(), mlVectorZ);
}

// A mask of −1 walks all events, and a narrower one skips those whose material type shares no bit
// with it. The same mask has to be passed on to GetNext to continue a filtered walk.
TEST_F(plCollisionEntityTest, EventsComeNewestFirstAndFilterByType)
{
    plCollisionMaterial* other = plCollisionManager::CreateMaterial("other");
    other->m_type = 4;
    plCollisionEntity* entity = AddSphere(mlVector3DZero, 1.0f);
    plCollisionEntity* ball = AddSphere(mlVector3D(5.0f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* crate = AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, mlVector3DZero, other);

    plCollisionEvent* first = entity->GetNextFreeEvent();
    first->m_material = m_ball;
    first->m_otherEntity = ball;
    plCollisionEvent* second = entity->GetNextFreeEvent();
    second->m_material = other;
    second->m_otherEntity = crate;
    plCollisionEvent* third = entity->GetNextFreeEvent();
    third->m_material = m_floor;
    // No other entity is set, as for a contact with the world, so the filter can only go by the
    // material of the event itself.
    third->m_surfaceType = 7;

    EXPECT_EQ(entity->GetFirstEvent(-1), third);
    EXPECT_EQ(third->GetNext(-1), second);
    EXPECT_EQ(entity->GetFirstEvent(1), first);
    // Two events match, type 4 and the floor, and the newer one wins.
    EXPECT_EQ(entity->GetFirstEvent(0x01000000 | 4), third);
    EXPECT_EQ(third->GetNext(1), first);
    EXPECT_EQ(first->GetNext(-1), nullptr);
    EXPECT_EQ(second->GetOtherEntity(), crate);
    // A fresh event starts with surface type 0, not with a value left by an earlier user of its
    // slot.
    EXPECT_EQ(second->GetSurfaceType(), 0u);
    EXPECT_EQ(third->GetSurfaceType(), 7u);

    // The next step starts with no events.
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(entity->GetFirstEvent(-1), nullptr);
}

TEST_F(plCollisionEntityTest, HandlerHearsOncePerOtherEntityUnlessItResponds)
{
    plCollisionEntity* entity = AddSphere(mlVector3DZero, 1.0f);
    plCollisionEntity* other = AddSphere(mlVector3D(5.0f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* third = AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f);
    for (const bool responds : {false, true})
    {
        SCOPED_TRACE(responds ? "responds" : "does not respond");
        m_ball->m_reactTypes = responds ? -1 : 0;
        m_ball->m_normaliseTypes = 0;
        RecordingHandler handler;
        entity->SetHandler(&handler);
        // Clears what the previous round left behind; with its world event still listed, the
        // second round would report two.
        entity->TickSetup();
        std::vector<plCollisionEvent*> events;
        // The repeats of other lie on both sides of third, so dropping only neighbouring
        // duplicates would not be enough.
        for (plCollisionEntity* party : {other, third, other, other})
        {
            plCollisionEvent* event = entity->GetNextFreeEvent();
            event->m_material = m_ball;
            event->m_otherEntity = party;
            events.push_back(event);
        }
        plCollisionEvent* world = entity->GetNextFreeEvent();
        world->m_material = m_floor;

        entity->TickCallbacks();
        // An event without another entity goes to the scene handler and never to the object
        // handler.
        EXPECT_EQ(handler.m_scene, (std::vector<const plCollisionEvent*>{world}));
        if (responds)
        {
            EXPECT_EQ(handler.m_object,
                      (std::vector<const plCollisionEvent*>{events[3], events[2], events[1], events[0]}));
        }
        else
        {
            // Walking from the newest, events[3] reports other and events[1] reports third;
            // events[2] and events[0] name other again and are dropped.
            EXPECT_EQ(handler.m_object, (std::vector<const plCollisionEvent*>{events[3], events[1]}));
        }
        // Events alone do not set the responded flag, so the normalisation handler stays silent.
        EXPECT_EQ(handler.m_normalisations, 0);
    }
}

TEST_F(plCollisionEntityTest, RespondedEntityCallsItsCallbackThenItsHandler)
{
    // Static because the member function of a local class cannot use automatic variables of the
    // test, and the lambda then needs no capture. It outlives the test, hence the clear before
    // use.
    static std::vector<int> calls;
    calls.clear();
    class Handler : public plCollisionEntity::CollisionHandler
    {
    public:
        void NormalisationHandler() override { calls.push_back(2); }
    } handler;
    plCollisionEntity* entity = AddSphere(mlVector3DZero, 1.0f);
    entity->SetHandler(&handler);
    entity->m_callback = [](void* data) { calls.push_back(*static_cast<int*>(data)); };
    int one = 1;
    entity->m_callbackData = &one;
    entity->SceneProcessCollision(Contact(mlVectorZ, 0.5f, mlVector3D(0.0f, 0.0f, 0.5f)));
    entity->TickCallbacks();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // The next set-up clears the flag.
    entity->TickSetup();
    entity->TickCallbacks();
    EXPECT_EQ(calls.size(), 2u);
}

// A move smaller than m_positionJitter is undone in TickUpdate by going back to the smoothed
// position: 0.2 is below 0.5, so z returns to 0.
TEST_F(plCollisionEntityTest, PositionSmoothingSnapsSmallJittersBack)
{
    m_ball->m_positionJitter = 0.5f;
    plCollisionEntity* entity = AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f);
    entity->SceneProcessCollision(Contact(mlVectorZ, 0.2f, mlVector3D(0.0f, 0.0f, 0.2f)));
    entity->TickUpdate();
    ExpectVector(entity->GetParticle()->GetPosition(), mlVector3D(10.0f, 0.0f, 0.0f));

    // A move larger than the jitter stands; the smoothed position trails it.
    entity->SceneProcessCollision(Contact(mlVectorZ, 2.0f, mlVector3D(0.0f, 0.0f, 2.0f)));
    entity->TickUpdate();
    ExpectVector(entity->GetParticle()->GetPosition(), mlVector3D(10.0f, 0.0f, 2.0f));
    // The smoothed position covers 1/11 of the gap per update here: 2 · 0.1/1.1 ≈ 0.182, while the
    // particle itself stays at 2.
    ExpectVector(entity->m_smoothedPosition, mlVector3D(10.0f, 0.0f, 0.2f / 1.1f), 1e-4f);
}
