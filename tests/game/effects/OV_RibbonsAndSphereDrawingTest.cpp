// Ribbons, trails, the ribbon circle, the rotate stem and the caustic sphere through a whole console
// device and the GS model, with the camera at (-50, 0, 0) looking along +x (y to the left, z up) unless
// a test moves it: each is checked at the pixels its parts project to, in an opaque untextured block.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_ParticleEmitterStem_Rotate.h"
#include "game/effects/OV_PrimitiveScreenSpaceRibbon.h"
#include "game/effects/OV_RibbonCircleSparkle.h"
#include "game/effects/OV_SphereEffect.h"
#include "game/effects/OV_SphericalTrailParticles.h"
#include "game/materials/OV_RenderStateBlock.h"

#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ribbonsAndSphereDrawingTest
{

constexpr float c_halfPi = 1.5707964f;

// Handed to utNoise::Startup as a plain function pointer, so it can capture nothing and looks up
// the random generator at each draw.
uint32_t NoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

// Asks that all three colour bytes exceed 0x80 and ignores the top byte. White passes; the
// background's 0 fails, and so does pure red or blue, which fills one byte only.
bool Lit(uint32_t pixel)
{
    return (pixel & 0xFFu) > 0x80u && (pixel >> 8 & 0xFFu) > 0x80u && (pixel >> 16 & 0xFFu) > 0x80u;
}

float Distance(const spPrimitiveVertex& a, const spPrimitiveVertex& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Adds to the picture fixture what these effects need to draw: running noise and an untextured
// opaque block, so that white geometry can be told from the background by Lit. Tests that need
// another view or texture set it up themselves.
class ovRibbonsAndSphereDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        utNoise::Startup(&NoiseDraw);
        ovRenderStateBlockBuilder builder;
        builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_Opaque, spTextureFilterMode_Bilinear,
                           spTextureBlendMode_Modulate, false, false);
        // Build hands over a raw pointer; m_block owns it from here.
        m_block.reset(builder.Build());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the block goes while the base fixture is still up.
        m_block.reset();
        utNoise::Shutdown();
        ScenePictureFixture::TearDown();
    }

    // The camera 50 above the origin looking down: screen up is +x, screen left +y.
    void LookDown()
    {
        m_camera->SetPosition(mlVector3D(0, 0, 50));
        // The quarter turn about y carries the looking direction from +x to -z and the up
        // direction from +z to +x.
        m_camera->SetOrientation(mlQuaternion(mlVector3D(0, 1, 0), c_halfPi));
    }

    shRandom m_random;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
};

} // namespace ribbonsAndSphereDrawingTest

using namespace ribbonsAndSphereDrawingTest;

// The rule behind the expected half widths: the first pair takes the smaller of the width and its
// segment's whole length, while each later pair takes the smaller of the width and half its
// shortest neighbouring segment. In "short middle" the segments are 1, 0.2 and 3.8 long, so the
// two inner pairs get 0.2 / 2 = 0.1 and the outer ones keep 0.8.
TEST_F(ovRibbonsAndSphereDrawingTest, ARibbonsPairsNarrowWhereItsSegmentsAreShortAndItTakesSixteenPoints)
{
    // One point more than the ribbon's capacity of 16. The surplus one at the end is dropped: the
    // checks below still expect pair i at y = i.
    std::vector<mlVector3D> seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen.emplace_back(0.0f, static_cast<float>(i), 0.0f);
    const struct
    {
        const char* name;
        std::vector<mlVector3D> points;
        float width;
        // Its length also fixes the expected vertex count, two per entry; an empty list means that
        // fewer than two points give no vertices.
        std::vector<float> halves; // of each pair, in order
    } cases[] = {
        {"no point", {}, 1.0f, {}},
        {"one point", {mlVector3D(0, 0, 0)}, 1.0f, {}},
        {"short middle", {mlVector3D(0, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 1.2f, 0), mlVector3D(0, 5, 0)},
         0.8f, {0.8f, 0.1f, 0.1f, 0.8f}},
        {"first pair as wide as its segment", {mlVector3D(0, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 3, 0)}, 2.0f,
         {1.0f, 0.5f, 1.0f}},
        {"seventeen points", seventeen, 0.25f, std::vector<float>(16, 0.25f)},
        {"a point twice", {mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), mlVector3D(0, 2, 0)}, 1.0f, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared outside the lambda because the ribbon lives only inside it; its vertices are
        // copied out before it is destroyed.
        std::vector<spPrimitiveVertex> vertices;
        Draw(
            [&]
            {
                ovPrimitiveScreenSpaceRibbon<16> ribbon(m_block.get(), c.width);
                for (size_t i = 0; i < c.points.size(); ++i)
                    ribbon.Add(c.points[i], 0xFFFFFFFFu, static_cast<float>(i));
                ribbon.Render();
                vertices.assign(ribbon.GetVertices(), ribbon.GetVertices() + ribbon.GetVertexCount());
            });
        // Must stop the test on a mismatch, since the loop below indexes the vertices by the
        // expected count.
        ASSERT_EQ(vertices.size(), 2 * c.halves.size());
        for (size_t i = 0; i < c.halves.size(); ++i)
        {
            const spPrimitiveVertex& a = vertices[2 * i];
            const spPrimitiveVertex& b = vertices[2 * i + 1];
            EXPECT_NEAR(Distance(a, b), 2.0f * c.halves[i], 1e-5f) << i;
            // Across the line of sight and the ribbon, about its point, with its v and the edges' u.
            const mlVector3D& p = c.points[i];
            // The camera and all points lie in the x-y plane, so the direction across both the
            // sight line and the ribbon is pure z. Both edges therefore keep their point's x and
            // y, wherever along y it lies.
            EXPECT_NEAR(0.5f * (a.y + b.y), p.y, 1e-5f) << i;
            EXPECT_NEAR(a.x, p.x, 1e-5f) << i;
            EXPECT_NEAR(a.y, p.y, 1e-5f) << i;
            EXPECT_EQ(a.v, static_cast<float>(i));
            EXPECT_EQ(a.u, 0.0f);
            EXPECT_EQ(b.u, 1.0f);
        }
    }
}

TEST_F(ovRibbonsAndSphereDrawingTest, ARibbonFacesTheCamera)
{
    auto picture = Draw(
        [&]
        {
            // The points are at least 5 apart, so no pair is narrowed and the band reaches 2 above
            // and below its centre line, which sags from 0.8 at the ends to 0 in the middle.
            ovPrimitiveScreenSpaceRibbon<16> ribbon(m_block.get(), 2.0f);
            for (int i = -2; i <= 2; ++i)
                ribbon.Add(mlVector3D(0, 5.0f * static_cast<float>(i), 0.2f * static_cast<float>(i * i)),
                           0xFFFFFFFFu, 0.0f);
            ribbon.Render();
        });
    // At y = 8 the centre line is at 0.2 + 0.6 * 3 / 5 = 0.56, so z = 1.6 is 1.04 above it and
    // within the band.
    for (const mlVector3D& inside : {mlVector3D(0, 0, 0), mlVector3D(0, 0, 1.5f), mlVector3D(0, -5, -1.0f),
                                     mlVector3D(0, 8, 1.6f)})
        EXPECT_TRUE(Lit(At(*picture, inside))) << inside.y << " " << inside.z;
    // Half a unit above the band, half a unit below it, and 2 beyond its last point at y = 10.
    for (const mlVector3D& outside : {mlVector3D(0, 0, 2.5f), mlVector3D(0, 0, -2.5f), mlVector3D(0, 12, 0)})
        EXPECT_EQ(At(*picture, outside), 0u) << outside.y << " " << outside.z;
}

TEST_F(ovRibbonsAndSphereDrawingTest, SwappedEdgeUValuesMirrorTheTextureAcrossTheRibbon)
{
    // Red on the left half of the texture (u below 0.5), blue on the right.
    spTextureNative_Playstation2 texture(64, 64, 32);
    const spTextureNative_Playstation2_ImageData* image = texture.GetConverterData().m_imageData[0];
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image->m_data[y * 64 + x] = x < 32 ? 0x800000FFu : 0x80FF0000u;
    ovRenderStateBlockBuilder builder;
    // Point filtering keeps the two halves from blending at their border, so a sample is purely
    // one colour.
    builder.QuickSetup(&texture, spMaterialDefault, spPixelBlendMode_Opaque, spTextureFilterMode_Point,
                       spTextureBlendMode_Modulate, false, false);
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> block(builder.Build());
    const auto draw = [&](float top, float bottom)
    {
        return Draw(
            [&]
            {
                ovPrimitiveScreenSpaceRibbon<16> ribbon(block.get(), 2.0f);
                ribbon.SetTextureTop(top);
                ribbon.SetTextureBottom(bottom);
                ribbon.Add(mlVector3D(0, -6, 0), 0xFFFFFFFFu, 0.25f);
                ribbon.Add(mlVector3D(0, 0, 0), 0xFFFFFFFFu, 0.5f);
                ribbon.Add(mlVector3D(0, 6, 0), 0xFFFFFFFFu, 0.75f);
                ribbon.Render();
            });
    };
    const auto plain = draw(0.0f, 1.0f);
    const auto swapped = draw(1.0f, 0.0f);
    // The band spans z from -2 to 2. At z = -1.2 the plain u is 0.8 / 4 = 0.2, in the red half,
    // and at 1.2 it is 0.8, in the blue; swapped, the two change places.
    const mlVector3D high(0, 0, 1.2f);
    const mlVector3D low(0, 0, -1.2f);
    const uint32_t red = 0x0000FFu;
    const uint32_t blue = 0xFF0000u;
    // Without these checks the equalities below would also hold for an empty picture or one of a
    // single colour.
    for (const auto* picture : {plain.get(), swapped.get()})
    {
        EXPECT_NE(At(*picture, high), 0u);
        EXPECT_NE(At(*picture, low), 0u);
        EXPECT_NE(At(*picture, high), At(*picture, low));
    }
    // Each edge shows the other half of the texture once the u values are swapped.
    EXPECT_EQ(At(*plain, high), At(*swapped, low));
    EXPECT_EQ(At(*plain, low), At(*swapped, high));
    // The edge written first (below the band, seen from the camera) takes the top u: red unswapped.
    EXPECT_NE(At(*plain, low) & red, 0u) << std::hex << At(*plain, low);
    EXPECT_EQ(At(*plain, low) & blue, 0u) << std::hex << At(*plain, low);
    EXPECT_NE(At(*plain, high) & blue, 0u) << std::hex << At(*plain, high);
}

TEST_F(ovRibbonsAndSphereDrawingTest, TrailsAreStripsOrRibbonsOfTheirActiveParticlesOnly)
{
    LookDown();
    const float saved = ovGame::GetStepTime();
    // Has to precede the making of the trails, which fix their sample spacing in the constructor.
    // The spacing is one and a half steps: 1.5 / 30 = 0.05 s, or 0.5 radians at this particle's
    // speed. The step time is global, hence the restore at the end.
    ovGame::SetStepTime(1.0f / 30.0f);
    const struct
    {
        const char* name;
        int32_t style;
        uint8_t active;
        bool drawn;
    } cases[] = {{"strip", 0, 1, true}, {"ribbon", 1, 1, true}, {"another style", 2, 1, false},
                 {"inactive", 0, 0, false}, {"inactive ribbon", 1, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovSphericalTrailParticles trails(1);
        trails.SetStateBlock(m_block.get());
        trails.SetStyle(c.style);
        trails.SetWidth(0.5f);
        trails.Begin(mlVector3D(0, 0, 0));
        // Radius 5 in the ground plane, turning at 10 radians a second: the samples lie 0.5 radians apart.
        trails.GetParticles()[0] = {0.0f, c_halfPi, 10.0f, 0.0f, 0.0f, 5.0f, 0.0f, c.active};
        auto picture = Draw([&] { trails.Render(); });
        // All close to samples: midway between two, the straight piece runs 5 * (1 - cos 0.25),
        // about 0.16, inside the circle.
        for (float azimuth : {-0.05f, -0.5f, -1.0f, -2.45f})
        {
            const mlVector3D p(5.0f * std::cos(azimuth), 5.0f * std::sin(azimuth), 0.0f);
            EXPECT_EQ(Lit(At(*picture, p)), c.drawn) << azimuth;
        }
        EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), 0u);
        // Ahead of the particle, which stands at azimuth 0; the trail only reaches back.
        EXPECT_EQ(At(*picture, mlVector3D(5.0f * std::cos(1.0f), 5.0f * std::sin(1.0f), 0)), 0u);
    }
    ovGame::SetStepTime(saved);
}

TEST_F(ovRibbonsAndSphereDrawingTest, ARibbonCircleDrawsItsRingThroughItsPoints)
{
    ovRibbonCircleSparkle ring(nullptr);
    // Filled in by hand instead of through Occur, so no sparkle manager is needed and the phase is
    // fixed rather than drawn.
    ring.m_startRadius = 6.0f;
    ring.m_endRadius = 9.0f;
    ring.m_duration = 1.0f;
    ring.m_width = 0.4f;
    ring.m_segmentCount = 8.0f;
    ring.m_phase = 3.5f;
    ring.m_stateBlock = m_block.get();
    // Not updated yet: nothing.
    auto before = Draw([&] { ring.Render(); });
    // The same point is expected lit after the update, so a dark pixel here really means that
    // nothing was drawn.
    EXPECT_EQ(At(*before, ring.RingPoint(2)), 0u);
    // A step of zero makes the ring drawable yet leaves it at its start radius of 6 and full
    // opacity.
    ring.UpdateSparkle(0.0f);
    auto picture = Draw([&] { ring.Render(); });
    // Eight segments have nine points, the last closing the ring on the first.
    for (int i = 0; i <= 8; ++i)
        EXPECT_TRUE(Lit(At(*picture, ring.RingPoint(i)))) << i;
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 2.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 10.5f)), 0u);
}

TEST_F(ovRibbonsAndSphereDrawingTest, TheRotateStemTurnsItsSpritesByAgeAndSpinAndSkipsDeadOnes)
{
    const struct
    {
        float spin;
        bool corner; // (0, 2.5, 2.5): inside the square unturned
        bool top;    // (0, 0, 3.6): inside the square turned by an eighth
    } cases[] = {{0.0f, true, false}, {c_halfPi, false, true}};
    // The sprite reaches 3 to each side. Spun at a quarter turn a second for half a second it
    // stands on its corner, reaching 3 * 1.414 = 4.24 along the axes: 3.6 is now inside, while the
    // corner point, with 2.5 + 2.5 = 5, is outside.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.spin);
        ovParticleEmitterStem_Rotate stem(4);
        stem.SetRadius(3.0f);
        stem.SetColor(spColor(1, 1, 1, 1));
        stem.SetParameter(0, mlVector4D(c.spin, 0, 0, 0));
        auto* particles = stem.GetParticleArray();
        for (int i = 0; i < 4; ++i)
        {
            // Past the end of life, and placed where the live sprite cannot reach, so a dead
            // particle drawn by mistake would show at y = 10.
            particles[i].m_age = 2.0f;
            particles[i].m_position = mlVector3DPacked(0, 10, 0);
        }
        // Half its life gone: turned by spin / 2 at a life of one second.
        particles[0].m_age = 0.5f;
        particles[0].m_position = mlVector3DPacked(0, 0, 0);
        particles[3].m_age = 1.5f;
        auto picture = Draw(
            [&]
            {
                // The stem is drawn here without a state block, so the device's texture and blend
                // mode are set directly.
                m_device->SetTexture(0, nullptr);
                m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
                stem.Render(mlMatrix3x4Identity);
            });
        EXPECT_EQ(Lit(At(*picture, mlVector3D(0, 2.5f, 2.5f))), c.corner);
        EXPECT_EQ(Lit(At(*picture, mlVector3D(0, 0, 3.6f))), c.top);
        EXPECT_TRUE(Lit(At(*picture, mlVector3D(0, 0, 0))));
        EXPECT_EQ(At(*picture, mlVector3D(0, 10, 0)), 0u);
    }
}

TEST_F(ovRibbonsAndSphereDrawingTest, TheSphereShowsInTheOwnersColourAndShimmersAlikeWherePointsMeet)
{
    // The sphere has radius 1, so the camera moves close. From 6 away its outline crosses the
    // plane x = 0 at about 1.01, which leaves the samples at 1.3 outside.
    m_camera->SetPosition(mlVector3D(-6, 0, 0));
    ovSphereEffect sphere;
    sphere.SetPhase(0.37f);
    // The default colour, 0xA020C820, has two channels too dark for Lit.
    sphere.SetColour(0xFFFFFFFFu);
    auto picture = Draw([&] { sphere.Render(); });
    EXPECT_TRUE(Lit(At(*picture, mlVector3D(0, 0, 0))));
    EXPECT_TRUE(Lit(At(*picture, mlVector3D(0, 0.7f, 0.5f))));
    EXPECT_EQ(At(*picture, mlVector3D(0, 1.3f, 0)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, -1.3f)), 0u);

    // Read after the draw, when the vertices carry the shimmer and the colour just set.
    const spPrimitiveVertex* v = sphere.GetVertices();
    // The shift of a vertex: its coordinates less its base ones (u j / 5, v the circle's).
    const auto shiftU = [&](int k) { return v[k].u - static_cast<float>(k / 2 % 21) * 4.0f / 20.0f; };
    const auto shiftV = [&](int k) { return v[k].v - sphere.BaseV(k); };
    for (int k = 0; k < 882; ++k)
        EXPECT_EQ(v[k].colour, 0xFFFFFFFFu) << k;
    // The pole: all of band 0.
    for (int k = 1; k < 42; ++k)
    {
        // Band 0 is a single point in space, so its vertices must shift alike.
        EXPECT_NEAR(shiftU(k), shiftU(0), 1e-6f) << k;
        EXPECT_NEAR(shiftV(k), shiftV(0), 1e-6f) << k;
    }
    // Each band's closing pair and its first.
    for (int band = 0; band < 21; ++band)
        for (int side = 0; side < 2; ++side)
        {
            // A band holds 21 pairs, 42 vertices, and pair 20 lies where pair 0 does: in band 3,
            // side 1, these are vertices 127 and 167. Their base u differ by 4, a whole number of
            // repeats, so equal shifts keep the seam closed.
            const int first = 42 * band + side;
            const int last = first + 40;
            EXPECT_NEAR(shiftU(last), shiftU(first), 1e-5f) << band;
            EXPECT_NEAR(shiftV(last), shiftV(first), 1e-5f) << band;
        }
    // The shimmer moves them: not every vertex keeps its base coordinates.
    int moved = 0;
    for (int k = 0; k < 882; ++k)
        moved += std::fabs(shiftU(k)) > 1e-4f ? 1 : 0;
    // Keeps the equalities above from passing merely because no shimmer was applied.
    EXPECT_GT(moved, 400);
}
