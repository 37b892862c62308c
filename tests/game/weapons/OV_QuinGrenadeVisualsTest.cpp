// The grenade capsule's strips against golden vertex lists: a capsule from (0, -1, 0) to (0, 1, 0), beam
// radius 1, glow radius 2, seen from (-10, 0, 0) looking along +x with z up. Its side is -z (the full
// width shown to the camera), each end's outward direction along the capsule's axis away from it.

#include "game/weapons/OV_QuinGrenadeVisuals.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

constexpr uint32_t c_inside = 0xFFFFFFFFu;
constexpr uint32_t c_glow = 0xFF0000FFu;
constexpr uint32_t c_fade = 0x000000FFu;
constexpr float c_h = 0.70710678f;

struct Golden
{
    int strip;
    int index;
    float x, y, z;
    uint32_t colour;
    float u, v;
};

} // namespace

TEST(ovQuinGrenadeVisualTest, TheCapsuleStripsFaceTheCameraWithCapsOutward)
{
    ovQuinGrenadeVisual::CapsuleStrips strips;
    ovQuinGrenadeVisual::BuildGlowCapsule(mlVector3D(0.0f, -1.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), 1.0f, 2.0f,
                                          c_inside, c_glow, mlVector3D(-10.0f, 0.0f, 0.0f),
                                          mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f), strips);
    const int counts[] = {8, 12, 10, 12, 10, 4, 12, 12};
    for (int i = 0; i < ovQuinGrenadeVisual::CapsuleStrips::c_stripCount; ++i)
        EXPECT_EQ(strips.m_counts[i], counts[i]) << i;
    const Golden golden[] = {
        // The glow's band: soft edges out to 2 either side, solid across the beam.
        {0, 0, 0, -1, 2, c_fade, 0, 0},
        {0, 1, 0, 1, 2, c_fade, 0, 0},
        {0, 2, 0, -1, 1, c_glow, 0, 0},
        {0, 3, 0, 1, 1, c_glow, 0, 0},
        {0, 4, 0, -1, -1, c_glow, 0, 0},
        {0, 5, 0, 1, -1, c_glow, 0, 0},
        {0, 6, 0, -1, -2, c_fade, 0, 0},
        {0, 7, 0, 1, -2, c_fade, 0, 0},
        // The first end's half disc: its centre, then the rim from the side through -y to the other side.
        {1, 0, 0, -1, 0, c_glow, 0, 0},
        {1, 1, 0, -1, -1, c_glow, 0, 0},
        {1, 2, 0, -1, -1, c_glow, 0, 0},
        {1, 3, 0, -1, 0, c_glow, 0, 0},
        {1, 4, 0, -1 - c_h, -c_h, c_glow, 0, 0},
        {1, 6, 0, -2, 0, c_glow, 0, 0},
        {1, 8, 0, -1 - c_h, c_h, c_glow, 0, 0},
        {1, 10, 0, -1, 1, c_glow, 0, 0},
        {1, 11, 0, -1, 0, c_glow, 0, 0},
        // Its half ring, from the beam's rim out to the glow's, fading.
        {2, 0, 0, -1, -1, c_glow, 0, 0},
        {2, 1, 0, -1, -2, c_fade, 0, 0},
        {2, 4, 0, -2, 0, c_glow, 0, 0},
        {2, 5, 0, -3, 0, c_fade, 0, 0},
        {2, 9, 0, -1, 2, c_fade, 0, 0},
        // The second end's caps reach out along +y.
        {3, 6, 0, 2, 0, c_glow, 0, 0},
        {4, 5, 0, 3, 0, c_fade, 0, 0},
        // The core's band and the first end's half disc, with their texture coordinates.
        {5, 0, 0, -1, 1, c_inside, 0, 0},
        {5, 1, 0, 1, 1, c_inside, 1, 0},
        {5, 2, 0, -1, -1, c_inside, 1, 1},
        {5, 3, 0, 1, -1, c_inside, 0, 1},
        {6, 0, 0, -1, 0, c_inside, 0.5f, 0},
        {6, 1, 0, -1, -1, c_inside, 0, 0},
        {6, 2, 0, -1, -1, c_inside, 0, 1},
        {6, 6, 0, -2, 0, c_inside, 1, 0},
        {6, 10, 0, -1, 1, c_inside, 0, -1},
        {7, 6, 0, 2, 0, c_inside, 1, 0},
    };
    for (const Golden& g : golden)
    {
        const spPrimitiveVertex& v = strips.m_vertices[g.strip][g.index];
        SCOPED_TRACE(testing::Message() << "strip " << g.strip << " vertex " << g.index);
        EXPECT_NEAR(v.x, g.x, 1e-4f);
        EXPECT_NEAR(v.y, g.y, 1e-4f);
        EXPECT_NEAR(v.z, g.z, 1e-4f);
        EXPECT_EQ(v.colour, g.colour);
        EXPECT_NEAR(v.u, g.u, 1e-4f);
        EXPECT_NEAR(v.v, g.v, 1e-4f);
    }
}

TEST(ovQuinGrenadeVisualTest, AColourPacksAlphaRedGreenBlueFromTheTop)
{
    EXPECT_EQ(ovQuinGrenadeVisual::Pack(spColor(1.0f, 0.5f, 0.0f, 1.0f)), 0xFFFF7F00u);
    EXPECT_EQ(ovQuinGrenadeVisual::Pack(spColor(0.9f, 0.5f, 0.8f, 0.0f)), 0x00E57FCCu);
}
