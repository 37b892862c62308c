// The sparkle kinds' values without drawing: the geometry circles' strips and the spawner, the
// particle ring's radius, alpha and noise, the sphere bursts' directions, the ends of life by duration
// and the generic sparkles' prototype names.

#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_LightningSparkles.h"
#include "game/effects/OV_ParticleRingSparkle.h"
#include "game/effects/OV_SparkleGeneric.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/effects/OV_SphereBurstSparkles.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using S = ovSparkleBase;

// Handed to utNoise as its source of draws. It dereferences the shRandom singleton directly, so an
// instance has to exist for as long as utNoise may draw.
uint32_t NoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

// Compares exactly, without a tolerance, so it suits values that were passed through or computed
// twice from the same arguments. Computed positions are compared with EXPECT_NEAR instead.
bool Same(const mlVector3D& a, const mlVector3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// gtest builds a new fixture for each test, so pools start full and no sparkle, clock or phase
// carries over from one test to the next.
class ovSparkleKindsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Noise starts before the manager and TearDown stops it after the manager, so it is there
        // for the whole life of the pooled sparkles.
        utNoise::Startup(&NoiseDraw);
        ASSERT_TRUE(ovSparkleManager::Startup());
        // Walks the enum by number, both ends included, so it relies on the kinds lying
        // consecutively between these two. Three of each are preloaded, and that size is what the
        // pool checks and the spawner's limit below count on.
        for (int type = S::SparkleType_ParticleRingSparkle; type <= S::SparkleType_GeometryCircleSegmentSparkle; ++type)
            Manager().PreloadSparkle(static_cast<S::SparkleType>(type), 3);
    }
    void TearDown() override
    {
        // The reverse of SetUp. It also closes the second manager that the spawner test starts in
        // place of the first.
        ovSparkleManager::Shutdown();
        utNoise::Shutdown();
    }

    static ovSparkleManager& Manager() { return *ovSparkleManager::GetInstance(); }
    // The cast is unchecked, so T has to be the class of the given type or a base of it. A null
    // result stays null through the cast, which is why most callers assert on it before use.
    template <typename T>
    static T* Request(S::SparkleType type, spSceneNode* parent = nullptr)
    {
        return static_cast<T*>(
            Manager().RequestSparkle(type, mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, parent));
    }
    // A circle of 30 segments over the linear profile, scales 2 and 4 (x) and 3 and 6 (y).
    static ovGeometryCircleSparkle* Circle(int32_t flags, int32_t segments = 30,
                                           const utCatmullRomSpline1D& profile = c_catmullRomLinear)
    {
        // The life is 1 second, so a time passed to SetTime is also the fraction of life gone. The
        // heights go from 0.5 to 1.5, the first colour is red at alpha 0x80, the second blue at
        // 0xFF, and the texture repeats 3 times round the band.
        return ovGeometryCircleSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr, nullptr, 2.0f,
                                              3.0f, 4.0f, 6.0f, 0.5f, 1.5f, 1.0f, 0x80FF0000u, 0xFF0000FFu, segments,
                                              profile, 3.0f, flags);
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives both
    // the noise and the manager.
    shRandom m_random;
    // BuildStrip gets this buffer without a length, so the array has to hold c_maxVertices
    // whatever segment count a test asks for.
    spPrimitiveVertex m_strip[ovGeometryCircleSparkle::c_maxVertices];
};

} // namespace

TEST_F(ovSparkleKindsTest, EveryKindFromTheBallToTheCircleSegmentHasItsClass)
{
    struct Case
    {
        S::SparkleType type;
        const spTypeInformation& info;
    };
    // One row for each kind a test here requests. A kind added to the range preloaded in SetUp
    // needs a row of its own, or its class goes unchecked.
    const Case cases[] = {
        {S::SparkleType_ParticleRingSparkle, ovParticleRingSparkle::GetStaticTypeInformation()},
        {S::SparkleType_SphereLineSparkle, ovSphereLineSparkle::GetStaticTypeInformation()},
        {S::SparkleType_SphereStretchSpriteSparkle, ovSphereStretchSpriteSparkle::GetStaticTypeInformation()},
        {S::SparkleType_SphereSpriteSparkle, ovSphereSpriteSparkle::GetStaticTypeInformation()},
        {S::SparkleType_HemiSphereStretchSpriteSparkle, ovHemiSphereStretchSpriteSparkle::GetStaticTypeInformation()},
        {S::SparkleType_RadialLightning, ovRadialLightning::GetStaticTypeInformation()},
        {S::SparkleType_CreatureLightning, ovCreatureLightning::GetStaticTypeInformation()},
        {S::SparkleType_GeometryCircleSparkle, ovGeometryCircleSparkle::GetStaticTypeInformation()},
        {S::SparkleType_RandomMultipleGeometryCircleSparkle,
         ovRandomMultipleGeometryCircleSparkle::GetStaticTypeInformation()},
        {S::SparkleType_GeometryCircleSegmentSparkle, ovGeometryCircleSegmentSparkle::GetStaticTypeInformation()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(ovSparkleManager::IsKindBuilt(c.type));
        ASSERT_EQ(Manager().GetPoolSize(c.type), 3u);
        // Index 2 is the last of the three preloaded. The information is asked through the base
        // pointer, so it tells the class the pool really built, not the one the enum name
        // suggests.
        EXPECT_TRUE(Manager().GetSparkle(c.type, 2)->GetTypeInformation() == c.info);
    }
    EXPECT_TRUE(ovSparkleManager::IsKindBuilt(S::SparkleType_BallExplosionSparkle));
}

TEST_F(ovSparkleKindsTest, ACircleGrowsAlongItsProfileAndFadesOutInOneStripOfSixtyTwoVertices)
{
    struct Case
    {
        float time;
        int32_t flags;
        float k; // the radius factor
        // Alpha falls linearly with time and is cut, not rounded: at 0.25 s, 0x80 is 128 * 0.75 =
        // 96 = 0x60, and 0xFF is 255 * 0.75 = 191.25, giving 191 = 0xBF.
        uint32_t firstAlpha, secondAlpha;
        float height;
    };
    // Flag 1 turns only the growth round, so the factor is 1 at the start and 0 at the end. Alpha
    // and height still follow the clock: at 0.75 s with the flag, the factor is 0.25, the height
    // 0.5 + 0.75 = 1.25 and the second alpha 0x3F.
    const Case cases[] = {
        {0.0f, 0, 0.0f, 0x80u, 0xFFu, 0.5f},  {0.25f, 0, 0.25f, 0x60u, 0xBFu, 0.75f},
        {0.5f, 0, 0.5f, 0x40u, 0x7Fu, 1.0f},  {1.0f, 0, 1.0f, 0x00u, 0x00u, 1.5f},
        {0.0f, 1, 1.0f, 0x80u, 0xFFu, 0.5f},  {0.75f, 1, 0.25f, 0x20u, 0x3Fu, 1.25f},
        {1.0f, 1, 0.0f, 0x00u, 0x00u, 1.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.time << " flags " << c.flags);
        ovGeometryCircleSparkle* circle = Circle(c.flags);
        ASSERT_NE(circle, nullptr);
        circle->SetTime(c.time);
        // 30 segments need 31 pairs of vertices, because the pair at the seam is written twice: 2
        // * 31 = 62.
        ASSERT_EQ(circle->BuildStrip(m_strip), 62);
        for (int j = 0; j <= 30; ++j)
        {
            // The angle starts on the positive y axis and turns towards positive x, hence sine for
            // x and cosine for y. Pair 0 lies at x = 0 with y at its full scale.
            const float a = 2.0f * 3.14159265f * static_cast<float>(j) / 30.0f;
            // Even vertices form the second edge, at z = 0 and v = 0 with scales 4 and 6. Odd ones
            // form the first edge, raised to the height, at v = 1 with scales 2 and 3. Swapping
            // the two would exchange both colours and radii.
            const spPrimitiveVertex& second = m_strip[2 * j];
            const spPrimitiveVertex& first = m_strip[2 * j + 1];
            EXPECT_NEAR(second.x, c.k * 4.0f * std::sin(a), 0.01f) << j;
            EXPECT_NEAR(second.y, c.k * 6.0f * std::cos(a), 0.01f) << j;
            EXPECT_EQ(second.z, 0.0f);
            EXPECT_NEAR(first.x, c.k * 2.0f * std::sin(a), 0.01f) << j;
            EXPECT_NEAR(first.y, c.k * 3.0f * std::cos(a), 0.01f) << j;
            EXPECT_FLOAT_EQ(first.z, c.height);
            EXPECT_EQ(first.colour, c.firstAlpha << 24 | 0xFF0000u);
            EXPECT_EQ(second.colour, c.secondAlpha << 24 | 0x0000FFu);
            // The repeat is spread evenly over the segments, so with 3 repeats over 30 segments u
            // reaches 1 at pair 10 and 3 at pair 30.
            EXPECT_FLOAT_EQ(first.u, 3.0f * static_cast<float>(j) / 30.0f);
            EXPECT_EQ(first.v, 1.0f);
            EXPECT_EQ(second.v, 0.0f);
        }
        // The last pair closes the band where the first began, at the texture repeat.
        EXPECT_NEAR(m_strip[60].x, m_strip[0].x, 0.01f);
        EXPECT_NEAR(m_strip[60].y, m_strip[0].y, 0.01f);
        EXPECT_FLOAT_EQ(m_strip[61].u, 3.0f);
        // Gives the circle back. There are seven cases and three circles in the pool, so the
        // fourth request would otherwise find none free.
        circle->SetActive(false);
    }
}

TEST_F(ovSparkleKindsTest, CircleSegmentCountsAndProfilesOutsideTheBufferDrawSafely)
{
    static constexpr float c_three[3] = {0.0f, 1.0f, 2.0f};
    // A Catmull-Rom segment takes four control points and this profile has three. The radius
    // factor is then expected to be 0: the strip keeps its 62 vertices but both edges collapse
    // onto the axis.
    const utCatmullRomSpline1D shortProfile{3, c_three};
    struct Case
    {
        int32_t segments;
        const utCatmullRomSpline1D* profile;
        int vertices;
        float factor; // the radius factor at the half of the life
    };
    // The vertex count is 2 * (segments + 1), held to 100. So 49 segments fill the buffer exactly,
    // 50 would need 102 and are held to 100, and zero or negative counts give an empty strip.
    const Case cases[] = {
        {30, &c_catmullRomLinear, 62, 0.5f},  {49, &c_catmullRomLinear, 100, 0.5f},
        {50, &c_catmullRomLinear, 100, 0.5f}, {1000, &c_catmullRomLinear, 100, 0.5f},
        {0, &c_catmullRomLinear, 0, 0.0f},    {-3, &c_catmullRomLinear, 0, 0.0f},
        {30, &shortProfile, 62, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.segments);
        ovGeometryCircleSparkle* circle = Circle(0, c.segments, *c.profile);
        ASSERT_NE(circle, nullptr);
        circle->SetTime(0.5f);
        ASSERT_EQ(circle->BuildStrip(m_strip), c.vertices);
        if (c.vertices > 0)
        {
            EXPECT_NEAR(m_strip[0].y, c.factor * 6.0f, 0.01f);
            // The last even vertex meets the first even when the count was capped. A cap therefore
            // makes the segments coarser and does not leave a gap: 1000 segments still close the
            // circle with 50 pairs.
            EXPECT_NEAR(m_strip[c.vertices - 2].y, m_strip[0].y, 0.01f);
        }
        circle->SetActive(false);
    }

    // The arc band: linear growth between its radii from the start to the end angle, fading.
    auto* arc = Request<ovGeometryCircleSegmentSparkle>(S::SparkleType_GeometryCircleSegmentSparkle);
    ASSERT_NE(arc, nullptr);
    // Half of this life is gone at time 1, so the radii 4 and 8 stand at 2 and 4 and the alpha at
    // 255 * 0.5, cut to 0x7F.
    arc->m_duration = 2.0f;
    arc->m_firstRadius = 4.0f;
    arc->m_secondRadius = 8.0f;
    arc->m_startAngle = 0.0f;
    arc->m_endAngle = 90.0f;
    arc->m_segments = 60;
    arc->m_firstColour = 0xFF00FF00u;
    arc->SetTime(1.0f);
    // 60 segments would need 122 vertices, so the arc is held to the same 100 as the circle. Its
    // last pair is 98 and 99.
    ASSERT_EQ(arc->BuildStrip(m_strip), 100);
    EXPECT_NEAR(m_strip[0].y, 4.0f, 0.01f);
    EXPECT_NEAR(m_strip[1].y, 2.0f, 0.01f);
    // The end angle is in degrees and measured like the circle's, from y towards x, so 90 puts the
    // last pair on the x axis at the full current radius. The cap has not shortened the arc.
    EXPECT_NEAR(m_strip[98].x, 4.0f, 0.01f);
    EXPECT_NEAR(m_strip[99].x, 2.0f, 0.01f);
    EXPECT_EQ(m_strip[1].colour, 0x7F00FF00u);
}

TEST_F(ovSparkleKindsTest, TimedKindsEndWhenTheirClockReachesTheDurationAndAtOnceWithoutOne)
{
    struct Case
    {
        S::SparkleType type;
        float duration;
        int steps; // updates of 0.1 s it stays active
    };
    // 0.35 lies between two ticks of 0.1 s, so rounding in the summed clock can't move the result:
    // 0.1, 0.2 and 0.3 are still below it and the fourth update, at 0.4, ends the sparkle. Zero
    // and negative durations end on the first update.
    const Case cases[] = {
        {S::SparkleType_GeometryCircleSparkle, 0.35f, 3},
        {S::SparkleType_GeometryCircleSparkle, 0.0f, 0},
        {S::SparkleType_GeometryCircleSparkle, -1.0f, 0},
        {S::SparkleType_GeometryCircleSegmentSparkle, 0.35f, 3},
        {S::SparkleType_GeometryCircleSegmentSparkle, 0.0f, 0},
        {S::SparkleType_ParticleRingSparkle, 0.35f, 3},
        {S::SparkleType_ParticleRingSparkle, 0.0f, 0},
        {S::SparkleType_SphereLineSparkle, 0.35f, 3},
        {S::SparkleType_SphereStretchSpriteSparkle, 0.0f, 0},
        {S::SparkleType_SphereSpriteSparkle, 0.35f, 3},
        {S::SparkleType_HemiSphereStretchSpriteSparkle, -2.0f, 0},
        {S::SparkleType_RadialLightning, 0.35f, 3},
        {S::SparkleType_RadialLightning, 0.0f, 0},
        {S::SparkleType_CreatureLightning, 0.35f, 3},
    };
    // Lives until the test body returns, which is before TearDown shuts the pools down. Sparkles
    // that end have to let go of it, as checked below.
    spSceneNode parent;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " for " << c.duration);
        ovSparkleBase* sparkle = Request<ovSparkleBase>(c.type, &parent);
        ASSERT_NE(sparkle, nullptr);
        // m_duration is set through the concrete class, so the pointer is cast by kind. The
        // default branch takes the sparkle for an ovCreatureLightning, so a new kind in the table
        // needs a case of its own.
        switch (c.type)
        {
        case S::SparkleType_GeometryCircleSparkle:
            static_cast<ovGeometryCircleSparkle*>(sparkle)->m_duration = c.duration;
            break;
        case S::SparkleType_GeometryCircleSegmentSparkle:
            static_cast<ovGeometryCircleSegmentSparkle*>(sparkle)->m_duration = c.duration;
            break;
        case S::SparkleType_ParticleRingSparkle:
            static_cast<ovParticleRingSparkle*>(sparkle)->m_duration = c.duration;
            break;
        case S::SparkleType_SphereLineSparkle:
            static_cast<ovSphereLineSparkle*>(sparkle)->m_duration = c.duration;
            break;
        case S::SparkleType_SphereStretchSpriteSparkle:
            static_cast<ovSphereStretchSpriteSparkle*>(sparkle)->m_duration = c.duration;
            break;
        case S::SparkleType_SphereSpriteSparkle:
            static_cast<ovSphereSpriteSparkle*>(sparkle)->m_duration = c.duration;
            break;
        case S::SparkleType_HemiSphereStretchSpriteSparkle:
            static_cast<ovHemiSphereStretchSpriteSparkle*>(sparkle)->m_duration = c.duration;
            break;
        case S::SparkleType_RadialLightning:
            static_cast<ovRadialLightning*>(sparkle)->m_duration = c.duration;
            break;
        default:
            static_cast<ovCreatureLightning*>(sparkle)->m_duration = c.duration;
            break;
        }
        for (int i = 0; i < c.steps; ++i)
        {
            Manager().Update(0.1f);
            ASSERT_TRUE(sparkle->IsActive()) << i;
            EXPECT_TRUE(sparkle->IsUpdated());
        }
        Manager().Update(0.1f);
        EXPECT_FALSE(sparkle->IsActive());
        // Ending does more than clear the active flag: the sparkle leaves its parent, stops being
        // updated and has its clock back at 0, ready for the next request from the pool.
        EXPECT_EQ(sparkle->GetParent(), nullptr);
        EXPECT_FALSE(sparkle->IsUpdated());
        EXPECT_EQ(sparkle->GetTime(), 0.0f);
    }
}

TEST_F(ovSparkleKindsTest, TheSpawnerStartsACircleAtItsPlaceEveryIntervalUntilThePoolRunsOut)
{
    spSceneNode parent;
    auto* spawner = Request<ovRandomMultipleGeometryCircleSparkle>(S::SparkleType_RandomMultipleGeometryCircleSparkle,
                                                                   &parent);
    ASSERT_NE(spawner, nullptr);
    spawner->SetPosition(mlVector3D(1, 2, 3));
    // The circles take over this duration. Five steps of 0.01 s are far below 10 s, so no circle
    // ends while they are being counted.
    spawner->m_duration = 10.0f;
    spawner->m_firstScale = 0.5f;
    spawner->m_secondScale = 2.0f;
    spawner->m_segments = 12;
    spawner->m_profile = c_catmullRomLinear;
    // Counts the circles out of the pool by asking all three slots, since the spawner's circles
    // are not returned to the test.
    const auto lent = [&]
    {
        int count = 0;
        for (uint32_t i = 0; i < 3; ++i)
            count += Manager().GetSparkle(S::SparkleType_GeometryCircleSparkle, i)->IsActive() ? 1 : 0;
        return count;
    };
    // Interval 0: a circle every step until the three of the pool are out.
    for (int step = 1; step <= 5; ++step)
    {
        Manager().Update(0.01f);
        // From step 4 on the pool is empty. The spawner has to go on updating without a circle,
        // and the count stays at 3.
        EXPECT_EQ(lent(), std::min(step, 3)) << step;
    }
    auto* circle = static_cast<ovGeometryCircleSparkle*>(Manager().GetSparkle(S::SparkleType_GeometryCircleSparkle, 0));
    EXPECT_EQ(circle->GetParent(), &parent);
    EXPECT_TRUE(Same(circle->GetPosition(), mlVector3D(1, 2, 3)));
    EXPECT_EQ(circle->m_firstScaleY, 0.5f);
    EXPECT_EQ(circle->m_secondScaleX, 2.0f);
    EXPECT_EQ(circle->m_duration, 10.0f);
    // The same number as the spawner's 12 segments, so the texture repeats once per segment.
    EXPECT_EQ(circle->m_textureRepeat, 12.0f);
    EXPECT_EQ(circle->m_flags, 0);
    // A quaternion's w is the cosine of half the angle, so this is a turn of 10 radians. The sign
    // is dropped because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(circle->GetOrientation().w), std::fabs(std::cos(5.0f)), 1e-4f);
    // Circles of different draws turn about different axes.
    const mlQuaternion a = circle->GetOrientation();
    const mlQuaternion b =
        static_cast<ovGeometryCircleSparkle*>(Manager().GetSparkle(S::SparkleType_GeometryCircleSparkle, 1))
            ->GetOrientation();
    EXPECT_NE(a.x, b.x);

    // With an interval the next circle waits for the countdown.
    ovSparkleManager::Shutdown();
    ASSERT_TRUE(ovSparkleManager::Startup());
    // Five circles are more than the interval lets start, so here the countdown limits the count
    // and not the pool.
    Manager().PreloadSparkle(S::SparkleType_GeometryCircleSparkle, 5);
    Manager().PreloadSparkle(S::SparkleType_RandomMultipleGeometryCircleSparkle, 1);
    spawner = Request<ovRandomMultipleGeometryCircleSparkle>(S::SparkleType_RandomMultipleGeometryCircleSparkle);
    spawner->m_duration = 1.0f;
    spawner->m_interval = 0.25f;
    int started = 0;
    for (int step = 0; step < 10; ++step)
    {
        Manager().Update(0.1f);
        int now = 0;
        for (uint32_t i = 0; i < 5; ++i)
            now += Manager().GetSparkle(S::SparkleType_GeometryCircleSparkle, i)->IsActive() ? 1 : 0;
        // Keeps the highest number active at once. The circles last 1 s like the spawner, so the
        // first, started at 0.1 s, is still running when the last one starts and the maximum
        // equals the number of starts.
        started = std::max(started, now);
    }
    // At 0.1, 0.5 and 0.9 s; the spawner is off at 1 s.
    EXPECT_EQ(started, 3);
    EXPECT_FALSE(spawner->IsActive());
}

TEST_F(ovSparkleKindsTest, TheRingEasesOutToItsRadiusWhileItsAlphaFallsAndADelayHoldsItBack)
{
    struct Case
    {
        float delay;
        float time;
        bool shows;
        float radius;
        uint32_t alpha;
    };
    // The delay shifts the course without compressing it: with 0.25 of delay, time 0.75 gives
    // (0.75 - 0.25) / 1 = 0.5 and so the same radius and alpha as time 0.5 without one. At half
    // way the eased radius is already 0.7071 of the full 2.
    const Case cases[] = {
        {0.0f, 0.0f, true, 0.0f, 0xFFu},          {0.0f, 0.5f, true, 2.0f * 0.7071068f, 0x7Fu},
        {0.0f, 1.0f, true, 2.0f, 0x00u},          {0.25f, 0.2f, false, 0.0f, 0u},
        {0.25f, 0.75f, true, 2.0f * 0.7071068f, 0x7Fu}, {1.0f, 0.99f, false, 0.0f, 0u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.delay << " at " << c.time);
        ovParticleRingSparkle* ring = ovParticleRingSparkle::Occur(
            mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr, nullptr, 2.0f, 1.0f, c.delay, 12, 0.0f, 0.1f, 0);
        ASSERT_NE(ring, nullptr);
        ring->SetTime(c.time);
        uint32_t colour = 0;
        // Prepare works out the current radius and the colour for the time set, and returns false
        // while the delay lasts. It has to run after SetTime and before the radius or the centres
        // are read.
        ASSERT_EQ(ring->Prepare(colour), c.shows);
        if (c.shows)
        {
            EXPECT_NEAR(ring->m_currentRadius, c.radius, 1e-4f);
            EXPECT_EQ(colour, c.alpha << 24 | 0xFFFFFFu);
            // No noise: every sprite on the ring in the local y-z plane, sprite 3 a quarter round.
            for (int i = 0; i < 12; ++i)
            {
                const mlVector3D p = ring->Centre(i);
                EXPECT_EQ(p.x, 0.0f);
                EXPECT_NEAR(p.Magnitude(), c.radius, 0.002f) << i;
            }
            // Sprite 3 of 12 is a quarter turn on, which puts it on the positive y axis at the
            // full radius.
            EXPECT_NEAR(ring->Centre(3).y, c.radius, 0.002f);
        }
        ring->SetActive(false);
        // Deactivating clears the radius, so a ring taken from the pool again doesn't begin with
        // the size of its last use. It also frees the slot, as six cases share three rings.
        EXPECT_EQ(ring->m_currentRadius, 0.0f);
    }
    // With a delay equal to the duration it runs its whole time without showing once.
    ovParticleRingSparkle* late = ovParticleRingSparkle::Occur(
        mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr, nullptr, 2.0f, 0.5f, 0.5f, 12, 0.0f, 0.1f, 0);
    ASSERT_NE(late, nullptr);
    uint32_t colour = 0;
    // The ring ends itself once the updates bring its clock to 0.5 s, which is what stops this
    // loop. The last pass asks Prepare after that end and still expects false.
    while (late->IsActive())
    {
        Manager().Update(0.1f);
        EXPECT_FALSE(late->Prepare(colour));
    }
}

TEST_F(ovSparkleKindsTest, TwoRingsStartedTogetherGetDifferentNoise)
{
    // Each reset draws a new phase.
    for (uint32_t i = 0; i < 2; ++i)
        static_cast<ovParticleRingSparkle*>(Manager().GetSparkle(S::SparkleType_ParticleRingSparkle, i))->Reset();
    // Both rings get the same arguments and later the same time, so a difference between their
    // sprites can come only from the phase.
    ovParticleRingSparkle* a = ovParticleRingSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr,
                                                            nullptr, 2.0f, 1.0f, 0.0f, 16, 0.5f, 0.1f, 0);
    ovParticleRingSparkle* b = ovParticleRingSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr,
                                                            nullptr, 2.0f, 1.0f, 0.0f, 16, 0.5f, 0.1f, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->GetPhase(), b->GetPhase());
    a->SetTime(0.5f);
    b->SetTime(0.5f);
    uint32_t colour = 0;
    ASSERT_TRUE(a->Prepare(colour));
    ASSERT_TRUE(b->Prepare(colour));
    int differ = 0;
    for (int i = 0; i < 16; ++i)
    {
        const float ra = a->Centre(i).Magnitude();
        const float rb = b->Centre(i).Magnitude();
        // Noise moves each sprite at most half the radius in or out.
        EXPECT_LE(std::fabs(ra - a->m_currentRadius), 0.5f * a->m_currentRadius + 1e-4f);
        differ += std::fabs(ra - rb) > 1e-3f ? 1 : 0;
    }
    // More than half of the 16 sprites have to differ. Asking for all would fail where two noise
    // values happen to lie close together.
    EXPECT_GT(differ, 8);
}

TEST_F(ovSparkleKindsTest, BurstDirectionsFollowTheSeedAndTheHemisphereStaysAboveItsPlane)
{
    int equal = 0;
    for (int32_t i = 0; i < 64; ++i)
    {
        SCOPED_TRACE(i);
        const mlVector3D d = ovSphereBurstDirection(77, i, 0.0f, false);
        EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-4f);
        // The direction depends on the arguments alone, without a stored state or a fresh draw, so
        // a second call has to give the identical vector and not just a near one.
        EXPECT_TRUE(Same(d, ovSphereBurstDirection(77, i, 0.0f, false)));
        // A neighbouring seed has to give another burst. Up to three chance matches out of 64 are
        // allowed.
        equal += Same(d, ovSphereBurstDirection(78, i, 0.0f, false)) ? 1 : 0;
        for (float w : {0.0f, 0.37f, 2.5f})
        {
            const mlVector3D h = ovSphereBurstDirection(77, i, w, true);
            // Holds for several values of the third argument, so the hemisphere must be kept for
            // the final direction. A direction lying exactly in the plane is allowed.
            EXPECT_GE(h.z, 0.0f) << w;
            EXPECT_NEAR(h.Magnitude(), 1.0f, 1e-4f);
        }
    }
    EXPECT_LT(equal, 4);
    // Across the set the directions spread over both sides of every axis.
    mlVector3D low(1, 1, 1);
    // Both bounds start at the opposite limit of a unit vector's components, so the first
    // direction already replaces them.
    mlVector3D high(-1, -1, -1);
    for (int32_t i = 0; i < 64; ++i)
    {
        const mlVector3D d = ovSphereBurstDirection(5, i, 0.0f, false);
        low = mlVector3D(std::min(low.x, d.x), std::min(low.y, d.y), std::min(low.z, d.z));
        high = mlVector3D(std::max(high.x, d.x), std::max(high.y, d.y), std::max(high.z, d.z));
    }
    EXPECT_LT(low.x, 0.0f);
    EXPECT_LT(low.z, 0.0f);
    EXPECT_GT(high.y, 0.0f);

    // A new burst has seed 0 and count 0.
    for (S::SparkleType type : {S::SparkleType_SphereLineSparkle, S::SparkleType_SphereSpriteSparkle})
    {
        // Taken straight from the pool and never requested, so it shows the values left by
        // preloading.
        ovSparkleBase* sparkle = Manager().GetSparkle(type, 0);
        const int32_t count = type == S::SparkleType_SphereLineSparkle
                                  ? static_cast<ovSphereLineSparkle*>(sparkle)->m_count
                                  : static_cast<ovSphereSpriteSparkle*>(sparkle)->m_count;
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(static_cast<ovHemiSphereStretchSpriteSparkle*>(
                  Manager().GetSparkle(S::SparkleType_HemiSphereStretchSpriteSparkle, 0))
                  ->m_seed,
              0u);
}

TEST_F(ovSparkleKindsTest, ThePrototypeNodeNamesItsSourceSetWhateverItsLetterCase)
{
    struct Case
    {
        const char* names[3]; // root, child, grandchild
        bool found;
        const char* prototype;
        const char* sourceSet;
    };
    // The search goes from the root down and stops at the first match, so in row one the child
    // wins over the grandchild. Only the prefix ignores case; the rest keeps its letters and
    // further underscores, so ANIMPROTO_a_b gives AnimSourceSet_a_b. In the last row one name is
    // too short and the other has an extra underscore.
    const Case cases[] = {
        {{"root", "animproto_Boom", "AnimProto_Late"}, true, "animproto_Boom", "AnimSourceSet_Boom"},
        {{"AnimProto_flare", "x", "y"}, true, "AnimProto_flare", "AnimSourceSet_flare"},
        {{"root", "mesh", "ANIMPROTO_a_b"}, true, "ANIMPROTO_a_b", "AnimSourceSet_a_b"},
        {{"root", "AnimProt", "Anim_Proto_x"}, false, "kept", "kept too"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prototype);
        spSceneNode root;
        root.SetName(c.names[0]);
        auto* child = new spSceneNode;
        child->SetName(c.names[1]);
        child->SetParent(&root);
        auto* grandchild = new spSceneNode;
        grandchild->SetName(c.names[2]);
        grandchild->SetParent(child);
        // Both outputs start with recognisable text, so the row without a match can show that a
        // failed search leaves them untouched.
        kswString prototype = "kept";
        kswString sourceSet = "kept too";
        EXPECT_EQ(ovFindPrototypeAndSourceSetName(root, prototype, sourceSet), c.found);
        EXPECT_EQ(prototype, c.prototype);
        EXPECT_EQ(sourceSet, c.sourceSet);
    }
}
