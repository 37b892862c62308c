// The Queen's helicopter on a model built here ("AnimProto_Helicopter": a root over the two rotors,
// and the 10 s clip "CIRCLE"), with the sound system started: its rotors, its engine sound and its
// entries into play.

#include "game/actors/kinds/OV_ActorQueenHelicopter.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_SoundNode.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationProcedural.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace helicopterBodyTest
{

// Stands in for the model files: one prototype and one clip set under the fixed names
// "AnimProto_Helicopter" and "AnimSourceSet_Helicopter". With withCircle false the single 10 s
// clip is called "HOVER", so the body finds no "CIRCLE" and its Initialise ends in the fatal error
// the last test expects.
class HelicopterModel
{
public:
    explicit HelicopterModel(bool withCircle = true)
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Helicopter");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        bkTest::Node("main_rotor", root);
        bkTest::Node("rear_rotor", root);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Helicopter");
        m_set->AddAnimationSource(new bkTest::TestSource(10.0f, withCircle ? "CIRCLE" : "HOVER"));
    }
    // Deletes just the two objects held as members; the nodes were hung under the prototype and
    // the clip was handed to the set, so neither is deleted here.
    ~HelicopterModel()
    {
        delete m_set;
        delete m_prototype;
    }
    // The destructor deletes two raw pointers, so a copy would delete both a second time.
    HelicopterModel(const HelicopterModel&) = delete;
    HelicopterModel& operator=(const HelicopterModel&) = delete;

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

// The body and the model are built on first use and kept, so a test can take the same helicopter
// out of play and put it back in.
class ovActorQueenHelicopterTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Helicopter", {"rotor"}}}); }
    // The sound layer comes up first, then nodes, animation and collision. TearDown shuts them
    // down in the reverse order, so keep the two lists mirrored when adding a system.
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
    }
    void TearDown() override
    {
        // The fixture's members are destroyed only after TearDown has returned, when the managers
        // are already shut down. The body and then the model are therefore released by hand here,
        // while those managers still run.
        m_body.reset();
        m_model.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // Builds whatever is missing and then runs Initialise. A model the test has already stored is
    // kept, which is how the "HOVER" model gets in. A second call initialises the same body again,
    // so references from the first call stay valid.
    ovActorQueenHelicopter& InPlay(const mlVector3D& at = mlVector3D(4.0f, 5.0f, 6.0f))
    {
        if (!m_model)
            m_model = std::make_unique<HelicopterModel>();
        if (!m_body)
            m_body = std::make_unique<ovActorQueenHelicopter>();
        m_body->Initialise(at, mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // The looping slots playing the engine.
    static std::vector<const ovLoopingSoundPlayer::loopingSoundParams*> Engines()
    {
        std::vector<const ovLoopingSoundPlayer::loopingSoundParams*> slots;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            // The test of inUse comes first, so the node is read only for a slot that is playing
            // something.
            if (slot.inUse && slot.node->GetSoundID() == ovSoundList::Helicopter)
                slots.push_back(&slot);
        }
        return slots;
    }

    std::unique_ptr<HelicopterModel> m_model;
    // The body is given this creature's address, so it is declared before m_body and outlives it.
    ovTest::RecordingCreature m_creature{nullptr, "ovActorQueenHelicopter"};
    std::unique_ptr<ovActorQueenHelicopter> m_body;
};

TEST_F(ovActorQueenHelicopterTest, InPlayItCirclesWithItsRotorsAndHasNoBoxHealthOrTargets)
{
    ovActorQueenHelicopter& body = InPlay();
    // Without a collision node there is still a collision handler, and it must point back at this
    // body.
    EXPECT_EQ(body.GetCollisionNode(), nullptr);
    ASSERT_NE(body.GetBossCollisionHandler(), nullptr);
    EXPECT_EQ(body.GetBossCollisionHandler()->GetBoss(), &body);
    bkAnimationController* circle = body.GetCircleController();
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->IsPlaying());
    EXPECT_EQ(circle->GetPlaybackType(), bkAnimationPlaybackType::loop);
    EXPECT_FLOAT_EQ(circle->GetTime(), 0.0f);
    for (bkAnimationControllerProcedural* rotor : {body.GetMainRotorController(), body.GetRearRotorController()})
    {
        ASSERT_NE(rotor, nullptr);
        EXPECT_TRUE(rotor->IsPlaying());
    }
    // Zero means no engine sound yet: Initialise starts none, and the first Update does.
    EXPECT_EQ(body.GetEngineVoice(), 0u);
    EXPECT_FLOAT_EQ(body.GetHealth(), 1.0f);
    EXPECT_FALSE(body.IsDead());
    // The 6 is the z of InPlay's default position, so the place given to Initialise must be the
    // one reported.
    EXPECT_FLOAT_EQ(body.GetPosition().z, 6.0f);
    EXPECT_EQ(body.GetTargetPositionCount(), 0);
    // Marker values: both queries have to return false, and the x checked below shows that they
    // left the caller's vector alone.
    mlVector3D untouched(7.0f, 8.0f, 9.0f);
    EXPECT_FALSE(body.GetTargetPosition(0, untouched));
    EXPECT_FALSE(body.GetFirstTargetPosition(untouched));
    EXPECT_FLOAT_EQ(untouched.x, 7.0f);
    // The lighting switcher sits on top of the model.
    ASSERT_NE(body.GetLightingSwitcher(), nullptr);
    EXPECT_EQ(body.GetActor()->GetFirstChild(), body.GetLightingSwitcher());
}

TEST_F(ovActorQueenHelicopterTest, TheRotorAngleWrapsOnlyPastAWholeTurn)
{
    const float turn = c_mlTwoPi;
    const struct
    {
        float start;
        float seconds;
        float angle;
    } cases[] = {
        {1.0f, 0.0f, 1.0f},
        // Exactly a whole turn stays one.
        {turn, 0.0f, turn},
        {0.0f, 0.25f, 0.5f * turn},
        // 4.2 turns lose four.
        {0.0f, 2.1f, 0.2f * turn},
        {0.5f * turn, 0.5f, 0.5f * turn},
        // A frame of no finite length cannot spin it for ever: it comes to rest.
        {1.0f, std::numeric_limits<float>::infinity(), 0.0f},
        {1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    ovActorQueenHelicopter& body = InPlay();
    // The cases share one body. SetRotorAngle overwrites what the case before left behind, so
    // their order does not matter.
    for (const auto& c : cases)
    {
        body.SetRotorAngle(c.start);
        body.Update(c.seconds);
        // NaN left in the angle fails this check as well, because no comparison with NaN holds.
        EXPECT_NEAR(body.GetRotorAngle(), c.angle, 1e-4f) << c.start << " " << c.seconds;
        const mlQuaternion main = body.GetMainRotorController()->GetRotation();
        const mlQuaternion rear = body.GetRearRotorController()->GetRotation();
        // One angle drives both rotors, the main one about z and the rear one about x. The wanted
        // rotations are built from the body's own angle, so they agree in sign even at exactly a
        // whole turn, where w is -1 and not 1.
        const mlQuaternion wantMain(mlAxis_Z, body.GetRotorAngle());
        const mlQuaternion wantRear(mlAxis_X, body.GetRotorAngle());
        EXPECT_NEAR(main.z, wantMain.z, 1e-5f);
        EXPECT_NEAR(main.w, wantMain.w, 1e-5f);
        EXPECT_NEAR(rear.x, wantRear.x, 1e-5f);
        EXPECT_NEAR(rear.w, wantRear.w, 1e-5f);
    }
}

TEST_F(ovActorQueenHelicopterTest, TheFirstUpdateStartsTheEngineAndLaterOnesMoveIt)
{
    ovActorQueenHelicopter& body = InPlay();
    EXPECT_TRUE(Engines().empty());
    body.Update(1.0f / 30.0f);
    // The voice is kept to show later that moving the sound does not restart it.
    const uint32_t voice = body.GetEngineVoice();
    EXPECT_NE(voice, 0u);
    ASSERT_EQ(Engines().size(), 1u);
    EXPECT_FLOAT_EQ(ovSoundList::GetParams(ovSoundList::Helicopter)->MinDist, 10.0f);
    // The 4 is the x of InPlay's default position, so the sound starts where the helicopter is.
    EXPECT_FLOAT_EQ(Engines()[0]->node->GetPosition().x, 4.0f);

    // A frame of no time still moves the sound to where the helicopter is.
    body.GetActor()->SetPosition(mlVector3D(-3.0f, 5.0f, 6.0f));
    body.Update(0.0f);
    EXPECT_EQ(body.GetEngineVoice(), voice);
    ASSERT_EQ(Engines().size(), 1u);
    EXPECT_FLOAT_EQ(Engines()[0]->node->GetPosition().x, -3.0f);

    // Leaving play must free the looping slot, or the engine would go on sounding without its
    // helicopter.
    body.Uninitialise();
    EXPECT_TRUE(Engines().empty());
    // Back in play it reuses its rotors and its lighting switcher and starts a new engine sound.
    bkAnimationControllerProcedural* mainRotor = body.GetMainRotorController();
    ovDynamicLightingDomainSwitcher* switcher = body.GetLightingSwitcher();
    // Runs Initialise again on the same object, so the reference taken at the top still holds and
    // the pointers saved above can be compared.
    InPlay();
    EXPECT_EQ(body.GetEngineVoice(), 0u);
    EXPECT_EQ(body.GetMainRotorController(), mainRotor);
    EXPECT_EQ(body.GetLightingSwitcher(), switcher);
    // A second entry must not hang another switcher on the actor: one child, with the surface
    // animation beneath it.
    EXPECT_EQ(body.GetActor()->GetChildCount(), 1);
    EXPECT_EQ(switcher->GetFirstChild(), body.GetSurfaceAnimation());
    body.Update(1.0f / 30.0f);
    EXPECT_EQ(Engines().size(), 1u);
}

TEST_F(ovActorQueenHelicopterTest, AModelWithoutItsCircleAndAMissingSoundPlayerAreFatal)
{
    m_model = std::make_unique<HelicopterModel>(false);
    // EXPECT_DEATH runs its block in a child process, so the body made there does not exist here
    // and m_body is still empty for the second half. The pattern is a regular expression, hence
    // the escaped brackets.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            InPlay();
        },
        "\\[ovActorQueenHelicopter::Initialise\\] No CIRCLE animation for ");
    m_model = std::make_unique<HelicopterModel>();
    // The sound player is cleared after InPlay, so it is Update that has to die, even with a frame
    // of no time. The null pointer exists only in the child process, and TearDown still finds the
    // real player here.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovActorQueenHelicopter& body = InPlay();
            ovLoopingSoundPlayer::s_instance = nullptr;
            body.Update(0.0f);
        },
        "ovLoopingSoundPlayer not instantiated!!\n");
}

} // namespace helicopterBodyTest
