// The melee weapon base: what its body node becomes when it is handed over, and which contacts of
// that node turn into impact events for the weapon.
#include "game/weapons/OV_MeleeWeaponBase.h"

#include "tests/game/support/OV_EventLog.h"
#include "tests/game/support/OV_RecordingBody.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/core/OV_CollisionManager.h"
#include "game/weapons/OV_DamageModels.h"

#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace meleetest
{

// A melee weapon that keeps every impact event it is told.
class RecordingMeleeWeapon : public ovMeleeWeaponBase
{
public:
    // The level and owner are left to the fixture. The constructor supplies only what the base
    // can't be handed a node without: a weapon type and a damage model.
    RecordingMeleeWeapon() : ovMeleeWeaponBase(ovWeaponSystem::WeaponType_MulkoranClub)
    {
        // The model has to exist before SetWeaponNode, because the node's user data becomes this
        // object and the first test compares the two.
        m_damage = new ovMeleeWeaponDamage;
    }
    void TriggerWorldImpactEffect(const ovImpactEffectBase::ImpactEvent& event) const override
    {
        // The event is stored by value, so a test can look at it after the contact data on the
        // stack of Touch has gone.
        m_world.push_back(event);
    }
    void TriggerCreatureImpactEffect(const ovImpactEffectBase::ImpactEvent& event) const override
    {
        m_creature.push_back(event);
    }
    // Reaches the handler inside the weapon and turns on a flag that is off unless a test asks for
    // it. That is why a contact of type 8 raises nothing in one test and one event in another.
    void ReactToPlayerWeapons() { m_collisionHandler->SetReactToPlayerWeapons(true); }

    // Mutable because the two trigger overrides are const and still have to append.
    mutable std::vector<ovImpactEffectBase::ImpactEvent> m_world;
    mutable std::vector<ovImpactEffectBase::ImpactEvent> m_creature;
};

class ovMeleeWeaponBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The collision manager comes up before the first node is made and goes down after the
        // last one is released.
        plCollisionManager::Startup(16, 64, 16, 8);
        m_node = std::make_unique<plxCollisionNode>("Creature", mlVector3DZero, 1.0f);
        // 0xF3 has its two lowest bits set so that the handover has something to clear: the first
        // test expects 0xF0 afterwards, with the upper four bits untouched.
        m_node->SetAttributes(0xF3);
        m_weapon = std::make_unique<RecordingMeleeWeapon>();
        m_weapon->SetOwnerCreature(&m_owner);
        // Level 2 is no default of the test's own making: it comes back as m_level in each
        // creature event, which shows the event takes the weapon's level.
        m_weapon->SetWeaponLevel(2);
        m_body.m_node = &m_bodyNode;
        // Only m_other gets a body. Its node, m_bodyNode, is the hit node expected when a contact
        // of type 2 reports this creature.
        m_other.UseBody(&m_body);
    }
    void TearDown() override
    {
        // m_body is declared after m_other and so is destroyed first. Taking it away here keeps
        // m_other from holding a pointer to a dead body.
        m_other.UseBody(nullptr);
        // The weapon refers to the node, so it goes first, and both go while the collision manager
        // is still up.
        m_weapon.reset();
        m_node.reset();
        plCollisionManager::Shutdown();
    }

    // Feeds one made-up contact straight to the weapon's handler, with no collision pass. The
    // fields not set here stay zero, and the position (1, 2, 3) and normal (0, 0, 1) are what the
    // event checks look for.
    void Touch(ovCreatureBase* creature, uint32_t type)
    {
        plxCollisionNode::ObjectCollisionData data{};
        data.m_node = m_node.get();
        data.m_position = mlVector3D(1.0f, 2.0f, 3.0f);
        data.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        data.m_otherUserData = creature;
        data.m_otherType = static_cast<int>(type);
        m_weapon->GetCollisionHandler()->HandleObjectCollision_Internal(&data);
    }

    ovTest::RecordingCreature m_owner;
    ovTest::RecordingCreature m_other;
    ovTest::EventLog m_log;
    // Takes the address of m_log, so the log must stay declared above it.
    ovTest::RecordingBody m_body{&m_log};
    spSceneNode m_bodyNode;
    std::unique_ptr<plxCollisionNode> m_node;
    std::unique_ptr<RecordingMeleeWeapon> m_weapon;
};

TEST_F(ovMeleeWeaponBaseTest, TheBodyNodeCarriesTheDamageUnderTheWeaponsClass)
{
    EXPECT_EQ(m_weapon->GetCollisionClassName(), ovCollisionEntity::c_strAlienWeapon);
    // Null before any node: nothing at all.
    m_weapon->SetWeaponNode(nullptr);
    EXPECT_EQ(m_weapon->GetCollisionNode(), nullptr);
    // Disabled by hand first, so that finding it enabled below proves the handover did it.
    m_node->Disable();
    m_weapon->SetWeaponNode(m_node.get());
    EXPECT_EQ(m_node->GetTypeName(), kswString("AlienWeaponEntity"));
    EXPECT_EQ(m_node->GetCollisionHandler(), m_weapon->GetCollisionHandler());
    ASSERT_NE(m_node->GetMaterial(), nullptr);
    EXPECT_EQ(m_node->GetAttributes(), 0xF0u);
    // The node points at the damage model, not the weapon. Whoever is struck gets from the model
    // to the weapon through GetOwnerWeapon, which is checked below.
    EXPECT_EQ(m_node->GetUserData(), m_weapon->GetDamage());
    EXPECT_FALSE(m_node->IsDisabled());
    EXPECT_EQ(m_weapon->GetDamage()->GetOwnerWeapon(), m_weapon.get());
    EXPECT_EQ(m_weapon->GetWeaponNode(), m_node.get());
    // Null: disabled, still remembered.
    m_weapon->SetWeaponNode(nullptr);
    EXPECT_TRUE(m_node->IsDisabled());
    EXPECT_EQ(m_weapon->GetCollisionNode(), m_node.get());
}

TEST_F(ovMeleeWeaponBaseTest, OnlyCreaturesAndTheWorldRaiseImpacts)
{
    m_weapon->SetWeaponNode(m_node.get());
    // Incidental objects and every weapon kind of the mask raise nothing; the owner never.
    for (uint32_t type : {128u, 8u, 16u, 32u, 0x400u, 0x80000u, 0x400000u})
        Touch(&m_other, type);
    // Type 2 does raise an event for m_other in the table below, so here it is the owner check
    // alone that holds the event back.
    Touch(&m_owner, 2u);
    EXPECT_TRUE(m_weapon->m_creature.empty());

    const struct
    {
        // A null creature is allowed: the last row still expects an event, only without a hit
        // node. Of the rows with a creature, only type 2 yields its body node.
        ovCreatureBase* creature;
        uint32_t type;
        bool hitNode;
    } cases[] = {{&m_other, 2u, true},        {&m_other, 0x800u, false}, {&m_other, 0x1000u, false},
                 {&m_other, 0x100000u, false}, {&m_other, 0x4000000u, false}, {nullptr, 2u, false}};
    for (const auto& c : cases)
    {
        // Emptied for each row so that the size of 1 counts this contact alone.
        m_weapon->m_creature.clear();
        Touch(c.creature, c.type);
        ASSERT_EQ(m_weapon->m_creature.size(), 1u) << c.type;
        const ovImpactEffectBase::ImpactEvent& event = m_weapon->m_creature[0];
        EXPECT_EQ(event.m_collisionType, c.type);
        EXPECT_EQ(event.m_hitNode, c.hitNode ? &m_bodyNode : nullptr) << c.type;
        EXPECT_EQ(event.m_hitCollisionNode, nullptr);
        EXPECT_EQ(event.m_level, 2);
        EXPECT_EQ(event.m_position.y, 2.0f);
        EXPECT_EQ(event.m_normal.z, 1.0f);
        EXPECT_EQ(event.m_direction.x, 0.0f);
        EXPECT_EQ(event.m_surfaceFlags, 0u);
    }

    plxCollisionNode::WorldCollisionData world{};
    world.m_position = mlVector3D(5.0f, 0.0f, 0.0f);
    // The surface type travels in m_surfaceFlags: 7 goes in and 7 comes out, while creature
    // contacts leave that field 0.
    world.m_surfaceType = 7;
    m_weapon->GetCollisionHandler()->HandleWorldCollision_Internal(&world);
    ASSERT_EQ(m_weapon->m_world.size(), 1u);
    EXPECT_EQ(m_weapon->m_world[0].m_surfaceFlags, 7u);
    EXPECT_EQ(m_weapon->m_world[0].m_collisionType, 0u);
    EXPECT_EQ(m_weapon->m_world[0].m_hitNode, nullptr);
    EXPECT_EQ(m_weapon->m_world[0].m_position.x, 5.0f);
}

TEST_F(ovMeleeWeaponBaseTest, WithTheReactionFlagAPlayerProjectileRaisesAnEventWithoutHitNode)
{
    m_weapon->ReactToPlayerWeapons();
    // The same creature has a body node, yet the event carries none: type 8 is reported as a
    // contact without a struck node.
    Touch(&m_other, 8u);
    ASSERT_EQ(m_weapon->m_creature.size(), 1u);
    EXPECT_EQ(m_weapon->m_creature[0].m_collisionType, 8u);
    EXPECT_EQ(m_weapon->m_creature[0].m_hitNode, nullptr);
    // Other weapons still raise nothing.
    Touch(&m_other, 16u);
    // Still 1, the event of the type 8 contact, so the flag opens the way for that type and not
    // for type 16.
    EXPECT_EQ(m_weapon->m_creature.size(), 1u);
}

TEST_F(ovMeleeWeaponBaseTest, TheRecordCarriesTheDamageRecordToTheModel)
{
    std::unique_ptr<ovMeleeWeaponStaticData> record(m_weapon->GetStaticDataStruct());
    ASSERT_NE(record->m_damage, nullptr);
    // The downcast holds because the model made in the constructor is an ovMeleeWeaponDamage. The
    // outer m_damage is the pointer to the model's record, the inner one its amount.
    static_cast<ovMeleeWeaponDamageStaticData*>(record->m_damage)->m_damage = 4.0f;
    m_weapon->ConstructFromStaticData(record.get());
    // Compares addresses: the model refers to the record it was given, not to a copy of it.
    EXPECT_EQ(m_weapon->GetDamage()->GetStaticData(), record->m_damage);
    // No model: no record either.
    ovTest::TestMeleeWeapon plain(ovWeaponSystem::WeaponType_Vivizore);
    plain.SetDamage(nullptr);
    std::unique_ptr<ovMeleeWeaponStaticData> empty(plain.GetStaticDataStruct());
    EXPECT_EQ(empty->m_damage, nullptr);
}

} // namespace meleetest
