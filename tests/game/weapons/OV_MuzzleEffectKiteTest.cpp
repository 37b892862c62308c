// The kite muzzle flash: what it keeps at a shot, its frame colour, its two strips and star as vertex
// lists for the test view's camera (at (-50, 0, 0) looking along +x, left +y, up +z), and its life.
#include "game/weapons/OV_MuzzleEffectKite.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_SceneNode.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

namespace kitetest
{

// The low and high values used for the last two numbers of the expected corners: 1/32 and 31/32,
// equally far in from 0 and from 1.
constexpr float c = 0.03125f;
constexpr float e = 0.96875f;

// A quarter turn about Z: the barrel points along +y.
const mlQuaternion c_alongY(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);

// A colour function whose result shows which arguments reached it. Below half progress it returns
// ten times the red, so red 0.4 gives 4; from 0.5 on it returns a fixed marker.
uint32_t Inverted(const spColor& colour, float progress)
{
    return progress >= 0.5f ? 0x12345678u : static_cast<uint32_t>(colour.r * 10.0f);
}

class ovMuzzleEffectKiteTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_node.SetParent(&m_root);
        m_node.SetOrientation(c_alongY);
        // The weapon's node is the muzzle the flash reads when it is fired, so a test moves the
        // flash by moving m_node before Initialise.
        m_weapon.SetWeaponNode(&m_node);
    }

    spTexture m_texture{"kite", "kite"};
    spSceneNode m_root;
    spSceneNode m_node;
    ovWeaponBase m_weapon{ovWeaponSystem::WeaponType_RiduriLaser};
};

TEST_F(ovMuzzleEffectKiteTest, AShotKeepsTheMuzzleWhereItWasAndRunsForItsDuration)
{
    ovMuzzleEffectKite kite(&m_weapon, 0.5f, &m_texture, nullptr);
    EXPECT_FALSE(kite.IsActive());
    // Elapsed starts at the full duration. That alone does not make a flash idle, since further
    // down the same 0.5 is still active; a flash needs a shot first.
    EXPECT_EQ(kite.GetElapsed(), 0.5f);
    EXPECT_NE(kite.GetStateBlock(), nullptr);
    m_node.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    kite.Initialise(nullptr);
    EXPECT_TRUE(kite.IsActive());
    // The muzzle moves after the shot. The position checks still expect 1 and 3, so the flash
    // copied its place in Initialise and does not follow the node.
    m_node.SetPosition(mlVector3D(9.0f, 9.0f, 9.0f));
    kite.Update(0.25f);
    EXPECT_EQ(kite.GetPosition().x, 1.0f);
    EXPECT_EQ(kite.GetPosition().z, 3.0f);
    // The orientation is kept as well: the quarter turn about Z takes +x to +y.
    EXPECT_NEAR(kite.GetOrientation().TransformVector(mlVectorX).y, 1.0f, 1e-3f);
    kite.Update(0.25f);
    EXPECT_TRUE(kite.IsActive()); // 0.5 is not past 0.5
    // 0.25 + 0.25 + 0.01 = 0.51, the first total past the duration.
    kite.Update(0.01f);
    EXPECT_FALSE(kite.IsActive());
    // A new shot restarts it at the new place.
    kite.Initialise(nullptr);
    EXPECT_EQ(kite.GetElapsed(), 0.0f);
    EXPECT_EQ(kite.GetPosition().x, 9.0f);
}

TEST_F(ovMuzzleEffectKiteTest, TheFrameColourIsTheColourPackedOrTheFunctions)
{
    ovMuzzleEffectKite plain(&m_weapon, 0.1f, &m_texture, nullptr);
    EXPECT_EQ(plain.FrameColour(), 0xFFFFFFFFu);
    plain.SetColour(spColor(1.0f, 0.5f, 0.25f, 0.75f));
    // Alpha is the top byte, then red, green and blue, each scaled by 255 and cut off, not
    // rounded: 0.75 gives 191.25 and so BF, 0.5 gives 127.5 and so 7F, 0.25 gives 63.75 and so 3F.
    EXPECT_EQ(plain.FrameColour(), 0xBFFF7F3Fu);
    ovMuzzleEffectKite coloured(&m_weapon, 0.1f, &m_texture, &Inverted);
    coloured.SetColour(spColor(0.4f, 0.0f, 0.0f, 1.0f));
    coloured.Initialise(nullptr);
    EXPECT_EQ(coloured.FrameColour(), 4u);
    // The function is given elapsed over duration: 0.06 / 0.1 = 0.6, past the half where the
    // marker starts. Straight after Initialise it was 0 and the red counted.
    coloured.Update(0.06f);
    EXPECT_EQ(coloured.FrameColour(), 0x12345678u);
}

TEST_F(ovMuzzleEffectKiteTest, TheStarThenTheKiteStripsAsVertexLists)
{
    // No sizes are set, so the corners below also fix the defaults: width 1, front length 1, back
    // length 0.25.
    ovMuzzleEffectKite kite(&m_weapon, 0.1f, &m_texture, nullptr);
    kite.Initialise(nullptr);
    BeginRender();
    kite.Render();
    // One strip for the star and two for the kite, front then back. The star's 18 vertices return
    // to the centre at every other place, so half of its 16 strip triangles are flat and eight are
    // seen; the first outer corner is repeated last to close the ring.
    ASSERT_EQ(m_device->m_primitives.size(), 3u);
    for (const auto& primitive : m_device->m_primitives)
    {
        EXPECT_EQ(primitive.type, spRenderPrimitive_TriangleStrip);
        for (const spPrimitiveVertex& vertex : primitive.vertices)
            EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
    }
    // The star: R along the camera's left (+y), U along its up (+z), both of the width 1.
    ovTest::ExpectCorners(m_device->m_primitives[0].vertices,
                          {{0, 0, 0, e, e}, {0, 1, 1, c, c},   {0, 0, 0, e, e}, {0, 0, 1, e, c},
                           {0, 0, 0, e, e}, {0, -1, 1, c, c},  {0, 0, 0, e, e}, {0, -1, 0, c, e},
                           {0, 0, 0, e, e}, {0, -1, -1, c, c}, {0, 0, 0, e, e}, {0, 0, -1, c, e},
                           {0, 0, 0, e, e}, {0, 1, -1, c, c},  {0, 0, 0, e, e}, {0, 1, 0, e, c},
                           {0, 0, 0, e, e}, {0, 1, 1, c, c}});
    // Along +y seen from -x: S = +z, U = +x, half width 0.5; front 1 ahead, back 0.25 behind.
    ovTest::ExpectCorners(m_device->m_primitives[1].vertices, {{-0.5f, 0, -0.5f, e, c},
                                                               {0, 0, 0, e, e},
                                                               {0, 1, 0, c, 0.6f},
                                                               {0.5f, 0, 0.5f, e, c}});
    // The back strip shares its cross-piece and centre with the front one; only the tip differs,
    // 0.25 along -y instead of 1 along +y.
    ovTest::ExpectCorners(m_device->m_primitives[2].vertices, {{-0.5f, 0, -0.5f, e, c},
                                                               {0, 0, 0, e, e},
                                                               {0, -0.25f, 0, c, 0.6f},
                                                               {0.5f, 0, 0.5f, e, c}});
}

TEST_F(ovMuzzleEffectKiteTest, NothingIsDrawnWithoutTextureInactiveOrPastTheDuration)
{
    // Fired but without a texture, so the missing state block is the only thing that can stop it
    // drawing.
    ovMuzzleEffectKite bare(&m_weapon, 0.1f, nullptr, nullptr);
    EXPECT_EQ(bare.GetStateBlock(), nullptr);
    bare.Initialise(nullptr);
    // The opposite case: it has a texture but was never fired.
    ovMuzzleEffectKite idle(&m_weapon, 0.1f, &m_texture, nullptr);
    BeginRender();
    bare.Render();
    idle.Render();
    EXPECT_TRUE(m_device->m_primitives.empty());
}

using ovMuzzleEffectKiteDeathTest = ovMuzzleEffectKiteTest;

// BeginRender, which the drawing tests call first, is left out on purpose. The flash has a texture
// and has been fired, so Render gets past its early returns and asks for the rendering info.
TEST_F(ovMuzzleEffectKiteDeathTest, DrawingWithoutRenderingInfoStopsTheGame)
{
    ovMuzzleEffectKite kite(&m_weapon, 0.1f, &m_texture, nullptr);
    kite.Initialise(nullptr);
    // The statement runs in a child process and the pattern is matched against its stderr, so the
    // trace is sent there inside the block; the setting never reaches the other tests. The
    // parentheses are escaped because the text is a regular expression.
    EXPECT_DEATH(
        {
            hostSettings::Current().trace = hostTraceTarget::Stderr;
            kite.Render();
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}

} // namespace kitetest
