/*
 * Drives the collision manager with small hand-placed scenes and compares where the particles end
 * up, and which events their entities carry, with values worked out by hand. Cases that
 * ForEachBroadPhase runs build their scene in a lambda, then call plCollisionManager::Tick
 * directly, or Step where the particles must travel first. Events are read straight after the tick
 * that made them, because they do not outlast the next one. The scheduling case picks its broad
 * phase itself before Start, and the allocation case starts and shuts down the manager without the
 * fixture.
 */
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
        // The particles go first so that the collision step works on their new positions; a bare
        // plCollisionManager::Tick starts from where the test put them.
        for (plPhysicsKinematicParticle& particle : m_particles)
        {
            particle.Tick(dt);
        }
        plCollisionManager::Tick(dt);
    }

    // Walks the list to its end; an entity without events has a null first event and counts 0.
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

    static float X(const plCollisionEntity* entity) { return entity->GetParticle()->GetPosition().x; }
};

} // namespace

TEST_F(plCollisionPairTest, OverlappingEqualMassesArePushedApartEvenly)
{
    ForEachBroadPhase(
        [&]
        {
            plCollisionEntity* a = AddSphere(mlVector3D(-0.95f, 0.0f, 0.0f), 1.0f);
            plCollisionEntity* b = AddSphere(mlVector3D(0.95f, 0.0f, 0.0f), 1.0f);
            plCollisionManager::Tick(0.1f);
            // The centres are 1.9 apart and the radii add up to 2, an overlap of 0.1. The push
            // adds a slack of 0.01, and equal masses take half of the 0.11 each.
            EXPECT_NEAR(X(a), -0.95f - 0.055f, 1e-5f);
            EXPECT_NEAR(X(b), 0.95f + 0.055f, 1e-5f);
            EXPECT_NE(a->GetFlags() & plCollisionEntity::Flag_Responded, 0);

            // Apart now: the next step leaves them where they are.
            plCollisionManager::Tick(0.1f);
            // The centres are now 2.01 apart, so the slack is left as a gap of 0.01 and no contact
            // arises.
            EXPECT_NEAR(X(a), -1.005f, 1e-5f);
            EXPECT_EQ(a->GetFirstEvent(-1), nullptr);
        });
}

TEST_F(plCollisionPairTest, HeavierEntityMovesLess)
{
    ForEachBroadPhase(
        [&]
        {
            plCollisionEntity* a = AddSphere(mlVector3D(-0.95f, 0.0f, 0.0f), 1.0f);
            plCollisionEntity* b = AddSphere(mlVector3D(0.95f, 0.0f, 0.0f), 1.0f);
            a->GetParticle()->SetMass(3.0f);
            plCollisionManager::Tick(0.1f);
            // The shares of the 0.11 go inversely with mass: at 3 to 1, a takes a quarter (0.0275)
            // and b three quarters (0.0825).
            EXPECT_NEAR(X(a), -0.95f - 0.11f * 0.25f, 1e-5f);
            EXPECT_NEAR(X(b), 0.95f + 0.11f * 0.75f, 1e-5f);
        });
}

TEST_F(plCollisionPairTest, BoxesAndSpheresArePushedApartInEitherOrder)
{
    // Overlaps of 0.2 along x between a box and a sphere, two boxes, and a sphere and a box made the other
    // way round: each moves half of the overlap and the slack.
    struct Case
    {
        const char* name;
        bool firstIsBox;
        bool secondIsBox;
        float firstX;
        float secondX;
    };
    const Case cases[] = {
        {"box then sphere", true, false, 0.0f, 1.3f},
        {"sphere then box", false, true, 0.0f, 1.3f},
        {"two boxes", true, true, 0.0f, 1.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ForEachBroadPhase(
            [&]
            {
                const mlVector3D unit(1.0f, 1.0f, 1.0f);
                auto add = [&](bool box, float x, float size)
                {
                    const mlVector3D position(x, 0.0f, 0.0f);
                    return box ? AddBox(position, unit * size) : AddSphere(position, size);
                };
                // The size is a sphere's radius or half a box's width. The two sizes are 1 and 0.5
                // in each case, with the 1 going to a box, so 1.5 against centres 1.3 apart gives
                // the overlap of 0.2.
                plCollisionEntity* first = add(c.firstIsBox, c.firstX, c.firstIsBox ? 1.0f : 0.5f);
                plCollisionEntity* second = add(c.secondIsBox, c.secondX, c.firstIsBox ? 0.5f : 1.0f);
                plCollisionManager::Tick(0.1f);
                // (0.2 + 0.01) / 2 = 0.105, with the same slack as between spheres.
                EXPECT_NEAR(X(first), c.firstX - 0.105f, 1e-4f);
                EXPECT_NEAR(X(second), c.secondX + 0.105f, 1e-4f);
                const plCollisionEvent* event = second->GetFirstEvent(-1);
                ASSERT_NE(event, nullptr);
                EXPECT_EQ(event->GetOtherEntity(), first);
                // An entity's event has its normal pointing from the other entity towards it;
                // second lies on the +x side of first.
                EXPECT_NEAR(event->GetNormal().x, 1.0f, 1e-5f);
            });
    }
}

TEST_F(plCollisionPairTest, EntityReboundsAverageAndFrictionsAdd)
{
    ForEachBroadPhase(
        [&]
        {
            plCollisionMaterial* full = plCollisionManager::CreateMaterial("full");
            // Two different rebounds tell an average, (0.5 + 1) / 2 = 0.75, from a minimum, a
            // maximum or a product.
            m_ball->SetRebound(0.5f);
            full->SetRebound(1.0f);
            plCollisionEntity* a =
                AddSphere(mlVector3D(-1.5f, 0.0f, 0.0f), 1.0f, mlVector3D(1.0f, 0.0f, 0.0f));
            plCollisionEntity* b =
                AddSphere(mlVector3D(1.5f, 0.0f, 0.0f), 1.0f, mlVector3D(-1.0f, 0.0f, 0.0f), full);
            // Nothing has moved yet and the gap is 3 - 2 = 1, so the meeting falls in the Step
            // that follows.
            plCollisionManager::Tick(1.0f);
            Step(1.0f);

            // They meet half way through the step, closing at 2: the stopping impulse is 1.
            const plCollisionEvent* event = a->GetFirstEvent(-1);
            ASSERT_NE(event, nullptr);
            // Goes on to the last event in the list, which is the one compared below.
            while (event->GetNext(-1) != nullptr)
            {
                event = event->GetNext(-1);
            }
            // The stopping impulse of 1 plus 0.75 of it for the rebound.
            EXPECT_NEAR(event->GetImpulse(), 1.75f, 1e-5f);
            EXPECT_EQ(event->GetOtherEntity(), b);
            EXPECT_NEAR(event->GetNormal().x, -1.0f, 1e-5f);
            // The same contact seen from b: the other entity is a, and the normal points the
            // opposite way.
            const plCollisionEvent* mirror = b->GetFirstEvent(-1);
            ASSERT_NE(mirror, nullptr);
            EXPECT_EQ(mirror->GetOtherEntity(), a);
            EXPECT_GT(mirror->GetNormal().x, 0.0f);
            // The rebound turned both round.
            EXPECT_LT(a->GetParticle()->GetVelocity().x, 0.0f);
            EXPECT_GT(b->GetParticle()->GetVelocity().x, 0.0f);
        });
}

TEST_F(plCollisionPairTest, NewContactEventsOnly)
{
    ForEachBroadPhase(
        [&]
        {
            // With both masks cleared nothing responds, so the overlap of 0.2 survives each tick.
            // Otherwise the first tick would part the spheres and the second would have no lasting
            // contact to keep quiet about.
            m_ball->m_reactTypes = 0;
            m_ball->m_normaliseTypes = 0;
            m_ball->m_newContactEventsOnly = true;
            plCollisionEntity* a = AddSphere(mlVector3D(-0.9f, 0.0f, 0.0f), 1.0f);
            plCollisionEntity* b = AddSphere(mlVector3D(0.9f, 0.0f, 0.0f), 1.0f);

            plCollisionManager::Tick(0.1f);
            EXPECT_EQ(CountEvents(a), 1);
            EXPECT_EQ(CountEvents(b), 1);
            // The contact is reported without a response, hence no impulse.
            EXPECT_EQ(a->GetFirstEvent(-1)->GetImpulse(), 0.0f);
            plCollisionManager::Tick(0.1f);
            // The spheres still touch, so the contact is not new, and the event of the tick before
            // has gone.
            EXPECT_EQ(CountEvents(a), 0);

            // A step apart (still overlapping on y, so a broad-phase record stays) re-arms the report.
            a->GetParticle()->SetPosition(mlVector3D(-5.0f, 0.0f, 0.0f));
            a->Teleport();
            // The centres are 5.9 apart here. This tick without contact is what makes the next
            // touch count as new.
            plCollisionManager::Tick(0.1f);
            EXPECT_EQ(CountEvents(a), 0);
            a->GetParticle()->SetPosition(mlVector3D(-0.9f, 0.0f, 0.0f));
            a->Teleport();
            plCollisionManager::Tick(0.1f);
            EXPECT_EQ(CountEvents(a), 1);

            // Without the flag every step reports, and the handler hears it although nothing responds.
            m_ball->m_newContactEventsOnly = false;
            // The spheres already touched in the tick before, so with the flag still set this one
            // would report nothing.
            plCollisionManager::Tick(0.1f);
            EXPECT_EQ(CountEvents(a), 1);
            EXPECT_EQ(CountEvents(b), 1);
        });
}

TEST_F(plCollisionPairTest, PartsOfOneOwnerNeverCollide)
{
    ForEachBroadPhase(
        [&]
        {
            // Its address serves as the shared owner; the value plays no part.
            int owner = 0;
            plCollisionEntity* a = AddSphere(mlVector3D(-0.9f, 0.0f, 0.0f), 1.0f);
            plCollisionEntity* b = AddBox(mlVector3D(0.9f, 0.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f));
            a->SetUserData(&owner);
            b->SetUserData(&owner);
            // The own pair lists leave such pairs out when they are made.
            plCollisionManager::AddPairs(a);
            plCollisionManager::Tick(0.1f);
            // At 1.8 apart against a reach of 2 the two do overlap, so the exact comparison shows
            // that no push was made.
            EXPECT_EQ(X(a), -0.9f);
            EXPECT_EQ(a->GetFirstEvent(-1), nullptr);
            EXPECT_EQ(b->GetFirstEvent(-1), nullptr);
        });
}

TEST_F(plCollisionPairTest, StillEntitiesAreScheduledFarAhead)
{
    // Chosen before Start, since the pair array inspected below belongs to the own pair lists.
    m_sweepAndPrune = false;
    Start(64, 512, 64, 8);
    plCollisionEntity* a = AddSphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f);
    a->GetParticle()->SetMaximumVelocity(0.0f);
    b->GetParticle()->SetMaximumVelocity(0.0f);
    plCollisionManager::Tick(0.1f);
    // Two entities make one pair, at index 0. It is held by reference, so the checks after the
    // second tick read its new values.
    const plCollisionPair& pair = plCollisionManager::s_data->m_pairs[0];
    // A closing speed of 0 has no finite inverse, so the pair holds 3600 instead. Times the gap of
    // 8 that puts the next test 28800 seconds ahead, well past the 1000 asked for.
    EXPECT_EQ(pair.m_inverseClosingSpeed, 3600.0f);
    EXPECT_GT(pair.m_nextTestTime, plCollisionPair::s_endOfFrameTime + 1000.0f);

    // At 1 per second each, the 8 of gap close in 4 seconds from the set-up, before the timer moved on.
    a->GetParticle()->SetMaximumVelocity(1.0f);
    b->GetParticle()->SetMaximumVelocity(1.0f);
    // The higher limits must cut short the long wait set by the first tick, or the pair would
    // sleep through an approach.
    plCollisionManager::Tick(0.1f);
    // 1 / (1 + 1) = 0.5 seconds for each unit of gap, and 8 × 0.5 = 4.
    EXPECT_FLOAT_EQ(pair.m_inverseClosingSpeed, 0.5f);
    EXPECT_NEAR(pair.m_nextTestTime - plCollisionPair::s_timer, 4.0f - 0.1f, 1e-3f);
}

TEST_F(plCollisionPairTest, StillSpheresApartDoNotTouch)
{
    ForEachBroadPhase(
        [&]
        {
            // No relative movement: only spheres that touch now may meet.
            plCollisionEntity* a = AddSphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
            AddSphere(mlVector3D(3.0f, 0.0f, 0.0f), 1.0f);
            plCollisionManager::Tick(0.1f);
            plCollisionManager::Tick(0.1f);
            EXPECT_EQ(a->GetFirstEvent(-1), nullptr);
            EXPECT_EQ(X(a), 0.0f);
        });
}

TEST(plCollisionAllocationTest, StepOfTwoHundredSpheresAndBoxesAllocatesNothing)
{
    for (const bool sweepAndPrune : {true, false})
    {
        SCOPED_TRACE(sweepAndPrune ? "sweep-and-prune" : "own pair lists");
        // Set ahead of Startup for each pass, and put back to true after the loop for the tests
        // that follow.
        g_plUseSweepAndPrune = sweepAndPrune;
        plCollisionManager::Startup(3000, 20000, 1000, 50);
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("ball");
        plCollisionManager::SetPairPassCount(1);
        plCollisionManager::SetMaxSceneFacesPassCount(6);
        constexpr int c_count = 200;
        // A deque keeps its elements in place when more are added at the end. The entities are
        // given pointers to these particles and models, which a growing vector would leave
        // dangling.
        std::deque<plTestParticle> particles(c_count);
        std::deque<plCollisionModelSphere> spheres;
        std::deque<plCollisionModelBox> boxes;
        // The fixed seed gives both broad phases the same scene.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> place(-10.0f, 10.0f);
        std::uniform_real_distribution<float> speed(-2.0f, 2.0f);
        int index = 0;
        for (plPhysicsKinematicParticle& particle : particles)
        {
            particle.SetPosition(mlVector3D(place(random), place(random), 0.0f));
            particle.SetVelocity(mlVector3D(speed(random), speed(random), 0.0f));
            // One branch is cast to the base class because the conditional operator finds no
            // common type for pointers to two sibling classes.
            plCollisionModel* model =
                (index++ % 2) == 0
                    ? static_cast<plCollisionModel*>(&spheres.emplace_back(mlVector3DZero, 0.5f))
                    : &boxes.emplace_back(mlVector3D(-0.4f, -0.4f, -0.4f), mlVector3D(0.4f, 0.4f, 0.4f));
            ASSERT_NE(plCollisionManager::CreateCollisionEntity(&particle, model, material), nullptr);
        }
        if (!sweepAndPrune)
        {
            // 200 × 199 / 2 = 19900, each pair of entities once.
            EXPECT_EQ(plCollisionManager::GetPairCount(), c_count * (c_count - 1) / 2);
        }

        {
            // The counter sees the heap. An explicit call: the optimiser may drop a new/delete pair.
            plTest::AllocationCounter probe;
            ::operator delete(::operator new(sizeof(int)));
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
            // Made after the particles have moved, so that it covers the manager's tick alone.
            plTest::AllocationCounter counter;
            plCollisionManager::Tick(1.0f / 30.0f);
            heapAllocations += counter.GetHeapCount();
            stringAllocations += counter.GetStringCount();
            contacts += plCollisionManager::s_data->m_eventCount;
        }
        EXPECT_EQ(heapAllocations, 0);
        EXPECT_EQ(stringAllocations, 0u);
        // Guards the two zeros above: without contacts they would say nothing about the steps that
        // record events.
        EXPECT_GT(contacts, 0);
        // Comes before the end of the loop body, while the particles and models still exist.
        plCollisionManager::Shutdown();
    }
    g_plUseSweepAndPrune = true;
}
