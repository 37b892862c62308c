// The PlantGuy's body on a test model with the sound system started and its gun on a recording
// weapon manager: the player's distance that readies its volley, its target only while it attacks,
// its shots from "ClipSize", the mirror copy of a "MirrorFloor" placement, the turn it never makes
// and its constructor's fatal; and its creature's modes and activation.

#include "game/enemies/OV_ActorPlantGuy.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"
#include "tests/game/support/OV_ZuduredModel.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_CreaturePlantGuy.h"
#include "game/enemies/OV_TweenAndMultiAttack.h"

#include "animation/BK_AnimationProcedural.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace plantGuyBodyTest
{

using W = ovWeaponSystem;
// Used both as the game's step time and as the default of Step, so that the clips and the body
// keep the game's pace.
constexpr float c_step = 1.0f / 30.0f;
// Scene-node flags 0 and 1: shown and drawn.
constexpr uint32_t c_shown = 0x3;

// The base for the death test too, which changes the model through WithTorso.
class ovActorPlantGuyTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"PlantGuy_Gun_Volley", {"volley"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_weapons.Start({W::WeaponType_PlantGuyGun}, 3, 64);
        // WithTorso is virtual and is called here, not in a constructor, so the answer of a
        // derived fixture counts.
        m_model = std::make_unique<ovTest::ZuduredModel>("AnimProto_PlantGuy", "AnimSourceSet_PlantGuy", WithTorso());
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    // The body is released while the model, the weapons and the managers it uses are still up.
    void TearDown() override
    {
        m_body.reset();
        m_model.reset();
        m_weapons.Stop();
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }
    virtual bool WithTorso() const { return true; }

    // Reuses the body if there is one. There is no teleport here, so the body is checked as
    // Initialise leaves it.
    ovActorPlantGuy& InPlay()
    {
        if (!m_body)
            m_body = std::make_unique<ovActorPlantGuy>();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    void Step(float dt = c_step)
    {
        ovTest::ZuduredModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // Needs both flags set, while Hidden needs both clear. A node with one of the two is neither,
    // which is why the mirror test asks both questions.
    static bool Shown(const spSceneNode* node) { return (node->GetAttributes() & c_shown) == c_shown; }
    static bool Hidden(const spSceneNode* node) { return (node->GetAttributes() & c_shown) == 0u; }

    float m_savedStep = 0.0f;
    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<ovTest::ZuduredModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorPlantGuy"};
    std::unique_ptr<ovActorPlantGuy> m_body;
};

TEST_F(ovActorPlantGuyTest, OnlyAFirstPlayerWithinTenUnitsReadiesTheVolley)
{
    ovActorPlantGuy& body = InPlay();
    // No player exists yet, and without one the volley is not ready.
    EXPECT_FALSE(body.IsAttackReady(0));
    struct Case
    {
        // The last case tells the two ways of measuring apart: (6, 6, 6) is 8.49 away on the
        // ground but 10.39 in space, and it is not ready.
        mlVector3D player;
        bool ready;
    } const cases[] = {
        {{9.0f, 0.0f, 0.0f}, true},   {{0.0f, -9.9f, 0.0f}, true}, {{10.5f, 0.0f, 0.0f}, false},
        // Within ten on the ground, not in three dimensions.
        {{6.0f, 6.0f, 6.0f}, false},
    };
    ovCommandTest::Player player(mlVector3D(0.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.player.x);
        player.MoveTo(c.player);
        EXPECT_EQ(body.IsAttackReady(0), c.ready);
        // There is one attack, so number 1 is refused even with the player in range.
        EXPECT_FALSE(body.IsAttackReady(1));
    }
}

TEST_F(ovActorPlantGuyTest, ItIsATargetOnlyWhileItsVolleyFiresTheClipSizeOrSevenShots)
{
    struct Case
    {
        int clipSize; // 0: none in the data
        int shots;
    } const cases[] = {{0, 7}, {3, 3}};
    // At 5 units the player is within the ten that ready the volley, for both passes.
    ovCommandTest::Player player(mlVector3D(5.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clipSize);
        ovInitialCreatureData data;
        if (c.clipSize != 0)
            data.SetInteger(ovInitialCreatureData::DataElementClipSize, c.clipSize);
        m_creature.SetCreatureData(&data);
        // A new body is made for each pass, so its shot count cannot be left over from the one
        // before.
        m_body.reset();
        ovActorPlantGuy& body = InPlay();
        EXPECT_EQ(body.GetVolleyRecord()->m_shotCount, c.shots);
        EXPECT_FALSE(body.ValidTarget());
        ASSERT_TRUE(body.IsAttackReady(0));
        // The cast is unchecked and holds because SetUp put a recording manager in charge of this
        // gun type.
        auto& weapon = *static_cast<ovTest::RecordingWeapon*>(body.GetWeapon()->GetWeapon());
        const int before = weapon.m_fired;
        body.GetTargetControl(0)->SetInterest(mlVector3D(5.0f, 0.0f, 1.0f));
        body.StartAttack(0);
        ASSERT_TRUE(body.IsAttackActive(0));
        EXPECT_TRUE(body.ValidTarget());
        // The player has not moved, so it is the running volley that makes the attack unready.
        EXPECT_FALSE(body.IsAttackReady(0));
        int steps = 0;
        // The cap of 200 steps, about 6.7 s, ends the loop even if the volley does not finish.
        while (body.IsAttackActive(0) && steps < 200)
        {
            Step();
            ++steps;
        }
        EXPECT_EQ(weapon.m_fired - before, c.shots);
        EXPECT_FALSE(body.ValidTarget());
        m_creature.SetCreatureData(nullptr);
    }
}

TEST_F(ovActorPlantGuyTest, OnlyAMirrorFloorShowsTheReflectionTurnedOverWithoutItsTorso)
{
    struct Case
    {
        // No value leaves the element out of the data, which is not the same case as a stored
        // false. The last false comes after a true, to show that the reused body hides its mirror
        // again.
        std::optional<bool> mirrorFloor;
        bool shown;
    } const cases[] = {{std::nullopt, false}, {false, false}, {true, true}, {false, false}};
    ovActorPlantGuy& body = InPlay();
    bkAnimationActor* mirror = body.GetMirror();
    ASSERT_NE(mirror, nullptr);
    // As a child of the body's actor the mirror follows it without being placed itself.
    EXPECT_EQ(mirror->GetParent(), body.GetActor());
    // Up turns to -z and forward to -x, which together make a half turn about the y axis.
    const mlVector3D up = mirror->GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(up.z, -1.0f, 1e-5f);
    const mlVector3D forward = mirror->GetOrientation().TransformVector(mlVectorX);
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f);
    for (const Case& c : cases)
    {
        ovInitialCreatureData data;
        if (c.mirrorFloor)
            data.SetBool(ovInitialCreatureData::DataElementMirrorFloor, *c.mirrorFloor);
        m_creature.SetCreatureData(&data);
        // The placement is read when the body is put in play, so it leaves play and comes back
        // with the new data.
        body.Uninitialise();
        InPlay();
        EXPECT_EQ(Shown(mirror), c.shown);
        EXPECT_EQ(Hidden(mirror), !c.shown);
        // Hidden in every case, even with the rest of the mirror shown, while the body's own torso
        // below stays visible.
        EXPECT_TRUE(Hidden(mirror->FindNode("Spine_chn")));
        EXPECT_FALSE(Hidden(body.GetActor()->FindNode("Spine_chn")));
        m_creature.SetCreatureData(nullptr);
    }
}

TEST_F(ovActorPlantGuyTest, ItNeverTurnsNorMovesAndALethalHitKillsAtOnce)
{
    ovActorPlantGuy& body = InPlay();
    EXPECT_TRUE(body.IsTurnOnSpotReady());
    // The turn reports ready and yet the start does nothing, so a caller must not wait for it to
    // become active.
    body.StartTurnOnSpot(true);
    EXPECT_FALSE(body.IsTurnOnSpotActive());
    EXPECT_NE(body.GetTurnOnSpotControl(), nullptr);
    // Whatever number is asked for here, 9 in this case, the answer is the one attack, 0.
    EXPECT_EQ(body.GetAttackNumber(9), 0);
    mlVector3D target;
    EXPECT_TRUE(body.GetTargetPosition(3, target));
    EXPECT_EQ(target.z, 1.0f);
    EXPECT_EQ(body.GetTorso()->GetPriority(), 1.0f);
    EXPECT_EQ(static_cast<bkAnimationProcedural*>(body.GetTorso()->GetSource())->GetRotationMode(),
              bkAnimationProcedural::rotationAddActor);

    // One point more than the health it has now, so the hit is lethal whatever that health is.
    ovTest::FixedDamage damage(body.GetHealth() + 1.0f, nullptr);
    plxCollisionNode::ObjectCollisionData contact{body.GetCollisionNode(), mlVector3D(0.0f, 0.0f, 1.0f),
                                                  mlVector3D(1.0f, 0.0f, 0.0f), &damage, 0x8, nullptr};
    body.DoHandleObjectCollision(&contact);
    // No step is taken after the hit: the body is dead when the call returns.
    EXPECT_TRUE(body.IsDead());
}

TEST_F(ovActorPlantGuyTest, TheActorFactoryMakesItByName)
{
    // Fills the factory, which otherwise has no name to find.
    ovRegisterActorKinds();
    ASSERT_TRUE(ovActorFactory::HasMaker(kswString("ovActorPlantGuy")));
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorPlantGuy")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_PlantGuy"));
}

class ovActorPlantGuyDeathTest : public ovActorPlantGuyTest
{
protected:
    // Makes SetUp build the model without the torso node that the body's constructor looks for.
    bool WithTorso() const override { return false; }
};

TEST_F(ovActorPlantGuyDeathTest, AModelWithoutItsTorsoIsFatal)
{
    // The body is built in the child process, so its fatal end leaves the test itself running.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovActorPlantGuy{}), "ovActorPlantGuy: cannot find torso node!");
}

class ovCreaturePlantGuyTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    }
};

TEST_F(ovCreaturePlantGuyTest, ItWakesWithoutSightKeepsItsMirrorFloorAndOwnsEightModes)
{
    dkObject& mirrored = Placement(50);
    // Added before the creature is made, since the constructor reads the placement into the
    // creature's data.
    AddBool(mirrored, "MirrorFloor", true);
    const ovCreaturePlantGuy plantGuy(&mirrored);
    EXPECT_EQ(plantGuy.GetActorName(), "ovActorPlantGuy");
    EXPECT_FALSE(plantGuy.UseLOSActivation());
    EXPECT_EQ(plantGuy.GetModeCount(), 8);
    ASSERT_NE(plantGuy.GetCreatureData(), nullptr);
    // The fallback given is false, so a true can only come from the placement.
    EXPECT_TRUE(plantGuy.GetCreatureData()->GetBool(ovInitialCreatureData::DataElementMirrorFloor, false));

    const ovCreaturePlantGuy plain(&Placement(51));
    // A placement without the property leaves no element at all, not a stored false.
    EXPECT_FALSE(plain.GetCreatureData()->HasElement(ovInitialCreatureData::DataElementMirrorFloor));
}

} // namespace plantGuyBodyTest
