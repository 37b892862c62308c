// The exploding Zoror's blast: a sphere of its logic's range at the logic's place that contacts never
// end, which ends when its age passes the record's maximum and deals the record's outside damage.

#include "game/enemyweapons/OV_ZororExplosionProjectile.h"

#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Builds one blast from a hand-filled record, launches it at (1, 2, 3) and drives it by direct
// calls: contacts go straight to its collision handler, and time passes through Update with chosen
// steps. The record only points at the logic and damage members beside it, so the fixture has to
// keep them alive for as long as the blast uses them.
class ovZororExplosionProjectileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        plCollisionManager::Startup(16, 64, 16, 8);
        m_explosion = std::make_unique<ovZororExplosionProjectile>();
        m_logic.m_range = 4.0f;
        m_logic.m_maxAge = 0.5f;
        m_damage.m_centreDamage = 90.0f;
        m_damage.m_outsideDamage = 30.0f;
        m_record.m_logic = &m_logic;
        m_record.m_damage = &m_damage;
        m_explosion->ConstructFromStaticData(&m_record);
        m_explosion->Setup(nullptr, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    }
    void TearDown() override
    {
        m_record.m_logic = nullptr;
        m_record.m_damage = nullptr;
        // The blast has a collision node, so it goes while the collision manager is still running,
        // the reverse of the order in SetUp.
        m_explosion.reset();
        plCollisionManager::Shutdown();
    }

    ovProjectileLogicStaticStaticData m_logic;
    ovLinearFalloffDamageStaticData m_damage;
    ovWeaponProjectileStaticData m_record;
    std::unique_ptr<ovZororExplosionProjectile> m_explosion;
};

} // namespace

TEST_F(ovZororExplosionProjectileTest, ContactsNeverEndItItsAgeDoes)
{
    plxCollisionNode* node = m_explosion->GetCollisionNode();
    ovProjectileCollisionHandler* handler = m_explosion->GetCollisionHandler();
    plxCollisionNode::ObjectCollisionData creature{
        node, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3DZero, nullptr, 2, nullptr};
    plxCollisionNode::WorldCollisionData wall{node, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3DZero, 0, nullptr};
    handler->HandleObjectCollision_Internal(&creature);
    handler->HandleWorldCollision_Internal(&wall);
    EXPECT_EQ(m_explosion->GetState(), ovProjectileState_InFlight);
    EXPECT_FALSE(node->IsDisabled());
    EXPECT_EQ(node->GetUserData(), m_explosion->GetWeaponDamage());
    // Ages 0.25 and 0.5: the second ends it.
    EXPECT_TRUE(m_explosion->Update(0.25f));
    // 0.25 + 0.25 is exact in floating point, so the age equals m_maxAge here: reaching the limit
    // already ends it.
    EXPECT_FALSE(m_explosion->Update(0.25f));
}

// The two query points are the blast's own centre and the origin, sqrt(14) or about 3.74 away and
// so within the range of 4; both must give 30, not the centre's 90.
TEST_F(ovZororExplosionProjectileTest, ItsSphereTakesTheRangeAsRadiusAndDealsTheOutsideDamage)
{
    ASSERT_TRUE(m_explosion->Update(0.1f));
    plxCollisionNode* node = m_explosion->GetCollisionNode();
    // The node has a fixed radius and is sized by its scale, so the product is the radius in the
    // world.
    EXPECT_FLOAT_EQ(node->GetScale() * ovZororExplosionProjectile::c_nodeRadius, 4.0f);
    EXPECT_EQ(node->GetPosition().y, 2.0f);
    EXPECT_EQ(m_explosion->GetVisual(), nullptr);
    // The falloff keeps its centre and radius from construction: every hit is outside.
    for (const mlVector3D at : {mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 0.0f)})
        EXPECT_EQ(m_explosion->GetWeaponDamage()->GetDamage(ovWeaponDamageQuery{at, nullptr}), 30.0f);
}
