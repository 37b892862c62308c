// The random flare on the recording device, the camera at (-50, 0, 0) looking along +x: 64 streaks in
// the screen's plane out to the size and a 34-vertex core, nothing visible at size 0, an opaque core
// from an alpha of two thirds, and the fatal error without a rendering info.

#include "game/enemyweapons/zazadi/OV_DrawRandomFlare.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "shell/SH_Random.h"

#include <cmath>
#include <vector>

namespace drawRandomFlareTest
{

using FlarePrimitive = ovTest::PrimitiveDevice::Primitive;

class ovDrawRandomFlareTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_random.Seed(140);
    }

    std::vector<FlarePrimitive> Drawn(const mlVector3D& at, float size, const spColor& colour)
    {
        m_device->m_primitives.clear();
        BeginRender();
        ovDrawRandomFlare(at, size, colour, nullptr);
        EndRender();
        return m_device->m_primitives;
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
};

TEST_F(ovDrawRandomFlareTest, StreaksReachOutToTheSizeInTheScreenPlaneAroundACore)
{
    const mlVector3D at(0.0f, 1.0f, 2.0f);
    const std::vector<FlarePrimitive> drawn = Drawn(at, 4.0f, spColor(1.0f, 0.5f, 0.25f, 0.5f));
    ASSERT_EQ(drawn.size(), 65u);
    float farthest = 0.0f;
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_EQ(drawn[i].vertices.size(), 4u);
        for (const spPrimitiveVertex& v : drawn[i].vertices)
        {
            EXPECT_EQ(v.x, 0.0f); // the camera looks along x: the screen's plane is x = 0 here
            farthest = std::max(farthest, std::hypot(v.y - at.y, v.z - at.z));
            // Alpha 127 × (0.25 to 1), the colour's own bytes.
            EXPECT_GE(v.colour >> 24, 31u);
            EXPECT_LE(v.colour >> 24, 127u);
            EXPECT_EQ(v.colour & 0xFFFFFFu, 0xFF7F3Fu);
        }
    }
    EXPECT_LE(farthest, 4.0f * 1.01f);
    EXPECT_GT(farthest, 3.5f);
    ASSERT_EQ(drawn[64].vertices.size(), 34u);
    EXPECT_EQ(drawn[64].vertices[0].colour >> 24, 191u);
    EXPECT_NEAR(std::hypot(drawn[64].vertices[0].y - at.y, drawn[64].vertices[0].z - at.z), 1.05f * 0.1f,
                1e-5f);
}

TEST_F(ovDrawRandomFlareTest, SizeZeroCollapsesOntoThePointAndTwoThirdsAlphaMakesAnOpaqueCore)
{
    struct Case
    {
        float size;
        float alpha;
        uint32_t coreAlpha;
    };
    for (const Case& c : {Case{0.0f, 1.0f, 255u}, Case{2.0f, 2.0f / 3.0f, 255u}, Case{2.0f, 0.9f, 255u},
                          Case{2.0f, 0.4f, 153u}})
    {
        const mlVector3D at(0.0f, -3.0f, 1.0f);
        const std::vector<FlarePrimitive> drawn = Drawn(at, c.size, spColor(1.0f, 1.0f, 1.0f, c.alpha));
        ASSERT_EQ(drawn.size(), 65u);
        EXPECT_EQ(drawn[64].vertices[0].colour >> 24, c.coreAlpha) << c.alpha;
        if (c.size != 0.0f)
            continue;
        for (const FlarePrimitive& p : drawn)
            for (const spPrimitiveVertex& v : p.vertices)
                EXPECT_TRUE(v.x == at.x && v.y == at.y && v.z == at.z);
    }
}

TEST_F(ovDrawRandomFlareTest, WithoutARenderingInfoItIsFatal)
{
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovDrawRandomFlare(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, spColor(1.0f, 1.0f, 1.0f, 1.0f), nullptr);
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}

} // namespace drawRandomFlareTest
