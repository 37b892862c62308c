/*
 * Checks the camera data that ovRenderingInfo holds during a render: the matrices between world
 * and camera, the projection of particles to the screen, and the camera history that outlives a
 * render. The camera starts at (-50, 0, 0), looks along +x with z up, and covers a 640 by 448
 * screen. BeginRender provides the instance and EndRender takes it away again, while the history
 * lives in an ovRenderingPersistantInfo that the caller owns and passes in.
 */
#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/materials/OV_RenderingInfo.h"

#include "render/scene/SP_Camera.h"

#include <cmath>

namespace
{

using ovRenderingInfoTest = ovTest::PrimitiveFixture;

void ExpectNear(const mlVector3D& actual, const mlVector3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST_F(ovRenderingInfoTest, CameraLocalPointsBecomeMinusYZXAndTheAxesAreTheCameraOnes)
{
    ovRenderingInfo& info = BeginRender();
    EXPECT_EQ(ovRenderingInfo::GetInstance(), &info);
    // Camera-local (10, 3, 4) is world (-40, 3, 4).
    ExpectNear(info.GetWorldToCameraMatrix().TransformPoint({-40.0f, 3.0f, 4.0f}), {-3.0f, 4.0f, 10.0f});
    // The inverse undoes the axis change: (-3, 4, 10) holds minus local y, local z and local x,
    // which gives local (10, 3, 4) and, 50 back along x, the world point again.
    ExpectNear(info.GetCameraToWorldMatrix().TransformPoint({-3.0f, 4.0f, 10.0f}), {-40.0f, 3.0f, 4.0f});
    ExpectNear(info.GetCameraUp(), {0.0f, 0.0f, 1.0f});
    ExpectNear(info.GetCameraLeft(), {0.0f, 1.0f, 0.0f});
    ExpectNear(info.GetCameraDirection(), {1.0f, 0.0f, 0.0f});
    ExpectNear(info.GetCameraPosition(), {-50.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(info.GetCameraScale(), 1.0f);
    // A tangent of 1 is a half angle of 45 degrees, a full view of 90, and its cosine is the
    // 0.7071 expected next.
    EXPECT_NEAR(info.GetTanHalfFieldOfView(), 1.0f, 1e-5f);
    EXPECT_NEAR(info.GetCosHalfFieldOfView(), 0.70710678f, 1e-3f);
    EXPECT_FLOAT_EQ(info.GetScreenCentreX(), 320.0f);
    EXPECT_FLOAT_EQ(info.GetScreenCentreY(), 224.0f);
    EXPECT_FLOAT_EQ(info.GetScreenHalfWidth(), 320.0f);
    EXPECT_FLOAT_EQ(info.GetScreenHalfHeight(), 224.0f);
    EndRender();
    // FindInstance answers null without an instance, where GetInstance ends the program.
    EXPECT_EQ(ovRenderingInfo::FindInstance(), nullptr);
}

TEST_F(ovRenderingInfoTest, ParticlesProjectInFrontAndLeaveTheOutputsAtOrBehindTheCameraPlane)
{
    ovRenderingInfo& info = BeginRender();
    mlVector2D screen(-1.0f, -1.0f);
    float radius = -1.0f;
    ASSERT_TRUE(info.TransformParticleToScreenSpace({0.0f, 0.0f, 0.0f}, 1.0f, screen, radius));
    EXPECT_NEAR(screen.x, 320.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 224.0f, 1e-3f);
    EXPECT_GT(radius, 0.0f);
    // Twice as far: half the radius.
    float farRadius = 0.0f;
    // The camera is at x = -50, so this particle is 100 away and the one at the origin 50.
    ASSERT_TRUE(info.TransformParticleToScreenSpace({50.0f, 0.0f, 0.0f}, 1.0f, screen, farRadius));
    EXPECT_NEAR(farRadius, radius / 2.0f, 1e-4f);
    // Towards the camera's left is towards the screen's left.
    ASSERT_TRUE(info.TransformParticleToScreenSpace({0.0f, 10.0f, 0.0f}, 1.0f, screen, radius));
    EXPECT_LT(screen.x, 320.0f);

    // Behind the camera (w < 0) and in its plane (w = 0).
    for (const mlVector3D& p : {mlVector3D(-60.0f, 0.0f, 0.0f), mlVector3D(-50.0f, 5.0f, 5.0f)})
    {
        // Unlikely start values show that a failed call writes none of its outputs; a caller must
        // test the result before using them.
        screen = mlVector2D(-7.0f, -8.0f);
        radius = -9.0f;
        EXPECT_FALSE(info.TransformParticleToScreenSpace(p, 1.0f, screen, radius));
        EXPECT_EQ(screen.x, -7.0f);
        EXPECT_EQ(screen.y, -8.0f);
        EXPECT_EQ(radius, -9.0f);
    }
}

TEST_F(ovRenderingInfoTest, TheProjectionIsWorkedOutOncePerRender)
{
    ovRenderingInfo& info = BeginRender();
    const mlMatrix4x4 first = info.GetWorldToScreen();
    // A change of view in the middle of a render must not alter the projection already worked out
    // for it.
    m_camera->SetFieldOfView(30.0f);
    const mlMatrix4x4 second = info.GetWorldToScreen();
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ(first[row].x, second[row].x) << row;
        EXPECT_EQ(first[row].y, second[row].y) << row;
    }
    EndRender();
    // The next render projects with the narrower view: world y (screen x) scales more.
    ovRenderingInfo& next = BeginRender();
    // The half angle drops from 45 to 15 degrees and its tangent from 1 to about 0.27, so the
    // scale grows about 3.7 times, clear of the bound of 2.
    EXPECT_GT(std::fabs(next.GetWorldToScreen()[1].x), 2.0f * std::fabs(first[1].x));
}

TEST_F(ovRenderingInfoTest, TheHistoryKeepsTheLastFourCameraTransformsAndKeepZeroClearsIt)
{
    ovRenderingPersistantInfo persistent;
    for (int i = 0; i < 5; ++i)
    {
        m_camera->SetPosition(mlVector3D(static_cast<float>(-50 - i), 0.0f, 0.0f));
        BeginRender(&persistent, 1);
        EndRender();
    }
    const utCircularArray<mlTransform>& history = persistent.GetHistory();
    ASSERT_EQ(history.GetCount(), 4);
    // Five renders ran at x = -50 to -54 and four are kept, oldest first: -50 has dropped out,
    // index 0 is -51 and index 3 is -54.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(history[i].GetTranslation().x, static_cast<float>(-51 - i)) << i;

    BeginRender(&persistent, 0);
    EXPECT_EQ(history.GetCount(), 0);
    EndRender();
    // The clearing happens in BeginRender and the transform of this render is added by EndRender,
    // so the history goes to 0 and then to 1.
    EXPECT_EQ(history.GetCount(), 1);
}

TEST_F(ovRenderingInfoTest, AskingForTheInstanceWithoutOneIsFatal)
{
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovRenderingInfo::GetInstance();
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}
