// The demolish family: the parts a weapon hit makes from the picked alternative scene (the colliding
// ones chosen, placed by the children's transforms, launched by the hit strength), the hit object
// retired even without free slots, the three variants' breaking sounds played on any event, and a
// break in the step taking its parts' slots and balls without the heap.

#include "game/incidentals/OV_IncidentalCollisionLogic_Demolish.h"
#include "game/incidentals/OV_IncidentalDebrisLogics.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace incidentalDemolishTest
{

// Launch speeds are checked as force / mass * step, so both factors are pinned here. A force of
// 100 on this mass gives 100 / 100 * 1/30, about 0.033 units per second after one step.
constexpr float c_demolishStep = 1.0f / 30.0f;
constexpr float c_demolishMass = 100.0f;

// Tests place an object, hand its collision logic an event built by Hit, then read the outcome
// from the slots of m_scene with Count or PartsOf. The first tests call the logic directly through
// Execute, without a scene update, so the parts they inspect have a launch velocity but have not
// stepped yet.
class ovIncidentalDemolishTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        // Gives the sound layer the three sounds the sounding variants are expected to play.
        // SoundSince later reads back which of them was started.
        WriteText({{"Breaking_Wood", {"wood"}}, {"Breaking_Metal", {"metal"}}, {"Boxes_Explode_Cardboard", {"card"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The step time is global to ovGame, so the old value is kept here and put back in
        // TearDown. Otherwise later tests would run with this one.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_demolishStep);
        ovCollisionManager::Startup();
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        // The order of adding matters: Count expects the parts to carry culler 0, updater 0 and,
        // if they collide, reactor 0. "Normal" and the two "Gib" logics therefore have to stay the
        // first added of their kind.
        logics.AddCullLogic(*new ovTest::RecordingCullLogic("Normal", nullptr));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Gib("Gib"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Gib("Gib"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Demolish("Demolish"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_DemolishShelf("DemolishShelf"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_DemolishShedLight("DemolishShedLight"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_DemolishSquareVent("DemolishSquareVent"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_DemolishWoodBox("DemolishWoodBox"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_DemolishBoxStack("DemolishBoxStack"));
        // Sixteen slots cover the largest break, one object and its twelve parts (13), and the two
        // crates with twelve pieces (14). The limit is still low enough for a test to fill the
        // scene until CreateObject returns null.
        m_scene.ReserveObjects(16);

        // One small sphere serves as the shape of both entities. The entities hold a plain pointer
        // to it, so it has to live until TearDown has destroyed them.
        m_weaponModel = std::make_unique<plCollisionModelSphere>(mlVector3D(0, 0, 0), 0.1f);
        // The two entities differ in their material, which Hit copies into the event; a logic can
        // tell a weapon from a character by that or by the entity itself.
        m_weapon = Entity(ovCollisionEntity::c_strPlayerWeapon);
        m_character = Entity(ovCollisionEntity::c_strAgent);
    }
    void TearDown() override
    {
        // Placed objects and parts may still hold collision entities, so they go first, while the
        // collision manager is running. The fixture's own two entities follow, and the manager is
        // shut down last.
        m_scene.DestroyAllObjects();
        plCollisionManager::DestroyCollisionEntity(m_weapon);
        plCollisionManager::DestroyCollisionEntity(m_character);
        ovCollisionManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        LayerFixture::TearDown();
    }

    plCollisionEntity* Entity(const kswString& material)
    {
        // Each entity gets a particle of its own from the array of two, which is just enough for
        // the two calls in SetUp. A further entity needs a larger array.
        plPhysicsKinematicParticle& particle = m_particles[m_particleCount++];
        plCollisionEntity* entity = plCollisionManager::CreateCollisionEntity(
            &particle, m_weaponModel.get(), plCollisionManager::GetMaterial(material));
        EXPECT_NE(entity, nullptr);
        return entity;
    }

    // A prototype whose one alternative scene has the children (none: no alternative scene); the first
    // child is moved by (0, 0, 2).
    int Prototype(int children)
    {
        ovIncidentalPrototype prototype;
        prototype.SetName("crate");
        prototype.m_boundingBox = spBoundingBox(mlVector3D(-0.5f, -0.5f, 0), mlVector3D(0.5f, 0.5f, 1));
        if (children > 0)
        {
            auto* broken = new spSceneNode;
            for (int i = 0; i < children; ++i)
            {
                auto* child = new spSceneNode;
                // Moving the first child alone separates the two placements: for an object at (5,
                // 0, 0) its part must appear at (5, 0, 2), while the part of an unmoved child
                // stays at (5, 0, 0).
                if (i == 0)
                    child->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0, 0, 2), 1.0f));
                child->SetParent(broken);
            }
            prototype.m_alternativeScenes[0] = broken;
            // With a single alternative the pick has no choice, so the number of parts follows
            // from the number of children and not from a random draw.
            prototype.m_alternativeSceneCount = 1;
        }
        m_scene.Prototypes().Add(prototype);
        // The prototype just added is the last one, so its index is the count minus one. Objects
        // refer to prototypes by this index.
        return m_scene.PrototypeCount() - 1;
    }

    // A boxed object of the prototype at (5, 0, 0) under the logic.
    ovIncidentalObject& Place(int prototype, const char* logic)
    {
        // The result is dereferenced unchecked, so a slot must be free when this is called.
        ovIncidentalObject& object = *m_scene.CreateObject(false);
        object.m_prototypeIndex = prototype;
        object.m_transform.SetTranslation(mlVector3D(5, 0, 0));
        // The transform and the body each keep a position, and both are set so that drawing and
        // physics agree on where the object stands.
        object.m_body.SetPosition(mlVector3D(5, 0, 0));
        object.m_body.SetMass(c_demolishMass);
        // A value other than zero lets Count see that parts take over the level of detail of the
        // object they came from.
        object.m_lodIndex = 3;
        ovIncidentalUtil::ApplyCullLogic(object, m_scene, "Normal", true);
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, logic, true);
        return object;
    }

    // A material of the world's surfaces (types in the top eight bits).
    static plCollisionMaterial* World()
    {
        plCollisionMaterial* material = plCollisionManager::GetMaterial("TestSurface");
        if (material == nullptr)
        {
            material = plCollisionManager::CreateMaterial("TestSurface");
            material->m_type = 0x1000000;
        }
        return material;
    }

    // Builds the event by hand, so no contact has to be simulated. The default impulse of 1 is
    // also the floor of the launch strength.
    plCollisionEvent Hit(plCollisionEntity* by, float impulse = 1.0f) const
    {
        plCollisionEvent event;
        event.m_material = by->GetMaterial();
        event.m_otherEntity = by;
        event.m_impulse = impulse;
        return event;
    }

    void Execute(ovIncidentalObject& object, plCollisionEvent event)
    {
        // Finds the logic through the object's own reactor index, as set by Place, so the test
        // also covers that the name led to a registered logic.
        const ovIncidentalCollisionLogic* logic =
            m_scene.LogicSet().CollisionLogic(object.m_reactorIndex[ovIncidentalEvent_Collision]);
        ASSERT_NE(logic, nullptr);
        logic->Execute(object, m_scene, event);
    }

    struct Parts
    {
        int made = 0;
        int colliding = 0;
    };
    // Counts the active objects besides the hit one and checks on the way what each part must
    // have. The hit object is left out by address because it stays active when an event does not
    // break it.
    Parts Count(const ovIncidentalObject& hit) const
    {
        Parts parts;
        for (int i = 0; i < m_scene.ObjectCount(); ++i)
        {
            const ovIncidentalObject& part = *m_scene.Object(i);
            if (&part == &hit || !part.IsActive())
                continue;
            ++parts.made;
            parts.colliding += part.m_collisionEntity != nullptr ? 1 : 0;
            EXPECT_EQ(part.m_updaterIndex, 0);
            EXPECT_EQ(part.m_cullerIndex, 0);
            EXPECT_EQ(part.m_lodIndex, 3);
            // A part has the collision reaction exactly when it has a collision entity; parts
            // beyond the colliding limit must have neither.
            EXPECT_EQ(part.m_collisionEntity != nullptr, part.m_reactorIndex[ovIncidentalEvent_Collision] == 0);
        }
        return parts;
    }

    // The active objects other than the hit one, in slot order.
    std::vector<const ovIncidentalObject*> PartsOf(const ovIncidentalObject& hit) const
    {
        std::vector<const ovIncidentalObject*> parts;
        for (int i = 0; i < m_scene.ObjectCount(); ++i)
            if (m_scene.Object(i) != &hit && m_scene.Object(i)->IsActive())
                parts.push_back(m_scene.Object(i));
        return parts;
    }

    static uint32_t Mark() { return ovOneShotSoundPlayer::s_uniqueID; }
    // The counter holds the next id to be given, so an unchanged counter means silence. With a
    // mark of 7 and one sound started, the counter is 8 and node 7 is looked up. If several sounds
    // were started, the last one is reported.
    ovSoundList::soundIDlist SoundSince(uint32_t mark) const
    {
        const uint32_t last = ovOneShotSoundPlayer::s_uniqueID - 1;
        if (ovOneShotSoundPlayer::s_uniqueID == mark)
            return ovSoundList::None;
        const ovSoundNode* node = OneShotNode(last);
        return node != nullptr ? node->GetSoundID() : ovSoundList::None;
    }

    float m_savedStep = 0.0f;
    std::unique_ptr<plCollisionModelSphere> m_weaponModel;
    plPhysicsKinematicParticle m_particles[2];
    int m_particleCount = 0;
    plCollisionEntity* m_weapon = nullptr;
    plCollisionEntity* m_character = nullptr;
    ovIncidentalScene m_scene{false};
};

} // namespace incidentalDemolishTest

using namespace incidentalDemolishTest;

TEST_F(ovIncidentalDemolishTest, AWeaponHitReplacesTheObjectByItsPartsAndAtMostFiveCollide)
{
    struct Case
    {
        int children;
        int made;
        int colliding;
    };
    // Three parts stay below the limit and all collide; of twelve, seven fly without a collision
    // entity. An object without an alternative scene still leaves one part.
    for (const Case& c : {Case{0, 1, 1}, Case{3, 3, 3}, Case{12, 12, 5}})
    {
        SCOPED_TRACE(c.children);
        ovIncidentalObject& crate = Place(Prototype(c.children), "Demolish");
        Execute(crate, Hit(m_weapon));
        EXPECT_FALSE(crate.IsActive());
        EXPECT_EQ(crate.m_collisionEntity, nullptr);
        const Parts parts = Count(crate);
        EXPECT_EQ(parts.made, c.made);
        EXPECT_EQ(parts.colliding, c.colliding);
        // The three cases use 2, 4 and 13 slots, 19 together, which is more than the sixteen
        // reserved. Each case therefore has to clear the scene for the next.
        m_scene.DestroyAllObjects();
    }
}

TEST_F(ovIncidentalDemolishTest, PartsShowTheirChildAtItsPlaceOrTheWholeModel)
{
    ovIncidentalObject& whole = Place(Prototype(0), "Demolish");
    Execute(whole, Hit(m_weapon));
    std::vector<const ovIncidentalObject*> parts = PartsOf(whole);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->m_prototypeIndex, 0);
    // With no alternative scene the part keeps the prototype index and has no node of its own.
    // Parts made from children are the reverse: a node and prototype -1.
    EXPECT_EQ(parts[0]->m_sceneNode, nullptr);
    m_scene.DestroyAllObjects();

    const int broken = Prototype(2);
    ovIncidentalObject& crate = Place(broken, "Demolish");
    Execute(crate, Hit(m_weapon));
    spSceneNode* scene = m_scene.Prototype(broken)->m_alternativeScenes[0];
    parts = PartsOf(crate);
    ASSERT_EQ(parts.size(), 2u);
    const ovIncidentalObject& moved = *parts[0];
    const ovIncidentalObject& plain = *parts[1];
    // Compares pointers: a part refers to the child in the prototype's tree itself, not to a copy
    // of it.
    EXPECT_EQ(moved.m_sceneNode, scene->GetChild(0));
    EXPECT_EQ(plain.m_sceneNode, scene->GetChild(1));
    EXPECT_EQ(plain.m_prototypeIndex, -1);
    EXPECT_EQ(ovTest::Text(moved.m_transform.GetTranslation()), ovTest::Text(mlVector3D(5, 0, 2)));
    EXPECT_EQ(ovTest::Text(plain.m_transform.GetTranslation()), ovTest::Text(mlVector3D(5, 0, 0)));
    // Each part carries the whole mass and was launched upwards by the lift at least.
    EXPECT_FLOAT_EQ(plain.m_body.GetMass(), c_demolishMass);
    // The lower bound is 100 / 100 * 1/30, about 0.0333, and the factor 0.999 leaves room for
    // rounding.
    EXPECT_GE(plain.m_body.GetVelocity().z, 100.0f / c_demolishMass * c_demolishStep * 0.999f);
}

TEST_F(ovIncidentalDemolishTest, TheLaunchForceScalesWithTheImpulseButNotBelowOne)
{
    // Same draws for each impulse: the sideways speeds scale by max(impulse, 1).
    const int prototype = Prototype(0);
    auto launch = [&](float impulse) {
        // Seeding again before each launch repeats the same random draws, so the impulse is the
        // one thing that differs between the velocities.
        m_random->Seed(777);
        ovIncidentalObject& crate = Place(prototype, "Demolish");
        Execute(crate, Hit(m_weapon, impulse));
        const std::vector<const ovIncidentalObject*> parts = PartsOf(crate);
        // The velocity is copied before the objects are destroyed. Without a part it becomes zero,
        // which the later check on one.x reports instead of reading an empty vector.
        const mlVector3D v = parts.empty() ? mlVector3D(0, 0, 0) : parts[0]->m_body.GetVelocity();
        m_scene.DestroyAllObjects();
        return v;
    };
    const mlVector3D one = launch(1.0f);
    const mlVector3D half = launch(0.5f);
    const mlVector3D three = launch(3.0f);
    EXPECT_EQ(ovTest::Text(half), ovTest::Text(one));
    ASSERT_GT(std::abs(one.x), 1e-4f);
    EXPECT_NEAR(three.x / one.x, 3.0f, 1e-3f);
    EXPECT_NEAR(three.y / one.y, 3.0f, 1e-3f);
    // At impulse 3 the sideways speed may reach 3 * 130 / 100 * 1/30 = 0.13 at most.
    EXPECT_LE(std::abs(three.x), 3.0f * 130.0f / c_demolishMass * c_demolishStep + 1e-5f);
}

TEST_F(ovIncidentalDemolishTest, OnlyWeaponsBreakItWhileTheSoundingVariantsPlayOnEveryEvent)
{
    struct Case
    {
        const char* logic;
        ovSoundList::soundIDlist sound;
    };
    const int prototype = Prototype(3);
    for (const Case& c : {Case{"Demolish", ovSoundList::None}, Case{"DemolishShelf", ovSoundList::None},
                          Case{"DemolishShedLight", ovSoundList::None},
                          Case{"DemolishSquareVent", ovSoundList::Breaking_Metal},
                          Case{"DemolishWoodBox", ovSoundList::Breaking_Wood},
                          Case{"DemolishBoxStack", ovSoundList::Boxes_Explode_Cardboard}})
    {
        SCOPED_TRACE(c.logic);
        ovIncidentalObject& crate = Place(prototype, c.logic);
        const uint32_t state = m_random->GetGenerator().GetState();
        plCollisionEvent world;
        world.m_material = World();
        // The character hits with impulse 5, so strength alone must not break the object. The
        // second event carries just a surface material and sets no other entity.
        for (const plCollisionEvent& event : {Hit(m_character, 5.0f), world})
        {
            const uint32_t mark = Mark();
            Execute(crate, event);
            EXPECT_EQ(SoundSince(mark), c.sound);
        }
        EXPECT_TRUE(crate.IsActive());
        EXPECT_NE(crate.m_collisionEntity, nullptr);
        EXPECT_EQ(Count(crate).made, 0);
        // The sound player draws its own variations; the demolish draws nothing.
        if (c.sound == ovSoundList::None)
        {
            EXPECT_EQ(m_random->GetGenerator().GetState(), state);
        }

        const uint32_t mark = Mark();
        Execute(crate, Hit(m_weapon));
        EXPECT_EQ(SoundSince(mark), c.sound);
        EXPECT_FALSE(crate.IsActive());
        EXPECT_EQ(Count(crate).made, 3);
        m_scene.DestroyAllObjects();
    }
}

TEST_F(ovIncidentalDemolishTest, WithoutFreeSlotsOrPrototypeNoPartIsMade)
{
    // Every slot taken: retired, nothing made.
    ovIncidentalObject& crate = Place(Prototype(3), "DemolishWoodBox");
    // CreateObject returns null once the reserved slots are used up, which ends the loop.
    while (m_scene.CreateObject(false) != nullptr)
    {
    }
    const int before = m_scene.ObjectCount();
    Execute(crate, Hit(m_weapon));
    EXPECT_FALSE(crate.IsActive());
    // An unchanged count shows that nothing was appended; the slot of the retired crate is not
    // refilled by its own parts either.
    EXPECT_EQ(m_scene.ObjectCount(), before);
    m_scene.DestroyAllObjects();

    // No prototype: no reaction at all.
    ovIncidentalObject& bare = Place(-1, "Demolish");
    Execute(bare, Hit(m_weapon));
    EXPECT_TRUE(bare.IsActive());
    EXPECT_EQ(Count(bare).made, 0);
}

TEST_F(ovIncidentalDemolishTest, TheSoundingVariantsNeedTheOneShotPlayer)
{
    ovIncidentalObject& crate = Place(Prototype(3), "DemolishBoxStack");
    // The death test's statement runs in a child process, so clearing the player there leaves this
    // process's instance intact for TearDown.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            Execute(crate, Hit(m_weapon));
        },
        "ovOneShotSoundPlayer not instantiated!\n");
}

// The frame around the collision logics: the scene offers an object only its newest event, and
// parts a logic makes join the step when they take a free slot within it.
class ovIncidentalCollisionFrameTest : public ovIncidentalDemolishTest
{
protected:
    // Pushes an event onto the object's entity: the last pushed is the newest.
    static void Push(ovIncidentalObject& object, plCollisionEntity* by)
    {
        // The event is written straight into the entity's own storage and stays there until the
        // scene's Update offers it to the logic.
        plCollisionEvent* event = object.m_collisionEntity->GetNextFreeEvent();
        ASSERT_NE(event, nullptr);
        event->m_material = by->GetMaterial();
        event->m_otherEntity = by;
        event->m_impulse = 1.0f;
    }
};

TEST_F(ovIncidentalCollisionFrameTest, OnlyTheNewestEventIsOffered)
{
    const int prototype = Prototype(2);
    ovIncidentalObject& spared = Place(prototype, "Demolish");
    // The same two events are pushed in opposite orders: here the character comes last and the
    // crate survives, below the weapon comes last and the crate breaks.
    Push(spared, m_weapon);
    Push(spared, m_character);
    ovIncidentalObject& broken = Place(prototype, "Demolish");
    Push(broken, m_character);
    Push(broken, m_weapon);
    m_scene.Update();
    EXPECT_TRUE(spared.IsActive());
    EXPECT_FALSE(broken.IsActive());
    EXPECT_EQ(Count(spared).made, 2);
}

TEST_F(ovIncidentalCollisionFrameTest, APartInAFreeSlotFurtherOnStepsAtOnceAnAppendedOneNextStep)
{
    ovIncidentalObject& crate = Place(Prototype(2), "Demolish");
    // Leaves slot 0 to the crate, slot 1 occupied and slot 2 retired but still counted. The first
    // part then takes slot 2, which the running update has yet to reach, and the second is
    // appended as slot 3, which it does not visit.
    m_scene.CreateObject(false);
    ovIncidentalObject& gap = *m_scene.CreateObject(false);
    ovIncidentalUtil::DecommissionObject(gap, m_scene);
    ASSERT_EQ(m_scene.ObjectCount(), 3);
    Push(crate, m_weapon);
    m_scene.Update();
    EXPECT_FALSE(crate.IsActive());
    ASSERT_EQ(m_scene.ObjectCount(), 4);
    EXPECT_TRUE(m_scene.Object(2)->IsActive());
    EXPECT_TRUE(m_scene.Object(3)->IsActive());
    EXPECT_EQ(m_scene.Object(2)->m_updateCount, 1);
    EXPECT_EQ(m_scene.Object(3)->m_updateCount, 0);
}

TEST_F(ovIncidentalCollisionFrameTest, BreakingInTheStepTakesNothingFromTheHeapAndTheVolumesComeBack)
{
    // Sixteen slots reserved: a ball and a box for each. Two crates of six pieces stand in two boxes.
    const ovIncidentalCollisionVolumes& volumes = m_scene.CollisionVolumes();
    const int balls = volumes.GetFreeCount(ovIncidentalCollisionVolumes::Shape_Sphere);
    const int boxes = volumes.GetFreeCount(ovIncidentalCollisionVolumes::Shape_Box);
    // One ball per slot means that even a scene full of colliding parts could not run out.
    ASSERT_EQ(balls, m_scene.ObjectCapacity());
    const int prototype = Prototype(6);
    // The second round's pieces take freed slots within the step and step at once.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ovIncidentalObject& first = Place(prototype, "DemolishWoodBox");
        ovIncidentalObject& second = Place(prototype, "DemolishWoodBox");
        EXPECT_EQ(volumes.GetFreeCount(ovIncidentalCollisionVolumes::Shape_Box), boxes - 2);
        Push(first, m_weapon);
        Push(second, m_weapon);
        {
            // The counter starts after the crates are placed and their events pushed, so it covers
            // the update alone.
            kswTest::AllocationCounter counter;
            m_scene.Update();
            EXPECT_EQ(counter.GetHeapCount(), 0);
            EXPECT_EQ(counter.GetStringCount(), 0u);
        }
        // Both crates gone into their twelve pieces; a ball lent for each piece that collides, both
        // boxes back.
        int pieces = 0;
        int colliding = 0;
        for (int i = 0; i < m_scene.ObjectCount(); ++i)
        {
            const ovIncidentalObject& object = *m_scene.Object(i);
            if (!object.IsActive())
                continue;
            // The pieces are made from children and have prototype -1, so an active object with
            // the crates' index would be a crate that did not break.
            EXPECT_NE(object.m_prototypeIndex, prototype);
            ++pieces;
            if (const plCollisionEntity* entity = object.m_collisionEntity)
            {
                ++colliding;
                EXPECT_FLOAT_EQ(entity->GetPath()->GetSourceModel()->GetRadius(), 0.2f);
            }
        }
        EXPECT_EQ(pieces, 12);
        EXPECT_GT(colliding, 0);
        // The balls lent must match the colliding pieces found: with ten of them, 16 - 10 = 6
        // would be free.
        EXPECT_EQ(volumes.GetFreeCount(ovIncidentalCollisionVolumes::Shape_Sphere), balls - colliding);
        EXPECT_EQ(volumes.GetFreeCount(ovIncidentalCollisionVolumes::Shape_Box), boxes);
        m_scene.DestroyAllObjects();
        EXPECT_EQ(volumes.GetFreeCount(ovIncidentalCollisionVolumes::Shape_Sphere), balls);
    }
}
