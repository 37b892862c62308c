/*
 * Hands made-up contacts straight to a projectile's collision handler and checks whether an impact
 * is raised, what its event holds and whether the shot ends. World contacts are sorted by surface,
 * object contacts by type, owner and, for the player, the state of its roll. The test projectile
 * notes the impact calls in m_impacts and keeps the last event. A contact that counts normally
 * frees the projectile, so the table tests call Setup before each case. The last tests cover a
 * handler that lets the shot fly on, and the sparks and burn mark of its world impact, with a
 * recording burn set in place of the real one.
 */
#include "game/weapons/OV_ProjectileCollisionHandler.h"

#include "tests/game/support/OV_EventLog.h"
#include "tests/game/support/OV_PlayerPadFixture.h"
#include "tests/game/support/OV_RecordingBody.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/effects/OV_OrientedDecalSet.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"
#include "game/core/OV_DependancyManager.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using W = ovWeaponSystem;
using Strings = std::vector<std::string>;

// A quarter turn about Z: the projectile flies along +Y.
const mlQuaternion c_alongY(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);

// The tolerance of 1e-5 is far below the 0.01 by which some impacts are moved off the surface, so
// a moved and an unmoved position cannot be taken for one another.
void ExpectNear(const mlVector3D& v, const mlVector3D& expected)
{
    EXPECT_NEAR(v.x, expected.x, 1e-5f);
    EXPECT_NEAR(v.y, expected.y, 1e-5f);
    EXPECT_NEAR(v.z, expected.z, 1e-5f);
}

// A projectile of level 1 in flight from a weapon of the shooter, with the handler its base makes.
class ovProjectileCollisionHandlerTest : public ovTest::WeaponFixture
{
protected:
    void SetUp() override
    {
        ovTest::WeaponFixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        // Has to come before StartBolt, which builds the projectiles; without a collision node
        // there would be nothing to put in the contact data.
        ovTest::g_weaponOptions.m_collision = 1;
        m_manager = StartBolt(ovTest::PrototypeText({{-1, 0.0f, 0.0f}}, {{10.0f, 100.0f, 1, 0.5f, 4.0f},
                                                                          {10.0f, 100.0f, 2, 0.5f, 4.0f}}),
                              1, 2);
        m_weapon = m_manager->GetWeapon(&m_shooter, 0, nullptr);
        m_projectile = static_cast<ovTest::TestProjectile*>(m_manager->FindProjectile(1));
        m_projectile->Setup(m_weapon, mlVector3D(1.0f, 2.0f, 3.0f), c_alongY);
        // The target's body gets a node and a collision node of its own, so that a test can tell
        // whether the event names exactly these two.
        m_body.m_node = &m_bodyNode;
        m_bodyCollision = std::make_unique<plxCollisionNode>("PlayerWeaponEntity", mlVector3DZero, 1.0f);
        m_body.m_collisionNode = m_bodyCollision.get();
        m_target.UseBody(&m_body);
    }
    // The target lets go of the body before the body's collision node is deleted, and the
    // collision library goes last because nodes still exist until then.
    void TearDown() override
    {
        m_target.UseBody(nullptr);
        m_bodyCollision.reset();
        ovTest::WeaponFixture::TearDown();
        plCollisionManager::Shutdown();
    }

    ovProjectileCollisionHandler* Handler() const { return m_projectile->GetCollisionHandler(); }

    // Reports a hit on level ground at (4, 5, 6). With no handler given, the projectile's own one
    // takes the contact; the physics itself is never run.
    void WorldContact(int surface, ovProjectileCollisionHandler* handler = nullptr)
    {
        plxCollisionNode::WorldCollisionData data{};
        data.m_node = m_projectile->GetCollisionNode();
        data.m_position = mlVector3D(4.0f, 5.0f, 6.0f);
        data.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        data.m_surfaceType = surface;
        (handler != nullptr ? handler : Handler())->HandleWorldCollision(&data);
    }

    // Reports a hit on another object at (7, 8, 9), with the normal along +X. The place differs
    // from the (1, 2, 3) given to Setup, which shows whether the handler moved the projectile.
    void ObjectContact(uint32_t type, void* userData)
    {
        plxCollisionNode::ObjectCollisionData data{};
        data.m_node = m_projectile->GetCollisionNode();
        data.m_position = mlVector3D(7.0f, 8.0f, 9.0f);
        data.m_normal = mlVector3D(1.0f, 0.0f, 0.0f);
        data.m_otherUserData = userData;
        data.m_otherType = static_cast<int>(type);
        Handler()->HandleObjectCollision(&data);
    }

    ovTest::EventLog m_log;
    ovTest::RecordingCreature m_shooter;
    ovTest::RecordingCreature m_target;
    ovTest::RecordingBody m_body{&m_log};
    spSceneNode m_bodyNode;
    std::unique_ptr<plxCollisionNode> m_bodyCollision;
    ovTest::TestProjectileManager* m_manager = nullptr;
    ovWeaponBase* m_weapon = nullptr;
    ovTest::TestProjectile* m_projectile = nullptr;
};

// Surfaces 4, 0x10000 and 0x20000 are passed through only as whole values. 0x10004 contains the
// bits of two of them and still counts, as does 0x30000, so the test must not become a bit mask.
TEST_F(ovProjectileCollisionHandlerTest, WorldContactsButThreeSurfacesRaiseAnEventOffTheSurfaceAndEndTheShot)
{
    const struct
    {
        int surface;
        bool counts;
    } c_cases[] = {{4, false}, {0x10000, false}, {0x20000, false}, {0, true},
                   {5, true},  {0x30000, true},  {0x10004, true}};
    for (const auto& c : c_cases)
    {
        SCOPED_TRACE(c.surface);
        m_projectile->m_impacts.clear();
        // A contact that counted has freed the projectile, so it is put in flight again at its
        // starting place.
        m_projectile->Setup(m_weapon, mlVector3D(1.0f, 2.0f, 3.0f), c_alongY);
        WorldContact(c.surface);
        if (!c.counts)
        {
            EXPECT_TRUE(m_projectile->m_impacts.empty());
            EXPECT_EQ(m_projectile->GetState(), ovProjectileState_InFlight) << "it flies on";
            continue;
        }
        EXPECT_EQ(m_projectile->m_impacts, (Strings{"world sound", "world effect"}));
        const ovImpactEffectBase::ImpactEvent& e = m_projectile->m_lastEvent;
        // The contact is moved 0.01 along the normal: 6 + 0.01 * 1 = 6.01 in z, with x and y
        // unchanged.
        ExpectNear(e.m_position, mlVector3D(4.0f, 5.0f, 6.01f));
        ExpectNear(e.m_normal, mlVector3D(0.0f, 0.0f, 1.0f));
        // The direction is the way the shot flies, its own x axis turned by its orientation: (1,
        // 0, 0) becomes about (0, 1, 0). It does not depend on the normal.
        ExpectNear(e.m_direction, c_alongY.TransformVector(mlVectorX));
        EXPECT_EQ(e.m_level, 1);
        EXPECT_EQ(e.m_hitNode, nullptr);
        EXPECT_EQ(e.m_hitCollisionNode, nullptr);
        EXPECT_EQ(e.m_surfaceFlags, static_cast<uint32_t>(c.surface));
        // A world contact has no other object, so its collision type is 0 and both hit nodes are
        // null; the surface value goes into the event whole.
        EXPECT_EQ(e.m_collisionType, 0u);
        EXPECT_EQ(m_projectile->GetState(), ovProjectileState_Free);
        // Ending the shot also cuts its tie to the weapon, leaving the projectile ready for
        // another one.
        EXPECT_EQ(m_projectile->GetOwnerWeapon(), nullptr);
    }
}

// The second constructor argument decides only whether the shot ends; sound and effect are raised
// either way.
TEST_F(ovProjectileCollisionHandlerTest, AHandlerNotMadeToEndOnImpactLeavesTheShotFlying)
{
    ovProjectileCollisionHandler handler(m_projectile, false);
    WorldContact(0, &handler);
    EXPECT_EQ(m_projectile->m_impacts, (Strings{"world sound", "world effect"}));
    EXPECT_EQ(m_projectile->GetState(), ovProjectileState_InFlight);
}

// Runs each kind of object contact through the handler. The shooter is ignored whatever the type,
// a few types are ignored or absorbed, the two background types are treated as world hits, and
// what is left counts as a creature hit, with or without the body's nodes.
TEST_F(ovProjectileCollisionHandlerTest, ObjectContactsByTypeAndOwner)
{
    enum Outcome
    {
        Ignored,
        Absorbed,
        HitWithNode,
        HitWithoutNode,
        World,
    };
    enum Who
    {
        Nobody,
        Shooter,
        Target,
    };
    // Types are compared as whole values here too: 1 and 0x400 each give a hit, but 0x401 is
    // ignored.
    const struct
    {
        const char* name;
        uint32_t type;
        Who who;
        Outcome outcome;
    } c_cases[] = {
        {"own shooter", 1, Shooter, Ignored},
        {"own shooter of any type", 0x40, Shooter, Ignored},
        {"player, not dodging", 2, Target, HitWithNode},
        {"absorbing", 0x40, Target, Absorbed},
        {"type 8", 8, Target, Ignored},
        {"type 16", 16, Target, Ignored},
        {"type 32", 32, Target, Ignored},
        {"type 0x80000", 0x80000, Target, Ignored},
        {"type 0x400000", 0x400000, Target, Ignored},
        {"type 0x400", 0x400, Target, HitWithoutNode},
        {"0x400 with another bit", 0x401, Target, Ignored},
        {"a creature", 1, Target, HitWithNode},
        {"nobody", 1, Nobody, HitWithoutNode},
        {"background 0x800", 0x800, Target, World},
        {"background 0x4000000", 0x4000000, Target, World},
    };
    for (const auto& c : c_cases)
    {
        SCOPED_TRACE(c.name);
        m_projectile->m_impacts.clear();
        // Puts the projectile back in flight at (1, 2, 3), whatever the previous case did to it.
        m_projectile->Setup(m_weapon, mlVector3D(1.0f, 2.0f, 3.0f), c_alongY);
        void* other = c.who == Shooter ? &m_shooter : c.who == Target ? &m_target : nullptr;
        ObjectContact(c.type, other);
        const ovImpactEffectBase::ImpactEvent& e = m_projectile->m_lastEvent;
        switch (c.outcome)
        {
        // An ignored contact leaves no trace: no impact, no move and no end, so the shot can still
        // hit something behind.
        case Ignored:
            EXPECT_TRUE(m_projectile->m_impacts.empty());
            EXPECT_EQ(m_projectile->GetState(), ovProjectileState_InFlight);
            ExpectNear(m_projectile->GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
            break;
        // An absorbed shot is moved to the contact and ended, but without sound or effect.
        case Absorbed:
            EXPECT_TRUE(m_projectile->m_impacts.empty());
            EXPECT_EQ(m_projectile->GetState(), ovProjectileState_Free);
            ExpectNear(m_projectile->GetPosition(), mlVector3D(7.0f, 8.0f, 9.0f));
            break;
        case World:
            EXPECT_EQ(m_projectile->m_impacts, (Strings{"world sound", "world effect"}));
            // Treated as a world contact, the position is moved 0.01 along this normal: 7 + 0.01 *
            // 1 = 7.01 in x. A creature hit below keeps the bare 7.
            ExpectNear(e.m_position, mlVector3D(7.01f, 8.0f, 9.0f));
            EXPECT_EQ(m_projectile->GetState(), ovProjectileState_Free);
            break;
        case HitWithNode:
        case HitWithoutNode:
            EXPECT_EQ(m_projectile->m_impacts, (Strings{"creature sound", "creature effect"}));
            // Moved to the contact before its impact.
            ExpectNear(m_projectile->m_positionAtImpact, mlVector3D(7.0f, 8.0f, 9.0f));
            ExpectNear(e.m_position, mlVector3D(7.0f, 8.0f, 9.0f));
            ExpectNear(e.m_normal, mlVector3D(1.0f, 0.0f, 0.0f));
            ExpectNear(e.m_direction, c_alongY.TransformVector(mlVectorX));
            EXPECT_EQ(e.m_level, 1);
            // The mirror image of a world contact: the type is filled in and the surface flags are
            // 0.
            EXPECT_EQ(e.m_collisionType, c.type);
            EXPECT_EQ(e.m_surfaceFlags, 0u);
            // The nodes come from the target's body. Type 0x400 leaves them null although the
            // target is there, and a contact with nobody has no body to ask.
            EXPECT_EQ(e.m_hitNode, c.outcome == HitWithNode ? &m_bodyNode : nullptr);
            EXPECT_EQ(e.m_hitCollisionNode, c.outcome == HitWithNode ? m_bodyCollision.get() : nullptr);
            EXPECT_EQ(m_projectile->GetState(), ovProjectileState_Free);
            break;
        }
    }
}

// A creature may have no body at all; the hit still counts, and the handler must leave both nodes
// null instead of reaching through the missing body.
TEST_F(ovProjectileCollisionHandlerTest, ACreatureWithoutABodyIsHitWithoutNodes)
{
    ovTest::RecordingCreature bodiless;
    ObjectContact(1, &bodiless);
    EXPECT_EQ(m_projectile->m_impacts, (Strings{"creature sound", "creature effect"}));
    EXPECT_EQ(m_projectile->m_lastEvent.m_hitNode, nullptr);
    EXPECT_EQ(m_projectile->m_lastEvent.m_hitCollisionNode, nullptr);
}

// A shot of the bolt meeting the body of the player in play (collision type 2), whose roll the
// player creature times.
class ovProjectileCollisionHandlerPlayerTest : public ovTest::WeaponFixtureOn<ovTest::PlayerPadFixture>
{
protected:
    void SetUp() override
    {
        ovTest::WeaponFixtureOn<ovTest::PlayerPadFixture>::SetUp();
        UseFolderAgain();
        ovTest::g_weaponOptions.m_collision = 1;
        ovTest::TestProjectileManager* manager =
            StartBolt(ovTest::PrototypeText({{-1, 0.0f, 0.0f}}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}}), 1, 1);
        m_weapon = manager->GetWeapon(&m_shooter, 0, nullptr);
        m_projectile = static_cast<ovTest::TestProjectile*>(manager->FindProjectile(1));
    }

    // Fires one shot at the player. Setup comes first because an earlier hit has freed the
    // projectile, and the noted impacts are cleared so that only this contact shows.
    void HitThePlayer()
    {
        m_projectile->m_impacts.clear();
        m_projectile->Setup(m_weapon, mlVector3D(1.0f, 2.0f, 3.0f), c_alongY);
        plxCollisionNode::ObjectCollisionData data{};
        data.m_node = m_projectile->GetCollisionNode();
        data.m_position = mlVector3D(7.0f, 8.0f, 9.0f);
        data.m_normal = mlVector3D(1.0f, 0.0f, 0.0f);
        // User data travels as a void pointer, which forgets its type. The cast settles that the
        // address stored is that of the ovCreatureBase part.
        data.m_otherUserData = static_cast<ovCreatureBase*>(m_player.get());
        data.m_otherType = 2;
        m_projectile->GetCollisionHandler()->HandleObjectCollision(&data);
    }

    ovTest::RecordingCreature m_shooter;
    ovWeaponBase* m_weapon = nullptr;
    ovTest::TestProjectile* m_projectile = nullptr;
};

// Both the roll and its timer decide. A standing player is hit even with the timer at 0.8. A
// rolling one lets the shot pass at 0.8 and 0.3 but is hit at 0.5, between the two, and at -0.1,
// below zero.
TEST_F(ovProjectileCollisionHandlerPlayerTest, AShotPassesThePlayerOnlyWhileItsRollCounts)
{
    // The fixture's creature has to be the player the scripts know, or the cases below would say
    // nothing about the player in play.
    ASSERT_EQ(ovScriptRoutines::GetPlayer(), m_player.get());
    const struct
    {
        bool rolling;
        float timer;
        bool hit;
    } c_cases[] = {{false, 0.0f, true}, {false, 0.8f, true}, {true, 0.8f, false},
                   {true, 0.5f, true},  {true, 0.3f, false}, {true, -0.1f, true}};
    for (const auto& c : c_cases)
    {
        SCOPED_TRACE(testing::Message() << (c.rolling ? "rolling, timer " : "standing, timer ") << c.timer);
        if (c.rolling)
            m_body->Dodge(mlVector3D(1.0f, 0.0f, 0.0f));
        // Set after Dodge, so that the case's own value stands whatever starting the roll does to
        // the timer.
        m_player->SetDodgeTimer(c.timer);
        HitThePlayer();
        // Ends the roll before the next case, so that no case inherits it from the one before.
        m_body->EndDodge();
        if (!c.hit)
        {
            // A shot that passes is neither moved nor ended, just like an ignored contact.
            EXPECT_TRUE(m_projectile->m_impacts.empty());
            EXPECT_EQ(m_projectile->GetState(), ovProjectileState_InFlight);
            ExpectNear(m_projectile->GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
            continue;
        }
        EXPECT_EQ(m_projectile->m_impacts, (Strings{"creature sound", "creature effect"}));
        EXPECT_EQ(m_projectile->m_lastEvent.m_collisionType, 2u);
        EXPECT_EQ(m_projectile->m_lastEvent.m_hitNode, m_player->GetNode());
        EXPECT_EQ(m_projectile->GetState(), ovProjectileState_Free);
    }
}

// A burn set that notes its marks.
class RecordingBurnSet : public ovParticleEmitterBehaviour_LaserBurnSet
{
public:
    // Only keeps the arguments, in call order, so a test can read the place, normal and size asked
    // for.
    void Burn(const mlVector3D& position, const mlVector3D& normal, float size) override
    {
        m_burns.push_back({position, normal, size});
    }
    struct Mark
    {
        mlVector3D m_position;
        mlVector3D m_normal;
        float m_size;
    };
    std::vector<Mark> m_burns;
};

// This handler has no surface filter: 4 and 0x10000, which the ordinary handler lets through,
// raise an impact as well. It leaves the contact where it is and gives the level as -1.
TEST_F(ovProjectileCollisionHandlerTest, TheAutoBlasterRaisesEveryWorldContactAtTheContactWithoutLevelOrEnd)
{
    ovProjectileCollisionHandler_MechAutoBlaster handler(m_projectile);
    for (int surface : {0, 4, 0x10000})
    {
        SCOPED_TRACE(surface);
        m_projectile->m_impacts.clear();
        // No Setup is needed between passes, since this handler never ends the shot.
        WorldContact(surface, &handler);
        EXPECT_EQ(m_projectile->m_impacts, (Strings{"world sound", "world effect"}));
        const ovImpactEffectBase::ImpactEvent& e = m_projectile->m_lastEvent;
        ExpectNear(e.m_position, mlVector3D(4.0f, 5.0f, 6.0f));
        ExpectNear(e.m_normal, mlVector3D(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(e.m_level, -1);
        EXPECT_EQ(e.m_hitNode, nullptr);
        EXPECT_EQ(e.m_collisionType, 0u);
        EXPECT_EQ(m_projectile->GetState(), ovProjectileState_InFlight);
    }
}

// Brings up just enough of the effect system for one impact: a pool holding a single spark
// behaviour, the stems it emits from, and an attachment archive whose burn set is the recording
// one.
class ovMechAutoBlasterWorldImpactEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every row gets a name and a null builder first, so that the spark row set next is the
        // only one able to build a pool.
        for (auto& row : m_table)
            row = ovGraphicsEventsManager::TableRow{"row", nullptr};
        m_table[ovGraphicsEventsManager::EventType_Projectile50mmSparks].m_builder =
            &ovBuildBehaviourPool<ovParticleEmitterBehaviour_Projectile50mmSparks>;
        spxEffectManager::Startup();
        ovDependancyManager::Startup();
        // Reserves a single spark effect before the events manager starts, so the pool holds one
        // behaviour and a second impact finds none free.
        ovDependancyManager::Instance()->ReserveEventEffects(ovGraphicsEventsManager::EventType_Projectile50mmSparks,
                                                             1);
        static const ovEmitterStemDistribution c_stems[] = {{50, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovGraphicsEventsManager::Startup(m_table);
        m_scheduled = std::make_unique<ovScheduledObjectArchive>();
        m_attachments = std::make_unique<ovMaterialAttachmentArchive>();
        // The archive is given the address of a fixture member. That is sound only because
        // TearDown drops the archive before the fixture's members are destroyed.
        ASSERT_TRUE(m_attachments->ReplaceSet(&ovParticleEmitterBehaviour_LaserBurnSet::CreateMaterialAttachment,
                                              &m_burns));
    }
    // Takes things down in the reverse of the order they were made, so that the archives go before
    // the managers and stems they were built on.
    void TearDown() override
    {
        m_attachments.reset();
        m_scheduled.reset();
        ovGraphicsEventsManager::Shutdown();
        m_stems.reset();
        ovDependancyManager::Shutdown();
        spxEffectManager::Startup();
    }

    // A contact whose normal is +Y, so that anything shifted or thrown along the normal shows in y
    // alone.
    static ovImpactEffectBase::ImpactEvent Event()
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = mlVector3D(1.0f, 2.0f, 3.0f);
        event.m_normal = mlVector3D(0.0f, 1.0f, 0.0f);
        return event;
    }

    ovGraphicsEventsManager::TableRow m_table[ovGraphicsEventsManager::c_eventTypeCount];
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_scheduled;
    std::unique_ptr<ovMaterialAttachmentArchive> m_attachments;
    RecordingBurnSet m_burns;
};

TEST_F(ovMechAutoBlasterWorldImpactEffectTest, SparksAlongTheNormalAndABurnJustOffTheSurface)
{
    // Fetched while the behaviour is still free. Fetching does not take it, so the impact below
    // uses this same one and the test can look at its stem afterwards.
    auto* sparks = static_cast<ovParticleEmitterBehaviour_Projectile50mmSparks*>(
        ovGraphicsEventsManager::GetBehaviour(ovGraphicsEventsManager::EventType_Projectile50mmSparks));
    ASSERT_NE(sparks, nullptr);
    ovMechAutoBlasterWorldImpactEffect::Occur(Event());
    ASSERT_NE(sparks->GetStem(), nullptr);
    ExpectNear(sparks->GetStem()->GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
    // The sparks start at the bare contact and leave along the normal at 3 units: 3 * (0, 1, 0) =
    // (0, 3, 0).
    ExpectNear(sparks->GetStem()->GetReleaseVelocity(), mlVector3D(0.0f, 3.0f, 0.0f));
    ASSERT_EQ(m_burns.m_burns.size(), 1u);
    // The burn, unlike the sparks, is moved 0.01 along the normal: 2 + 0.01 * 1 = 2.01 in y.
    ExpectNear(m_burns.m_burns[0].m_position, mlVector3D(1.0f, 2.01f, 3.0f));
    ExpectNear(m_burns.m_burns[0].m_normal, mlVector3D(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_burns.m_burns[0].m_size, 0.3f);

    // The pool's one behaviour is busy: the sparks are skipped, the burn is not.
    ovMechAutoBlasterWorldImpactEffect::Occur(Event());
    EXPECT_EQ(m_burns.m_burns.size(), 2u);
}

TEST_F(ovMechAutoBlasterWorldImpactEffectTest, WithoutPoolsOrBurnSetNothingHappens)
{
    // Takes away the burn set and the pools ahead of TearDown, which then does the same again:
    // resetting an empty pointer does nothing, and the manager's Shutdown has to bear a second
    // call.
    m_attachments.reset();
    ovGraphicsEventsManager::Shutdown();
    ovMechAutoBlasterWorldImpactEffect::Occur(Event());
    EXPECT_TRUE(m_burns.m_burns.empty());
}

} // namespace
