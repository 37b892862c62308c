// The mutant boss's spit drawn by the world-space group through a scene display, the console device and
// the GS model: the orb's shell round its projected centre, then the spit in flight with its trails
// behind it and nothing ahead; the fire column thinner at the foot a second on than at its start.

#include "game/particles/behaviours/OV_FireTowerBehaviours.h"
#include "game/particles/behaviours/OV_GloopySpitBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

#include <cmath>

namespace
{

class ovMutantEffectsDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        // The trails' stems first, so the orb draws over them.
        static const ovEmitterStemDistribution c_table[] = {{500, 3, ovParticleEmitterType_Standard, nullptr},
                                                            {100, 1, ovParticleEmitterType_Fixed2, nullptr}};
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 2);
    }

    ovParticleEmitterStem& Stem(const ovParticleEmitterBehaviour& behaviour)
    {
        ovParticleEmitterStem* stem = m_stems->FindStem(behaviour.Request());
        EXPECT_NE(stem, nullptr);
        return *stem;
    }
    // Lit pixels in the screen rectangle of a world box in the plane x = 0 (y and z its corners).
    int LitIn(const gsPicture& picture, float y0, float z0, float y1, float z1) const
    {
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        if (!Screen(mlVector3D(0.0f, y0, z0), ax, ay) || !Screen(mlVector3D(0.0f, y1, z1), bx, by))
            return -1;
        int lit = 0;
        for (int y = static_cast<int>(std::min(ay, by)); y <= static_cast<int>(std::max(ay, by)); ++y)
            for (int x = static_cast<int>(std::min(ax, bx)); x <= static_cast<int>(std::max(ax, bx)); ++x)
                lit += (picture.At(x, y) & 0xFFFFFFu) != 0u ? 1 : 0;
        return lit;
    }
    // Lit pixels among those a circle of world points about the centre (in the plane x = centre.x)
    // projects to, and the number of points.
    int LitOnCircle(const gsPicture& picture, const mlVector3D& centre, float radius, int points) const
    {
        int lit = 0;
        for (int k = 0; k < points; ++k)
        {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(points);
            lit += At(picture, centre + mlVector3D(0.0f, radius * std::cos(a), radius * std::sin(a))) != 0u
                       ? 1
                       : 0;
        }
        return lit;
    }
    static int Red(uint32_t rgb) { return static_cast<int>(rgb & 0xFFu); }
    static int Blue(uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFFu); }
};

} // namespace

TEST_F(ovMutantEffectsDrawingTest, TheSpitsOrbSitsOnItsShellAndItsTrailsFollowItInFlight)
{
    // The spit's set-up at S: the orb (the orb base's start, then the projectile's settings).
    const mlVector3D start(0.0f, -2.0f, 0.0f);
    ovParticleEmitterBehaviour_GloopySpitOrb orb;
    ovParticleEmitterBehaviour_GloopySpitTrail trail;
    ovParticleEmitterBehaviour_GloopySpitTrail2 trail2;
    ovParticleEmitterBehaviour_GloopySpitTrail3 trail3;
    ovParticleEmitterStem& orbStem = Stem(orb);
    orb.ovParticleEmitterBehaviour_Orb::Begin(orbStem, start, 0.3f, 100);
    orbStem.SetPixelBlend(10);
    orbStem.SetRadius(0.12f);
    orbStem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.3f));
    orbStem.SetParameter(1, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));

    // Its first update, before the trails start: the shell fills its disc about the projected centre
    // and nothing lies beyond it.
    spxEffectManager::Update(c_step);
    auto still = Draw();
    EXPECT_NE(At(*still, start), 0u);
    EXPECT_GE(LitOnCircle(*still, start, 0.15f, 16), 12);
    EXPECT_EQ(LitOnCircle(*still, start, 0.6f, 32), 0);

    // The trails, Trail3 through Trail2's Begin with its own sizes after it.
    trail.Begin(Stem(trail), start);
    trail2.Begin(Stem(trail2), start);
    trail3.Begin(Stem(trail3), start);
    ovParticleEmitterStem& stem3 = *trail3.GetStem();
    stem3.SetRadius(0.04f);
    stem3.SetRadiusDelta(-0.01f);
    stem3.SetPixelBlend(10);
    stem3.SetColor(spColorWhite);
    trail3.m_velocityJitter = 4.0f;
    trail3.m_velocityFactor = 0.5f;

    // Twenty steps at 3 a second along +y, moved as the projectile moves them: the orb's particles
    // with it, the trails told its position.
    mlVector3D at = start;
    for (int step = 0; step < 20; ++step)
    {
        at += mlVector3D(0.0f, 3.0f * c_step, 0.0f);
        const mlVector3D d = at - orb.m_orbCentre;
        for (int i = 0; i < orbStem.GetEnabledParticleCount(); ++i)
            orbStem.GetParticleArray()[i].m_position =
                mlVector3DPacked(mlVector3D(orbStem.GetParticleArray()[i].m_position) + d);
        orb.m_orbCentre = at;
        for (ovParticleEmitterBehaviour_GloopySpitTrail* t :
             {&trail, static_cast<ovParticleEmitterBehaviour_GloopySpitTrail*>(&trail2),
              static_cast<ovParticleEmitterBehaviour_GloopySpitTrail*>(&trail3)})
            t->SetAttachedObjectPosition(at);
        spxEffectManager::Update(c_step);
    }
    auto flying = Draw();
    // The orb where the spit is, brighter than where it started.
    EXPECT_NE(At(*flying, at), 0u);
    EXPECT_GE(LitOnCircle(*flying, at, 0.15f, 16), 12);
    // The trails behind it along the path, pale blue (blue above red) where the orb is not.
    int behind = 0;
    int blue = 0;
    for (float y = at.y - 0.6f; y > start.y + 0.2f; y -= 0.2f)
    {
        const uint32_t rgb = At(*flying, mlVector3D(0.0f, y, 0.0f));
        behind += rgb != 0u ? 1 : 0;
        blue += rgb != 0u && Blue(rgb) > Red(rgb) ? 1 : 0;
    }
    EXPECT_GE(behind, 6);
    EXPECT_GE(blue, 4);
    // Nothing ahead of it.
    EXPECT_EQ(LitIn(*flying, at.y + 0.6f, -0.4f, at.y + 2.0f, 0.4f), 0);
    orb.End();
    trail.End();
    trail2.End();
    trail3.End();
}

TEST_F(ovMutantEffectsDrawingTest, TheFireColumnIsThinnerAtItsFootASecondOn)
{
    // As the spit starts it at the ground point: the Simple Begin, then its own settings.
    const mlVector3D ground(0.0f, 0.0f, -1.0f);
    ovParticleEmitterBehaviour_FireTower tower;
    ovParticleEmitterStem& stem = Stem(tower);
    tower.ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetParticleLife(2.0f);
    stem.SetReleaseRate(250.0f);
    stem.SetRadius(0.05f);
    stem.SetRadiusDelta(-0.05f);
    stem.SetPosition(ground + mlVector3D(0.0f, 0.0f, -0.2f));
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 5.0f));
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.4f));
    // The foot of the column: what rose from the emitter in the last tenth of a second.
    const float foot0 = ground.z - 0.2f;
    const float foot1 = foot0 + 0.5f;
    for (int step = 0; step < 6; ++step)
        spxEffectManager::Update(c_step);
    auto early = Draw();
    const int wide = LitIn(*early, -0.6f, foot0, 0.6f, foot1);
    for (int step = 6; step < 36; ++step)
        spxEffectManager::Update(c_step);
    auto late = Draw();
    const int thin = LitIn(*late, -0.6f, foot0, 0.6f, foot1);
    EXPECT_GT(thin, 0);
    EXPECT_GT(wide, 3 * thin) << wide << " " << thin;
    // Nothing beside the column.
    EXPECT_EQ(LitIn(*late, 1.0f, foot0, 2.0f, foot1), 0);
    tower.End();
}
