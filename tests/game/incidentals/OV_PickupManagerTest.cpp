// The pick-up manager: its sine table, and its prototypes, ring actors and sprite model made from model
// files in "/pickups/" on the host and animation prototypes registered by the test.

#include "game/incidentals/OV_PickupManager.h"

#include "tests/game/support/OV_PickupModels.h"
#include "tests/render/scene/SP_MeshTestFixture.h"

#include "game/materials/OV_ModelArchive.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "files/HR_ZipArchive.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Checks the pick-up manager's static interface against model files the fixture writes for itself.
// SetUp only readies the animation manager and the model archive; a test that wants models calls
// WriteAll and then Startup, since Startup is what turns the files into prototype actors. The
// tests then read back the sine table, the shared prototypes, the sprite source and the separately
// made ring actors, and drive the use counts that pause and resume a prototype. The manager's
// state is static, so TearDown shuts it down after each test.
class ovPickupManagerTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        bkAnimationManager::Startup();
        m_models = std::make_unique<ovModelArchive>();
    }
    void TearDown() override
    {
        // The manager goes first, while the archive, the test's animation prototypes and the
        // animation manager its actors were built on still exist; the rest follows in reverse
        // order of set-up.
        ovPickupManager::Shutdown();
        m_models.reset();
        m_files.Clear();
        bkAnimationManager::Shutdown();
        spTest::MeshFixture::TearDown();
    }

    // The default of -1 matches no prototype index, so every model is written; a prototype's index
    // leaves that one out.
    void WriteAll(int missingModel = -1)
    {
        m_files.Make([this](const std::string& path, const std::string& bytes) { Write(path, bytes); },
                     missingModel);
    }

    ovTest::PickupModels m_files;
    // Held by pointer so that its life lies inside the animation manager's: made after that
    // starts, released before it shuts down.
    std::unique_ptr<ovModelArchive> m_models;
};

TEST_F(ovPickupManagerTest, TheSineTableGivesTheStepRoundedFromMinusPi)
{
    // No model files are written here, so the table has to come up without them.
    ovPickupManager::Startup(nullptr);
    const ovSinLookupTable* table = ovPickupManager::GetLookupTable();
    ASSERT_NE(table, nullptr);
    struct Case
    {
        float angle;
        int entry;
    };
    // Entry 25 for angle 0 puts 25 steps between minus pi and 0, a step of pi/25. For 1.0 that is
    // (1 + pi) / (pi/25) = 32.96, rounded to 33; half pi gives 37.5, rounded up to 38; and 100 pi
    // wraps round to the entry of 0.
    for (const Case& c : {Case{0.0f, 25}, Case{0.5f * c_mlPi, 38}, Case{1.0f, 33}, Case{100.0f * c_mlPi, 25}})
        EXPECT_EQ(table->Sin(c.angle), table->GetEntry(c.entry)) << c.angle;
    EXPECT_EQ(table->Cos(0.0f), table->GetEntry(38));
    EXPECT_NEAR(table->GetEntry(38), -0.998f, 2e-3f);
    EXPECT_NEAR(table->GetEntry(33), -0.844f, 2e-3f);
    // The optional second argument is an amplitude multiplied onto the entry.
    EXPECT_EQ(table->Sin(1.0f, 0.15f), table->GetEntry(33) * 0.15f);

    // A second start-up keeps the first table.
    ovPickupManager::Startup(nullptr);
    EXPECT_EQ(ovPickupManager::GetLookupTable(), table);
}

TEST_F(ovPickupManagerTest, PrototypesAreScaledLoopingPausedActorsAndEachPickupGetsItsOwnRings)
{
    WriteAll();
    ovPickupManager::Startup(nullptr);
    for (int p = 0; p < ovPickupManager::Prototype_Count; ++p)
    {
        const auto prototype = static_cast<ovPickupManager::Prototype>(p);
        bkAnimationActor* actor = ovPickupManager::GetPrototypeActor(prototype);
        ASSERT_NE(actor, nullptr) << p;
        EXPECT_FLOAT_EQ(actor->GetScale(), ovPickupManager::c_actorScale);
        EXPECT_TRUE(actor->m_alwaysApply);
        EXPECT_TRUE(actor->m_suspended);
        // Its source set's clip plays, looping.
        const bkAnimationController* turn = actor->GetController(0);
        ASSERT_NE(turn, nullptr) << p;
        EXPECT_TRUE(turn->IsPlaying());
        EXPECT_EQ(turn->GetPlaybackType(), bkAnimationPlaybackType::loop);
        // The caller owns the returned instance, but the actor under it is the shared prototype,
        // so pausing that one actor stills every instance of it.
        std::unique_ptr<spSceneNode> model(ovPickupManager::GetPrototypeModel(prototype));
        ASSERT_NE(model, nullptr);
        const spSceneNodeInstance* instance = model->AsSceneNodeInstance();
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->GetPrototype()->GetRoot(), actor);
    }
    // The sprite model's sprites at 0.3 of their radius.
    spSceneNode* sprites = ovPickupManager::GetSpriteSource();
    ASSERT_NE(sprites, nullptr);
    auto* group = static_cast<spxEffectGroup*>(sprites->GetChild(0));
    ASSERT_EQ(group->GetEffectCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(group->GetEffect(i)->GetRadius(), 2.0f * 0.3f);

    // Each pick-up its own ring actor, paused and scaled.
    std::unique_ptr<bkAnimationActor> a(ovPickupManager::GetPickupRings());
    std::unique_ptr<bkAnimationActor> b(ovPickupManager::GetPickupRings());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->m_suspended);
    EXPECT_FLOAT_EQ(a->GetScale(), ovPickupManager::c_actorScale);

    // The counts pause a prototype nobody shows and resume it with the first to show it.
    const auto rings = ovPickupManager::Prototype_PickupRings;
    bkAnimationActor* actor = ovPickupManager::GetPrototypeActor(rings);
    // Only the steps from 0 to 1 and from 1 to 0 change the actor; the second user and its release
    // leave it running.
    EXPECT_EQ(ovPickupManager::IncrementActiveResource(rings), 1);
    EXPECT_FALSE(actor->m_suspended);
    EXPECT_EQ(ovPickupManager::IncrementActiveResource(rings), 2);
    EXPECT_EQ(ovPickupManager::DecrementActiveResource(rings), 1);
    EXPECT_FALSE(actor->m_suspended);
    EXPECT_EQ(ovPickupManager::DecrementActiveResource(rings), 0);
    EXPECT_TRUE(actor->m_suspended);
    ovPickupManager::IncrementActiveResource(rings);
    EXPECT_FALSE(actor->m_suspended);
}

TEST_F(ovPickupManagerTest, AMissingModelEndsStartupAtItsPrototype)
{
    WriteAll(ovPickupManager::Prototype_FHpickup);
    ovPickupManager::Startup(nullptr);
    // The table does not depend on the models, so it is there even when loading them fails.
    EXPECT_NE(ovPickupManager::GetLookupTable(), nullptr);
    for (int p = 0; p < ovPickupManager::Prototype_Count; ++p)
    {
        const auto prototype = static_cast<ovPickupManager::Prototype>(p);
        EXPECT_EQ(ovPickupManager::GetPrototypeActor(prototype), nullptr) << p;
        EXPECT_EQ(ovPickupManager::GetPrototypeModel(prototype), nullptr) << p;
        // Counting a prototype without actor pauses nothing.
        EXPECT_EQ(ovPickupManager::IncrementActiveResource(prototype), 1);
        // The count still moves from 0 to 1 and back, so paired calls stay balanced when there is
        // no actor to pause.
        EXPECT_EQ(ovPickupManager::DecrementActiveResource(prototype), 0);
    }
    EXPECT_EQ(ovPickupManager::GetSpriteSource(), nullptr);
    EXPECT_EQ(ovPickupManager::GetPickupRings(), nullptr);
}

} // namespace
