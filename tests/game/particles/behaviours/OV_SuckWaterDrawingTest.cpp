// An energy suck and a water jet drawn through the console device: the suck's glows brighten as they
// close on the target, where they gather while the source is left dark; the jet's balls lit where
// they project along their arc and nothing far off it.

#include "game/particles/behaviours/OV_EnergySuckBehaviours.h"
#include "game/particles/behaviours/OV_SpillWaterBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"

#include "shell/SH_GameConfig.h"

namespace
{

using Particle = spxParticleEmitterBase::ParticleBase;

class ovSuckWaterDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        static const ovEmitterStemDistribution c_table[] = {{200, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 1);
    }
    // Whether the point projects inside the picture, clear of its edges.
    bool OnScreen(const gsPicture& picture, const mlVector3D& world) const
    {
        float x = 0.0f, y = 0.0f;
        return Screen(world, x, y) && x >= 4.0f && y >= 4.0f && x < static_cast<float>(picture.width) - 4.0f &&
               y < static_cast<float>(picture.height) - 4.0f;
    }
    // Summed red, green and blue of the pixels within two of where the point projects.
    uint32_t Around(const gsPicture& picture, const mlVector3D& world) const
    {
        float x = 0.0f, y = 0.0f;
        if (!Screen(world, x, y))
            return 0u;
        uint32_t sum = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                    continue;
                const uint32_t pixel = picture.At(px, py);
                sum += (pixel & 255u) + (pixel >> 8 & 255u) + (pixel >> 16 & 255u);
            }
        return sum;
    }
};

} // namespace

TEST_F(ovSuckWaterDrawingTest, TheSucksGlowsBrightenAsTheyCloseOnTheTarget)
{
    ovParticleEmitterBehaviour_EnergySuck suck;
    ovParticleEmitterStem* stem = m_stems->FindStem(suck.Request());
    ASSERT_NE(stem, nullptr);
    const mlVector3D source(0.0f, 0.0f, 1.5f), target(0.0f, 0.0f, -1.0f);
    suck.Begin(*stem, source, target);
    for (int step = 0; step < 12; ++step)
        stem->Update();
    auto picture = Draw();
    // Every glow past half its way is lit where it projects.
    int late = 0, lit = 0;
    for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
    {
        const Particle& p = stem->GetParticleArray()[i];
        if (p.m_age < 0.5f || p.m_age >= 1.0f || !OnScreen(*picture, mlVector3D(p.m_position)))
            continue;
        ++late;
        lit += At(*picture, mlVector3D(p.m_position)) != 0u ? 1 : 0;
    }
    EXPECT_GT(late, 5);
    EXPECT_EQ(lit, late);
    // The newest glow alone, now and nine updates on: nearer the target and brighter.
    const int kept = Youngest(*stem);
    ASSERT_GE(kept, 0);
    uint32_t brightness[2] = {};
    float distance[2] = {};
    for (int draw = 0; draw < 2; ++draw)
    {
        if (draw == 1)
            for (int step = 0; step < 9; ++step)
                stem->Update();
        const Particle saved = stem->GetParticleArray()[kept];
        KeepOnly(*stem, kept);
        picture = Draw();
        brightness[draw] = Around(*picture, mlVector3D(saved.m_position));
        distance[draw] = (mlVector3D(saved.m_position) - target).Magnitude();
    }
    EXPECT_LT(distance[1], 0.5f * distance[0]);
    EXPECT_GT(brightness[1], brightness[0] + 100u);
    // Release over, the last glows land: only the target is lit.
    suck.Begin(*stem, source, target);
    for (int step = 0; step < 28; ++step)
        stem->Update();
    ASSERT_FALSE(stem->IsReleaseEnabled());
    int alive = 0;
    for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
        alive += stem->GetParticleArray()[i].m_age < 1.0f ? 1 : 0;
    ASSERT_GT(alive, 0);
    picture = Draw();
    EXPECT_GT(Around(*picture, target), 0u);
    EXPECT_EQ(Around(*picture, source), 0u);
    suck.End();
}

TEST_F(ovSuckWaterDrawingTest, TheJetsBallsAreDrawnAlongTheirArc)
{
    // The jet's loop needs the players and the sounds' classes, not a sound list.
    const shGameConfig config;
    ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
    ovSoundList::SetSoundIDNames();
    ovSoundZoneManager::Startup();
    ovLoopingSoundPlayer::Startup();
    {
        ovParticleEmitterBehaviour_WaterJet jet;
        ovParticleEmitterStem* stem = m_stems->FindStem(jet.Request());
        ASSERT_NE(stem, nullptr);
        jet.Begin(*stem, mlVector3D(0.0f, -1.5f, -1.0f), mlVector3D(0.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, -9.8f));
        for (int step = 0; step < 20; ++step)
            stem->Update();
        auto picture = Draw();
        int live = 0, lit = 0;
        float highest = -10.0f;
        for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
        {
            const Particle& p = stem->GetParticleArray()[i];
            // Balls fade to nothing as their life ends.
            if (p.m_age >= 0.9f || !OnScreen(*picture, mlVector3D(p.m_position)))
                continue;
            ++live;
            lit += At(*picture, mlVector3D(p.m_position)) != 0u ? 1 : 0;
            highest = p.m_position.z > highest ? p.m_position.z : highest;
        }
        EXPECT_GT(live, 40);
        EXPECT_EQ(lit, live);
        // Up over the start and falling again; nothing far above the arc or behind the hydrant.
        EXPECT_GT(highest, -0.5f);
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 2.0f)), 0u);
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, -2.8f, 1.0f)), 0u);
        jet.End();
    }
    ovLoopingSoundPlayer::Shutdown();
    ovSoundZoneManager::Shutdown();
    ovSoundList::DestroyAllSoundProperties();
}
