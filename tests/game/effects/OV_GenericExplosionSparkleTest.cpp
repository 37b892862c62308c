// The explosion sparkles of kinds 14 and 15 over test models in "host/sparkle/": "explosion", whose
// prototype carries an effect group "EffectGroup_exp" of three sprites, and "otasiboom", whose prototype
// has none; a blast-wave pool stands for the other kinds.

#include "game/effects/OV_GenericExplosionSparkle.h"

#include "tests/game/support/OV_ActorModelFolder.h"

#include "game/effects/OV_SparkleGeneric.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_ModelArchive.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using S = ovSparkleBase;

// Runs pooled explosion sparkles through the real sparkle manager, from preloading to hiding and
// reuse. Setup builds two models, one with the effect group and one without, then fills small
// pools from them. The tests start a sparkle through the static Occur and fetch the same pooled
// object by kind and index to inspect its actor, controller and blends. The manager is a singleton
// shared by the helpers, so they work only between its startup and shutdown.
class ovGenericExplosionSparkleTest : public ovTest::ActorModelFolder
{
protected:
    void SetUp() override
    {
        ActorModelFolder::SetUp();
        StartModels();
        spxEffectManager::Startup();
        WriteModel("sparkle", "explosion", "AnimProto_Explosion");
        bkAnimationPrototype* explosion =
            AddPrototype("AnimProto_Explosion", "AnimSourceSet_Explosion", {{"explosion", 1.0f}});
        auto* group = new spxEffectGroup;
        group->SetName("EffectGroup_exp");
        // Hung below the prototype's own node tree, the group can later be found by name from a
        // pooled sparkle.
        group->SetParent(explosion->GetFirstChild());
        // Three sprites are one more than Occur changes, so the last one shows where the change
        // stops. All begin as alpha, which makes any other blend a visible change.
        for (int i = 0; i < 3; ++i)
        {
            auto* sprite = new spxSprite;
            sprite->SetPixelBlend(spPixelBlendMode_Alpha);
            group->AddEffect(sprite);
        }
        WriteModel("sparkle", "otasiboom", "AnimProto_Otasiboom");
        AddPrototype("AnimProto_Otasiboom", "AnimSourceSet_Otasiboom", {{"otasiboom", 1.0f}});
        ASSERT_TRUE(ovSparkleManager::Startup());
        // The pool sizes matter to the tests: with two of the first kind one can stay idle while
        // the other plays, and with one of the second kind a single Occur uses up the pool. The
        // models and prototypes must exist by now, because the pooled sparkles have their actors
        // before any Occur.
        Manager().PreloadSparkle(S::SparkleType_GenericExplosionSparkle, 2);
        Manager().PreloadSparkle(S::SparkleType_GenericExplosionSparkle2, 1);
        Manager().PreloadSparkle(S::SparkleType_BlastWaveSparkle, 1);
        Manager().FinishPreloading();
    }
    void TearDown() override
    {
        // The manager goes first, while the models and the effect manager its sparkles were built
        // on still exist.
        ovSparkleManager::Shutdown();
        StopModels();
        spxEffectManager::Shutdown();
        ActorModelFolder::TearDown();
    }

    static ovSparkleManager& Manager() { return *ovSparkleManager::GetInstance(); }
    static ovGenericExplosionSparkle& Sparkle(S::SparkleType type, uint32_t i)
    {
        // The cast is unchecked, so pass only the two explosion kinds; the blast wave is read
        // through the manager instead.
        return *static_cast<ovGenericExplosionSparkle*>(Manager().GetSparkle(type, i));
    }
    static void Occur(S::SparkleType type, int32_t blend)
    {
        ovGenericExplosionSparkle::Occur(type, mlVector3D(1, 2, 3), mlQuaternion(1, 0, 0, 0), 0.5f, blend);
    }
    // The blend of effect i of the sparkle's explosion group.
    static int Blend(ovGenericExplosionSparkle& sparkle, int i)
    {
        // Valid only for a sparkle whose model has the group, since the result of the search is
        // used without a null check.
        auto* group = static_cast<spxEffectGroup*>(sparkle.FindNode("EffectGroup_exp"));
        return group->GetEffect(i)->GetPixelBlend();
    }
};

} // namespace

TEST_F(ovGenericExplosionSparkleTest, ThePooledSparkleIsTheModelsActorScaledDownPlayingOnceAndHidden)
{
    for (uint32_t i = 0; i < 2; ++i)
    {
        ovGenericExplosionSparkle& sparkle = Sparkle(S::SparkleType_GenericExplosionSparkle, i);
        ASSERT_NE(sparkle.GetActor(), nullptr);
        EXPECT_EQ(sparkle.GetFirstChild(), sparkle.GetActor());
        // This scale belongs to the actor child; the 0.5 given to Occur is set on the sparkle
        // itself.
        EXPECT_FLOAT_EQ(sparkle.GetActor()->GetScale(), 0.7f);
        ASSERT_NE(sparkle.GetController(), nullptr);
        EXPECT_EQ(sparkle.GetController()->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
        EXPECT_FALSE(sparkle.IsActive());
        EXPECT_NE(sparkle.FindNode("EffectGroup_exp"), nullptr);
    }
    EXPECT_NE(Sparkle(S::SparkleType_GenericExplosionSparkle2, 0).GetActor(), nullptr);
}

TEST_F(ovGenericExplosionSparkleTest, OccurSetsTheBlendOfTheFirstTwoExplosionEffectsOnly)
{
    Occur(S::SparkleType_GenericExplosionSparkle, spPixelBlendMode_AddAlpha);
    ovGenericExplosionSparkle& sparkle = Sparkle(S::SparkleType_GenericExplosionSparkle, 0);
    ASSERT_TRUE(sparkle.IsActive());
    EXPECT_EQ(sparkle.GetPosition().z, 3.0f);
    EXPECT_EQ(sparkle.GetScale(), 0.5f);
    EXPECT_TRUE(sparkle.GetController()->IsPlaying());
    EXPECT_EQ(sparkle.GetActor()->GetAttributes() & 0x3u, 0x3u);
    EXPECT_EQ(Blend(sparkle, 0), spPixelBlendMode_AddAlpha);
    EXPECT_EQ(Blend(sparkle, 1), spPixelBlendMode_AddAlpha);
    EXPECT_EQ(Blend(sparkle, 2), spPixelBlendMode_Alpha);
    // One Occur takes one sparkle, and with both free it was index 0.
    EXPECT_FALSE(Sparkle(S::SparkleType_GenericExplosionSparkle, 1).IsActive());

    // A model without the group: the sparkle plays, nothing else changes. Another kind: lent, no blend
    // touched. A kind out of range or with every sparkle busy: nothing.
    Occur(S::SparkleType_GenericExplosionSparkle2, spPixelBlendMode_AddAlpha);
    EXPECT_TRUE(Sparkle(S::SparkleType_GenericExplosionSparkle2, 0).IsActive());
    EXPECT_EQ(Sparkle(S::SparkleType_GenericExplosionSparkle2, 0).FindNode("EffectGroup_exp"), nullptr);
    Occur(S::SparkleType_BlastWaveSparkle, spPixelBlendMode_AddAlpha);
    EXPECT_TRUE(Manager().GetSparkle(S::SparkleType_BlastWaveSparkle, 0)->IsActive());
    Occur(static_cast<S::SparkleType>(16), spPixelBlendMode_AddAlpha);
    // The only sparkle of this kind is still active from the call above, as no update has run
    // since. Opaque is used nowhere else in this test, so a stray write to the first sparkle's
    // group would show in the next check.
    Occur(S::SparkleType_GenericExplosionSparkle2, spPixelBlendMode_Opaque);
    EXPECT_EQ(Blend(sparkle, 0), spPixelBlendMode_AddAlpha);
}

TEST_F(ovGenericExplosionSparkleTest,
       TheFinishedAnimationHidesItAndAReactivationStartsAtZeroWithAlphaBeforeTheNewBlend)
{
    Occur(S::SparkleType_GenericExplosionSparkle, spPixelBlendMode_AddAlpha);
    ovGenericExplosionSparkle& sparkle = Sparkle(S::SparkleType_GenericExplosionSparkle, 0);
    bkAnimationController& controller = *sparkle.GetController();
    controller.SetTime(0.5f);
    // Even if this step advanced the controller, 0.5 + 0.1 = 0.6 stays short of the end at 1.0.
    Manager().Update(0.1f);
    EXPECT_TRUE(sparkle.IsActive());
    controller.SetTime(1.0f);
    ASSERT_TRUE(controller.IsFinished());
    // The controller already reports finished, but the sparkle is hidden only when the manager
    // updates it.
    Manager().Update(0.1f);
    EXPECT_FALSE(sparkle.IsActive());
    EXPECT_FALSE(controller.IsPlaying());
    EXPECT_EQ(sparkle.GetActor()->GetAttributes() & 0x3u, 0u);
    EXPECT_EQ(Blend(sparkle, 0), spPixelBlendMode_Alpha);

    // Reactivated by the manager: time 0, alpha; then the caller's blend.
    controller.SetTime(0.7f);
    // Activated without Occur, so the rewind from 0.7 to 0 comes from the activation itself and no
    // caller's blend covers the alpha.
    sparkle.SetActive(true);
    EXPECT_EQ(controller.GetTime(), 0.0f);
    EXPECT_EQ(Blend(sparkle, 1), spPixelBlendMode_Alpha);
    // Frees index 0 for the next Occur; left active, it would make Occur lend index 1 and this
    // sparkle would keep its alpha blend.
    sparkle.SetActive(false);
    Occur(S::SparkleType_GenericExplosionSparkle, spPixelBlendMode_Opaque);
    EXPECT_TRUE(sparkle.IsActive());
    EXPECT_EQ(controller.GetTime(), 0.0f);
    EXPECT_EQ(Blend(sparkle, 1), spPixelBlendMode_Opaque);
}
