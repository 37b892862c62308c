// The teleport-in portal: its bands' lifetime, shape and colours, and its sparks released towards
// points of a test surface (a Riduri set of chosen points on a node at (10, 20, 0)), replaced, faded
// and ended, with the surface iterator captured and given back.

#include "tests/game/support/OV_SurfacePoints.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_PortalTeleportIn.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Portal = ovPortalTeleportIn;
using Bands = ovPortalTeleportInBase;

// Off the origin, with x and y unlike, so that mixing up body and world space or swapping the axes
// shows in the results. z is 0, so a height reads the same in both spaces.
const mlVector3D c_bodyPosition(10.0f, 20.0f, 0.0f);

// Gives each test a fixed step time, a named body in a scene and a surface set. The portals are
// locals of the tests, so they are destroyed before the points and the scene they were begun on.
class ovPortalTeleportInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The step time is shared by the whole program; it is saved here and put back in TearDown
        // so that no other test runs with this one's step.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_body = new spSceneNode;
        m_body->SetName("Riduri");
        m_body->SetParent(&m_scene);
        m_body->SetPosition(c_bodyPosition);
    }
    void TearDown() override { ovGame::SetStepTime(m_savedStep); }

    // A spark portal begun on the body over the points.
    std::unique_ptr<Portal> Begin(const std::vector<mlVector3D>& points)
    {
        // The points go in first, because Begin captures an iterator over them and a portal that
        // gets none is ended at once.
        m_points.Start(points);
        auto portal = std::make_unique<Portal>();
        portal->Begin(ovTest::SurfacePoints::c_object, m_body);
        return portal;
    }
    static void Steps(ovScheduledObject& object, int count)
    {
        for (int i = 0; i < count; ++i)
            object.Update();
    }

    shRandom m_random;
    ovTest::SurfacePoints m_points;
    spScene m_scene;
    spSceneNode* m_body = nullptr;
    float m_savedStep = 0.0f;
};

} // namespace

// A step of 0.5 is exact in binary, so the times can be compared with EXPECT_EQ. The third update
// lands on the duration of 1.5 and the bands still live; the fourth reaches 2.0 and ends them.
TEST_F(ovPortalTeleportInTest, TheBandsEndOnTheFirstUpdatePastTheirDurationNotAtIt)
{
    ovGame::SetStepTime(0.5f);
    Bands bands;
    EXPECT_FALSE(bands.IsActive());
    bands.Begin(mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(bands.GetDuration(), 1.5f);
    for (float time : {0.5f, 1.0f, 1.5f})
    {
        bands.Update();
        EXPECT_EQ(bands.GetTime(), time);
        EXPECT_TRUE(bands.IsActive()) << time;
    }
    bands.Update();
    EXPECT_FALSE(bands.IsActive());
}

TEST_F(ovPortalTeleportInTest, BandsAreClosedRingsOfUnitRadiusScrollingAtTheirSpeeds)
{
    // One step of 0.25 leaves each texture scrolled by a quarter of its speed: 0.5, 0.75 and 1.5
    // for the three bands.
    ovGame::SetStepTime(0.25f);
    Bands bands;
    const mlVector3D centre(1.0f, 2.0f, 3.0f);
    bands.Begin(centre);
    bands.Update();
    // Height is in world units above the centre, scroll in texture widths a second, and repeat is
    // how often the texture goes round the ring.
    struct Case
    {
        float height;
        float scroll;
        float repeat;
    };
    const Case cases[] = {{1.1f, 2.0f, 3.0f}, {0.6f, 3.0f, 5.0f}, {0.5f, 6.0f, 7.0f}};
    for (int band = 0; band < 3; ++band)
    {
        SCOPED_TRACE(band);
        spPrimitiveVertex v[Bands::c_bandVertexCount];
        bands.BuildBand(band, v);
        const Case& c = cases[band];
        // Vertices come in pairs, the bottom one at the even index and the top one above it at the
        // odd index. The loop stops short of the closing pair, which is checked apart.
        for (int i = 0; i < Bands::c_bandSegments; ++i)
        {
            const spPrimitiveVertex& bottom = v[2 * i];
            const spPrimitiveVertex& top = v[2 * i + 1];
            EXPECT_NEAR(std::hypot(bottom.x - centre.x, bottom.y - centre.y), 1.0f, 1e-3f);
            EXPECT_EQ(bottom.z, centre.z);
            EXPECT_NEAR(top.z - centre.z, c.height, 1e-6f);
            EXPECT_EQ(top.x, bottom.x);
            EXPECT_EQ(bottom.v, 0.0f);
            EXPECT_EQ(top.v, 1.0f);
            // For band 0 at pair 8 this is 2 x 0.25 + 3 x 8 / 32 = 1.25.
            EXPECT_NEAR(bottom.u, c.scroll * 0.25f + c.repeat * static_cast<float>(i) / 32.0f, 1e-5f);
            EXPECT_EQ(top.u, bottom.u);
            // The top edge is the bottom's colour with no alpha.
            EXPECT_EQ(top.colour, bottom.colour & 0x00FFFFFFu);
        }
        // A quarter turn on at vertex 8: the ring runs from +x towards +y.
        EXPECT_NEAR(v[16].x, centre.x, 1e-3f);
        // Pair 8 starts at index 16, and 8 of 32 segments make 90 degrees, so the whole unit
        // radius lies in y.
        EXPECT_NEAR(v[16].y, centre.y + 1.0f, 1e-3f);
        // The closing pair is the first again, one repeat further along the texture.
        for (int k = 0; k < 2; ++k)
        {
            // Position and colour must match exactly or a seam would show. Only u runs on, in band
            // 0 from 0.5 to 3.5; going back to 0.5 would squeeze the whole texture backwards into
            // the last segment.
            EXPECT_EQ(v[64 + k].x, v[k].x);
            EXPECT_EQ(v[64 + k].z, v[k].z);
            EXPECT_EQ(v[64 + k].colour, v[k].colour);
            EXPECT_FLOAT_EQ(v[64 + k].u, v[k].u + c.repeat);
        }
    }
}

TEST_F(ovPortalTeleportInTest, BandsOneAndTwoRedden_BandThreeNeverChanges)
{
    ovGame::SetStepTime(0.5f);
    // Alpha 0.7 and blue 1.0 throughout; red 0.2 at the start and 0.8 at the full time in bands 1 and 2.
    struct Case
    {
        int steps;
        uint32_t reddening;
    };
    // The colour is packed as alpha, red, green, blue from the top byte, each cut to a whole
    // number: 0.7 x 255 = 178.5 gives 0xB2, 0.2 gives 0x33 and 0.8 gives 0xCC. Three steps of 0.5
    // reach 1.5, the last time at which the bands are still active.
    for (const Case& c : {Case{0, 0xB23333FFu}, Case{3, 0xB2CC33FFu}})
    {
        SCOPED_TRACE(c.steps);
        Bands bands;
        bands.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
        Steps(bands, c.steps);
        ASSERT_TRUE(bands.IsActive());
        EXPECT_EQ(bands.BandColour(0), c.reddening);
        EXPECT_EQ(bands.BandColour(1), c.reddening);
        // Alpha and blue are full, and red and green are 0.6 x 255 = 153, or 0x99, at both times.
        EXPECT_EQ(bands.BandColour(2), 0xFF9999FFu);
    }
}

TEST_F(ovPortalTeleportInTest, SparksComeTwentyAStepUpToThreeHundredThenOnlyReplace)
{
    std::unique_ptr<Portal> portal = Begin({{0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.5f}, {0.0f, -0.5f, 0.2f}});
    ASSERT_TRUE(portal->IsActive());
    EXPECT_EQ(portal->GetParticleCount(), 0);
    // The count is full at step 15. A spark of step 1 lands by 1/30 + 0.6 = 0.633 at the latest
    // and step 20 is at 0.667, so the run is long enough to need replacements.
    for (int step = 1; step <= 20; ++step)
    {
        portal->Update();
        const int expected = step * 20 < 300 ? step * 20 : 300;
        ASSERT_EQ(portal->GetParticleCount(), expected) << step;
        // Within the release phase no spark stays landed: each is replaced in its slot.
        for (int32_t i = 0; i < portal->GetParticleCount(); ++i)
        {
            const Portal::PortalParticle& p = portal->GetParticle(i);
            EXPECT_GE(p.deathTime, portal->GetTime());
            EXPECT_LE(p.deathTime, p.birthTime + 0.6f + 1e-6f);
            EXPECT_GE(p.deathTime, p.birthTime + 0.1f);
        }
    }
}

TEST_F(ovPortalTeleportInTest, NoSparkIsReleasedWhileFadingAndTheEffectEndsPastItsDuration)
{
    std::unique_ptr<Portal> portal = Begin({{0.3f, 0.4f, 1.0f}});
    while (portal->GetTime() < portal->GetReleaseDuration())
        portal->Update();
    // Copies, taken once the release phase is over. A spark replaced later would get a new death
    // time and so differ from its copy.
    std::vector<Portal::PortalParticle> frozen;
    for (int32_t i = 0; i < portal->GetParticleCount(); ++i)
        frozen.push_back(portal->GetParticle(i));
    while (portal->IsActive())
    {
        const float before = portal->GetTime();
        portal->Update();
        // Exactly at the duration the portal is still active. When it has ended, the time before
        // that step must not have been past the duration, which proves it ended on the first step
        // that could end it.
        if (portal->GetTime() <= portal->GetDuration())
        {
            EXPECT_TRUE(portal->IsActive()) << portal->GetTime();
        }
        else
        {
            EXPECT_FALSE(portal->IsActive());
            EXPECT_LE(before, portal->GetDuration());
        }
        ASSERT_EQ(portal->GetParticleCount(), static_cast<int32_t>(frozen.size()));
        for (size_t i = 0; i < frozen.size(); ++i)
            EXPECT_EQ(portal->GetParticle(static_cast<int32_t>(i)).deathTime, frozen[i].deathTime);
        if (portal->IsActive())
        {
            EXPECT_GE(portal->GetFlicker(), 0.65f);
            EXPECT_LE(portal->GetFlicker(), 1.0f);
        }
    }
    EXPECT_GT(portal->GetTime(), 2.1f);
    EXPECT_LT(portal->GetTime(), 2.1f + 1.0f / 30.0f + 1e-5f);
    // Every spark has landed by then.
    for (const Portal::PortalParticle& p : frozen)
        EXPECT_LT(p.deathTime, portal->GetTime());
}

TEST_F(ovPortalTeleportInTest, SparksAimAtTheirPointsInCylindricalCoordinatesRoundTheBody)
{
    struct Case
    {
        mlVector3D point; // in the body's space
        float angle;
        float radius;
    };
    const float pi = c_mlPi;
    // Angles run from +x through +y over a full turn. An arc cosine alone covers only half of it,
    // so points with negative y need the other half: (1, -1) is 45 degrees below +x, giving 2 pi -
    // pi / 4 = 1.75 pi.
    const Case cases[] = {
        {{2.0f, 0.0f, 1.0f}, 0.0f, 2.0f},
        {{0.0f, 2.0f, 1.0f}, pi / 2.0f, 2.0f},
        {{-2.0f, 0.0f, 1.0f}, pi, 2.0f},
        {{0.0f, -2.0f, 1.0f}, 1.5f * pi, 2.0f},
        {{1.0f, -1.0f, 1.0f}, 1.75f * pi, std::sqrt(2.0f)},
        // On the axis: no direction round it, angle 0.
        {{0.0f, 0.0f, 1.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        std::unique_ptr<Portal> portal = Begin({c.point});
        EXPECT_EQ(portal->GetCentre().x, c_bodyPosition.x);
        EXPECT_EQ(portal->GetCentre().y, c_bodyPosition.y);
        portal->Update();
        // With a single point in the set, the first spark can have no other target.
        const Portal::PortalParticle& p = portal->GetParticle(0);
        // On the axis the radius is 0, and dividing by it to find a direction would give a NaN.
        EXPECT_FALSE(std::isnan(p.angle));
        EXPECT_NEAR(p.angle, c.angle, 0.01f);
        EXPECT_NEAR(p.radius, c.radius, 1e-5f);
        EXPECT_NEAR(p.height, 1.0f, 1e-5f);
    }
}

TEST_F(ovPortalTeleportInTest, SparksReleasedLateMoveLittleAndAllLandOnTheirPoints)
{
    const mlVector3D point(1.0f, 0.5f, 1.2f);
    std::unique_ptr<Portal> portal = Begin({point});
    const mlVector3D world = c_bodyPosition + point;
    portal->Update();
    const Portal::PortalParticle early = portal->ReleaseParticle();
    // Speeds are scaled by a factor falling evenly from 1 at the start to 0 at 1.5. After one step
    // it is 1 - 0.0333 / 1.5 = 0.978, so the radial speed lies between 1.96 and 4.89.
    const float kEarly = 1.0f - portal->GetTime() / 1.5f;
    EXPECT_GT(std::fabs(early.angularSpeed) + std::fabs(early.heightSpeed) + early.radialSpeed, 0.5f);
    EXPECT_LE(early.radialSpeed, 5.0f * kEarly + 1e-5f);
    EXPECT_GE(early.radialSpeed, 2.0f * kEarly - 1e-5f);
    // Stops on the last step before 1.5, so at most one step remains and the factor is no more
    // than 0.0333 / 1.5 = 0.022, under the 0.03 asserted below.
    while (portal->GetTime() + 1.0f / 30.0f < 1.5f)
        portal->Update();
    const float k = 1.0f - portal->GetTime() / 1.5f;
    ASSERT_LT(k, 0.03f);
    for (int32_t i = 0; i < 20; ++i)
    {
        const Portal::PortalParticle late = portal->ReleaseParticle();
        EXPECT_LE(std::fabs(late.heightSpeed), 3.0f * k + 1e-6f);
        EXPECT_LE(std::fabs(late.angularSpeed), 8.0f * c_mlPi * k + 1e-5f);
        EXPECT_LE(late.radialSpeed, 5.0f * k + 1e-6f);
    }
    // Once the release phase is over, the sparks still alive sit on their point (to the fast arc
    // cosine's 0.0081 radian).
    portal->Update();
    ASSERT_GE(portal->GetTime(), 1.5f);
    int32_t alive = 0;
    for (int32_t i = 0; i < portal->GetParticleCount(); ++i)
    {
        const Portal::PortalParticle& p = portal->GetParticle(i);
        if (!(portal->GetTime() < p.deathTime))
            continue;
        ++alive;
        // The point is 1.118 from the axis, so an angle wrong by 0.0081 moves the spark about
        // 0.009, just inside the limit.
        EXPECT_LT((portal->ParticlePosition(p) - world).Magnitude(), 0.01f);
    }
    // Without this the test would pass with every spark skipped as landed.
    EXPECT_GT(alive, 0);
}

TEST_F(ovPortalTeleportInTest, ACaptureThatFailsEndsInBeginWithNoIteratorToGiveBack)
{
    m_points.Start({{1.0f, 0.0f, 0.0f}});
    // Kind 23 has no set, 24 and -1 lie outside, kind 2 is not loaded.
    for (int32_t object : {23, 24, -1, 2})
    {
        SCOPED_TRACE(object);
        Portal portal;
        portal.Begin(static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(object), m_body);
        EXPECT_FALSE(portal.IsActive());
        EXPECT_EQ(portal.GetIterator(), nullptr);
        // End must also accept a portal that never got an iterator.
        portal.End();
    }
    std::vector<ovSurfaceParticleIterator*> lent;
    for (int i = 0; i < 6; ++i)
        lent.push_back(m_points.Manager().CaptureIterator(ovTest::SurfacePoints::c_object, m_body));
    // The sixth capture has to succeed, so that the portal's failure below comes from all six
    // being out.
    ASSERT_NE(lent.back(), nullptr);
    Portal portal;
    portal.Begin(ovTest::SurfacePoints::c_object, m_body);
    EXPECT_FALSE(portal.IsActive());
    EXPECT_EQ(portal.GetIterator(), nullptr);
    // Nothing is drawn or released by a later step of an ended portal.
    EXPECT_EQ(portal.GetParticleCount(), 0);
}

TEST_F(ovPortalTeleportInTest, EndGivesTheIteratorBackForTheNextPortal)
{
    std::unique_ptr<Portal> first = Begin({{1.0f, 0.0f, 0.0f}});
    // The pointer is read again after End, which works because the iterator stays with the manager
    // and is only lent to the portal.
    const ovSurfaceParticleIterator* held = first->GetIterator();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->IsCaptured());
    first->End();
    EXPECT_FALSE(held->IsCaptured());
    EXPECT_EQ(first->GetIterator(), nullptr);
    // Six portals hold the six iterators; one ending by time frees one for a seventh.
    std::vector<std::unique_ptr<Portal>> portals;
    for (int i = 0; i < 7; ++i)
    {
        portals.push_back(std::make_unique<Portal>());
        portals.back()->Begin(ovTest::SurfacePoints::c_object, m_body);
    }
    // The sixth portal succeeds only because the first one gave its iterator back; the seventh
    // finds none left.
    EXPECT_TRUE(portals[5]->IsActive());
    EXPECT_FALSE(portals[6]->IsActive());
    while (portals[0]->IsActive())
        portals[0]->Update();
    EXPECT_EQ(portals[0]->GetIterator(), nullptr);
    // An ended portal can be begun again without being rebuilt.
    portals[6]->Begin(ovTest::SurfacePoints::c_object, m_body);
    EXPECT_TRUE(portals[6]->IsActive());
}

TEST_F(ovPortalTeleportInTest, TheGlowFadesFromATenthToNothingUnderTheFlicker)
{
    std::unique_ptr<Portal> portal = Begin({{1.0f, 0.0f, 0.0f}});
    while (portal->GetTime() < portal->GetReleaseDuration())
        portal->Update();
    uint32_t last = 255;
    while (portal->IsActive())
    {
        // The fade goes from 0 to 1 over the 0.6 after release. The alpha is cut to a whole number
        // twice, before and after the flicker: at 1.8 it is 12.75, cut to 12, and a flicker of
        // 0.65 makes that 7.8, cut to 7. A single cut at the end would give 8.
        const float g = (portal->GetTime() - 1.5f) / 0.6f;
        const auto byte = static_cast<int32_t>(255.0f * 0.1f * (1.0f - g));
        EXPECT_EQ(portal->FadingAlpha(), static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(byte) * portal->GetFlicker())));
        EXPECT_LE(portal->FadingAlpha(), 25u);
        EXPECT_LE(portal->FadingAlpha(), last + 25u);
        last = portal->FadingAlpha();
        const uint32_t seed = portal->GetRenderSeed();
        portal->Update();
        if (portal->IsActive())
        {
            // The seed must change with each step that leaves the portal active.
            EXPECT_NE(portal->GetRenderSeed(), seed);
        }
    }
}
