// The small collision reactions: a gib's sphere that meets the world, its first contact puffing
// smoke strictly below a draw of 0.25 and dropping its collision, so a second contact finds nothing;
// skeeters pushed by weapons only, objects making way along the weapon's facing, a chair restarting;
// a computer blowing up, a gumball machine spilling and a skeeter trailing sparks.

#include "game/incidentals/OV_IncidentalCollisionLogic_Demolish.h"
#include "game/incidentals/OV_IncidentalCollisionReactions.h"
#include "game/incidentals/OV_IncidentalDebrisLogics.h"
#include "game/incidentals/OV_IncidentalMechanicalLogics.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"
#include "game/particles/behaviours/OV_SmolderBehaviour.h"
#include "game/particles/behaviours/OV_SpillWaterBehaviours.h"
#include "game/particles/behaviours/OV_StreakSparkBehaviours.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "support/ML_Scalar.h"

#include <memory>

#include <gtest/gtest.h>

namespace incidentalReactionTest
{

using E = ovGraphicsEventsManager;

// Base of the tests that run one collision reaction at a time. SetUp registers the logics under
// test in a fixed order, and the expectations then name them by index, so adding one anywhere but
// at the end shifts the numbers. Gib() and Place() make an object with a collision logic; Touch()
// queues a contact on the object's entity for the scene's Update to deliver, while Hit() calls the
// logic directly with an event of its own. The scene owns the objects, the fixture owns the two
// entities that hit them.
class ovIncidentalReactionTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        // The startups run from the general to the particular and TearDown undoes them backwards.
        // The collision manager has to be up before materials are looked up and entities made
        // further down.
        BehaviourFixture::SetUp();
        ovCollisionManager::Startup();
        ovDependancyManager::Startup();
        // One small-circle smoke is reserved ahead of the events manager's start. The gib tests
        // ask for that behaviour and stop if it is null.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SmallCircleSmoke, 1);
        E::Startup();
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        // Collision logics are numbered by this order: Gib 0, Skeeter 1, FastSkeeter 2, MakeWay 3,
        // ChairSpin 4, Crumble 5, CrumbleGib 6. The crumble test expects its pieces to carry 6.
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Gib("Gib"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Skeeter("Skeeter"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_FastSkeeter("FastSkeeter"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_MakeWay("MakeWay"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_ChairSpin("ChairSpin"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Crumble("Crumble"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_CrumbleGib("CrumbleGib"));
        // Update logics have a numbering of their own: Gib 0, Skeeter 1, ChairSpin 2, CrumbleGib
        // 3. The tests compare m_updaterIndex with these numbers, and -1 stands for no update
        // logic.
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Gib("Gib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Skeeter("Skeeter"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_ChairSpin("ChairSpin"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_CrumbleGib("CrumbleGib"));
        // Enough for the largest case, a struck wall and its three pieces. The loops destroy their
        // objects at the end of each round, so rounds don't add up.
        m_scene.ReserveObjects(6);
        // The two hitters differ in material and body but share one sphere. The material is what
        // tells a weapon from a character in the reactions, as Hit() copies it into the event.
        m_weapon = plCollisionManager::CreateCollisionEntity(
            &m_bolt, &m_ball, plCollisionManager::GetMaterial(ovCollisionEntity::c_strPlayerWeapon));
        m_character = plCollisionManager::CreateCollisionEntity(
            &m_walker, &m_ball, plCollisionManager::GetMaterial(ovCollisionEntity::c_strAgent));
    }
    void TearDown() override
    {
        // The objects go first, while the collision manager that serves their entities still runs.
        // The two hitters were made by hand and are destroyed by hand, as the scene knows nothing
        // of them.
        m_scene.DestroyAllObjects();
        plCollisionManager::DestroyCollisionEntity(m_weapon);
        plCollisionManager::DestroyCollisionEntity(m_character);
        E::Shutdown();
        ovDependancyManager::Shutdown();
        ovCollisionManager::Shutdown();
        BehaviourFixture::TearDown();
    }

    // Makes a gib with its collision logic applied, so that it has an entity to touch. The
    // reference is to an object of the scene and holds until DestroyAllObjects().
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
        // The event is taken from the object's own entity, so the object must still have one. It
        // waits there until the scene's Update offers it to the collision logic.
        plCollisionEvent* event = object.m_collisionEntity->GetNextFreeEvent();
        ASSERT_NE(event, nullptr);
        plCollisionMaterial* surface = plCollisionManager::GetMaterial("TestSurface");
        // The material is made on the first call and found by name on later ones, so a loop may
        // touch objects repeatedly. Its type is the same value the floor of the world-frame tests
        // uses.
        if (surface == nullptr)
        {
            surface = plCollisionManager::CreateMaterial("TestSurface");
            surface->m_type = 0x1000000;
        }
        // Only material, position and normal are filled in. No other entity is named, which is how
        // a contact with the world looks to a reaction.
        event->m_material = surface;
        event->m_position = at;
        event->m_normal = mlVector3D(0, 0, 1);
    }

    // Like Gib() for any collision logic, with the body left as the scene creates it. The name has
    // to be one that SetUp registered, or Hit() has no logic to call.
    ovIncidentalObject& Place(const char* collision)
    {
        ovIncidentalObject& object = *m_scene.CreateObject(false);
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, collision, true);
        return object;
    }
    // Runs the object's collision logic straight away, past the collision manager and the scene's
    // Update. The event lives on the stack for this call only, and its normal always points along
    // y, so a push in y comes from the normal and one in z from the reaction itself.
    void Hit(ovIncidentalObject& object, plCollisionEntity* by, float impulse)
    {
        plCollisionEvent event;
        event.m_material = by->GetMaterial();
        event.m_otherEntity = by;
        event.m_impulse = impulse;
        event.m_normal = mlVector3D(0, 1, 0);
        // The logic is looked up through the index the object holds now. After a reaction that
        // drops its collision the index is -1, so such an object must not be hit again.
        m_scene.LogicSet().CollisionLogic(object.m_reactorIndex[ovIncidentalEvent_Collision])
            ->Execute(object, m_scene, event);
    }

    // The entities point at these bodies and at the sphere instead of copying them: moving m_bolt
    // moves the weapon, and the fixture's members outlive the entities, which TearDown destroys.
    plPhysicsKinematicParticle m_bolt;
    plPhysicsKinematicParticle m_walker;
    plCollisionModelSphere m_ball{mlVector3D(0, 0, 0), 0.1f};
    plCollisionEntity* m_weapon = nullptr;
    plCollisionEntity* m_character = nullptr;
    ovIncidentalScene m_scene{false};
};

// A floor at z = 0 that every model reaching below it touches, pushed straight up.
class TestFloor : public plCollisionSceneDatabase
{
public:
    // The floor hands its material to the base class and gets it back through GetMaterial() for
    // each contact it reports.
    explicit TestFloor(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasIntersectionTest() const override { return true; }
    void GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model,
                         plCollisionSceneCache*) override
    {
        // Every model is treated as a sphere of its radius about its centre. The depth is how far
        // that sphere reaches below z = 0: a radius of 0.1 at height 0.02 gives 0.08, at height 5
        // it gives -4.9 and no contact.
        const mlVector3D centre = model.GetCenter();
        const float depth = model.GetRadius() - centre.z;
        // Only a contact deeper than the one already in the result replaces it, so the deepest
        // wins whatever the order of databases. The point reported lies on the floor straight
        // under the centre.
        if (depth > result.m_depth)
            result.SetCollision(0.0f, depth, mlVector3D(0, 0, 1), mlVector3D(centre.x, centre.y, 0), 0,
                                GetMaterial());
    }
};

// The frame with the collision manager's real passes: the entity-pair pass, then the world pass over
// the floor, then the scene's step.
class ovIncidentalWorldFrameTest : public ovIncidentalReactionTest
{
protected:
    // The base runs first because it starts the collision manager, which must exist before the
    // floor's material is created and the floor registered.
    void SetUp() override
    {
        ovIncidentalReactionTest::SetUp();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("TestFloor");
        material->m_type = 0x1000000;
        plCollisionScene::RegisterDatabase(new TestFloor(material));
    }

    // Everything placed first, then one tick for the paths to start where the bodies are.
    static void Settle() { plCollisionManager::Tick(1.0f / 30.0f); }
    // The same call as Settle(), named apart because it follows a move: the bodies sweep from
    // where the last tick left them. It steps collision only; the tests call the scene's Update
    // themselves when reactions are wanted.
    static void Tick() { plCollisionManager::Tick(1.0f / 30.0f); }
};

} // namespace incidentalReactionTest

using namespace incidentalReactionTest;

// Looks at what applying the logic left on the entity, with no contact involved.
TEST_F(ovIncidentalReactionTest, AGibIsASphereThatMeetsTheWorld)
{
    ovIncidentalObject& gib = Gib();
    plCollisionEntity* entity = gib.m_collisionEntity;
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetType(), 0x40000);
    // The three flags are tested under one mask, so any of them being set fails the line. A gib is
    // seen by other entities and meets the world, unlike the boxed objects of the last test.
    EXPECT_EQ(entity->GetFlags() & (plCollisionEntity::Flag_Invisible | plCollisionEntity::Flag_Stationary |
                                    plCollisionEntity::Flag_HiddenFromEntities),
              0);
    EXPECT_FLOAT_EQ(entity->GetTorqueAttenuation(), 0.3f);
}

// Walks one gib from a queued contact through the scene's Update, once on each side of the
// threshold.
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
        // The case without smoke comes first on purpose. Nothing restarts the events manager
        // between rounds, so a stem left by a smoking round would make the check for none fail.
        auto* smoke = static_cast<ovParticleEmitterBehaviour_SmallCircleSmoke*>(
            E::GetBehaviour(E::EventType_SmallCircleSmoke));
        ASSERT_NE(smoke, nullptr);
        ovIncidentalObject& gib = Gib();
        // Puts the generator in the state whose next draw is the chosen value. It comes after
        // Gib(), so that nothing drawn while the gib is made can use that value up.
        m_random.Seed(shRandomGenerator::StateBefore(c.draw));
        Touch(gib, mlVector3D(4, 5, 0));
        m_scene.Update();
        // Both the logic and the entity are gone whether or not there was smoke. The gib itself
        // lives on and merely stops colliding.
        EXPECT_EQ(gib.m_reactorIndex[ovIncidentalEvent_Collision], -1);
        EXPECT_EQ(gib.m_collisionEntity, nullptr);
        EXPECT_TRUE(gib.IsActive());
        EXPECT_EQ(smoke->GetStem() != nullptr, c.smokes);
        if (smoke->GetStem() != nullptr)
        {
            // The stem's position is read after an update of the stem. The contact at (4, 5, 0)
            // differs from the gib's place at (1, 2, 3), which shows that the smoke starts at the
            // contact.
            smoke->GetStem()->Update();
            EXPECT_EQ(ovTest::Text(smoke->GetStem()->GetPosition()), ovTest::Text(mlVector3D(4, 5, 0)));
        }
        // Nothing left to offer a second contact: the sequence stays.
        const uint32_t state = State();
        // There is no second Touch() here, since it would go through the entity the gib no longer
        // has. An unchanged generator state shows that the logic was not asked to draw again.
        m_scene.Update();
        EXPECT_EQ(State(), state);
        m_scene.DestroyAllObjects();
    }
}

// Compares the two kinds of skeeter for a weapon and, for the slow kind, for a character as well.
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
    // The push along the normal is the impulse but at least 30, with 75 upwards added: an impulse
    // of 0 gives (0, 30, 75), one of 40 gives (0, 40, 75). A character gives no force, yet the
    // third row still stops the spin, so the slow kind does that before it asks who hit it.
    for (const Case& c : {Case{"Skeeter", true, 0.0f, mlVector3D(0, 30, 75), true},
                          Case{"Skeeter", true, 40.0f, mlVector3D(0, 40, 75), true},
                          Case{"Skeeter", false, 40.0f, mlVector3D(0, 0, 0), true},
                          Case{"FastSkeeter", true, 1.0f, mlVector3D(0, 30, 75), false}})
    {
        SCOPED_TRACE(std::string(c.logic) + (c.weapon ? " weapon " : " other ") + std::to_string(c.impulse));
        ovIncidentalObject& skeeter = Place(c.logic);
        ASSERT_NE(skeeter.m_collisionEntity, nullptr);
        EXPECT_EQ(skeeter.m_collisionEntity->GetType(), 0x80);
        // A spin has to be there beforehand, or a reaction that stops it could not be told from
        // one that leaves it.
        skeeter.m_body.SetAngularVelocity(mlVector3D(0, 0, 2));
        Hit(skeeter, c.weapon ? m_weapon : m_character, c.impulse);
        EXPECT_EQ(ovTest::Text(skeeter.m_body.GetForce()), ovTest::Text(c.force));
        EXPECT_EQ(skeeter.m_body.GetAngularVelocity().z == 0.0f, c.spinStops);
        // Both kinds take the same update logic, number 1 in the fixture's order. A hit that is
        // not from a weapon leaves the object without one.
        EXPECT_EQ(skeeter.m_updaterIndex, c.weapon ? 1 : -1);
        if (c.weapon)
        {
            // The spin limit follows the raw impulse, without the minimum of 30: 0 for an impulse
            // of 0, 2000 for 40, and 50 for the fast skeeter, whose spin of 2 fits under it.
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
    // A count other than 0 to begin with, so that the reset by the reaction shows.
    crate.m_updateCount = 9;
    Hit(crate, m_weapon, 1.0f);
    // The velocity follows the bolt's facing, which is x here, and not the event's normal along y.
    // The limit of 100 set above leaves room for the 10.
    EXPECT_EQ(ovTest::Text(crate.m_body.GetVelocity()), ovTest::Text(mlVector3D(10, 0, 0)));
    // Making way borrows the update logic registered as Gib, number 0. No logic of its own name is
    // among the update logics.
    EXPECT_EQ(crate.m_updaterIndex, 0);
    EXPECT_EQ(crate.m_updateCount, 0);
    EXPECT_GE(crate.m_body.GetForce().z, 10.0f);
    // A weapon without a body gives no direction.
    ovIncidentalObject& other = Place("MakeWay");
    other.m_body.SetMaximumVelocity(100.0f);
    // The weapon is shared by the whole test, so its body is taken away for this one hit and put
    // back straight after. The object gets no velocity but takes its update logic all the same.
    m_weapon->m_particle = nullptr;
    Hit(other, m_weapon, 1.0f);
    m_weapon->m_particle = &m_bolt;
    EXPECT_EQ(ovTest::Text(other.m_body.GetVelocity()), ovTest::Text(mlVector3D(0, 0, 0)));
    EXPECT_EQ(other.m_updaterIndex, 0);
}

TEST_F(ovIncidentalReactionTest, AChairHitWhileSpinningStartsAgain)
{
    ovIncidentalObject& chair = Place("ChairSpin");
    // A character's hit without any impulse is enough; the chair does not ask for a weapon.
    Hit(chair, m_character, 0.0f);
    EXPECT_EQ(chair.m_updaterIndex, 2);
    for (int step = 0; step < 5; ++step)
        m_scene.Update();
    // Each Update of the scene counts one step. The second hit has to bring this 5 back to 0 while
    // the update logic stays the same.
    EXPECT_EQ(chair.m_updateCount, 5);
    Hit(chair, m_character, 0.0f);
    EXPECT_EQ(chair.m_updaterIndex, 2);
    EXPECT_EQ(chair.m_updateCount, 0);
}

TEST_F(ovIncidentalReactionTest, ACrumbleBecomesItsPiecesOfItsOwnMassOrTheWholeModel)
{
    // The three rows are a wall without a broken scene, which becomes one piece of its whole
    // model; one whose broken scene has three children, which becomes three; and one whose broken
    // scene is empty, which vanishes and leaves nothing.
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
            // The pieces are the children of the broken scene, so their number alone decides how
            // many objects appear.
            for (int i = 0; i < c.children; ++i)
                (new spSceneNode)->SetParent(broken);
            wall.m_alternativeScenes[0] = broken;
            wall.m_alternativeSceneCount = 1;
        }
        m_scene.Prototypes().Add(wall);
        ovIncidentalObject& object = Place("Crumble");
        // Each round adds another prototype to the same scene, so the one just added is found at
        // the end and not at a fixed index.
        const int prototype = m_scene.PrototypeCount() - 1;
        // Place() gives the object only its collision logic. Prototype and mass are set by hand
        // before the hit, which is when the reaction reads them.
        object.m_prototypeIndex = prototype;
        object.m_body.SetMass(7.0f);
        // A character changes nothing.
        Hit(object, m_character, 1.0f);
        ASSERT_TRUE(object.IsActive());
        Hit(object, m_weapon, 1.0f);
        EXPECT_FALSE(object.IsActive());
        int pieces = 0;
        // The pieces are found by going over all slots of the scene and skipping the inactive
        // ones, among them the struck wall's unless a piece has taken its place.
        for (int i = 0; i < m_scene.ObjectCount(); ++i)
        {
            const ovIncidentalObject& piece = *m_scene.Object(i);
            if (!piece.IsActive())
                continue;
            ++pieces;
            // Every piece has the full mass of the wall: three pieces weigh 7 each, not 7 / 3.
            EXPECT_NEAR(piece.m_body.GetMass(), 7.0f, 1e-4f);
            EXPECT_EQ(piece.m_updaterIndex, 3);
            EXPECT_EQ(piece.m_reactorIndex[ovIncidentalEvent_Collision], 6);
            ASSERT_NE(piece.m_collisionEntity, nullptr);
            EXPECT_NE(piece.m_collisionEntity->GetFlags() & plCollisionEntity::Flag_Stationary, 0);
            // Only the whole-model piece keeps the prototype it came from. Pieces of a broken
            // scene have a node of their own and must not point at the wall's prototype.
            EXPECT_EQ(piece.m_prototypeIndex == prototype, c.alternatives == 0);
            // The hit's normal points along +y and the pieces fly the other way, against it.
            EXPECT_LT(piece.m_body.GetVelocity().y, 0.0f);
        }
        EXPECT_EQ(pieces, c.pieces);
        m_scene.DestroyAllObjects();
    }
}

namespace incidentalReactionTest
{

// Reactions that sound as well as show: the computer, the gumball machine and the sparking skeeter,
// with the sound layer, the behaviours' pools and stems and one flash.
class ovIncidentalDeviceReactionTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        // The two sounds the reactions play get an entry each, under the names that the tests
        // later compare as sound IDs.
        WriteText({{"ComputerExplode", {"bang"}}, {"GumballsBouncing", {"balls"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The step time is global, so the old value is kept for TearDown to put back. The particle
        // emitters have a step of their own, set to the same thirtieth of a second.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
        spxEffectManager::Startup();
        m_source = std::make_unique<ovTextureSource>();
        static const ovEmitterStemDistribution c_stems[] = {
            {20, 2, ovParticleEmitterType_Standard, nullptr},
            {30, 2, ovParticleEmitterType_Standard, nullptr},
            {40, 2, ovParticleEmitterType_Standard, nullptr},
            {50, 2, ovParticleEmitterType_Standard, nullptr},
            {40, 4, ovParticleEmitterType_Gemini, nullptr},
        };
        // The four Gemini stems are the ones the computer's sparks use, one for each burst. The
        // computer test relies on there being exactly four: once all are out, a search for another
        // finds none.
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        spxEffectBase::s_isRootLevel = true;
        NewFlash();
        ovCollisionManager::Startup();
        ovDependancyManager::Startup();
        // The numbers match what one reaction needs: four lead sparks for the computer's four
        // bursts, one of each other kind. A second explosion needs the events manager restarted.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_ScrapeSparks, 1);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_Smolder, 1);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_UnterminatedLeadSparks, 4);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_GumballSpill, 1);
        E::Startup();
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        // This fixture has its own numbering. Skeeter is the only update logic and so number 0
        // here, where the other fixture has it at 1.
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_ComputerSizzle("ComputerSizzle"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_GumballMachine("GumballMachine"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_SkeeterSparks("SparksSkeeter"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Skeeter("Skeeter"));
        m_scene.ReserveObjects(4);
        ovIncidentalPrototype device;
        device.SetName("device");
        // The box starts at the origin and is longer in y than in x, so its middle (0.5, 1, 1) is
        // off the object's position and a quarter turn moves it visibly.
        device.m_boundingBox = spBoundingBox(mlVector3D(0, 0, 0), mlVector3D(1, 2, 2));
        m_scene.Prototypes().Add(device);
        m_weapon = plCollisionManager::CreateCollisionEntity(
            &m_bolt, &m_ball, plCollisionManager::GetMaterial(ovCollisionEntity::c_strPlayerWeapon));
    }
    void TearDown() override
    {
        // The objects go while the events manager still runs, since the spark behaviour holds a
        // pointer to the skeeter it trails.
        m_scene.DestroyAllObjects();
        plCollisionManager::DestroyCollisionEntity(m_weapon);
        E::Shutdown();
        ovDependancyManager::Shutdown();
        ovCollisionManager::Shutdown();
        // The archives are dropped once the behaviours that use them are shut down, and the stems
        // before the texture source that was made ahead of them.
        m_flashes.reset();
        m_stems.reset();
        m_source.reset();
        spxEffectManager::Startup();
        ovGame::SetStepTime(m_savedStep);
        LayerFixture::TearDown();
    }

    // An archive of one idle flash.
    void NewFlash()
    {
        static const ovScheduledObjectDistribution c_flashes[] = {
            {&ovGlowingSphereFlash::CreationMethod, "ovGlowingSphereFlash", 1, nullptr}};
        // The old archive is released before the new one is built. The assignment alone would
        // construct the new one while the old still existed, and the search for a free flash is
        // given no archive to tell them apart.
        m_flashes.reset();
        m_flashes = std::make_unique<ovScheduledObjectArchive>(c_flashes, 1);
    }

    // The device at (5, 0, 0), turned a quarter about z.
    ovIncidentalObject& Place(const char* collision)
    {
        // The object is fully placed before the logic is applied, because the spark logic starts
        // its effect on being applied and not on a hit.
        ovIncidentalObject& object = *m_scene.CreateObject(false);
        object.m_prototypeIndex = 0;
        object.m_transform = mlTransform(mlQuaternion(mlAxis_Z, 0.5f * c_mlPi), mlVector3D(5, 0, 0), 1.0f);
        object.m_body.SetPosition(mlVector3D(5, 0, 0));
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, collision, true);
        return object;
    }
    void Hit(ovIncidentalObject& object, plCollisionEntity* by)
    {
        // With no hitter the event stands for a contact with the world. Its material then has to
        // be looked up by name, as there is no entity to take it from.
        plCollisionEvent event;
        event.m_material = by != nullptr ? by->GetMaterial() : plCollisionManager::GetMaterial("Incidental");
        event.m_otherEntity = by;
        event.m_impulse = 1.0f;
        event.m_normal = mlVector3D(0, 1, 0);
        m_scene.LogicSet().CollisionLogic(object.m_reactorIndex[ovIncidentalEvent_Collision])
            ->Execute(object, m_scene, event);
    }
    // Within the game's quarter turn's rounding.
    static bool Near(const mlVector3D& a, const mlVector3D& b) { return (a - b).Magnitude() < 1.0e-3f; }
    // The newest one-shot sound since the mark, or null.
    static const ovSoundNode* SoundSince(uint32_t mark)
    {
        // The counter holds the ID the next sound will get, so the newest has one less. With a
        // mark of 7 and one sound played the counter reads 8 and node 7 is returned; a counter
        // still at the mark means silence.
        return ovOneShotSoundPlayer::s_uniqueID == mark ? nullptr : OneShotNode(ovOneShotSoundPlayer::s_uniqueID - 1);
    }

    float m_savedStep = 0.0f;
    ovTest::TestTextureArchive m_archive;
    // These three are held by pointer because they are made only after the base fixture has
    // started and have to go in the middle of TearDown, not with the members.
    std::unique_ptr<ovTextureSource> m_source;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_flashes;
    plPhysicsKinematicParticle m_bolt;
    plCollisionModelSphere m_ball{mlVector3D(0, 0, 0), 0.1f};
    plCollisionEntity* m_weapon = nullptr;
    ovIncidentalScene m_scene{false};
};

} // namespace incidentalReactionTest

TEST_F(ovIncidentalDeviceReactionTest, AComputerBlowsUpAtItsMiddleOnAnyEventAndKeepsItsModelWithoutABrokenOne)
{
    // The box's middle (0.5, 1, 1) turned a quarter about z and moved to (5, 0, 0).
    const mlVector3D middle(4, 0.5f, 1);
    // The whole-model round has to run first. The second round puts a broken scene on prototype 0,
    // and it stays there.
    for (bool broken : {false, true})
    {
        SCOPED_TRACE(broken);
        ovIncidentalPrototype& device = *m_scene.Prototype(0);
        if (broken)
        {
            device.m_alternativeScenes[0] = new spSceneNode;
            device.m_alternativeSceneCount = 1;
        }
        auto* smoke = static_cast<ovParticleEmitterBehaviour_Smolder*>(E::GetBehaviour(E::EventType_Smolder));
        ASSERT_NE(smoke, nullptr);
        // The flash is fetched while it is still idle. The archive holds just this one, so the
        // flash the reaction takes is the same object and can be checked afterwards.
        ovGlowingSphereFlash* flash = ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>();
        ASSERT_NE(flash, nullptr);
        ovIncidentalObject& computer = Place("ComputerSizzle");
        // The computer gets an update logic it does not need, so that the -1 below shows the
        // explosion removing it.
        ovIncidentalUtil::ApplyUpdateLogic(computer, m_scene, "Skeeter", true);
        const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;

        // A world contact does it as well as a weapon.
        Hit(computer, nullptr);
        // With a broken scene the object lets go of its prototype and shows that scene's node
        // instead. Without one it keeps prototype 0 and no node is set.
        EXPECT_EQ(computer.m_prototypeIndex, broken ? -1 : 0);
        EXPECT_EQ(computer.m_sceneNode, broken ? device.m_alternativeScenes[0] : nullptr);
        EXPECT_EQ(computer.m_updaterIndex, -1);
        // The logic and the entity are dropped, so a computer blows up once, while the object
        // stays in the scene.
        EXPECT_EQ(computer.m_reactorIndex[ovIncidentalEvent_Collision], -1);
        EXPECT_EQ(computer.m_collisionEntity, nullptr);
        EXPECT_TRUE(computer.IsActive());
        ASSERT_NE(smoke->GetStem(), nullptr);
        EXPECT_TRUE(Near(smoke->m_origin, middle)) << ovTest::Text(smoke->m_origin);
        // All four bursts of sparks (each on one of the four stems of their kind) and the one flash are out.
        EXPECT_EQ(m_stems->FindStem(ovParticleEmitterRequest{40, 40, ovParticleEmitterType_Gemini}), nullptr);
        EXPECT_TRUE(flash->IsActive());
        EXPECT_TRUE(Near(flash->GetCentre(), middle)) << ovTest::Text(flash->GetCentre());
        EXPECT_FLOAT_EQ(flash->GetRadius(), 3.5f);
        EXPECT_FLOAT_EQ(flash->GetDuration(), 0.4f);
        const ovSoundNode* bang = SoundSince(mark);
        ASSERT_NE(bang, nullptr);
        EXPECT_EQ(bang->GetSoundID(), ovSoundList::ComputerExplode);
        EXPECT_TRUE(Near(bang->GetPosition(), middle)) << ovTest::Text(bang->GetPosition());

        m_scene.DestroyAllObjects();
        // The first explosion used up all the reserved sparks and the only flash. Restarting the
        // events manager and building a new flash archive gives the second round the same start.
        E::Shutdown();
        E::Startup();
        NewFlash();
    }
}

TEST_F(ovIncidentalDeviceReactionTest, TheGumballMachineSpillsAlongTheHittersFacingOnEveryHitButNotForTheWorld)
{
    auto* spill = static_cast<ovParticleEmitterBehaviour_GumballSpill*>(E::GetBehaviour(E::EventType_GumballSpill));
    ASSERT_NE(spill, nullptr);
    ovIncidentalObject& machine = Place("GumballMachine");
    // The box's middle unturned: (5.5, 1, 1).
    const mlVector3D middle(5.5f, 1, 1);
    // The mark still serves after the world's hit, since that one played nothing and left the
    // counter alone.
    uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    Hit(machine, nullptr);
    EXPECT_EQ(spill->GetStem(), nullptr);
    EXPECT_EQ(SoundSince(mark), nullptr);

    Hit(machine, m_weapon);
    ASSERT_NE(spill->GetStem(), nullptr);
    // The bolt faces along x: 8 along it, and the spill's own 4.6 up.
    EXPECT_EQ(ovTest::Text(spill->GetStem()->GetReleaseVelocity()), ovTest::Text(mlVector3D(8, 0, 4.6f)));
    // The spill starts 0.8 above the middle of the box, while the sound further down is placed at
    // the middle itself.
    spill->GetStem()->Update();
    EXPECT_EQ(ovTest::Text(spill->GetStem()->GetPosition()), ovTest::Text(middle + mlVector3D(0, 0, 0.8f)));
    const ovSoundNode* balls = SoundSince(mark);
    ASSERT_NE(balls, nullptr);
    EXPECT_EQ(balls->GetSoundID(), ovSoundList::GumballsBouncing);
    EXPECT_EQ(ovTest::Text(balls->GetPosition()), ovTest::Text(middle));
    // It keeps its collision for the next hit.
    EXPECT_NE(machine.m_collisionEntity, nullptr);
    // A fresh mark makes the sound of the second hit count by itself; with the old one the first
    // hit's sound would satisfy the check.
    mark = ovOneShotSoundPlayer::s_uniqueID;
    Hit(machine, m_weapon);
    EXPECT_NE(SoundSince(mark), nullptr);
}

TEST_F(ovIncidentalDeviceReactionTest, ASparkingSkeeterTrailsSparksFromItsAttachAndSkidsLikeASkeeter)
{
    auto* sparks = static_cast<ovParticleEmitterBehaviour_ScrapeSparks*>(E::GetBehaviour(E::EventType_ScrapeSparks));
    ASSERT_NE(sparks, nullptr);
    ovIncidentalObject& skeeter = Place("SparksSkeeter");
    // No hit has happened yet: applying the logic alone ties the sparks to this object and starts
    // their stem.
    EXPECT_EQ(sparks->m_object, &skeeter);
    EXPECT_NE(sparks->GetStem(), nullptr);
    ASSERT_NE(skeeter.m_collisionEntity, nullptr);
    EXPECT_EQ(skeeter.m_collisionEntity->GetType(), 0x80);
    skeeter.m_body.SetAngularVelocity(mlVector3D(0, 0, 2));
    Hit(skeeter, m_weapon);
    // Hit() passes an impulse of 1, so the push along the normal is the minimum of 30, as with the
    // plain skeeter.
    EXPECT_EQ(ovTest::Text(skeeter.m_body.GetForce()), ovTest::Text(mlVector3D(0, 30, 75)));
    EXPECT_EQ(skeeter.m_body.GetAngularVelocity().z, 0.0f);
    EXPECT_EQ(skeeter.m_updaterIndex, 0);
}

TEST_F(ovIncidentalWorldFrameTest, AGibStruckWhileTouchingTheGroundIsOfferedTheGround)
{
    auto* smoke =
        static_cast<ovParticleEmitterBehaviour_SmallCircleSmoke*>(E::GetBehaviour(E::EventType_SmallCircleSmoke));
    ASSERT_NE(smoke, nullptr);
    ovIncidentalObject& gib = Gib();
    // At this height the gib reaches into the floor, while the bolt starts far above it and
    // touches nothing during the settling tick.
    gib.m_body.SetPosition(mlVector3D(1, 2, 0.15f));
    m_bolt.SetPosition(mlVector3D(1, 2, 5));
    Settle();
    // The bolt comes down onto the gib as it sinks into the floor again.
    gib.m_body.SetPosition(mlVector3D(1, 2, 0.15f));
    m_bolt.SetPosition(mlVector3D(1, 2, 0.3f));
    Tick();
    // The first event of the list is the one the reaction is offered. It has to be the floor's,
    // with no other entity, although the pass over entity pairs ran before the world's.
    const plCollisionEvent* first = gib.m_collisionEntity->GetFirstEvent(-1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOtherEntity(), nullptr);
    bool struck = false;
    // The whole list is walked to show that the bolt's contact was recorded too. Without that the
    // order of the two would prove nothing.
    for (const plCollisionEvent* event = first; event != nullptr; event = event->GetNext(-1))
        struck = struck || event->GetOtherEntity() == m_weapon;
    EXPECT_TRUE(struck);

    // A draw below a quarter: the smoke rises where the floor was touched, along its normal.
    m_random.Seed(shRandomGenerator::StateBefore(1000));
    m_scene.Update();
    EXPECT_EQ(gib.m_collisionEntity, nullptr);
    ASSERT_NE(smoke->GetStem(), nullptr);
    smoke->GetStem()->Update();
    EXPECT_EQ(ovTest::Text(smoke->GetStem()->GetPosition()), ovTest::Text(mlVector3D(1, 2, 0)));
}

TEST_F(ovIncidentalWorldFrameTest, BoxedObjectsMeetNeitherTheWorldNorCharactersButPlayerWeapons)
{
    // The make-way object reacts to weapons only, the chair to any event it is offered.
    for (const char* logic : {"MakeWay", "ChairSpin"})
    {
        SCOPED_TRACE(logic);
        // Standing half sunk in the floor, a character walking into it.
        ovIncidentalObject& object = *m_scene.CreateObject(false);
        // Height 0 puts the centre on the floor, so the box would surely be reported if it met the
        // world at all.
        object.m_body.SetPosition(mlVector3D(3, 0, 0));
        object.m_body.SetMaximumVelocity(100.0f);
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, logic, true);
        ASSERT_NE(object.m_collisionEntity, nullptr);
        // Character and bolt both begin away from the object. At 0.02 above the floor their
        // spheres of radius 0.1 sink in by 0.08, so the character has a floor contact of its own.
        m_walker.SetPosition(mlVector3D(0, 0, 0.02f));
        m_bolt.SetPosition(mlVector3D(-20, 0, 0.02f));
        Settle();
        m_walker.SetPosition(mlVector3D(3, 0, 0.02f));
        Tick();
        // Neither the floor nor the character appears on the object's side.
        EXPECT_EQ(object.m_collisionEntity->GetFirstEvent(-1), nullptr);
        // The character records the contact on its side (beside its own with the floor).
        bool met = false;
        for (const plCollisionEvent* event = m_character->GetFirstEvent(-1); event != nullptr;
             event = event->GetNext(-1))
            met = met || event->GetOtherEntity() == object.m_collisionEntity;
        EXPECT_TRUE(met);
        // With no event on the object there is nothing to offer, so even the chair, which any
        // event would start, gets no update logic.
        m_scene.Update();
        EXPECT_EQ(object.m_updaterIndex, -1);

        // A player's bolt reaches it.
        m_walker.SetPosition(mlVector3D(0, 20, 0.02f));
        // The character leaves in a tick of its own before the bolt moves, so the first event seen
        // below can only come from the bolt.
        Tick();
        m_bolt.SetPosition(mlVector3D(3, 0, 0.02f));
        Tick();
        const plCollisionEvent* hit = object.m_collisionEntity->GetFirstEvent(-1);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetOtherEntity(), m_weapon);
        // The bolt goes back to its start and is ticked there while the object still exists, so
        // the next round does not begin with a bolt inside its object.
        m_bolt.SetPosition(mlVector3D(-20, 0, 0.02f));
        Tick();
        m_scene.DestroyAllObjects();
    }
}
