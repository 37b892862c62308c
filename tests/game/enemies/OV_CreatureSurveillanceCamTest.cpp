// The surveillance camera over flat ground with a player standing in, built from placements of a
// test-written level database on a test model of its turret: the sweep, the detection by the beam's
// spot, the lock with its narrowing beam and limited turns, the fade and the switch-off, its fatal
// errors, and the fan of the beam on the ground.

#include "game/enemies/OV_CreatureSurveillanceCam.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_PlacedLevel.h"
#include "tests/game/support/OV_TestLevelFiles.h"

#include "game/core/OV_Event.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationManager.h"
#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/UT_DataAccess.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace surveillanceCamTest
{

constexpr float c_step = 1.0f / 30.0f;

using Fields = std::vector<std::pair<std::string, std::string>>;

// The seven keys: rest pitch 30 degrees down, 10 degrees of pitch swing, a sweep of 40 degrees either
// way at 0.5 radians a second, a spot of radius 2.
Fields CameraFields()
{
    return {{"DefaultPitch", "30"},   {"MaxPitch", "10"},           {"MaxBearing", "40"},
            {"ScanSpeed", "0.5"},     {"CylinderRadius", "2"},      {"DeactivationEvent", "\"CamOff\""},
            {"DetectionEvent", "\"CamSaw\""}};
}

class ovCreatureSurveillanceCamTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Minigun_Warning", {"beep"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionScene::RegisterDatabase(new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground")));
        ovEvent::Startup();
        m_events.Watch("CamSaw");
        MakeModel();
    }
    void TearDown() override
    {
        m_camera.reset();
        m_player.reset();
        ovEvent::Shutdown();
        delete m_prototype;
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        dkDictionaryManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // The turret: bearing, pitch under it, the tip 0.3 along the pitch node's x, the beam's group of
    // one red sprite at the tip.
    void MakeModel()
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_camera");
        spSceneNode* root = bkTest::Node("camera_root", m_prototype);
        spSceneNode* bearing = bkTest::Node("turret_bearing", root);
        spSceneNode* pitch = bkTest::Node("turret_pitch", bearing);
        spSceneNode* tip = bkTest::Node("firepoint", pitch);
        tip->SetPosition(mlVector3D(0.3f, 0.0f, 0.0f));
        auto* beam = new spxEffectGroup;
        beam->SetName("EffectGroup_beam");
        beam->SetParent(tip);
        auto* sprite = new spxSprite;
        sprite->SetColor(spColor(1.0f, 0.5f, 0.5f, 0.75f));
        beam->AddEffect(sprite);
    }
    // A level of the camera's placements, loaded; the camera of the id built from it.
    ovCreatureSurveillanceCam& Camera(const Fields& fields, const std::string& position = "0 0 10")
    {
        std::vector<ovTest::PlacementField> kinds;
        for (const auto& [name, value] : fields)
            kinds.push_back({name.find("Event") != std::string::npos ? "String" : "Float", name,
                             name.find("Event") != std::string::npos ? "\"\"" : "0"});
        const std::vector<ovTest::PlacementType> types = {{"SurveillanceCam", kinds}};
        Write("host/creature.tmd", ovTest::TypedDictionaryText(types));
        Write("host/level.tdb",
              ovTest::TypedDatabaseText(types, {{20, "SurveillanceCam", "ovCreatureSurveillanceCam", true, fields,
                                                 position}}));
        m_database = std::make_unique<dkDatabase>();
        EXPECT_TRUE(utLoadDatabase(m_database.get(), "level"));
        m_camera = std::make_unique<ovCreatureSurveillanceCam>(m_database->GetObject(20u));
        // Where the game hangs it under the scene tree: its placement counts in its world transforms.
        if (m_camera->GetModel() != nullptr)
            m_camera->GetModel()->SetParent(&m_world);
        m_camera->Initialise(nullptr);
        return *m_camera;
    }
    void PlayerAt(const mlVector3D& at)
    {
        if (!m_player)
            m_player = std::make_unique<ovCommandTest::Player>(at);
        m_player->MoveTo(at);
    }
    // Steps until the status leaves the given one (at most the count); the steps taken.
    int StepWhile(ovCreatureSurveillanceCam::CameraStatus status, int most)
    {
        int steps = 0;
        while (m_camera->GetCameraStatus() == status && steps < most)
        {
            m_camera->Update(c_step);
            ++steps;
        }
        return steps;
    }
    static float BeamRed(const ovCreatureSurveillanceCam& camera)
    {
        return camera.GetBeamNode()->GetEffect(0)->GetColor().r;
    }

    bkAnimationPrototype* m_prototype = nullptr;
    ovTest::EventCounter m_events;
    spSceneNode m_world;
    std::unique_ptr<dkDatabase> m_database;
    std::unique_ptr<ovCommandTest::Player> m_player;
    std::unique_ptr<ovCreatureSurveillanceCam> m_camera;
};

TEST_F(ovCreatureSurveillanceCamTest, ItReadsItsKeysBuildsItsTurretAndSweepsToAndFro)
{
    ovCreatureSurveillanceCam& camera = Camera(CameraFields());
    EXPECT_FLOAT_EQ(camera.GetDefaultPitch(), 30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(camera.GetMaxPitch(), 10.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(camera.GetMaxBearing(), 40.0f * 0.017453292f);
    EXPECT_EQ(camera.GetScanSpeed(), 0.5f);
    EXPECT_EQ(camera.GetCylinderRadius(), 2.0f);
    EXPECT_EQ(camera.GetDetectionEvent(), kswString("CamSaw"));
    EXPECT_EQ(camera.GetDeactivationEvent(), kswString("CamOff"));
    EXPECT_FALSE(camera.ValidTarget());
    EXPECT_EQ(camera.GetCameraStatus(), ovCreatureSurveillanceCam::Camera_Scanning);
    EXPECT_EQ(camera.GetModel()->GetPosition().z, 10.0f);
    EXPECT_FLOAT_EQ(camera.GetTorch()->GetTangent(), 0.1f);
    EXPECT_FLOAT_EQ(camera.GetTorch()->GetHalfAngle(), std::atan(0.1f));
    EXPECT_EQ(camera.GetTorch()->GetColor().r, 1.0f);
    EXPECT_EQ(camera.GetTorch()->GetColor().g, 0.0f);

    // No player: the sweep goes on and nothing is detected.
    float lowest = 0.0f;
    float highest = 0.0f;
    bool flipped = false;
    for (int i = 0; i < 200; ++i)
    {
        camera.Update(c_step);
        lowest = std::fmin(lowest, camera.GetBearing());
        highest = std::fmax(highest, camera.GetBearing());
        flipped = flipped || !camera.GetSweepDirection();
        const float swing = std::fabs(camera.GetPitch() - camera.GetDefaultPitch());
        EXPECT_LE(swing, camera.GetMaxPitch() * 1.001f);
    }
    EXPECT_TRUE(flipped);
    EXPECT_FLOAT_EQ(lowest, -camera.GetMaxBearing());
    EXPECT_FLOAT_EQ(highest, camera.GetMaxBearing());
    EXPECT_EQ(camera.GetCameraStatus(), ovCreatureSurveillanceCam::Camera_Scanning);
    EXPECT_EQ(m_events.Count("CamSaw"), 0);
    // The bearing is set absolutely on its node.
    const mlVector3D facing = camera.GetBearingNode()->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(std::atan2(facing.y, facing.x), camera.GetBearing(), 1e-4f);
}

TEST_F(ovCreatureSurveillanceCamTest, OnlyTheHorizontalDistanceFromTheSpotToThePlayerDetects)
{
    ovCreatureSurveillanceCam& camera = Camera(CameraFields());
    camera.Update(c_step);
    mlVector3D spot = camera.GetBeamSpot();
    // The spot lies on the ground, ahead of the camera, well away from below the tip.
    EXPECT_NEAR(spot.z, 0.0f, 1e-3f);
    ASSERT_GT(spot.x, 5.0f);
    struct Case
    {
        const char* what;
        mlVector3D offset; // from the spot, or below the tip when fromTip
        bool fromTip;
        bool detected;
    } const cases[] = {
        {"right below the tip", {0.0f, 0.0f, 0.0f}, true, false},
        {"just outside the radius", {2.1f, 0.0f, 0.0f}, false, false},
        {"inside the radius, high above", {1.5f, 0.0f, 30.0f}, false, true},
    };
    for (const Case& c : cases)
    {
        m_camera.reset();
        ovCreatureSurveillanceCam& fresh = Camera(CameraFields());
        fresh.Update(c_step);
        spot = fresh.GetBeamSpot();
        mlVector3D tip = spSceneUtil::GetWorldSpacePosition(fresh.GetTip());
        PlayerAt(c.fromTip ? mlVector3D(tip.x, tip.y, 0.0f) + c.offset : spot + c.offset);
        const int events = m_events.Count("CamSaw");
        // The player stands still while the spot sweeps on by less than the margin.
        fresh.Update(0.0f);
        EXPECT_EQ(fresh.GetCameraStatus() == ovCreatureSurveillanceCam::Camera_Locking, c.detected) << c.what;
        EXPECT_EQ(m_events.Count("CamSaw") - events, c.detected ? 1 : 0) << c.what;
    }
}

TEST_F(ovCreatureSurveillanceCamTest, LockedItNarrowsItsBeamAndTurnsWithinItsLimitsThenFadesOut)
{
    ovCreatureSurveillanceCam& camera = Camera(CameraFields());
    camera.Update(c_step);
    PlayerAt(camera.GetBeamSpot());
    camera.Update(0.0f);
    ASSERT_EQ(camera.GetCameraStatus(), ovCreatureSurveillanceCam::Camera_Locking);
    EXPECT_EQ(m_events.Count("CamSaw"), 1);
    // The player runs off sideways and up a wall: the camera follows within its limits.
    const float limit = 1.0471976f;
    float radius = camera.GetCylinderRadius();
    int steps = 0;
    while (camera.GetCameraStatus() == ovCreatureSurveillanceCam::Camera_Locking && steps < 400)
    {
        PlayerAt(mlVector3D(2.0f, 30.0f - static_cast<float>(steps), 25.0f));
        const float bearing = camera.GetBearing();
        const float pitch = camera.GetPitch();
        const float lock = camera.GetLockTimer();
        camera.Update(c_step);
        ++steps;
        EXPECT_LE(std::fabs(camera.GetBearing() - bearing), 10.0f * c_step * 1.0001f);
        EXPECT_LE(std::fabs(camera.GetPitch() - pitch), 10.0f * c_step * 1.0001f);
        EXPECT_LE(std::fabs(camera.GetPitch() - camera.GetDefaultPitch()), limit * 1.0001f);
        if (camera.GetCameraStatus() != ovCreatureSurveillanceCam::Camera_Locking)
            break;
        // Narrowing by 0.08 an update after half a second, never below 0.8.
        const float expected = lock > 0.5f ? std::fmax(radius - 0.08f, 0.8f) : radius;
        EXPECT_NEAR(camera.GetCylinderRadius(), expected, 1e-5f) << steps;
        EXPECT_NEAR(camera.GetTorch()->GetTangent(), camera.GetCylinderRadius() / 20.0f, 1e-6f);
        radius = camera.GetCylinderRadius();
    }
    EXPECT_EQ(camera.GetCylinderRadius(), 0.8f);
    // Four seconds of lock.
    EXPECT_NEAR(static_cast<float>(steps) * c_step, 4.0f, 2.5f * c_step);
    ASSERT_EQ(camera.GetCameraStatus(), ovCreatureSurveillanceCam::Camera_Detected);
    EXPECT_EQ(m_events.Count("CamSaw"), 1);

    // The fade: 0.04 off each channel an update for two seconds (the sprite keeps its alpha).
    const float alpha = camera.GetBeamNode()->GetEffect(0)->GetColor().a;
    camera.Update(c_step);
    EXPECT_FLOAT_EQ(BeamRed(camera), 0.96f);
    EXPECT_FLOAT_EQ(camera.GetTorch()->GetColor().a, 0.96f);
    EXPECT_EQ(camera.GetBeamNode()->GetEffect(0)->GetColor().a, alpha);
    const int fade = 1 + StepWhile(ovCreatureSurveillanceCam::Camera_Detected, 200);
    EXPECT_NEAR(static_cast<float>(fade) * c_step, 2.0f, 2.5f * c_step);
    EXPECT_EQ(camera.GetCameraStatus(), ovCreatureSurveillanceCam::Camera_Off);
    EXPECT_EQ(BeamRed(camera), 0.0f);
    EXPECT_EQ(camera.GetTorch()->GetColor().r, 0.0f);
    EXPECT_EQ(camera.GetBeamNode()->GetAttributes() & 0x3u, 0u);
    EXPECT_EQ(camera.GetTorch()->GetAttributes() & 0x3u, 0u);
    // Off for good: no turning, no second event.
    const float bearing = camera.GetBearing();
    for (int i = 0; i < 30; ++i)
        camera.Update(c_step);
    EXPECT_EQ(camera.GetBearing(), bearing);
    EXPECT_EQ(m_events.Count("CamSaw"), 1);
}

TEST_F(ovCreatureSurveillanceCamTest, WithoutASweepItRestsAndWithoutAPlayerItNeitherDetectsNorSeeks)
{
    Fields still = CameraFields();
    still[2].second = "0";
    ovCreatureSurveillanceCam& camera = Camera(still);
    for (int i = 0; i < 60; ++i)
    {
        camera.Update(c_step);
        EXPECT_EQ(camera.GetBearing(), 0.0f);
        EXPECT_EQ(camera.GetPitch(), camera.GetDefaultPitch());
    }
    EXPECT_TRUE(std::isfinite(camera.GetBeamSpot().x));
    EXPECT_EQ(camera.GetCameraStatus(), ovCreatureSurveillanceCam::Camera_Scanning);
}

TEST_F(ovCreatureSurveillanceCamTest, WithoutItsModelALevelPlaysOnWithTheCameraOff)
{
    delete m_prototype;
    m_prototype = nullptr;
    ovCreatureSurveillanceCam& camera = Camera(CameraFields());
    EXPECT_EQ(camera.GetModel(), nullptr);
    EXPECT_EQ(camera.GetTorch(), nullptr);
    EXPECT_EQ(camera.GetCameraStatus(), ovCreatureSurveillanceCam::Camera_Off);
    PlayerAt(mlVector3D(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < 30; ++i)
        camera.Update(c_step);
    EXPECT_EQ(m_events.Count("CamSaw"), 0);
}

TEST_F(ovCreatureSurveillanceCamTest, TheBeamsFanIsOneStripOfRimAndCentreOnTheGround)
{
    ovCreatureSurveillanceCam& camera = Camera(CameraFields());
    camera.Update(c_step);
    const ovTorchTerminator& torch = *camera.GetTorch();
    spPrimitiveVertex strip[ovTorchTerminator::c_stripVertexCount + 1];
    ASSERT_EQ(torch.BuildStrip(strip), 65);
    // Red at full alpha in the centre, a quarter alpha on the rim.
    EXPECT_EQ(strip[0].colour, 0x3FFF0000u);
    EXPECT_EQ(strip[2].colour, 0xFFFF0000u);
    const mlVector3D centre = torch.GetCentre();
    EXPECT_NEAR(centre.z, 0.05f, 1e-3f);
    EXPECT_NEAR((centre - camera.GetBeamSpot()).Magnitude(), 0.05f, 1e-3f);
    EXPECT_EQ(strip[0].x, torch.GetRimPoint(31).x);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ(strip[1 + 2 * i].x, torch.GetRimPoint(i).x);
        EXPECT_EQ(strip[2 + 2 * i].y, centre.y);
        EXPECT_NEAR(torch.GetRimPoint(i).z, 0.05f, 1e-3f);
        // Around the spot, about as far as the cone is wide there.
        const float distance = (torch.GetRimPoint(i) - centre).Magnitude();
        EXPECT_GT(distance, 1.0f);
        EXPECT_LT(distance, 6.0f);
    }
}

using ovCreatureSurveillanceCamDeathTest = ovCreatureSurveillanceCamTest;

TEST_F(ovCreatureSurveillanceCamDeathTest, MissingPartsAndKeysAreFatalByName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* node;
        const char* message;
    } nodes[] = {{"turret_bearing", "can't find bearing node!"},
                 {"turret_pitch", "can't find pitch node!"},
                 {"firepoint", "can't find tip node!"},
                 {"EffectGroup_beam", "can't find beam node!"}};
    for (const auto& c : nodes)
    {
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                m_prototype->FindNode(c.node)->SetName("renamed");
                Camera(CameraFields());
            },
            std::string("ovCreatureSurveillanceCam: ") + c.message);
    }
    for (size_t key : {size_t{2}, size_t{6}})
    {
        Fields fields = CameraFields();
        const std::string name = fields[key].first;
        fields.erase(fields.begin() + static_cast<long>(key));
        EXPECT_DEATH((ovTest::FatalToStderr(), Camera(fields)), "ovCreatureSurveillanceCam: placement has no \"" + name + "\"");
    }
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureSurveillanceCam& camera = Camera(CameraFields());
            camera.Update(c_step);
            PlayerAt(camera.GetBeamSpot());
            ovOneShotSoundPlayer::Shutdown();
            camera.Update(0.0f);
        },
        "ovOneShotSoundPlayer not instantiated!");
}

} // namespace surveillanceCamTest
