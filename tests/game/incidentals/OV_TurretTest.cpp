// The turret's light disc and the turret: the disc's colours, strip and far point, the circle that
// detects a player within range, one warning per entry, the muzzle locking on for 0.2 s and holding,
// the way back at the scanning rate, shots into the circle with the barrel's recoil, the malfunction
// after twenty hits and the death after it, the scan's limits, and the fatal texts of a missing gun.

#include "game/incidentals/OV_IncidentalObject_Turret.h"
#include "game/incidentals/OV_TurretTorchTerminator.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/player/OV_PlayerManager.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/UT_Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace turretTest
{

using Turret = ovIncidentalObjectStreamlined_Turret;
using Torch = ovTurretTorchTerminator;

// Thirty steps make a second, so the durations the tests check turn into step counts: the 0.2 s of
// locking on is 6 steps, the 2 s of malfunction 60.
constexpr float c_turretStep = 1.0f / 30.0f;
// The fire point's height: the light at the default pitch reaches the ground about 29 away.
constexpr float c_turretHeight = 27.0f;

// Height is left out because the compared points lie at different levels: the disc's centre is
// 0.05 above the ground, for example, while a light spot or a player is on it.
float HorizontalDistance(const mlVector3D& a, const mlVector3D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A player whose aim point the test sets.
class TurretTarget : public ovCreatureBase
{
public:
    // Starts at (500, 500, 0), far outside the turret's range, so a turret under test scans
    // undisturbed until the test moves m_at.
    TurretTarget() : ovCreatureBase(nullptr) {}
    // Succeeds for whatever target index is asked and gives the same point as GetPosition, so it
    // does not matter which of the two the turret uses.
    bool GetTargetPosition(int, mlVector3D& out) const override
    {
        out = m_at;
        return true;
    }
    mlVector3D GetPosition() const override { return m_at; }
    mlVector3D m_at{500.0f, 500.0f, 0.0f};
};

// The position is relative to the parent; a null parent makes a root. The barrel at (0.5, 0, 0) is
// therefore half a unit along the pitch node's own x axis, and turns with it.
spSceneNode* TurretNode(const char* name, spSceneNode* parent, const mlVector3D& at = mlVector3D(0, 0, 0))
{
    auto* node = new spSceneNode;
    node->SetName(name);
    node->SetPosition(at);
    if (parent != nullptr)
        node->SetParent(parent);
    return node;
}

// Brings up sound, scene nodes, collision with a flat floor, and one registered player, then lets
// a test build turrets from a prototype. The usual order in a test is Prototype, m_guns.Start,
// Place: Place looks the prototype up by name, and its first update is the one that takes a
// weapon. Time passes only through explicit Update calls.
class ovTurretTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Minigun_Warning", {"warn"}}, {"Suspension_bounce", {"creak"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        // Saved before it is overwritten; the step time is global, and TearDown puts this value
        // back for the tests that follow.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_turretStep);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        ovCollisionManager::Startup();
        auto* ground = new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground"));
        plCollisionScene::RegisterDatabase(ground);
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        // A small sphere standing in for whatever the player strikes with. No collision step ever
        // moves it into a turret; Hit only borrows its entity and material.
        m_weaponModel = std::make_unique<plCollisionModelSphere>(mlVector3D(0, 0, 0), 0.1f);
        m_weapon = plCollisionManager::CreateCollisionEntity(
            &m_weaponParticle, m_weaponModel.get(), plCollisionManager::GetMaterial(ovCollisionEntity::c_strPlayerWeapon));
    }
    void TearDown() override
    {
        // Turrets go first, while the weapons, scene nodes and collision managers they were built
        // on are still up. The weapon entity likewise goes before the collision manager, and its
        // model and particle are members, so they outlive it.
        m_turrets.clear();
        m_guns.Stop();
        plCollisionManager::DestroyCollisionEntity(m_weapon);
        ovPlayerManager::Shutdown();
        ovCollisionManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        LayerFixture::TearDown();
    }

    // The prototype "Turret": the bearing node c_turretHeight up, the pitch node in it holding the fire
    // point, the barrel and the beam; without nodes, a bare tree.
    void Prototype(bool nodes = true)
    {
        // Without nodes the prototype is named "Bare" and has only its root, so a test can have a
        // turret that finds none of its parts.
        ovIncidentalPrototype prototype;
        prototype.SetName(nodes ? "Turret" : "Bare");
        prototype.m_boundingBox = spBoundingBox(mlVector3D(-1, -1, -1), mlVector3D(1, 1, 1));
        spSceneNode* root = TurretNode("D_Turret", nullptr);
        if (nodes)
        {
            // The whole height sits on the bearing node. Pitch node and fire point add no offset,
            // which puts the fire point at (0, 0, 27) whichever way the turret is turned.
            spSceneNode* bearing = TurretNode("turret_bearing_1", root, mlVector3D(0, 0, c_turretHeight));
            spSceneNode* pitch = TurretNode("turret_pitch_5", bearing);
            TurretNode("turret_firepoint_6", pitch);
            TurretNode("turret_barrel_1", pitch, mlVector3D(0.5f, 0, 0));
            TurretNode("EffectGroup_beam_1", pitch);
        }
        prototype.m_scene = root;
        m_scene.Prototypes().Add(prototype);
    }

    // A turret at the origin, its weapon taken by the first step; aimed straight ahead when asked.
    Turret& Place(bool straight = true, const char* prototype = "Turret", bool acquire = true)
    {
        // The record is freed when Place returns, while the turret lives on until TearDown: the
        // turret may read it during construction only.
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord(prototype, "turret", mlVector3D(0, 0, 0)));
        // The vector holds pointers, so the reference returned stays valid when a later Place
        // makes the vector grow.
        m_turrets.push_back(std::make_unique<Turret>(*record, m_scene));
        Turret& turret = *m_turrets.back();
        // Aiming comes before the first update, so that the bearing drawn at construction is
        // already replaced when the turret takes its first step.
        if (straight)
            Aim(turret, 0.0f);
        if (acquire)
            turret.Update();
        return turret;
    }
    // The pitch is put to the default whatever the bearing, which keeps the light spot at the
    // distance of about 29 that the detection tests count on.
    static void Aim(Turret& turret, float bearing)
    {
        turret.m_bearing = bearing;
        turret.m_pitch = Turret::c_defaultTurretPitch;
        turret.TurretSeekTo(0.0f, 0.0f, false, false, 0.0f);
    }
    // Writes by hand the event that a strike of the player's weapon would leave on the turret's
    // entity. One call before one Update gives one hit in that step; with hit false the entity is
    // only set up for the tick and carries no new event.
    void Hit(Turret& turret, bool hit)
    {
        turret.m_collisionEntity->TickSetup();
        if (!hit)
            return;
        plCollisionEvent* event = turret.m_collisionEntity->GetNextFreeEvent();
        // A failed assertion here leaves Hit only, not the test that called it.
        ASSERT_NE(event, nullptr);
        event->m_material = m_weapon->GetMaterial();
        event->m_otherEntity = m_weapon;
        event->m_position = turret.m_position;
    }
    static int Warnings(uint32_t mark)
    {
        int count = 0;
        // The mark is the next identifier before the action under test, so the range covers just
        // the sounds started since. Comparing with != instead of < keeps the count right if the
        // identifier wraps round. A sound whose node is gone is skipped.
        for (uint32_t id = mark; id != ovOneShotSoundPlayer::s_uniqueID; ++id)
        {
            const ovSoundNode* node = OneShotNode(id);
            count += node != nullptr && node->GetSoundID() == ovSoundList::Minigun_Warning ? 1 : 0;
        }
        return count;
    }
    // A point of the light's circle 28 from the turret (in range), moved sideways.
    static mlVector3D InCircle(const Turret& turret, float sideways = 0.0f)
    {
        // The turret stands at the origin, so the length of the spot is its distance. Scaling 29
        // down to 28 moves the point about 1 inwards; with 0.8 sideways it is about 1.3 from the
        // middle, still inside the circle's 2.5, and about 28.01 from the turret, still in range.
        mlVector3D spot = turret.LightSpot();
        spot.z = 0.0f;
        return spot * (28.0f / spot.Magnitude()) + mlVector3D(0, sideways, 0);
    }
    // The cast holds because the weapons in these tests come from m_guns. The result is null as
    // long as the turret has not taken a weapon.
    ovTest::RecordingWeapon* Gun(const Turret& turret) const
    {
        return static_cast<ovTest::RecordingWeapon*>(turret.m_weapon);
    }

    float m_savedStep = 0.0f;
    ovIncidentalScene m_scene{false};
    TurretTarget m_player;
    ovTest::RecordingWeapons m_guns;
    std::vector<std::unique_ptr<Turret>> m_turrets;
    std::unique_ptr<plCollisionModelSphere> m_weaponModel;
    plPhysicsKinematicParticle m_weaponParticle;
    plCollisionEntity* m_weapon = nullptr;
};

// The disc is worked out from a position, a direction and a plane alone, so these tests need none
// of the turret fixture's managers.
class ovTurretTorchTest : public testing::Test
{
};

} // namespace turretTest

using namespace turretTest;

TEST_F(ovTurretTorchTest, TheRimIsAQuarterAsOpaqueAsTheCentreInAStripOfSixtyFiveVertices)
{
    Torch torch;
    // The lowest two bits, set here, are the ones a dead turret's torch is later found to have
    // cleared.
    EXPECT_EQ(torch.GetAttributes(), 0xF3u);
    EXPECT_FLOAT_EQ(torch.m_halfAngle, Turret::c_turretFOV * 0.5f);
    struct Case
    {
        spColor colour;
        uint32_t rim;
        uint32_t centre;
    };
    // Colours are packed as alpha, red, green, blue, each cut down and not rounded. For the third
    // case alpha 0.5 gives 127.5, so 0x7F at the centre; a quarter of it, 0.125, gives 31.875, so
    // 0x1F at the rim. Red, green and blue are the same in both.
    for (const Case& c : {Case{spColorWhite, 0x3FFFFFFFu, 0xFFFFFFFFu}, Case{spColorRed, 0x3FFF0000u, 0xFFFF0000u},
                          Case{spColor(0.5f, 0.25f, 1.0f, 0.5f), 0x1F7F3FFFu, 0x7F7F3FFFu}})
    {
        torch.m_colour = c.colour;
        torch.m_tanHalfAngle = 2.5f / 20.0f;
        torch.SetTorch(mlVector3D(0, 0, 10), mlVector3D(1, 0, -1), mlVector4D(0, 0, 1, 0));
        spPrimitiveVertex strip[Torch::c_vertexCount];
        torch.BuildVertices(strip);
        EXPECT_EQ(Torch::c_vertexCount, 65);
        EXPECT_EQ(strip[0].colour, c.rim);
        // The strip begins with the last rim point and goes on in pairs of rim and centre: 1 + 2 ×
        // 32 = 65. Its first triangle is then the wedge between rim points 31 and 0, which closes
        // the disc.
        EXPECT_EQ(strip[0].x, torch.m_rimPoints[31].x);
        for (int i = 0; i < Torch::c_rimPoints; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(strip[1 + 2 * i].colour, c.rim);
            EXPECT_EQ(strip[2 + 2 * i].colour, c.centre);
            EXPECT_EQ(strip[1 + 2 * i].y, torch.m_rimPoints[i].y);
            EXPECT_EQ(strip[2 + 2 * i].z, torch.m_centre.z);
        }
    }
}

TEST_F(ovTurretTorchTest, TheDiscIsTheDetectionCircleOnTheGroundAndParallelLightEndsFarAway)
{
    Torch torch;
    torch.m_tanHalfAngle = 2.5f / 20.0f;
    torch.SetTorch(mlVector3D(0, 0, 10), mlVector3D(1, 0, -1), mlVector4D(0, 0, 1, 0));
    // From height 10 along (1, 0, -1) the light meets the plane z = 0 at x = 10. The disc is drawn
    // 0.05 above that point.
    EXPECT_NEAR(torch.m_centre.x, 10.0f, 1e-4f);
    EXPECT_NEAR(torch.m_centre.z, 0.05f, 1e-4f);
    for (const mlVector3D& rim : torch.m_rimPoints)
    {
        // The rim lies level with the centre, so the disc is flat on the ground and not square to
        // the slanting beam.
        EXPECT_NEAR(HorizontalDistance(rim, torch.m_centre), 2.5f, 1e-3f);
        EXPECT_NEAR(rim.z, 0.05f, 1e-5f);
    }
    // Along the ground: no meeting point, the disc is drawn a million lengths away.
    torch.SetTorch(mlVector3D(0, 0, 10), mlVector3D(1, 0, 0), mlVector4D(0, 0, 1, 0));
    // A level direction never meets the plane. The centre keeps the start's height plus the lift
    // of 0.05, and the rim must stay finite, with no division by zero reaching the vertices.
    EXPECT_GT(torch.m_centre.x, 1.0e6f);
    EXPECT_NEAR(torch.m_centre.z, 10.05f, 1e-3f);
    for (const mlVector3D& rim : torch.m_rimPoints)
        EXPECT_TRUE(std::isfinite(rim.x) && std::isfinite(rim.y) && std::isfinite(rim.z));
}

TEST_F(ovTurretTest, APlayerInTheCircleIsDetectedOnlyWithinRange)
{
    Prototype();
    m_guns.Start({ovWeaponSystem::WeaponType_Minigun});
    Turret& turret = Place();
    const mlVector3D spot = turret.LightSpot();
    // The cases below are distances chosen around this spot, so the test stops here if the light
    // falls elsewhere.
    ASSERT_NEAR(HorizontalDistance(spot, mlVector3D(0, 0, 0)), 29.0f, 0.2f);
    EXPECT_NEAR(spot.y, 0.0f, 1e-4f);
    struct Case
    {
        float distance;
        bool detected;
    };
    // All four points lie in the circle: 27 is about 2.1 from its middle, 30 about 0.9. Only the
    // range, which ends between 28 and 29.5, can tell them apart.
    for (const Case& c : {Case{30.0f, false}, Case{28.0f, true}, Case{29.5f, false}, Case{27.0f, true}})
    {
        m_player.m_at = mlVector3D(c.distance, 0, 0);
        // Guards the premise: inside the circle, a refusal can only come from the range.
        ASSERT_LT(HorizontalDistance(m_player.m_at, spot), 2.5f);
        EXPECT_EQ(turret.IsPlayerDetectedCylinder(), c.detected) << c.distance;
    }
    // In range but outside the circle.
    m_player.m_at = mlVector3D(20, 0, 0);
    EXPECT_FALSE(turret.IsPlayerDetectedCylinder());
}

TEST_F(ovTurretTest, EachEntryWarnsOnceAndTheMuzzleLocksOnForAFifthOfASecondThenHolds)
{
    Prototype();
    m_guns.Start({ovWeaponSystem::WeaponType_Minigun});
    Turret& turret = Place();
    ASSERT_TRUE(turret.m_weaponAcquired);
    const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    // A step off the spot's middle: the muzzle has somewhere to turn.
    m_player.m_at = InCircle(turret, 0.8f);
    // Detection, the change of mode, the warning and the red light all happen within this one
    // update.
    turret.Update();
    EXPECT_EQ(turret.m_mode, Turret::Mode_Attacking);
    EXPECT_EQ(Warnings(mark), 1);
    EXPECT_EQ(turret.m_torch->m_colour.g, 0.0f);
    float bearing = turret.m_bearing;
    int turning = 0;
    for (int step = 1; step <= 15; ++step)
    {
        turret.Update();
        ASSERT_EQ(turret.m_mode, Turret::Mode_Attacking) << step;
        if (turret.m_bearing != bearing)
        {
            // The attack time is read after the update has advanced it, hence the allowance of one
            // step beyond 0.2 s.
            ++turning;
            // Turning only in the first 0.2 s of the attack.
            EXPECT_LT(turret.m_attackTime, 0.2f + c_turretStep) << step;
        }
        bearing = turret.m_bearing;
    }
    // Without this the check on the attack time could pass by never being reached.
    EXPECT_GT(turning, 0);
    EXPECT_EQ(Warnings(mark), 1);

    // Out of the circle: back to white, returning; in again: a second warning.
    const mlVector3D again = InCircle(turret);
    // The point to come back to was taken while the muzzle still held its aim. The single
    // returning step turns it by at most 0.003 rad, under 0.1 at this distance, so the point is
    // still in the circle.
    m_player.m_at = mlVector3D(500, 500, 0);
    turret.Update();
    EXPECT_EQ(turret.m_mode, Turret::Mode_Returning);
    EXPECT_EQ(turret.m_torch->m_colour.g, 1.0f);
    m_player.m_at = again;
    turret.Update();
    EXPECT_EQ(turret.m_mode, Turret::Mode_Attacking);
    EXPECT_EQ(Warnings(mark), 2);
}

TEST_F(ovTurretTest, LeftAloneItTurnsBackAtTheScanningRateAndThenScansWithinItsLimits)
{
    Prototype();
    m_guns.Start({ovWeaponSystem::WeaponType_Minigun});
    Turret& turret = Place();
    Aim(turret, 0.4f);
    // Set directly, without an attack before it. The pitch is already at its default, so only the
    // bearing of 0.4 has to be undone.
    turret.m_mode = Turret::Mode_Returning;
    const float most = Turret::c_turretScanningAngularSpeed * c_turretStep * 1.0001f;
    int steps = 0;
    // The limit of 1000 steps ends the loop if the turret never gets home; the assertion after it
    // then fails.
    while (turret.m_mode == Turret::Mode_Returning && steps < 1000)
    {
        const float bearing = turret.m_bearing;
        turret.Update();
        EXPECT_LE(std::fabs(turret.m_bearing - bearing), most);
        ++steps;
    }
    ASSERT_EQ(turret.m_mode, Turret::Mode_Scanning);
    // 0.4 rad at 0.003 a step.
    EXPECT_NEAR(static_cast<float>(steps), 0.4f / (Turret::c_turretScanningAngularSpeed * c_turretStep), 3.0f);
    EXPECT_NEAR(turret.m_bearing, 0.0f, 0.003f);
}

TEST_F(ovTurretTest, ARandomStartBearingStillSweepsBetweenItsLimits)
{
    Prototype();
    m_guns.Start({ovWeaponSystem::WeaponType_Minigun}, 3, 1, 4);
    // The turrets of earlier seeds stay in m_turrets until TearDown, each with the weapon it took,
    // so three weapons are in use by the last round.
    for (uint32_t seed : {65535u, 0u, 40000u})
    {
        SCOPED_TRACE(seed);
        // Must come before Place, since the bearing is drawn when the turret is built. Place is
        // told not to aim, or the drawn value would be lost.
        SetNextRandom(seed);
        Turret& turret = Place(false);
        // The draw maps 0 to 65535 evenly onto -0.602 to 0.602: seed 0 gives the lower limit,
        // 65535 the upper, 40000 about 0.133.
        EXPECT_NEAR(turret.m_bearing, -0.602f + 1.204f * static_cast<float>(seed) / 65535.0f, 1e-5f);
        float low = turret.m_bearing;
        float high = turret.m_bearing;
        // The full sweep is 1.204 rad, about 400 steps at 0.003 each, so 1000 steps reach both
        // limits from any start.
        for (int step = 0; step < 1000; ++step)
        {
            turret.Update();
            ASSERT_EQ(turret.m_mode, Turret::Mode_Scanning);
            low = std::min(low, turret.m_bearing);
            high = std::max(high, turret.m_bearing);
            ASSERT_GE(turret.m_pitch, 0.748f - 0.35f - 1e-5f);
            ASSERT_LE(turret.m_pitch, 0.748f + 0.35f + 1e-5f);
        }
        // Compared exactly: the bearing is brought to the limit itself and neither stops short of
        // it nor runs past.
        EXPECT_EQ(low, -0.602f);
        EXPECT_EQ(high, 0.602f);
    }
}

TEST_F(ovTurretTest, ShotsGoIntoTheCircleAndTheBarrelRecoilsAndReturns)
{
    Prototype();
    m_guns.Start({ovWeaponSystem::WeaponType_Minigun}, 3, 100);
    Turret& turret = Place();
    ovTest::RecordingWeapon* gun = Gun(turret);
    ASSERT_NE(gun, nullptr);
    m_player.m_at = InCircle(turret);
    turret.Update();
    ASSERT_EQ(turret.m_mode, Turret::Mode_Attacking);
    // The attack's first step fires.
    EXPECT_EQ(gun->m_fired, 0);
    turret.Update();
    ASSERT_EQ(gun->m_fired, 1);
    // The barrel: back by 4 a second to 0.7, then home in one step, then the next shot.
    const float expected[] = {0.4f / 3.0f, 0.8f / 3.0f, 0.4f, 1.6f / 3.0f, 2.0f / 3.0f, 0.7f, 0.0f};
    // At 4 a second the barrel goes back 4 / 30 = 0.133 in a step. The sixth step would make 0.8
    // and is held to 0.7; the seventh brings it home.
    for (int step = 0; step < 7; ++step)
    {
        // The update that fired has already moved the barrel once, so the first value is checked
        // without another step.
        if (step > 0)
            turret.Update();
        EXPECT_NEAR(0.5f - turret.m_barrelNode->GetPosition().x, expected[step], 1e-5f) << step;
    }
    EXPECT_EQ(gun->m_fired, 1);
    for (int shot = 0; shot < 6; ++shot)
    {
        const int before = gun->m_fired;
        // Seven updates are one full cycle, six back and one home, so a shot has to come within
        // them.
        for (int step = 0; step < 7 && gun->m_fired == before; ++step)
            turret.Update();
        ASSERT_EQ(gun->m_fired, before + 1);
        mlVector3D from;
        mlQuaternion orientation;
        gun->GetFireRequestObject()->GetPositionAndOrientation(from, orientation);
        // The shot's line is the local x axis of the request's orientation, followed down to the
        // ground z = 0. Where it lands is compared with the middle of the light.
        const mlVector3D lands =
            utPointProjectedOnPlane(from, orientation.TransformVector(mlVectorX), mlVector4D(0, 0, 1, 0));
        EXPECT_LT(HorizontalDistance(lands, turret.LightSpot()), 2.5f) << shot;
    }
    // The fire point is left as it was.
    const mlQuaternion rest = turret.m_firePointNode->GetOrientation();
    EXPECT_EQ(rest.w, 1.0f);
    EXPECT_EQ(rest.x * rest.x + rest.y * rest.y + rest.z * rest.z, 0.0f);
}

TEST_F(ovTurretTest, WithoutAFireRequestItKeepsAiming)
{
    Prototype();
    m_guns.Start({ovWeaponSystem::WeaponType_Minigun});
    Turret& turret = Place();
    // Refused only after Place, so the turret has its weapon as usual and lacks nothing but the
    // fire request.
    ovTest::RecordingWeapon::s_refuse = true;
    m_player.m_at = InCircle(turret, 0.8f);
    const float bearing = turret.m_bearing;
    // The first of the four steps enters the attack and the others fall within the 0.2 s of
    // locking on, so the bearing must have changed even though no shot is made.
    for (int step = 0; step < 4; ++step)
        turret.Update();
    EXPECT_EQ(turret.m_mode, Turret::Mode_Attacking);
    EXPECT_NE(turret.m_bearing, bearing);
    EXPECT_EQ(Gun(turret)->m_fired, 0);
    EXPECT_EQ(turret.m_barrelState, 0);
    EXPECT_EQ(turret.m_fireRequest, nullptr);
}

TEST_F(ovTurretTest, TheTwentiethHitStartsTheMalfunctionAndTwoSecondsLaterItIsDeadAndDark)
{
    Prototype();
    m_guns.Start({ovWeaponSystem::WeaponType_Minigun});
    Turret& turret = Place();
    // Each hit takes one point of health, so nineteen leave 1. Being hit does not by itself take
    // the turret out of scanning.
    for (int step = 1; step <= 19; ++step)
    {
        Hit(turret, true);
        turret.Update();
    }
    EXPECT_EQ(turret.m_health, 1);
    EXPECT_EQ(turret.m_mode, Turret::Mode_Scanning);
    Hit(turret, true);
    turret.Update();
    EXPECT_EQ(turret.m_health, 0);
    EXPECT_EQ(turret.m_mode, Turret::Mode_Malfunctioning);
    int steps = 0;
    while (turret.m_mode == Turret::Mode_Malfunctioning && steps < 100)
    {
        // The hits go on during the malfunction to show that they neither lengthen nor shorten its
        // 60 steps, nor take the health below 0.
        Hit(turret, true);
        turret.Update();
        ++steps;
    }
    EXPECT_NEAR(static_cast<float>(steps), 60.0f, 1.0f);
    EXPECT_EQ(turret.m_mode, Turret::Mode_Dead);
    EXPECT_EQ(turret.m_visibility, 0);
    const spSceneNode* beam = turret.m_sceneNode->FindNode("EffectGroup_beam_1");
    EXPECT_EQ(beam->GetAttributes() & 0x3u, 0u);
    // Dead: the light goes out, hits change nothing, the barrel points down.
    for (int step = 0; step < 5; ++step)
    {
        Hit(turret, true);
        turret.Update();
    }
    EXPECT_EQ(turret.m_torch->GetAttributes() & 0x3u, 0u);
    EXPECT_EQ(turret.m_health, 0);
    EXPECT_EQ(turret.m_mode, Turret::Mode_Dead);
    const mlVector3D down =
        spSceneUtil::GetWorldSpaceOrientation(turret.m_firePointNode).TransformVector(mlVectorX);
    EXPECT_NEAR(std::fabs(down.z), 1.0f, 1e-3f);
    m_player.m_at = InCircle(turret);
    turret.Update();
    EXPECT_EQ(turret.m_mode, Turret::Mode_Dead);
}

TEST_F(ovTurretTest, WithoutItsNodesItIsBuiltDeadAndAsksForNoGun)
{
    Prototype(false);
    // Built without the usual first update, so the mode is seen as the constructor left it.
    Turret& turret = Place(false, "Bare", false);
    EXPECT_EQ(turret.m_mode, Turret::Mode_Dead);
    EXPECT_EQ(turret.m_torch, nullptr);
    // No weapon system at all: no fatal error.
    for (int step = 0; step < 3; ++step)
        turret.Update();
    EXPECT_FALSE(turret.m_weaponAcquired);
}

TEST_F(ovTurretTest, AMissingManagerOrWeaponIsFatal)
{
    Prototype();
    // The death statement runs in a child process: the turret placed there never enters this
    // process's m_turrets, and the test can go on to the second case. No weapons have been started
    // yet, so it is the manager that is missing.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Turret& turret = Place(true, "Turret", false);
            turret.Update();
        },
        "Could not get weapon manager for turret!");
    m_guns.Start({ovWeaponSystem::WeaponType_Minigun}, 3, 1, 1);
    // Takes the only weapon beforehand. The manager is now there but has none left for the turret,
    // which leads to the other fatal text.
    ovTest::RecordingWeapons::Manager(ovWeaponSystem::WeaponType_Minigun)->GetWeapon(nullptr, 0, nullptr);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Turret& turret = Place(true, "Turret", false);
            turret.Update();
        },
        "Could not get weapon for turret!");
}
