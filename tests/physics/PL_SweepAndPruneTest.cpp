/*
 * Checks the records that the sweep-and-prune broad phase keeps for pairs of boxes overlapping on
 * x or y. The tests place or move entities, read the records straight from plxSPManager's static
 * state, and compare them with overlaps known from the geometry. Creating or destroying an entity
 * changes the records at once, while a moved entity is sorted in by the next
 * plCollisionManager::Tick or plxSPManager::Update, so expectations about moves come after one of
 * those. Pairs overlapping on both axes are the ones that go on to be tested for contact. Two
 * tests start the manager with a record pool too small for the scene, and two compare the records
 * with a brute-force pass over random moving scenes.
 */
#include "physics/PL_SweepAndPrune.h"

#include "PL_TestHelpers.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionModelPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

// The manager's state is static, so the helpers are too. SetUp starts it with room for 64 entities
// and 512 records; a test needing other sizes calls Start again, which shuts the running manager
// down first and makes a new m_ball.
class plxSPManagerTest : public plTest::ManagerFixture
{
protected:
    // Null means that the pair has no record. The tests pass the two entities without regard to
    // which was created first.
    static const plxSPAABBPair* Record(const plCollisionEntity* a, const plCollisionEntity* b)
    {
        return plxSPManager::s_pairManager->FindPair(a->m_aabb, b->m_aabb);
    }

    // Zero stands for a missing record, so a record with no axis bits would look the same. Where
    // that difference matters, the tests also check Record or the pair count.
    static int Overlap(const plCollisionEntity* a, const plCollisionEntity* b)
    {
        const plxSPAABBPair* record = Record(a, b);
        return record != nullptr ? record->m_overlap : 0;
    }

    // The swept box spans the path from its T0 to its T1 model. Teleport must follow SetPosition
    // so that the jump is not swept: a sphere taken from x 1.2 to x 10 would otherwise still reach
    // back to 0.2 and overlap a box at the origin.
    static void MoveTo(plCollisionEntity* entity, const mlVector3D& position)
    {
        entity->GetParticle()->SetPosition(position);
        entity->Teleport();
    }

    // Every extent array holds its boxes' present ends in descending order, with the end marker after
    // them.
    static void ExpectSorted(int boxCount)
    {
        for (int axis = 0; axis < 2; ++axis)
        {
            // Each box puts a low and a high end into the array of each axis, hence twice the box
            // count. The count is asserted before the loop because the indices below rely on it; a
            // failed ASSERT leaves this helper, not the calling test.
            const plxSPExtent* list = plxSPManager::s_extentListArray[axis];
            ASSERT_EQ(plxSPManager::s_extentCountArray[axis], 2 * boxCount);
            EXPECT_EQ(list[2 * boxCount].m_box, nullptr);
            for (int i = 1; i < 2 * boxCount; ++i)
            {
                // On equal values a high end must come before a low one, which makes touching
                // boxes overlap. Boxes from -1 to 1 and from 1 to 3 sort as 3 high, 1 high, 1 low,
                // -1 low: going down, the first box opens before the second closes. Two highs or
                // two lows of equal value may stand in either order.
                EXPECT_TRUE(
                    list[i - 1].m_value > list[i].m_value ||
                    (list[i - 1].m_value == list[i].m_value && (list[i - 1].m_isHigh || !list[i].m_isHigh)))
                    << axis << " " << i;
            }
        }
    }
};

} // namespace

TEST_F(plxSPManagerTest, PairOverlappingOnOneAxisIsRecordedAndTestedOnceBothOverlap)
{
    plCollisionEntity* a = AddSphere(mlVector3D(0, 0, 0), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(1.5f, 5, 0), 1.0f);
    // The centres are 1.5 apart on x, within the radii's sum of 2, but 5 apart on y. One shared
    // axis is enough for a record, yet it must not lead to an event in the step that follows.
    EXPECT_EQ(Overlap(a, b), plxSPAABBPair::Overlap_X);
    EXPECT_EQ(plCollisionManager::GetPairCount(), 1);
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(a->GetFirstEvent(-1), nullptr);

    // Moves are sorted in at the next step.
    MoveTo(b, mlVector3D(1.2f, 1.2f, 0));
    EXPECT_EQ(Overlap(a, b), plxSPAABBPair::Overlap_X);
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(Overlap(a, b), plxSPAABBPair::Overlap_Both);
    // An event needs the spheres themselves to meet, not just their boxes. Offsets of 1.2 on both
    // axes put the centres about 1.70 apart, less than 2; offsets of 1.9 would overlap the boxes
    // but leave the spheres about 2.69 apart.
    ASSERT_NE(a->GetFirstEvent(-1), nullptr);
    EXPECT_EQ(a->GetFirstEvent(-1)->GetOtherEntity(), b);

    // Apart on both axes: the record goes.
    MoveTo(b, mlVector3D(10, 10, 0));
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(Record(a, b), nullptr);
    EXPECT_EQ(plCollisionManager::GetPairCount(), 0);
}

TEST_F(plxSPManagerTest, MasksThatDoNotMeetNeverGetARecord)
{
    plCollisionMaterial* ghost = plCollisionManager::CreateMaterial("ghost");
    // The masks are set before the spheres are added because records are made at insertion, and
    // the first checks run without a Tick. One material's type must share a bit with the other's
    // test mask: ghost against ghost gives 2 & 2, while ghost's type against the ball's mask gives
    // 2 & 1, which is zero.
    ghost->m_type = 2;
    ghost->m_testTypes = 2;
    m_ball->m_testTypes = 1;
    plCollisionEntity* a = AddSphere(mlVector3D(0, 0, 0), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(0.5f, 0, 0), 1.0f, mlVector3DZero, ghost);
    plCollisionEntity* c = AddSphere(mlVector3D(-0.5f, 0, 0), 1.0f, mlVector3DZero, ghost);
    EXPECT_EQ(Record(a, b), nullptr);
    EXPECT_EQ(Overlap(b, c), plxSPAABBPair::Overlap_Both);
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(Record(a, b), nullptr);
    // The boxes of a and b overlap on both axes, so an unmoved a shows that the step did not push
    // the pair apart either.
    EXPECT_EQ(a->GetParticle()->GetPosition().x, 0.0f);
}

// Both spheres lie at y 0, so the y bit is set in each case and only the x bit varies. With
// centres -3 and -1 the boxes meet exactly at -2; with -0.9999 the right box starts at -1.9999 and
// the x bit must be missing.
TEST_F(plxSPManagerTest, TouchingBoxesOverlapWhateverTheSign)
{
    struct Case
    {
        const char* name;
        float left;
        float right;
        int overlap;
    };
    // Spheres of radius 1: their boxes touch when the centres are 2 apart.
    const Case cases[] = {
        {"touching on the negative side", -3.0f, -1.0f, plxSPAABBPair::Overlap_Both},
        {"touching across zero", -1.0f, 1.0f, plxSPAABBPair::Overlap_Both},
        {"touching on the positive side", 1.0f, 3.0f, plxSPAABBPair::Overlap_Both},
        {"a hair apart, negative", -3.0f, -0.9999f, plxSPAABBPair::Overlap_Y},
        {"a hair apart, positive", 1.0f, 3.0001f, plxSPAABBPair::Overlap_Y},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both insertion orders are tried, so that each box is once the newcomer sorted in against
        // the other's ends.
        for (const bool leftFirst : {true, false})
        {
            // Start comes before the clearing because entities of the previous round point at
            // these particles and models; the old manager has to be shut down before they are
            // destroyed.
            Start(8, 64, 16, 4);
            m_particles.clear();
            m_models.clear();
            plCollisionEntity* left = nullptr;
            plCollisionEntity* right = nullptr;
            if (leftFirst)
            {
                left = AddSphere(mlVector3D(c.left, 0, 0), 1.0f);
                right = AddSphere(mlVector3D(c.right, 0, 0), 1.0f);
            }
            else
            {
                right = AddSphere(mlVector3D(c.right, 0, 0), 1.0f);
                left = AddSphere(mlVector3D(c.left, 0, 0), 1.0f);
            }
            // This checks the insertion path, before any Tick has run.
            EXPECT_EQ(Overlap(left, right), c.overlap);
            // Approaching from apart gives the same answer as being inserted there.
            MoveTo(right, mlVector3D(c.right + 5.0f, 0, 0));
            // This step sorts the right box in 5 units further away, which drops the x bit. The
            // record itself survives on y, so the return has to set the bit again on an existing
            // record.
            plCollisionManager::Tick(0.1f);
            MoveTo(right, mlVector3D(c.right, 0, 0));
            plCollisionManager::Tick(0.1f);
            EXPECT_EQ(Overlap(left, right), c.overlap);
        }
    }
}

TEST_F(plxSPManagerTest, DisablingReleasesEveryRecordAboutTheBox)
{
    std::vector<plCollisionEntity*> entities;
    for (int i = 0; i < 5; ++i)
    {
        entities.push_back(
            AddSphere(mlVector3D(1.5f * static_cast<float>(i), 0.2f * static_cast<float>(i), 0), 1.0f));
    }
    // All overlap on y; neighbours also on x.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 10);
    // Neighbours are 1.5 apart on x, within 2, while the next ones along are already 3 apart. On y
    // even the first and last differ by just 0.8, so all 5 * 4 / 2 = 10 pairs have a record.
    EXPECT_EQ(Overlap(entities[1], entities[2]), plxSPAABBPair::Overlap_Both);
    EXPECT_EQ(Overlap(entities[0], entities[4]), plxSPAABBPair::Overlap_Y);

    plCollisionManager::DestroyCollisionEntity(entities[2]);
    // The middle sphere had a record with each of the other four, so 10 falls to 6 without a Tick.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 6);
    EXPECT_FALSE(entities[2]->m_aabb->m_enabled);
    EXPECT_EQ(entities[2]->m_aabb->m_pairs, nullptr);
    for (plCollisionEntity* entity : entities)
    {
        if (entity == entities[2])
        {
            continue;
        }
        // A box's records hang on its m_pairs list, linked by m_next. A record left behind in a
        // neighbour's list would still name the disabled box as m_other.
        for (const plxSPAABBPair* pair = entity->m_aabb->m_pairs; pair != nullptr; pair = pair->m_next)
        {
            EXPECT_NE(pair->m_other, entities[2]->m_aabb);
        }
    }
    ExpectSorted(4);
    EXPECT_EQ(Overlap(entities[1], entities[3]), plxSPAABBPair::Overlap_Y);

    // Destroyed inside a step, the entity is still tested there and released after it.
    plCollisionManager::Tick(0.1f);
    ExpectSorted(4);
    plCollisionManager::DestroyCollisionEntity(entities[0]);
    // Four boxes share 6 records, and removing one takes its 3.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 3);
    ExpectSorted(3);
}

TEST_F(plxSPManagerTest, PolytopeKeepsItsPreviousBounds)
{
    // Behaves as a sphere but reports the polytope type, so the type alone decides how its bounds
    // are handled.
    class Polytope : public plCollisionModelSphere
    {
    public:
        using plCollisionModelSphere::plCollisionModelSphere;
        plCollisionModelType GetType() const override { return plCollisionModelType_Polytope; }
    };
    Polytope model(mlVector3DZero, 1.0f);
    plPhysicsKinematicParticle& particle = m_particles.emplace_back();
    particle.SetPosition(mlVector3D(5, 5, 0));
    plCollisionEntity* entity = plCollisionManager::CreateCollisionEntity(&particle, &model, m_ball);
    const plxSPAABB& box = *entity->m_aabb;
    // The values are copied because box refers to the live bounds. Bounds recomputed for the new
    // place would run from 19 to 21 on both axes, far from the old ones.
    const float before[4] = {box.m_min[0], box.m_max[0], box.m_min[1], box.m_max[1]};
    MoveTo(entity, mlVector3D(20, 20, 0));
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(box.m_min[0], before[0]);
    EXPECT_EQ(box.m_max[0], before[1]);
    EXPECT_EQ(box.m_min[1], before[2]);
    EXPECT_EQ(box.m_max[1], before[3]);
}

TEST_F(plxSPManagerTest, BoxesInsertedAtTheSamePlace)
{
    plCollisionEntity* a = AddSphere(mlVector3D(2, 2, 0), 1.0f);
    plCollisionEntity* b = AddSphere(mlVector3D(2, 2, 0), 1.0f);
    EXPECT_EQ(Overlap(a, b), plxSPAABBPair::Overlap_Both);
    EXPECT_EQ(plCollisionManager::GetPairCount(), 1);
    // Equal ends are the hard case for sorting: on each axis the list must read 3 high, 3 high, 1
    // low, 1 low.
    ExpectSorted(2);
    // Pushed apart, 1.005 each.
    plCollisionManager::Tick(0.1f);
    // Coinciding centres give no direction to push along, so the distance is checked and not the
    // direction. It is the radii's sum of 2 plus a gap of 0.01.
    EXPECT_NEAR(mlDistanceBetween(a->GetParticle()->GetPosition(), b->GetParticle()->GetPosition()), 2.01f,
                1e-4f);
}

TEST_F(plxSPManagerTest, UsedUpPoolRefusesSoftlyAndKeepsTheTestablePairs)
{
    // Eight spheres in a row along x, three apart: every two overlap on y only (28 records wanted), and
    // one more sphere overlaps the first on both axes. The pool holds four records.
    Start(16, 4, 16, 4);
    std::vector<plCollisionEntity*> row;
    for (int i = 0; i < 8; ++i)
    {
        row.push_back(AddSphere(mlVector3D(3.0f * static_cast<float>(i), 0, 0), 1.0f));
    }
    EXPECT_EQ(plCollisionManager::GetPairCount(), 4);
    const int refused = plCollisionManager::GetPairOverflowCount();
    // Refused records are counted instead of ending the program. The exact number is left open;
    // the check asks just that some were refused.
    EXPECT_GT(refused, 0);
    // The pool is already full of y-only pairs when this sphere arrives, so its record with row[0]
    // is not expected until the next step. Against row[1] it is 2.5 apart on x and overlaps on y
    // alone.
    plCollisionEntity* close = AddSphere(mlVector3D(0.5f, 0.5f, 0), 1.0f);

    // The next step rebuilds the records with the pair to test first, and that pair is pushed apart.
    plCollisionManager::Tick(0.1f);
    EXPECT_EQ(plCollisionManager::GetPairCount(), 4);
    EXPECT_EQ(Overlap(row[0], close), plxSPAABBPair::Overlap_Both);
    EXPECT_NE(close->GetFirstEvent(-1), nullptr);
    // Nine spheres want 36 records and four fit, so the rebuild refuses some again and the counter
    // goes on growing.
    EXPECT_GT(plCollisionManager::GetPairOverflowCount(), refused);

    // With room again every pair gets its record.
    for (int i = 7; i >= 2; --i)
    {
        plCollisionManager::DestroyCollisionEntity(row[i]);
    }
    plCollisionManager::Tick(0.1f);
    // The three spheres left make 3 pairs, which fit the pool of four. The pairs refused earlier
    // must get their records back although row[1] itself never moved by MoveTo.
    EXPECT_EQ(plCollisionManager::GetPairCount(), 3);
    EXPECT_EQ(Overlap(row[0], row[1]), plxSPAABBPair::Overlap_Y);
    EXPECT_EQ(Overlap(row[1], close), plxSPAABBPair::Overlap_Y);
}

TEST_F(plxSPManagerTest, RecordsMatchAllPairsOverManyRandomSteps)
{
    // A few hundred spheres and boxes of four materials whose masks partly meet, moving and bouncing in
    // a square, with some destroyed and made again: after every step the records are exactly the pairs
    // whose masks meet and whose swept boxes overlap on x or y, with their axis bits.
    Start(400, 20000, 1000, 8);
    plCollisionMaterial* materials[4] = {m_ball, plCollisionManager::CreateMaterial("b"),
                                         plCollisionManager::CreateMaterial("c"),
                                         plCollisionManager::CreateMaterial("d")};
    const int types[4] = {1, 2, 4, 8};
    // A match in one direction is enough: the fourth material tests nothing but meets the third,
    // whose mask holds 8. Of the ten material combinations three meet: first with first, first
    // with second, and third with fourth.
    const int tests[4] = {1 | 2, 1, 8, 0};
    for (int i = 0; i < 4; ++i)
    {
        materials[i]->m_type = types[i];
        materials[i]->m_testTypes = tests[i];
    }
    // The fixed seed repeats the same run with the same standard library, so the step and pair
    // printed on a failure can be reached again.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> place(-25.0f, 25.0f);
    std::uniform_real_distribution<float> speed(-8.0f, 8.0f);
    std::uniform_real_distribution<float> size(0.2f, 1.5f);
    std::uniform_int_distribution<int> pick(0, 3);
    auto add = [&]
    {
        const mlVector3D position(place(random), place(random), 0.0f);
        const mlVector3D velocity(speed(random), speed(random), 0.0f);
        const float s = size(random);
        plCollisionMaterial* material = materials[pick(random)];
        return (random() % 2) == 0 ? AddSphere(position, s, velocity, material)
                                   : AddBox(position, mlVector3D(s, 0.6f * s, s), velocity, material);
    };
    std::vector<plCollisionEntity*> entities;
    for (int i = 0; i < 300; ++i)
    {
        entities.push_back(add());
    }

    constexpr float c_step = 1.0f / 30.0f;
    int bothAxes = 0;
    for (int step = 0; step < 40; ++step)
    {
        for (plCollisionEntity* entity : entities)
        {
            plPhysicsKinematicParticle& particle = *entity->GetParticle();
            mlVector3D v = particle.GetVelocity();
            const mlVector3D p = particle.GetPosition();
            // The velocity turns only while the particle is outside and still heading outwards. At
            // x 26 with speed 3 it becomes -3, and if the next step finds it still beyond 25 it is
            // left alone; testing the position alone would flip it back and forth there.
            v.x = (p.x > 25.0f && v.x > 0.0f) || (p.x < -25.0f && v.x < 0.0f) ? -v.x : v.x;
            v.y = (p.y > 25.0f && v.y > 0.0f) || (p.y < -25.0f && v.y < 0.0f) ? -v.y : v.y;
            particle.SetVelocity(v);
            particle.Tick(c_step);
        }
        plCollisionManager::Tick(c_step);
        // Destroying and inserting go on between steps so that records are also checked after
        // slots have been given up and taken. The fixture's deques only grow here, and adding at
        // the end of a deque leaves references to the earlier particles and models valid.
        for (int k = 0; k < 3; ++k)
        {
            const int index = static_cast<int>(random() % entities.size());
            plCollisionManager::DestroyCollisionEntity(entities[index]);
            entities[index] = add();
        }
        // Pushes during the step moved boxes after the sort: sort them in before comparing.
        plxSPManager::Update();

        int expectedRecords = 0;
        for (size_t i = 0; i < entities.size(); ++i)
        {
            for (size_t j = i + 1; j < entities.size(); ++j)
            {
                const plCollisionEntity* a = entities[i];
                const plCollisionEntity* b = entities[j];
                int expected = 0;
                if ((a->GetType() & b->GetMaterial()->m_testTypes) != 0 ||
                    (b->GetType() & a->GetMaterial()->m_testTypes) != 0)
                {
                    for (int axis = 0; axis < 2; ++axis)
                    {
                        // Works out the swept interval from the path instead of reading m_aabb, so
                        // wrong stored bounds are caught too. A centre going from 2 to 2.2 with
                        // radius 0.5 covers 1.5 to 2.7. Box models are also bounded by their
                        // radius, not by their half extents.
                        auto ends = [axis](const plCollisionEntity* e, float& low, float& high)
                        {
                            const plCollisionModelPath& path = *e->GetPath();
                            const float c0 = axis == 0 ? path.GetModelT0()->GetCenter().x
                                                       : path.GetModelT0()->GetCenter().y;
                            const float c1 = axis == 0 ? path.GetModelT1()->GetCenter().x
                                                       : path.GetModelT1()->GetCenter().y;
                            const float r = path.GetSourceModel()->GetRadius();
                            low = std::min(c0, c1) - r;
                            high = std::max(c0, c1) + r;
                        };
                        float aLow, aHigh, bLow, bHigh;
                        ends(a, aLow, aHigh);
                        ends(b, bLow, bHigh);
                        // Both comparisons include equality, in keeping with touching boxes
                        // counting as overlapping.
                        if (aLow <= bHigh && bLow <= aHigh)
                        {
                            // x gives 1 and y gives 2, so both together give 3.
                            expected |= 1 << axis;
                        }
                    }
                }
                expectedRecords += expected != 0 ? 1 : 0;
                bothAxes += expected == plxSPAABBPair::Overlap_Both ? 1 : 0;
                ASSERT_EQ(Overlap(a, b), expected) << "step " << step << " pair " << i << " " << j;
            }
        }
        // Overlap reads zero for a missing record and for one without bits; the total catches a
        // record that lingers after its pair has parted.
        ASSERT_EQ(plCollisionManager::GetPairCount(), expectedRecords);
    }
    // A single refusal would make the exact comparison meaningless, so the pool must have sufficed
    // throughout. The next check makes sure that the scene really held many pairs overlapping on
    // both axes.
    EXPECT_EQ(plCollisionManager::GetPairOverflowCount(), 0);
    EXPECT_GT(bothAxes, 1000);
}

TEST_F(plxSPManagerTest, UsedUpPoolStillRecordsEveryPairToTest)
{
    // Far more pairs overlap on one axis than the pool holds; those overlapping on both always fit. After
    // every update each of them has its record, and every record there is tells the truth.
    Start(200, 200, 1000, 4);
    std::mt19937 random(99);
    std::uniform_real_distribution<float> place(-15.0f, 15.0f);
    std::uniform_real_distribution<float> speed(-6.0f, 6.0f);
    std::vector<plCollisionEntity*> entities;
    for (int i = 0; i < 150; ++i)
    {
        const mlVector3D position(place(random), place(random), 0.0f);
        const mlVector3D velocity(speed(random), speed(random), 0.0f);
        entities.push_back((i % 2) == 0 ? AddSphere(position, 0.6f, velocity)
                                        : AddBox(position, mlVector3D(0.5f, 0.5f, 0.5f), velocity));
    }
    int testable = 0;
    for (int step = 0; step < 40; ++step)
    {
        for (plCollisionEntity* entity : entities)
        {
            entity->GetParticle()->Tick(1.0f / 30.0f);
        }
        plCollisionManager::Tick(1.0f / 30.0f);
        plxSPManager::Update();
        for (size_t i = 0; i < entities.size(); ++i)
        {
            for (size_t j = i + 1; j < entities.size(); ++j)
            {
                const plxSPAABB& a = *entities[i]->m_aabb;
                const plxSPAABB& b = *entities[j]->m_aabb;
                // The expectation comes from the stored boxes, so this test judges the records
                // against the boxes, not the boxes themselves. Overlap on y alone gives 0 | 2 = 2.
                const int expected =
                    (plxSPManager::Overlaps(a, b, 0) ? 1 : 0) | (plxSPManager::Overlaps(a, b, 1) ? 2 : 0);
                const plxSPAABBPair* record = Record(entities[i], entities[j]);
                // A missing record is accepted for a pair overlapping on one axis or none, because
                // the pool of 200 cannot hold them all. Such a pair's record, where there is one,
                // must still carry the right bits.
                if (expected == plxSPAABBPair::Overlap_Both)
                {
                    ++testable;
                    ASSERT_NE(record, nullptr) << "step " << step;
                }
                if (record != nullptr)
                {
                    ASSERT_EQ(record->m_overlap, expected) << "step " << step;
                }
            }
        }
        // The pool must stay full: one-axis pairs fill whatever room the testable pairs leave.
        EXPECT_EQ(plCollisionManager::GetPairCount(), 200);
    }
    // These two guard against an empty success: the pool did run out, and enough pairs overlapped
    // on both axes to be checked.
    EXPECT_GT(plCollisionManager::GetPairOverflowCount(), 0);
    EXPECT_GT(testable, 100);
}
