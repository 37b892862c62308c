// The curve the flying creatures follow: its ends, its length, the parameter for an arc length, its
// direction and the sign of its bend in the ground plane; its sweep against a test wall, its copies
// and its debug drawing through a recording line sink.

#include "game/enemies/OV_BezierCurve.h"

#include "tests/render/SP_TestVertexSet.h"

#include "game/materials/OV_SceneTreeManager.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/device/SP_VideoMemory.h"
#include "render/scene/SP_Scene.h"
#include "support/ML_Euler.h"
#include "support/SP_Wireframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ovBezierCurveTests
{

TEST(ovBezierCurveTest, TheEndsClampTheParameterAndTheLengthFollowsTheChords)
{
    ovBezierCurve curve;
    EXPECT_FALSE(curve.IsValid());
    const mlVector3D a(1.0f, 2.0f, 3.0f);
    curve.Initialise(a, a, a, a);
    EXPECT_TRUE(curve.IsValid());
    EXPECT_EQ(curve.GetLength(), 0.0f);
    EXPECT_EQ(curve.GetCurveLength(1.0f, 0.05f), 0.0f);

    const mlVector3D p0(0.0f, 0.0f, 0.0f), p3(9.0f, 0.0f, 0.0f);
    curve.Initialise(p0, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(6.0f, 0.0f, 0.0f), p3);
    EXPECT_EQ(curve.GetPosition(-0.5f).x, 0.0f);
    EXPECT_EQ(curve.GetPosition(2.0f).x, 9.0f);
    EXPECT_NEAR(curve.GetPosition(0.5f).x, 4.5f, 1e-5f);
    EXPECT_NEAR(curve.GetLength(), 9.0f, 0.01f);
    // Samples up to but not at the end.
    EXPECT_NEAR(curve.GetCurveLength(1.0f, 0.05f), 9.0f * 0.95f, 1e-3f);
    EXPECT_EQ(curve.GetCurveLength(0.05f, 0.05f), 0.0f);

    ovBezierCurve copy;
    copy = curve;
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetControlPoint(3).x, 9.0f);
    EXPECT_NEAR(copy.GetLength(), curve.GetLength(), 1e-5f);
}

TEST(ovBezierCurveTest, TheDirectionAndOrientationFollowTheCurveAndALeftBendIsNegative)
{
    ovBezierCurve straight;
    straight.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(0.0f, 6.0f, 0.0f),
                        mlVector3D(0.0f, 9.0f, 0.0f));
    EXPECT_EQ(straight.GetCurvatureXY(0.5f, 1.0f / 30.0f, 0.05f), 0.0f);
    const mlVector3D d = straight.GetDirectionVector(0.99f, 0.025f);
    EXPECT_GT(d.y, 0.0f);
    EXPECT_NEAR(mlEulerAnglesFromQuaternion(straight.GetOrientation(0.3f, 0.025f)).z, 1.5707963f, 1e-4f);

    struct Case
    {
        float endX;
        bool negative;
    } const cases[] = {{-5.0f, true}, {5.0f, false}};
    for (const Case& c : cases)
    {
        // Heading north, bending to the west (left) or the east.
        ovBezierCurve bend;
        bend.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 5.0f, 0.0f), mlVector3D(c.endX, 5.0f, 0.0f),
                        mlVector3D(c.endX, 5.0f, 0.0f));
        const float curvature = bend.GetCurvatureXY(0.5f, 1.0f / 30.0f, 0.05f);
        EXPECT_EQ(curvature < 0.0f, c.negative);
        EXPECT_NE(curvature, 0.0f);
    }
    // No time: no rate.
    ovBezierCurve bend;
    bend.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 5.0f, 0.0f), mlVector3D(5.0f, 5.0f, 0.0f),
                    mlVector3D(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(bend.GetCurvatureXY(0.5f, 0.0f, 0.05f), 0.0f);
}

// Straight along +X from the origin to (9, 0, 0), evenly paced.
void Straight(ovBezierCurve& curve)
{
    curve.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(6.0f, 0.0f, 0.0f),
                     mlVector3D(9.0f, 0.0f, 0.0f));
}

TEST(ovBezierCurveTest, GetTimeFindsTheParameterOfAnArcLength)
{
    // Four equal points: no length; any distance beyond it is the end, none the start.
    ovBezierCurve point;
    const mlVector3D a(1.0f, -2.0f, 3.0f);
    point.Initialise(a, a, a, a);
    struct Case
    {
        float distance;
        float t;
    } const still[] = {{0.001f, 1.0f}, {5.0f, 1.0f}, {0.0f, 0.0f}, {-1.0f, 0.0f}};
    for (const Case& c : still)
        EXPECT_EQ(point.GetTime(c.distance), c.t) << c.distance;

    // An unevenly paced bend: the arc up to the answer is within 0.025 of the distance.
    ovBezierCurve bend;
    bend.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(12.0f, 0.0f, 0.0f), mlVector3D(4.0f, 10.0f, 2.0f),
                    mlVector3D(6.0f, 12.0f, 0.0f));
    const float length = bend.GetLength();
    ASSERT_GT(length, 10.0f);
    for (float fraction : {0.05f, 0.3f, 0.5f, 0.77f, 0.99f})
    {
        const float distance = fraction * length;
        const float t = bend.GetTime(distance);
        EXPECT_NEAR(bend.GetCurveLength(t, 0.0005f), distance, ovBezierCurve::c_timeTolerance) << fraction;
    }
    EXPECT_EQ(bend.GetTime(length + 0.01f), 1.0f);
}

// Level faces that stop every sweep with an end beyond x = m_wallX, recording each sweep.
class Wall : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool HasCylinderTest() const override { return true; }
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b,
                      float radius) override
    {
        m_sweeps.push_back({a, b, radius});
        if (a.x > m_wallX || b.x > m_wallX)
            result.m_time = 0.5f;
    }
    struct Sweep
    {
        mlVector3D from, to;
        float radius;
    };
    std::vector<Sweep> m_sweeps;
    float m_wallX = 1.0e30f;
};

class ovBezierCurveWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new Wall(material);
        plCollisionScene::RegisterDatabase(m_wall);
    }
    void TearDown() override
    {
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
    }
    Wall* m_wall = nullptr;
};

TEST_F(ovBezierCurveWorldTest, TheSweepRaisesEachChordAndStopsAtTheFirstHit)
{
    ovBezierCurve curve;
    Straight(curve);
    // No volumes: nothing is tested.
    EXPECT_FALSE(curve.CollisionDetected(plCollisionScene::c_sceneFace));
    EXPECT_TRUE(m_wall->m_sweeps.empty());

    curve.InitialiseVolumes(3, 0.5f, 0.1f, 1.5f);
    EXPECT_FALSE(curve.CollisionDetected(plCollisionScene::c_sceneFace));
    ASSERT_EQ(m_wall->m_sweeps.size(), 3u);
    EXPECT_FALSE(curve.IsCollided());
    for (int i = 0; i < 3; ++i)
    {
        const Wall::Sweep& sweep = m_wall->m_sweeps[static_cast<size_t>(i)];
        EXPECT_NEAR(sweep.from.x, 3.0f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(sweep.to.x, 3.0f * static_cast<float>(i + 1), 1e-4f);
        EXPECT_EQ(sweep.from.z, 1.5f);
        EXPECT_EQ(sweep.to.z, 1.5f);
        // The test's radius, whatever the drawn one.
        EXPECT_EQ(sweep.radius, ovBezierCurve::c_collisionRadius);
    }
    // Other scene types do not see the wall.
    m_wall->m_sweeps.clear();
    m_wall->m_wallX = 4.0f;
    EXPECT_FALSE(curve.CollisionDetected(plCollisionScene::c_sceneEdge));
    EXPECT_FALSE(curve.IsCollided());

    m_wall->m_sweeps.clear();
    EXPECT_TRUE(curve.CollisionDetected(plCollisionScene::c_sceneFace));
    EXPECT_TRUE(curve.IsCollided());
    EXPECT_EQ(m_wall->m_sweeps.size(), 2u);
    // A new start clears it.
    Straight(curve);
    EXPECT_FALSE(curve.IsCollided());
}

// The scene tree's partitions over a test device's video memory.
class SceneTree
{
public:
    SceneTree()
    {
        g_videoMemoryUserPartition = m_partition;
        m_device.SetVideoPartition(m_partition);
        m_manager = std::make_unique<ovSceneTreeManager>(*m_root, false, true);
    }
    ~SceneTree()
    {
        m_manager.reset();
        m_root.reset();
        delete m_partition;
        g_videoMemoryUserPartition = m_saved;
    }
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;
    spSceneNode* GetAttachNode(ovManagedNodeType type) const { return m_manager->GetAttachNode(type); }

private:
    spTest::TestRenderDevice m_device;
    spVideoMemoryPartition* m_saved = g_videoMemoryUserPartition;
    spVideoMemoryPartition* m_partition = new spVideoMemoryPartition(nullptr);
    std::unique_ptr<spScene> m_root = std::make_unique<spScene>();
    std::unique_ptr<ovSceneTreeManager> m_manager;
};

TEST_F(ovBezierCurveWorldTest, AnAssignedCurveHasNoVolumesAndHangsUnderTheDebuggingPartition)
{
    SceneTree tree;
    ovBezierCurve planned;
    Straight(planned);
    planned.InitialiseVolumes(4, 0.8f, 0.1f, 1.0f);
    m_wall->m_wallX = 4.0f;
    ASSERT_TRUE(planned.CollisionDetected(plCollisionScene::c_sceneFace));

    struct Case
    {
        bool curve, points, volumes, shown;
    } const cases[] = {{false, false, false, false}, {false, true, false, true}, {true, false, true, true}};
    for (const Case& c : cases)
    {
        ovBezierCurve flown;
        flown.SetDrawSwitches(c.curve, c.points, c.volumes);
        flown = planned;
        EXPECT_TRUE(flown.IsValid());
        EXPECT_FALSE(flown.IsCollided());
        EXPECT_EQ(flown.GetVolumeCount(), 0);
        EXPECT_EQ(flown.GetDrawCurve(), c.curve);
        EXPECT_EQ(flown.GetDrawControlPoints(), c.points);
        EXPECT_EQ(flown.GetDrawVolumes(), c.volumes);
        EXPECT_NEAR(flown.GetLength(), 9.0f, 0.01f);
        ovCurveRenderer* renderer = flown.GetRenderer();
        EXPECT_EQ(renderer->GetParent(), tree.GetAttachNode(ovManagedNodeType_Debugging));
        EXPECT_EQ(renderer->GetCurve(), &flown);
        EXPECT_EQ(renderer->HasAttribute(spSceneNodeAttribute_Visible), c.shown);
        // The copy tests nothing; assigning again keeps one place in the tree.
        m_wall->m_sweeps.clear();
        EXPECT_FALSE(flown.CollisionDetected(plCollisionScene::c_sceneFace));
        EXPECT_TRUE(m_wall->m_sweeps.empty());
        flown = planned;
        EXPECT_EQ(tree.GetAttachNode(ovManagedNodeType_Debugging)->GetFirstChild(), renderer);
        EXPECT_EQ(renderer->GetNextSibling(), nullptr);
    }
    // Each curve's renderer left the tree with it.
    EXPECT_EQ(tree.GetAttachNode(ovManagedNodeType_Debugging)->GetFirstChild(), nullptr);
}

// Every line drawn, in the colour it was drawn in.
class LineSink : public spWireframeDevice
{
public:
    void DrawLine(const mlVector3D& from, const mlVector3D& to, const spColor& colour) override
    {
        m_lines.push_back({from, to, colour});
    }
    struct Line
    {
        mlVector3D from, to;
        spColor colour;
    };
    std::vector<Line> m_lines;
};

TEST_F(ovBezierCurveWorldTest, TheRendererDrawsTheSwitchedPartsOfAValidCurve)
{
    LineSink sink;
    spWireframeDevice* previous = spWireframe::SetDevice(&sink);
    ovBezierCurve curve;
    curve.SetDrawSwitches(true, true, true);
    curve.GetRenderer()->Render();
    EXPECT_TRUE(sink.m_lines.empty()); // not valid yet

    Straight(curve);
    curve.InitialiseVolumes(2, 0.8f, 0.0f, 2.0f);
    curve.SetDrawSwitches(true, false, false);
    curve.GetRenderer()->Render();
    // 40 samples below t = 1, raised, in green.
    ASSERT_EQ(sink.m_lines.size(), 39u);
    EXPECT_EQ(sink.m_lines.front().from.z, 2.0f);
    EXPECT_NEAR(sink.m_lines.back().to.x, 9.0f * 0.975f, 1e-3f);
    EXPECT_EQ(sink.m_lines.front().colour.g, 1.0f);
    EXPECT_EQ(sink.m_lines.front().colour.r, 0.0f);
    // Red once collided.
    m_wall->m_wallX = 1.0f;
    ASSERT_TRUE(curve.CollisionDetected(plCollisionScene::c_sceneFace));
    sink.m_lines.clear();
    curve.Render();
    EXPECT_EQ(sink.m_lines.front().colour.r, 1.0f);

    // Four boxes of twelve edges in blue.
    curve.SetDrawSwitches(false, true, false);
    sink.m_lines.clear();
    curve.Render();
    ASSERT_EQ(sink.m_lines.size(), 48u);
    EXPECT_EQ(sink.m_lines.front().colour.b, 1.0f);

    // Two chords of 4.5: two spheres of 0.8 on each, the second chord's grey lighter.
    curve.SetDrawSwitches(false, false, true);
    sink.m_lines.clear();
    curve.Render();
    const size_t perSphere = (5 + 4) * 15;
    ASSERT_EQ(sink.m_lines.size(), 4 * perSphere);
    EXPECT_NEAR(sink.m_lines.front().colour.r, 0.3f, 1e-6f);
    EXPECT_EQ(sink.m_lines.front().colour.a, 0.5f);
    EXPECT_NEAR(sink.m_lines.back().colour.r, 0.65f, 1e-6f);
    spWireframe::SetDevice(previous);
}

} // namespace ovBezierCurveTests
