// The tyre fire's three stems and a flame-jet hugger drawn by the world-space group through a scene
// display, the console device and the GS model, checked by the pixels their flames and smoke project to.

#include "game/particles/behaviours/OV_FlameJetHuggerBehaviours.h"
#include "game/particles/behaviours/OV_TyreFireBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

#include <algorithm>

namespace
{

class ovFireBehavioursDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        // Stems the fires ask for, in the world-space group; a camera further back.
        m_stems.reset();
        static const ovEmitterStemDistribution c_table[] = {{50, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {90, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {100, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {120, 1, ovParticleEmitterType_Gemini, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 4);
        m_camera->SetPosition(mlVector3D(-14.0f, 0.0f, 0.0f));
    }

    static int Red(uint32_t rgb) { return static_cast<int>(rgb & 0xFFu); }
    static int Green(uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFFu); }
    static int Blue(uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFFu); }
    // The brightest pixel (by red, green and blue summed) within a few pixels of a world point.
    uint32_t Around(const gsPicture& picture, const mlVector3D& world, int reach = 3) const
    {
        float x = 0.0f, y = 0.0f;
        if (!Screen(world, x, y))
            return 0u;
        uint32_t best = 0u;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const uint32_t rgb = picture.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy) & 0xFFFFFFu;
                if (Red(rgb) + Green(rgb) + Blue(rgb) > Red(best) + Green(best) + Blue(best))
                    best = rgb;
            }
        return best;
    }
    // Pixels of flame colour (red above 150 and 60 above blue) within the reach of a world point.
    int Flames(const gsPicture& picture, const mlVector3D& world, int reach) const
    {
        float x = 0.0f, y = 0.0f;
        if (!Screen(world, x, y))
            return 0;
        int n = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const uint32_t rgb = picture.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy) & 0xFFFFFFu;
                n += Red(rgb) > 150 && Red(rgb) > Blue(rgb) + 60 ? 1 : 0;
            }
        return n;
    }
};

} // namespace

TEST_F(ovFireBehavioursDrawingTest, TheTyreFireBurnsWithFlamesAtItsFootAndSmokeAbove)
{
    const mlVector3D at(0.0f, 0.0f, -3.0f);
    ovParticleEmitterBehaviour_TyreFire fire;
    ovParticleEmitterBehaviour_TyreFireSmokeBase base;
    ovParticleEmitterBehaviour_TyreFireSmoke smoke;
    ovParticleEmitterStem* fireStem = m_stems->FindStem(fire.Request());
    ovParticleEmitterStem* baseStem = m_stems->FindStem(base.Request());
    ovParticleEmitterStem* smokeStem = m_stems->FindStem(smoke.Request());
    ASSERT_NE(fireStem, nullptr);
    ASSERT_NE(baseStem, nullptr);
    ASSERT_NE(smokeStem, nullptr);
    fire.Begin(*fireStem, at, 120.0f);
    base.Begin(*baseStem, at + mlVector3D(0.0f, 0.0f, 1.0f), 120.0f);
    smoke.Begin(*smokeStem, at + mlVector3D(0.0f, 0.0f, 3.0f), 120.0f);
    for (int step = 0; step < 60; ++step)
        spxEffectManager::Update(c_step);
    auto picture = Draw();
    // Flames at the foot: white where they crowd, orange to yellow (red well above blue) around.
    const uint32_t foot = Around(*picture, at + mlVector3D(0.0f, 0.0f, 0.5f));
    EXPECT_EQ(Red(foot), 255) << std::hex << foot;
    EXPECT_GE(Flames(*picture, at + mlVector3D(0.0f, 0.0f, 0.5f), 25), 20);
    // The column above: the smoke's blue-grey, blue well above red.
    const uint32_t column = Around(*picture, at + mlVector3D(0.0f, 0.0f, 9.0f));
    EXPECT_GT(Blue(column), 60) << std::hex << column;
    EXPECT_GE(Blue(column), Red(column) + 20) << std::hex << column;
    EXPECT_EQ(Flames(*picture, at + mlVector3D(0.0f, 0.0f, 9.0f), 10), 0);
    // Beside the fire, far from any particle, nothing.
    EXPECT_EQ(Around(*picture, at + mlVector3D(0.0f, 9.0f, 0.0f), 0), 0u);
    fire.End();
    base.End();
    smoke.End();
}

TEST_F(ovFireBehavioursDrawingTest, AHuggerBurnsAlongItsFlameSegment)
{
    ovFlameBreathProjectile::Particle flame;
    ovFlameBreathProjectile::Particle next;
    flame.m_position = mlVector3D(0.0f, -3.0f, 0.0f);
    next.m_position = mlVector3D(0.0f, 3.0f, 0.0f);
    ovParticleEmitterBehaviour_FlameJetHugger hugger;
    ovParticleEmitterStem* stem = m_stems->FindStem(hugger.Request());
    ASSERT_NE(stem, nullptr);
    hugger.Begin(*stem, &flame, &next, 0.0f, 1.0f, 1.0f);
    for (int step = 0; step < 10; ++step)
        spxEffectManager::Update(c_step);
    auto picture = Draw();
    int lit = 0;
    for (float y = -2.5f; y <= 2.5f; y += 0.5f)
    {
        const uint32_t rgb = Around(*picture, mlVector3D(0.0f, y, 0.3f));
        // The hugger's red and green, blue fading with age.
        if (Red(rgb) > 40 && Red(rgb) >= Blue(rgb))
            ++lit;
    }
    EXPECT_GE(lit, 9);
    // Nothing past the ends of the segment.
    EXPECT_EQ(Around(*picture, mlVector3D(0.0f, 6.0f, 0.0f), 0), 0u);
    EXPECT_EQ(Around(*picture, mlVector3D(0.0f, -6.0f, 0.0f), 0), 0u);
    hugger.End();
}
