// The queen's carpet fire and the portal's ring drawn by the world-space group through a scene display,
// the console device and the GS model: the fire spreading along its line (up to its middle at 0.25 s,
// its whole length at 0.6 s), and a portal's ring lying flat over the floor, or standing as a circle.

#include "game/particles/behaviours/OV_PortalRingBehaviour.h"
#include "game/particles/behaviours/OV_QueenCarpetFireBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"
#include "tests/game/support/OV_FlatGround.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

class ovBossFireAndPortalDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        static const ovEmitterStemDistribution c_table[] = {{50, 2, ovParticleEmitterType_Standard, nullptr}};
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 1);
    }

    ovParticleEmitterStem& Stem(const ovParticleEmitterBehaviour& behaviour)
    {
        ovParticleEmitterStem* stem = m_stems->FindStem(behaviour.Request());
        EXPECT_NE(stem, nullptr);
        return *stem;
    }
    // Lit pixels in the columns from x0 to x1 (screen).
    static int LitColumns(const gsPicture& picture, int x0, int x1)
    {
        int lit = 0;
        for (int y = 0; y < 448; ++y)
            for (int x = std::max(0, x0); x <= std::min(639, x1); ++x)
                lit += (picture.At(x, y) & 0xFFFFFFu) != 0u ? 1 : 0;
        return lit;
    }
    struct Box
    {
        int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1, count = 0;
    };
    static Box Lit(const gsPicture& picture)
    {
        Box box;
        for (int y = 0; y < 448; ++y)
            for (int x = 0; x < 640; ++x)
                if ((picture.At(x, y) & 0xFFFFFFu) != 0u)
                {
                    box.x0 = std::min(box.x0, x);
                    box.y0 = std::min(box.y0, y);
                    box.x1 = std::max(box.x1, x);
                    box.y1 = std::max(box.y1, y);
                    ++box.count;
                }
        return box;
    }
};

} // namespace

TEST_F(ovBossFireAndPortalDrawingTest, TheCarpetFireSpreadsAlongItsLineInHalfASecond)
{
    // Far enough back to see a line of 16 along y on the ground below the view.
    m_camera->SetPosition(mlVector3D(-20.0f, 0.0f, 0.0f));
    const mlVector3D start(0.0f, -8.0f, -2.0f);
    const mlVector3D end(0.0f, 8.0f, -2.0f);
    ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2 fire;
    fire.Begin(Stem(fire), start, end, 3.0f, 1.3f);
    float startX = 0.0f, endX = 0.0f, middleX = 0.0f, y = 0.0f;
    ASSERT_TRUE(Screen(start, startX, y));
    ASSERT_TRUE(Screen(end, endX, y));
    ASSERT_TRUE(Screen((start + end) * 0.5f, middleX, y));
    // The screen columns of the line's quarters, from its start to its end.
    const float quarter = 0.25f * (endX - startX);
    auto lit = [&](const gsPicture& picture, float from, float to)
    {
        const float a = startX + from * quarter;
        const float b = startX + to * quarter;
        return LitColumns(picture, static_cast<int>(std::min(a, b)), static_cast<int>(std::max(a, b)));
    };
    // 0.25 s: burning over the first half; the last quarter still dark (the scatter and the flames'
    // size reach a little past the middle).
    for (int step = 0; step < 8; ++step)
        spxEffectManager::Update(c_step);
    auto early = Draw();
    EXPECT_GT(lit(*early, 0.0f, 1.0f), 0);
    EXPECT_GT(lit(*early, 1.0f, 2.0f), 0);
    EXPECT_EQ(lit(*early, 3.0f, 4.0f), 0);
    // 0.6 s: along the whole line.
    for (int step = 8; step < 18; ++step)
        spxEffectManager::Update(c_step);
    auto late = Draw();
    EXPECT_GT(lit(*late, 3.0f, 4.0f), 0);
    EXPECT_GT(lit(*late, 0.0f, 1.0f), 0);
    fire.End();
}

TEST_F(ovBossFireAndPortalDrawingTest, APortalsRingLiesFlatOverTheFloorOrStandsAsACircle)
{
    ovTest::GroundScene ground(-1.0f);
    auto* up = new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("floor"));
    up->m_height = -1.0f;
    plCollisionScene::RegisterDatabase(up);
    const mlVector3D centre(0.0f, 0.0f, -0.4f);
    const struct
    {
        const char* name;
        mlVector3D normal;
        bool flat;
    } rows[] = {{"horizontal", mlVector3D(0.0f, 0.0f, 1.0f), true}, {"vertical", mlVector3D(1.0f, 0.0f, 0.0f), false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_random.Seed(77);
        ovParticleEmitterBehaviour_PortalTeleportInRing ring;
        ring.Begin(Stem(ring), centre, row.normal, true);
        EXPECT_EQ(ring.m_groundPlane.w, -1.0f);
        ring.GetStem()->SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
        for (int step = 0; step < 9; ++step)
            spxEffectManager::Update(c_step);
        auto picture = Draw();
        const Box box = Lit(*picture);
        ASSERT_GT(box.count, 0);
        const int width = box.x1 - box.x0 + 1;
        const int height = box.y1 - box.y0 + 1;
        if (row.flat)
        {
            EXPECT_GT(width, 2 * height);
        }
        else
        {
            EXPECT_LT(width, 2 * height);
        }
        // Nothing has fallen through the floor.
        const ovParticleEmitterStem& stem = *ring.GetStem();
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
            if (stem.GetParticleArray()[i].m_age < 1.0f)
            {
                EXPECT_GE(stem.GetParticleArray()[i].m_position.z, -1.0f - 1e-3f) << i;
            }
        ring.End();
    }
}
