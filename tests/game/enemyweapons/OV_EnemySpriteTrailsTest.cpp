// The enemy bolts' sprite trails, recorded through the console device: nothing for one point or two
// equal ones, steps past the lifetime skipped at a span's older end, the alpha curves (the grenade's at
// most 0.3), and the Brainoid's twirl spanned by the axes of its Setup, a line where θ is 45°.
#include "game/enemyweapons/OV_EnemySpriteTrails.h"
#include "game/enemyweapons/OV_EnemyGunBolts.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "physics/PL_CollisionManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace enemyspritetrailstest
{

class ovEnemySpriteTrailsTest : public ovTest::PrimitiveFixture
{
protected:
    // Both accessors return the recorder's own lists, which keep growing from one render to the
    // next. Sprites has one entry for each sprite, and Strips has one list of corners for each
    // strip.
    std::vector<ovTest::StreamVertex>& Sprites() { return m_device->m_recorder.m_sprites; }
    std::vector<std::vector<ovTest::StreamVertex>>& Strips() { return m_device->m_recorder.m_strips; }
    void Clear()
    {
        Sprites().clear();
        Strips().clear();
    }
};

TEST_F(ovEnemySpriteTrailsTest, EachTrailHasItsRingLifetimeSizesAndSpritesASpan)
{
    ovCreamCornTrail creamCorn;
    ovBrainoidTrail brainoid;
    ovZevodivivuGrenadeTrail grenade;
    const struct
    {
        const char* name;
        // A reference, since a copy into the base type would cut off what each trail adds to it.
        ovSpriteTrail& trail;
        int32_t held;
        float lifetime, newSize, endSize;
        int32_t subdivisions;
    } cases[] = {{"CreamCorn", creamCorn, 4, 0.15f, 0.2f, 0.1f, 20},
                 {"Brainoid", brainoid, 4, 0.15f, 0.15f, 0.05f, 20},
                 {"Zevodivivu", grenade, 14, 0.4f, 0.2f, 0.1f, 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.trail.Setup(nullptr);
        // Thirty points are more than the longest ring, 14, can hold, so the count afterwards is
        // the ring's size: 4, 4 and 14. No time passes between the points, so none is lost to age.
        for (int i = 0; i < 30; ++i)
            c.trail.AddPoint(mlVector3D(static_cast<float>(i), 0.0f, 0.0f));
        EXPECT_EQ(c.trail.GetPoints().GetCount(), c.held);
        EXPECT_EQ(c.trail.GetMaximumAge(), c.lifetime);
        EXPECT_EQ(c.trail.m_headSize, c.newSize);
        EXPECT_EQ(c.trail.m_tailSize, c.endSize);
        EXPECT_EQ(c.trail.m_subdivisions, c.subdivisions);
        EXPECT_NE(c.trail.m_stateBlock, nullptr);
    }
    EXPECT_NE(brainoid.m_secondStateBlock, nullptr);
}

TEST_F(ovEnemySpriteTrailsTest, OnePointOrTwoEqualPointsDrawNothing)
{
    BeginRender();
    ovCreamCornTrail creamCorn;
    ovBrainoidTrail brainoid;
    ovZevodivivuGrenadeTrail grenade;
    // The casts give the list one common type, which a loop over a braced list needs; three
    // different pointer types would not compile.
    for (ovSpriteTrail* trail : {static_cast<ovSpriteTrail*>(&creamCorn), static_cast<ovSpriteTrail*>(&brainoid),
                                 static_cast<ovSpriteTrail*>(&grenade)})
    {
        trail->Setup(nullptr);
        trail->AddPoint(mlVector3D(1.0f, 2.0f, 3.0f));
        trail->Render();
        // The second point equals the first, so the span between them has no length. The trail
        // must draw nothing for it, just as for the single point before.
        trail->AddPoint(mlVector3D(1.0f, 2.0f, 3.0f));
        trail->Render();
    }
    EXPECT_TRUE(Sprites().empty());
    EXPECT_TRUE(Strips().empty());
    // A third point apart: the Brainoid draws its section and its twirl.
    brainoid.AddPoint(mlVector3D(1.0f, 3.0f, 3.0f));
    brainoid.Render();
    // There are now two spans, but the one between the equal points gives nothing. That leaves a
    // single span of 20 subdivisions, hence 20 sprites, and one strip for each step of the twirl.
    EXPECT_EQ(Sprites().size(), 20u);
    EXPECT_EQ(Strips().size(), static_cast<size_t>(ovBrainoidTrail::c_twirlSubdivisions));
}

TEST_F(ovEnemySpriteTrailsTest, StepsPastTheLifetimeAreSkippedAtTheSpansOlderEnd)
{
    BeginRender();
    ovBrainoidTrail trail;
    trail.Setup(nullptr);
    // This point is aged by 0.2 s before the second is added at age 0. The one span thus begins
    // past the lifetime of 0.15 s and ends inside it.
    trail.AddPoint(mlVector3D(0.0f, 0.0f, 0.0f));
    (void)trail.Update(0.2f);
    trail.AddPoint(mlVector3D(0.0f, 2.0f, 0.0f));
    // The twirl's steps at ages 0.2, 0.16, 0.12, 0.08, 0.04: the first two are past 0.15.
    trail.RenderTwirlySection(trail.m_secondStateBlock, 5, 0.15f, 0.25f, 0.75f);
    // The steps lie at y = 0, 0.4, 0.8, 1.2 and 1.6. The first two are skipped and the other three
    // are drawn, so the first strip recorded is the one at 0.8.
    ASSERT_EQ(Strips().size(), 3u);
    // The mean of the corners is the centre of the quad, which does not depend on how far the
    // twirl has turned it.
    float middle = 0.0f;
    for (const auto& corner : Strips().front())
        middle += corner.y / static_cast<float>(Strips().front().size());
    EXPECT_NEAR(middle, 0.8f, 1e-4f);
    // The section's sprites, older end first, stop at the first step past the lifetime.
    trail.Render();
    // The sprites behave unlike the twirl: their first step, at the older point, is already 0.2 s
    // old, and this ends the span at once. None of the 20 is drawn, although the newer end is
    // within the lifetime.
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(ovEnemySpriteTrailsTest, TheGrenadeTrailStaysBelowAThirdTheOthersReachFullAlphaOnlyWhenNew)
{
    ovCreamCornTrail creamCorn;
    ovBrainoidTrail brainoid;
    ovZevodivivuGrenadeTrail grenade;
    for (int i = 0; i <= 100; ++i)
    {
        // t is 1 for a new point and falls to 0 at the end of its life, so the loop goes from
        // faded to fresh in steps of 0.01.
        const float t = static_cast<float>(i) / 100.0f;
        EXPECT_LE(grenade.CalculateAlpha(t), 0.3f + 1e-6f) << t;
        // The last step is left out because both curves reach exactly 1 there, which is checked
        // below.
        if (i < 100)
        {
            EXPECT_LT(creamCorn.CalculateAlpha(t), 1.0f) << t;
            EXPECT_LT(brainoid.CalculateAlpha(t), 1.0f) << t;
        }
    }
    EXPECT_FLOAT_EQ(creamCorn.CalculateAlpha(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(grenade.CalculateAlpha(1.0f), 0.3f);
    EXPECT_EQ(creamCorn.CalculateAlpha(0.0f), 0.0f);
    // Halfway through its life the trail is already down to about an eighth, just under 0.5 cubed
    // (0.125), where a straight fade would still be at 0.5.
    EXPECT_FLOAT_EQ(creamCorn.CalculateAlpha(0.5f), 0.121875f);
    // A t below 0 belongs to a point older than the lifetime; it must give 0 and not a negative
    // alpha.
    EXPECT_EQ(creamCorn.CalculateAlpha(-1.0f), 0.0f);
}

TEST_F(ovEnemySpriteTrailsTest, TheTwirlKeepsTheAxesOfSetupAndIsALineAtFortyFiveDegrees)
{
    // The collision manager must be running for as long as the bolt exists. The inner braces end
    // the bolt and the trail before the shutdown that follows them.
    plCollisionManager::Startup(16, 64, 16, 8);
    {
        ovBrainoidProjectile bolt;
        // A quarter turn about x carries y onto z and z onto -y, which are the two axes expected
        // from Setup.
        const mlQuaternion rolled(mlVectorX, 1.5707964f);
        bolt.SetOrientation(rolled);
        ovBrainoidTrail trail;
        trail.Setup(&bolt);
        EXPECT_NEAR(trail.GetAxisY().z, 1.0f, 1e-3f);
        EXPECT_NEAR(trail.GetAxisZ().y, -1.0f, 1e-3f);
        bolt.SetOrientation(mlQuaternionIdentity);
        EXPECT_NEAR(trail.GetAxisY().z, 1.0f, 1e-3f) << "turning the bolt later does not turn the twirl";
        // Every twirl quad lies in the plane of the recorded axes (x constant).
        BeginRender();
        trail.AddPoint(mlVector3D(3.0f, 0.0f, 0.0f));
        // The two points differ, so there is a span to draw, but they share x = 3. Since the turn
        // was about x, the twirl's axes have no x part and the corners must stay at 3 as well.
        trail.AddPoint(mlVector3D(3.0f, 1.0f, 1.0f));
        trail.Render();
        // Without this check the loops below would pass with nothing drawn.
        ASSERT_FALSE(Strips().empty());
        for (const auto& strip : Strips())
            for (const auto& corner : strip)
                EXPECT_NEAR(corner.x, 3.0f, 1e-4f);
    }
    plCollisionManager::Shutdown();
    mlVector3D a;
    mlVector3D b;
    // At 45° the two results coincide, so the quad they span has no area and is seen as a line. At
    // 0 they are the given axes themselves, y and z, at right angles, and the quad is fully open.
    ovBrainoidTrail::TwirlAxes(0.78539816f, mlVectorY, mlVectorZ, a, b);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
    ovBrainoidTrail::TwirlAxes(0.0f, mlVectorY, mlVectorZ, a, b);
    EXPECT_NEAR(a.y, 1.0f, 1e-3f);
    EXPECT_NEAR(b.z, 1.0f, 1e-3f);
}

} // namespace enemyspritetrailstest
