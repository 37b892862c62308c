// The plasma ball's trail and impact: their pools and requests, the moves the owner reports, a trail
// that spreads its particles along the last move only from the second move on, the spread kick, the
// accelerated and dragged motion, the impact's countdown and the trail's end without particles.

#include "game/particles/behaviours/OV_PlasmaBallBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"

#include <cmath>

namespace plasmaBallBehavioursTest
{

using E = ovGraphicsEventsManager;
using Ball = ovParticleEmitterBehaviour_PlasmaBall;
using Impact = ovParticleEmitterBehaviour_PlasmaBallImpact;
using Particle = ovParticleEmitterBehaviour::ParticleBase;

// Checks the plasma ball's trail and impact by calling their methods directly and comparing the
// results with values worked out in the test. Random offsets are predicted from a copy of the
// generator taken just before Release, and comparing generator states afterwards shows that no
// more and no fewer numbers were drawn. The pool test alone starts the two managers and shuts them
// down itself; the others use local behaviours bound to a stem.
class ovParticleEmitterBehaviour_PlasmaBallTest : public ovTest::BehaviourFixture
{
protected:
    // Binds the stem as an owner would: shown, releasing.
    static ovParticleEmitterStem& Bind(ovParticleEmitterBehaviour& behaviour, ovParticleEmitterStem& stem)
    {
        // Begin comes first, so the two flags set after it stand whatever Begin itself leaves in
        // the stem.
        behaviour.Begin(stem);
        stem.SetDisabled(false);
        stem.EnableRelease(true);
        return stem;
    }
};

} // namespace plasmaBallBehavioursTest

using namespace plasmaBallBehavioursTest;

TEST_F(ovParticleEmitterBehaviour_PlasmaBallTest, PoolsRequestsAndTexture)
{
    ovDependancyManager::Startup();
    // Reservations are made before the graphics-events manager starts, and the pool sizes read
    // back below match them: one trail, two impacts.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_PlasmaBall, 1);
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_PlasmaBallImpact, 2);
    E::Startup();
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_PlasmaBall), "ovParticleEmitterBehaviour_PlasmaBall");
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_PlasmaBallImpact),
                 "ovParticleEmitterBehaviour_PlasmaBallImpact");
    EXPECT_EQ(E::GetPoolSize(E::EventType_PlasmaBall), 1);
    EXPECT_EQ(E::GetPoolSize(E::EventType_PlasmaBallImpact), 2);
    // The casts are unchecked, so they rely on the class names compared above.
    auto* ball = static_cast<Ball*>(E::GetBehaviour(E::EventType_PlasmaBall));
    auto* impact = static_cast<Impact*>(E::GetBehaviour(E::EventType_PlasmaBallImpact));
    ASSERT_TRUE(ball != nullptr && impact != nullptr);
    EXPECT_EQ(ball->Request().m_minimumCount, 200);
    EXPECT_EQ(ball->Request().m_wantedCount, 100);
    EXPECT_EQ(impact->Request().m_minimumCount, 50);
    EXPECT_EQ(impact->Request().m_wantedCount, 50);
    // Both pointers are cast to the common base because a braced list in a range-for needs one
    // element type.
    for (const ovParticleEmitterBehaviour_PlasmaBallBase* b : {static_cast<ovParticleEmitterBehaviour_PlasmaBallBase*>(ball),
                                                               static_cast<ovParticleEmitterBehaviour_PlasmaBallBase*>(impact)})
    {
        EXPECT_EQ(TextureName(b->m_texture), "schnoovablastertrail");
        EXPECT_EQ(b->m_framesLeft, 0);
        EXPECT_EQ(b->m_spread, 0.0f);
        EXPECT_EQ(b->m_drag, 0.0f);
    }
    // A stem of 100 serves the trail whole though its minimum is larger.
    ovParticleEmitterStem& stem = Stem(*ball);
    EXPECT_EQ(stem.GetTotalParticleCount(), 100);
    EXPECT_EQ(stem.GetEnabledParticleCount(), 100);
    // Shut down in the reverse order of the start.
    E::Shutdown();
    ovDependancyManager::Shutdown();
}

TEST_F(ovParticleEmitterBehaviour_PlasmaBallTest, OnlyFromTheSecondMoveAreParticlesSpreadAlongTheMotion)
{
    Ball ball;
    // A move without a stem only counts.
    ball.SetPositionAndDirection(mlVector3D(9.0f, 9.0f, 9.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ball.m_moves, 1);
    EXPECT_EQ(ball.m_previousPosition.x, 0.0f);
    EXPECT_EQ(ball.m_direction.x, 0.0f);
    // Back to zero, or the first move of the loop would count as the second and already spread its
    // particles.
    ball.m_moves = 0;

    ovParticleEmitterStem& stem = Bind(ball, Stem(ball));
    // The stem starts where `before` does, since a move records the stem's old position as the
    // previous one.
    stem.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    const mlVector3D path[] = {mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.5f, 0.0f), mlVector3D(3.0f, 1.5f, 1.0f)};
    mlVector3D before(0.0f, 0.0f, 0.0f);
    for (int move = 0; move < 3; ++move)
    {
        SCOPED_TRACE(move);
        ball.SetPositionAndDirection(path[move], mlVector3D(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(ball.m_moves, move + 1);
        EXPECT_EQ(ball.m_previousPosition.x, before.x);
        EXPECT_EQ(ball.m_direction.z, 1.0f);
        EXPECT_EQ(stem.GetPosition().y, path[move].y);
        for (int i = 0; i < 10; ++i)
        {
            // Copied before Release, so it yields the numbers Release is about to draw. Their
            // order matters: z, y, then x, each mapped to -0.05 to 0.05, so a draw of 0.25 gives
            // -0.025.
            shRandomGenerator g = Copy();
            const float z = -0.05f + 0.1f * R(g);
            const float y = -0.05f + 0.1f * R(g);
            const float x = -0.05f + 0.1f * R(g);
            mlVector3D expected = path[move] + mlVector3D(x, y, z);
            // From the second move on a fourth draw adds a fraction of the last step to the new
            // position. On the move from (1, 0, 0) to (2, 0.5, 0) a draw of 0.5 gives (2.5, 0.75,
            // 0) before the small offset.
            if (ball.m_moves >= 2)
                expected += (path[move] - before) * R(g);
            Particle p{};
            ball.Release(p, nullptr, 0);
            // Equal states prove the count of draws: three on the first move, four afterwards.
            EXPECT_EQ(State(), g.GetState());
            EXPECT_FLOAT_EQ(p.m_position.x, expected.x);
            EXPECT_FLOAT_EQ(p.m_position.y, expected.y);
            EXPECT_FLOAT_EQ(p.m_position.z, expected.z);
            // A tight cluster before the second move.
            if (ball.m_moves < 2)
            {
                EXPECT_LE(std::fabs(p.m_position.x - path[move].x), 0.05f + 1e-6f);
            }
        }
        before = path[move];
    }
    ball.EndRelease();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // Without enabled particles the trail ends at its next update.
    stem.SetEnabledParticleCount(0);
    stem.Update();
    EXPECT_FALSE(ball.CheckActive());
    // Called again after the trail has ended; it has to return without needing a running trail.
    ball.EndRelease();
}

TEST_F(ovParticleEmitterBehaviour_PlasmaBallTest, TheSpreadKickAccelerationAndDrag)
{
    Impact impact;
    ovParticleEmitterStem& stem = Bind(impact, Stem(impact));
    stem.SetReleaseVelocity(mlVector3D(1.0f, 2.0f, 3.0f));
    // No spread, no draw.
    Particle p{};
    // An unchanged state shows that a zero spread skips the generator altogether instead of
    // scaling its draws by zero.
    uint32_t state = State();
    impact.Release(p, nullptr, 0);
    EXPECT_EQ(State(), state);
    EXPECT_EQ(p.m_velocity.y, 2.0f);
    // A spread of 2 adds -2 to 2 to x, then y, then z.
    impact.m_spread = 2.0f;
    shRandomGenerator g = Copy();
    // Separate statements fix the order of the draws, which C++ leaves open among the arguments of
    // one call. A draw of 0.75 gives 2 * (-1 + 1.5) = 1.
    const float kx = 2.0f * (-1.0f + 2.0f * R(g));
    const float ky = 2.0f * (-1.0f + 2.0f * R(g));
    const float kz = 2.0f * (-1.0f + 2.0f * R(g));
    impact.Release(p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 1.0f + kx);
    EXPECT_FLOAT_EQ(p.m_velocity.y, 2.0f + ky);
    EXPECT_FLOAT_EQ(p.m_velocity.z, 3.0f + kz);

    const struct
    {
        const char* name;
        float drag;
        mlVector3D acceleration;
        // Acceleration is applied first and drag then scales the sum. With c_step at 1/30, "both"
        // gives (1 - 0.3) * 0.9 = 0.63; the other order would give 0.6. At drag 60 the factor is 1
        // - 2 = -1.
        float vz; // after one tick from (0, 0, 1)
    } rows[] = {
        {"still air", 0.0f, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f},
        {"falling", 0.0f, mlVector3D(0.0f, 0.0f, -9.0f), 1.0f - 9.0f * c_step},
        {"drag 3", 3.0f, mlVector3D(0.0f, 0.0f, 0.0f), 0.9f},
        {"both", 3.0f, mlVector3D(0.0f, 0.0f, -9.0f), (1.0f - 9.0f * c_step) * 0.9f},
        // Drag above the step rate turns the velocity round in one tick.
        {"drag 60", 60.0f, mlVector3D(0.0f, 0.0f, 0.0f), -1.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        impact.m_drag = row.drag;
        impact.m_acceleration = row.acceleration;
        Particle q{};
        q.m_velocity = mlVector3DPacked(mlVector3D(0.0f, 0.0f, 1.0f));
        // The fourth argument is the age rate, so one step at rate 2 ages the particle by two
        // steps.
        impact.Tick(c_step, 0, 0, 2.0f, &q);
        EXPECT_FLOAT_EQ(q.m_age, 2.0f * c_step);
        EXPECT_FLOAT_EQ(q.m_position.z, c_step); // moved by the velocity before the change
        EXPECT_NEAR(q.m_velocity.z, row.vz, 1e-5f);
    }
    impact.End();
}

TEST_F(ovParticleEmitterBehaviour_PlasmaBallTest, TheImpactCountdownStopsAtZeroOrBelow)
{
    const struct
    {
        int32_t framesLeft;
        // The update that brings the count to zero already stops the release, so a count of n
        // gives n - 1 releasing updates: from 2, the first leaves 1 and releases, the second
        // reaches 0 and stops. Counts of 1, 0 and -3 stop in the first update.
        int releasingUpdates;
    } rows[] = {{0, 0}, {1, 0}, {2, 1}, {5, 4}, {-3, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.framesLeft);
        Impact impact;
        ovParticleEmitterStem& stem = Bind(impact, Stem(impact));
        impact.m_framesLeft = row.framesLeft;
        int releasing = 0;
        // Eight updates outlast the longest countdown of 5, so a release that came back on after
        // the stop would be counted too.
        for (int update = 0; update < 8; ++update)
        {
            stem.Update();
            releasing += stem.IsReleaseEnabled() ? 1 : 0;
        }
        EXPECT_EQ(releasing, row.releasingUpdates);
        impact.End();
    }
}
