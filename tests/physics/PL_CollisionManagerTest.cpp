/*
 * Exercises the manager as a whole: its fixed pools of entities, pairs and events, the order in
 * which it visits them, ray tests, and creation and destruction during a step. The fixture turns
 * sweep and prune off, so pairs come from the manager's own lists and can be counted exactly; one
 * test at the end runs with the default instead. Tests that need a full pool restart the manager
 * through Start with small capacities. Results are checked through the public calls and also
 * directly in s_data, because a broken list can still give a plausible count.
 */
#include "physics/PL_CollisionManager.h"

#include "PL_TestHelpers.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionPair.h"
#include "physics/PL_SweepAndPrune.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// The manager's own pair lists: every two entities whose masks meet are paired.
class plCollisionManagerTest : public plTest::ManagerFixture
{
protected:
    // Has to be decided before the manager starts, as the start-up shares out the pair capacity
    // according to it.
    bool UsesSweepAndPrune() const override { return false; }
};

// Every pair of the table's lists, checked against the dense pool.
int CountListedPairs()
{
    // Walks one list for each ordered couple of material slots. A pair must lie among the first
    // m_pairCount entries of the pool, and both of its entities must still have a particle, since
    // a destroyed entity has none. Comparing the result with GetPairCount finds pairs that were
    // lost from the lists or linked twice.
    const plCollisionManagerData& data = *plCollisionManager::s_data;
    int count = 0;
    for (int i = 0; i < data.m_materialCapacity * data.m_materialCapacity; ++i)
    {
        for (const plCollisionPair* pair = data.m_materialPairLists[i]; pair != nullptr; pair = pair->m_next)
        {
            EXPECT_GE(pair, data.m_pairs);
            EXPECT_LT(pair, data.m_pairs + data.m_pairCount);
            EXPECT_NE(pair->m_entityA->GetParticle(), nullptr);
            EXPECT_NE(pair->m_entityB->GetParticle(), nullptr);
            ++count;
        }
    }
    return count;
}

// Collects the entities in the order the manager visits them, which decides ties in TestRay and
// which the tests compare as a whole.
std::vector<plCollisionEntity*> VisitingOrder()
{
    std::vector<plCollisionEntity*> order;
    for (plCollisionEntity* entity = plCollisionManager::GetFirstEntity(); entity != nullptr;
         entity = plCollisionManager::GetNextEntity(entity))
    {
        order.push_back(entity);
    }
    return order;
}

} // namespace

TEST_F(plCollisionManagerTest, SecondStartupChangesNothing)
{
    plCollisionManagerData* data = plCollisionManager::s_data;
    // Moves the count away from its start value of 2, so a second start that reset it would be
    // noticed.
    plCollisionManager::SetPairPassCount(1);
    plCollisionManager::Startup(1, 1, 1, 1);
    EXPECT_EQ(plCollisionManager::s_data, data);
    EXPECT_EQ(data->m_entityCapacity, 64);
    EXPECT_EQ(plCollisionManager::GetPairPassCount(), 1);
    EXPECT_EQ(plCollisionManager::GetMaterial("ball"), m_ball);
}

// The free list starts at the end of the pool, so with four entities the first one handed out is
// index 3.
TEST_F(plCollisionManagerTest, StartsWithTwoPassesAndHandsOutTheLastEntityFirst)
{
    Start(4, 16, 4, 4);
    EXPECT_EQ(plCollisionManager::GetPairPassCount(), 2);
    EXPECT_EQ(plCollisionManager::GetMaxSceneFacesPassCount(), 2);
    plCollisionEntity* first = AddSphere(mlVector3DZero, 1.0f);
    EXPECT_EQ(first, &plCollisionManager::s_data->m_entities[3]);
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 1);
    EXPECT_EQ(first->GetFlags(), plCollisionEntity::Flag_OwnsPath);
}

// Materials come newest first, and within a material its entities newest first. The material made
// last has no entities and is passed over, so the walk begins with c under other and goes on to b
// and a under the ball.
TEST_F(plCollisionManagerTest, VisitsMaterialsAndEntitiesNewestFirst)
{
    plCollisionMaterial* other = plCollisionManager::CreateMaterial("other");
    plCollisionManager::CreateMaterial("empty");
    plCollisionEntity* a = AddSphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* c = AddSphere(mlVector3D(20.0f, 0.0f, 0.0f), 1.0f, mlVector3DZero, other);
    EXPECT_EQ(VisitingOrder(), (std::vector<plCollisionEntity*>{c, b, a}));
    EXPECT_EQ(plCollisionManager::GetFirstMaterialUsed(), other);
    EXPECT_EQ(plCollisionManager::GetNextMaterialUsed(other), m_ball);
    EXPECT_EQ(plCollisionManager::GetNextMaterialUsed(m_ball), nullptr);
}

// When the pool is full, creation returns null and counts the refusal instead of stopping the
// program, so callers have to check the result.
TEST_F(plCollisionManagerTest, FullEntityPoolRefusesSoftly)
{
    Start(2, 16, 4, 4);
    EXPECT_NE(AddSphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f), nullptr);
    EXPECT_NE(AddSphere(mlVector3D(5.0f, 0.0f, 0.0f), 1.0f), nullptr);
    EXPECT_EQ(AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f), nullptr);
    plCollisionModelPath path(&m_models.front());
    // The second way to create an entity, from a ready path, must refuse in the same manner;
    // together with the sphere above that makes two overflows.
    EXPECT_EQ(plCollisionManager::CreateCollisionEntity(&m_particles.front(), &path, m_ball), nullptr);
    EXPECT_EQ(plCollisionManager::GetEntityOverflowCount(), 2);
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 2);
    EXPECT_EQ(VisitingOrder().size(), 2u);
    plCollisionManager::Tick(0.1f);

    // A freed entity is available again.
    plCollisionManager::DestroyCollisionEntity(VisitingOrder().front());
    EXPECT_NE(AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f), nullptr);
}

// Pairs depend on the masks and not on distance, so four spheres 3 apart want 4·3/2 = 6 pairs
// although none of them touch.
TEST_F(plCollisionManagerTest, FullPairPoolSkipsPairsAndKeepsStepping)
{
    Start(8, 3, 16, 4);
    for (int i = 0; i < 4; ++i)
    {
        AddSphere(mlVector3D(3.0f * static_cast<float>(i), 0.0f, 0.0f), 1.0f);
    }
    // Six pairs are wanted, three fit.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 3);
    // The count stands for the pairs that found no room: 6 − 3 = 3.
    EXPECT_EQ(plCollisionManager::GetPairOverflowCount(), 3);
    EXPECT_EQ(CountListedPairs(), 3);
    plCollisionManager::Tick(0.1f);
    plCollisionManager::Tick(0.1f);
    // Stepping does not try the skipped pairs again, and it runs with the pairs that exist.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 3);
}

// Removing pairs from the middle must leave no holes in the pool, and the lists must follow any
// pair that is moved to fill one. CountListedPairs is called after the removals for that reason.
TEST_F(plCollisionManagerTest, PairPoolStaysDenseAsEntitiesGo)
{
    std::vector<plCollisionEntity*> entities;
    for (int i = 0; i < 6; ++i)
    {
        entities.push_back(AddSphere(mlVector3D(3.0f * static_cast<float>(i), 0.0f, 0.0f), 1.0f));
    }
    // Entities with the same non-null user data belong together and do not collide with one
    // another.
    entities[5]->SetUserData(&entities);
    entities[4]->SetUserData(&entities);
    // Shared user data keeps 4 and 5 apart: 15 − 1 pairs.
    plCollisionManager::AddPairs(entities[5]);
    // AddPairs has to drop the existing pairs of the entity before making them anew; adding on top
    // of the old 15 would give more than 14.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 14);
    EXPECT_EQ(CountListedPairs(), 14);

    plCollisionManager::DestroyCollisionEntity(entities[2]);
    // Entity 2 was paired with the five others: 14 − 5 = 9.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 9);
    EXPECT_EQ(CountListedPairs(), 9);
    plCollisionManager::DestroyCollisionEntity(entities[0]);
    // Entity 0 had four partners left: 9 − 4 = 5, the pairs among 1, 3, 4 and 5 without the couple
    // 4 and 5.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 5);
    EXPECT_EQ(CountListedPairs(), 5);

    // Hiding from entities drops its pairs; showing again makes them anew.
    entities[1]->SetVisibleToEntities(false);
    // Entity 1 is in three of the five pairs, so two remain.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 2);
    entities[1]->SetVisibleToEntities(true);
    EXPECT_EQ(plCollisionManager::GetPairCount(), 5);
    EXPECT_EQ(CountListedPairs(), 5);
}

// Pairs are removed by looking for the entity and not by asking the masks again. Otherwise a mask
// changed in between would leave a pair that points to a freed entity, and the next Tick would
// follow it.
TEST_F(plCollisionManagerTest, PairsFollowMasksChangedAfterTheyWereMade)
{
    plCollisionMaterial* ghost = plCollisionManager::CreateMaterial("ghost");
    ghost->m_type = 2;
    plCollisionEntity* a = AddSphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(5.0f, 0.0f, 0.0f), 1.0f, mlVector3DZero, ghost);
    EXPECT_EQ(plCollisionManager::GetPairCount(), 1);
    // The masks no longer meet, yet destroying an entity still takes its pair along.
    m_ball->m_testTypes = 1;
    ghost->m_testTypes = 2;
    plCollisionManager::DestroyCollisionEntity(b);
    EXPECT_EQ(plCollisionManager::GetPairCount(), 0);
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(a->GetParticle(), &m_particles.front());
}

// A path belongs to one entity, since both would otherwise move the same models. A second use ends
// the process, so the call runs in a child process and its message is matched as a regular
// expression, which is why the parentheses are escaped.
TEST_F(plCollisionManagerTest, EntityOnAUsedPathIsFatal)
{
    AddSphere(mlVector3DZero, 1.0f);
    plCollisionEntity* entity = VisitingOrder().front();
    EXPECT_EXIT(
        (plTest::FatalToStderr(),
         plCollisionManager::CreateCollisionEntity(&m_particles.front(), entity->GetPath(), m_ball)),
        testing::ExitedWithCode(1),
        "plCollisionManager::CreateCollisionEntity\\(\\)  entity initialised with an already used path");
}

// A second destruction must be ignored, because an entity listed twice as free would be handed out
// to two owners.
TEST_F(plCollisionManagerTest, DestroyingTwiceFreesOnce)
{
    plCollisionEntity* a = AddSphere(mlVector3DZero, 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(5.0f, 0.0f, 0.0f), 1.0f);
    plCollisionManager::DestroyCollisionEntity(a);
    plCollisionManager::DestroyCollisionEntity(a);
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 1);
    EXPECT_EQ(VisitingOrder(), (std::vector<plCollisionEntity*>{b}));
    // The free list holds a once: the next two creations get two different entities.
    plCollisionEntity* c = AddSphere(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* d = AddSphere(mlVector3D(15.0f, 0.0f, 0.0f), 1.0f);
    // The entity freed last is the first to be used again; d would be the same one if a had been
    // freed twice.
    EXPECT_EQ(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
}

// TestRay reports the visible entity hit first along the segment and the point where the line
// enters it. The entities all carry the same user data, so one ignore pointer can rule all of them
// out.
TEST_F(plCollisionManagerTest, TestRay)
{
    plCollisionMaterial* other = plCollisionManager::CreateMaterial("other");
    other->m_type = 2;
    int owner = 0;
    plCollisionEntity* near = AddSphere(mlVector3D(5.0f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* far = AddSphere(mlVector3D(8.0f, 0.0f, 0.0f), 1.0f);
    // At the same place as near but created later, so it is visited earlier. Both are entered at x
    // = 4, and an equal distance does not replace the hit already found.
    plCollisionEntity* twin = AddSphere(mlVector3D(5.0f, 0.0f, 0.0f), 1.0f); // visited before near
    plCollisionEntity* typed = AddSphere(mlVector3D(2.0f, 0.0f, 0.0f), 1.0f, mlVector3DZero, other);
    near->SetUserData(&owner);
    far->SetUserData(&owner);
    twin->SetUserData(&owner);
    typed->SetUserData(&owner);

    struct Case
    {
        const char* name;
        mlVector3D start;
        mlVector3D end;
        int mask;
        const void* ignore;
        plCollisionEntity* hit;
        mlVector3D point;
    };
    // Without a hit the point lies at twice the segment: from (0,5,0) to (1,5,0) it is (2,5,0),
    // and for a segment of zero length it is the start. A start inside a sphere gives the entry
    // behind it: from x = 8 in the sphere at 8 with radius 1 the point is x = 7.
    const Case cases[] = {
        {"tie: the first visited", mlVector3DZero, mlVector3D(10.0f, 0.0f, 0.0f), 1, nullptr, twin,
         mlVector3D(4.0f, 0.0f, 0.0f)},
        {"type mask", mlVector3DZero, mlVector3D(10.0f, 0.0f, 0.0f), 3, nullptr, typed,
         mlVector3D(1.0f, 0.0f, 0.0f)},
        {"no hit", mlVector3D(0.0f, 5.0f, 0.0f), mlVector3D(1.0f, 5.0f, 0.0f), -1, nullptr, nullptr,
         mlVector3D(2.0f, 5.0f, 0.0f)},
        {"ignored owner", mlVector3DZero, mlVector3D(10.0f, 0.0f, 0.0f), -1, &owner, nullptr,
         mlVector3D(20.0f, 0.0f, 0.0f)},
        {"start inside", mlVector3D(8.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f), 1, nullptr, far,
         mlVector3D(7.0f, 0.0f, 0.0f)},
        {"zero length outside", mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(0.0f, 3.0f, 0.0f), -1, nullptr,
         nullptr, mlVector3D(0.0f, 3.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both outputs begin with wrong values, so a case without a hit passes only if TestRay
        // writes them itself.
        plCollisionEntity* hit = near;
        mlVector3D point(99.0f, 99.0f, 99.0f);
        plCollisionManager::TestRay(hit, point, c.start, c.end, c.mask, c.ignore);
        EXPECT_EQ(hit, c.hit);
        EXPECT_NEAR(point.x, c.point.x, 1e-5f);
        EXPECT_NEAR(point.y, c.point.y, 1e-5f);
    }

    // A null ignore passes over entities without user data.
    twin->SetUserData(nullptr);
    plCollisionEntity* hit = nullptr;
    mlVector3D point;
    plCollisionManager::TestRay(hit, point, mlVector3D(0.0f, 0.0f, 0.5f), mlVector3D(10.0f, 0.0f, 0.5f), 1,
                                nullptr);
    EXPECT_EQ(hit, near);
}

// The centres are 1.9 apart with radii of 1, an overlap of 0.1. With no passes nothing moves and
// no event is made, even though the pair exists.
TEST_F(plCollisionManagerTest, ZeroPairPassesSwitchEntityCollisionOff)
{
    plCollisionEntity* a = AddSphere(mlVector3D(-0.95f, 0.0f, 0.0f), 1.0f);
    AddSphere(mlVector3D(0.95f, 0.0f, 0.0f), 1.0f);
    plCollisionManager::SetPairPassCount(0);
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(a->GetParticle()->GetPosition().x, -0.95f);
    EXPECT_EQ(a->GetFirstEvent(-1), nullptr);

    plCollisionManager::SetPairPassCount(1);
    plCollisionManager::Tick(0.1f);
    // The spheres end 2.01 apart, the overlap plus a margin of 0.01, shared equally: −0.95 − 0.055
    // = −1.005.
    EXPECT_NEAR(a->GetParticle()->GetPosition().x, -1.005f, 1e-5f);
    EXPECT_NE(a->GetFirstEvent(-1), nullptr);
}

// The response must not depend on room for its report: with a single event in the pool both
// spheres are still pushed apart.
TEST_F(plCollisionManagerTest, EventPoolRunsOutSoftly)
{
    Start(8, 16, 1, 4);
    plCollisionEntity* a = AddSphere(mlVector3D(-0.95f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(0.95f, 0.0f, 0.0f), 1.0f);
    plCollisionManager::Tick(0.1f);
    // The push happened; only one of the reports found room.
    EXPECT_NEAR(a->GetParticle()->GetPosition().x, -1.005f, 1e-5f);
    EXPECT_NEAR(b->GetParticle()->GetPosition().x, 1.005f, 1e-5f);
    EXPECT_EQ(plCollisionManager::s_data->m_eventCount, 1);
    // Exactly one side holds the event; which one is left open.
    EXPECT_EQ((a->GetFirstEvent(-1) != nullptr) + (b->GetFirstEvent(-1) != nullptr), 1);
}

namespace
{

// Destroys its own entity (twice) and creates a new one when it hears of a contact.
class SpawningHandler : public plCollisionEntity::CollisionHandler
{
public:
    void ObjectCollisionHandler(const plCollisionEvent&) override
    {
        ++m_calls;
        plCollisionManager::DestroyCollisionEntity(m_self);
        // The second call must have no further effect while the first is still pending.
        plCollisionManager::DestroyCollisionEntity(m_self);
        // The handler may be called again within the step, and the entities are to be created once
        // only.
        if (m_spawned == nullptr)
        {
            // Reading the material of m_self after its destruction works because the entity keeps
            // its data until the step ends.
            m_spawned =
                plCollisionManager::CreateCollisionEntity(&m_particle, &m_model, m_self->GetMaterial());
            // Created and destroyed in the same step.
            m_doomed =
                plCollisionManager::CreateCollisionEntity(&m_particle, &m_doomedModel, m_self->GetMaterial());
            plCollisionManager::DestroyCollisionEntity(m_doomed);
            // Taken before the step ends, to show that the destroyed entities are still counted.
            m_entitiesDuringStep = plCollisionManager::GetEntityCount();
        }
    }

    plCollisionEntity* m_self = nullptr;
    plCollisionEntity* m_spawned = nullptr;
    plCollisionEntity* m_doomed = nullptr;
    int m_calls = 0;
    int m_entitiesDuringStep = 0;
    plPhysicsKinematicParticle m_particle;
    plCollisionModelSphere m_model{mlVector3DZero, 1.0f};
    plCollisionModelSphere m_doomedModel{mlVector3DZero, 1.0f};
};

} // namespace

// The manager walks its lists while handlers run, so entities leave the lists only once the step
// is over, and new ones show up in the visiting order after it.
TEST_F(plCollisionManagerTest, CreationAndDestructionInsideAHandlerTakeEffectAfterTheStep)
{
    plCollisionEntity* a = AddSphere(mlVector3D(-0.95f, 0.0f, 0.0f), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(0.95f, 0.0f, 0.0f), 1.0f);
    SpawningHandler handler;
    handler.m_self = a;
    handler.m_particle.SetPosition(mlVector3D(0.0f, 50.0f, 0.0f));
    a->SetHandler(&handler);

    plCollisionManager::Tick(0.1f);
    EXPECT_GE(handler.m_calls, 1);
    // a, b, the spawned and the doomed entity; both destructions are still waiting.
    EXPECT_EQ(handler.m_entitiesDuringStep, 4);
    ASSERT_NE(handler.m_spawned, nullptr);
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 2);
    EXPECT_EQ(VisitingOrder(), (std::vector<plCollisionEntity*>{handler.m_spawned, b}));
    EXPECT_EQ(a->GetParticle(), nullptr);
    EXPECT_EQ(handler.m_doomed->GetParticle(), nullptr);
    // Only the pair of b and the spawned entity remains; those of a and of the doomed entity are
    // gone.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 1);
    EXPECT_EQ(CountListedPairs(), 1);

    // The freed entities return to the pool once each.
    std::set<plCollisionEntity*> handedOut;
    // The pool holds 64 and two are in use, so 62 must be free. The set merges repeats, so an
    // entity freed twice would make it smaller, and a lost one would show up as null.
    for (int i = 0; i < 62; ++i)
    {
        handedOut.insert(AddSphere(mlVector3D(10.0f * static_cast<float>(i), 100.0f, 0.0f), 1.0f));
    }
    EXPECT_EQ(handedOut.size(), 62u);
    EXPECT_EQ(handedOut.count(nullptr), 0u);
}

// Runs without the fixture, which would switch sweep and prune off, and therefore has to start and
// stop the manager itself.
TEST(plCollisionManagerStartupTest, SweepAndPruneIsTheDefaultAndTakesThePairCapacity)
{
    EXPECT_TRUE(g_plUseSweepAndPrune);
    plCollisionManager::Startup(8, 100, 4, 4);
    // The manager keeps no pair pool of its own in this mode; the whole capacity of 100 goes to
    // plxSPManager.
    EXPECT_EQ(plCollisionManager::s_data->m_pairCapacity, 0);
    EXPECT_EQ(plxSPManager::GetPairCapacity(), 100);
    EXPECT_EQ(plCollisionManager::GetPairCount(), 0);
    // Needed also for the tests that follow, because a start-up while the manager is running
    // changes nothing.
    plCollisionManager::Shutdown();
    EXPECT_EQ(plxSPManager::s_pairManager, nullptr);
}
