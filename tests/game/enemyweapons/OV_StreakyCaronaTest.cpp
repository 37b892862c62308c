// The streaky corona on the recording device (camera at (-50, 0, 0) looking along +x, so the screen
// plane is spanned by +y and +z) and through the console device: streaks from the seed alone, their
// lengths and growth, the axis, the spin, the unused draws, the corona's life and colour, render state
// 6 left at 1, and the wedges' pixels round the centre.

#include "game/enemyweapons/OV_StreakyCarona.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"

#include "shell/SH_Random.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace streakyCaronaTest
{

using Primitive = ovTest::PrimitiveDevice::Primitive;

const mlVector3D c_centre(0.0f, 1.0f, 2.0f);
const mlVector3D c_noAxis(0.0f, 0.0f, 0.0f);
constexpr float c_step = 1.0f / 30.0f;
constexpr float c_halfAngle = 0.125664f;

mlVector3D Position(const spPrimitiveVertex& v)
{
    return mlVector3D(v.x, v.y, v.z);
}

// The outer corners' distance from the centre: the streak's length.
float Length(const Primitive& streak)
{
    return (Position(streak.vertices[1]) - c_centre).Magnitude();
}

// The streak's central direction in the screen plane.
mlVector3D Direction(const Primitive& streak)
{
    mlVector3D d = Position(streak.vertices[1]) + Position(streak.vertices[3]) - c_centre * 2.0f;
    d.Normalise();
    return d;
}

class ovStreakyCaronaTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_random.Seed(146);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    std::vector<Primitive> Drawn(float elapsed, float lifetime, float minimum, float maximum, float inner,
                                 float spin, int seed, const mlVector3D& axis = c_noAxis, int count = 32)
    {
        m_device->m_primitives.clear();
        BeginRender();
        ovDrawStreakyCarona(count, c_centre, 0x80FF8040u, elapsed, lifetime, minimum, maximum, c_halfAngle, inner,
                            spin, seed, axis, nullptr);
        EndRender();
        return m_device->m_primitives;
    }
    std::vector<Primitive> Drawn(ovGenericStreakyCarona& corona)
    {
        m_device->m_primitives.clear();
        BeginRender();
        corona.Render();
        EndRender();
        return m_device->m_primitives;
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

TEST_F(ovStreakyCaronaTest, TheSameSeedAndElapsedGiveTheSameWedgesEveryFrame)
{
    const std::vector<Primitive> first = Drawn(0.3f, 1.0f, 1.9f, 2.0f, 0.5f, 3.14f, 4711);
    ASSERT_EQ(first.size(), 32u);
    for (const Primitive& streak : first)
    {
        EXPECT_EQ(streak.type, spRenderPrimitive_TriangleStrip);
        ASSERT_EQ(streak.vertices.size(), 4u);
        // Inner edge at v 1, outer at v 0, u across; all in the one colour.
        const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(streak.vertices[k].u, uv[k][0]);
            EXPECT_EQ(streak.vertices[k].v, uv[k][1]);
            EXPECT_EQ(streak.vertices[k].colour, 0x80FF8040u);
            // In the screen plane through the centre.
            EXPECT_NEAR(streak.vertices[k].x, c_centre.x, 1e-5f);
        }
        // The inner edge starts at the inner radius.
        const mlVector3D inner = (Position(streak.vertices[0]) + Position(streak.vertices[2])) * 0.5f;
        EXPECT_NEAR((inner - c_centre).Magnitude(), 0.5f, 0.02f);
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        const std::vector<Primitive> again = Drawn(0.3f, 1.0f, 1.9f, 2.0f, 0.5f, 3.14f, 4711);
        ASSERT_EQ(again.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_EQ(again[i].vertices[k].y, first[i].vertices[k].y);
                EXPECT_EQ(again[i].vertices[k].z, first[i].vertices[k].z);
            }
    }
    // Another seed, other streaks; no count, nothing.
    EXPECT_NE(Drawn(0.3f, 1.0f, 1.9f, 2.0f, 0.5f, 3.14f, 4712)[0].vertices[1].y, first[0].vertices[1].y);
    EXPECT_TRUE(Drawn(0.3f, 1.0f, 1.9f, 2.0f, 0.5f, 3.14f, 4711, c_noAxis, 0).empty());
}

TEST_F(ovStreakyCaronaTest, LengthsGrowFromHalfToFullWithinTheirRange)
{
    struct Case
    {
        float elapsed, lifetime, progress;
    };
    // A life of 0 or less draws at full growth.
    const Case cases[] = {{0.0f, 2.0f, 0.0f}, {0.5f, 2.0f, 0.25f}, {2.0f, 2.0f, 1.0f}, {0.5f, 0.0f, 1.0f},
                          {0.5f, -1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        const float scale = 0.5f + 0.5f * c.progress;
        for (const Primitive& streak : Drawn(c.elapsed, c.lifetime, 0.95f * 4.0f, 4.0f, 0.25f, 1.0f, 99))
        {
            EXPECT_GE(Length(streak), 0.95f * 4.0f * scale - 1e-4f) << c.elapsed << " " << c.lifetime;
            EXPECT_LE(Length(streak), 4.0f * scale + 1e-4f) << c.elapsed << " " << c.lifetime;
        }
    }
}

TEST_F(ovStreakyCaronaTest, TheFirstStreakTakesTheFourthToSixthDrawsOfItsSeed)
{
    // Three draws skipped, then length, angle and speed.
    shRandomGenerator generator(321);
    generator.Get();
    generator.Get();
    generator.Get();
    const float r4 = static_cast<float>(generator.Get()) / 65535.0f;
    const float r5 = static_cast<float>(generator.Get()) / 65535.0f;
    const std::vector<Primitive> drawn = Drawn(0.0f, 1.0f, 1.0f, 3.0f, 0.0f, 0.0f, 321);
    EXPECT_NEAR(Length(drawn[0]), 0.5f * (1.0f + 2.0f * r4), 1e-4f);
    const mlVector3D d = Direction(drawn[0]);
    const float angle = 6.2831853f * r5;
    EXPECT_NEAR(d.y, std::cos(angle), 2e-3f);
    EXPECT_NEAR(d.z, std::sin(angle), 2e-3f);
}

TEST_F(ovStreakyCaronaTest, AnAxisHalvesTheStreaksAcrossIt)
{
    // The axis along the screen's y: each streak keeps 0.5 + 0.5 |cos| of its length.
    const std::vector<Primitive> plain = Drawn(1.0f, 1.0f, 2.0f, 2.0f, 0.0f, 0.0f, 7);
    const std::vector<Primitive> stretched = Drawn(1.0f, 1.0f, 2.0f, 2.0f, 0.0f, 0.0f, 7, mlVector3D(0, 1, 0));
    ASSERT_EQ(plain.size(), stretched.size());
    for (size_t i = 0; i < plain.size(); ++i)
    {
        const mlVector3D d = Direction(plain[i]);
        EXPECT_NEAR(Length(stretched[i]), Length(plain[i]) * (0.5f + 0.5f * std::fabs(d.y)), 2e-3f) << i;
    }
}

TEST_F(ovStreakyCaronaTest, WithoutSpinNoStreakTurnsWithSpinEachTurnsAtItsOwnSpeed)
{
    const std::vector<Primitive> start = Drawn(0.0f, 10.0f, 2.0f, 2.0f, 0.0f, 0.0f, 55);
    const std::vector<Primitive> later = Drawn(3.0f, 10.0f, 2.0f, 2.0f, 0.0f, 0.0f, 55);
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_NEAR(Direction(start[i]) * Direction(later[i]), 1.0f, 1e-4f) << i;
    // With spin 1 a streak turns at most 0.1 radian in 0.1 s, and not all alike.
    const std::vector<Primitive> turned = Drawn(0.1f, 10.0f, 2.0f, 2.0f, 0.0f, 1.0f, 55);
    const std::vector<Primitive> still = Drawn(0.0f, 10.0f, 2.0f, 2.0f, 0.0f, 1.0f, 55);
    float least = 1.0f;
    for (size_t i = 0; i < still.size(); ++i)
    {
        const float c = Direction(still[i]) * Direction(turned[i]);
        EXPECT_GE(c, std::cos(0.1f) - 1e-3f) << i;
        least = std::fmin(least, c);
    }
    EXPECT_LT(least, 0.9999f);
}

TEST_F(ovStreakyCaronaTest, DrawingLeavesTextureClampingOn)
{
    m_device->SetRenderState(spRenderState_TextureClampMode, 0);
    Drawn(0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1, c_noAxis, 0);
    EXPECT_EQ(m_device->GetRenderState(spRenderState_TextureClampMode), 1);
}

TEST_F(ovStreakyCaronaTest, TheCoronaRunsItsValuesOverItsLifeAndEndsTheUpdateAfterIt)
{
    ovGenericStreakyCarona corona;
    EXPECT_FALSE(corona.IsActive());
    // Four steps of life, summed as the updates sum them.
    float lifetime = 0.0f;
    for (int i = 0; i < 4; ++i)
        lifetime += c_step;
    shRandomGenerator expected(146);
    corona.Begin(c_centre, spColor(1.0f, 0.5f, 0.0f, 1.0f), spColor(0.0f, 0.5f, 1.0f, 0.0f), lifetime, 4.0f, 8.0f,
                 0.0f, 0.0f, c_noAxis, 0.0f);
    EXPECT_EQ(corona.GetSeed(), expected.Get());
    std::vector<Primitive> drawn = Drawn(corona);
    ASSERT_EQ(drawn.size(), 32u);
    EXPECT_EQ(drawn[0].vertices[0].colour, 0xFFFF7F00u);
    for (const Primitive& streak : drawn)
    {
        EXPECT_GE(Length(streak), 0.5f * 0.95f * 4.0f - 1e-4f);
        EXPECT_LE(Length(streak), 0.5f * 4.0f + 1e-4f);
    }
    for (int i = 0; i < 4; ++i)
    {
        corona.Update();
        EXPECT_TRUE(corona.IsActive()) << i;
    }
    // At the end of its life: end colour, full length of the end radius.
    drawn = Drawn(corona);
    EXPECT_EQ(drawn[0].vertices[0].colour, 0x00007FFFu);
    for (const Primitive& streak : drawn)
        EXPECT_GE(Length(streak), 0.95f * 8.0f - 1e-3f);
    corona.Update();
    EXPECT_FALSE(corona.IsActive());

    // A life of 0 draws its end and ends at its first update.
    corona.Begin(c_centre, spColor(1.0f, 1.0f, 1.0f, 1.0f), spColor(0.0f, 0.0f, 0.0f, 0.5f), 0.0f, 1.0f, 2.0f, 0.0f,
                 0.0f, c_noAxis, 1.0f);
    drawn = Drawn(corona);
    EXPECT_EQ(drawn[0].vertices[0].colour, 0x7F000000u);
    EXPECT_GE(Length(drawn[0]), 0.95f * 2.0f - 1e-3f);
    corona.Update();
    EXPECT_FALSE(corona.IsActive());
}

class ovStreakyCaronaPictureTest : public ovTest::ScenePictureFixture
{
};

TEST_F(ovStreakyCaronaPictureTest, TheWedgesLieRoundTheProjectedCentre)
{
    m_camera->SetPosition(mlVector3D(-20.0f, 0.0f, 0.0f));
    const mlVector3D centre(0.0f, 0.0f, 0.0f);
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            ovDrawStreakyCarona(32, centre, 0xFFFFFFFFu, 1.0f, 1.0f, 4.75f, 5.0f, c_halfAngle, 1.5f, 0.0f, 8, c_noAxis,
                                nullptr);
        });
    // Dark at the centre (the streaks start 1.5 out) and beyond their ends; lit in every quarter
    // between 2 and 4.5 out.
    EXPECT_EQ(At(*picture, centre) & 0xFFu, 0u);
    int litQuarters = 0;
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        bool lit = false;
        for (int a = 0; a < 16 && !lit; ++a)
        {
            const float angle = 1.5707964f * (static_cast<float>(quarter) + static_cast<float>(a) / 16.0f);
            const mlVector3D direction(0.0f, std::cos(angle), std::sin(angle));
            for (float r = 2.0f; r <= 4.5f && !lit; r += 0.25f)
                lit = (At(*picture, centre + direction * r) & 0xFFu) > 0x40u;
            EXPECT_EQ(At(*picture, centre + direction * 6.0f) & 0xFFu, 0u);
        }
        litQuarters += lit ? 1 : 0;
    }
    EXPECT_EQ(litQuarters, 4);
}

} // namespace streakyCaronaTest
