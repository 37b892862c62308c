// The mechanical update logics: spinning objects sharing their logic's counter and keeping their
// fan's loop only while they have the logic, the chair spinning down, the drawer and the car body
// moving for a fixed number of steps (again when re-applied), sparks only while drawn, and a door
// following the players.

#include "game/incidentals/OV_IncidentalMechanicalLogics.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_Game.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSourceSet.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace incidentalMechanicalTest
{

// Thirty steps make a second, so the tests below turn durations into step counts: ten seconds is
// 300 steps.
constexpr float c_mechanicalStep = 1.0f / 30.0f;

// Puts the mechanical logics into a plain scene on top of the sound layer, with a fixed step time.
// A test places an object with one logic by name, runs m_scene.Update() once per step and reads
// the object's transform, body or updater index. An updater index of -1 means that the logic has
// removed itself.
class ovIncidentalMechanicalTest : public ovSoundTest::LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The step time is global to the game, so the old value is kept and put back for later
        // tests.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_mechanicalStep);
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        // The logic set owns the logic. The pointer is kept only to read the counter, which starts
        // at 0 here instead of at a random value.
        m_spin = new ovIncidentalUpdateLogic_Spin("Spin60RPM", c_mlTwoPi, 0);
        logics.AddUpdateLogic(*m_spin);
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_ChairSpin("ChairSpin"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_FileCabDrawer("FileCabDrawer"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_CarBodyDrop("CarBodyDrop"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_OccasionalSparks("OccasionalSparks"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_LampSwing("LampSwing"));
        m_scene.ReserveObjects(8);
    }
    void TearDown() override
    {
        // A spinning object holds a playing loop, so the objects must go before the sound layer is
        // shut down.
        m_scene.DestroyAllObjects();
        ovGame::SetStepTime(m_savedStep);
        LayerFixture::TearDown();
    }

    // A prototype of -1 places an object without one, which is enough for logics that need no
    // bounding box or scene.
    ovIncidentalObject& Place(const char* logic, int prototype = -1)
    {
        ovIncidentalObject& object = *m_scene.CreateObject(false);
        object.m_prototypeIndex = prototype;
        object.m_transform.SetTranslation(mlVector3D(1, 2, 3));
        ovIncidentalUtil::ApplyUpdateLogic(object, m_scene, logic, true);
        return object;
    }

    // Counts the occupied slots of the looping player, whichever object they belong to.
    static int LoopsPlaying()
    {
        int playing = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
            playing += ovLoopingSoundPlayer::s_loopingSoundList[i].inUse ? 1 : 0;
        return playing;
    }

    float m_savedStep = 0.0f;
    ovIncidentalUpdateLogic_Spin* m_spin = nullptr;
    ovIncidentalScene m_scene{false};
};

} // namespace incidentalMechanicalTest

using namespace incidentalMechanicalTest;

TEST_F(ovIncidentalMechanicalTest, ObjectsOnOneSpinLogicShareItsCounterAndTurnAboutTheirY)
{
    ovIncidentalObject& a = Place("Spin60RPM");
    Place("Spin60RPM");
    m_scene.Update();
    // One update ran the logic for two objects, so the shared counter counts executions and not
    // steps.
    EXPECT_EQ(m_spin->GetNormaliseCounter(), 2);
    // A turn a second: 2π / 30 about y, the place kept.
    const mlQuaternion expected(mlAxis_Y, c_mlTwoPi * c_mechanicalStep);
    // The step turns by 12 degrees and a quaternion holds half the angle, so w is about 0.9945 and
    // y about 0.1045.
    EXPECT_NEAR(a.m_transform.GetRotation().w, expected.w, 1e-6f);
    EXPECT_NEAR(a.m_transform.GetRotation().y, expected.y, 1e-6f);
    EXPECT_EQ(ovTest::Text(a.m_transform.GetTranslation()), ovTest::Text(mlVector3D(1, 2, 3)));
}

TEST_F(ovIncidentalMechanicalTest, ASpinningObjectsLoopEndsWithItsLogic)
{
    // More attaches than the looping player has slots: each loop goes with its object.
    for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount + 20; ++i)
    {
        ovIncidentalObject& fan = Place("Spin60RPM");
        ASSERT_NE(fan.m_loopingVoice, 0u);
        // Exactly one, because the loop of the previous round has already ended.
        EXPECT_EQ(LoopsPlaying(), 1);
        ovIncidentalUtil::DecommissionObject(fan, m_scene);
        EXPECT_EQ(LoopsPlaying(), 0);
    }
    // The instance is cleared only in the child process that EXPECT_DEATH starts, so the player
    // stays usable here. Applying the logic is itself fatal, without any update.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLoopingSoundPlayer::s_instance = nullptr;
            Place("Spin60RPM");
        },
        "ovLoopingSoundPlayer not instantiated!!\n");
}

TEST_F(ovIncidentalMechanicalTest, TheChairTurnsFourPiASecondFirstAndStandsAfterTenSeconds)
{
    ovIncidentalObject& chair = Place("ChairSpin");
    m_scene.Update();
    // 4π radians a second is 24 degrees in the first step, and the chair turns about z, unlike the
    // fans.
    const mlQuaternion first(mlAxis_Z, 4.0f * c_mlPi * c_mechanicalStep);
    EXPECT_NEAR(chair.m_transform.GetRotation().z, first.z, 1e-6f);
    // Starts at 1 because the first update has already run. The limit of 400 ends the loop if the
    // logic never removes itself.
    int steps = 1;
    while (chair.m_updaterIndex >= 0 && steps < 400)
    {
        m_scene.Update();
        ++steps;
    }
    // 300 turning steps, the 301st removes the logic.
    EXPECT_EQ(steps, 301);
}

TEST_F(ovIncidentalMechanicalTest, TheDrawerAndTheCarBodyMoveForTheirStepsAgainWhenReapplied)
{
    ovIncidentalPrototype cabinet;
    cabinet.SetName("cabinet");
    // The box is 0.8 deep in y. The drawer covers that depth in 15 equal steps, about 0.053 each,
    // towards lower y.
    cabinet.m_boundingBox = spBoundingBox(mlVector3D(-0.3f, -0.4f, 0), mlVector3D(0.3f, 0.4f, 1));
    m_scene.Prototypes().Add(cabinet);
    ovIncidentalObject& drawer = Place("FileCabDrawer", 0);
    ovIncidentalObject& car = Place("CarBodyDrop");
    int drawerSteps = 0;
    // Twice as many steps as the drawer needs, so the loop also shows that it stops.
    for (int step = 0; step < 30; ++step)
    {
        const float y = drawer.m_transform.GetTranslation().y;
        m_scene.Update();
        // Only steps that moved the drawer are counted and measured, so its idle steps do not
        // disturb the check.
        if (drawer.m_transform.GetTranslation().y != y)
        {
            ++drawerSteps;
            EXPECT_NEAR(y - drawer.m_transform.GetTranslation().y, 0.8f / 15.0f, 1e-5f);
        }
    }
    EXPECT_EQ(drawerSteps, 15);
    EXPECT_EQ(drawer.m_updaterIndex, -1);
    EXPECT_NEAR(car.m_transform.GetTranslation().z, 3.0f - 0.3f, 1e-5f);
    EXPECT_EQ(car.m_updaterIndex, -1);
    // Applying the logic anew must start its step count over. Otherwise the car would not drop a
    // second time.
    ovIncidentalUtil::ApplyUpdateLogic(car, m_scene, "CarBodyDrop", true);
    for (int step = 0; step < 10; ++step)
        m_scene.Update();
    // Measured from the original height of 3, so the two drops of 0.3 add up.
    EXPECT_NEAR(car.m_transform.GetTranslation().z, 3.0f - 0.6f, 1e-5f);
}

TEST_F(ovIncidentalMechanicalTest, SparksNeverDrawWhileTheObjectIsNotDrawn)
{
    ovIncidentalObject& speaker = Place("OccasionalSparks");
    for (int visibility : {0, 2})
    {
        speaker.m_visibility = visibility;
        // Far beyond the quiet second, so the visibility alone holds the sparks back.
        speaker.m_updateCount = 100;
        const uint32_t state = RandomState();
        m_scene.Update();
        EXPECT_EQ(RandomState(), state);
    }
    // Drawn: nothing within its quiet second, then one draw a step until the 1-in-60 chance sparks.
    speaker.m_visibility = 1;
    // Still within the first 30 updates, so the object is drawn but no random number is used.
    speaker.m_updateCount = 29;
    const uint32_t quiet = RandomState();
    m_scene.Update();
    EXPECT_EQ(RandomState(), quiet);
    speaker.m_updateCount = 40;
    // One in sixty of 65536 values is about 1092, so a draw of 2000 gives no spark and the count
    // goes on from 40 to 41.
    SetNextRandom(2000);
    m_scene.Update();
    EXPECT_EQ(RandomState(), 2000u);
    EXPECT_EQ(speaker.m_updateCount, 41);
    // 1000 lies below that limit and sparks. The count starts over and reads 1 after this step,
    // which opens a new quiet period.
    SetNextRandom(1000);
    m_scene.Update();
    EXPECT_EQ(speaker.m_updateCount, 1);
}

TEST_F(ovIncidentalMechanicalTest, APushedLampSwingsBackAboutItsHookAndSettles)
{
    ovIncidentalPrototype lamp;
    lamp.SetName("lamp");
    // The box reaches from z -1 up to 0, so the lamp hangs below its origin and the hook is at the
    // origin.
    lamp.m_boundingBox = spBoundingBox(mlVector3D(-0.2f, -0.2f, -1), mlVector3D(0.2f, 0.2f, 0));
    lamp.m_template.m_body.SetMass(2.0f);
    m_scene.Prototypes().Add(lamp);
    ovIncidentalObject& object = Place("LampSwing", 0);
    // The push is given as a spin about x, and only that component is followed below.
    object.m_body.SetAngularVelocity(mlVector3D(1.0f, 0, 0));
    float first = 0.0f;
    float last = 0.0f;
    bool reversed = false;
    for (int step = 0; step < 120; ++step)
    {
        m_scene.Update();
        const float w = object.m_body.GetAngularVelocity().x;
        reversed = reversed || w < 0.0f;
        // Compares the fastest swing of the first second with that of the fourth. Peaks are used
        // because a single step may catch the lamp as it turns round, when its speed is near zero.
        if (step < 30)
            first = std::max(first, std::fabs(w));
        else if (step >= 90)
            last = std::max(last, std::fabs(w));
    }
    // Gravity pulls it back, each step keeps 0.95 of the swing, and it turns in place.
    EXPECT_TRUE(reversed);
    // Damping alone leaves 0.95 to the power of 90, about 0.01, after three seconds, so a tenth is
    // a generous limit.
    EXPECT_LT(last, 0.1f * first);
    EXPECT_EQ(ovTest::Text(object.m_transform.GetTranslation()), ovTest::Text(mlVector3D(1, 2, 3)));
}

TEST_F(ovIncidentalMechanicalTest, ADoorOpensWhileOneOfThePlayersIsWithinFiveAndClosesWhenBothAreBeyond)
{
    // The logic takes the square of the distance: 25 stands for 5.
    m_scene.LogicSet().AddUpdateLogic(*new ovIncidentalUpdateLogic_AutomaticDoor("AutomaticDoor_5m", 25.0f));
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    ovIncidentalPrototype door;
    door.SetName("door");
    door.m_scene = new spSceneNode;
    // The animation prototype and the clip set are both hung under the door's scene, which is what
    // gives placed doors an animation actor.
    static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance())->SetParent(door.m_scene);
    auto* clips = new bkAnimationSourceSet;
    clips->AddAnimationSource(new bkTest::TestSource(2.0f, "open"));
    clips->SetParent(door.m_scene);
    m_scene.Prototypes().Add(door);
    ovIncidentalPrototype wall;
    wall.SetName("wall");
    wall.m_scene = new spSceneNode;
    m_scene.Prototypes().Add(wall);

    ovTest::RecordingCreature walker;
    ovTest::RecordingCreature distant;
    // Twenty away from the door, so this player never opens it.
    distant.PlaceAt(mlVector3D(1, 22, 3));
    // The distant player is registered first, so a door that looked only at the first player would
    // stay closed.
    ovPlayerManager::GetInstance()->RegisterPlayer(distant);
    ovPlayerManager::GetInstance()->RegisterPlayer(walker);

    ovIncidentalObject& object = Place("AutomaticDoor_5m", 0);
    ASSERT_NE(object.m_animationActor, nullptr);
    bkAnimationController* controller = object.m_animationActor->GetController(0);
    ASSERT_NE(controller, nullptr);
    struct Case
    {
        // The distances are 4, exactly 5, about 4.24 and 10. The third differs in x and z, 9 + 9 =
        // 18 against 25, so each axis has to count.
        mlVector3D at;
        bool opens;
    };
    // The door stands at (1, 2, 3); exactly 5 away is not near.
    for (const Case& c : {Case{mlVector3D(1, 6, 3), true}, Case{mlVector3D(1, 7, 3), false},
                          Case{mlVector3D(4, 2, 6), true}, Case{mlVector3D(-9, 2, 3), false}})
    {
        walker.PlaceAt(c.at);
        m_scene.Update();
        EXPECT_TRUE(controller->IsPlaying());
        // Closing plays the opening clip backwards, and holding at the end keeps the door in its
        // last pose either way.
        EXPECT_EQ(controller->GetPlayReverse(), !c.opens) << ovTest::Text(c.at);
        EXPECT_EQ(controller->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
    }

    // Without an animation there is no actor and the step does nothing.
    ovIncidentalObject& plain = Place("AutomaticDoor_5m", 1);
    // The wall's scene holds no animation, so the logic has to cope with a null actor on each
    // step.
    EXPECT_EQ(plain.m_animationActor, nullptr);
    m_scene.Update();
    EXPECT_TRUE(plain.IsActive());

    // The objects go before the player manager and the node factory are shut down. The creatures
    // are locals that live until the end of the test, so they outlast the manager they are
    // registered with.
    m_scene.DestroyAllObjects();
    ovPlayerManager::Shutdown();
    spSceneNodeFactory::Shutdown();
}
