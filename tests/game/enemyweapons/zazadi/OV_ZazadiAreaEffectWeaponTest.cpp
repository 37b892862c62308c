// The Zazadi area-effect salvo through its manager (no player, so the spot lies 10 ahead of the launch):
// the fan of 32 across the launch direction, fewer projectiles when fewer are free, one explosion per
// salvo however many arrive (two salvos in the air explode twice), the explosion at 4 s where the first
// projectile is, bounces and impacts round the spot, the explosion's damage and sequence, and the trail
// handed to a dispersal. The dispersal and the trail visual on the recording device.

#include "tests/game/enemyweapons/zazadi/OV_ZazadiWeaponsFixture.h"
#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/enemyweapons/OV_PhysicalProjectileBase.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectVisual.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectWeapon.h"

#include "physics/nodes/PL_CollisionNode.h"

#include <cmath>
#include <memory>
#include <vector>

namespace zazadiAreaEffectWeaponTest
{

using Projectile = ovZazadiAreaEffectProjectile;
using Handler = ovBouncingProjectileCollisionHandler;

const mlVector3D c_launch(0.0f, 0.0f, 5.0f);

class ovZazadiAreaEffectWeaponTest : public ovTest::ZazadiWeaponsFixture
{
protected:
    // The manager with the projectiles, its weapon, and a salvo from the launch point along +x.
    ovZazadiAreaEffectWeapon& Weapon(int32_t projectiles)
    {
        m_manager = Start(W::WeaponType_ZazadiAreaEffect, projectiles);
        return *static_cast<ovZazadiAreaEffectWeapon*>(m_manager->GetWeaponAtIndex(0));
    }
    ovWeaponBase* Fire(ovZazadiAreaEffectWeapon& weapon, const mlQuaternion& orientation = mlQuaternionIdentity)
    {
        return weapon.FireWeaponPrimaryAt(weapon.GetFireRequest(), c_launch, orientation);
    }
    // One step of every projectile in flight, as the manager steps them; the place of the first to
    // set off an explosion in it is kept.
    void Step()
    {
        for (Projectile* p : Flying<Projectile>(*m_manager))
        {
            const int32_t before = ovLocalDamage::GetRequestCount();
            const bool alive = p->Update(c_step);
            if (ovLocalDamage::GetRequestCount() != before)
                m_explodedAt = p->GetPosition();
            if (!alive)
                p->Cleanup();
        }
    }
    void Touch(Projectile& p, const mlVector3D& at, const mlVector3D& normal)
    {
        plxCollisionNode::WorldCollisionData contact{p.GetCollisionNode(), at, normal, 0, nullptr};
        p.GetCollisionHandler()->HandleWorldCollision_Internal(&contact);
    }

    ovProjectileWeaponManagerBase* m_manager = nullptr;
    mlVector3D m_explodedAt{0.0f, 0.0f, 0.0f};
};

TEST_F(ovZazadiAreaEffectWeaponTest, ThirtyTwoFanOutAcrossTheLaunchDirectionTowardsTheSpotTenAhead)
{
    ovZazadiAreaEffectWeapon& weapon = Weapon(40);
    EXPECT_EQ(Fire(weapon), &weapon);
    const std::vector<Projectile*> salvo = Flying<Projectile>(*m_manager);
    ASSERT_EQ(salvo.size(), 32u);
    // Without a player: the ground 10 ahead.
    const ovZazadiAreaEffectProjectileGroup& group = weapon.GetGroup(weapon.GetCurrentGroup());
    EXPECT_NEAR(group.Destination().x, 10.0f, 1e-4f);
    EXPECT_NEAR(group.Destination().y, 0.0f, 1e-4f);
    EXPECT_NEAR(group.Destination().z, 0.0f, 1e-4f);
    EXPECT_FALSE(group.TimeToDie());
    for (size_t i = 0; i < salvo.size(); ++i)
    {
        const Projectile& p = *salvo[i];
        EXPECT_EQ(p.GetGroup(), &group);
        const mlVector3D v = p.GetPhysicalLogic()->GetBody().GetVelocity();
        EXPECT_NEAR(v.x, 0.0f, 1e-2f) << i;
        EXPECT_GE(v.Magnitude(), 10.0f - 1e-3f);
        EXPECT_LE(v.Magnitude(), 15.0f + 1e-3f);
        mlVector3D d = v;
        d.Normalise();
        mlVector3D next = salvo[(i + 1) % salvo.size()]->GetPhysicalLogic()->GetBody().GetVelocity();
        next.Normalise();
        EXPECT_NEAR(std::acos(std::fmin(1.0f, d * next)), 0.19634954f, 1e-3f) << i;
        const mlVector3D& offset = p.GetDestinationOffset();
        for (float c : {offset.x, offset.y, offset.z})
        {
            EXPECT_GE(c, -1.0f);
            EXPECT_LE(c, 1.0f);
        }
        EXPECT_EQ(p.GetBouncingHandler()->GetMode(), Handler::Bounce);
        EXPECT_EQ(p.GetBouncingHandler()->GetBounceCoefficient(), 1.0f);
    }
    // The request's projectile went with the salvo.
    EXPECT_EQ(weapon.GetFireRequestObject()->GetProjectile(), nullptr);
}

TEST_F(ovZazadiAreaEffectWeaponTest, FewerFreeProjectilesFlyFewerAndTheSalvoStillExplodesOnceAtFourSeconds)
{
    ovZazadiAreaEffectWeapon& weapon = Weapon(10);
    Fire(weapon);
    ASSERT_EQ(Flying<Projectile>(*m_manager).size(), 10u);
    Projectile* first = Flying<Projectile>(*m_manager)[0];
    // Nothing touches the ground here: every projectile lives its 4 s, the first to pass them explodes
    // the salvo on the ground below it and the others die in the same step.
    int steps = 0;
    while (!Flying<Projectile>(*m_manager).empty() && steps < 200)
    {
        Step();
        ++steps;
        if (steps <= 120)
        {
            EXPECT_EQ(ovLocalDamage::GetRequestCount(), 0) << steps;
        }
    }
    EXPECT_EQ(steps, 121);
    EXPECT_GT(first->GetFlightTime(), 4.0f);
    ASSERT_EQ(ovLocalDamage::GetRequestCount(), 1);
    const ovLocalDamage::Request& damage = ovLocalDamage::GetLastRequest();
    EXPECT_NEAR(damage.m_position.x, m_explodedAt.x, 1e-4f);
    EXPECT_NEAR(damage.m_position.y, m_explodedAt.y, 1e-4f);
    EXPECT_NEAR(damage.m_position.z, 0.0f, 1e-4f);
    EXPECT_EQ(damage.m_radius, 1.5f);
    EXPECT_EQ(damage.m_duration, 1.0f);
    EXPECT_EQ(damage.m_damagePerSecond, 10.0f);
    const auto sequences = ActiveObjects<ovZazadiAreaEffectImpactExplosionSequence>(Pool_Explosion);
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_NEAR(sequences[0]->GetCentre().x, m_explodedAt.x, 1e-4f);
    EXPECT_EQ(sequences[0]->GetCentre().z, 0.0f);
    EXPECT_EQ(sequences[0]->GetSize(), 1.0f);
    EXPECT_EQ(sequences[0]->GetSpread(), 2.0f);
    EXPECT_EQ(sequences[0]->GetExplosionsLeft(), 3);
    EXPECT_TRUE(weapon.GetGroup(weapon.GetCurrentGroup()).TimeToDie());
    // Each gave its trail to a dispersal.
    EXPECT_EQ(Active(Pool_Dispersal), 10);
}

TEST_F(ovZazadiAreaEffectWeaponTest, TwoArrivalsInOneStepExplodeOnceAndTwoSalvosInTheAirTwice)
{
    ovZazadiAreaEffectWeapon& weapon = Weapon(80);
    Fire(weapon);
    Step();
    // A second salvo while the first flies takes a group of its own.
    ASSERT_EQ(weapon.FireWeaponPrimaryAt(weapon.GetFireRequest(), c_launch + mlVector3D(0.0f, 5.0f, 0.0f),
                                         mlQuaternionIdentity),
              &weapon);
    const std::vector<Projectile*> flying = Flying<Projectile>(*m_manager);
    ASSERT_EQ(flying.size(), 64u);
    std::vector<Projectile*> first;
    std::vector<Projectile*> second;
    for (Projectile* p : flying)
        (p->GetGroup() == &weapon.GetGroup(0) ? first : second).push_back(p);
    ASSERT_EQ(first.size(), 32u);
    ASSERT_EQ(second.size(), 32u);
    EXPECT_NE(second[0]->GetGroup(), first[0]->GetGroup());
    // Two of the first salvo reach the ground together: one explosion.
    first[3]->WorldImpactOccur(Contact(mlVector3D(9.0f, 0.5f, 0.0f), mlVectorZ));
    first[7]->WorldImpactOccur(Contact(mlVector3D(10.0f, -0.5f, 0.0f), mlVectorZ));
    EXPECT_EQ(ovLocalDamage::GetRequestCount(), 1);
    EXPECT_EQ(Active(Pool_Explosion), 1);
    // The second salvo is still on its way and explodes by itself.
    second[0]->WorldImpactOccur(Contact(mlVector3D(10.0f, 5.0f, 0.0f), mlVectorZ));
    EXPECT_EQ(ovLocalDamage::GetRequestCount(), 2);
    EXPECT_EQ(Active(Pool_Explosion), 2);
    // Both salvos end at their next step.
    Step();
    EXPECT_TRUE(Flying<Projectile>(*m_manager).empty());
}

TEST_F(ovZazadiAreaEffectWeaponTest, FarFromItsPointItBouncesElasticallyWithinItTheNextContactExplodes)
{
    ovZazadiAreaEffectWeapon& weapon = Weapon(32);
    Fire(weapon);
    Projectile& p = *Flying<Projectile>(*m_manager)[5];
    p.GetPhysicalLogic()->GetBody().SetVelocity(mlVector3D(3.0f, 0.0f, -4.0f));
    Touch(p, p.GetPosition(), mlVectorZ);
    const mlVector3D bounced = p.GetPhysicalLogic()->GetBody().GetVelocity();
    EXPECT_NEAR(bounced.x, 3.0f, 1e-4f);
    EXPECT_NEAR(bounced.z, 4.0f, 1e-4f);
    EXPECT_EQ(p.GetState(), ovProjectileState_InFlight);
    EXPECT_EQ(ovLocalDamage::GetRequestCount(), 0);
    // Within 1.25 of its own point a step switches it to impacts.
    const mlVector3D point = p.GetGroup()->Destination() + p.GetDestinationOffset();
    p.GetPhysicalLogic()->Place(point + mlVector3D(0.0f, 0.0f, 1.0f));
    p.Update(c_step);
    EXPECT_EQ(p.GetBouncingHandler()->GetMode(), Handler::Impact);
    Touch(p, point, mlVectorZ);
    EXPECT_EQ(p.GetState(), ovProjectileState_Free);
    EXPECT_EQ(ovLocalDamage::GetRequestCount(), 1);
}

TEST_F(ovZazadiAreaEffectWeaponTest, OnItsPointItIsNotPushedAndOutsideASalvoItNeitherDiesNorExplodes)
{
    ovZazadiAreaEffectWeapon& weapon = Weapon(32);
    Fire(weapon);
    Projectile& p = *Flying<Projectile>(*m_manager)[0];
    p.GetPhysicalLogic()->Place(p.GetGroup()->Destination() + p.GetDestinationOffset());
    p.GetPhysicalLogic()->GetBody().SetVelocity(mlVector3DZero);
    p.Update(c_step);
    const mlVector3D v = p.GetPhysicalLogic()->GetBody().GetVelocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    // A projectile set up by itself has no group: it flies on past 4 s and its contact explodes nothing.
    Projectile alone;
    alone.Setup(nullptr, c_launch, mlQuaternionIdentity);
    for (int i = 0; i < 150; ++i)
        EXPECT_TRUE(alone.Update(c_step)) << i;
    alone.WorldImpactOccur(Contact(c_launch, mlVectorZ));
    EXPECT_EQ(ovLocalDamage::GetRequestCount(), 0);
    alone.Cleanup();
}

TEST_F(ovZazadiAreaEffectWeaponTest, CleanupHandsAFifteenPointTrailToADispersalTransparentAtBothEnds)
{
    ovZazadiAreaEffectWeapon& weapon = Weapon(32);
    Fire(weapon);
    Projectile& p = *Flying<Projectile>(*m_manager)[2];
    for (int i = 0; i < 20; ++i)
        p.Update(c_step);
    const ovZazadiAreaEffectVisual& visual = *p.GetTrailVisual();
    EXPECT_EQ(visual.GetTrail().GetCount(), 15);
    EXPECT_EQ(visual.GetPointCounter(), 20);
    std::vector<mlVector3D> trail;
    for (int32_t j = 0; j < 15; ++j)
        trail.push_back(visual.GetTrail()[j]);
    p.Cleanup();
    const auto dispersals = ActiveObjects<ovZazadiAreaEffectDispersal>(Pool_Dispersal);
    ASSERT_EQ(dispersals.size(), 1u);
    const ovZazadiAreaEffectDispersal& d = *dispersals[0];
    ASSERT_EQ(d.GetPointCount(), 15);
    EXPECT_EQ(d.GetLifetime(), 1.0f);
    for (int32_t j = 0; j < 15; ++j)
    {
        const ovZazadiAreaEffectDispersal::Point& point = d.GetPoint(j);
        EXPECT_EQ(point.m_position.x, trail[static_cast<size_t>(j)].x);
        EXPECT_EQ(point.m_colour & 0xFFFFFFu, 0xFFFFFFu);
        const uint32_t alpha = j == 14 ? 0u : static_cast<uint32_t>(static_cast<float>(j) / 15.0f * 255.0f);
        EXPECT_EQ(point.m_colour >> 24, alpha) << j;
        EXPECT_NEAR(point.m_v, 0.15f * static_cast<float>(20 - (15 - j)), 1e-5f);
        EXPECT_GE(point.m_drift.z, 1.5f);
        EXPECT_LE(point.m_drift.z, 2.0f);
        EXPECT_LE(std::fabs(point.m_drift.x), 0.25f);
    }
}

TEST_F(ovZazadiAreaEffectWeaponTest, ACreatureContactStartsItsRing)
{
    ovZazadiAreaEffectWeapon& weapon = Weapon(32);
    Fire(weapon);
    Projectile& p = *Flying<Projectile>(*m_manager)[0];
    ovParticleEmitterBehaviour* ring = E::GetBehaviour(E::EventType_ZazadiAreaEffectCreatureImpact);
    ASSERT_NE(ring, nullptr);
    p.CreatureImpactOccur(Contact(mlVector3D(1.0f, 2.0f, 3.0f), mlVectorZ));
    EXPECT_TRUE(ring->CheckActive());
    EXPECT_EQ(ovLocalDamage::GetRequestCount(), 0);
}

// The dispersal and the trail visual drawn.
class ovZazadiAreaEffectDispersalTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_random.Seed(150);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }
    template <typename Draw>
    std::vector<ovTest::PrimitiveDevice::Primitive> Drawn(Draw draw)
    {
        m_device->m_primitives.clear();
        m_device->m_recorder.m_sprites.clear();
        BeginRender();
        draw();
        EndRender();
        return m_device->m_primitives;
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    float m_savedStep = 0.0f;
};

TEST_F(ovZazadiAreaEffectDispersalTest, HalfwayItHasHalfItsAlphaAndHasRisenAndItEndsAfterItsSecond)
{
    ovZazadiAreaEffectDispersal d;
    d.Begin();
    const mlVector3D drift(0.1f, -0.2f, 1.75f);
    for (int j = 0; j < 3; ++j)
        d.AddPoint({mlVector3D(static_cast<float>(j), 0.0f, 0.0f), 0xC8FFFFFFu, 0.15f * static_cast<float>(j), drift});
    for (int i = 0; i < 15; ++i)
        d.Update();
    EXPECT_NEAR(d.GetPoint(1).m_position.z, 0.875f, 1e-4f);
    EXPECT_NEAR(d.GetPoint(1).m_position.x, 1.05f, 1e-4f);
    const auto drawn = Drawn([&] { d.Render(); });
    ASSERT_EQ(drawn.size(), 2u);
    for (const auto& strip : drawn)
    {
        ASSERT_EQ(strip.vertices.size(), 6u);
        EXPECT_NEAR(static_cast<float>(strip.vertices[0].colour >> 24), 100.0f, 1.0f);
        EXPECT_EQ(strip.vertices[2].v, 0.15f);
    }
    // Alive while its summed steps stay within its second, gone in the step that passes it.
    float elapsed = 0.0f;
    for (int i = 0; i < 15; ++i)
        elapsed += 1.0f / 30.0f;
    while (elapsed + 1.0f / 30.0f <= 1.0f)
    {
        elapsed += 1.0f / 30.0f;
        d.Update();
        EXPECT_TRUE(d.IsActive()) << elapsed;
    }
    d.Update();
    EXPECT_FALSE(d.IsActive());
    // Sixteen points at most; fewer than two draw nothing.
    d.Begin();
    for (int j = 0; j < 20; ++j)
        d.AddPoint({});
    EXPECT_EQ(d.GetPointCount(), 16);
    d.Begin();
    d.AddPoint({});
    EXPECT_TRUE(Drawn([&] { d.Render(); }).empty());
}

TEST_F(ovZazadiAreaEffectDispersalTest, TheVisualDrawsItsGlowAlwaysAndItsBeamFromTwoPositions)
{
    ovZazadiAreaEffectVisual visual;
    visual.ClearTrail();
    visual.Record(mlVector3D(0.0f, 0.0f, 0.0f));
    auto drawn = Drawn([&] { visual.Render(mlVector3D(0.0f, 1.0f, 0.0f), mlQuaternionIdentity); });
    EXPECT_TRUE(drawn.empty());
    ASSERT_EQ(m_device->m_recorder.m_sprites.size(), 5u);
    const float sizes[] = {0.44f, 0.36f, 0.28f, 0.2f, 0.12f};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_device->m_recorder.m_sprites[i].u, sizes[i]);
    // Three positions: strips of four pairs, transparent at the oldest, opaque white at the head.
    visual.Record(mlVector3D(0.0f, 0.5f, 0.0f));
    visual.Record(mlVector3D(0.0f, 1.0f, 0.0f));
    drawn = Drawn([&] { visual.Render(mlVector3D(0.0f, 1.5f, 0.0f), mlQuaternionIdentity); });
    ASSERT_EQ(drawn.size(), 2u);
    const auto& strip = drawn[0].vertices;
    ASSERT_EQ(strip.size(), 8u);
    EXPECT_EQ(strip[0].colour, 0x00FFFFFFu);
    EXPECT_EQ(strip[2].colour, 0x55FFFFFFu);
    EXPECT_EQ(strip[6].colour, 0xFFFFFFFFu);
    EXPECT_NEAR(strip[0].v, 0.0f, 1e-6f);
    EXPECT_NEAR(strip[6].v, 0.45f, 1e-6f);
    EXPECT_NEAR(strip[0].x, 0.176775f, 1e-6f);
    EXPECT_NEAR(strip[1].x, -0.176775f, 1e-6f);
    EXPECT_NEAR(drawn[1].vertices[0].x, -0.176775f, 1e-6f);
}

} // namespace zazadiAreaEffectWeaponTest
