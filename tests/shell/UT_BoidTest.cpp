/*
 * Steers flocks of boids through small scenes and compares headings, positions and random draws
 * with values worked out by hand or pinned from a run. A group gathers a boid's neighbours, asks
 * its attached operations for a steering vector, sets the desired heading and then lets the boid
 * turn and move. Boids update one after another, so a later boid sees where the earlier ones have
 * already gone. The collision queries, the random generator and the group manager are reached
 * through global pointers, so the tests have to set them up and clear them in the right order.
 */
#include "shell/UT_Boid.h"

#include "shell/SH_Random.h"
#include "shell/UT_GameRandom.h"
#include "support/ML_Quaternion.h"
#include "support/UT_Geometry.h"
#include "tests/support/ML_TestHelpers.h"
#include "tests/support/SP_WireframeRecorder.h"

#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// EXPECT_DEATH matches its pattern against what the dying process writes to stderr, so the fatal
// message has to be routed there. Calling this inside the death statement changes the settings of
// the child process only.
void RouteFatalToStderr()
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
}

// Gives a unit vector in the XY plane, turned from +X towards +Y; 90 degrees gives +Y, apart from
// rounding.
mlVector3D Heading(float degrees)
{
    const float r = degrees * c_mlPi / 180.0f;
    return {std::cos(r), std::sin(r), 0.0f};
}

// A boid that notes where it is when its hooks run.
class HookedBoid : public utBoid
{
public:
    void PreUpdate() override { m_seen.push_back(m_position); }
    void PostUpdate() override { m_seen.push_back(m_position); }
    std::vector<mlVector3D> m_seen;
};

// A group that notes the order the manager updates groups in.
class NotingGroup : public utBoidGroup
{
public:
    // The log is held by reference, so it has to be declared before the groups that write to it
    // and outlive them.
    NotingGroup(std::vector<int>& log, int id) : m_log(log), m_id(id) {}
    void Update(float dt) override
    {
        m_log.push_back(m_id);
        utBoidGroup::Update(dt);
    }
    std::vector<int>& m_log;
    int m_id;
};

// A world with a floor, a scripted wall and a fixed model radius.
class FakeWorld : public utBoidCollisionQueries
{
public:
    bool IntersectModel(const plCollisionModel&, mlVector3D& normal) const override
    {
        normal = {0, 0, 1};
        return m_touching;
    }
    bool SweepSphere(const mlVector3D& start, const mlVector3D& end, float radius,
                     mlVector3D& normal) const override
    {
        m_sweepStart = start;
        m_sweepEnd = end;
        m_sweepRadius = radius;
        normal = {-1, 0, 0};
        // The wall is hit when the end of the sweep lies beyond m_wallX. The default of 100 keeps
        // it out of reach until a test moves it closer.
        return end.x > m_wallX;
    }
    float GetModelRadius(const plCollisionModel&) const override { return 0.5f; }
    bool GetGround(const mlVector3D&, float& height, mlVector3D& normal) const override
    {
        height = m_groundHeight;
        // The normal is tilted so that a result copied from it can't be mistaken for plain up.
        normal = Unit(0, 1, 1);
        return m_hasGround;
    }
    bool m_touching = false;
    float m_wallX = 100.0f;
    float m_groundHeight = 0.0f;
    bool m_hasGround = true;
    // The query methods are const, so the fields that record their arguments have to be mutable.
    mutable mlVector3D m_sweepStart = mlVector3DZero, m_sweepEnd = mlVector3DZero;
    mutable float m_sweepRadius = 0.0f;
};

class utBoidFixture : public ::testing::Test
{
protected:
    // Rules that pick a random direction draw from the shRandom that exists at the time, so one
    // has to be alive before a group updates.
    void SetUp() override { m_random = std::make_unique<shRandom>(); }
    void TearDown() override
    {
        m_random.reset();
        // A test may have registered a FakeWorld that lives on its own stack. That object is gone
        // by now, so the global pointer must not outlast the test.
        utBoidCollisionQueries::Set(nullptr);
    }

    // A boid initialised with speed 2 and turn speed 1.
    utBoid& Add(utBoidGroup& group, const mlVector3D& position, const mlVector3D& heading)
    {
        // The group keeps the boid's address. Holding each boid through its own pointer keeps that
        // address fixed when the vector grows.
        m_boids.push_back(std::make_unique<utBoid>());
        m_boids.back()->Initialise(position, heading, utBoidTraits(2.0f, 1.0f), &group);
        group.AttachBoid(m_boids.back().get());
        return *m_boids.back();
    }

    std::unique_ptr<shRandom> m_random;
    std::vector<std::unique_ptr<utBoid>> m_boids;
};

using utBoidTest = utBoidFixture;
using utBoidGroupTest = utBoidFixture;
using utBoidManagerTest = utBoidFixture;

} // namespace

TEST_F(utBoidTest, InitialiseCopiesTheStateAndUpdateRunsTheHooksAroundTheMove)
{
    HookedBoid boid;
    EXPECT_FALSE(boid.IsInitialised());
    boid.Initialise({1, 2, 3}, mlVectorY, utBoidTraits(4.0f, 2.0f), nullptr);
    EXPECT_TRUE(boid.IsInitialised());
    EXPECT_TRUE(Near(boid.GetDesiredHeading(), mlVectorY, 0.0f));
    EXPECT_EQ(boid.GetTraits().m_speed, 4.0f);
    // Half a second at speed 4 moves the boid 2 units along Y, from y = 2 to y = 4. The first hook
    // must still see the old position and the second the new one.
    boid.Update(0.5f);
    ASSERT_EQ(boid.m_seen.size(), 2u);
    EXPECT_TRUE(Near(boid.m_seen[0], {1, 2, 3}, 0.0f));
    EXPECT_TRUE(Near(boid.m_seen[1], {1, 4, 3}, 0.0f));
    boid.Deinitialise();
    EXPECT_FALSE(boid.IsInitialised());
}

TEST_F(utBoidTest, TurnsAtItsRateTowardsTheDesiredHeading)
{
    struct Case
    {
        float offDegrees;
        float expectedTurn; // radians
    };
    const float threeDegrees = 3.0f * c_mlPi / 180.0f;
    // At turn speed 1 a step of 0.1 seconds allows 0.1 radians. 30 degrees is about 0.52 radians,
    // so the turn is cut to 0.1, while 3 degrees is about 0.052 and fits within the limit. The
    // sign follows the side on which the desired heading lies.
    const Case cases[] = {
        {0.0f, 0.0f},                              // straight on
        {180.0f, 0.0f},                            // opposite: no axis, no turn
        {30.0f, 0.1f},                             // limited by turn speed × dt
        {3.0f, std::atan(std::sin(threeDegrees))}, // the angle measured as atan |h × d|
        {-60.0f, -0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offDegrees);
        utBoid boid;
        boid.Initialise({0, 0, 0}, mlVectorX, utBoidTraits(2.0f, 1.0f), nullptr);
        boid.SetDesiredHeading(Heading(c.offDegrees));
        boid.Update(0.1f);
        const mlVector3D heading = boid.GetHeading();
        const float turned = std::atan2(heading.y, heading.x);
        EXPECT_NEAR(turned, c.expectedTurn, 2e-5f) << c.offDegrees; // the fast sine's error
        EXPECT_NEAR(heading.Magnitude(), 1.0f, 1e-6f) << c.offDegrees;
        // The boid turns first and then moves 2 × 0.1 = 0.2 along the new heading. Moving before
        // turning would leave it on the X axis.
        EXPECT_TRUE(Near(boid.GetPosition(), heading * 0.2f, 1e-6f)) << c.offDegrees;
    }
    // 3° off falls short of 3°: atan (sin 3°) is 5e-5 less.
    utBoid boid;
    boid.Initialise({0, 0, 0}, mlVectorX, utBoidTraits(2.0f, 1.0f), nullptr);
    boid.SetDesiredHeading(Heading(3.0f));
    boid.Update(0.1f);
    // The threshold of 3e-5 is larger than the 2e-5 allowed above for the sine, so an error of
    // that size alone can't satisfy this check.
    EXPECT_GT(threeDegrees - std::atan2(boid.GetHeading().y, boid.GetHeading().x), 3e-5f);
}

TEST_F(utBoidTest, HeadingKeepsUnitLengthOverManySteps)
{
    utBoid boid;
    // Turn speed 3 over a thirtieth of a second allows 0.1 radians, while the target jumps by 37
    // degrees each step. The boid therefore keeps turning, and rounding errors in the heading's
    // length would pile up if they were not corrected.
    boid.Initialise({0, 0, 0}, mlVectorX, utBoidTraits(1.0f, 3.0f), nullptr);
    for (int i = 0; i < 2000; ++i)
    {
        boid.SetDesiredHeading(Heading(static_cast<float>((i * 37) % 360)));
        boid.Update(1.0f / 30.0f);
    }
    EXPECT_NEAR(boid.GetHeading().Magnitude(), 1.0f, 1e-6f);
}

TEST_F(utBoidGroupTest, NeighbourhoodHoldsTheOthersInsideTheRadius)
{
    utBoidGroup group;
    // The traits are the neighbourhood radius, the distance below which boids separate, and the
    // number of boids the group has room for.
    group.Initialise(utBoidGroupTraits(3.0f, 1.0f, 8));
    utBoid& a = Add(group, {0, 0, 0}, mlVectorX);
    utBoid& b = Add(group, {2, 0, 0}, mlVectorX);
    utBoid& c = Add(group, {0, -1, 0}, mlVectorX);
    Add(group, {3, 0, 0}, mlVectorX); // exactly at the radius: outside
    group.ConstructNeighbourhoodData(a);
    ASSERT_EQ(group.GetNeighbourCount(), 2);
    EXPECT_EQ(group.GetNeighbour(0), &b);
    EXPECT_EQ(group.GetNeighbour(1), &c);
    EXPECT_EQ(group.GetNearest(), &c);
    EXPECT_EQ(group.GetNearestDistance(), 1.0f);
    // The centre is the mean of the neighbours without the boid itself: (2 + 0) / 2 = 1 in x and
    // (0 - 1) / 2 = -0.5 in y.
    EXPECT_TRUE(Near(group.GetCentre(), {1.0f, -0.5f, 0}, 1e-6f));

    utBoidGroup lonely;
    lonely.Initialise(utBoidGroupTraits(3.0f, 1.0f, 2));
    utBoid& only = Add(lonely, {5, 5, 5}, mlVectorX);
    lonely.ConstructNeighbourhoodData(only);
    EXPECT_EQ(lonely.GetNeighbourCount(), 0);
    EXPECT_EQ(lonely.GetNearest(), nullptr);
    // Without neighbours the distance is 0, so the distance alone can't tell that nobody is there;
    // check the nearest pointer or the count.
    EXPECT_EQ(lonely.GetNearestDistance(), 0.0f);
}

TEST_F(utBoidGroupTest, EachRuleAloneSteersTheRightWay)
{
    struct Case
    {
        const char* name;
        const utBoidOperationBase* operation;
        mlVector3D others[2];
        mlVector3D othersHeading;
        mlVector3D expected; // the first boid's desired heading
    };
    // For separation the nearest boid is 0.5 away on +X, inside the distance of 1, so the push is
    // towards -X; the other, 3 away, doesn't bend it. For cohesion the centre of (2, 0, 0) and (0,
    // 2, 0) is (1, 1, 0), and the direction to it is the expected heading.
    const Case cases[] = {
        {"separation", &c_utBoidKeepDistance, {{0.5f, 0, 0}, {0, 3, 0}}, mlVectorY, -mlVectorX},
        {"alignment", &c_utBoidMatchHeading, {{3, 0, 0}, {0, 3, 0}}, Unit(1, 0, 1), Unit(1, 0, 1)},
        {"cohesion", &c_utBoidSteerToCenter, {{2, 0, 0}, {0, 2, 0}}, mlVectorX, Unit(1, 1, 0)},
    };
    for (const Case& c : cases)
    {
        utBoidGroup group;
        group.Initialise(utBoidGroupTraits(5.0f, 1.0f, 4));
        group.AttachOperation(c.operation, 1.0f);
        // The boid under test is attached first, so it is steered while the others still stand
        // where the table put them.
        utBoid& first = Add(group, {0, 0, 0}, mlVectorY);
        Add(group, c.others[0], c.othersHeading);
        Add(group, c.others[1], c.othersHeading);
        const mlVector3D before = first.GetHeading();
        group.Update(0.1f);
        EXPECT_TRUE(Near(first.GetDesiredHeading(), c.expected, 1e-5f))
            << c.name << " " << first.GetDesiredHeading();
        // The product of two vectors is their dot product, which grows as the heading swings
        // towards the expected direction. The heading needs its own check because the turn limit
        // stops it from reaching the desired one in a single step.
        EXPECT_GT(first.GetHeading() * c.expected, before * c.expected) << c.name; // turned towards it
    }
}

TEST_F(utBoidGroupTest, ALoneBoidHasNoSteeringAndFliesStraight)
{
    utBoidGroup group;
    group.Initialise(utBoidGroupTraits(5.0f, 1.0f, 4));
    group.AttachOperation(&c_utBoidKeepDistance, 1.0f);
    group.AttachOperation(&c_utBoidSteerToCenter, 1.0f);
    group.AttachOperation(&c_utBoidMatchHeading, 1.0f);
    utBoid& boid = Add(group, {0, 0, 0}, mlVectorY);
    // The desired heading differs from the current one, so a zero steering vector written over it,
    // or the current heading copied into it, would show.
    boid.SetDesiredHeading(Unit(1, 1, 0));
    for (const utBoidOperationBase* operation :
         {static_cast<const utBoidOperationBase*>(&c_utBoidKeepDistance),
          static_cast<const utBoidOperationBase*>(&c_utBoidSteerToCenter),
          static_cast<const utBoidOperationBase*>(&c_utBoidMatchHeading)})
    {
        group.ConstructNeighbourhoodData(boid);
        EXPECT_TRUE(Near(operation->ApplyOperation(boid, group), mlVector3DZero, 0.0f));
    }
    group.Update(0.5f);
    EXPECT_TRUE(Near(boid.GetDesiredHeading(), Unit(1, 1, 0), 0.0f)); // zero steering leaves it
}

TEST_F(utBoidGroupTest, CoincidentBoidsPushApartInARandomDirection)
{
    utBoidGroup group;
    group.Initialise(utBoidGroupTraits(5.0f, 1.0f, 4));
    group.AttachOperation(&c_utBoidKeepDistance, 1.0f);
    utBoid& a = Add(group, {1, 1, 1}, mlVectorX);
    Add(group, {1, 1, 1}, mlVectorX);
    // The shadow is a copy of the generator, so drawing from it predicts the coming numbers
    // without using them up.
    shRandomGenerator shadow = m_random->GetGenerator();
    mlVector3D expected;
    expected.x = static_cast<float>(shadow.Get()) / 65535.0f;
    expected.y = static_cast<float>(shadow.Get()) / 65535.0f;
    expected.z = static_cast<float>(shadow.Get()) / 65535.0f;
    // The first three draws give the sizes of x, y and z between 0 and 1. Three more give the
    // signs, with an odd draw making the component negative. Drawing a sign straight after each
    // size would give another direction.
    if (shadow.Get() & 1u)
        expected.x = -expected.x;
    if (shadow.Get() & 1u)
        expected.y = -expected.y;
    if (shadow.Get() & 1u)
        expected.z = -expected.z;
    expected.Normalise();
    group.Update(0.1f);
    EXPECT_TRUE(Near(a.GetDesiredHeading(), expected, 1e-6f)) << a.GetDesiredHeading();
    // Six draws for the first boid; the second already sees it moved away.
    EXPECT_EQ(m_random->GetGenerator().GetState(), shadow.GetState());
}

TEST_F(utBoidGroupTest, SmallFlockFromAFixedSeed)
{
    utBoidGroup group;
    group.Initialise(utBoidGroupTraits(4.0f, 1.5f, 8));
    group.AttachOperation(&c_utBoidKeepDistance, 1.0f);
    group.AttachOperation(&c_utBoidMatchHeading, 0.1f);
    group.AttachOperation(&c_utBoidSteerToCenter, 0.35f);
    // Copied before the boids are placed, so that the draws for placing them can be counted at the
    // end as well.
    shRandomGenerator shadow = m_random->GetGenerator();
    for (int i = 0; i < 6; ++i)
    {
        const float y = m_random->GetFloat(-3.0f, 3.0f); // drawn in this order, whatever the compiler
        const float x = m_random->GetFloat(-3.0f, 3.0f);
        const mlVector3D position(x, y, 0.0f);
        // The vector takes three draws, which with the two for y and x make five for each boid.
        mlVector3D heading = utRandomVector(1.0f, &utGameRandomDraw);
        heading.Normalise();
        Add(group, i == 5 ? m_boids[0]->GetPosition() : position, heading); // the last shares a place
    }
    for (int step = 0; step < 60; ++step)
        group.Update(1.0f / 30.0f);
    // Positions pinned from a run of this code: any change to the rules' order, the draws or the
    // turning shows here.
    const mlVector3D expected[] = {
        {2.49786f, -2.81789f, -0.20397f}, {2.33501f, -2.35424f, -2.84398f}, {0.43970f, -4.28466f, -1.71124f},
        {0.41063f, 0.34916f, -3.39783f},  {1.50248f, -0.90238f, 1.09293f},  {-2.53814f, 1.76751f, -1.34888f},
    };
    // The boids are compared by the order in which they were added, which is also the order of
    // their updates.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(Near(m_boids[static_cast<size_t>(i)]->GetPosition(), expected[i], 1e-3f))
            << i << " " << m_boids[static_cast<size_t>(i)]->GetPosition();
    }
    // Five draws to place each boid, then six once for the two that shared a place.
    for (int i = 0; i < 6 * 5 + 6; ++i)
        shadow.Get();
    EXPECT_EQ(m_random->GetGenerator().GetState(), shadow.GetState());
}

TEST_F(utBoidGroupTest, AttachAndRemoveKeepTheListWithinItsRoom)
{
    utBoidGroup group;
    utBoid spare;
    EXPECT_FALSE(group.AttachBoid(&spare)); // no room before Initialise
    group.Initialise(utBoidGroupTraits(5.0f, 1.0f, 3));
    EXPECT_TRUE(group.IsInitialised());
    EXPECT_TRUE(group.IsActive());
    utBoid& a = Add(group, {0, 0, 0}, mlVectorX);
    utBoid& b = Add(group, {1, 0, 0}, mlVectorX);
    utBoid& c = Add(group, {2, 0, 0}, mlVectorX);
    // Attaching a boid that is already in the list succeeds without adding it again, even when the
    // list is full as it is here. A new boid is refused at that point.
    EXPECT_TRUE(group.AttachBoid(&b));
    EXPECT_EQ(group.GetBoidCount(), 3);
    EXPECT_FALSE(group.AttachBoid(&spare));
    EXPECT_EQ(group.GetBoidCount(), 3);
    group.RemoveBoid(&spare);
    EXPECT_EQ(group.GetBoidCount(), 3);
    // Filling the gap with the last boid changes the order of the list, so an index held across a
    // removal may name another boid.
    group.RemoveBoid(&a);
    ASSERT_EQ(group.GetBoidCount(), 2);
    EXPECT_EQ(group.GetBoid(0), &c); // the last one moves into the gap
    EXPECT_EQ(group.GetBoid(1), &b);
    group.AttachOperation(&c_utBoidMatchHeading, 1.0f);
    // Unlike boids, operations are not checked for duplicates: the same one attached twice takes
    // two entries, each with its own weight.
    group.AttachOperation(&c_utBoidMatchHeading, 2.0f);
    EXPECT_EQ(group.GetOperationCount(), 2);
    group.Deinitialise();
    EXPECT_FALSE(group.IsInitialised());
    EXPECT_FALSE(group.IsActive());
}

TEST_F(utBoidGroupTest, AvoidOperationsAskTheWorld)
{
    utBoidGroup group;
    group.Initialise(utBoidGroupTraits(5.0f, 1.0f, 2));
    utBoid& boid = Add(group, {0, 0, 2}, mlVectorX);
    // Only the address matters here. FakeWorld ignores the model it is given, so an int can take
    // its place as long as nothing reads through the pointer.
    int modelStandIn = 0;
    plCollisionModel* model = reinterpret_cast<plCollisionModel*>(&modelStandIn);
    // No queries or no model: no opinion.
    boid.SetCollisionModel(model);
    EXPECT_TRUE(Near(c_utBoidAvoidWorld.ApplyOperation(boid, group), mlVector3DZero, 0.0f));
    EXPECT_TRUE(Near(c_utBoidAvoidGround.ApplyOperation(boid, group), mlVector3DZero, 0.0f));
    FakeWorld world;
    utBoidCollisionQueries::Set(&world);
    boid.SetCollisionModel(nullptr);
    EXPECT_TRUE(Near(c_utBoidAvoidWorld.ApplyOperation(boid, group), mlVector3DZero, 0.0f));
    boid.SetCollisionModel(model);

    // The wall is still at 100, so nothing is hit and the steering is zero, but the sweep has been
    // made and its arguments can be checked.
    EXPECT_TRUE(Near(c_utBoidAvoidWorld.ApplyOperation(boid, group), mlVector3DZero, 0.0f));
    EXPECT_TRUE(Near(world.m_sweepStart, {0, 0, 2}, 0.0f));
    EXPECT_TRUE(Near(world.m_sweepEnd, {2, 0, 2}, 0.0f)); // one second ahead at speed 2
    EXPECT_EQ(world.m_sweepRadius, 0.5f);
    world.m_wallX = 1.5f;
    EXPECT_TRUE(Near(c_utBoidAvoidWorld.ApplyOperation(boid, group), -mlVectorX, 0.0f));
    // The wall at 1.5 still lies in the path of the sweep to x = 2. The answer changes from -X to
    // +Z because touching the model takes precedence over the sweep.
    world.m_touching = true;
    EXPECT_TRUE(Near(c_utBoidAvoidWorld.ApplyOperation(boid, group), mlVectorZ, 0.0f));

    struct Case
    {
        float ground;
        bool hasGround;
        bool pushed;
    };
    // With a radius of 0.5 the boid at z = 2 reaches down to 1.5. Ground at exactly 1.5 doesn't
    // push yet, while 1.6 does. The last row has a height of 9 that must be ignored because no
    // ground was found.
    const Case grounds[] = {
        {0.0f, true, false}, {1.5f, true, false}, {1.6f, true, true}, {9.0f, false, false}};
    for (const Case& c : grounds)
    {
        world.m_groundHeight = c.ground;
        world.m_hasGround = c.hasGround;
        const mlVector3D push = c_utBoidAvoidGround.ApplyOperation(boid, group);
        EXPECT_TRUE(Near(push, c.pushed ? Unit(0, 1, 1) : mlVector3DZero, 0.0f)) << c.ground;
    }
}

TEST_F(utBoidGroupTest, RenderDrawsHeadingsAndBothSpheres)
{
    utBoidGroup group;
    group.Initialise(utBoidGroupTraits(3.0f, 1.0f, 4));
    Add(group, {0, 0, 0}, mlVectorX).SetDesiredHeading(mlVectorY);
    Add(group, {5, 0, 0}, mlVectorZ);
    group.Render(); // no device: nothing to see, nothing to crash
    // Constructing the recorder is enough to make the next Render draw into it.
    spTest::WireframeRecorder recorder;
    group.Render();
    const int sphere = spWireframe::c_sphereLines;
    // Each of the two boids adds one heading line and one sphere in each colour.
    EXPECT_EQ(recorder.Count(spColorWhite), 2 * (1 + sphere));
    EXPECT_EQ(recorder.Count(spColorRed), 2 * (1 + sphere));
    EXPECT_TRUE(Near(recorder.m_lines[0].to, mlVectorX, 0.0f));
    EXPECT_TRUE(Near(recorder.m_lines[1].to, mlVectorY, 0.0f));
    // The indices rely on the drawing order: for the first boid come the heading, the desired
    // heading, the sphere of the neighbourhood radius 3 and then the sphere of the separation
    // distance 1.
    EXPECT_NEAR(mlDistanceBetween(recorder.m_lines[2].from, mlVector3DZero), 3.0f, 1e-5f);
    EXPECT_NEAR(mlDistanceBetween(recorder.m_lines[2 + sphere].from, mlVector3DZero), 1.0f, 1e-5f);
}

TEST_F(utBoidManagerTest, UpdatesActiveGroupsInRegistrationOrder)
{
    utBoidManager::Startup(4);
    std::vector<int> log;
    {
        // Groups register in their constructor and leave in their destructor, so the manager has
        // to be started before this block and shut down after it.
        NotingGroup first(log, 1), second(log, 2), third(log, 3);
        EXPECT_EQ(utBoidManager::s_instance->GetGroupCount(), 3);
        first.Initialise(utBoidGroupTraits(1.0f, 1.0f, 1));
        third.Initialise(utBoidGroupTraits(1.0f, 1.0f, 1));
        utBoidManager::Update(0.1f);
        // The second group is registered but not initialised, so it is counted and yet skipped.
        EXPECT_EQ(log, (std::vector<int>{1, 3}));
        second.Initialise(utBoidGroupTraits(1.0f, 1.0f, 1));
        first.Deinitialise();
        log.clear();
        utBoidManager::Update(0.1f);
        // The second group was initialised after the third but still runs before it, because the
        // order comes from registration and not from activation.
        EXPECT_EQ(log, (std::vector<int>{2, 3}));
        {
            NotingGroup fourth(log, 4);
            fourth.Initialise(utBoidGroupTraits(1.0f, 1.0f, 1));
        }
        // The first group is deinitialised but keeps its slot until it is destroyed; only the
        // fourth has gone.
        EXPECT_EQ(utBoidManager::s_instance->GetGroupCount(), 3);
    }
    EXPECT_EQ(utBoidManager::s_instance->GetGroupCount(), 0);
    utBoidManager::Shutdown();
    EXPECT_EQ(utBoidManager::s_instance, nullptr);
    utBoidManager::Update(0.1f); // no manager: nothing
}

TEST_F(utBoidManagerTest, FaultsAreFatal)
{
    // Each statement runs in its own child process, so a manager started there doesn't exist for
    // the next one. Here the constructor of the third group asks for a slot when both are taken.
    EXPECT_DEATH(
        {
            RouteFatalToStderr();
            utBoidManager::Startup(2);
            utBoidGroup a;
            utBoidGroup b;
            utBoidGroup c;
        },
        "\\[utBoidManager::AddGroup\\] All 2 slots have been filled.  None available to add this group.");
    EXPECT_DEATH(
        {
            RouteFatalToStderr();
            utBoidManager::Startup(2);
            utBoidManager::Startup(2);
        },
        "utBoidManager::Startup\\(\\) -- Startup/Shutdown mismatch");
    EXPECT_DEATH(
        {
            RouteFatalToStderr();
            utBoidManager::Shutdown();
        },
        "utBoidManager::Shutdown\\(\\) -- Startup/Shutdown mismatch");
}

TEST(utGameRandomTest, DrawsTheNextStateOfTheGameSequence)
{
    {
        // The block ends the life of this shRandom, so that the death check below runs without
        // one. That is also why the test doesn't use the fixture, which keeps an shRandom alive.
        shRandom random;
        shRandomGenerator shadow = random.GetGenerator();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(utGameRandomDraw(), shadow.Get());
    }
    EXPECT_DEATH(
        {
            RouteFatalToStderr();
            utGameRandomDraw();
        },
        "utGameRandomDraw -- no shRandom exists");
}
