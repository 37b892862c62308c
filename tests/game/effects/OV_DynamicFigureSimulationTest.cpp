// The rigid figure against its plane and the collision scene, and the bounce particle against its plane:
// positions, velocities and flags after whole frames of the game step.

#include "game/core/OV_Game.h"
#include "game/effects/OV_BounceParticle.h"
#include "game/effects/OV_DynamicFigureSimulation.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneGridBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Saves the game's global step time and sets 1/30 for each test, so a speed of 3 per second is a
// travel of 0.1 per Update(). TearDown() puts the old step back for whatever test runs next.
class ovDynamicFigureSimulationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    void TearDown() override { ovGame::SetStepTime(m_savedStep); }

    // A point figure at the position with the velocity, no gravity, no friction.
    static void Rock(ovDynamicFigureSimulation& figure, const mlVector3D& position, const mlVector3D& velocity)
    {
        // The corner goes in before Initialise(), which derives the angular mass from the box
        // around the corners. Lying at the body's origin, it gives a contact no lever arm, so the
        // tests can read the result from the linear velocity alone.
        figure.AddCorner(mlVector3DZero);
        figure.Initialise();
        figure.SetPosition(position);
        figure.GetBody().SetVelocity(velocity);
        // Tests that need gravity or friction set them after Rock(), since it clears both.
        figure.SetAccelerationDueToGravity(0.0f);
        figure.SetCoefficientOfFriction(0.0f);
    }

    float m_savedStep = 0.0f;
};

// A floor of two faces at height 0 over [-8, 8]² in the collision scene's face database.
class FigureFloorScene
{
public:
    // Starts the collision manager and scene and fills the scene with the floor. The object must
    // outlive each figure that collides with it, so a test declares it before its figures.
    FigureFloorScene()
    {
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionSceneGridBuilder cells(mlVector3D(-8.0f, -8.0f, 0.0f), 16.0f, 1, 1, 8);
        std::vector<plCollisionFace> faces(2);
        const mlVector3D a(-8.0f, -8.0f, 0.0f), b(8.0f, -8.0f, 0.0f), c(-8.0f, 8.0f, 0.0f), d(8.0f, 8.0f, 0.0f);
        // Both triangles wind counter-clockwise seen from above, so their normals point along +z,
        // and they share the diagonal from b to c.
        faces[0].SetCorners(a, b, c, false, 0);
        faces[1].SetCorners(d, c, b, false, 0);
        // Each face is entered under its index in the face array, with a box over the whole floor.
        // The upper bounds stop at 7.999, just inside the edge at 8.
        for (int i = 0; i < 2; ++i)
            cells.AddElement(i, -8.0f, -8.0f, 7.999f, 7.999f);
        plCollisionSceneGrid grid;
        cells.Build(grid);
        // The cast is unchecked: it relies on the started scene holding face data of this class.
        static_cast<plCollisionSceneFaceData*>(plCollisionScene::GetFaceData())->Build(faces.data(), 2, grid);
    }
    ~FigureFloorScene()
    {
        // The scene is shut down before the manager, the reverse of the constructor.
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
    }
    // A copy's destructor would shut the global scene and manager down a second time.
    FigureFloorScene(const FigureFloorScene&) = delete;
    FigureFloorScene& operator=(const FigureFloorScene&) = delete;
};

} // namespace

// With a frame of 1/30 second, the limit of 0.025 per frame corresponds to a speed of 0.75. The
// rows lie on both sides of it, and -3 shows that the size of the movement counts and not its
// sign.
TEST_F(ovDynamicFigureSimulationTest, WithoutCornersItRestsOnceItMovesLessThanAFortiethInAFrame)
{
    // Speeds per second: 0.7 moves 0.0233 in a frame, 0.8 moves 0.0267.
    const struct
    {
        float speed;
        bool atRest;
    } rows[] = {{0.0f, true}, {0.7f, true}, {0.8f, false}, {-3.0f, false}};
    for (const auto& row : rows)
    {
        ovDynamicFigureSimulation figure;
        figure.Initialise();
        // The figure has no corners to touch anything, so being 50 below the plane causes no
        // collision.
        figure.SetPosition(mlVector3D(0.0f, 0.0f, -50.0f));
        figure.SetAccelerationDueToGravity(0.0f);
        figure.GetBody().SetVelocity(mlVector3D(0.0f, 0.0f, row.speed));
        figure.Update();
        EXPECT_EQ(figure.IsAtRest(), row.atRest) << row.speed;
        EXPECT_FALSE(figure.HasCollidedThisFrame());
        // At rest nothing moves any more.
        const mlVector3D before = figure.GetBody().GetPosition();
        figure.Update();
        // The comparison works both ways: a resting figure must keep exactly the same height, and
        // a moving one must have changed it.
        EXPECT_EQ(figure.GetBody().GetPosition().z == before.z, row.atRest) << row.speed;
    }
}

TEST_F(ovDynamicFigureSimulationTest, CornersCollideWhenTheyCrossThePlaneEitherWayButNotFromOnIt)
{
    // Each row travels 0.1 in the frame. From 0.05 downwards it would end at -0.05, so it crosses;
    // from 0.5 it only gets to 0.4.
    const struct
    {
        float z;
        float speed;
        bool collides;
    } rows[] = {
        {0.05f, -3.0f, true},  // from above, downwards
        {-0.05f, 3.0f, true},  // from below, upwards
        {0.0f, -3.0f, false},  // from on the plane: the contact at time 0 is ignored
        {0.5f, -3.0f, false},  // does not reach it
        {-0.5f, -3.0f, false}, // below and going away
    };
    for (const auto& row : rows)
    {
        ovDynamicFigureSimulation figure;
        Rock(figure, mlVector3D(0.0f, 0.0f, row.z), mlVector3D(0.0f, 0.0f, row.speed));
        figure.Update();
        EXPECT_EQ(figure.HasCollidedThisFrame(), row.collides) << row.z;
        // One contact is enough for a crossing, because the rebound leaves the corner moving away
        // from the plane.
        EXPECT_EQ(figure.GetContactsLastUpdate(), row.collides ? 1 : 0) << row.z;
    }
}

// Stopping the fall takes an impulse worth 3 units of speed, the base impulse. Scaled by 1 +
// rebound it leaves -3 + 3 × (1 + rebound) = 3 × rebound: 0.75 for a rebound of 0.25, and 0 for
// none.
TEST_F(ovDynamicFigureSimulationTest, TheImpulseIsTheBaseImpulseTimesOnePlusTheRebound)
{
    for (float rebound : {0.0f, 0.25f, 0.65f, 1.0f})
    {
        ovDynamicFigureSimulation figure;
        Rock(figure, mlVector3D(0.0f, 0.0f, 0.05f), mlVector3D(0.0f, 0.0f, -3.0f));
        figure.SetRebound(rebound);
        figure.Update();
        ASSERT_TRUE(figure.HasCollidedThisFrame());
        EXPECT_NEAR(figure.GetBody().GetVelocity().z, 3.0f * rebound, 1e-4f) << rebound;
        // Moved 0.002 out of the contact, then on with the new velocity.
        EXPECT_GT(figure.GetBody().GetPosition().z, 0.0f) << rebound;
    }
}

TEST_F(ovDynamicFigureSimulationTest, FrictionSlowsASlidingContact)
{
    ovDynamicFigureSimulation figure;
    Rock(figure, mlVector3D(0.0f, 0.0f, 0.05f), mlVector3D(2.0f, 0.0f, -3.0f));
    figure.SetCoefficientOfFriction(0.4f);
    figure.Update();
    ASSERT_TRUE(figure.HasCollidedThisFrame());
    // The two bounds ask that friction takes some of the sliding speed but never turns the slide
    // around.
    EXPECT_LT(figure.GetBody().GetVelocity().x, 2.0f);
    EXPECT_GE(figure.GetBody().GetVelocity().x, 0.0f);
}

// A plane holds the points whose dot product with its normal equals w. For the normal (-1, 0, 0)
// and w of -0.05 that is x = 0.05, with the open side towards smaller x. The rock would travel
// from 0 to 0.1 and so meets the wall halfway.
TEST_F(ovDynamicFigureSimulationTest, ATiltedPlaneReflectsAlongItsNormal)
{
    ovDynamicFigureSimulation figure;
    Rock(figure, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f));
    // The wall x = 0.05, facing -x.
    figure.SetCollisionPlane(mlVector4D(-1.0f, 0.0f, 0.0f, -0.05f));
    figure.SetRebound(1.0f);
    figure.Update();
    ASSERT_TRUE(figure.HasCollidedThisFrame());
    EXPECT_NEAR(figure.GetBody().GetVelocity().x, -3.0f, 1e-4f);
    EXPECT_LT(figure.GetBody().GetPosition().x, 0.05f);
}

TEST_F(ovDynamicFigureSimulationTest, ASubStepResolvesAtMostEightContacts)
{
    // Strong gravity without rebound keeps pressing the rock back into the plane after each contact.
    ovDynamicFigureSimulation figure;
    // In one frame this gravity adds about 33 to the downward speed, far more than the gap of 0.01
    // needs, so the rock is driven into the plane again after each contact until the limit ends
    // the search.
    Rock(figure, mlVector3D(0.0f, 0.0f, 0.01f), mlVector3D(0.0f, 0.0f, -1.0f));
    figure.SetAccelerationDueToGravity(-1000.0f);
    figure.SetRebound(0.0f);
    figure.Update();
    EXPECT_EQ(figure.GetContactsLastUpdate(), ovDynamicFigureSimulation::c_maxContactsPerSubStep);
    // The sub-step ends where the last contact left it: no further contact is looked for.
    EXPECT_TRUE(figure.HasCollidedThisFrame());
}

TEST_F(ovDynamicFigureSimulationTest, SettingThePlaneTurnsFullCollisionsOff)
{
    ovDynamicFigureSimulation figure;
    EXPECT_FALSE(figure.GetFullCollisions());
    figure.SetFullCollisions(true);
    EXPECT_TRUE(figure.GetFullCollisions());
    // Giving a plane also selects it as the thing to collide with, so a caller who wants both must
    // set the plane first and turn full collisions on afterwards.
    figure.SetCollisionPlane(mlVector4D(0.0f, 0.0f, 1.0f, 2.0f));
    EXPECT_FALSE(figure.GetFullCollisions());
    EXPECT_EQ(figure.GetCollisionPlane().w, 2.0f);
}

TEST_F(ovDynamicFigureSimulationTest, WithFullCollisionsItBouncesOnTheSceneButRestsAgainstThePlane)
{
    const FigureFloorScene scene;
    // The plane lies far below the floor: the floor stops the rock, the plane decides the rest.
    const struct
    {
        float planeHeight;
        bool atRest;
    } rows[] = {{0.0f, true}, {-5.0f, false}};
    for (const auto& row : rows)
    {
        ovDynamicFigureSimulation figure;
        Rock(figure, mlVector3D(0.0f, 0.0f, 0.05f), mlVector3D(0.0f, 0.0f, -3.0f));
        figure.SetCollisionPlane(mlVector4D(0.0f, 0.0f, 1.0f, row.planeHeight));
        // Has to follow SetCollisionPlane(), which would switch it off again.
        figure.SetFullCollisions(true);
        figure.SetRebound(0.0f);
        figure.SetAccelerationDueToGravity(-9.8f);
        // Thirty frames are one second, ample for a fall of 0.05 and for settling without a
        // rebound.
        for (int i = 0; i < 30; ++i)
            figure.Update();
        EXPECT_NEAR(figure.GetBody().GetPosition().z, 0.0f, 0.01f) << row.planeHeight;
        EXPECT_EQ(figure.IsAtRest(), row.atRest) << row.planeHeight;
    }
    // Without full collisions the same rock falls through the floor onto the plane at -5.
    ovDynamicFigureSimulation plain;
    Rock(plain, mlVector3D(0.0f, 0.0f, 0.05f), mlVector3D(0.0f, 0.0f, -3.0f));
    plain.SetCollisionPlane(mlVector4D(0.0f, 0.0f, 1.0f, -5.0f));
    // One frame is enough to tell: without the floor the rock goes from 0.05 to -0.05.
    plain.Update();
    EXPECT_LT(plain.GetBody().GetPosition().z, 0.0f);
}

TEST_F(ovDynamicFigureSimulationTest, AngularMassIsThatOfTheCornersBoxEachSideAtLeastThreeHundredths)
{
    ovDynamicFigureSimulation figure;
    for (float x : {-0.2f, 0.2f})
        for (float y : {-0.1f, 0.1f})
            figure.AddCorner(mlVector3D(x, y, 0.0f));
    // Corners beyond the eighth are ignored.
    for (int i = 0; i < 6; ++i)
        figure.AddCorner(mlVector3D(5.0f, 5.0f, 5.0f));
    // Four corners came from the loops, so only four of the six far ones are taken.
    EXPECT_EQ(figure.GetCornerCount(), 8);
    figure.Initialise();
    // s = (0.4, 0.2, 0.03) before the four far corners; with them (5.2, 5.1, 5).
    const float sx = 5.2f, sy = 5.1f, sz = 5.0f;
    const mlMatrix3x3& inverse = figure.GetBody().GetInverseInertia();
    // The inertia is that of a solid box of mass 1: about x it is (5.1² + 5²) / 12 = 4.25. The
    // body stores the inverse, hence the reciprocals.
    EXPECT_NEAR(1.0f / inverse[0].x, (sy * sy + sz * sz) / 12.0f, 1e-3f);
    EXPECT_NEAR(1.0f / inverse[1].y, (sx * sx + sz * sz) / 12.0f, 1e-3f);
    EXPECT_NEAR(1.0f / inverse[2].z, (sx * sx + sy * sy) / 12.0f, 1e-3f);

    ovDynamicFigureSimulation flat;
    for (float x : {-0.2f, 0.2f})
        for (float y : {-0.1f, 0.1f})
            flat.AddCorner(mlVector3D(x, y, 0.0f));
    flat.Initialise();
    const mlMatrix3x3& flatInverse = flat.GetBody().GetInverseInertia();
    // The flat figure's height of 0 is raised to 0.03, whose square is the 0.0009. The minimum
    // matters most for a single corner as in Rock(): with all three sides 0 the inertia would be 0
    // and would have no inverse.
    EXPECT_NEAR(1.0f / flatInverse[0].x, (0.04f + 0.0009f) / 12.0f, 1e-6f);
    EXPECT_NEAR(1.0f / flatInverse[1].y, (0.16f + 0.0009f) / 12.0f, 1e-6f);
    EXPECT_NEAR(1.0f / flatInverse[2].z, (0.16f + 0.04f) / 12.0f, 1e-6f);
}

TEST_F(ovDynamicFigureSimulationTest, ADroppedRockBouncesLowerEachTimeAndComesToRestOnThePlane)
{
    // Built without Rock(), so that gravity, friction and rebound keep their defaults.
    ovDynamicFigureSimulation figure;
    figure.AddCorner(mlVector3DZero);
    figure.Initialise();
    figure.SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
    figure.SetAirResistance(0.5f);
    int frames = 0;
    int bounces = 0;
    // The limit of 300 frames, ten seconds of game time, ends the loop even if the figure never
    // comes to rest; the assertion after it then fails.
    while (!figure.IsAtRest() && frames < 300)
    {
        figure.Update();
        // Counts frames with a contact, not single contacts.
        bounces += figure.HasCollidedThisFrame() ? 1 : 0;
        EXPECT_GT(figure.GetBody().GetPosition().z, -0.02f) << frames;
        ++frames;
    }
    ASSERT_TRUE(figure.IsAtRest());
    EXPECT_GT(bounces, 1);
    EXPECT_NEAR(figure.CalculateCornerPositionInWorldSpace(0).z, 0.0f, 0.005f);
    // At rest it stays put.
    const mlVector3D there = figure.GetBody().GetPosition();
    figure.Update();
    EXPECT_EQ(figure.GetBody().GetPosition().z, there.z);
}

// The bounce particle

namespace
{

class ovBounceParticleTest : public testing::Test
{
protected:
    // The plane z = 0 facing up, in the same form as the figure's: normal, then height along it.
    static constexpr mlVector4D c_floor{0.0f, 0.0f, 1.0f, 0.0f};

    // The gravity factor defaults to 0, so a particle flies straight and the expected numbers are
    // plain products. InitialiseBounceParticle() takes gravity before restitution, the opposite
    // order to this helper; both are floats, so the compiler would not notice a swap.
    static ovBounceParticle Particle(float z, float vz, float restitution, float gravityFactor = 0.0f)
    {
        ovBounceParticle particle;
        particle.InitialiseBounceParticle(c_floor, gravityFactor, restitution);
        particle.SetPosition(mlVector3D(0.0f, 0.0f, z));
        particle.SetVelocity(mlVector3D(0.0f, 0.0f, vz));
        return particle;
    }
};

} // namespace

TEST_F(ovBounceParticleTest, AStepThroughTheFloorReflectsTheOvershootScaledByRestitution)
{
    for (float restitution : {1.0f, 0.8f, 0.45f})
    {
        // From 0.2 by -0.4 in a quarter second: ends 0.2 below without the bounce.
        ovBounceParticle particle = Particle(0.2f, -1.6f, restitution);
        particle.Tick(0.25f);
        EXPECT_TRUE(particle.HasBounced());
        // With a restitution of 0.8 the overshoot of 0.2 becomes a height of 0.16, and the speed
        // of 1.6 becomes 1.28.
        EXPECT_NEAR(particle.GetPosition().z, 0.2f * restitution, 1e-6f) << restitution;
        EXPECT_NEAR(particle.GetVelocity().z, 1.6f * restitution, 1e-5f) << restitution;
        // The next step in the air reports no bounce.
        particle.Tick(0.01f);
        EXPECT_FALSE(particle.HasBounced());
    }
}

TEST_F(ovBounceParticleTest, TheNewDirectionIsTheReflectedOvershootNotTheReflectedVelocity)
{
    ovBounceParticle particle = Particle(0.2f, -1.6f, 0.8f);
    particle.SetVelocity(mlVector3D(0.8f, 0.0f, -1.6f));
    particle.Tick(0.25f);
    ASSERT_TRUE(particle.HasBounced());
    // Hit at x 0.1; overshoot (0.1, 0, -0.2) reflects to (0.1, 0, 0.2), times 0.8.
    EXPECT_NEAR(particle.GetPosition().x, 0.1f + 0.08f, 1e-6f);
    EXPECT_NEAR(particle.GetPosition().z, 0.16f, 1e-6f);
    const mlVector3D v = particle.GetVelocity();
    EXPECT_NEAR(v.Magnitude(), 0.8f * mlVector3D(0.8f, 0.0f, -1.6f).Magnitude(), 1e-5f);
    // Restitution scales the sideways and the upward part alike, which keeps the slope at 0.1 /
    // 0.2 = 0.5. Scaling only the upward part would give 0.8 / 1.28 = 0.625.
    EXPECT_NEAR(v.x / v.z, 0.5f, 1e-5f);
}

TEST_F(ovBounceParticleTest, NoBounceFromOnOrBelowThePlaneNorOnLandingExactlyOnIt)
{
    // A bounce needs a start above the plane and an end below it. The last row lands on 0 exactly;
    // if it kept falling, its next step would begin on the plane and pass through, as in the first
    // row.
    const struct
    {
        float z;
        float vz;
        float endZ;
    } rows[] = {{0.0f, -1.6f, -0.4f}, {-0.1f, -1.6f, -0.5f}, {0.5f, -2.0f, 0.0f}};
    for (const auto& row : rows)
    {
        ovBounceParticle particle = Particle(row.z, row.vz, 0.8f);
        particle.Tick(0.25f);
        EXPECT_FALSE(particle.HasBounced()) << row.z;
        EXPECT_FLOAT_EQ(particle.GetPosition().z, row.endZ) << row.z;
    }
}

TEST_F(ovBounceParticleTest, GravityIsNinePointEightTimesTheFactorDownwards)
{
    for (float factor : {0.0f, 1.0f, 2.0f})
    {
        // From a height of 10 the floor stays out of reach: even at a factor of 2 the speed gets
        // to 9.8 only at the end of the half second.
        ovBounceParticle particle = Particle(10.0f, 0.0f, 1.0f, factor);
        particle.Tick(0.5f);
        EXPECT_FLOAT_EQ(particle.GetVelocity().z, -9.8f * factor * 0.5f) << factor;
        EXPECT_EQ(particle.GetVelocity().x, 0.0f);
    }
}

TEST_F(ovBounceParticleTest, RestitutionZeroStopsTheParticleAtTheContact)
{
    ovBounceParticle particle = Particle(0.2f, -1.6f, 0.0f);
    particle.Tick(0.25f);
    EXPECT_TRUE(particle.HasBounced());
    EXPECT_EQ(particle.GetPosition().z, 0.0f);
    // The scaled overshoot has no length and so no direction; comparing with 0 also fails if
    // normalising it had produced a NaN.
    EXPECT_EQ(particle.GetVelocity().Magnitude(), 0.0f);
}
