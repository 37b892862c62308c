/*
 * Checks which edges the glow effects draw and the exact vertices, colours and texture coordinates
 * they send. The fixture's device records calls as text instead of drawing; a test renders an
 * effect and reads the log back, mostly through Strips, which also empties it. A band is a
 * four-vertex strip that alternates between the edge and a point pushed out along the end normal.
 * Rendering needs a live ovRenderingInfo, which the fixture creates and the last test leaves out.
 */
#include "game/materials/OV_EdgeGlow.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/render/scene/SP_MeshTestFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Edges = ovEdgeEffect<ovGeometryEdge>::EdgeSet;

// A camera at (-50, 0, 0) looking along +x; the model's space is world space.
class ovEdgeGlowTest : public spTest::MeshFixture, protected spTest::SceneView
{
protected:
    // The order matters: the base fixture comes first, and the rendering info is built from the
    // scene view's display. The final Take drops the calls made during set-up, so that a test's
    // log starts empty.
    void SetUp() override
    {
        MeshFixture::SetUp();
        MakeSceneView();
        m_info = std::make_unique<ovRenderingInfo>(*m_display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(m_info->GetWorldToCameraMatrix());
        m_device->SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
        m_device->SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
        m_device->Take();
    }
    // Undoes SetUp in reverse, so the rendering info goes before the display it was built on.
    void TearDown() override
    {
        m_info.reset();
        DeleteSceneView();
        MeshFixture::TearDown();
    }
    // The strips drawn since the last call: "count (x y z colour) ...".
    std::vector<std::string> Strips()
    {
        // Taking the log empties it, so lines that are not strips are lost to later checks; a test
        // that wants them calls Take itself. The 18 characters cut off are the length of the
        // matched prefix, which leaves the vertex count in front.
        std::vector<std::string> strips;
        for (const std::string& line : m_device->Take())
            if (line.rfind("RenderPrimitive 4 ", 0) == 0)
                strips.push_back(line.substr(18));
        return strips;
    }
    // Both end normals point up, so bands grow along +z and their height can be read from the z
    // values. A zero f1 stands for an edge with a single triangle.
    static ovGeometryEdge Edge(const mlVector3D& v0, const mlVector3D& v1, const mlVector3D& f0,
                               const mlVector3D& f1)
    {
        const mlVector3D up(0, 0, 1);
        return ovGeometryEdge(v0, up, v1, up, f0, f1, mlVector3D(0, 0, 0), mlVector3D(0, 0, 0),
                              mlVector2D(0, 0), mlVector2D(0, 0));
    }

    ovRegulatedRenderStateEnvironment m_environment;
    std::unique_ptr<ovRenderingInfo> m_info;
};

TEST_F(ovEdgeGlowTest, OnlySilhouetteEdgesGlow)
{
    // From the camera at -x: a face along -x is seen, one along +x is not.
    const mlVector3D front(-1, 0, 0), back(1, 0, 0), side(0, 1, 0);
    // Edge by edge: seen and unseen faces make a silhouette; two seen faces, two unseen ones, or a
    // single face do not. The last edge has a face exactly edge-on to the camera beside a seen
    // one, and that is no silhouette either. The differing end points tell which edge was drawn if
    // the check fails.
    Edges edges = {Edge({0, 0, 0}, {0, 1, 0}, front, back), Edge({0, 0, 0}, {0, 0, 1}, front, front),
                   Edge({0, 0, 0}, {0, 0, 2}, back, back), Edge({0, 0, 0}, {0, 0, 3}, front, {0, 0, 0}),
                   Edge({0, 0, 0}, {0, 0, 4}, side, front)};
    ovEdgeGlow glow(edges);
    glow.Render();
    // One band: each end appears first on the edge and then 0.15 along its normal, the default
    // width.
    EXPECT_EQ(Strips(), std::vector<std::string>{
                            "4 (0 0 0 ffffffff) (0 0 0.15 ffffffff) (0 1 0 ffffffff) (0 1 0.15 ffffffff)"});
    // The depth write goes back to the preferred value after the bands.
    glow.Render();
    const std::vector<std::string> log = m_device->Take();
    EXPECT_EQ(log.back(), "SetRenderOption 7 1");

    // A cube off the view axis shows six silhouette edges.
    std::unique_ptr<spMeshSurface> cube(ovTest::Cube(mlVector3D(0, 10, 5), 1.0f));
    // Twelve triangles share their sides in pairs, so there are 12 × 3 / 2 = 18 edges, six of them
    // face diagonals. The camera sees three faces of this cube, whose common outline has six
    // edges. On the view axis it would see one face and four edges.
    ovEdgeGlow cubeGlow(*cube);
    EXPECT_EQ(cubeGlow.EdgeCount(), 18);
    cubeGlow.Render();
    EXPECT_EQ(Strips().size(), 6u);
}

TEST_F(ovEdgeGlowTest, TeleportInConvergesAndJoinsItsBands)
{
    std::unique_ptr<spMeshSurface> surface(ovTest::Triangles(8));
    ovEdgeEffect<ovGeometryEdge> source(*surface, false, nullptr);
    ASSERT_EQ(source.EdgeCount(), 24);
    // Keeps 22 of the 24 edges, one more than fit into a single strip.
    Edges edges(source.GetEdgeSet()->begin(), source.GetEdgeSet()->begin() + 22);
    ovEdgeConvergeTeleportIn teleport(edges);
    EXPECT_TRUE(teleport.HasAttribute(spSceneNodeAttribute_Visible));

    teleport.SetEffectScale(2.0f);
    teleport.SetEffectTime(0.0f);
    // With scale 2 the band starts between 2.5 and 10 out from the edge, and its inner side closes
    // in to 0 at time 1.
    EXPECT_FLOAT_EQ(teleport.GetInnerDistance(), 2.5f);
    EXPECT_FLOAT_EQ(teleport.GetOuterDistance(), 10.0f);
    EXPECT_EQ(teleport.GetInnerColor(), 0x00000033u);
    teleport.Render();
    EXPECT_TRUE(Strips().empty());
    // The small extra keeps 255 times this value from falling just below 1 through rounding, so
    // the alpha under test is 1 and not 0.
    teleport.SetEffectTime(1.0f / 255.0f + 1e-6f); // inner alpha 1: still nothing
    teleport.Render();
    EXPECT_TRUE(Strips().empty());

    teleport.SetEffectTime(1.0f);
    EXPECT_EQ(teleport.GetInnerColor(), 0xFF7F7FFFu);
    EXPECT_EQ(teleport.GetOuterColor(), 0x00990000u);
    EXPECT_EQ(teleport.GetInnerDistance(), 0.0f);
    // Every edge, one-triangle edges and edges facing away included: 21 bands fill 124 vertices.
    teleport.Render();
    const std::vector<std::string> strips = Strips();
    // The first band takes 4 vertices and each further one 6, two of them joining it to the strip:
    // 4 + 20 × 6 = 124. The 22nd band would need 130 and so starts a strip of its own.
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].substr(0, 4), "124 ");
    EXPECT_EQ(strips[1].substr(0, 2), "4 ");
    // The second band starts by repeating the last vertex and its own first.
    Edges two(edges.begin(), edges.begin() + 2);
    ovEdgeConvergeTeleportIn pair(two);
    pair.SetEffectTime(1.0f);
    pair.Render();
    const std::vector<std::string> joined = Strips();
    ASSERT_EQ(joined.size(), 1u);
    // 4 + 2 + 4 vertices. The repeated ones form triangles without area, which draw nothing, so
    // two separate bands can share one call. At time 1 the inner and outer vertices coincide and
    // differ in colour alone.
    EXPECT_EQ(joined[0],
              "10 (0 0 1 ff7f7fff) (0 0 1 00990000) (1 0 1 ff7f7fff) (1 0 1 00990000) "
              "(1 0 1 00990000) (1 0 1 ff7f7fff) (1 0 1 ff7f7fff) (1 0 1 00990000) (0 1 1 ff7f7fff) "
              "(0 1 1 00990000)");
}

TEST_F(ovEdgeGlowTest, DamageGlowColoursAndDeferral)
{
    // Has to exist before the glow, whose constructor registers a deferred behaviour with it; the
    // list of behaviours holds one entry afterwards.
    ovDeferredRenderControl control;
    std::unique_ptr<spMeshSurface> cube(ovTest::Cube(mlVector3D(0, 10, 5), 1.0f));
    ovGeometricDamageGlow glow(*cube);
    ASSERT_NE(glow.GetCullBehaviour(), nullptr);
    EXPECT_EQ(glow.GetCullBehaviour()->GetTypeInformation(),
              ovDeferredRenderBehaviour::GetStaticTypeInformation());
    EXPECT_EQ(control.GetBehaviours().size(), 1u);
    EXPECT_EQ(glow.GetInteriorColor(), 0x00FF6E41u);
    EXPECT_EQ(glow.GetExteriorColor(), 0x00400080u);

    glow.Render(); // opacity 0
    EXPECT_TRUE(Strips().empty());
    glow.SetGlowOpacity(0.5f);
    // The alpha passed in is ignored: the interior takes it from the opacity, 0.5 × 255 = 127.5,
    // cut to 7F, and the exterior is kept at 0. A band therefore fades out away from the edge.
    glow.SetInteriorColor(0xFFFF0000u);
    EXPECT_EQ(glow.GetInteriorColor(), 0x7FFF0000u);
    glow.SetExteriorColor(0xFF00FF00u);
    EXPECT_EQ(glow.GetExteriorColor(), 0x0000FF00u);
    glow.Render();
    const std::vector<std::string> strips = Strips();
    ASSERT_EQ(strips.size(), 6u);
    EXPECT_NE(strips[0].find("7fff0000) ("), std::string::npos);
    EXPECT_NE(strips[0].find("0000ff00)"), std::string::npos);
}

TEST_F(ovEdgeGlowTest, EnergySuckScrollsEvenWhenInvisible)
{
    std::unique_ptr<spMeshSurface> cube(ovTest::Cube(mlVector3D(0, 10, 5), 1.0f));
    ovGeometricEnergySuck suck(*cube);
    EXPECT_EQ(suck.GetInnerColor(), 0x00FFFFFFu);
    // Draws nothing at opacity 0 but still advances the scroll, so the pattern keeps moving while
    // the effect is hidden.
    suck.Render();
    EXPECT_TRUE(Strips().empty());
    EXPECT_FLOAT_EQ(suck.GetScrollInner(), -0.08f);
    EXPECT_FLOAT_EQ(suck.GetScrollOuter(), -1.08f);
    // At 0.08 a render, 30 renders would move the scroll by 2.4, enough to wrap more than once.
    // The inner value must stay in [-1, 0), with the outer one exactly 1 behind it.
    for (int i = 0; i < 30; ++i)
    {
        suck.Render();
        EXPECT_GE(suck.GetScrollInner(), -1.0f);
        EXPECT_LT(suck.GetScrollInner(), 0.0f);
        EXPECT_NEAR(suck.GetScrollOuter(), suck.GetScrollInner() - 1.0f, 1e-5f);
    }
    suck.SetGlowOpacity(1.0f);
    EXPECT_EQ(suck.GetInnerColor(), 0xFFFFFFFFu);
    EXPECT_EQ(suck.GetOuterColor(), 0x00FFFFFFu);
    suck.Render();
    EXPECT_EQ(Strips().size(), 6u);
}

TEST_F(ovEdgeGlowTest, TextureCoordinatesOfTheEnergySuck)
{
    Edges edges = {Edge({1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {1, 0, 0})};
    ovGeometricEnergySuck suck(edges);
    suck.SetGlowOpacity(1.0f);
    suck.SetGlowSize(2.0f);
    m_device->Take();
    // The device keeps its list of strips apart from the text log, so both are emptied before the
    // render under test.
    m_device->ClearPrimitives();
    suck.Render();
    // u is 2.5 × (x + y + z) of each end; v the scroll at the edge and outside (1 and 0 at first).
    ASSERT_EQ(m_device->GetStrips().size(), 1u);
    const std::vector<spPrimitiveVertex>& band = m_device->GetStrips()[0];
    EXPECT_FLOAT_EQ(band[0].u, 2.5f);
    // Vertex 3 is the outer one of the second end, yet its u comes from the end itself: 2.5 × (1 +
    // 1 + 0) = 5. Its pushed-out position (1, 1, 2) would give 10.
    EXPECT_FLOAT_EQ(band[3].u, 5.0f);
    EXPECT_FLOAT_EQ(band[0].v, 1.0f);
    EXPECT_FLOAT_EQ(band[1].v, 0.0f);
    EXPECT_FLOAT_EQ(band[2].v, 1.0f);
    // The band reaches the glow size out along the end normals.
    EXPECT_EQ(Strips(), std::vector<std::string>{
                            "4 (1 0 0 ffffffff) (1 0 2 00ffffff) (1 1 0 ffffffff) (1 1 2 00ffffff)"});
}

// Uses no fixture, so no rendering info exists. The edge set is empty and the render still has to
// die, so the info is needed even with nothing to draw. googletest runs the statement in a child
// process, which confines the FatalToStderr setting to it, and the message is a regular
// expression, hence the escaped parentheses.
TEST(ovEdgeGlowDeathTest, DrawingNeedsARenderingInfo)
{
    Edges edges;
    ovEdgeGlow glow(edges);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            glow.Render();
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}

} // namespace
