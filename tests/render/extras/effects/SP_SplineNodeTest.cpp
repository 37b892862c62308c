// Spline paths and nodes: the two evaluations with the path's wrap, drawing as a green line strip,
// the optimised sphere, validation reports, clones and stored forms.

#include "tests/render/extras/effects/SP_EffectTestFixture.h"
#include "tests/render/scene/SP_SceneFileBytes.h"

#include "render/extras/effects/SP_SplineNode.h"

#include "render/device/SP_Validation.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneValidationInfo.h"

#include <cstdio>
#include <memory>

namespace
{

// Checks closed spline paths by evaluating them directly and by running a node that holds one
// through drawing, sphere fitting, validation, cloning and storage. Each test builds its path from
// a short point list, so the expected numbers can be worked out by hand. Drawing is judged from
// the text log of the recording device, which keeps growing during a test, and validation from
// messages caught by a temporary error handler. The stored-form test writes one node to bytes,
// then reuses those bytes as the reference for text input and for patched point counts.
class spxSplineNodeTest : public spTest::EffectFixture
{
protected:
    // Returns a bare pointer: the caller either wraps it in a unique_ptr or hands it straight to a
    // node's SetPath.
    static spxSplinePath* Path(std::initializer_list<mlVector3D> points, int mode = 1)
    {
        auto* path = new spxSplinePath;
        std::vector<mlVector3D> list(points);
        // The list dies when this function returns, so the path can be used afterwards only if
        // SetPoints keeps its own copy of the points.
        path->SetPoints(list.data(), static_cast<int>(list.size()));
        path->m_interpolationMode = mode;
        return path;
    }
    static void ExpectAt(const mlVector3D& v, float x, float y, float z)
    {
        EXPECT_NEAR(v.x, x, 1e-5f);
        EXPECT_NEAR(v.y, y, 1e-5f);
        EXPECT_NEAR(v.z, z, 1e-5f);
    }
};

TEST_F(spxSplineNodeTest, PathsCloseOnThemselvesAndWrapNegativeParameters)
{
    std::unique_ptr<spxSplinePath> path(
        Path({mlVector3D(0, 0, 0), mlVector3D(4, 0, 0), mlVector3D(4, 4, 0)}));
    // Half-way between point 2 and point 0.
    ExpectAt(path->GetPositionLinear(2.5f), 2, 2, 0);
    // With three points the parameter wraps by 3, so -0.5 is the same place as 2.5 on the closing
    // edge.
    ExpectAt(path->GetPositionLinear(-0.5f), 2, 2, 0);
    // 4.25 wraps to 1.25, a quarter of the way from (4, 0, 0) to (4, 4, 0).
    ExpectAt(path->GetPositionLinear(4.25f), 4, 1, 0);
    // The B-spline at a whole parameter: (P0 + 4 P1 + P2) / 6.
    ExpectAt(path->GetPositionCubic(0.0f), 20.0f / 6.0f, 4.0f / 6.0f, 0);
    // A whole negative turn must land on parameter 0 exactly, giving the same x = (0 + 16 + 4) / 6
    // as above.
    ExpectAt(path->GetPositionCubic(-3.0f), 20.0f / 6.0f, 4.0f / 6.0f, 0);
    path->m_interpolationMode = 7;
    // A mode that is neither evaluation gives the origin. Linear evaluation would give (2, 0, 0)
    // here, so the result shows that it was not used as a fallback.
    ExpectAt(path->GetPosition(0.5f), 0, 0, 0);

    // An empty path answers the origin (no division by its count).
    spxSplinePath empty;
    ExpectAt(empty.GetPositionLinear(1.5f), 0, 0, 0);
    ExpectAt(empty.GetPositionCubic(-1.5f), 0, 0, 0);
}

TEST_F(spxSplineNodeTest, AFourPointPathDrawsOneGreenSegmentOfAHundredVerticesAndStaysCubic)
{
    spxSplineNode node;
    node.SetPath(
        Path({mlVector3D(0, 0, 0), mlVector3D(6, 0, 0), mlVector3D(6, 6, 0), mlVector3D(0, 6, 0)}, 0));
    node.Render();
    const auto& log = m_device.GetLog();
    ASSERT_EQ(log.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test. The first
    // vertex is the B-spline at t = 0: x = (0 + 24 + 6) / 6 = 5 and y = (0 + 0 + 6) / 6 = 1.
    EXPECT_EQ(log[0].rfind("RenderPrimitive 2 100 (5 1 0 ff00ff00) ", 0), 0u) << log[0];
    // The last vertex is at t = 0.99, just before the segment's end at (5, 5, 0).
    const mlVector3D last = node.GetPath()->GetPositionCubic(0.99f);
    char tail[64];
    // The %g layout has to match the one the device uses in its log, because the two are compared
    // as text.
    std::snprintf(tail, sizeof tail, "(%g %g %g ff00ff00)", last.x, last.y, last.z);
    EXPECT_EQ(log[0].substr(log[0].size() - std::string(tail).size()), tail);
    // The path was built with mode 0, and after drawing the mode must read as cubic.
    EXPECT_EQ(node.GetPath()->m_interpolationMode, spxSplinePath::InterpolationMode_Cubic);

    // Fewer than four points draw nothing.
    spxSplineNode shortNode;
    shortNode.SetPath(Path({mlVector3D(0, 0, 0), mlVector3D(1, 0, 0), mlVector3D(1, 1, 0)}));
    shortNode.Render();
    // The log still holds the first node's entry, so a size of 1 means that the second Render
    // added nothing.
    EXPECT_EQ(m_device.GetLog().size(), 1u);
}

TEST_F(spxSplineNodeTest, OptimisingFitsTheSphereToTheControlPoints)
{
    spxSplineNode node;
    node.SetPath(Path({mlVector3D(0, 0, 0), mlVector3D(2, 0, 0)}));
    const spBoundingVolume unset(mlVector3D(0, 0, 0), 3.4028235e37f);
    node.SetBoundingVolume(unset);
    spSceneOptimiser::Optimise(&node, spSceneOptimiserInfo::BuildMissingNodeVolume);
    EXPECT_EQ(node.GetBoundingVolume().GetSphereCentre().x, 1.0f);
    // The points lie 2 apart, so the centre is x = 1 and the bare radius 1; the fitted sphere is
    // slightly larger, at 1.01.
    EXPECT_FLOAT_EQ(node.GetBoundingVolume().GetSphereRadius(), 1.01f);

    // A set volume is rebuilt only when asked to rebuild.
    const spBoundingVolume set(mlVector3D(5, 5, 5), 1);
    // This sphere contains neither control point, so an unwanted refit would be visible at once.
    node.SetBoundingVolume(set);
    spSceneOptimiser::Optimise(&node, spSceneOptimiserInfo::BuildMissingNodeVolume);
    EXPECT_EQ(node.GetBoundingVolume(), set);
    spSceneOptimiser::Optimise(&node, spSceneOptimiserInfo::RebuildNodeVolume);
    EXPECT_EQ(node.GetBoundingVolume().GetSphereCentre().x, 1.0f);
}

// Collects scene errors as std::string copies, so the text can be examined after validation has
// ended and the handler has been removed.
class Reports : public spValidationErrorHandler
{
public:
    void HandleSceneError(const kswString& message) override { m_messages.emplace_back(message.c_str()); }
    std::vector<std::string> m_messages;
};

TEST_F(spxSplineNodeTest, ValidationReportsEachPointOutsideTheSphere)
{
    spxSplineNode node;
    node.SetPath(Path({mlVector3D(0, 0, 0), mlVector3D(3, 0, 0), mlVector3D(0, 0.5f, 0)}));
    node.SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1));
    Reports reports;
    // The handler is set through a static call and points at a local object. The previous one is
    // put back before the ASSERT below, because a failing ASSERT leaves the function at once and
    // would skip a later restore.
    spValidationErrorHandler* previous = spValidationManager::SetErrorHandler(&reports);
    spSceneValidationInfo info;
    node.Validate(info);
    // With the default flags the outlying point goes unreported; the per-point test runs only once
    // the vertices flag is set.
    EXPECT_TRUE(reports.m_messages.empty());
    info.m_flags = spSceneValidation_Vertices;
    node.Validate(info);
    spValidationManager::SetErrorHandler(previous);
    ASSERT_EQ(reports.m_messages.size(), 1u);
    // Points are numbered from 0. Point 1 is 3 units from the centre of a sphere of radius 1,
    // hence the excess of 2. The padding inside the quoted numbers is part of the match.
    EXPECT_NE(reports.m_messages[0].find("spline control point #1 (  3.000000   0.000000   0.000000) exceeds "
                                         "node's bounding sphere by   2.000000 units\n"),
              std::string::npos)
        << reports.m_messages[0];
}

TEST_F(spxSplineNodeTest, TransformsAndClonesCarryThePath)
{
    spxSplineNode node;
    node.SetPath(Path({mlVector3D(1, 0, 0), mlVector3D(2, 0, 0)}, 0));
    mlTransform move;
    move.SetTranslation(mlVector3D(0, 0, 5));
    node.TransformCoordinates(move);
    EXPECT_EQ(node.GetPath()->m_points[1].z, 5.0f);
    std::unique_ptr<spSceneNode> clone(node.Clone());
    auto* copy = static_cast<spxSplineNode*>(clone.get());
    ASSERT_NE(copy->GetPath(), nullptr);
    // The clone must have a path object of its own, with the moved node's points and mode copied
    // into it.
    EXPECT_NE(copy->GetPath(), node.GetPath());
    EXPECT_EQ(copy->GetPath()->m_pointCount, 2);
    EXPECT_EQ(copy->GetPath()->m_points[0].x, 1.0f);
    EXPECT_EQ(copy->GetPath()->m_interpolationMode, 0);
}

TEST_F(spxSplineNodeTest, APathReadsBackInBothFormsAndItsCountIsBoundedByItsPoints)
{
    spxSplineNode node;
    node.SetName("route");
    node.SetPath(Path({mlVector3D(1, 2, 3), mlVector3D(4, 5, 6), mlVector3D(7, 8, 9)}, 0));
    std::string bytes = spTest::WriteNodeBytes(node);
    std::unique_ptr<spSceneNode> read(spTest::ReadNodeBytes(bytes));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetTypeInformation(), spxSplineNode::GetStaticTypeInformation());
    auto* spline = static_cast<spxSplineNode*>(read.get());
    ASSERT_EQ(spline->GetPath()->m_pointCount, 3);
    EXPECT_EQ(spline->GetPath()->m_points[2].y, 8.0f);
    EXPECT_EQ(spline->GetPath()->m_interpolationMode, 0);
    EXPECT_TRUE(spline->HasAttribute(spSceneNodeAttribute_Visible));
    // Writing the node that was read must give identical bytes, which also covers fields not
    // checked one by one above.
    EXPECT_EQ(spTest::WriteNodeBytes(*spline), bytes);

    const std::string text = "~SplineNode \"route\"\n"
                             "{\n"
                             "\tInterpolationMode 0\n"
                             "\tpointCount: 3\n"
                             "\t~pointArray\n"
                             "\t{\n"
                             "\t\t( 1 2 3 )\n"
                             "\t\t( 4 5 6 )\n"
                             "\t\t( 7 8 9 )\n"
                             "\t}\n" +
                             spTest::PlainNodeText() + "}\n";
    const std::unique_ptr<spSceneNode> fromText = ReadNodeText(text);
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(spTest::WriteNodeBytes(*fromText), bytes);

    // A count beyond the points present keeps the points there are.
    const std::string count = hrTest::Int32(3) + "~pointArray";
    // The count sits directly before the '~' that opens the point array. Including that character
    // in the search keeps another integer 3 from matching.
    const size_t at = bytes.find(hrTest::Int32(3) + '~');
    ASSERT_NE(at, std::string::npos);
    std::string longer = bytes;
    // The new count is also four bytes long, so everything after it keeps its offset and only the
    // count is wrong.
    longer.replace(at, 4, hrTest::Int32(1000));
    // reset destroys the node that spline points to, so spline must not be used from here on.
    read.reset(spTest::ReadNodeBytes(longer));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<spxSplineNode*>(read.get())->GetPath()->m_pointCount, 3);
    // A count out of range fails the read.
    for (int bad : {-1, spxSplinePath::c_maxStoredPointCount + 1})
    {
        // Each bad value is patched into a fresh copy of the good bytes. The two values lie just
        // outside either end of the range: -1 and one more than the stored maximum.
        std::string damaged = bytes;
        damaged.replace(at, 4, hrTest::Int32(bad));
        std::unique_ptr<spSceneNode> none(spTest::ReadNodeBytes(damaged, false));
    }
}

} // namespace
