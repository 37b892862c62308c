// The burnt car's and the plasma torch's smoulders: their stems, the car's pulsing speed and its stop
// after 4 s, the world smoulder's backdated burst into a ring of 10, the smoke column's life wave and
// greys, and the creature smoulder following its creature until the creature leaves the scene.

#include "game/particles/behaviours/OV_SmolderTorchBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "physics/nodes/PL_CollisionNode.h"

#include "files/HR_Directory.h"

#include "support/ML_Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

class ovSmolderTorchBehavioursTest : public ovTest::BehaviourFixture
{
};

} // namespace

TEST_F(ovSmolderTorchBehavioursTest, TheTorchFlamesStemsFollowTheirTable)
{
    const size_t before = m_archive.m_lookups.size();
    const std::string folder = hrDirectory::Get().c_str();
    ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder smolder;
    ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo smolderTwo;
    ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder creature;
    // Looked up in the torch's folder, which is left again.
    ASSERT_EQ(m_archive.m_lookups.size(), before + 3);
    for (size_t i = before; i < before + 3; ++i)
        EXPECT_EQ(m_archive.m_lookups[i], "/weapons/quinplasmatorch/flames4");
    EXPECT_EQ(std::string(hrDirectory::Get().c_str()), folder);
    spSceneNode root;
    plxCollisionNode node("Creature", mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    node.SetParent(&root);
    node.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(2.0f, 0.0f, 0.0f), 1.0f));
    const mlVector3D at(1.0f, 2.0f, 3.0f), velocity(0.0f, 0.0f, 4.0f);
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        std::function<void(ovParticleEmitterStem&)> begin;
        int enabled;
        float rate, life, radius, delta, alpha;
        spxParticleEmitterBase::RenderStyle style;
        float x;
        int frames;
        const int32_t* framesLeft;
    } rows[] = {
        {"world", smolder, [&](ovParticleEmitterStem& s) { smolder.Begin(s, at, velocity); }, 10, 300.0f, 3.0f,
         0.4f, 0.4f, 0.15f, spxParticleEmitterBase::RenderStyle_Balls, 1.0f, 2, &smolder.m_framesLeft},
        {"world two", smolderTwo, [&](ovParticleEmitterStem& s) { smolderTwo.Begin(s, at, velocity); }, 20, 600.0f,
         2.0f, 0.3f, 0.1f, 0.1f, spxParticleEmitterBase::RenderStyle_Streaks, 1.0f, 2, &smolderTwo.m_framesLeft},
        {"creature", creature, [&](ovParticleEmitterStem& s) { creature.Begin(s, &node); }, 200, 60.0f, 0.8f, 0.2f,
         -0.05f, 1.0f, spxParticleEmitterBase::RenderStyle_Balls, 2.0f, 150, &creature.m_framesLeft},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ovParticleEmitterStem& stem = Stem(row.behaviour);
        row.begin(stem);
        EXPECT_EQ(stem.GetEnabledParticleCount(), row.enabled);
        EXPECT_FLOAT_EQ(stem.GetReleaseInterval(), 1.0f / row.rate);
        EXPECT_FLOAT_EQ(stem.GetAgeRate(), 1.0f / row.life);
        EXPECT_EQ(stem.GetRadius(), row.radius);
        EXPECT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetColor().a, row.alpha);
        EXPECT_EQ(stem.GetColor().g, 1.0f);
        EXPECT_EQ(stem.GetRenderStyle(), row.style);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_FadeToBlackUpsideDownParabola);
        EXPECT_EQ(TextureName(stem.GetTexture()), "flames4");
        EXPECT_EQ(stem.GetPosition().x, row.x);
        EXPECT_FLOAT_EQ(stem.GetReleaseTimer(), -0.1f);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(*row.framesLeft, row.frames);
        row.behaviour.End();
    }
    // Half the radius the node reports.
    EXPECT_EQ(creature.m_bodyRadius, 0.5f);
}

TEST_F(ovSmolderTorchBehavioursTest, TheBurntCarsSpeedSwingsBetweenPointNineAndOnePointFiveEveryOneAndAHalfSeconds)
{
    ovParticleEmitterBehaviour_BurntCarSmolder car;
    ovParticleEmitterStem& stem = Stem(car);
    EXPECT_EQ(stem.GetEnabledParticleCount(), 36);
    const mlVector3D position(5.0f, 0.0f, 0.0f), direction(1.0f, 0.0f, 0.0f), side(0.0f, 2.0f, 0.0f);
    car.Begin(stem, position, direction, side);
    EXPECT_EQ(stem.GetReleaseVelocity().x, 2.0f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 1.5f);
    EXPECT_EQ(car.m_acceleration.x, -5.0f);
    EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_FadeAlpha);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    float low = 10.0f, high = 0.0f;
    float scales[90] = {};
    for (int update = 0; update < 90; ++update)
    {
        car.Update();
        shRandomGenerator g = Copy();
        const float r = R(g);
        const float jz = -0.7f + 1.4f * R(g);
        Particle p{};
        car.Release(p, nullptr, 0);
        // Spread along the side vector only.
        EXPECT_NEAR(p.m_position.y, -2.0f + 4.0f * r, 1e-5f);
        EXPECT_EQ(p.m_position.x, 5.0f);
        // x carries 2 x scale plus its kick, z 1.5 x scale plus its own.
        const float scale = (p.m_velocity.z - jz) / 1.5f;
        scales[update] = scale;
        low = std::min(low, scale);
        high = std::max(high, scale);
    }
    EXPECT_NEAR(low, 0.9f, 1e-3f);
    EXPECT_NEAR(high, 1.5f, 1e-4f);
    // The period is 45 updates.
    for (int update = 0; update < 45; ++update)
        EXPECT_NEAR(scales[update + 45], scales[update], 1e-4f) << update;
    car.End();
}

TEST_F(ovSmolderTorchBehavioursTest, TheBurntCarStopsReleasingAtTheFirstUpdatePastFourSeconds)
{
    ovParticleEmitterBehaviour_BurntCarSmolder car;
    ovParticleEmitterStem& stem = Stem(car);
    car.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    float before = 0.0f;
    int update = 0;
    while (stem.IsReleaseEnabled() && update < 200)
    {
        before = car.m_elapsed;
        stem.Update();
        ++update;
    }
    EXPECT_LE(before, 4.0f);
    EXPECT_GT(car.m_elapsed, 4.0f);
    EXPECT_GE(update, 120);
    EXPECT_LE(update, 121);
    // Braked along the direction: the smoke dies within its 1.2 s and the stem goes back.
    for (int i = 0; i < 40 && car.CheckActive(); ++i)
        stem.Update();
    EXPECT_FALSE(car.CheckActive());
}

TEST_F(ovSmolderTorchBehavioursTest, AWorldSmolderReleasesSomeFortyIntoItsRingOfTenInItsFirstUpdateOnly)
{
    ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder smolder;
    ovParticleEmitterStem& stem = Stem(smolder);
    smolder.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 50.0f));
    shRandomGenerator g = Copy();
    stem.Update();
    // Six draws a release.
    int releases = 0;
    while (g.GetState() != State() && releases < 100)
    {
        for (int k = 0; k < 6; ++k)
            g.Get();
        ++releases;
    }
    EXPECT_GE(releases, 39);
    EXPECT_LE(releases, 41);
    EXPECT_EQ(Alive(stem), 10);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    // The given velocity reaches no particle: all within half a unit a second, within 0.2 of the point
    // plus their flight.
    for (int i = 0; i < 10; ++i)
    {
        const Particle& p = stem.GetParticleArray()[i];
        EXPECT_LE(std::fabs(p.m_velocity.z), 0.5f);
        EXPECT_LE(std::fabs(p.m_position.x), 0.2f + 0.5f * (0.1f + c_step));
    }
    const uint32_t state = State();
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(State(), state);
    smolder.End();
}

TEST_F(ovSmolderTorchBehavioursTest, TheSecondWorldSmolderThrowsItsFlamesUpwards)
{
    ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo smolder;
    ovParticleEmitterStem& stem = Stem(smolder);
    smolder.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(9.0f, 9.0f, 9.0f));
    for (int k = 0; k < 16; ++k)
    {
        shRandomGenerator g = Copy();
        const float r1 = R(g), r2 = R(g), r3 = R(g);
        Particle p{};
        smolder.Release(p, nullptr, 0);
        EXPECT_FLOAT_EQ(p.m_velocity.x, -0.5f + r3);
        EXPECT_FLOAT_EQ(p.m_velocity.y, -0.5f + r2);
        EXPECT_FLOAT_EQ(p.m_velocity.z, 0.5f + 0.5f * r1);
    }
    smolder.End();
}

TEST_F(ovSmolderTorchBehavioursTest, TheSmokeColumnsLifeMovesBetweenItsBoundsOverSevenSeconds)
{
    ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke smoke;
    ovParticleEmitterStem& stem = Stem(smoke);
    smoke.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(smoke.m_framesLeft, 50);
    EXPECT_EQ(smoke.m_minSpeed, 2.0f);
    EXPECT_EQ(smoke.m_maxSpeed, 2.4f);
    EXPECT_EQ(stem.GetVertexFunction(), &ovParticleVertexFunction_Smolder);
    EXPECT_FLOAT_EQ(stem.GetReleaseTimer(), -0.05f);
    // Releasing for 49 updates.
    for (int i = 1; i <= 50; ++i)
    {
        stem.Update();
        EXPECT_EQ(stem.IsReleaseEnabled(), i < 50) << i;
    }
    // Kept releasing, the life runs one period of 210 updates between 1.25 and 2.55 s.
    smoke.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    smoke.m_framesLeft = 1000;
    float low = 10.0f, high = 0.0f, first = 0.0f;
    for (int i = 0; i < 211; ++i)
    {
        stem.Update();
        const float life = 1.0f / stem.GetAgeRate();
        if (i == 0)
            first = life;
        if (i == 210)
        {
            EXPECT_NEAR(life, first, 1e-3f);
        }
        low = std::min(low, life);
        high = std::max(high, life);
        // Rising at 2 to 2.4, never below the source's jitter.
        const float speed = stem.GetReleaseVelocity().Magnitude();
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 2.4f + 1e-4f);
        EXPECT_GT(stem.GetReleaseVelocity().z, 0.0f);
        EXPECT_LE(std::fabs(stem.GetPosition().x), 0.3f);
        const float rate = 1.0f / stem.GetReleaseInterval();
        EXPECT_GE(rate, 17.0f - 1e-3f);
        EXPECT_LE(rate, 22.0f + 1e-3f);
    }
    EXPECT_NEAR(first, 2.55f, 1e-4f);
    EXPECT_NEAR(low, 1.25f, 1e-3f);
    EXPECT_NEAR(high, 2.55f, 1e-4f);
    // Each particle's grey in red, green and blue, alpha 0.
    for (int i = 0; i < 8; ++i)
    {
        shRandomGenerator g = Copy();
        const auto grey = static_cast<uint32_t>(255.0f * R(g));
        Particle p{};
        smoke.Release(p, nullptr, 0);
        EXPECT_EQ(p.m_user, grey * 0x010101u);
    }
    smoke.End();
}

TEST_F(ovSmolderTorchBehavioursTest, TheCreatureSmolderFollowsItsCreatureUntilItLeavesTheScene)
{
    spSceneNode scene;
    scene.SetAttribute(spSceneNodeAttribute_Scene, true);
    auto* node = new plxCollisionNode("Creature", mlVector3D(0.0f, 0.0f, 0.0f), 2.0f);
    node->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(3.0f, 4.0f, 5.0f), 1.0f));
    node->SetParent(&scene);
    ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder smolder;
    ovParticleEmitterStem& stem = Stem(smolder);
    smolder.Begin(stem, node);
    EXPECT_EQ(smolder.m_bodyRadius, 1.0f);
    for (int i = 0; i < 20; ++i)
    {
        shRandomGenerator g = Copy();
        const float r1 = R(g), r2 = R(g), r3 = R(g), r4 = R(g);
        smolder.Update();
        EXPECT_FLOAT_EQ(stem.GetPosition().x, 3.0f - 1.0f + 2.0f * r3);
        EXPECT_FLOAT_EQ(stem.GetPosition().y, 4.0f - 1.0f + 2.0f * r2);
        EXPECT_FLOAT_EQ(stem.GetPosition().z, 5.0f + 4.0f * r1);
        EXPECT_FLOAT_EQ(stem.GetRadius(), 0.15f + 0.05f * r4);
        stem.spxParticleEmitterBase::Update();
    }
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_GT(Alive(stem), 0);
    // Out of the scene: release stops at the next update though the count is not spent.
    node->SetParent(nullptr);
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_GT(smolder.m_framesLeft, 0);
    // The flames left keep rising and die within 0.8 s; dead ones stay where they died.
    const Particle before = stem.GetParticleArray()[0];
    for (int i = 0; i < 30 && smolder.CheckActive(); ++i)
        stem.Update();
    EXPECT_FALSE(smolder.CheckActive());
    Particle dead = before;
    dead.m_age = 1.5f;
    smolder.Tick(c_step, 0, 0, 1.25f, &dead);
    EXPECT_EQ(dead.m_position.z, before.m_position.z);
    Particle living{};
    living.m_velocity = mlVector3DPacked(0.0f, 0.0f, 1.0f);
    smolder.Tick(c_step, 0, 0, 1.25f, &living);
    EXPECT_FLOAT_EQ(living.m_position.z, c_step);
    EXPECT_FLOAT_EQ(living.m_velocity.z, 1.0f + 2.0f * c_step);
    delete node;
}
