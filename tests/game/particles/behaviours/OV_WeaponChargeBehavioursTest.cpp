// The converging weapon charges (and the Zidoder's, which moves alike): particles launched from their
// box so that they land on their release point as they die, a node moved after the release leaving
// them on the old point, the Drepp charge's stem, fade and second of release, EndRelease, and charges
// without a node staying where they are.

#include "game/particles/behaviours/OV_WeaponChargeBehaviours.h"
#include "game/particles/behaviours/OV_ZidoderChargeBehaviour.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Transform.h"

#include <cmath>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// Adds two helpers that make a landing point easy to work out by hand: one fixes the draw that
// places a glow along x, the other puts a node at a plain position.
class ovWeaponChargeBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // The sequence set so that its third draw is 1.
    void ThirdDrawIsOne()
    {
        // Goes back three states from 65535, so the third draw arrives there and reads as 1. This
        // relies on Release drawing x third; another draw ahead of it would break the tests that
        // use it.
        m_random.Seed(shRandomGenerator::StateBefore(shRandomGenerator::StateBefore(shRandomGenerator::StateBefore(65535u))));
    }
    static void Place(spSceneNode& node, const mlVector3D& at)
    {
        // Without rotation or scaling, and under a root that is never moved, the local position is
        // also the world position.
        node.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, at, 1.0f));
    }
};

} // namespace

TEST_F(ovWeaponChargeBehavioursTest, TheDreppChargeBeginsASecondOfFadingConvergingGlows)
{
    ovParticleEmitterBehaviour_DreppWeaponCharge charge;
    EXPECT_EQ(TextureName(charge.m_texture), "dispersal_sprite");
    ovParticleEmitterStem& stem = Stem(charge);
    EXPECT_EQ(stem.GetEnabledParticleCount(), 200);
    spSceneNode root, node;
    node.SetParent(&root);
    Place(node, mlVector3D(1.0f, 2.0f, 3.0f));
    charge.Begin(stem, node);
    // 100 glows a second, each living half a second at an age rate of 2, is about 50 alive at
    // once, well within the stem's 200.
    EXPECT_FLOAT_EQ(stem.GetReleaseInterval(), 0.01f);
    EXPECT_FLOAT_EQ(stem.GetAgeRate(), 2.0f);
    EXPECT_EQ(stem.GetRadius(), 0.5f);
    EXPECT_EQ(stem.GetRadiusDelta(), -0.2f);
    EXPECT_FLOAT_EQ(stem.GetColor().r, 127.0f / 255.0f);
    EXPECT_EQ(stem.GetColor().b, 1.0f);
    EXPECT_EQ(stem.GetColor().a, 1.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 10);
    EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_FadeAlphaIn);
    // The node is at x = 1, yet the stem is still at 0: Begin does not move it, the first update
    // does.
    EXPECT_EQ(stem.GetPosition().x, 0.0f);
    EXPECT_EQ(charge.m_framesLeft, 30);
    EXPECT_EQ(charge.m_spreadSpeed, 1.25f);
    // The charge keeps the node's address, so the node has to live for as long as the charge is
    // updated.
    EXPECT_EQ(charge.m_node, &node);
    for (int i = 1; i <= 30; ++i)
    {
        // Each update uses up one of the 30 frames, and the thirtieth already turns the release
        // off.
        stem.Update();
        EXPECT_EQ(stem.IsReleaseEnabled(), i < 30) << i;
        // Later releases follow the weapon.
        EXPECT_EQ(stem.GetPosition().z, 3.0f);
    }
    // Every update multiplies the alpha by 0.99, which leaves about 0.74 after 30.
    EXPECT_NEAR(stem.GetColor().a, std::pow(0.99f, 30.0f), 1e-5f);
    EXPECT_NEAR(stem.GetColor().a, 0.74f, 0.01f);
    // The last glows have converged half a second later.
    for (int i = 0; i < 16 && charge.CheckActive(); ++i)
        stem.Update();
    // Half a second is 15 updates; the loop allows one more.
    EXPECT_FALSE(charge.CheckActive());
}

TEST_F(ovWeaponChargeBehavioursTest, AGlowOnePointTwoFiveOffAlongXLeavesAtMinusTwoPointFiveAndLandsOnThePoint)
{
    ovParticleEmitterBehaviour_DreppWeaponCharge drepp;
    ovParticleEmitterBehaviour_QuinZidoderWeaponCharge quin;
    ovParticleEmitterBehaviour_ZidoderWeaponCharge zidoder;
    EXPECT_EQ(TextureName(zidoder.m_texture), "zidoder_blue_trail");
    spSceneNode root, node;
    node.SetParent(&root);
    Place(node, mlVector3D(4.0f, 0.0f, 0.0f));
    // The same settings have different names in the three classes, so the rows hold pointers to
    // them. This lets one loop set and check all three.
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        float* spread;
        mlVector3D* acceleration;
        mlVector3D* offset;
    } rows[] = {
        {"drepp", drepp, &drepp.m_spreadSpeed, &drepp.m_acceleration, &drepp.m_targetOffset},
        {"quin", quin, &quin.m_spreadSpeed, &quin.m_acceleration, &quin.m_targetOffset},
        {"zidoder", zidoder, &zidoder.m_spread, &zidoder.m_acceleration, &zidoder.m_targetOffset},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ovParticleEmitterStem& stem = Stem(row.behaviour);
        // Only the Drepp charge is begun with its own settings here. The others start through the
        // base Begin and are given the same half-second life and spread by hand, so the same
        // numbers hold for all.
        if (&row.behaviour == &drepp)
            drepp.Begin(stem, node);
        else
        {
            row.behaviour.Begin(stem);
            stem.SetParticleLife(0.5f);
            *row.spread = 1.25f;
        }
        // Set by hand because no update runs here to fetch the node's position.
        stem.SetPosition(mlVector3D(4.0f, 0.0f, 0.0f));
        // Has to come right before Release, as any draw in between would shift which one is 1.
        ThirdDrawIsOne();
        Particle p{};
        row.behaviour.Release(p, nullptr, 0);
        EXPECT_FLOAT_EQ(p.m_position.x, 5.25f);
        // The glow starts 1.25 from the point and has half a second to get there: -1.25 / 0.5 =
        // -2.5.
        EXPECT_FLOAT_EQ(p.m_velocity.x, -2.5f);
        // 15 ticks of 1/30 second at an age rate of 2 bring the age to exactly one life.
        for (int i = 0; i < 15; ++i)
            row.behaviour.Tick(c_step, 0, 0, 2.0f, &p);
        EXPECT_NEAR(p.m_age, 1.0f, 1e-5f);
        EXPECT_NEAR(p.m_position.x, 4.0f, 1e-4f);
        EXPECT_NEAR(p.m_position.y, 0.0f, 1e-4f);
        EXPECT_NEAR(p.m_position.z, 0.0f, 1e-4f);
        // Under an acceleration, about an offset point, it still lands on the release point.
        *row.acceleration = mlVector3D(0.0f, 0.0f, -9.8f);
        *row.offset = mlVector3D(0.0f, 2.0f, 1.0f);
        Particle q{};
        row.behaviour.Release(q, nullptr, 0);
        // The draws are no longer fixed, so the start is known only to lie within 1.25 of the
        // offset's y of 2. The offset moves the start, not the landing point.
        EXPECT_NEAR(q.m_position.y, 2.0f, 1.25f);
        for (int i = 0; i < 15; ++i)
            row.behaviour.Tick(c_step, 0, 0, 2.0f, &q);
        EXPECT_NEAR(q.m_position.x, 4.0f, 1e-4f);
        EXPECT_NEAR(q.m_position.y, 0.0f, 1e-4f);
        // In half a second the acceleration alone would carry the glow about 1.2 down, so the
        // launch velocity has to make up for it.
        EXPECT_NEAR(q.m_position.z, 0.0f, 1e-4f);
        row.behaviour.End();
    }
}

TEST_F(ovWeaponChargeBehavioursTest, ANodeMovedAfterTheReleaseLeavesTheGlowConvergingOnTheOldPoint)
{
    ovParticleEmitterBehaviour_DreppWeaponCharge charge;
    ovParticleEmitterStem& stem = Stem(charge);
    spSceneNode root, node;
    node.SetParent(&root);
    Place(node, mlVector3D(0.0f, 1.0f, 0.0f));
    charge.Begin(stem, node);
    // Brings the stem to the node first; released straight after Begin, the glow would aim at the
    // stem's old position.
    charge.Update();
    // This particle is not in the stem's array, so only the ticks below move it, not the updates.
    Particle p{};
    charge.Release(p, nullptr, 0);
    Place(node, mlVector3D(0.0f, 7.0f, 0.0f));
    charge.Update();
    EXPECT_EQ(stem.GetPosition().y, 7.0f);
    // The course was fixed at release, so the glow still lands on y = 1 although the stem now
    // stands at 7.
    for (int i = 0; i < 15; ++i)
        charge.Tick(c_step, 0, 0, stem.GetAgeRate(), &p);
    EXPECT_NEAR(p.m_position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.m_position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.m_position.z, 0.0f, 1e-4f);
    charge.End();
}

TEST_F(ovWeaponChargeBehavioursTest, ChargesWithoutANodeStayPutAndEndReleaseStopsTheQuinCharge)
{
    ovParticleEmitterBehaviour_QuinZidoderWeaponCharge quin;
    ovParticleEmitterBehaviour_ZidoderWeaponCharge zidoder;
    // Idle: nothing to stop.
    quin.EndRelease();
    // The casts give both entries one pointer type, without which the braced list would not
    // compile.
    for (ovParticleEmitterBehaviour* behaviour : {static_cast<ovParticleEmitterBehaviour*>(&quin),
                                                  static_cast<ovParticleEmitterBehaviour*>(&zidoder)})
    {
        ovParticleEmitterStem& stem = Stem(*behaviour);
        // The base Begin gives no node, so the update has nothing to follow and the stem keeps the
        // position set here.
        behaviour->Begin(stem);
        stem.SetPosition(mlVector3D(2.0f, 2.0f, 2.0f));
        stem.EnableRelease(true);
        behaviour->Update();
        EXPECT_EQ(stem.GetPosition().x, 2.0f);
        behaviour->End();
    }
    ovParticleEmitterStem& stem = Stem(quin);
    quin.Begin(stem);
    // With frames to spare the update does not stop the release by itself, so the stop seen below
    // is EndRelease's doing.
    quin.m_framesLeft = 10;
    stem.EnableRelease(true);
    quin.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    quin.EndRelease();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    quin.End();
    // The Zidoder charge follows a node when it has one.
    spSceneNode root, node;
    node.SetParent(&root);
    Place(node, mlVector3D(0.0f, 0.0f, 6.0f));
    zidoder.Begin(Stem(zidoder));
    zidoder.m_node = &node;
    zidoder.Update();
    EXPECT_EQ(zidoder.GetStem()->GetPosition().z, 6.0f);
    zidoder.End();
}
