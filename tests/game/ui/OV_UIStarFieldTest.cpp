// The star field over the recording device with a seeded shRandom: eight spheres of triangles facing
// the centre, their turns, and comets (start, path, speed and end).
#include "tests/game/support/OV_GlobeBackdrop.h"

#include "game/ui/OV_UIStarField.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Each test calls Start to bring up the single field instance under m_parent. TearDown takes it
// down again, so one test's spheres, angles and comet don't carry over into the next.
class ovUIStarFieldTest : public ovTest::GlobeFixture
{
protected:
    void TearDown() override
    {
        // The check covers tests that never start the field and the one that may shut it down
        // itself. The field has to go before the base fixture's teardown, while the recording
        // device it draws with is still set up.
        if (ovUIStarField::IsStarted())
            ovUIStarField::Shutdown();
        GlobeFixture::TearDown();
    }
    // Call it once per test. The reference it returns dangles after Shutdown.
    ovUIStarField& Start()
    {
        ovUIStarField::Startup(&m_parent);
        return *ovUIStarField::GetInstance();
    }

    // The field's root hangs below this node. As a member it outlives TearDown, so the root is
    // released while its parent still exists.
    spSceneNode m_parent;
};

// The positions and colours of every vertex set of 6,000 vertices the device gives back, in order.
struct CapturedSet
{
    std::vector<mlVector3D> positions;
    std::vector<spColor> colours;
};
// The list sits at namespace scope because the device takes CaptureAndDrop as a plain function
// pointer, which can't carry a reference to the test. The test therefore empties it before and
// after use.
std::vector<CapturedSet> g_captured;

void CaptureAndDrop(spVertexSet* set)
{
    // 6,000 vertices are the 2,000 triangles of one sphere. Sets of other sizes are dropped
    // without being noted.
    if (set != nullptr && set->GetVertexCount() == 6000)
    {
        CapturedSet captured;
        spVertexIteratorGroup group(*set, spVertexSet::Read);
        for (int i = 0; i < 6000; ++i)
        {
            captured.positions.push_back(group.m_position[i]);
            captured.colours.push_back(group.m_color[i]);
        }
        // The copies are complete by now, so the read access ends before the set's memory is
        // dropped below.
        set->Unlock();
        g_captured.push_back(std::move(captured));
    }
    spTest::DropMemoryVertexSet(set);
}

TEST_F(ovUIStarFieldTest, EightHiddenSpheresOfTwoThousandGreyTrianglesFacingTheCentreAtRadius70)
{
    g_captured.clear();
    // The maker and the dropper must be in place before Start, because the eight sets are created
    // during Startup, as the log taken right after it shows.
    m_device.SetVertexSetMaker(&spTest::MakeMemoryVertexSet, &CaptureAndDrop);
    // This node is made a child first, so the test can tell that the field's root is added behind
    // existing children: it must be the next sibling of the first child.
    spSceneNode before;
    before.SetParent(&m_parent);
    ovUIStarField& field = Start();
    const auto log = m_device.Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "CreateVertexSet 6000 00000009"), 8);
    ASSERT_EQ(field.GetFieldRoot()->GetParent(), &m_parent);
    EXPECT_EQ(m_parent.GetFirstChild()->GetNextSibling(), field.GetFieldRoot());
    EXPECT_FALSE(field.GetFieldRoot()->HasAttribute(0x2));
    // This local node is unhooked while both nodes are alive, since m_parent outlives it.
    before.SetParent(nullptr);
    for (uint32_t i = 0; i < ovUIStarField::c_sphereCount; ++i)
    {
        auto* mesh = static_cast<spMeshSurface*>(field.GetSphere(i));
        ASSERT_EQ(mesh->GetParent(), field.GetFieldRoot());
        EXPECT_EQ(mesh->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(), 4) << i;
    }
    // A set is captured when the device gets it back. If the field still holds some, shutting it
    // down hands them over. After that `field` refers to a dead object, so the rest of the test
    // reads just the captured copies.
    if (g_captured.size() < 8)
        ovUIStarField::Shutdown();
    ASSERT_EQ(g_captured.size(), 8u);
    // Captured set i is compared with colour i, which relies on the sets coming back in sphere
    // order.
    for (uint32_t i = 0; i < 8; ++i)
    {
        // Star k is vertices 3k to 3k + 2.
        const CapturedSet& set = g_captured[i];
        // Keeping the worst values gives one check per sphere instead of 2,000. Both start at
        // their ideal: no deviation from the radius, and a perfectly facing triangle.
        float worstRadius = 0.0f;
        float worstFacing = 1.0f;
        for (int star = 0; star < 2000; ++star)
        {
            const mlVector3D a = set.positions[3 * star];
            const mlVector3D b = set.positions[3 * star + 1];
            const mlVector3D c = set.positions[3 * star + 2];
            mlVector3D centre = (a + b + c) * (1.0f / 3.0f);
            worstRadius = std::max(worstRadius, std::fabs(centre.Magnitude() - 70.0f));
            mlVector3D normal = mlVectorCross(b - a, c - a);
            normal.Normalise();
            // The radius has to be measured before this line, because afterwards the centre has
            // length 1.
            centre.Normalise();
            // The product of the two unit vectors is the cosine between them, and fabs lets either
            // winding pass. The limit of 0.999 used below allows a tilt of about 2.6 degrees.
            worstFacing = std::min(worstFacing, std::fabs(normal * centre));
            for (int k = 0; k < 3; ++k)
                ASSERT_FLOAT_EQ(set.colours[3 * star + k].r, c_ovUIStarField_StarColour[i].r);
        }
        EXPECT_LT(worstRadius, 0.1f) << i;
        EXPECT_GT(worstFacing, 0.999f) << i;
    }
    const float greys[8] = {0.4f, 0.22f, 0.2f, 0.2f, 0.2f, 0.2f, 0.18f, 0.18f};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(c_ovUIStarField_StarColour[i].g, greys[i]);
        EXPECT_FLOAT_EQ(c_ovUIStarField_StarColour[i].a, 1.0f);
    }
    g_captured.clear();
}

TEST_F(ovUIStarFieldTest, EachSphereTurnsAFrameByItsShareAndShowingTogglesTheWholeField)
{
    ovUIStarField& field = Start();
    for (int frame = 0; frame < 10; ++frame)
        field.Update(1.0f);
    for (uint32_t i = 0; i < 8; ++i)
    {
        // Each frame's turn is wrapped as it goes.
        float expected = 0.0f;
        // The sum is built step by step like the field's own, so rounding matches. Sphere 0 turns
        // 0.0004363 a frame and sphere 7 an eighth of that, 0.0000545, so after ten frames they
        // stand near 0.00436 and 0.00055.
        for (int frame = 0; frame < 10; ++frame)
            expected = mlAngleNormalise(expected + 0.0004363323f / static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(field.GetAngle(i), expected) << i;
        // Turning the x axis and reading its angle in the xy plane shows that the stored angle
        // really reaches the node, as a turn about z.
        const mlVector3D x = field.GetSphere(i)->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(std::atan2(x.y, x.x), expected, 1e-5f) << i;
    }
    field.Visible(true);
    EXPECT_TRUE(field.GetFieldRoot()->HasAttribute(0x2));
    field.Visible(false);
    EXPECT_FALSE(field.GetFieldRoot()->HasAttribute(0x2));
}

TEST_F(ovUIStarFieldTest, NoCometBeforeTheFirstAndEachCrossesFromTheUpperQuarterAwayFromTheCentre)
{
    ovUIStarField& field = Start();
    EXPECT_TRUE(field.CometFinished());
    EXPECT_EQ(field.GetComet()->GetPixelBlend(), 2);
    EXPECT_EQ(field.GetCometGroup()->GetParent(), field.GetFieldRoot());
    EXPECT_NE(field.GetComet()->GetTexture(), nullptr);
    field.Update(1.0f);
    EXPECT_EQ(field.GetCometGroup()->GetPosition().Magnitude(), 0.0f);

    // This is about 0.142 radian, the angle at which a distance of 10 appears from 70 away. A path
    // at least this far off the direction to the centre misses it by about 9.9 or more.
    const float limit = std::atan2(10.0f, 70.0f);
    // Steps of 97 give 676 seeds spread over the 16-bit range. Seeding before each comet lets a
    // failure be repeated from the printed seed alone.
    for (uint32_t seed = 0; seed < 65536; seed += 97)
    {
        m_random->Seed(seed);
        field.DisplayComet();
        ASSERT_FALSE(field.CometFinished());
        const mlVector3D start = field.GetCometGroup()->GetPosition();
        EXPECT_NEAR(start.Magnitude(), 70.0f, 1e-3f) << seed;
        // With y and z both at or above zero and x free, the starts lie on a quarter of the
        // sphere.
        EXPECT_GE(start.y, 0.0f) << seed;
        EXPECT_GE(start.z, 0.0f) << seed;
        const mlVector3D velocity = field.GetCometVelocity();
        const float speed = velocity.Magnitude();
        EXPECT_GE(speed, 5.0f - 1e-4f) << seed;
        EXPECT_LE(speed, 10.0f + 1e-4f) << seed;
        // The fast arc cosine is within 0.0081 radian.
        const float angle = std::acos((velocity * -start) / (speed * 70.0f));
        // The negated start points at the centre and has length 70, so the quotient above is the
        // cosine between flight and centre. The slack of 0.009 covers the arc cosine's error.
        EXPECT_GE(angle, limit - 0.009f) << seed;
        mlVector3D axis = field.GetComet()->GetAxis();
        // For an axis of unit length, this product equals the speed just when the axis points
        // along the flight.
        EXPECT_NEAR(axis * velocity, speed, 1e-3f) << seed;
        EXPECT_EQ(field.GetCometTravel().Magnitude(), 0.0f);
    }

    // A comet flies 14 to 28 frames: until its travel passes 140.
    m_random->Seed(4321);
    field.DisplayComet();
    const mlVector3D start = field.GetCometGroup()->GetPosition();
    const float speed = field.GetCometVelocity().Magnitude();
    int frames = 0;
    // The cap of 100 frames ends the loop even if a comet failed to finish.
    while (!field.CometFinished() && frames < 100)
    {
        field.Update(1.0f);
        ++frames;
    }
    // The travel must exceed 140, the diameter of the sphere, so the count is the first whole
    // number of frames past it. At speed 7.5, 18 frames give 135 and the 19th gives 142.5.
    EXPECT_EQ(frames, static_cast<int>(std::floor(140.0f / speed)) + 1);
    EXPECT_GT(field.GetCometTravel().Magnitude(), 140.0f);
    // The distance from the start equals the length travelled, so the path is straight and the
    // group really moves with it.
    EXPECT_NEAR(mlDistanceBetween(field.GetCometGroup()->GetPosition(), start), field.GetCometTravel().Magnitude(),
                1e-3f);
    // Finished, it stays where it ended; the next comet starts anew.
    const mlVector3D end = field.GetCometGroup()->GetPosition();
    field.Update(1.0f);
    EXPECT_EQ(mlDistanceBetween(field.GetCometGroup()->GetPosition(), end), 0.0f);
    field.DisplayComet();
    EXPECT_NEAR(field.GetCometGroup()->GetPosition().Magnitude(), 70.0f, 1e-3f);
    EXPECT_FALSE(field.CometFinished());
}

TEST_F(ovUIStarFieldTest, WithoutAnInstanceGetInstanceIsFatal)
{
    // The statement runs in a child process, so the fatal exit doesn't end the test run.
    // FatalToStderr comes first because the death test matches its pattern against the child's
    // stderr.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovUIStarField::GetInstance();
        },
        "ovUIStarField::GetInstance\\(\\) -- No instance exists");
}

} // namespace
