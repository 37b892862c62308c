// The electric flash of the Queen's impact on the recording device, the camera at (-50, 0, 0) looking
// along +x (left +y, up +z): the full-screen flash before its second update, arms and glow until its
// eighth, arms that keep their shape between updates, forks 0.4 as wide as their arm, and the fatal
// error without a rendering info.

#include "game/effects/OV_ElectricLightFlash.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/materials/OV_RenderStateBlock.h"

#include "render/device/SP_Immediate.h"
#include "shell/SH_Random.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace electricLightFlashTest
{

using FlashPrimitive = ovTest::PrimitiveDevice::Primitive;

class ovElectricLightFlashTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        spImmediate::SetDevice(m_device.get());
        m_random.Seed(321);
    }
    void TearDown() override
    {
        spImmediate::SetDevice(nullptr);
        PrimitiveFixture::TearDown();
    }

    // The widest pair of each ribbon drawn (the strips of more than four vertices), in drawing order.
    std::vector<float> RibbonWidths() const
    {
        std::vector<float> widths;
        for (const FlashPrimitive& p : m_device->m_primitives)
        {
            if (p.vertices.size() <= 4)
                continue;
            float widest = 0.0f;
            for (size_t i = 0; i + 1 < p.vertices.size(); i += 2)
            {
                const spPrimitiveVertex& a = p.vertices[i];
                const spPrimitiveVertex& b = p.vertices[i + 1];
                widest = std::max(widest, std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                                                    (a.z - b.z) * (a.z - b.z)));
            }
            widths.push_back(widest);
        }
        return widths;
    }
    std::vector<FlashPrimitive> Drawn(ovElectricLightFlash& flash)
    {
        m_device->m_primitives.clear();
        BeginRender();
        Take();
        flash.Render();
        EndRender();
        return m_device->m_primitives;
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
};

bool Same(const std::vector<FlashPrimitive>& a, const std::vector<FlashPrimitive>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].vertices.size() != b[i].vertices.size())
            return false;
        for (size_t j = 0; j < a[i].vertices.size(); ++j)
            if (a[i].vertices[j].x != b[i].vertices[j].x || a[i].vertices[j].y != b[i].vertices[j].y ||
                a[i].vertices[j].z != b[i].vertices[j].z)
                return false;
    }
    return true;
}

} // namespace electricLightFlashTest

using namespace electricLightFlashTest;

TEST_F(ovElectricLightFlashTest, TheScreenFlashesBeforeTheSecondUpdateThenArmsShowUntilTheEighth)
{
    ovElectricLightFlash flash;
    EXPECT_FALSE(flash.GetArmBlock()->GetDepthTest());
    EXPECT_FALSE(flash.GetGlowBlock()->GetDepthWrite());
    const uint32_t before = m_random.GetGenerator().GetState();
    flash.Begin(mlVector3D(0.0f, 1.0f, 2.0f));
    // The seed is the game generator's next state.
    EXPECT_EQ(flash.GetSeed(), shRandomGenerator(before).Get());
    for (int update = 0; update <= 8; ++update)
    {
        SCOPED_TRACE(update);
        if (update > 0)
            flash.Update();
        if (update == 8)
        {
            EXPECT_FALSE(flash.IsActive());
            break;
        }
        ASSERT_TRUE(flash.IsActive());
        m_device->m_primitives.clear();
        BeginRender();
        Take();
        flash.Render();
        EndRender();
        const std::vector<std::string> log = Take();
        // A rectangle over the whole display in the flash's colour.
        bool rect = false;
        for (const std::string& line : log)
        {
            float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
            unsigned colour = 0;
            if (std::sscanf(line.c_str(), "RenderRect %f %f %f %f %x", &x0, &y0, &x1, &y1, &colour) == 5)
                rect = rect || (std::fabs(x1 - x0) == 640.0f && std::fabs(y1 - y0) == 448.0f &&
                                std::fmin(x0, x1) == 0.0f && std::fmin(y0, y1) == 0.0f &&
                                colour == ovElectricLightFlash::c_flashColour);
        }
        if (update < 2)
        {
            EXPECT_TRUE(rect);
            EXPECT_TRUE(m_device->m_primitives.empty());
            continue;
        }
        EXPECT_FALSE(rect);
        // At least three arms, then the glow's two sprites of sizes 10 and 3 about the position.
        ASSERT_GE(RibbonWidths().size(), 3u);
        ASSERT_GE(m_device->m_primitives.size(), 5u);
        const FlashPrimitive& big = m_device->m_primitives[m_device->m_primitives.size() - 2];
        const FlashPrimitive& small = m_device->m_primitives.back();
        EXPECT_FLOAT_EQ(big.vertices[3].y - big.vertices[0].y, 20.0f);
        EXPECT_EQ(big.vertices[0].colour, 0x3F19B299u);
        EXPECT_FLOAT_EQ(small.vertices[3].z - small.vertices[0].z, 6.0f);
        EXPECT_EQ(small.vertices[0].colour, 0x3319B299u);
        EXPECT_FLOAT_EQ(0.5f * (small.vertices[0].y + small.vertices[3].y), 1.0f);
        // Arms in the screen plane (each pair about a point of x 0), semi-transparent white, v 0 to 1.
        for (const FlashPrimitive& arm : m_device->m_primitives)
        {
            if (arm.vertices.size() <= 4)
                continue;
            EXPECT_LE(arm.vertices.size(), 14u);
            for (size_t i = 0; i + 1 < arm.vertices.size(); i += 2)
                EXPECT_NEAR(arm.vertices[i].x + arm.vertices[i + 1].x, 0.0f, 1e-5f);
            for (const spPrimitiveVertex& v : arm.vertices)
            {
                EXPECT_EQ(v.colour, 0x7FFFFFFFu);
                EXPECT_GE(v.v, 0.0f);
                EXPECT_LE(v.v, 1.0f);
            }
        }
    }
}

TEST_F(ovElectricLightFlashTest, ArmsKeepTheirShapeBetweenUpdatesAndChangeAtEach)
{
    ovElectricLightFlash flash;
    flash.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    flash.Update();
    flash.Update();
    const std::vector<FlashPrimitive> first = Drawn(flash);
    EXPECT_TRUE(Same(first, Drawn(flash)));
    flash.Update();
    EXPECT_FALSE(Same(first, Drawn(flash)));
}

TEST_F(ovElectricLightFlashTest, AForkIsFourTenthsAsWideAsItsArmAndForksAgain)
{
    ovElectricLightFlash flash;
    // Arms of half-width 0.05, narrower than half of any segment: every pair as wide as the ribbon.
    const float width = 0.05f;
    std::set<int> seen;
    for (uint32_t seed = 0; seed < 4000 && seen.size() < 3; ++seed)
    {
        m_device->m_primitives.clear();
        BeginRender();
        shRandomGenerator generator(seed);
        flash.DrawArm(mlVector3D(0.0f, 0.0f, 0.0f), mlVector2D(0.0f, 1.0f), width, generator);
        EndRender();
        const std::vector<float> widths = RibbonWidths();
        // A fork is drawn before the arm it leaves; the arm itself last, at full width.
        ASSERT_FALSE(widths.empty());
        EXPECT_NEAR(widths.back(), 2.0f * width, 1e-5f) << seed;
        for (float w : widths)
        {
            const float generations = std::log(w / (2.0f * width)) / std::log(0.4f);
            EXPECT_NEAR(generations, std::round(generations), 1e-3f) << seed;
            seen.insert(static_cast<int>(std::lround(generations)));
        }
    }
    // Arms alone, forks and forks of forks.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(ovElectricLightFlashTest, DrawingAnArmWithoutARenderingInfoIsFatal)
{
    ovElectricLightFlash flash;
    shRandomGenerator generator(1);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            flash.DrawArm(mlVector3D(0.0f, 0.0f, 0.0f), mlVector2D(1.0f, 0.0f), 0.5f, generator);
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}
