#include "physics/PL_CollisionPair.h"

#include "PL_TestHelpers.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionTestCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{

class plCollisionPairTest : public plTest::ManagerFixture
{
protected:
    // Moves every particle by its velocity for dt, then runs the collision step.
    void Step(float dt)
    {
        for (plPhysicsKinematicParticle& particle : m_particles)
        {
            particle.Tick(dt);
        }
        plCollisionManager::Tick(dt);
    }

    static int CountEvents(const plCollisionEntity* entity)
    {
        int count = 0;
        for (const plCollisionEvent* event = entity->GetFirstEvent(-1); event != nullptr;
             event = event->GetNext(-1))
        {
            ++count;
        }
        return count;
    }
};

} // namespace

TEST_F(plCollisionPairTest, OverlappingEqualMassesArePushedApartEvenly)
{
    plCollisionEntity* a = AddSphere(mlVector3D(-0.95f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(0.95f, 0.0f, 0.0f), 1.0f);
    plCollisionManager::Tick(0.1f);
    EXPECT_NEAR(a->GetParticle()->GetPosition().x, -0.95f - 0.055f, 1e-5f);
    EXPECT_NEAR(b->GetParticle()->GetPosition().x, 0.95f + 0.055f, 1e-5f);
    EXPECT_NE(a->GetFlags() & plCollisionEntity::Flag_Responded, 0);

    // Apart now: the next step leaves them where they are.
    plCollisionManager::Tick(0.1f);
    EXPECT_NEAR(a->GetParticle()->GetPosition().x, -1.005f, 1e-5f);
    EXPECT_EQ(a->GetFirstEvent(-1), nullptr);
}

TEST_F(plCollisionPairTest, HeavierEntityMovesLess)
{
    plCollisionEntity* a = AddSphere(mlVector3D(-0.95f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(0.95f, 0.0f, 0.0f), 1.0f);
    a->GetParticle()->SetMass(3.0f);
    plCollisionManager::Tick(0.1f);
    EXPECT_NEAR(a->GetParticle()->GetPosition().x, -0.95f - 0.11f * 0.25f, 1e-5f);
    EXPECT_NEAR(b->GetParticle()->GetPosition().x, 0.95f + 0.11f * 0.75f, 1e-5f);
}

TEST_F(plCollisionPairTest, EntityReboundsAverageAndFrictionsAdd)
{
    plCollisionMaterial* full = plCollisionManager::CreateMaterial("full");
    m_ball->SetRebound(0.5f);
    full->SetRebound(1.0f);
    plCollisionEntity* a = AddSphere(mlVector3D(-1.5f, 0.0f, 0.0f), 1.0f, mlVector3D(1.0f, 0.0f, 0.0f));
    plCollisionEntity* b = AddSphere(mlVector3D(1.5f, 0.0f, 0.0f), 1.0f, mlVector3D(-1.0f, 0.0f, 0.0f), full);
    plCollisionManager::Tick(1.0f);
    Step(1.0f);

    // They meet half way through the step, closing at 2: the stopping impulse is 1.
    const plCollisionEvent* event = a->GetFirstEvent(-1);
    ASSERT_NE(event, nullptr);
    while (event->GetNext(-1) != nullptr)
    {
        event = event->GetNext(-1);
    }
    EXPECT_NEAR(event->GetImpulse(), 1.75f, 1e-5f);
    EXPECT_EQ(event->GetOtherEntity(), b);
    EXPECT_NEAR(event->GetNormal().x, -1.0f, 1e-5f);
    const plCollisionEvent* mirror = b->GetFirstEvent(-1);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->GetOtherEntity(), a);
    EXPECT_GT(mirror->GetNormal().x, 0.0f);
    // The rebound turned both round.
    EXPECT_LT(a->GetParticle()->GetVelocity().x, 0.0f);
    EXPECT_GT(b->GetParticle()->GetVelocity().x, 0.0f);
}

TEST_F(plCollisionPairTest, NewContactEventsOnly)
{
    m_ball->m_reactTypes = 0;
    m_ball->m_normaliseTypes = 0;
    m_ball->m_newContactEventsOnly = true;
    plCollisionEntity* a = AddSphere(mlVector3D(-0.9f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(0.9f, 0.0f, 0.0f), 1.0f);

    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(CountEvents(a), 1);
    EXPECT_EQ(CountEvents(b), 1);
    EXPECT_EQ(a->GetFirstEvent(-1)->GetImpulse(), 0.0f);
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(CountEvents(a), 0);

    // A step apart re-arms the report.
    a->GetParticle()->SetPosition(mlVector3D(-5.0f, 0.0f, 0.0f));
    a->Teleport();
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(CountEvents(a), 0);
    a->GetParticle()->SetPosition(mlVector3D(-0.9f, 0.0f, 0.0f));
    a->Teleport();
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(CountEvents(a), 1);

    // Without the flag every step reports, and the handler hears it although nothing responds.
    m_ball->m_newContactEventsOnly = false;
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(CountEvents(a), 1);
    EXPECT_EQ(CountEvents(b), 1);
}

TEST_F(plCollisionPairTest, StillEntitiesAreScheduledFarAhead)
{
    plCollisionEntity* a = AddSphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f);
    a->GetParticle()->SetMaximumVelocity(0.0f);
    b->GetParticle()->SetMaximumVelocity(0.0f);
    plCollisionManager::Tick(0.1f);
    const plCollisionPair& pair = plCollisionManager::s_data->m_pairs[0];
    EXPECT_EQ(pair.m_inverseClosingSpeed, 3600.0f);
    EXPECT_GT(pair.m_nextTestTime, plCollisionPair::s_endOfFrameTime + 1000.0f);

    // At 1 per second each, the 8 of gap close in 4 seconds from the set-up, before the timer moved on.
    a->GetParticle()->SetMaximumVelocity(1.0f);
    b->GetParticle()->SetMaximumVelocity(1.0f);
    plCollisionManager::Tick(0.1f);
    EXPECT_FLOAT_EQ(pair.m_inverseClosingSpeed, 0.5f);
    EXPECT_NEAR(pair.m_nextTestTime - plCollisionPair::s_timer, 4.0f - 0.1f, 1e-3f);
}

TEST_F(plCollisionPairTest, StillSpheresApartDoNotTouch)
{
    // No relative movement: only spheres that touch now may meet.
    plCollisionEntity* a = AddSphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    AddSphere(mlVector3D(3.0f, 0.0f, 0.0f), 1.0f);
    plCollisionManager::Tick(0.1f);
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(a->GetFirstEvent(-1), nullptr);
    EXPECT_EQ(a->GetParticle()->GetPosition().x, 0.0f);
}

TEST(plCollisionTestCaseTest, KindsWithoutTheirRoutinesStop)
{
    const plCollisionModelSphere sphere(mlVector3DZero, 1.0f);
    class Polytope : public plCollisionModelSphere
    {
    public:
        using plCollisionModelSphere::plCollisionModelSphere;
        plCollisionModelType GetType() const override { return plCollisionModelType_Polytope; }
    };
    const Polytope polytope(mlVector3DZero, 1.0f);
    plCollisionModelPath a(&sphere);
    plCollisionModelPath b(&polytope);
    plCollisionTestCase testCase;
    testCase.Setup(a, b);
    int hint = 0;
    EXPECT_EQ(testCase.CollisionEarlyOut(hint), 0);
    // The sphere against a polytope has no overlap routine: nothing is reported.
    EXPECT_FALSE(testCase.GetIntersection(mlVectorX));
    EXPECT_EXIT((plTest::FatalToStderr(), testCase.GetFirstCollision()), testing::ExitedWithCode(1),
                "plCollisionTestCase::GetFirstCollision\\(\\) -- no test for model kinds 0 and 1");
}

TEST(plCollisionAllocationTest, StepOfTwoHundredSpheresAllocatesNothing)
{
    plCollisionManager::Startup(3000, 20000, 1000, 50);
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("ball");
    plCollisionManager::SetPairPassCount(1);
    plCollisionManager::SetMaxSceneFacesPassCount(6);
    constexpr int c_count = 200;
    std::deque<plPhysicsKinematicParticle> particles(c_count);
    std::deque<plCollisionModelSphere> models;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-10.0f, 10.0f);
    std::uniform_real_distribution<float> speed(-2.0f, 2.0f);
    for (plPhysicsKinematicParticle& particle : particles)
    {
        particle.SetPosition(mlVector3D(place(random), place(random), 0.0f));
        particle.SetVelocity(mlVector3D(speed(random), speed(random), 0.0f));
        plCollisionModelSphere& model = models.emplace_back(mlVector3DZero, 0.5f);
        ASSERT_NE(plCollisionManager::CreateCollisionEntity(&particle, &model, material), nullptr);
    }
    EXPECT_EQ(plCollisionManager::GetPairCount(), c_count * (c_count - 1) / 2);

    {
        // The counter sees the heap.
        plTest::AllocationCounter probe;
        delete new int(1);
        EXPECT_EQ(probe.GetHeapCount(), 1);
    }
    int heapAllocations = 0;
    uint32_t stringAllocations = 0;
    int contacts = 0;
    for (int step = 0; step < 20; ++step)
    {
        for (plPhysicsKinematicParticle& particle : particles)
        {
            particle.Tick(1.0f / 30.0f);
        }
        plTest::AllocationCounter counter;
        plCollisionManager::Tick(1.0f / 30.0f);
        heapAllocations += counter.GetHeapCount();
        stringAllocations += counter.GetStringCount();
        contacts += plCollisionManager::s_data->m_eventCount;
    }
    EXPECT_EQ(heapAllocations, 0);
    EXPECT_EQ(stringAllocations, 0u);
    EXPECT_GT(contacts, 0);
    plCollisionManager::Shutdown();
}
