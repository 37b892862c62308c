/*
 * Covers the path from a camera's settings to what is seen. A frustum built from camera, viewport
 * and display sorts view-space spheres into clip codes, the matrix helpers turn clip range and
 * field of view into projections, and the camera node keeps its settings through setters, scene
 * files and cloning. The frustum tests share two globals, the size-culling ratio and the
 * all-in-view flag, which the fixture puts back after each test.
 */
#include "SP_SceneTestFixture.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_CameraSpaceFrustum.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneTraversal.h"

#include "support/ML_Transform.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{

spBoundingVolume Sphere(float x, float y, float z, float r)
{
    return spBoundingVolume(mlVector3D(x, y, z), r);
}

// The test device (640 × 448, square pixels), a 90-degree camera from 1 to 10000 and the full
// screen as viewport; view-space spheres are tested under the identity.
class spCameraSpaceFrustumTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        // The ratio is global, so it is set here as well as in TearDown, whatever ran before.
        g_currentScreenspaceCullingRatio = 1.0f;
    }
    void TearDown() override
    {
        g_currentScreenspaceCullingRatio = 1.0f;
        g_sceneTraversalAllInView = false;
    }

    spTest::TestRenderDevice m_device;
    spCamera m_camera;
    spViewport m_viewport;
};

TEST_F(spCameraSpaceFrustumTest, PlanesFromCameraViewportAndDisplay)
{
    spCameraSpaceFrustum frustum(m_camera, m_viewport);
    float n, f;
    frustum.GetClipRange(n, f);
    EXPECT_EQ(n, 1.0f);
    EXPECT_EQ(f, 10000.0f);
    // Half of 90 degrees is 45, whose sine and cosine are both sqrt(0.5).
    EXPECT_NEAR(frustum.GetHorizontalCosine(), std::sqrt(0.5f), 5e-4f);
    EXPECT_NEAR(frustum.GetHorizontalSine(), std::sqrt(0.5f), 5e-4f);
    // (cos h / a, sin h) normalised, a = 448 / 640.
    float x = std::sqrt(0.5f) / 0.7f, y = std::sqrt(0.5f), length = std::sqrt(x * x + y * y);
    // Dividing by the aspect ratio and normalising gives about 0.819 and 0.573, an angle whose
    // tangent is 0.7: the view reaches 70 units up at depth 100, where it reaches 100 sideways.
    EXPECT_NEAR(frustum.GetVerticalCosine(), x / length, 1e-3f);
    EXPECT_NEAR(frustum.GetVerticalSine(), y / length, 1e-3f);
    // At 90 degrees half the screen, 320 pixels, spans one unit at depth 1, so a radius r at depth
    // z covers 320 * r / z pixels.
    EXPECT_NEAR(frustum.GetScreenSpaceScale(), 1.0f / 320.0f, 1e-5f);
    EXPECT_FLOAT_EQ(frustum.GetGuardBandX(), 640.0f * 0.00048851978f);
    EXPECT_FLOAT_EQ(frustum.GetGuardBandY(), 448.0f * 0.00048851978f);
}

TEST_F(spCameraSpaceFrustumTest, ClipCodes)
{
    spCameraSpaceFrustum frustum(m_camera, m_viewport);
    struct Case
    {
        const char* what;
        spBoundingVolume sphere;
        uint32_t code;
    };
    // The low six bits mark planes the sphere crosses or lies beyond: left 1, right 2, far 4, top
    // 8, bottom 0x10, near 0x20. The same bit shifted up by 16 is added when the sphere is wholly
    // outside that plane, and touching from outside counts as outside. Shifted up by 24, the left
    // and right bits mark a reach past the guard band. For example, x = -200 at depth 100 is about
    // 71 units beyond the left plane, more than the radius 10, so the code is 0x10001. A sphere
    // too small on screen borrows the far plane's outside code.
    const Case cases[] = {
        {"inside", Sphere(0, 0, 100, 10), 0},
        {"near side on the near plane", Sphere(0, 0, 0.5f, 0.5f), 0x200020},
        {"far side on the far plane", Sphere(0, 0, 10010, 10), 0x40004},
        {"straddles the near plane", Sphere(0, 0, 1, 0.5f), 0x20},
        {"straddles the far plane", Sphere(0, 0, 10000, 50), 0x4},
        {"left of the view", Sphere(-200, 0, 100, 10), 0x10001},
        {"right of the view", Sphere(200, 0, 100, 10), 0x20002},
        {"below the view", Sphere(0, -200, 100, 10), 0x100010},
        {"above the view", Sphere(0, 200, 100, 10), 0x80008},
        {"crosses the left plane", Sphere(-100, 0, 100, 10), 0x1},
        {"crosses the top plane", Sphere(0, 80, 100, 10), 0x8},
        {"reaches beyond the left guard band", Sphere(-100, 0, 100, 50), 0x1000001},
        {"reaches beyond the right guard band", Sphere(100, 0, 100, 50), 0x2000002},
        {"under a pixel of radius", Sphere(0, 0, 1000, 1), 0x40004},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(frustum.TestBoundingSphere(c.sphere, mlMatrix3x4Identity), c.code) << c.what;
        // Both tests must agree on every case.
        EXPECT_EQ(frustum.TestBoundingSphereFullClipping(c.sphere, mlMatrix3x4Identity), c.code) << c.what;
    }
}

TEST_F(spCameraSpaceFrustumTest, MatrixPlacesAndScalesTheSphere)
{
    spCameraSpaceFrustum frustum(m_camera, m_viewport);
    mlTransform t(mlQuaternionIdentity, mlVector3D(0, 0, 1.5f), 2.0f);
    // The matrix is read directly below, so it has to be brought up to date with the position and
    // scale first.
    t.UpdateMatrixAlways();
    // Radius 0.3 scaled to 0.6 reaches past the near plane at depth 1.5.
    EXPECT_EQ(frustum.TestBoundingSphere(Sphere(0, 0, 0, 0.3f), t.m_matrix), 0x20u);
    // Without the transform the sphere ends at depth 0.3, short of the near plane at 1, so it is
    // wholly outside.
    EXPECT_EQ(frustum.TestBoundingSphere(Sphere(0, 0, 0, 0.3f), mlMatrix3x4Identity), 0x200020u);
}

TEST_F(spCameraSpaceFrustumTest, SizeCullingFollowsTheRatio)
{
    spCameraSpaceFrustum frustum(m_camera, m_viewport);
    // One unit at depth 1000 is a radius of 0.32 pixels.
    g_currentScreenspaceCullingRatio = 0.0f;
    // The expected codes fit a smallest radius in pixels: 0.32 passes 0 and 0.3 but fails 3. The
    // frustum already exists when the ratio changes, so the ratio is read at each test and not
    // captured at construction.
    EXPECT_EQ(frustum.TestBoundingSphere(Sphere(0, 0, 1000, 1), mlMatrix3x4Identity), 0u);
    g_currentScreenspaceCullingRatio = 0.3f;
    EXPECT_EQ(frustum.TestBoundingSphere(Sphere(0, 0, 1000, 1), mlMatrix3x4Identity), 0u);
    g_currentScreenspaceCullingRatio = 3.0f;
    EXPECT_EQ(frustum.TestBoundingSphere(Sphere(0, 0, 1000, 1), mlMatrix3x4Identity), 0x40004u);
}

TEST_F(spCameraSpaceFrustumTest, NearerFarPlaneClearsAllInView)
{
    spCameraSpaceFrustum frustum(m_camera, m_viewport);
    g_sceneTraversalAllInView = true;
    // Moving the far plane out from 10000 cannot put anything outside that was inside, so the flag
    // survives. Moving it in to 500 can, so an earlier all-in-view answer no longer holds.
    frustum.SetFarClip(20000);
    EXPECT_TRUE(g_sceneTraversalAllInView);
    frustum.SetFarClip(500);
    EXPECT_FALSE(g_sceneTraversalAllInView);
    // The sphere's near side is at 590, beyond the new far plane.
    EXPECT_EQ(frustum.TestBoundingSphere(Sphere(0, 0, 600, 10), mlMatrix3x4Identity), 0x40004u);
}

// Projection.

mlVector4D Project(const mlMatrix4x4& p, float z)
{
    // A point on the view axis, so the result shows depth and w alone.
    return p.TransformVector(mlVector4D(0, 0, z, 1));
}

TEST(spMatrixUtilTest, PerspectiveDepthRunsFromZeroAtNearToOneAtFar)
{
    mlMatrix4x4 p;
    // The field of view is in radians here, a right angle, whereas the camera holds degrees. The
    // third number is height over width.
    spMatrixUtil::SetProjectionMatrixPerspective(p, 2.0f, 100.0f, 0.75f, 1.5707964f);
    // Building the matrix also stores the tangent of half the angle in this global.
    EXPECT_FLOAT_EQ(g_ps2CurrentTanHalfFOV, 1.0f);
    EXPECT_FLOAT_EQ(p[0].x, 1.0f);
    EXPECT_FLOAT_EQ(p[1].y, 1.0f / 0.75f);
    for (float z : {2.0f, 10.0f, 50.0f, 100.0f})
    {
        mlVector4D v = Project(p, z);
        EXPECT_FLOAT_EQ(v.w, z);
        // Depth is far * (z - near) / (z * (far - near)), so it is not linear: z = 10 already
        // gives 800 / 980, about 0.82.
        EXPECT_NEAR(v.z / v.w, 100.0f * (z - 2.0f) / (z * 98.0f), 1e-6f) << z;
    }
    EXPECT_NEAR(Project(p, 2.0f).z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Project(p, 100.0f).z / 100.0f, 1.0f);
    // A point at the edge of the field of view lands on the edge of the image.
    mlVector4D edge = p.TransformVector(mlVector4D(10, 7.5f, 10, 1));
    // At depth 10 the view is 10 wide to each side and 10 * 0.75 = 7.5 high.
    EXPECT_FLOAT_EQ(edge.x / edge.w, 1.0f);
    EXPECT_FLOAT_EQ(edge.y / edge.w, 1.0f);
}

TEST(spMatrixUtilTest, ParallelDepthIsLinear)
{
    mlMatrix4x4 p;
    spMatrixUtil::SetProjectionMatrixParallel(p, 2.0f, 102.0f, 0.5f, 50.0f);
    EXPECT_FLOAT_EQ(p[0].x, 2.0f / 50.0f);
    // A width of 50 at aspect 0.5 means a height of 25, hence a scale of 2 / 25.
    EXPECT_FLOAT_EQ(p[1].y, 2.0f / 50.0f / 0.5f);
    EXPECT_FLOAT_EQ(Project(p, 2.0f).z, 0.0f);
    EXPECT_FLOAT_EQ(Project(p, 52.0f).z, 0.5f);
    EXPECT_FLOAT_EQ(Project(p, 102.0f).z, 1.0f);
    // w stays 1, so depth needs no division: 52 is halfway from 2 to 102 and gives 0.5.
    EXPECT_FLOAT_EQ(Project(p, 52.0f).w, 1.0f);
}

TEST(spMatrixUtilTest, TransposeSwapsAcrossTheDiagonal)
{
    mlMatrix4x4 m({0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15});
    spMatrixUtil::TransposeMatrixInplace(m);
    // Row 1 began with 4, which now sits second in row 0; the 5 on the diagonal stays.
    EXPECT_EQ(m[0].y, 4.0f);
    EXPECT_EQ(m[3].x, 3.0f);
    EXPECT_EQ(m[2].w, 14.0f);
    EXPECT_EQ(m[1].y, 5.0f);
}

// Camera node.

class spCameraTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        // The factory has to be started before node types are registered, and both come before any
        // scene is read. TearDown undoes this in reverse order.
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
    }
    void TearDown() override
    {
        spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }

    // Returns null if no tree was made, which callers check before use; they also delete the root.
    static spSceneNode* ReadTree(const std::string& bytes)
    {
        spSceneNode* root = nullptr;
        ReadBinary(bytes, [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); });
        return root;
    }
};

TEST_F(spCameraTest, ConstructionAndSetters)
{
    spCamera camera;
    EXPECT_STREQ(camera.GetName(), "(unnamed camera)");
    float n, f;
    camera.GetClipRange(n, f);
    EXPECT_EQ(n, 1.0f);
    EXPECT_EQ(f, 10000.0f);
    EXPECT_EQ(camera.GetFieldOfView(), 90.0f);
    EXPECT_EQ(camera.GetParallelFrustumWidth(), 100.0f);
    EXPECT_EQ(camera.GetProjectionType(), spProjectionType_Perspective);

    EXPECT_TRUE(camera.SetClipRange(0.5f, 200.0f));
    EXPECT_TRUE(camera.SetFieldOfView(60.0f));
    // Ranges and fields of view that would divide by zero are refused.
    EXPECT_FALSE(camera.SetClipRange(5.0f, 5.0f));
    // NaN compares unequal to everything, so a plain test for equal ends would let it in.
    EXPECT_FALSE(camera.SetClipRange(NAN, 5.0f));
    EXPECT_FALSE(camera.SetFieldOfView(0.0f));
    EXPECT_FALSE(camera.SetFieldOfView(180.0f));
    EXPECT_FALSE(camera.SetFieldOfView(-30.0f));
    // A refused call leaves the last accepted values in place.
    camera.GetClipRange(n, f);
    EXPECT_EQ(n, 0.5f);
    EXPECT_EQ(f, 200.0f);
    EXPECT_EQ(camera.GetFieldOfView(), 60.0f);
}

TEST_F(spCameraTest, OtherAxisFieldOfView)
{
    EXPECT_NEAR(spCameraUtil::ConvertSoftImageFieldOfView(90.0f, 1.0f), 90.0f, 1e-4f);
    // The other axis is 2 * atan(tan(half angle) / aspect): at 90 degrees and 0.5 that is 2 *
    // atan(2), about 126.87.
    EXPECT_NEAR(spCameraUtil::ConvertSoftImageFieldOfView(90.0f, 0.5f), 126.8699f, 1e-3f);
    EXPECT_NEAR(spCameraUtil::ConvertSoftImageFieldOfView(60.0f, 4.0f / 3.0f), 46.8264f, 1e-3f);
}

TEST_F(spCameraTest, SceneFileCarriesClipRangeAndFieldOfView)
{
    spCamera camera;
    camera.SetName("eye");
    camera.SetClipRange(2.0f, 500.0f);
    camera.SetFieldOfView(60.0f);
    camera.SetPosition(mlVector3D(1, 2, 3));
    std::string bytes = WriteBinary([&](hrSerialiser& s) { camera.Serialise(s); });

    spSceneNode* read = ReadTree(bytes);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->GetTypeInformation() == spCamera::GetStaticTypeInformation());
    auto* copy = static_cast<spCamera*>(read);
    float n, f;
    copy->GetClipRange(n, f);
    EXPECT_EQ(n, 2.0f);
    EXPECT_EQ(f, 500.0f);
    EXPECT_EQ(copy->GetFieldOfView(), 60.0f);
    EXPECT_STREQ(copy->GetName(), "eye");
    EXPECT_EQ(copy->GetPosition().y, 2.0f);
    EXPECT_EQ(copy->GetParallelFrustumWidth(), 100.0f);
    delete read;

    // A field of view of 0 in the file keeps the camera's own.
    float sixty = 60.0f, zero = 0.0f;
    std::string damaged = bytes;
    // The field is found by its bytes, so 60 must not occur earlier in the data; the clip range
    // and position use other numbers. The replacement has the same length and leaves the rest in
    // place.
    size_t at = damaged.find(std::string(reinterpret_cast<const char*>(&sixty), 4));
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, 4, std::string(reinterpret_cast<const char*>(&zero), 4));
    read = ReadTree(damaged);
    ASSERT_NE(read, nullptr);
    // The result is a new camera's default of 90, not the 60 that was written before the damage.
    EXPECT_EQ(static_cast<spCamera*>(read)->GetFieldOfView(), 90.0f);
    delete read;
}

TEST_F(spCameraTest, CloneCopiesTheCameraRecord)
{
    spSceneNode root;
    auto* camera = new spCamera;
    camera->SetParent(&root);
    camera->SetClipRange(3.0f, 30.0f);
    camera->SetFieldOfView(45.0f);
    spSceneNode* clone = camera->Clone();
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(clone->GetTypeInformation() == spCamera::GetStaticTypeInformation());
    float n, f;
    static_cast<spCamera*>(clone)->GetClipRange(n, f);
    EXPECT_EQ(n, 3.0f);
    EXPECT_EQ(f, 30.0f);
    EXPECT_EQ(static_cast<spCamera*>(clone)->GetFieldOfView(), 45.0f);
    // The clone joins the original's parent.
    EXPECT_EQ(clone->GetParent(), &root);
}

} // namespace
