// The Vivizore flocks: their centre, the target they swing round the player, the wall that pulls it in,
// the release of a boid every few seconds, and the steering of a boid towards the target. The player is
// the game's first player, placed by the test at the origin facing +X.

#include "game/creatures/kinds/OV_VivizoreFlock.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_CrossWall.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vivizoreFlockTest
{

// Builds flocks with hand-placed boids and drives them one calculation at a time, so that each
// rule can be checked against worked numbers. The fixture owns the boids, the flock holds pointers
// to them, and a movable wall stands in the collision scene. Where a test checks the target, it
// computes the group centre first, because the target's bearing starts from the centre's. Only the
// last test runs the flock's whole Update; the others call the single steps or a boid directly.
constexpr float c_degree = 0.017453292f;

using ovTest::CrossWall;

class ovVivizoreBoidGroupTest : public ovTest::CommandNodeLevel
{
protected:
    // The level comes up first, then the collision manager, then the scene, since the wall's
    // material is created through the manager and the wall is registered with the scene. TearDown
    // undoes this in reverse.
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new CrossWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        m_flock.reset(ovVivizoreFlocks::MakeFlock(0));
    }
    void TearDown() override
    {
        // The flock goes before the boids because it was given their plain addresses; the other
        // order would leave it holding pointers to freed boids for a moment.
        m_flock.reset();
        m_boids.clear();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovTest::CommandNodeLevel::TearDown();
    }

    // Creates a boid, keeps it in m_boids and attaches it to the current flock. Attaching order is
    // list order, which the release tests rely on. The returned reference stays good when more
    // boids are added, because the vector moves only the owning pointers and not the boids.
    ovVivizoreBoid& AddBoid(const mlVector3D& at, bool active)
    {
        m_boids.push_back(std::make_unique<ovVivizoreBoid>());
        ovVivizoreBoid& boid = *m_boids.back();
        boid.Initialise(at, mlVectorX, utBoidTraits(ovVivizoreBoid::c_speed, ovVivizoreBoid::c_turnRate), nullptr);
        boid.SetActive(active);
        m_flock->AttachBoid(&boid);
        return boid;
    }
    // The bearing of a point from the player at the origin facing +X, degrees.
    static float Bearing(const mlVector3D& at) { return std::atan2(at.y, at.x) / c_degree; }
    // The inverse of Bearing, on the ground plane. A negative distance gives the point on the
    // opposite side of the player: -40 degrees at -2.5 is about (-1.92, 1.61), which the wall test
    // uses.
    static mlVector3D AtBearing(float degrees, float distance)
    {
        return mlVector3D(std::cos(degrees * c_degree) * distance, std::sin(degrees * c_degree) * distance, 0.0f);
    }

    // Kept so that a test can shift the wall through m_wallX after it has been registered.
    CrossWall* m_wall = nullptr;
    std::unique_ptr<ovVivizoreBoidGroup> m_flock;
    std::vector<std::unique_ptr<ovVivizoreBoid>> m_boids;
};

// Inactive boids add nothing to the sum but still count in the divisor, so they draw the centre
// towards the world origin. In the second case (4, 2, 6) is halved to (2, 1, 3) although only one
// boid is active. An empty flock must give zero and not divide by zero.
TEST_F(ovVivizoreBoidGroupTest, TheCentreSumsTheActiveBoidsOverTheCountOfAll)
{
    const struct
    {
        std::vector<std::pair<mlVector3D, bool>> boids;
        mlVector3D centre;
    } cases[] = {
        {{}, {0.0f, 0.0f, 0.0f}},
        {{{{4.0f, 2.0f, 6.0f}, true}, {{10.0f, 10.0f, 0.0f}, false}}, {2.0f, 1.0f, 3.0f}},
        {{{{4.0f, 2.0f, 6.0f}, false}, {{10.0f, 10.0f, 0.0f}, false}}, {0.0f, 0.0f, 0.0f}},
        {{{{3.0f, 0.0f, 0.0f}, true}, {{0.0f, 3.0f, 0.0f}, true}, {{9.0f, 9.0f, 9.0f}, false}}, {1.0f, 1.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        // A new flock for each case, replaced before its boids are cleared, so that no boid of the
        // case before is counted.
        m_flock.reset(ovVivizoreFlocks::MakeFlock(0));
        m_boids.clear();
        for (const auto& [at, active] : c.boids)
            AddBoid(at, active);
        m_flock->CalculateActiveBoidsGroupCentre();
        EXPECT_FLOAT_EQ(m_flock->GetGroupCentre().x, c.centre.x);
        EXPECT_FLOAT_EQ(m_flock->GetGroupCentre().y, c.centre.y);
        EXPECT_FLOAT_EQ(m_flock->GetGroupCentre().z, c.centre.z);
    }
}

TEST_F(ovVivizoreBoidGroupTest, TheTwoFlocksPreferBearingsOfMinusFortyAndTwentyDegrees)
{
    const float bearings[2] = {-40.0f, 20.0f};
    for (int i = 0; i < 2; ++i)
    {
        // MakeFlock hands over a raw pointer that the caller has to own. The orbit angle is kept
        // in radians, hence the conversion of the expected degrees.
        std::unique_ptr<ovVivizoreBoidGroup> flock(ovVivizoreFlocks::MakeFlock(i));
        EXPECT_NEAR(flock->GetOrbitAngle(), bearings[i] * c_degree, 1e-6f);
        EXPECT_EQ(flock->GetOrbitRadius(), 12.5f);
        EXPECT_EQ(flock->GetTraits().m_maxBoids, 50);
        EXPECT_EQ(flock->GetTraits().m_keepDistance, 0.75f);
        EXPECT_EQ(flock->GetOperationCount(), 3);
        EXPECT_TRUE(flock->IsActive());
        EXPECT_EQ(flock->GetReleaseTimer(), 5.0f);
        EXPECT_EQ(flock->GetReleaseIndex(), 1);
    }
}

// The turn takes the shorter way round and stops at the preferred bearing. From -35 only 5 degrees
// remain, so the target lands on -40 without overshooting. From 180 the short way to -40 is 140
// degrees upwards, so the step gives 190, which atan2 reports as -170; from 130 it is 170 degrees
// downwards, giving 120.
TEST_F(ovVivizoreBoidGroupTest, TheTargetTurnsRoundThePlayerAtMostTenDegreesAStepTowardsItsBearing)
{
    PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f));
    // Flock 0 prefers -40 degrees: the centre's bearing, the target's after one step.
    const struct
    {
        float centre, target;
    } cases[] = {{-40.0f, -40.0f}, {-35.0f, -40.0f}, {0.0f, -10.0f}, {90.0f, 80.0f},
                 {-80.0f, -70.0f}, {180.0f, -170.0f}, {130.0f, 120.0f}};
    for (const auto& c : cases)
    {
        m_flock.reset(ovVivizoreFlocks::MakeFlock(0));
        m_boids.clear();
        // One active boid of one: the centre is the boid itself.
        AddBoid(AtBearing(c.centre, 4.0f), true);
        m_flock->CalculateActiveBoidsGroupCentre();
        m_flock->CalculateGroupTarget();
        const mlVector3D target = m_flock->GetTarget();
        EXPECT_NEAR(Bearing(target), c.target, 0.01f) << "from " << c.centre;
        EXPECT_NEAR(std::hypot(target.x, target.y), 12.5f, 1e-3f);
    }
}

TEST_F(ovVivizoreBoidGroupTest, AWallNearerThanItsClearancePutsTheTargetBeyondThePlayer)
{
    PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f));
    // The centre straight ahead at -40 degrees already: the target line runs along -40 degrees.
    AddBoid(AtBearing(-40.0f, 6.0f), true);
    // The wall is given by its x, so a crossing at distance d along the -40 degree line needs x =
    // d * cos(40). The target stops 7.5 short of the crossing: 15 gives 7.5, and 5 gives -2.5, a
    // point behind the player on the same line. One flock serves all the cases, since nothing here
    // moves the boid.
    const struct
    {
        float wallX;      // where the wall crosses the line, as x
        float targetAlong; // the target's signed distance along the line
    } cases[] = {
        {1.0e30f, 12.5f},                            // no wall
        {std::cos(40.0f * c_degree) * 15.0f, 7.5f},  // 15 along: 7.5 short of it
        {std::cos(40.0f * c_degree) * 5.0f, -2.5f},  // 5 along: beyond the player
    };
    for (const auto& c : cases)
    {
        m_wall->m_wallX = c.wallX;
        m_flock->CalculateActiveBoidsGroupCentre();
        m_flock->CalculateGroupTarget();
        const mlVector3D expected = AtBearing(-40.0f, c.targetAlong);
        EXPECT_NEAR(m_flock->GetTarget().x, expected.x, 1e-3f) << c.wallX;
        EXPECT_NEAR(m_flock->GetTarget().y, expected.y, 1e-3f) << c.wallX;
    }
}

TEST_F(ovVivizoreBoidGroupTest, WithoutAPlayerTheTargetWaitsAndACentreOnThePlayerGivesNoNaN)
{
    // A recognisable target set by hand: with no player to swing round, the calculation must leave
    // it exactly as it was.
    m_flock->SetTarget(mlVector3D(1.0f, 2.0f, 3.0f));
    AddBoid(mlVector3D(5.0f, 0.0f, 0.0f), true);
    m_flock->CalculateActiveBoidsGroupCentre();
    m_flock->CalculateGroupTarget();
    EXPECT_EQ(m_flock->GetTarget().x, 1.0f);
    EXPECT_EQ(m_flock->GetTarget().y, 2.0f);
    EXPECT_EQ(m_flock->GetTarget().z, 3.0f);

    // The centre (no active boid) on the player: the offset takes the X axis.
    PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f));
    // With its only boid inactive the centre falls to the origin, exactly where the player stands,
    // so the offset between them has no direction of its own.
    m_boids.front()->SetActive(false);
    m_flock->CalculateActiveBoidsGroupCentre();
    m_flock->CalculateGroupTarget();
    EXPECT_TRUE(std::isfinite(m_flock->GetTarget().x) && std::isfinite(m_flock->GetTarget().y));
    EXPECT_NEAR(std::hypot(m_flock->GetTarget().x, m_flock->GetTarget().y), 12.5f, 1e-4f);
    // And a boid standing on the target steers along X, not NaN.
    ovVivizoreBoid& on = AddBoid(m_flock->GetTarget(), true);
    const mlVector3D steer = c_ovBoidVivizoreOrbit.ApplyOperation(on, *m_flock);
    EXPECT_EQ(steer.x, 1.0f);
    // The same fallback must hold when no flock is passed at all.
    EXPECT_EQ(c_ovBoidVivizoreOrbit.ApplyOperation(on, nullptr).x, 1.0f);
}

// The timer fires on reaching zero, so 5.0 runs out at step 20. Three steps take only 0.75 off
// 0.8, so the next release is at step 24. Step 48 also shows that the timer is set afresh:
// carrying the 0.2 overshoot along would bring the last release forward to step 47.
TEST_F(ovVivizoreBoidGroupTest, ReleasesComeAfterFiveSecondsThenAlternatelyPointEightAndFive)
{
    ovVivizoreBoid* boids[4];
    for (int i = 0; i < 4; ++i)
        boids[i] = &AddBoid(mlVector3D(static_cast<float>(i), 0.0f, 0.0f), true);
    // Quarter-second steps: 5.0 is 20 of them; 0.8 needs 4.
    std::vector<int> releases;
    for (int step = 1; step <= 48; ++step)
    {
        // Counted over the test's own array, because a release reorders the flock's list.
        const int activeBefore = static_cast<int>(std::count_if(
            std::begin(boids), std::end(boids), [](const ovVivizoreBoid* b) { return b->IsActive(); }));
        m_flock->CalculateChargeAtPlayer(0.25f);
        const int activeAfter = static_cast<int>(std::count_if(
            std::begin(boids), std::end(boids), [](const ovVivizoreBoid* b) { return b->IsActive(); }));
        if (activeAfter != activeBefore)
        {
            EXPECT_EQ(activeBefore - activeAfter, 1) << "one boid at a time";
            releases.push_back(step);
            // The first active boid of the list goes to its end.
            if (releases.size() == 1)
            {
                EXPECT_EQ(m_flock->GetBoid(3), boids[0]);
                EXPECT_FALSE(boids[0]->IsActive());
            }
        }
    }
    EXPECT_EQ(releases, std::vector<int>({20, 24, 44, 48}));
}

TEST_F(ovVivizoreBoidGroupTest, AFlockOfInactiveBoidsReleasesNothing)
{
    ovVivizoreBoid& a = AddBoid(mlVector3D(1.0f, 0.0f, 0.0f), false);
    ovVivizoreBoid& b = AddBoid(mlVector3D(2.0f, 0.0f, 0.0f), false);
    // Shorter than the step, so the timer does run out; with no active boid to find, the list must
    // keep its order.
    m_flock->SetReleaseTimer(0.1f);
    m_flock->CalculateChargeAtPlayer(0.25f);
    EXPECT_EQ(m_flock->GetBoid(0), &a);
    EXPECT_EQ(m_flock->GetBoid(1), &b);
    EXPECT_FALSE(a.IsActive() || b.IsActive());
    m_flock->CalculateActiveBoidsGroupCentre();
    EXPECT_EQ(m_flock->GetGroupCentre().x, 0.0f);
}

// Headings lose their vertical part as they are set, both the current and the desired one. The
// inactive boid is given half a second to move and must not; once active, with both headings along
// X so that no turn interferes, the same half second carries it 4 units.
TEST_F(ovVivizoreBoidGroupTest, AnInactiveBoidStandsStillAndAVivizoreBoidKeepsToTheGround)
{
    ovVivizoreBoid& boid = AddBoid(mlVector3D(0.0f, 0.0f, 0.0f), false);
    boid.SetHeading(mlVector3D(0.0f, 0.6f, 0.8f));
    EXPECT_EQ(boid.GetHeading().z, 0.0f);
    boid.SetDesiredHeading(mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(boid.GetDesiredHeading().z, 0.0f);
    boid.Update(0.5f);
    EXPECT_EQ(boid.GetPosition().x, 0.0f);
    EXPECT_EQ(boid.GetPosition().y, 0.0f);
    boid.SetHeading(mlVectorX);
    boid.SetDesiredHeading(mlVectorX);
    boid.SetActive(true);
    boid.Update(0.5f);
    EXPECT_NEAR(boid.GetPosition().x, 4.0f, 1e-5f) << "8 units a second";
}

TEST_F(ovVivizoreBoidGroupTest, AFlockStepSteersItsBoidsTowardsTheTargetRoundThePlayer)
{
    PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f));
    ovVivizoreBoid& boid = AddBoid(AtBearing(-40.0f, 12.5f), true);
    boid.SetHeading(mlVectorX);
    // These 40 steps last about 1.33 seconds, well inside the 5 seconds before a first release. At
    // 8 units a second the boid covers about 10.7 units, so flying straight on along X would break
    // the limit of 6 below; it passes only if the steering bends its path.
    for (int i = 0; i < 40; ++i)
        m_flock->Update(1.0f / 30.0f);
    // Near its orbit point, never far off it.
    EXPECT_LT((boid.GetPosition() - AtBearing(-40.0f, 12.5f)).Magnitude(), 6.0f);
    EXPECT_EQ(boid.GetPosition().z, 0.0f);
}

} // namespace vivizoreFlockTest
