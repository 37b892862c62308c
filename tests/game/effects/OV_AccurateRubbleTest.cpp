// Rubble tiles, rocks and lift tiles in pools of the scheduled-object archive: how many an explosion
// throws, the push each tile gets, their lives, the lift tile's corners, pull and launch, and the ring
// of lift tiles.

#include "game/effects/OV_AccurateRubble.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Throws rubble from small pools and checks each piece against sums worked out in the test. Pools
// builds an archive with one set per kind of object, the code under test begins objects in it, and
// Object reaches in by set and index to read their state. Where the effect is random, a copy of
// the generator is taken first and drawn in the same order as the code draws, so exact values can
// be expected. A change to the order or number of draws in the rubble code therefore breaks these
// tests even if the result looks the same. Times are set just short of a limit so that an update
// or two crosses it.
class ovAccurateRubbleTest : public ovTest::BehaviourFixture
{
protected:
    void TearDown() override
    {
        // The archive goes before the base fixture takes down what it was built on.
        m_objects.reset();
        BehaviourFixture::TearDown();
    }
    // The row order fixes the set numbers used throughout: 0 for tiles, 1 for rocks, 2 for lift
    // tiles. The 3 passed with the table is its row count.
    void Pools(int tiles, int rocks, int lifts = 1)
    {
        const ovScheduledObjectDistribution table[] = {
            {&ovAccurateRubbleTile::CreationMethod, "ovAccurateRubbleTile", tiles},
            {&ovAccurateRubbleRock::CreationMethod, "ovAccurateRubbleRock", rocks},
            {&ovAccurateRubbleLiftTile::CreationMethod, "ovAccurateRubbleLiftTile", lifts}};
        m_objects = std::make_unique<ovScheduledObjectArchive>(table, 3);
    }
    // The cast is unchecked, so T has to be the type held by that set.
    template <typename T>
    T& Object(int set, int index)
    {
        return *static_cast<T*>(m_objects->GetSet(set).m_objects[static_cast<size_t>(index)]);
    }
    // Begins the lift tile by hand at x = 1 with its lift centre at the origin. Begin draws four
    // random pulls, so a test that wants to foresee them must copy the generator before calling
    // this.
    ovAccurateRubbleLiftTile& Lift()
    {
        auto& lift = Object<ovAccurateRubbleLiftTile>(2, 0);
        lift.Begin(mlVector3D(1.0f, 0.0f, 0.0f), mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f), mlVector3DZero);
        return lift;
    }

    std::unique_ptr<ovScheduledObjectArchive> m_objects;
};

} // namespace

TEST_F(ovAccurateRubbleTest, AnExplosionThrowsNineTilesAndTwentyRocksOrAsManyAsThePoolsHold)
{
    const struct
    {
        int tiles;
        int rocks;
        int activeTiles;
        int activeRocks;
    } rows[] = {{40, 40, 9, 20}, {4, 7, 4, 7}, {0, 0, 0, 0}};
    for (const auto& row : rows)
    {
        Pools(row.tiles, row.rocks);
        ovUpwardsRubbleExplosion(mlVector3D(3.0f, 4.0f, 0.0f));
        EXPECT_EQ(m_objects->GetSet(0).m_activeCount, row.activeTiles) << row.tiles;
        EXPECT_EQ(m_objects->GetSet(1).m_activeCount, row.activeRocks) << row.rocks;
        // Emptied here because Pools builds the new archive before the assignment frees the old
        // one, and two would otherwise exist at once.
        m_objects.reset();
    }
}

TEST_F(ovAccurateRubbleTest, TilesLieOnAGridFromThePointAndArePushedTowardsIt)
{
    Pools(9, 20);
    const mlVector3D c(3.0f, 4.0f, 0.0f);
    // Taken before the explosion, so the draws below repeat the ones it makes.
    shRandomGenerator g = Copy();
    ovUpwardsRubbleExplosion(c);
    // Tile n = 3j + i lies at (c.x + 0.8 - 0.4i, c.y + 0.8 - 0.4j, 0); scale 1/L within [1.5, 2.125].
    for (int n = 0; n < 9; ++n)
    {
        const int i = n % 3, j = n / 3;
        const float strength = 2.0f + 4.0f * R(g);
        // The draws run strength, z, y, x, and each has its own statement to fix that order.
        const float rz = R(g), ry = R(g), rx = R(g);
        const auto& tile = Object<ovAccurateRubbleTile>(0, n);
        const plPhysics& body = tile.GetFigure().GetBody();
        EXPECT_NEAR(body.GetPosition().x, c.x + 0.8f - 0.4f * static_cast<float>(i), 1e-5f) << n;
        EXPECT_NEAR(body.GetPosition().y, c.y + 0.8f - 0.4f * static_cast<float>(j), 1e-5f) << n;
        EXPECT_EQ(body.GetPosition().z, 0.0f);
        const float length = std::sqrt(static_cast<float>((2 - i) * (2 - i) + (2 - j) * (2 - j))) * 0.4f;
        // Tile 0 is about 1.13 away, 1/L is 0.88 and the scale is raised to 1.5. Tile 4 is 0.57
        // away and keeps 1.77. Tile 7 is 0.4 away, 1/L is 2.5 and it is cut to 2.125. Tile 8 lies
        // on the point, where L is 0, so it is given the upper bound outright.
        const float k = n == 8 ? 2.125f : std::fmin(std::fmax(1.0f / length, 1.5f), 2.125f);
        // The direction is nearly straight up, with x and y within 0.1 of zero and z from 0.9 to
        // 1.1.
        const mlVector3D force = mlVector3D(-0.1f + 0.2f * rx, -0.1f + 0.2f * ry, 0.9f + 0.2f * rz) * (k * strength);
        EXPECT_NEAR(body.GetVelocity().x, force.x, 1e-4f) << n;
        EXPECT_NEAR(body.GetVelocity().y, force.y, 1e-4f) << n;
        EXPECT_NEAR(body.GetVelocity().z, force.z, 1e-4f) << n;
        // The push point is the point itself only for the tile on it: that one does not spin.
        EXPECT_EQ(body.GetAngularVelocity().MagnitudeSquared() == 0.0f, n == 8) << n;
        EXPECT_EQ(tile.GetAge(), 0.0f);
        EXPECT_FLOAT_EQ(tile.GetFigure().GetAirResistance(), 0.5f);
        EXPECT_FLOAT_EQ(tile.GetFigure().GetAngularAirResistance(), 0.01f);
    }
    // Rocks leave the point itself with 6 to 12 along a direction with an upward lean.
    for (int n = 0; n < 20; ++n)
    {
        const plPhysics& body = Object<ovAccurateRubbleRock>(1, n).GetFigure().GetBody();
        EXPECT_EQ(body.GetPosition().x, c.x);
        // The rocks' draws are not repeated here, so only the bounds of speed and direction are
        // checked.
        const float speed = body.GetVelocity().Magnitude();
        EXPECT_GE(speed, 6.0f - 1e-4f);
        EXPECT_LE(speed, 12.0f + 1e-4f);
        EXPECT_GE(body.GetVelocity().z, 0.0f);
    }
}

TEST_F(ovAccurateRubbleTest, TilesAndRocksEndAfterFiveSecondsLiftTilesAfterTwenty)
{
    Pools(1, 1, 1);
    ovUpwardsRubbleExplosion(mlVector3D(0.0f, 0.0f, 0.0f));
    auto& lift = Lift();
    auto& tile = Object<ovAccurateRubbleTile>(0, 0);
    auto& rock = Object<ovAccurateRubbleRock>(1, 0);
    // An update is 1/30 s: 4.95 becomes 4.983, still under 5, and then 5.017. The lift tile goes
    // from 19.95 to 19.983 and then 20.017, so all three live through one update and end in the
    // second.
    tile.SetAge(4.95f);
    rock.SetAge(4.95f);
    lift.SetTime(19.95f);
    m_objects->Update();
    EXPECT_TRUE(tile.IsActive());
    EXPECT_TRUE(rock.IsActive());
    EXPECT_TRUE(lift.IsActive());
    m_objects->Update();
    EXPECT_FALSE(tile.IsActive());
    EXPECT_FALSE(rock.IsActive());
    EXPECT_FALSE(lift.IsActive());
}

TEST_F(ovAccurateRubbleTest, ALiftTileStartsRaisedAndHeldAtEveryCorner)
{
    Pools(0, 0, 1);
    shRandomGenerator g = Copy();
    auto& lift = Lift();
    const ovDynamicFigureSimulation& figure = lift.GetLiftFigure();
    EXPECT_NEAR(figure.GetBody().GetPosition().z, 0.1f, 1e-6f);
    EXPECT_EQ(figure.GetAccelerationDueToGravity(), 0.0f);
    EXPECT_EQ(figure.GetRebound(), 0.0f);
    EXPECT_FLOAT_EQ(figure.GetAirResistance(), 0.25f);
    EXPECT_FLOAT_EQ(figure.GetAngularAirResistance(), 0.2f);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_TRUE(lift.IsAttached(k));
        // One draw per corner, in corner order, giving a pull from 0.5 to 1.
        EXPECT_FLOAT_EQ(lift.GetPull(k), 0.5f + 0.5f * R(g));
        const mlVector3D corner = figure.CalculateCornerPositionInWorldSpace(k);
        // A corner's anchor is the place it has after the tile is raised, so a new tile is under
        // no strain.
        EXPECT_EQ(lift.GetAnchor(k).x, corner.x);
        EXPECT_EQ(lift.GetAnchor(k).z, corner.z);
    }
    EXPECT_FALSE(lift.HasLaunched());
    // The tile's own body starts at rest where it was placed, not raised.
    const ovDynamicFigureSimulation& tile = lift.GetFigure();
    EXPECT_EQ(tile.GetBody().GetPosition().x, 1.0f);
    EXPECT_EQ(tile.GetBody().GetPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(tile.GetAirResistance(), 0.5f);
    EXPECT_FLOAT_EQ(tile.GetAngularAirResistance(), 0.01f);
    EXPECT_EQ(tile.GetBody().GetVelocity().MagnitudeSquared(), 0.0f);
}

TEST_F(ovAccurateRubbleTest, HeldCornersLetGoAtRandomAndTheFirstHeldOneStaysOnItsAnchor)
{
    Pools(0, 0, 1);
    auto& lift = Lift();
    int lettings = 0;
    // 130 updates are about 4.33 s, short of the 4.5 s at which a tile is launched, so the last
    // check can expect no launch.
    for (int update = 0; update < 130; ++update)
    {
        bool before[4];
        for (int k = 0; k < 4; ++k)
            before[k] = lift.IsAttached(k);
        // Noted before the update, because the tile is pinned by the first corner held when the
        // step begins, even if that corner lets go during it.
        int first = -1, held = 0;
        for (int k = 0; k < 4; ++k)
            if (before[k])
            {
                first = first < 0 ? k : first;
                ++held;
            }
        lift.Update();
        for (int k = 0; k < 4; ++k)
        {
            // A corner once let go is never held again.
            EXPECT_FALSE(!before[k] && lift.IsAttached(k)) << update;
            lettings += before[k] && !lift.IsAttached(k) ? 1 : 0;
        }
        if (held >= 2)
        {
            const mlVector3D corner = lift.GetLiftFigure().CalculateCornerPositionInWorldSpace(first);
            EXPECT_NEAR(corner.x, lift.GetAnchor(first).x, 1e-4f) << update;
            EXPECT_NEAR(corner.y, lift.GetAnchor(first).y, 1e-4f) << update;
            EXPECT_NEAR(corner.z, lift.GetAnchor(first).z, 1e-4f) << update;
        }
    }
    EXPECT_GT(lettings, 0);
    EXPECT_FALSE(lift.HasLaunched());
}

TEST_F(ovAccurateRubbleTest, ATileWithEveryCornerLooseIsPulledAtAllFourAndNotPinned)
{
    Pools(0, 0, 1);
    auto& lift = Lift();
    // Loosens the corners by hand, as waiting for random releases would take an unknown number of
    // updates.
    for (int k = 0; k < 4; ++k)
        lift.SetAttached(k, false);
    // A copy, so it keeps the old position while the body moves on.
    const mlVector3D start = lift.GetLiftFigure().GetBody().GetPosition();
    lift.Update();
    const plPhysics& body = lift.GetLiftFigure().GetBody();
    // The pulls lean up and away from the lift centre (at the origin, the tile at x = 1).
    EXPECT_GT(body.GetVelocity().z, 0.0f);
    EXPECT_GT(body.GetVelocity().x, 0.0f);
    EXPECT_GT(body.GetPosition().z, start.z);
    // Down from the 0.2 a tile begins with, so a loose tile turns more freely.
    EXPECT_FLOAT_EQ(lift.GetLiftFigure().GetAngularAirResistance(), 0.05f);
}

TEST_F(ovAccurateRubbleTest, AfterFourAndAHalfSecondsTheTileIsFlungOnceAndFalls)
{
    Pools(0, 0, 1);
    auto& lift = Lift();
    // One update takes 4.49 to about 4.523, past the launch time of 4.5.
    lift.SetTime(4.49f);
    lift.Update();
    ASSERT_TRUE(lift.HasLaunched());
    const ovDynamicFigureSimulation& figure = lift.GetLiftFigure();
    // Copied for comparison after the second update, while the figure is a reference and shows the
    // new state. The body is near (1, 0, 0.1), so the direction from 2 above the centre is about
    // (1, 0, -1.9), or (1, 0, -0.475) with z quartered.
    const mlVector3D v1 = figure.GetBody().GetVelocity();
    // 20 to 40 along (body − (centre + 2 up)) with its z quartered: out along +x, a little down.
    EXPECT_GT(v1.x, 5.0f);
    EXPECT_LT(v1.Magnitude(), 40.0f);
    EXPECT_FLOAT_EQ(figure.GetAccelerationDueToGravity(), -9.8f);
    EXPECT_EQ(figure.GetAirResistance(), 0.0f);
    EXPECT_FLOAT_EQ(figure.GetAngularAirResistance(), 0.01f);
    EXPECT_FLOAT_EQ(figure.GetRebound(), 0.25f);
    // Once only: the next update changes the velocity by gravity alone (unless it hits the plane).
    lift.Update();
    const mlVector3D v2 = figure.GetBody().GetVelocity();
    EXPECT_NEAR(v2.x, v1.x, 1e-4f);
    // Hitting the plane would change z by the rebound as well, so the fall of 9.8/30, about 0.327,
    // is checked only without a hit.
    if (!figure.HasCollidedThisFrame())
    {
        EXPECT_NEAR(v2.z, v1.z - 9.8f / 30.0f, 1e-4f);
    }
}

TEST_F(ovAccurateRubbleTest, TheLiftThrowsARaggedRingOfTilesOnTheGroundAroundThePoint)
{
    // Both pools are expected to fill, so the second size shows what happens when tiles run out
    // early in the grid.
    for (int pool : {40, 5})
    {
        SCOPED_TRACE(pool);
        Pools(0, 0, pool);
        const mlVector3D c(3.0f, 4.0f, 3.0f);
        // The cells drawn, a third of them, within the jittered ring; each tile begun draws its four pulls.
        shRandomGenerator g = Copy();
        std::vector<mlVector3D> expected;
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
            {
                // A cell that is passed over costs one draw, a chosen one costs a second for the
                // jitter, and a tile begun costs four more.
                if (!(R(g) < 0.35f))
                    continue;
                // A squared distance in cells, shifted by up to 15 either way. A cell 6 columns
                // out has 36: a shift of -10 gives 26 and keeps it, -12 gives 24 and drops it. The
                // centre's own cell reaches 15 at most, below the 25 needed.
                const float d =
                    static_cast<float>((10 - j) * (10 - j) + (10 - i) * (10 - i)) + (-15.0f + 30.0f * R(g));
                // A full pool does not end the walk: the cells left still make their first draws,
                // but none for pulls.
                if (!(d > 25.0f && d < 100.0f) || static_cast<int>(expected.size()) == pool)
                    continue;
                // Cells are 0.8 apart, and the height is 0 although the point is at 3, since tiles
                // lie on the ground.
                expected.emplace_back(c.x - 0.8f * static_cast<float>(j - 10),
                                      c.y - 0.8f * static_cast<float>(i - 10), 0.0f);
                for (int k = 0; k < 4; ++k)
                    R(g);
            }
        ovStartRubbleLift(c);
        ASSERT_EQ(m_objects->GetSet(2).m_activeCount, static_cast<int>(expected.size()));
        EXPECT_EQ(expected.size(), static_cast<size_t>(pool));
        for (size_t n = 0; n < expected.size(); ++n)
        {
            const auto& tile = Object<ovAccurateRubbleLiftTile>(2, static_cast<int>(n));
            EXPECT_EQ(tile.GetLiftCentre().x, expected[n].x) << n;
            EXPECT_EQ(tile.GetLiftCentre().y, expected[n].y) << n;
            EXPECT_EQ(tile.GetLiftCentre().z, 0.0f) << n;
            // Raised 0.1 off the ground, never on the centre's own cell.
            EXPECT_NEAR(tile.GetLiftFigure().GetBody().GetPosition().z, 0.1f, 1e-6f) << n;
            const float distance = std::hypot(expected[n].x - c.x, expected[n].y - c.y);
            // A kept cell has a squared distance above 10 and below 115, so it lies more than 2.5
            // and less than 8.6 from the point, inside these bounds.
            EXPECT_GT(distance, 2.0f) << n;
            EXPECT_LT(distance, 9.0f) << n;
        }
        // Equal states mean the lift made as many draws as the loop above, including those after
        // the pool ran out.
        EXPECT_EQ(State(), g.GetState());
        m_objects.reset();
    }
}
