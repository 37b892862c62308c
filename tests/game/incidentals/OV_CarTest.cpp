// The box-collision base and the car: the box from the prototype's bounds, the wheels found by name,
// the suspension at rest and bottomed out, hits counted at most once per 0.45 s and the torque they
// give, the explosion into pieces that become incidental objects, and the smoke a quarter of a second
// later, after which the car is no longer updated.

#include "game/incidentals/OV_IncidentalObjectStreamlined_Car.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalCullLogic_Normal.h"
#include "game/incidentals/OV_IncidentalDebrisLogics.h"
#include "game/incidentals/OV_IncidentalMechanicalLogics.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelSphere.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace carTest
{

using CarEvents = ovGraphicsEventsManager;
using Car = ovIncidentalObjectStreamlined_Car;

// The tests' expected step counts follow from this step: 14 steps make 0.467 s, the first count
// past 0.45 s, and 8 steps make 0.267 s, the first past 0.25 s.
constexpr float c_carStep = 1.0f / 30.0f;
// The attribute that marks a node as a piece of the explosion; the prototype's trim goes without
// it to show that unmarked nodes are left out.
constexpr uint32_t c_pieceFlag = 0x100;

// Nothing here deletes the node. A child is hung under its parent, and a root, made with a null
// parent, is left to the caller, which passes it on through the prototype's scene pointer.
spSceneNode* CarNode(const char* name, spSceneNode* parent, const mlVector3D& at = mlVector3D(0, 0, 0),
                  uint32_t flags = 0)
{
    auto* node = new spSceneNode;
    node->SetName(name);
    node->SetPosition(at);
    node->SetAttribute(flags, true);
    if (parent != nullptr)
        node->SetParent(parent);
    return node;
}

// Shared ground for the box and car tests: a scene with the logics that pieces look up by name,
// and a weapon entity whose contacts are written by hand. A test adds a prototype, places a car of
// it, then alternates Hit and Update, so no collision pass has to run.
class CarFixture : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Suspension_bounce", {"creak"}}, {"Car_Explode", {"boom"}}, {"Minigun_Warning", {"warn"}}});
    }
    // The base fixture comes first and the node factory before any node is made. The scene's
    // logics must be in place before a car explodes, because its pieces refer to them by index.
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The step time is static and outlives the test, so it is kept here for TearDown to put
        // back.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_carStep);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        ovCollisionManager::Startup();
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        // The names matter: the explosion test finds the same logics again by "Normal",
        // "FlamingGib" and "CarBodyDrop" and compares the indices with those of the pieces.
        logics.AddCullLogic(*new ovIncidentalCullLogic_Normal("Normal"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_FlamingGib("FlamingGib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_CarBodyDrop("CarBodyDrop"));
        // Twice the eight pieces that one car can throw, so an explosion does not run out of
        // objects.
        m_scene.ReserveObjects(16);
        m_weaponModel = std::make_unique<plCollisionModelSphere>(mlVector3D(0, 0, 0), 0.1f);
        // The entity is given plain pointers to the particle and the model. Both are members of
        // the fixture, so they are still there when TearDown destroys the entity.
        m_weapon = plCollisionManager::CreateCollisionEntity(
            &m_weaponParticle, m_weaponModel.get(), plCollisionManager::GetMaterial(ovCollisionEntity::c_strPlayerWeapon));
    }
    // Undoes SetUp roughly backwards. The scene is a member and would outlive the managers shut
    // down here, so its objects are destroyed first, while the collision manager and the node
    // factory still run.
    void TearDown() override
    {
        m_scene.DestroyAllObjects();
        plCollisionManager::DestroyCollisionEntity(m_weapon);
        // Only tests that called StartEffects have an instance; for the others there is nothing to
        // shut down. The managers go before the stems and the texture source made for them.
        if (CarEvents::s_instance != nullptr)
        {
            CarEvents::Shutdown();
            ovDependancyManager::Shutdown();
            m_stems.reset();
            m_source.reset();
        }
        ovCollisionManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        LayerFixture::TearDown();
    }

    // Pools of the smokes the car and its flaming pieces start, with stems for them.
    void StartEffects()
    {
        // Particles advance by the same step as the game, so smoke and car keep the same time.
        spxParticleEmitterBase::SetTimeStep(c_carStep);
        spxEffectManager::Startup();
        m_source = std::make_unique<ovTextureSource>();
        // Static, so the table outlives this call as the archive does, which is handed only a
        // pointer and a count.
        static const ovEmitterStemDistribution c_stems[] = {{10, 8, ovParticleEmitterType_Standard, nullptr},
                                                            {20, 8, ovParticleEmitterType_Standard, nullptr},
                                                            {50, 4, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        ovDependancyManager::Startup();
        ovDependancyManager::Instance()->ReserveEventEffects(CarEvents::EventType_CircleSmoke, 1);
        // Two, because the wreck smoulders on both sides and the last test expects the second
        // behaviour to differ from the first.
        ovDependancyManager::Instance()->ReserveEventEffects(CarEvents::EventType_BurntCarSmolder, 2);
        CarEvents::Startup();
    }

    // The prototype "Car": a 4 x 2 x 1.5 box standing on z = 0 with the wheels given at their places
    // (0.3 up), and a body with the parts flagged as pieces.
    int Prototype(std::initializer_list<const char*> wheels, int parts, bool body = true, const char* name = "Car")
    {
        ovIncidentalPrototype prototype;
        prototype.SetName(name);
        prototype.m_boundingBox = spBoundingBox(mlVector3D(-2, -1, 0), mlVector3D(2, 1, 1.5f));
        spSceneNode* root = CarNode("D_Car", nullptr);
        if (body)
        {
            // The body carries the flag itself, so a prototype with a body offers one piece more
            // than its number of parts: 2 panels give 3 pieces.
            spSceneNode* shell = CarNode("Car_Body", root, mlVector3D(0, 0, 0), c_pieceFlag);
            // Panels stand half a unit apart along x. The body is piece 0, so panel i becomes
            // piece i + 1: piece 2 is the panel at x = 0.5.
            for (int i = 0; i < parts; ++i)
                CarNode("Panel", shell, mlVector3D(0.5f * static_cast<float>(i), 1, 0.5f), c_pieceFlag);
            // Not flagged: no piece.
            CarNode("Trim", shell, mlVector3D(0, 0, 1));
        }
        const mlVector3D places[4] = {{1.5f, -1, 0.3f}, {1.5f, 1, 0.3f}, {-1.5f, -1, 0.3f}, {-1.5f, 1, 0.3f}};
        int i = 0;
        // A wheel's place comes from its position in the list, not from its name. The first two
        // stand at x = 1.5 on either side, the next two at x = -1.5, and a fifth would share the
        // first one's place.
        for (const char* wheel : wheels)
            CarNode(wheel, root, places[i++ % 4]);
        prototype.m_scene = root;
        m_scene.Prototypes().Add(prototype);
        return m_scene.PrototypeCount() - 1;
    }

    // A car of the last prototype at the place, owned by the scene.
    Car& Place(const mlVector3D& at = mlVector3D(10, 0, 0), const char* prototype = "Car")
    {
        // The record lives only until this function returns, while the car stays with the scene.
        // The prototype named must have been added before, since the car is built from it.
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord(prototype, "car", at));
        auto* car = new Car(*record, m_scene);
        // Makes room for one more car each time, so a test may place as many as it likes.
        m_scene.ReserveStreamlinedObjects(m_scene.StreamlinedObjectCount() + 1);
        m_scene.AddStreamlinedObject(*car);
        return *car;
    }

    // Clears last step's events, then adds a hit by the weapon at the point.
    void Hit(Car& car, const mlVector3D* at)
    {
        // Needed on steps without a hit too: an event left from the step before would be read by
        // the next Update as a fresh hit.
        car.m_collisionEntity->TickSetup();
        if (at == nullptr)
            return;
        plCollisionEvent* event = car.m_collisionEntity->GetNextFreeEvent();
        // A failed assertion leaves only this function, not the test that called it; the test goes
        // on with no hit added.
        ASSERT_NE(event, nullptr);
        event->m_material = m_weapon->GetMaterial();
        event->m_otherEntity = m_weapon;
        event->m_position = *at;
    }

    // The player's id rises with each one-shot started, so the difference from a mark taken
    // earlier is the number started since. Take the mark right before the call under test.
    static int SoundsSince(uint32_t mark) { return static_cast<int>(ovOneShotSoundPlayer::s_uniqueID - mark); }
    // The counter holds the next id to be given, so the latest sound has the one before it. If its
    // node is already gone the answer is None, which fails a comparison with a named sound.
    static ovSoundList::soundIDlist LastSound()
    {
        const ovSoundNode* node = OneShotNode(ovOneShotSoundPlayer::s_uniqueID - 1);
        return node != nullptr ? node->GetSoundID() : ovSoundList::None;
    }
    // Inactive objects are passed over, so the count is 0 until an explosion puts pieces to use.
    int ActivePieces() const
    {
        int count = 0;
        for (int i = 0; i < m_scene.ObjectCount(); ++i)
            count += m_scene.Object(i)->IsActive() ? 1 : 0;
        return count;
    }

    float m_savedStep = 0.0f;
    ovIncidentalScene m_scene{false};
    std::unique_ptr<plCollisionModelSphere> m_weaponModel;
    plPhysicsKinematicParticle m_weaponParticle;
    plCollisionEntity* m_weapon = nullptr;
    std::unique_ptr<ovTextureSource> m_source;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

// Adds nothing: the test framework names a suite after its class, so the box tests are listed
// apart from the car's.
class ovStreamlinedBoxCollisionTest : public CarFixture
{
};

class ovCarTest : public CarFixture
{
};

} // namespace carTest

using namespace carTest;

// Three cases: bounds taken as they are, bounds too thin to collide with, and a name without a
// prototype. The thin box sits at (1, 1, 1) but its replacement lies about the origin, 0.01 to
// each side. Without a prototype the box runs from (-1, -1, 0) to (1, 1, 1).
TEST_F(ovStreamlinedBoxCollisionTest, TheBoxComesFromThePrototypeAndAFlatOneIsTwoHundredthsWide)
{
    struct Case
    {
        const char* name;
        bool prototype;
        spBoundingBox bounds;
        mlVector3D minimum;
        mlVector3D maximum;
    };
    const Case cases[] = {
        {"bounds", true, spBoundingBox(mlVector3D(-2, -1, 0), mlVector3D(2, 1, 1.5f)), {-2, -1, 0}, {2, 1, 1.5f}},
        {"flat", true, spBoundingBox(mlVector3D(1, 1, 1), mlVector3D(1.0005f, 1, 1)), {-0.01f, -0.01f, -0.01f},
         {0.01f, 0.01f, 0.01f}},
        {"none", false, spBoundingBox(), {-1, -1, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The "none" case skips this, so its record names a prototype the scene does not have.
        if (c.prototype)
        {
            ovIncidentalPrototype prototype;
            prototype.SetName(c.name);
            prototype.m_boundingBox = c.bounds;
            m_scene.Prototypes().Add(prototype);
        }
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord(c.name, "box", mlVector3D(3, 0, 0)));
        // Lives on the stack and is never given to the scene, so its collision entity is gone at
        // the end of each turn, before the managers shut down.
        ovIncidentalObjectStreamlined_BoxCollision box(*record, m_scene);
        ASSERT_NE(box.m_collisionModel, nullptr);
        ASSERT_NE(box.m_modelPath, nullptr);
        mlVector3D low;
        mlVector3D high;
        box.m_collisionModel->GetMinMaxCorners(low, high);
        // Plus zero: a negative zero corner reads as zero.
        EXPECT_EQ(ovTest::Text(low + mlVector3D(0, 0, 0)), ovTest::Text(c.minimum));
        EXPECT_EQ(ovTest::Text(high + mlVector3D(0, 0, 0)), ovTest::Text(c.maximum));
        ASSERT_NE(box.m_collisionEntity, nullptr);
        EXPECT_NE(box.m_collisionEntity->GetFlags() & plCollisionEntity::Flag_Stationary, 0);
        EXPECT_NE(box.m_collisionEntity->GetFlags() & plCollisionEntity::Flag_Invisible, 0);
        EXPECT_EQ(box.m_collisionEntity->GetTorqueAttenuation(), 0.3f);
        EXPECT_EQ(box.m_collisionEntity->GetMaterial(),
                  plCollisionManager::GetMaterial(ovCollisionEntity::c_strIncidentalBox));
    }
}

// Indices run front right 0, front left 1, rear right 2, rear left 3. Case does not matter and
// "rf" reads like "FR". A missing letter falls back to rear or left: "Wheel_F" gives 1 and
// "Wheel_" gives 3. In "my_Wheel_RR" the two characters read are "e" and "l", hence 3; a name
// without "wheel" gives -1.
TEST_F(ovCarTest, WheelNamesGiveTheirPlacesAndShortNamesReadAsRearLeft)
{
    struct Case
    {
        const char* name;
        int wheel;
    };
    for (const Case& c : {Case{"Wheel_RR", 2}, Case{"Wheel_fl", 1}, Case{"Wheel_rf", 0}, Case{"wheel_FR", 0},
                          Case{"Wheel_RL", 3}, Case{"Wheel_F", 1}, Case{"Wheel_", 3}, Case{"Hubcap_FR", -1},
                          // Only the name's 7th and 8th characters count.
                          Case{"my_Wheel_RR", 3}})
        EXPECT_EQ(Car::WheelIndex(c.name), c.wheel) << c.name;
}

TEST_F(ovCarTest, TheWheelsAnchorTheSuspensionAndTheirMeanLiftedIsTheCentreOfMass)
{
    Prototype({"Wheel_FR", "Wheel_FL", "Wheel_RR", "Wheel_RL"}, 0);
    Car& car = Place(mlVector3D(10, 0, 2));
    for (int i = 0; i < Car::c_wheelCount; ++i)
        ASSERT_NE(car.m_wheelNodes[i], nullptr) << i;
    EXPECT_STREQ(car.m_wheelNodes[0]->GetName(), "Wheel_FR");
    EXPECT_STREQ(car.m_wheelNodes[3]->GetName(), "Wheel_RL");
    // The anchor keeps the wheel's x and y but lies 0.3 lower than its rest position, at the
    // bottom of the box.
    EXPECT_EQ(ovTest::Text(car.m_wheelAnchors[1]), ovTest::Text(mlVector3D(1.5f, 1, 0)));
    EXPECT_EQ(ovTest::Text(car.m_wheelRestPositions[2]), ovTest::Text(mlVector3D(-1.5f, -1, 0.3f)));
    // The four wheels average to (0, 0, 0.3), and the centre of mass is set 0.05 above that.
    EXPECT_EQ(ovTest::Text(car.m_body.GetCenterOfMassOffset()), ovTest::Text(mlVector3D(0, 0, 0.35f)));
    // The ground is the box's bottom where the car stands.
    EXPECT_EQ(car.m_groundPlane.w, 2.0f);
    EXPECT_EQ(car.m_body.GetMass(), 1250.0f);
    EXPECT_EQ(car.m_state, 2);
    EXPECT_EQ(car.m_hitsLeft, 20);

    // Without wheels: anchors at the origin, the centre of mass just above it.
    Prototype({}, 0, true, "Bare");
    Car& bare = Place(mlVector3D(10, 0, 0), "Bare");
    for (int i = 0; i < Car::c_wheelCount; ++i)
    {
        EXPECT_EQ(bare.m_wheelNodes[i], nullptr);
        EXPECT_EQ(ovTest::Text(bare.m_wheelAnchors[i]), ovTest::Text(mlVector3D(0, 0, 0)));
    }
    // The mean of no wheels counts as the origin instead of dividing by zero, which leaves just
    // the 0.05 lift.
    EXPECT_EQ(ovTest::Text(bare.m_body.GetCenterOfMassOffset()), ovTest::Text(mlVector3D(0, 0, 0.05f)));

    // Two wheels: their mean, not a quarter of their sum.
    Prototype({"Wheel_FR", "Wheel_FL"}, 0, true, "Half");
    Car& half = Place(mlVector3D(10, 0, 0), "Half");
    // The mean of (1.5, -1, 0.3) and (1.5, 1, 0.3) is (1.5, 0, 0.3), plus the lift. Dividing by
    // four would give x = 0.75 and z = 0.2.
    EXPECT_EQ(ovTest::Text(half.m_body.GetCenterOfMassOffset()), ovTest::Text(mlVector3D(1.5f, 0, 0.35f)));
}

TEST_F(ovCarTest, AtRestEachWheelCarriesItsPreloadAndAWheelPastItsTravelLiftsTheCar)
{
    Prototype({"Wheel_FR", "Wheel_FL", "Wheel_RR", "Wheel_RL"}, 0);
    Car& car = Place();
    // Must come before Suspension, which works from the wheel positions found here.
    car.UpdateWheelPositions();
    car.Suspension();
    for (int i = 0; i < Car::c_wheelCount; ++i)
    {
        SCOPED_TRACE(i);
        // The preload is a quarter of the car's weight: 1250 x 9.8 / 4 = 3062.5. The four together
        // hold the car still with no travel.
        EXPECT_EQ(car.m_wheels[i].m_force, 3062.5f);
        EXPECT_EQ(car.m_wheels[i].m_travel, 0.0f);
        EXPECT_EQ(car.m_wheels[i].m_height, 0.0f);
        EXPECT_EQ(ovTest::Text(car.m_wheelForces[i]), ovTest::Text(mlVector3D(0, 0, 3062.5f)));
    }

    // The ground 0.3 above the anchors: the first wheel bottoms out and lifts the car by 0.05, so the
    // later wheels are 0.25 down in the same step and none of them bottoms out again.
    car.m_groundPlane.w = 0.3f;
    for (mlVector3D& force : car.m_wheelForces)
        force = mlVector3D(0, 0, 0);
    car.UpdateWheelPositions();
    car.Suspension();
    // The first wheel is 0.3 under the ground and may travel 0.25; the remaining 0.05 goes to the
    // body's height.
    EXPECT_NEAR(car.m_body.GetPosition().z, 0.05f, 1e-6f);
    for (int i = 0; i < Car::c_wheelCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(car.m_wheels[i].m_height, -0.25f, 1e-6f);
        EXPECT_NEAR(car.m_wheels[i].m_travel, 0.25f, 1e-6f);
    }
    // The wheel that bottomed out gives its plain preload, with nothing added for the 0.25 it has
    // travelled.
    EXPECT_EQ(car.m_wheels[0].m_force, 3062.5f);
    // Height is measured from the ground plane, so the anchor's world z is the height plus 0.3,
    // which is 0.05.
    EXPECT_NEAR(car.m_wheels[0].m_anchorWorld.z, -0.25f + 0.3f, 1e-6f);
}

// Hits arrive on every step but only 19 count in the first 14 x 19 = 266 steps, which leaves one
// of the car's 20. The next 14 steps bring the last one, and with it the explosion.
TEST_F(ovCarTest, TwentyCountedHitsExplodeAndHitsCloserThanTheIntervalCountOnce)
{
    Prototype({"Wheel_FR", "Wheel_FL", "Wheel_RR", "Wheel_RL"}, 2);
    Car& car = Place();
    const mlVector3D side = car.m_body.GetPosition() + mlVector3D(0, -1, 1);
    // A hit every step: one counts every 14 steps (14 / 30 s is the first past 0.45 s).
    int counted = 0;
    for (int step = 1; step <= 14 * 19; ++step)
    {
        Hit(car, &side);
        const int32_t before = car.m_hitsLeft;
        const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
        car.Update();
        if (car.m_hitsLeft != before)
        {
            ++counted;
            // The interval also runs before the first hit: a new car takes no count until step 14.
            EXPECT_EQ(step % 14, 0) << step;
            EXPECT_TRUE(car.m_awake);
            EXPECT_EQ(LastSound(), ovSoundList::Suspension_bounce);
            EXPECT_GE(SoundsSince(mark), 1);
        }
    }
    EXPECT_EQ(counted, 19);
    EXPECT_EQ(car.m_smoulderDelay, 0.0f);
    EXPECT_EQ(ActivePieces(), 0);
    for (int step = 1; step <= 14; ++step)
    {
        Hit(car, &side);
        car.Update();
    }
    EXPECT_EQ(car.m_hitsLeft, 0);
    // The explosion falls on the last step of the loop, so the delay has been set but not yet
    // counted down.
    EXPECT_EQ(car.m_smoulderDelay, 0.25f);
    EXPECT_EQ(LastSound(), ovSoundList::Car_Explode);
    // The body and its two flagged panels; the unflagged trim is no piece.
    EXPECT_EQ(car.m_gibCount, 3);
    EXPECT_EQ(ActivePieces(), 3);
}

// The push is horizontal, away from the contact, so its torque about the centre depends only on
// how far above or below it lands. At the centre's height the arm and the push lie on one line and
// cancel out. Straight above, there is no horizontal direction to push in.
TEST_F(ovCarTest, AHitTipsTheCarAboutAHorizontalAxisOnlyByItsHeightAboveOrBelowTheCentre)
{
    Prototype({"Wheel_FR", "Wheel_FL", "Wheel_RR", "Wheel_RL"}, 0);
    struct Case
    {
        const char* name;
        mlVector3D offset;
        bool torque;
    };
    for (const Case& c : {Case{"at the centre's height", {0, -1, 0}, false}, Case{"above", {0, -1, 1}, true},
                          Case{"below", {0, 1, -0.5f}, true}, Case{"straight above", {0, 0, 1}, false}})
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh car. Earlier ones stay in the scene but do not move, since only
        // this car's Update is called.
        Car& car = Place();
        const mlVector3D at = car.m_body.GetPosition() + c.offset;
        // Past the 0.45 s interval already, so the very first hit counts and the test need not
        // wait 14 steps.
        car.m_hitTimer = 1.0f;
        Hit(car, &at);
        const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
        car.Update();
        EXPECT_EQ(car.m_hitsLeft, 19);
        EXPECT_TRUE(car.m_awake);
        EXPECT_EQ(SoundsSince(mark), 1);
        EXPECT_EQ(LastSound(), ovSoundList::Suspension_bounce);
        const mlVector3D torque = car.m_body.GetTorque();
        // Guards the hit straight above: scaling its zero horizontal offset to unit length would
        // divide by zero and fill the torque with NaN.
        EXPECT_TRUE(std::isfinite(torque.x) && std::isfinite(torque.y));
        EXPECT_EQ(torque.z, 0.0f);
        EXPECT_EQ(torque.MagnitudeSquared() > 0.0f, c.torque);
        // The other cases get no torque, so there is no rocking to follow. Those that go on expect
        // 20000 for the hit 1 above and 10000 for the one 0.5 below.
        if (!c.torque)
            continue;
        // r x (20000 d), d the unit horizontal away from the contact: |torque| = 20000 |r.z|.
        EXPECT_NEAR(torque.Magnitude(), 20000.0f * std::fabs(c.offset.z), 1.0f);
        // It rocks on its springs, drawn where its body is, and settles to sleep 4 s after the hit.
        float tilt = 0.0f;
        // 120 steps make the 4 s. The car is still awake after the last of them and falls asleep
        // on the next one.
        for (int step = 0; step < 30 * 4; ++step)
        {
            Hit(car, nullptr);
            car.Update();
            // The contacts are offset along y, so the car rocks about x, and that is the component
            // to watch.
            tilt = std::max(tilt, std::fabs(car.m_body.GetOrientation().x));
            ASSERT_EQ(ovTest::Text(car.m_transform.GetTranslation()), ovTest::Text(car.m_body.GetPosition()));
        }
        EXPECT_GT(tilt, 0.001f);
        EXPECT_LT(tilt, 0.2f);
        EXPECT_TRUE(car.m_awake);
        Hit(car, nullptr);
        car.Update();
        EXPECT_FALSE(car.m_awake);
    }
}

// Calls Explode directly, so neither hits nor the interval play a part. Pieces are taken in the
// order the nodes were found, which puts the body first and drops the last panel.
TEST_F(ovCarTest, ExplodingThrowsThePiecesButNotTheBodyAndKeepsToEightPieces)
{
    Prototype({"Wheel_FR"}, 8);
    Car& car = Place(mlVector3D(10, 0, 0));
    // The body and eight panels offered: the ninth is ignored.
    EXPECT_EQ(car.m_gibCount, 8);
    car.Explode();
    ASSERT_EQ(ActivePieces(), 8);
    ovIncidentalLogicSet& logics = m_scene.LogicSet();
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const ovIncidentalObject& piece = *m_scene.Object(i);
        EXPECT_EQ(piece.m_sceneNode, car.m_gibNodes[i]);
        EXPECT_EQ(piece.m_cullerIndex, logics.FindCuller("Normal"));
        EXPECT_EQ(piece.m_lodIndex, car.m_lodIndex);
        EXPECT_EQ(piece.m_body.GetMass(), 10.0f);
        if (i == 0)
        {
            EXPECT_EQ(piece.m_updaterIndex, logics.FindUpdater("CarBodyDrop"));
            // No launch: the body drops where the car stood.
            EXPECT_EQ(piece.m_body.GetSpeed(), 0.0f);
            EXPECT_EQ(ovTest::Text(piece.m_transform.GetTranslation()), ovTest::Text(mlVector3D(10, 0, 0)));
        }
        else
        {
            EXPECT_EQ(piece.m_updaterIndex, logics.FindUpdater("FlamingGib"));
            // Only the sense of the launch is checked, not its size: a panel must move, and
            // upwards.
            EXPECT_GT(piece.m_body.GetSpeed(), 0.0f);
            EXPECT_GT(piece.m_body.GetVelocity().z, 0.0f);
        }
    }
    // A panel keeps its place: its holder at the panel's centre, the copy hung at the origin under it.
    EXPECT_EQ(ovTest::Text(car.m_gibTransforms[2].GetTranslation()), ovTest::Text(mlVector3D(0.5f, 1, 0.5f)));
    EXPECT_EQ(ovTest::Text(car.m_gibNodes[2]->GetFirstChild()->GetPosition()), ovTest::Text(mlVector3D(0, 0, 0)));
}

// Drives the scene instead of the car, because it is the scene that stops updating a car by its
// state: 2 while it is updated, 1 afterwards.
TEST_F(ovCarTest, WithoutABodyItExplodesIntoNothingButStillSmokesAndThenIsNoLongerUpdated)
{
    StartEffects();
    Prototype({"Wheel_FR", "Wheel_FL", "Wheel_RR", "Wheel_RL"}, 0, false);
    Car& car = Place();
    EXPECT_EQ(car.m_gibCount, 0);
    const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    car.Explode();
    EXPECT_EQ(SoundsSince(mark), 1);
    EXPECT_EQ(LastSound(), ovSoundList::Car_Explode);
    EXPECT_EQ(ActivePieces(), 0);
    // Asking for a behaviour does not claim it. The car later starts these same two, so they can
    // be fetched now and watched for becoming active.
    ovParticleEmitterBehaviour* circle = CarEvents::GetBehaviour(CarEvents::EventType_CircleSmoke);
    ovParticleEmitterBehaviour* smoulder = CarEvents::GetBehaviour(CarEvents::EventType_BurntCarSmolder);
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(smoulder, nullptr);
    // 0.25 s is 7.5 steps: the smoke starts on the eighth and the car leaves the updated ones.
    for (int step = 1; step <= 7; ++step)
        m_scene.Update();
    EXPECT_EQ(car.m_state, 2);
    EXPECT_FALSE(circle->CheckActive());
    m_scene.Update();
    EXPECT_EQ(car.m_state, 1);
    EXPECT_TRUE(circle->CheckActive());
    EXPECT_TRUE(smoulder->CheckActive());
    // Both sides of the wreck smoke.
    EXPECT_NE(CarEvents::GetBehaviour(CarEvents::EventType_BurntCarSmolder), smoulder);
    // The delay counts down in the car's own update, so a value that stays the same over another
    // scene update shows the car was passed over.
    const float delay = car.m_smoulderDelay;
    m_scene.Update();
    EXPECT_EQ(car.m_smoulderDelay, delay);
}
