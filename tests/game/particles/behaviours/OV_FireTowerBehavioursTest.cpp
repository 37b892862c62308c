// The spit's fire started as its projectile starts it: the settings of the glow, the column and the
// tornado, the glow's drift by slot, the column's thinning and the tornado's first columns when an
// instance is used again.

#include "game/particles/behaviours/OV_FireTowerBehaviours.h"

#include "tests/game/particles/behaviours/OV_MutantEffectFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

class ovFireTowerBehavioursTest : public ovTest::MutantEffectFixture
{
protected:
    // The column as the spit starts it at the ground point: the Simple Begin, then its own settings.
    ovParticleEmitterBehaviour_FireTower& StartTower(const mlVector3D& ground)
    {
        ovParticleEmitterStem* stem = nullptr;
        auto& tower = Take<ovParticleEmitterBehaviour_FireTower>(E::EventType_FireTower, stem);
        tower.ovParticleEmitterBehaviour_Simple::Begin(*stem);
        stem->SetParticleLife(2.0f);
        stem->SetReleaseRate(250.0f);
        stem->SetRadius(0.05f);
        stem->SetRadiusDelta(-0.05f);
        stem->SetPosition(ground + mlVector3D(0.0f, 0.0f, -0.2f));
        stem->SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 5.0f));
        stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.4f));
        return tower;
    }
};

} // namespace

TEST_F(ovFireTowerBehavioursTest, TheFamilysSettings)
{
    auto& glow = Start<ovParticleEmitterBehaviour_FireyCylinderGlow>(E::EventType_FireyCylinderGlow,
                                                                     mlVector3D(1.0f, 2.0f, 3.0f));
    auto& tower = StartTower(mlVector3D(1.0f, 2.0f, 3.0f));
    auto& tornado = Start<ovParticleEmitterBehaviour_FireTowerTornado>(E::EventType_FireTowerTornado,
                                                                       mlVector3D(1, 2, 3), 0.75f);
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour& behaviour;
        int count;
        ovParticleEmitterType type;
        float rate, life, radius, delta, alpha, green, blue;
        spxParticleEmitterBase::ColorFunction function;
        float rise, z;
        const char* texture;
    } rows[] = {
        {"glow", glow, 100, ovParticleEmitterType_Fixed2, 133.0f, 0.75f, 0.6f, 0.0f, 0.1f, 1.0f, 1.0f,
         ovParticleColorFunction_FadeAlpha, 1.0f, 3.01f, "mutantspitboomerang"},
        {"tower", tower, 500, ovParticleEmitterType_Standard, 250.0f, 2.0f, 0.05f, -0.05f, 0.4f, 1.0f, 1.0f,
         ovParticleColorFunction_FadeAlpha, 5.0f, 2.8f, "mutantorbparticle"},
        {"tornado", tornado, 250, ovParticleEmitterType_Rotate, 350.0f, 0.71f, 0.2f, -0.2f, 0.35f, 0.5f, 0.1f,
         spxParticleEmitterBase::ColorFunction_Default, 0.0f, 3.0f, "mutantswordsparks"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterStem& stem = *row.behaviour.GetStem();
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(stem.GetType(), row.type);
        EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetColor().a, row.alpha);
        EXPECT_EQ(stem.GetColor().r, 1.0f);
        EXPECT_EQ(stem.GetColor().g, row.green);
        EXPECT_EQ(stem.GetColor().b, row.blue);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_EQ(stem.GetReleaseVelocity().z, row.rise);
        EXPECT_FLOAT_EQ(stem.GetPosition().z, row.z);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
    }
    // The glow lies flat and still; the column rises from a flat box of 0.4 for 1.5 s.
    EXPECT_EQ(glow.GetStem()->Parameter(0).x, 1.0f);
    EXPECT_EQ(glow.GetStem()->Parameter(1).x, 0.0f);
    EXPECT_EQ(tower.m_duration, 1.5f);
    EXPECT_EQ(tower.m_boxMin.x, -0.4f);
    EXPECT_EQ(tower.m_boxMax.y, 0.4f);
    EXPECT_EQ(tower.m_boxMax.z, 0.0f);
    EXPECT_EQ(tower.m_speedMax, 0.0f);
    // The tornado: a turn a second drawn, 2 s, regrouping after 40, released a twentieth of a second early.
    EXPECT_FLOAT_EQ(tornado.GetStem()->Parameter(0).x, 6.2831855f);
    EXPECT_EQ(tornado.m_duration, 2.0f);
    EXPECT_EQ(tornado.m_regroupAfter, 40);
    EXPECT_EQ(tornado.m_swirlRadius, 0.75f);
    EXPECT_FLOAT_EQ(tornado.GetStem()->GetReleaseTimer(), -0.05f);
}

TEST_F(ovFireTowerBehavioursTest, AGlowParticleDriftsByItsSlotWhateverItsEmitterAndStopsAfterItsTime)
{
    auto& home = Start<ovParticleEmitterBehaviour_FireyCylinderGlow>(E::EventType_FireyCylinderGlow,
                                                                     mlVector3D(0.0f, 0.0f, 0.0f));
    auto& away = Start<ovParticleEmitterBehaviour_FireyCylinderGlow>(E::EventType_FireyCylinderGlow,
                                                                     mlVector3D(20.0f, -7.0f, 1.0f));
    ovParticleEmitterStem& a = *home.GetStem();
    ovParticleEmitterStem& b = *away.GetStem();
    Steps(a, 20);
    Steps(b, 20);
    const ParticleBase before[2] = {a.GetParticleArray()[5], b.GetParticleArray()[5]};
    a.Update();
    b.Update();
    const shRandom& random = *shRandom::GetInstance();
    const ParticleBase* after[2] = {&a.GetParticleArray()[5], &b.GetParticleArray()[5]};
    for (int k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        // Slot 5's table vector, x across and z into y; no rise by the release velocity.
        EXPECT_NEAR(after[k]->m_position.x - before[k].m_position.x, 0.05f * random.GetVector(5).x, 1e-5f);
        EXPECT_NEAR(after[k]->m_position.y - before[k].m_position.y, 0.05f * random.GetVector(5).z, 1e-5f);
        EXPECT_EQ(after[k]->m_position.z, before[k].m_position.z);
        EXPECT_EQ(after[k]->m_velocity.z, 1.0f);
        EXPECT_NEAR(after[k]->m_age - before[k].m_age, c_step / 0.75f, 1e-6f);
    }
    // Release stops at the first update whose summed time passes 1.7 s.
    int expected = 0;
    for (float t = c_step; !(t > 1.7f); t += c_step)
        ++expected;
    EXPECT_GE(expected, 50);
    int releasing = 21;
    while (a.IsReleaseEnabled() && releasing < 100)
    {
        a.Update();
        releasing += a.IsReleaseEnabled() ? 1 : 0;
    }
    EXPECT_EQ(releasing, expected);
    EXPECT_NEAR(home.m_elapsed, 1.7f, c_step);
}

TEST_F(ovFireTowerBehavioursTest, TheColumnThinsAsOneMinusTheSquareOfItsShareOfTheDuration)
{
    auto& tower = StartTower(mlVector3D(0.0f, 0.0f, 0.0f));
    ovParticleEmitterStem& stem = *tower.GetStem();
    float widest = 1.0f;
    for (int step = 1; step <= 60; ++step)
    {
        stem.Update();
        SCOPED_TRACE(step);
        const float f = std::min(tower.m_elapsed / 1.5f, 1.0f);
        EXPECT_FLOAT_EQ(stem.GetRadius(), 0.05f * (1.0f - f * f));
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), -0.05f * (1.0f - f * f));
        EXPECT_LE(stem.GetRadius(), widest);
        widest = stem.GetRadius();
        EXPECT_EQ(stem.IsReleaseEnabled(), !(tower.m_elapsed > 1.5f));
    }
    // Past its duration: no width left, and no growth.
    EXPECT_EQ(stem.GetRadius(), 0.0f);
    EXPECT_EQ(stem.GetRadiusDelta(), 0.0f);
    // The column's particles rise at 5 a second from the flat box about the emitter.
    for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
    {
        const ParticleBase& p = stem.GetParticleArray()[i];
        if (p.m_age >= 1.0f)
            continue;
        EXPECT_EQ(p.m_velocity.z, 5.0f);
        EXPECT_LE(std::fabs(p.m_position.x), 0.4f);
        EXPECT_NEAR(p.m_position.z, -0.2f + 5.0f * 2.0f * p.m_age, 1e-3f);
    }
}

TEST_F(ovFireTowerBehavioursTest, AReusedTornadoDrawsItsFirstColumnsBetweenThePreviousRunsEnds)
{
    ovParticleEmitterStem* stem = nullptr;
    auto& tornado = Take<ovParticleEmitterBehaviour_FireTowerTornado>(E::EventType_FireTowerTornado, stem);
    const mlVector3D positions[] = {mlVector3D(4.0f, -3.0f, 1.0f), mlVector3D(-6.0f, 8.0f, 0.5f)};
    for (int run = 0; run < 2; ++run)
    {
        const mlVector3D& position = positions[run];
        SCOPED_TRACE(run);
        // A new instance's ends are the origin; a used one's where it last stood.
        const mlVector3D previous = run == 0 ? mlVector3D(0.0f, 0.0f, 0.0f) : positions[0];
        shRandomGenerator g = Copy();
        if (run > 0)
            stem = m_stems->FindStem(tornado.Request());
        ASSERT_NE(stem, nullptr);
        tornado.Begin(*stem, position, 0.75f);
        for (int k = 0; k < 4; ++k)
        {
            R(g);
            const float angle = mlAngleNormalise(c_mlTwoPi * R(g));
            EXPECT_NEAR(tornado.m_columnCentres[k].x, previous.x, 1e-5f) << k;
            EXPECT_NEAR(tornado.m_columnCentres[k].y, previous.y, 1e-5f) << k;
            EXPECT_FLOAT_EQ(tornado.m_columnDirections[k].x, std::sin(angle)) << k;
            EXPECT_FLOAT_EQ(tornado.m_columnDirections[k].y, std::cos(angle)) << k;
        }
        EXPECT_EQ(tornado.m_columnStart.x, position.x);
        EXPECT_EQ(tornado.m_columnEnd.y, position.y);
        // The first releases stand on those columns, 0.75 out from their centres; the 42nd regroups
        // on the new ends.
        ParticleBase p{};
        tornado.Release(p, nullptr, 0);
        EXPECT_NEAR(p.m_position.x, previous.x + 0.75f * tornado.m_columnDirections[0].x, 1e-5f);
        for (int release = 2; release <= 42; ++release)
            tornado.Release(p, nullptr, 0);
        EXPECT_NEAR(tornado.m_columnCentres[0].x, position.x, 1e-5f);
        // The spiral: three half-turns and one unit up a second.
        ParticleBase q = p;
        tornado.Tick(0.1f, 0, 0, 1.0f, &q);
        EXPECT_NEAR(q.m_position.z - p.m_position.z, 0.1f, 1e-6f);
        const float turn =
            std::atan2(q.m_velocity.y, q.m_velocity.x) - std::atan2(p.m_velocity.y, p.m_velocity.x);
        EXPECT_NEAR(std::fabs(mlAngleNormalise(turn)), 0.4712389f, 1e-4f);
        Steps(*stem, 5);
        tornado.End();
    }
}
