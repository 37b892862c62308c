// The small collision reactions: a gib's sphere that meets the world, its first contact puffing
// smoke strictly below a draw of 0.25 and dropping its collision, so a second contact finds nothing.

#include "game/incidentals/OV_IncidentalCollisionLogic_Demolish.h"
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
        m_scene.LogicSet().AddCollisionLogic(*new ovIncidentalCollisionLogic_Gib("Gib"));
        m_scene.ReserveObjects(4);
    }
    void TearDown() override
    {
        m_scene.DestroyAllObjects();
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
