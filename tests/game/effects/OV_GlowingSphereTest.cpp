// The glowing sphere and cylinder flashes on the recording device, the camera at (-50, 0, 0) looking
// along +x (its left +y, its up +z): the sphere's seven layers, the flash's fade and end, and the
// cylinder's blades, colours and end.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_GlowingCylinderFlash.h"
#include "game/effects/OV_GlowingSphere.h"

#include <algorithm>
#include <cmath>

namespace
{

// Renders the flashes into a recording device and compares the primitives, vertex colours and
// state calls with values computed from the layer, blade and fade formulas. The fixture fixes the
// step time, opens the render and discards what was logged until then. The sphere tests read the
// recorded strips, whereas the cylinder tests also build the blades into an array of their own to
// look at colours without drawing. Updating advances a flash's age, and its fade follows from that
// age, so the tests check a value before or after each update deliberately.
class ovGlowingSphereTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        // An eighth is exact in binary, so the ages add up to exactly 0.5 in the fade test and the
        // end falls on a known update.
        ovGame::SetStepTime(0.125f);
        BeginRender();
        Take();
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    float m_savedStep = 0.0f;
};

// Adds nothing to the sphere's fixture; it gives the cylinder tests a suite name of their own.
class ovGlowingCylinderFlashTest : public ovGlowingSphereTest
{
};

} // namespace

TEST_F(ovGlowingSphereTest, SevenLayersShrinkAndDimTowardsTheViewer)
{
    // With t = (layer + 1) / 8 the radius is sqrt(1 - t²) and the brightness 0.25 + 0.75 × (1 -
    // t)². Layer 3 has t = 0.5: sqrt(0.75) = 0.86603 and 0.25 + 0.1875 = 0.4375.
    const struct
    {
        int layer;
        float radius;
        float brightness;
    } cases[] = {{0, 0.99216f, 0.82422f}, {3, 0.86603f, 0.4375f}, {6, 0.48412f, 0.26172f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layer);
        EXPECT_NEAR(ovGlowingSphere::LayerRadius(c.layer), c.radius, 1e-4f);
        EXPECT_NEAR(ovGlowingSphere::LayerBrightness(c.layer), c.brightness, 1e-4f);
    }

    ovGlowingSphereFlash flash;
    flash.Begin(mlVector3D(0.0f, 1.0f, 2.0f), 4.0f, 1.0f);
    flash.Render();
    const auto& layers = m_device->m_primitives;
    ASSERT_EQ(layers.size(), 7u);
    // The rim points in strip order, zigzagging from one side to the other, so that five triangles
    // fill the seven-sided disc without a vertex at its centre.
    const int order[7] = {0, 1, 6, 2, 5, 3, 4};
    for (size_t k = 0; k < 7; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(layers[k].type, spRenderPrimitive_TriangleStrip);
        ASSERT_EQ(layers[k].vertices.size(), 7u);
        const float t = static_cast<float>(k + 1) / 8.0f;
        // The 0.85 is the intensity a flash begins with. The product is cut, not rounded: layer 0
        // gives 178.65 and so 178, or 0xB2.
        const auto grey =
            static_cast<uint32_t>(255.0f * 0.85f * ovGlowingSphere::LayerBrightness(static_cast<int>(k)));
        for (size_t i = 0; i < 7; ++i)
        {
            const spPrimitiveVertex& v = layers[k].vertices[i];
            // Towards the viewer by t × radius, the rim point on the camera's left and up axes.
            const float angle = 6.2831853f * static_cast<float>(order[i]) / 7.0f;
            const float r = 4.0f * ovGlowingSphere::LayerRadius(static_cast<int>(k));
            // The camera is on the -x side, so nearer to it means a smaller x: -0.5 for the first
            // layer, -3.5 for the last.
            EXPECT_NEAR(v.x, -4.0f * t, 1e-4f);
            EXPECT_NEAR(v.y, 1.0f + r * std::cos(angle), 1e-4f);
            EXPECT_NEAR(v.z, 2.0f + r * std::sin(angle), 1e-4f);
            EXPECT_NEAR(v.u, 0.5f + 0.5f * std::cos(angle), 1e-5f);
            EXPECT_NEAR(v.v, 0.5f + 0.5f * std::sin(angle), 1e-5f);
            EXPECT_EQ(v.colour, 0xFF000000u | grey << 16 | grey << 8 | grey);
        }
    }
    // The largest and brightest first: 0.99 of the radius at 0.82, down to 0.48 at 0.26.
    EXPECT_EQ(layers[0].vertices[0].colour, 0xFFB2B2B2u);
    EXPECT_EQ(layers[6].vertices[0].colour, 0xFF383838u);
}

TEST_F(ovGlowingSphereTest, TheFlashFadesFromFullAndEndsTheUpdateAfterItsDuration)
{
    ovGlowingSphereFlash flash;
    flash.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, 0.5f);
    EXPECT_EQ(flash.GetIntensity(), 0.85f);
    // The intensity drops with the square of the share of the duration that has passed. At 0.125
    // of 0.5 the share is 0.25 and the loss 0.0625; at the full duration nothing is left.
    const float expected[4] = {0.85f * (1.0f - 0.0625f), 0.85f * 0.75f, 0.85f * (1.0f - 0.5625f), 0.0f};
    for (float intensity : expected)
    {
        // The fourth update lands exactly on the duration: the intensity is 0 but the flash is
        // still active, and only the fifth ends it.
        flash.Update();
        ASSERT_TRUE(flash.IsActive());
        EXPECT_FLOAT_EQ(flash.GetIntensity(), intensity);
    }
    flash.Update();
    EXPECT_FALSE(flash.IsActive());

    // Without a positive duration the flash may still be rendered once before its first update
    // ends it, and the corners it draws must be finite numbers.
    for (float duration : {0.0f, -1.0f})
    {
        SCOPED_TRACE(duration);
        ovGlowingSphereFlash once;
        once.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, duration);
        once.Render();
        once.Update();
        EXPECT_FALSE(once.IsActive());
    }
    for (const auto& layer : m_device->m_primitives)
        for (const spPrimitiveVertex& v : layer.vertices)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(ovGlowingCylinderFlashTest, FifteenBladesStand30UpAlongZWhateverTheRadius)
{
    ovRegulatedRenderStateEnvironment environment;
    // The radius 0 folds every blade onto the axis, yet all 60 vertices are still drawn.
    for (float radius : {15.0f, 2.0f, 0.0f})
    {
        SCOPED_TRACE(radius);
        // Emptied for each radius, together with the call log, so that the counts and positions
        // below belong to this flash.
        m_device->m_primitives.clear();
        Take();
        ovGlowingCylinderFlash flash;
        flash.Begin(mlVector3D(1.0f, 2.0f, 3.0f), radius, 0.5f, ovGlowingCylinderFlash::c_defaultAxisColour,
                    ovGlowingCylinderFlash::c_defaultRimColour);
        flash.Render();
        ASSERT_EQ(m_device->m_primitives.size(), 1u);
        EXPECT_EQ(m_device->m_primitives[0].type, spRenderPrimitive_QuadList);
        const std::vector<spPrimitiveVertex>& v = m_device->m_primitives[0].vertices;
        ASSERT_EQ(v.size(), 60u);
        for (size_t i = 0; i < 15; ++i)
        {
            // Fifteen blades 24 degrees apart, four vertices each: rim and axis at the foot, then
            // rim and axis 30 higher.
            const float angle = 6.2831853f * static_cast<float>(i) / 15.0f;
            const std::vector<ovTest::Corner> blade = {
                {1.0f + radius * std::cos(angle), 2.0f + radius * std::sin(angle), 3.0f, 0, 0},
                {1.0f, 2.0f, 3.0f, 0, 0},
                {1.0f + radius * std::cos(angle), 2.0f + radius * std::sin(angle), 33.0f, 0, 0},
                {1.0f, 2.0f, 33.0f, 0, 0}};
            ovTest::ExpectCorners(std::vector<spPrimitiveVertex>(v.begin() + 4 * static_cast<long>(i),
                                                                 v.begin() + 4 * static_cast<long>(i) + 4),
                                  blade);
        }
        const std::vector<std::string> log = Take();
        // Gives the log's size for a line that is absent. The three comparisons work as a chain:
        // the last proves that the option call is there, and the first two that both state calls
        // come before it in order.
        const auto at = [&log](const char* line)
        { return std::find(log.begin(), log.end(), line) - log.begin(); };
        EXPECT_LT(at("SetRenderState 8 0"), at("SetRenderState 8 10"));
        EXPECT_LT(at("SetRenderState 8 10"), at("SetRenderOption 7 0"));
        EXPECT_LT(at("SetRenderOption 7 0"), static_cast<std::ptrdiff_t>(log.size()));
        EXPECT_EQ(log.back(), "SetRenderOption 7 1");
    }
}

TEST_F(ovGlowingCylinderFlashTest, TheAxisAlphaFadesFrom89Through66To0)
{
    ovGlowingCylinderFlash flash;
    ovGame::SetStepTime(0.25f);
    flash.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 15.0f, 0.5f, 0x597F7FFFu, 0x407F7FFFu);
    spPrimitiveVertex v[ovGlowingCylinderFlash::c_vertexCount];
    // Alpha falls with the square of the age over the duration, the colour staying as it is. Half
    // way 0.75 is left: 89 × 0.75 = 66.75 becomes 66 (0x42) and 64 × 0.75 = 48 (0x30).
    const struct
    {
        uint32_t axis;
        uint32_t rim;
    } cases[] = {{0x597F7FFFu, 0x407F7FFFu}, {0x427F7FFFu, 0x307F7FFFu}, {0x007F7FFFu, 0x007F7FFFu}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(flash.GetAge());
        ASSERT_TRUE(flash.IsActive());
        flash.BuildBlades(v);
        // In each blade the odd vertices are on the axis and the even ones on the rim, so 1 and 59
        // are axis vertices of the first and last blades.
        EXPECT_EQ(v[1].colour, c.axis);
        EXPECT_EQ(v[59].colour, c.axis);
        EXPECT_EQ(v[0].colour, c.rim);
        flash.Update();
    }
    // The first update past the duration ends it.
    EXPECT_FALSE(flash.IsActive());
}

TEST_F(ovGlowingCylinderFlashTest, AFlashWithoutDurationEndsInItsFirstUpdateAndDrawsTransparent)
{
    // With duration and step both 0 the age stays at 0 and does not pass the duration, so ending
    // cannot rest on that comparison alone.
    const struct
    {
        float duration;
        float step;
    } cases[] = {{0.0f, 1.0f / 30.0f}, {0.0f, 0.0f}, {-0.5f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.duration << " " << c.step);
        ovGame::SetStepTime(c.step);
        ovGlowingCylinderFlash flash;
        flash.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 15.0f, c.duration, 0xFF7F7FFFu, 0xFF7F7FFFu);
        // Exactly 0 although the age and the duration are both 0 in two of the rows, where a plain
        // division would give no number.
        EXPECT_EQ(flash.Fade(), 0.0f);
        spPrimitiveVertex v[ovGlowingCylinderFlash::c_vertexCount];
        flash.BuildBlades(v);
        EXPECT_EQ(v[1].colour, 0x007F7FFFu);
        flash.Update();
        EXPECT_FALSE(flash.IsActive());
    }
}
