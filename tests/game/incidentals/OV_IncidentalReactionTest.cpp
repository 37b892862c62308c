// The small collision reactions: a gib's sphere that meets the world, its first contact puffing
// smoke strictly below a draw of 0.25 and dropping its collision, so a second contact finds nothing;
// skeeters pushed by weapons only, objects making way along the weapon's facing, a chair restarting.

#include "game/incidentals/OV_IncidentalCollisionLogic_Demolish.h"
#include "game/incidentals/OV_IncidentalCollisionReactions.h"
#include "game/incidentals/OV_IncidentalDebrisLogics.h"
#include "game/incidentals/OV_IncidentalMechanicalLogics.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_PhysicsKinematicParticle.h"

#include <memory>

#include <gtest/gtest.h>

namespace incidentalReactionTest
{

using E = ovGraphicsEventsManager;

class ovIncidentalReactionTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        ovCollisionManager::Startup();
        ovDependancyManager::Startup();
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SmallCircleSmoke, 1);
        E::Startup();
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Gib("Gib"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Skeeter("Skeeter"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_FastSkeeter("FastSkeeter"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_MakeWay("MakeWay"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_ChairSpin("ChairSpin"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Crumble("Crumble"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_CrumbleGib("CrumbleGib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Gib("Gib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Skeeter("Skeeter"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_ChairSpin("ChairSpin"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_CrumbleGib("CrumbleGib"));
        m_scene.ReserveObjects(6);
        m_weapon = plCollisionManager::CreateCollisionEntity(
            &m_bolt, &m_ball, plCollisionManager::GetMaterial(ovCollisionEntity::c_strPlayerWeapon));
        m_character = plCollisionManager::CreateCollisionEntity(
            &m_walker, &m_ball, plCollisionManager::GetMaterial(ovCollisionEntity::c_strAgent));
    }
    void TearDown() override
    {
        m_scene.DestroyAllObjects();
        plCollisionManager::DestroyCollisionEntity(m_weapon);
        plCollisionManager::DestroyCollisionEntity(m_character);
        E::Shutdown();
        ovDependancyManager::Shutdown();
        ovCollisionManager::Shutdown();
        BehaviourFixture::TearDown();
    }

    ovIncidentalObject& Gib()
    {
        ovIncidentalObject& object = *m_scene.CreateObject(false);
        object.m_body.SetPosition(mlVector3D(1, 2, 3));
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, "Gib", true);
        return object;
    }

    // The object's first event of the step: a world contact at the point.
    static void Touch(ovIncidentalObject& object, const mlVector3D& at)
    {
        plCollisionEvent* event = object.m_collisionEntity->GetNextFreeEvent();
        ASSERT_NE(event, nullptr);
        plCollisionMaterial* surface = plCollisionManager::GetMaterial("TestSurface");
        if (surface == nullptr)
        {
            surface = plCollisionManager::CreateMaterial("TestSurface");
            surface->m_type = 0x1000000;
        }
        event->m_material = surface;
        event->m_position = at;
        event->m_normal = mlVector3D(0, 0, 1);
    }

    ovIncidentalObject& Place(const char* collision)
    {
        ovIncidentalObject& object = *m_scene.CreateObject(false);
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, collision, true);
        return object;
    }
    void Hit(ovIncidentalObject& object, plCollisionEntity* by, float impulse)
    {
        plCollisionEvent event;
        event.m_material = by->GetMaterial();
        event.m_otherEntity = by;
        event.m_impulse = impulse;
        event.m_normal = mlVector3D(0, 1, 0);
        m_scene.LogicSet().CollisionLogic(object.m_reactorIndex[ovIncidentalEvent_Collision])
            ->Execute(object, m_scene, event);
    }

    plPhysicsKinematicParticle m_bolt;
    plPhysicsKinematicParticle m_walker;
    plCollisionModelSphere m_ball{mlVector3D(0, 0, 0), 0.1f};
    plCollisionEntity* m_weapon = nullptr;
    plCollisionEntity* m_character = nullptr;
    ovIncidentalScene m_scene{false};
};

} // namespace incidentalReactionTest

using namespace incidentalReactionTest;

TEST_F(ovIncidentalReactionTest, AGibIsASphereThatMeetsTheWorld)
{
    ovIncidentalObject& gib = Gib();
    plCollisionEntity* entity = gib.m_collisionEntity;
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetType(), 0x40000);
    EXPECT_EQ(entity->GetFlags() & (plCollisionEntity::Flag_Invisible | plCollisionEntity::Flag_Stationary |
                                    plCollisionEntity::Flag_HiddenFromEntities),
              0);
    EXPECT_FLOAT_EQ(entity->GetTorqueAttenuation(), 0.3f);
}

TEST_F(ovIncidentalReactionTest, AGibSmokesStrictlyBelowAQuarterOnItsFirstContactOnly)
{
    struct Case
    {
        uint32_t draw;
        bool smokes;
    };
    // 16383 / 65535 is just below 0.25, 16384 / 65535 just above.
    for (const Case& c : {Case{16384, false}, Case{16383, true}})
    {
        SCOPED_TRACE(c.draw);
        auto* smoke = static_cast<ovParticleEmitterBehaviour_SmallCircleSmoke*>(
            E::GetBehaviour(E::EventType_SmallCircleSmoke));
        ASSERT_NE(smoke, nullptr);
        ovIncidentalObject& gib = Gib();
        m_random.Seed(shRandomGenerator::StateBefore(c.draw));
        Touch(gib, mlVector3D(4, 5, 0));
        m_scene.Update();
        EXPECT_EQ(gib.m_reactorIndex[ovIncidentalEvent_Collision], -1);
        EXPECT_EQ(gib.m_collisionEntity, nullptr);
        EXPECT_TRUE(gib.IsActive());
        EXPECT_EQ(smoke->GetStem() != nullptr, c.smokes);
        if (smoke->GetStem() != nullptr)
        {
            smoke->GetStem()->Update();
            EXPECT_EQ(ovTest::Text(smoke->GetStem()->GetPosition()), ovTest::Text(mlVector3D(4, 5, 0)));
        }
        // Nothing left to offer a second contact: the sequence stays.
        const uint32_t state = State();
        m_scene.Update();
        EXPECT_EQ(State(), state);
        m_scene.DestroyAllObjects();
    }
}

TEST_F(ovIncidentalReactionTest, SkeetersArePushedByWeaponsOnlyAndTheSlowOnesStopSpinning)
{
    struct Case
    {
        const char* logic;
        bool weapon;
        float impulse;
        mlVector3D force;
        bool spinStops;
    };
    for (const Case& c : {Case{"Skeeter", true, 0.0f, mlVector3D(0, 30, 75), true},
                          Case{"Skeeter", true, 40.0f, mlVector3D(0, 40, 75), true},
                          Case{"Skeeter", false, 40.0f, mlVector3D(0, 0, 0), true},
                          Case{"FastSkeeter", true, 1.0f, mlVector3D(0, 30, 75), false}})
    {
        SCOPED_TRACE(std::string(c.logic) + (c.weapon ? " weapon " : " other ") + std::to_string(c.impulse));
        ovIncidentalObject& skeeter = Place(c.logic);
        ASSERT_NE(skeeter.m_collisionEntity, nullptr);
        EXPECT_EQ(skeeter.m_collisionEntity->GetType(), 0x80);
        skeeter.m_body.SetAngularVelocity(mlVector3D(0, 0, 2));
        Hit(skeeter, c.weapon ? m_weapon : m_character, c.impulse);
        EXPECT_EQ(ovTest::Text(skeeter.m_body.GetForce()), ovTest::Text(c.force));
        EXPECT_EQ(skeeter.m_body.GetAngularVelocity().z == 0.0f, c.spinStops);
        EXPECT_EQ(skeeter.m_updaterIndex, c.weapon ? 1 : -1);
        if (c.weapon)
        {
            EXPECT_EQ(skeeter.m_body.GetMaximumAngularVelocity(), 50.0f * c.impulse);
        }
        m_scene.DestroyAllObjects();
    }
}

TEST_F(ovIncidentalReactionTest, AnObjectMakesWayAlongTheWeaponsFacing)
{
    // Placed bodies carry their prototype's speed limit; a bare one's is 0.
    ovIncidentalObject& crate = Place("MakeWay");
    crate.m_body.SetMaximumVelocity(100.0f);
    crate.m_updateCount = 9;
    Hit(crate, m_weapon, 1.0f);
    EXPECT_EQ(ovTest::Text(crate.m_body.GetVelocity()), ovTest::Text(mlVector3D(10, 0, 0)));
    EXPECT_EQ(crate.m_updaterIndex, 0);
    EXPECT_EQ(crate.m_updateCount, 0);
    EXPECT_GE(crate.m_body.GetForce().z, 10.0f);
    // A weapon without a body gives no direction.
    ovIncidentalObject& other = Place("MakeWay");
    other.m_body.SetMaximumVelocity(100.0f);
    m_weapon->m_particle = nullptr;
    Hit(other, m_weapon, 1.0f);
    m_weapon->m_particle = &m_bolt;
    EXPECT_EQ(ovTest::Text(other.m_body.GetVelocity()), ovTest::Text(mlVector3D(0, 0, 0)));
    EXPECT_EQ(other.m_updaterIndex, 0);
}

TEST_F(ovIncidentalReactionTest, AChairHitWhileSpinningStartsAgain)
{
    ovIncidentalObject& chair = Place("ChairSpin");
    Hit(chair, m_character, 0.0f);
    EXPECT_EQ(chair.m_updaterIndex, 2);
    for (int step = 0; step < 5; ++step)
        m_scene.Update();
    EXPECT_EQ(chair.m_updateCount, 5);
    Hit(chair, m_character, 0.0f);
    EXPECT_EQ(chair.m_updaterIndex, 2);
    EXPECT_EQ(chair.m_updateCount, 0);
}

TEST_F(ovIncidentalReactionTest, ACrumbleBecomesItsPiecesOfItsOwnMassOrTheWholeModel)
{
    struct Case
    {
        int alternatives; // 0: none; 1: one scene of the children
        int children;
        int pieces;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 3, 3}, Case{1, 0, 0}})
    {
        SCOPED_TRACE(std::to_string(c.alternatives) + " " + std::to_string(c.children));
        ovIncidentalPrototype wall;
        wall.SetName("wall");
        if (c.alternatives > 0)
        {
            auto* broken = new spSceneNode;
            for (int i = 0; i < c.children; ++i)
                (new spSceneNode)->SetParent(broken);
            wall.m_alternativeScenes[0] = broken;
            wall.m_alternativeSceneCount = 1;
        }
        m_scene.Prototypes().Add(wall);
        ovIncidentalObject& object = Place("Crumble");
        const int prototype = m_scene.PrototypeCount() - 1;
        object.m_prototypeIndex = prototype;
        object.m_body.SetMass(7.0f);
        // A character changes nothing.
        Hit(object, m_character, 1.0f);
        ASSERT_TRUE(object.IsActive());
        Hit(object, m_weapon, 1.0f);
        EXPECT_FALSE(object.IsActive());
        int pieces = 0;
        for (int i = 0; i < m_scene.ObjectCount(); ++i)
        {
            const ovIncidentalObject& piece = *m_scene.Object(i);
            if (!piece.IsActive())
                continue;
            ++pieces;
            EXPECT_NEAR(piece.m_body.GetMass(), 7.0f, 1e-4f);
            EXPECT_EQ(piece.m_updaterIndex, 3);
            EXPECT_EQ(piece.m_reactorIndex[ovIncidentalEvent_Collision], 6);
            ASSERT_NE(piece.m_collisionEntity, nullptr);
            EXPECT_NE(piece.m_collisionEntity->GetFlags() & plCollisionEntity::Flag_Stationary, 0);
            EXPECT_EQ(piece.m_prototypeIndex == prototype, c.alternatives == 0);
            EXPECT_LT(piece.m_body.GetVelocity().y, 0.0f);
        }
        EXPECT_EQ(pieces, c.pieces);
        m_scene.DestroyAllObjects();
    }
}
