// The Zazadi fight's effects drawn by the world-space group through a scene display, the console device
// and the GS model: the Lil Zazadi ring burst in the plane of the game camera's screen, the electricity
// impact's flat glow rings growing in place, and the electricity trail's streaks following their
// particles' velocities.

#include "game/particles/behaviours/OV_LilZazadiExplosionBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"
#include "tests/game/support/OV_OneViewGame.h"

#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>

namespace
{

class ovZazadiEffectsDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        static const ovEmitterStemDistribution c_table[] = {{250, 2, ovParticleEmitterType_Standard, nullptr},
                                                            {25, 1, ovParticleEmitterType_Fixed2, nullptr}};
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 2);
    }

    ovParticleEmitterStem& Stem(const ovParticleEmitterBehaviour& behaviour)
    {
        ovParticleEmitterStem* stem = m_stems->FindStem(behaviour.Request());
        EXPECT_NE(stem, nullptr);
        return *stem;
    }
    // Lit pixels among those a circle of world points about the centre, in the plane of the two unit
    // axes, projects to.
    int LitOnCircle(const gsPicture& picture, const mlVector3D& centre, const mlVector3D& a, const mlVector3D& b,
                    float radius, int points) const
    {
        int lit = 0;
        for (int k = 0; k < points; ++k)
        {
            const float angle = c_mlTwoPi * static_cast<float>(k) / static_cast<float>(points);
            lit += At(picture, centre + a * (radius * std::cos(angle)) + b * (radius * std::sin(angle))) != 0u ? 1 : 0;
        }
        return lit;
    }
    // The lit pixels' bounding box (x0, y0, x1, y1) and count; the count 0 for none.
    struct Box
    {
        int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1, count = 0;
        int Width() const { return count > 0 ? x1 - x0 + 1 : 0; }
        int Height() const { return count > 0 ? y1 - y0 + 1 : 0; }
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

TEST_F(ovZazadiEffectsDrawingTest, TheLilZazadiRingBurstsInTheGameCamerasScreenPlane)
{
    // The view and the game's first view both look along +y from 4 units back: their screen's plane
    // is x, z, across which a ring in the world's y, z would show as a line.
    const mlQuaternion turn(mlAxis_Z, 0.5f * c_mlPi);
    m_camera->SetPosition(mlVector3D(0.0f, -4.0f, 0.0f));
    m_camera->SetOrientation(turn);
    ovTest::OneViewGame game;
    game.Camera().SetOrientation(turn);

    const mlVector3D centre(0.0f, 0.0f, 0.0f);
    ovParticleEmitterBehaviour_LilZazadiExplosion2Ring ring;
    ring.Begin(Stem(ring), centre);
    // 0.6 s: release stopped at 0.25 s, every particle well out from the centre.
    for (int step = 0; step < 18; ++step)
        spxEffectManager::Update(c_step);
    auto picture = Draw();
    const mlVector3D screenA(1.0f, 0.0f, 0.0f);
    const mlVector3D screenB(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(At(*picture, centre), 0u);
    EXPECT_EQ(LitOnCircle(*picture, centre, screenA, screenB, 0.12f, 16), 0);
    EXPECT_GE(LitOnCircle(*picture, centre, screenA, screenB, 0.8f, 16), 14);
    EXPECT_EQ(LitOnCircle(*picture, centre, screenA, screenB, 2.5f, 32), 0);
    // Blue over red: the ring's colour.
    const uint32_t rgb = At(*picture, centre + screenA * 0.8f);
    EXPECT_GT(rgb >> 16 & 0xFFu, rgb & 0xFFu);
    ring.End();
}

TEST_F(ovZazadiEffectsDrawingTest, TheElectricityImpactsGlowRingsLieFlatAndGrowInPlace)
{
    const mlVector3D hit(0.0f, 0.0f, 0.0f);
    ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2 rings;
    ovParticleEmitterStem& stem = Stem(rings);
    rings.Begin(stem, hit);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    spxEffectManager::Update(c_step);
    const int index = Youngest(stem);
    ASSERT_GE(index, 0);
    KeepOnly(stem, index);
    stem.EnableRelease(false);
    // Facing the camera (along x): a flat square about the hit.
    stem.GetParticleArray()[index].m_velocity = mlVector3DPacked(mlVector3D(1.0f, 0.0f, 0.0f));
    stem.SetParameter(1, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    spxEffectManager::Update(c_step);
    const Box early = Lit(*Draw());
    for (int step = 0; step < 6; ++step)
        spxEffectManager::Update(c_step);
    const Box late = Lit(*Draw());
    ASSERT_GT(early.count, 0);
    EXPECT_GT(late.Width(), early.Width() + 10);
    EXPECT_GT(late.count, 2 * early.count);
    // Still where it was released: both squares about the hit's pixel.
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(Screen(hit, x, y));
    for (const Box& box : {early, late})
    {
        EXPECT_NEAR(0.5f * static_cast<float>(box.x0 + box.x1), x, 2.0f);
        EXPECT_NEAR(0.5f * static_cast<float>(box.y0 + box.y1), y, 2.0f);
        EXPECT_NEAR(box.Width(), box.Height(), 0.1 * box.Width());
    }
    // Turned edge-on (facing up), the ring shows as a thin line.
    stem.GetParticleArray()[index].m_velocity = mlVector3DPacked(mlVector3D(0.0f, 0.0f, 1.0f));
    const Box edge = Lit(*Draw());
    EXPECT_LE(edge.Height(), 3);
    rings.End();
}

TEST_F(ovZazadiEffectsDrawingTest, TheTrailsStreaksFollowTheirVelocityAndAResterIsAPoint)
{
    ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3 trail;
    ovParticleEmitterStem& stem = Stem(trail);
    trail.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    spxEffectManager::Update(c_step);
    const int index = Youngest(stem);
    ASSERT_GE(index, 0);
    KeepOnly(stem, index);
    stem.EnableRelease(false);
    auto& particle = stem.GetParticleArray()[index];
    particle.m_position = mlVector3DPacked(mlVector3D(0.0f, 0.0f, 0.0f));
    particle.m_age = 0.0f;
    const struct
    {
        const char* name;
        mlVector3D velocity;
    } rows[] = {{"across", mlVector3D(0.0f, 30.0f, 0.0f)}, {"up", mlVector3D(0.0f, 0.0f, 30.0f)},
                {"at rest", mlVector3D(0.0f, 0.0f, 0.0f)}};
    Box boxes[3];
    for (int i = 0; i < 3; ++i)
    {
        particle.m_velocity = mlVector3DPacked(rows[i].velocity);
        boxes[i] = Lit(*Draw());
        ASSERT_GT(boxes[i].count, 0) << rows[i].name;
    }
    // A streak of 1 unit (30 a second over a step) along the velocity: long across, or long up.
    EXPECT_GT(boxes[0].Width(), 2 * boxes[0].Height());
    EXPECT_GT(boxes[1].Height(), 2 * boxes[1].Width());
    // At rest it shrinks to the particle's own size.
    EXPECT_LT(boxes[2].Width(), boxes[0].Width() / 2);
    EXPECT_LT(boxes[2].Height(), boxes[1].Height() / 2);
    trail.End();
}
