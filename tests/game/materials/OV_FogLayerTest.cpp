// Volume queries and the fog layer without drawing: the control's order and list, the layer's grid size,
// fade, box test and cell look-up, and the colours its grid bakes from soft lights read from a scene text.

#include "game/materials/OV_FogLayer.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_VolumeQueryControl.h"

#include "render/scene/SP_Light.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A resolver that accepts fog queries and answers (or not) with its own colour.
class AnsweringResolver : public ovVolumeQueryResolver
{
public:
    // Nothing in the tests registers a resolver: constructing one puts it in the control's list
    // and destroying it takes it out, so the order of declaration is the order of asking.
    AnsweringResolver(bool answers, uint32_t colour) : m_answers(answers), m_colour(colour) {}
    bool RunQuery(ovVolumeQuery& query) override
    {
        // Counted before the answer, so a resolver that declines still shows that it was asked.
        ++m_asked;
        // The cast holds only because CanResolve accepts nothing but fog queries; RunQuery must
        // not be called with another kind.
        if (m_answers)
            static_cast<ovVolumeQuery_FogLayer&>(query).m_colour = m_colour;
        return m_answers;
    }
    bool CanResolve(ovVolumeQuery& query) override { return ovVolumeQuery_FogLayer::IsFogQuery(query); }

    bool m_answers;
    uint32_t m_colour;
    int m_asked = 0;
};

class OtherQuery : public ovVolumeQuery
{
public:
    // A query's kind is told by the address of its tag, not by the tag's value, so each kind needs
    // a static of its own.
    OtherQuery() : ovVolumeQuery(&s_tag) {}
    static const char s_tag;
};
const char OtherQuery::s_tag = 0;

spSurfaceProperties Surface(float r, float g, float b, float a)
{
    spSurfaceProperties surface;
    spMaterial material = spMaterialDefault;
    material.m_diffuse = spColor(r, g, b, a);
    surface.SetMaterial(material);
    return surface;
}

// Unequal sides, so that a mix-up of the axes shows: 32 cells along x, 16 along y.
const spBoundingBox c_box(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 5.0f, 1.0f));

class ovFogLayerTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        // The factory must be running before the node types are registered with it, and both must
        // be done before Light() reads a node.
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
    }
    void TearDown() override
    {
        // The lights belong to the fixture and are deleted while the factory is still up. A null
        // left by a failed read does no harm here.
        for (spSceneNode* light : m_lights)
            delete light;
        spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }

    // A soft light as a scene file holds it.
    spLightSoftImage* Light(int type, const mlVector3D& at, float start, float end, const char* colour)
    {
        char text[2048];
        std::snprintf(text, sizeof(text),
                      "~LightSoftImage \"lamp\"\n{\n\tVersion\t1\n\tsoftImageType   %d\n\tactive          true\n"
                      "\tinterestPosition ( 0 0 0 )\n\t\n\tcone            0\n\tspread          0\n"
                      "\tstartFalloff    %g\n\tendFalloff      %g\n\tintensity       1\n\tcolor           ( %s )\n"
                      "\tVersion\t3\n\tposition        ( %g %g %g )\n\trotation        ( 0 0 0 1 )\n"
                      "\tscale           1\n\tattributes      0\n"
                      "\t~BoundingVolume\n\t{\n\t\tVersion\t1\n\t\tHasBoundingVolume\ttrue\n\t\tType\t1\n\t\tSphere Centre\t( 0 0 0 )\n\t\t\n\t\tSphere Radius\t-1\n\t}\n"
                      "\t~BoundingVolume\n\t{\n\t\tVersion\t1\n\t\tHasBoundingVolume\ttrue\n\t\tType\t1\n\t\tSphere Centre\t( 0 0 0 )\n\t\t\n\t\tSphere Radius\t-1\n\t}\n}\n",
                      type, start, end, colour, at.x, at.y, at.z);
        spSceneNode* node = nullptr;
        EXPECT_TRUE(ReadText(text, [&](hrSerialiser& s) { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
        EXPECT_NE(node, nullptr);
        m_lights.push_back(node);
        // The cast relies on the text above naming a LightSoftImage; the factory itself returns a
        // plain scene node.
        return static_cast<spLightSoftImage*>(node);
    }

    ovVolumeQueryControl m_control;
    std::vector<spSceneNode*> m_lights;
};

} // namespace

TEST_F(ovFogLayerTest, TheControlAsksResolversInTheOrderTheyCameAndForgetsDestroyedOnes)
{
    ovVolumeQuery_FogLayer fog(mlVector3D(1.0f, 1.0f, 0.0f));
    OtherQuery other;
    EXPECT_FALSE(m_control.HasResolversFor(fog));
    EXPECT_FALSE(m_control.RunQuery(fog));
    // A query that nobody answers keeps the colour it was made with.
    EXPECT_EQ(fog.m_colour, 0xFFFFFFFFu);

    AnsweringResolver silent(false, 0u);
    // Held by pointer so that it can be destroyed in the middle of the test, between two resolvers
    // that stay.
    auto first = std::make_unique<AnsweringResolver>(true, 0x11111111u);
    AnsweringResolver second(true, 0x22222222u);
    EXPECT_TRUE(m_control.HasResolversFor(fog));
    EXPECT_FALSE(m_control.HasResolversFor(other));
    // Both accept: only the first to answer does; the silent one before it is asked too.
    EXPECT_TRUE(m_control.RunQuery(fog));
    EXPECT_EQ(fog.m_colour, 0x11111111u);
    EXPECT_EQ(silent.m_asked, 1);
    EXPECT_EQ(second.m_asked, 0);
    EXPECT_EQ(m_control.GetResolverCount(), 3);
    first.reset();
    EXPECT_EQ(m_control.GetResolverCount(), 2);
    EXPECT_TRUE(m_control.RunQuery(fog));
    EXPECT_EQ(fog.m_colour, 0x22222222u);
}

TEST_F(ovFogLayerTest, TheGridTakesAboutThreeCellsAUnitWithinOneAndThirtyTwo)
{
    const struct
    {
        float width;
        int cells;
    } cases[] = {{10.0f, 32}, {1.0f, 3}, {5.0f, 16}, {0.1f, 1}, {0.0f, 1}};
    // At about three cells a unit, a width of 0.1 comes to less than one cell and is raised to 1,
    // as is a width of 0, so even a flat box has a cell to read.
    for (const auto& c : cases)
        EXPECT_EQ(ovFogLayer::CellsAlong(c.width), c.cells) << c.width;
    ovFogLayer layer;
    layer.Begin(c_box, {}, Surface(0.5f, 0.5f, 0.5f, 0.6f));
    EXPECT_TRUE(layer.IsActive());
    EXPECT_EQ(layer.GetWidthCells(), 32);
    EXPECT_EQ(layer.GetHeightCells(), 16);
    // The material's alpha is the high opacity, and the low one is that divided by 7.5: 0.6 gives
    // 0.08.
    EXPECT_FLOAT_EQ(layer.GetHighOpacity(), 0.6f);
    EXPECT_FLOAT_EQ(layer.GetLowOpacity(), 0.6f / 7.5f);
    EXPECT_EQ(layer.GetCorner(3).x, 0.0f);
    EXPECT_EQ(layer.GetCorner(3).y, 5.0f);
    EXPECT_EQ(layer.GetCorner(3).z, 1.0f);
    ASSERT_NE(layer.GetStateBlock(), nullptr);
    // Were depth written, a nearer transparent sprite would hide those drawn after it further
    // away.
    EXPECT_FALSE(layer.GetStateBlock()->GetDepthWrite());
    ovGame::SetStepTime(1.0f / 30.0f);
    layer.Update();
    EXPECT_FLOAT_EQ(layer.GetTime(), 1.0f / 30.0f);
}

TEST_F(ovFogLayerTest, TheFadeIsFullAtTenUnitsAndNothingFromTwentyFive)
{
    EXPECT_FLOAT_EQ(ovFogLayer::Fade(10.0f), 1.0f);
    EXPECT_LT(ovFogLayer::Fade(25.0f), 1.0f / 127.0f);
    // The result is not held at 0: beyond the end it goes negative, and a caller has to treat that
    // as nothing to draw.
    EXPECT_LT(ovFogLayer::Fade(30.0f), 0.0f);
    // Half way from 10 to 25 the fade is 1 - 0.5² = 0.75, so it falls slowly at first and faster
    // towards the end.
    EXPECT_FLOAT_EQ(ovFogLayer::Fade(17.5f), 0.75f);
}

TEST_F(ovFogLayerTest, TheLayerAnswersInsideItsBoxWithTwoUnitsOfHeightToSpare)
{
    ovFogLayer layer;
    layer.Begin(c_box, {}, Surface(0.2f, 0.4f, 0.6f, 1.0f));
    // The height range is widened to -2 to 3, while x and y get no margin: 10.1 is outside, yet
    // the far corner at exactly (10, 5) still counts as inside.
    const struct
    {
        mlVector3D point;
        bool inside;
    } cases[] = {
        {{5.0f, 2.5f, 2.5f}, true},   {{5.0f, 2.5f, 3.5f}, false}, {{5.0f, 2.5f, -1.5f}, true},
        {{5.0f, 2.5f, -2.5f}, false}, {{-0.1f, 2.5f, 0.5f}, false}, {{10.1f, 2.5f, 0.5f}, false},
        {{5.0f, 5.1f, 0.5f}, false},  {{10.0f, 5.0f, 0.5f}, true},
    };
    for (const auto& c : cases)
    {
        // A new query for each point, so a colour from an earlier answer cannot pass for this
        // one's.
        ovVolumeQuery_FogLayer query(c.point);
        EXPECT_EQ(m_control.RunQuery(query), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
        if (c.inside)
        {
            // The answer gives the box's own bottom and top, without the margin used for the test.
            EXPECT_EQ(query.m_bottom, 0.0f);
            EXPECT_EQ(query.m_top, 1.0f);
            // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, or 33, 66 and 99 in hex, below a full
            // alpha.
            EXPECT_EQ(query.m_colour, 0xFF336699u);
        }
        else
        {
            EXPECT_EQ(query.m_colour, 0xFFFFFFFFu);
        }
    }
    // Cells: the far sides read the last column and row.
    EXPECT_EQ(layer.ColumnAt(10.0f), 31);
    EXPECT_EQ(layer.RowAt(5.0f), 15);
    EXPECT_EQ(layer.ColumnAt(0.0f), 0);
    EXPECT_EQ(layer.ColumnAt(5.0f), 16);
    // Nothing else answers a fog query while the layer lives; once it goes, nothing does.
    ovVolumeQuery_FogLayer query(mlVector3D(5.0f, 2.5f, 0.5f));
    EXPECT_TRUE(m_control.HasResolversFor(query));
}

TEST_F(ovFogLayerTest, ABoxFlatInXOrYAnswersFromItsFirstCell)
{
    ovFogLayer layer;
    // The box has no width, so a look-up that divided by it would fail; the point also lies on the
    // far y side, which tests the last row as well.
    layer.Begin(spBoundingBox(mlVector3D(2.0f, 0.0f, 0.0f), mlVector3D(2.0f, 4.0f, 1.0f)), {},
                Surface(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(layer.GetWidthCells(), 1);
    ovVolumeQuery_FogLayer query(mlVector3D(2.0f, 4.0f, 0.5f));
    ASSERT_TRUE(m_control.RunQuery(query));
    EXPECT_EQ(query.m_colour, 0xFFFF0000u);
    EXPECT_EQ(layer.ColumnAt(2.0f), 0);
}

TEST_F(ovFogLayerTest, ADestroyedLayerAnswersNoMore)
{
    ovVolumeQuery_FogLayer query(mlVector3D(5.0f, 2.5f, 0.5f));
    {
        // The inner block ends the layer's life while the query and the control live on.
        ovFogLayer layer;
        layer.Begin(c_box, {}, Surface(0.2f, 0.4f, 0.6f, 1.0f));
        EXPECT_TRUE(m_control.HasResolversFor(query));
    }
    EXPECT_FALSE(m_control.HasResolversFor(query));
    EXPECT_FALSE(m_control.RunQuery(query));
    // Ended (a level reset), it keeps its place in the list but answers nothing.
    ovFogLayer ended;
    ended.Begin(c_box, {}, Surface(0.2f, 0.4f, 0.6f, 1.0f));
    ended.End();
    EXPECT_FALSE(m_control.RunQuery(query));
}

TEST_F(ovFogLayerTest, PointLightsAddTheirColourFadingBetweenTheirFalloffs)
{
    const mlVector3D origin(0.0f, 0.0f, 0.0f);
    const struct
    {
        const char* name;
        int type;
        float start;
        float end;
        mlVector3D point;
        // Scales all four channels, alpha included. Half way, at 6 between 2 and 10, it is 1 - (4
        // / 8)² = 0.75; equal falloffs leave no range to divide by and give the full colour even
        // 50 units away.
        float factor;
    } cases[] = {
        {"a spot light is black", 2, 0.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0.0f},
        {"equal falloffs: full", 1, 5.0f, 5.0f, {50.0f, 0.0f, 0.0f}, 1.0f},
        {"inside the start: full", 1, 2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 1.0f},
        {"half way: three quarters", 1, 2.0f, 10.0f, {6.0f, 0.0f, 0.0f}, 0.75f},
        {"past the end: none", 1, 2.0f, 10.0f, {0.0f, 12.0f, 0.0f}, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const spLightSoftImage* light = Light(c.type, origin, c.start, c.end, "0.5 0.25 1 0.5");
        const spColor colour = ovLightParticle(c.point, *light);
        EXPECT_FLOAT_EQ(colour.r, 0.5f * c.factor);
        EXPECT_FLOAT_EQ(colour.g, 0.25f * c.factor);
        EXPECT_FLOAT_EQ(colour.b, 1.0f * c.factor);
        EXPECT_FLOAT_EQ(colour.a, 0.5f * c.factor);
    }
    // Placed away from the origin, the light's own position counts.
    const spLightSoftImage* moved = Light(1, mlVector3D(10.0f, 0.0f, 0.0f), 2.0f, 10.0f, "1 1 1 1");
    // The point is 6 units from the light, as in the half-way case. Measured from the origin it
    // would be 4, giving 0.9375.
    EXPECT_FLOAT_EQ(ovLightParticle(mlVector3D(4.0f, 0.0f, 0.0f), *moved).r, 0.75f);
}

TEST_F(ovFogLayerTest, TheGridBakesTheMaterialColourLitByTheLightsAtTheBoxTop)
{
    // A red light over the box's first corner, reaching 4 units; a spot light adding nothing.
    std::vector<spLightSoftImage*> lights = {Light(1, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f, 4.0f, "1 0 0 1"),
                                             Light(3, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f, 4.0f, "1 1 1 1")};
    ovFogLayer layer;
    // The material's alpha of 0.5 does not show in the grid: the cell out of the light's reach
    // still holds a full FF.
    layer.Begin(c_box, lights, Surface(0.0f, 0.2f, 0.2f, 0.5f));
    // The light stands exactly on this cell's corner at the box top, so all its red is added. Lit
    // at the bottom, one unit away, the cell would get only 15/16 of it.
    EXPECT_EQ(layer.GetGridColour(0, 0), 0xFFFF3333u);
    // Cell (16, 0) starts 5 units along x: out of the light's reach.
    EXPECT_EQ(layer.GetGridColour(16, 0), 0xFF003333u);
    // Cell (6, 0) starts at x = 1.875: 1 - (1.875/4)² of the red.
    const uint32_t red = static_cast<uint32_t>(static_cast<int>(255.0f * (1.0f - 0.46875f * 0.46875f)));
    // 255 * 0.7803 is 198.97, cut to 198 or C6, so the cell holds 0xFFC63333. The shift binds
    // tighter than the or, so no brackets are needed.
    EXPECT_EQ(layer.GetGridColour(6, 0), 0xFF003333u | red << 16);
}
