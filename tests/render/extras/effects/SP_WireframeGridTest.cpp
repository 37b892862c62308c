// The wireframe grid: its lines on the recording device for ordinary, empty, reversed and huge
// extents, and its stored forms.

#include "tests/render/extras/effects/SP_EffectTestFixture.h"
#include "tests/render/scene/SP_SceneFileBytes.h"

#include "render/extras/effects/SP_WireframeGrid.h"

#include "render/device/SP_Immediate.h"
#include "render/scene/SP_SceneSerialise.h"

#include <memory>

namespace
{

class spxWireframeGridTest : public spTest::ImmediateLinesFixture
{
};

TEST_F(spxWireframeGridTest, ExtentsZeroToTenWithStepFiveDrawThreeLinesEachWay)
{
    spxWireframeGrid grid;
    grid.SetExtents(0, 0, 10, 10);
    grid.SetSteps(5, 5);
    grid.SetColor(spColor(1.0f, 0.0f, 0.0f, 1.0f));
    grid.Render();
    const std::vector<std::string> expected = {
        "(0 0 0 ffff0000) (0 10 0 ffff0000)",   "(5 0 0 ffff0000) (5 10 0 ffff0000)",
        "(10 0 0 ffff0000) (10 10 0 ffff0000)", "(0 0 0 ffff0000) (10 0 0 ffff0000)",
        "(0 5 0 ffff0000) (10 5 0 ffff0000)",   "(0 10 0 ffff0000) (10 10 0 ffff0000)"};
    EXPECT_EQ(TakeLines(), expected);
}

TEST_F(spxWireframeGridTest, ReversedEmptyAndHugeExtentsStayBounded)
{
    const struct
    {
        float minX, minY, maxX, maxY, stepX, stepY;
        size_t lines;
    } cases[] = {
        // minX above maxX: no lines along X; the three along Y run backwards.
        {10, 0, 0, 10, 5, 5, 3},
        // A step of 0 or less draws nothing along its axis.
        {0, 0, 10, 10, 0, 5, 3},
        {0, 0, 10, 10, -1, -1, 0},
        // Steps far below the extent: each axis stops at its line limit.
        {0, 0, 1e6f, 1e6f, 0.001f, 0.001f, 2 * spxWireframeGrid::c_maxLinesPerAxis},
        // Floats 8 apart, where adding 4 again and again would never move: i = 0 to 17 land at or
        // below max (1e8 + 68 rounds down to even), then the one line along Y.
        {1e8f, 0, 1e8f + 64, 0, 4, 1, 19},
    };
    for (const auto& c : cases)
    {
        spxWireframeGrid grid;
        grid.SetExtents(c.minX, c.minY, c.maxX, c.maxY);
        grid.SetSteps(c.stepX, c.stepY);
        grid.Render();
        EXPECT_EQ(TakeLines().size(), c.lines) << c.minX << " " << c.stepX;
    }
}

TEST_F(spxWireframeGridTest, AGridReadsBackInBothForms)
{
    spxWireframeGrid grid;
    // A new grid's sphere is the point at the origin of its zero extents.
    EXPECT_EQ(grid.GetBoundingVolume().GetSphereRadius(), 0.0f);
    EXPECT_TRUE(grid.HasAttribute(spSceneNodeAttribute_Visible));
    grid.SetName("floor");
    grid.SetExtents(-2, -3, 4, 5);
    grid.SetSteps(0.5f, 0.25f);
    grid.SetColor(spColor(0.0f, 0.5f, 1.0f, 1.0f));
    const std::string bytes = spTest::WriteNodeBytes(grid);
    const std::unique_ptr<spSceneNode> owned(spTest::ReadNodeBytes(bytes));
    spSceneNode* node = owned.get();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetTypeInformation(), spxWireframeGrid::GetStaticTypeInformation());
    auto* read = static_cast<spxWireframeGrid*>(node);
    EXPECT_EQ(read->m_minY, -3.0f);
    EXPECT_EQ(read->m_stepY, 0.25f);
    EXPECT_EQ(read->m_colour.g, 0.5f);
    std::unique_ptr<spSceneNode> clone(read->Clone());
    EXPECT_EQ(spTest::WriteNodeBytes(*clone), bytes);

    const std::string text = "~WireframeGrid \"floor\"\n"
                             "{\n"
                             "\t-2 -3 4 5 0.5 0.25\n"
                             "\tcolor           ( 0 0.5 1 1 )\n" +
                             spTest::PlainNodeText() + "}\n";
    const std::unique_ptr<spSceneNode> fromText = ReadNodeText(text);
    ASSERT_NE(fromText, nullptr);
    // The text's node record carries an unset sphere.
    grid.SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), -1));
    EXPECT_EQ(spTest::WriteNodeBytes(*fromText), spTest::WriteNodeBytes(grid));
}

} // namespace
