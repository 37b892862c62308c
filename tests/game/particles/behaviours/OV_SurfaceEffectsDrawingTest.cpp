// Surface-point effects drawn by the world-space group through the console device and the GS model,
// the camera at (-3, 0, 0) looking along +x at a test creature whose tool-made set lies on a 2 x 2
// square across the view: a geyser's strands at their points in their pad colours, and a burn-in's
// glowing front part-way over the set with the points it has not reached still dark.

#include "game/particles/OV_EffectsManager.h"
#include "game/particles/behaviours/OV_SurfaceBurnInBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/game/support/OV_SurfacePoints.h"

#include "game/core/OV_Game.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Scene.h"

#include "shell/SH_Random.h"

#include <memory>
#include <vector>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

class ovSurfaceEffectsDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    static constexpr float c_step = 1.0f / 30.0f;

    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        spxEffectManager::Startup();
        m_camera->SetPosition(mlVector3D(-3.0f, 0.0f, 0.0f));
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        m_random.Seed(55);
        m_group = new ovWorldSpaceEffectGroup;
        m_group->SetParent(m_scene);
        m_group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 100));
        static const ovEmitterStemDistribution c_table[] = {{38, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {250, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 2);
        spxEffectBase::s_isRootLevel = true;
        m_body = new spSceneNode;
        m_body->SetName("Riduri");
        m_body->SetParent(m_scene);
    }
    void TearDown() override
    {
        m_stems.reset();
        spxEffectManager::Startup();
        ScenePictureFixture::TearDown();
    }

    // n points on the square x = 0, y and z from -1 to 1.
    void MakeSet(int32_t n)
    {
        m_points.StartMade({{"Riduri", "", "v 0 -1 -1\nv 0 1 -1\nv 0 1 1\nv 0 -1 1\nf 1 2 3 4\n", n, true, nullptr}});
    }
    // Red, green and blue of a packed colour as the picture holds them (red lowest).
    static uint32_t AsPixel(uint32_t packed)
    {
        return ((packed >> 16) & 0xFFu) | (packed & 0xFF00u) | ((packed & 0xFFu) << 16);
    }
    static bool Near(uint32_t a, uint32_t b, int tolerance)
    {
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
            if (d > tolerance || d < -tolerance)
                return false;
        }
        return true;
    }
    // Whether no live particle of the stem but the index lies within the distance of the point.
    static bool Alone(const ovParticleEmitterStem& stem, int index, const mlVector3D& point, float distance)
    {
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        {
            const Particle& p = stem.GetParticleArray()[i];
            if (i != index && p.m_age < 1.0f && (mlVector3D(p.m_position) - point).Magnitude() < distance)
                return false;
        }
        return true;
    }

    shRandom m_random;
    ovWorldSpaceEffectGroup* m_group = nullptr;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    ovTest::SurfacePoints m_points;
    spSceneNode* m_body = nullptr;
};

} // namespace

TEST_F(ovSurfaceEffectsDrawingTest, AGeysersStrandsShowAtTheirPointsInTheirPadColours)
{
    MakeSet(48);
    ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne geyser;
    ovParticleEmitterStem* stem = m_stems->FindStem(geyser.Request());
    ASSERT_NE(stem, nullptr);
    geyser.Begin(*stem, ovTest::SurfacePoints::c_object, *m_body, spColor(0.2f, 1.0f, 0.6f, 1.0f), mlVector3DZero, 9);
    auto picture = Draw([] {});
    int checked = 0;
    for (int i = 0; i < 12; ++i)
    {
        const Particle& p = stem->GetParticleArray()[i];
        const mlVector3D at(p.m_position);
        if (!Alone(*stem, i, at, 0.3f))
            continue;
        const uint32_t pixel = At(*picture, at);
        EXPECT_TRUE(Near(pixel, AsPixel(p.m_user), 6)) << i << " " << std::hex << pixel << " " << p.m_user;
        ++checked;
    }
    EXPECT_GE(checked, 3);
    // Off the square nothing is drawn.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 1.6f)), 0u);
    geyser.End();
}

TEST_F(ovSurfaceEffectsDrawingTest, ABurnInsFrontGlowsPartWayOverTheSetAndTheRestStaysDark)
{
    MakeSet(200);
    ovParticleEmitterBehaviour_SurfaceLiquidBurnIn burnIn;
    ovParticleEmitterStem* stem = m_stems->FindStem(burnIn.Request());
    ASSERT_NE(stem, nullptr);
    burnIn.Begin(*stem, ovTest::SurfacePoints::c_object, *m_body, 9);
    for (int i = 0; i < 3; ++i)
        stem->Update();
    ASSERT_EQ(burnIn.m_releasedCount, 33);
    auto picture = Draw([] {});
    int lit = 0;
    for (int i = 0; i < 33; ++i)
    {
        const uint32_t pixel = At(*picture, mlVector3D(stem->GetParticleArray()[i].m_position));
        const uint32_t red = pixel & 0xFFu, green = (pixel >> 8) & 0xFFu, blue = pixel >> 16;
        lit += red > 0x40 && red >= green && green >= blue ? 1 : 0;
    }
    EXPECT_EQ(lit, 33);
    // Points past the front (every second one up to 64 was reached) are dark where no glow lies near.
    const ovSurfacePositionData& data =
        m_points.Manager().GetParticleSet(ovTest::SurfacePoints::c_object).GetSurfaceElement(0).GetSurfaceParticleData(0);
    int dark = 0;
    for (size_t i = 120; i < 200; ++i)
    {
        if (!Alone(*stem, -1, data.m_positions[i], 0.2f))
            continue;
        EXPECT_EQ(At(*picture, data.m_positions[i]), 0u) << i;
        ++dark;
    }
    EXPECT_GE(dark, 5);
    burnIn.End();
}
