// The Ruvazuva shield: its fade along the curve's knots, when it blocks, the hum with and without an
// owner, what a hit by a player shot does and what other hits do not, the strip sized from the
// traits; and its look drawn through the console device: the dome tinted in its colour within its
// radius, the rim fading out, nothing beyond it or at strength 0.

#include "game/creatures/kinds/OV_RuvazuvaShield.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_EventLog.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingBody.h"
#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/support/UT_NoiseTableGuard.h"

#include "game/actors/OV_ShieldOwnerCallBack.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace ruvazuvaShieldTest
{

using Shield = ovRuvazuvaShield;

// A step that adds up exactly: the fades of 0.25 s take eight.
constexpr float c_shieldStep = 1.0f / 32.0f;

Shield::ShieldTraits Traits(ovShieldOwnerCallBackBase* callback = nullptr)
{
    return {1.15f,       30.0f,   6.0f, 80.0f, 0.2f, 0.25f, 0.25f, ovSoundList::Ruvazuva_Shield,
            0xFF2020C8u, callback};
}

// The owner's side of an impact: the hits it was told of.
class OwnerHits : public ovShieldOwnerCallBackBase
{
public:
    void ShieldHit(plxCollisionNode::ObjectCollisionData* data) override { m_hits.push_back(data); }
    std::vector<plxCollisionNode::ObjectCollisionData*> m_hits;
};

class ovRuvazuvaShieldTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Ruvazuva_Shield", {"hum"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_shieldStep);
        m_owner.m_position = mlVector3D(3.0f, 4.0f, 0.0f);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        LayerFixture::TearDown();
    }
    // Looping slots in use playing the hum.
    static int HumsPlaying()
    {
        int count = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            count += slot.inUse && slot.node->GetSoundID() == ovSoundList::Ruvazuva_Shield ? 1 : 0;
        }
        return count;
    }

    float m_savedStep = 0.0f;
    // The shield's tests fill the noise table with their own draws.
    utTest::NoiseTableGuard m_noise;
    ovTest::EventLog m_log;
    ovTest::RecordingBody m_owner{&m_log};
};

TEST_F(ovRuvazuvaShieldTest, BuiltInactiveHiddenAndNotBlocking)
{
    Shield shield(&m_owner, Traits());
    EXPECT_EQ(shield.GetShieldState(), Shield::ShieldState_Inactive);
    EXPECT_EQ(shield.GetStrength(), 0.0f);
    EXPECT_FALSE(shield.HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_FALSE(shield.IsShieldCollisionActive());
    ASSERT_NE(shield.GetCollisionNode(), nullptr);
    EXPECT_TRUE(shield.GetCollisionNode()->IsDisabled());
    EXPECT_STREQ(shield.GetCollisionNode()->GetTypeName().c_str(), "ShieldEntity");
    EXPECT_EQ(shield.GetCollisionNode()->GetCollisionHandler(), shield.GetCollisionHandler());
    EXPECT_EQ(shield.GetLoopSound(), 0u);
    EXPECT_EQ(HumsPlaying(), 0);
}

TEST_F(ovRuvazuvaShieldTest, TheFadeFollowsTheCurveBlocksOnlyWhileFadingInAndSnapsToOneWhenActive)
{
    Shield shield(&m_owner, Traits());
    shield.Activate();
    EXPECT_TRUE(shield.HasAttribute(spSceneNodeAttribute_Visible));
    // Each update of the fade-in takes the curve at the state time before it: the knots 0, 0.6, 0.8,
    // 0.9, 0.89, 0.885, 0.89, 0.9 at eighths of the fade.
    const float fadeIn[] = {0.0f, 0.6f, 0.8f, 0.9f, 0.89f, 0.885f, 0.89f, 0.9f};
    for (const float strength : fadeIn)
    {
        shield.Update();
        EXPECT_EQ(shield.GetShieldState(), Shield::ShieldState_Activating);
        EXPECT_NEAR(shield.GetStrength(), strength, 1e-6f);
        EXPECT_TRUE(shield.IsShieldCollisionActive());
        EXPECT_FALSE(shield.GetCollisionNode()->IsDisabled());
    }
    // The fade's time is up: active, the strength kept this once, then exactly 1.
    shield.Update();
    EXPECT_EQ(shield.GetShieldState(), Shield::ShieldState_Active);
    EXPECT_NEAR(shield.GetStrength(), 0.9f, 1e-6f);
    shield.Update();
    EXPECT_EQ(shield.GetStrength(), 1.0f);
    EXPECT_TRUE(shield.IsShieldCollisionActive());
    // Between the knots the curve rises past the 0.9 plateau to its end at 1 (the 1.1 knot shapes
    // that end), never beyond.
    EXPECT_GT(Shield::FadeCurve(0.97f), 0.95f);
    EXPECT_NEAR(Shield::FadeCurve(1.0f), 1.0f, 1e-6f);
    for (int i = 0; i <= 100; ++i)
        EXPECT_LE(Shield::FadeCurve(static_cast<float>(i) / 100.0f), 1.0f + 1e-6f) << i;

    // The fade-out runs the curve backwards from its end, not blocking from its start.
    shield.Deactivate();
    EXPECT_FALSE(shield.IsShieldCollisionActive());
    EXPECT_TRUE(shield.GetCollisionNode()->IsDisabled());
    const float fadeOut[] = {1.0f, 0.9f, 0.89f, 0.885f, 0.89f, 0.9f, 0.8f, 0.6f};
    for (const float strength : fadeOut)
    {
        shield.Update();
        EXPECT_EQ(shield.GetShieldState(), Shield::ShieldState_Deactivating);
        EXPECT_NEAR(shield.GetStrength(), strength, 1e-6f);
        EXPECT_TRUE(shield.HasAttribute(spSceneNodeAttribute_Visible));
    }
    shield.Update();
    EXPECT_EQ(shield.GetShieldState(), Shield::ShieldState_Inactive);
    EXPECT_FALSE(shield.HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_FALSE(shield.IsShieldCollisionActive());
}

TEST_F(ovRuvazuvaShieldTest, DeactivateWhileFadingInAndActivateWhileFadingOutAreIgnored)
{
    Shield shield(&m_owner, Traits());
    shield.Activate();
    shield.Update();
    shield.Update();
    shield.Deactivate();
    EXPECT_EQ(shield.GetShieldState(), Shield::ShieldState_Activating);
    EXPECT_NE(shield.GetLoopSound(), 0u);
    EXPECT_FALSE(shield.GetCollisionNode()->IsDisabled());
    EXPECT_NEAR(shield.GetStateTime(), 2.0f * c_shieldStep, 1e-6f) << "the fade goes on";
    // A second Activate does not restart it either.
    shield.Activate();
    EXPECT_NEAR(shield.GetStateTime(), 2.0f * c_shieldStep, 1e-6f);
    for (int i = 0; i < 10; ++i)
        shield.Update();
    ASSERT_EQ(shield.GetShieldState(), Shield::ShieldState_Active);
    shield.Deactivate();
    shield.Update();
    shield.Activate();
    EXPECT_EQ(shield.GetShieldState(), Shield::ShieldState_Deactivating);
    EXPECT_EQ(shield.GetLoopSound(), 0u);
    EXPECT_TRUE(shield.GetCollisionNode()->IsDisabled());
    EXPECT_EQ(HumsPlaying(), 0);
    // Uninitialise ends any state at once.
    for (int i = 0; i < 10; ++i)
        shield.Update();
    shield.Activate();
    shield.Uninitialise();
    EXPECT_EQ(shield.GetShieldState(), Shield::ShieldState_Inactive);
    EXPECT_FALSE(shield.HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_TRUE(shield.GetCollisionNode()->IsDisabled());
    EXPECT_EQ(HumsPlaying(), 0);
}

TEST_F(ovRuvazuvaShieldTest, TheHumPlaysAtTheOwnerWhileUpAndAShieldWithoutOwnerIsSilent)
{
    {
        Shield shield(nullptr, Traits());
        shield.Activate();
        shield.Update();
        EXPECT_EQ(shield.GetLoopSound(), 0u);
        EXPECT_EQ(HumsPlaying(), 0);
        EXPECT_TRUE(shield.IsShieldCollisionActive());
    }
    // Declared first: the shield leaves it before it goes.
    spSceneNode world;
    Shield shield(&m_owner, Traits());
    shield.SetParent(&world);
    shield.Activate();
    ASSERT_NE(shield.GetLoopSound(), 0u);
    EXPECT_EQ(HumsPlaying(), 1);
    // The hum follows the owner, the collision sphere the shield.
    m_owner.m_position = mlVector3D(-7.0f, 2.0f, 1.0f);
    shield.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    shield.Update();
    bool found = false;
    for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
    {
        const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
        if (!slot.inUse || slot.node->GetSoundID() != ovSoundList::Ruvazuva_Shield)
            continue;
        found = true;
        EXPECT_FLOAT_EQ(slot.node->GetPosition().x, -7.0f);
        EXPECT_FLOAT_EQ(slot.node->GetPosition().y, 2.0f);
        EXPECT_FLOAT_EQ(slot.node->GetPosition().z, 1.0f);
    }
    EXPECT_TRUE(found);
    EXPECT_FLOAT_EQ(shield.GetCollisionNode()->GetPosition().z, 3.0f);
    for (int i = 0; i < 10; ++i)
        shield.Update();
    shield.Deactivate();
    EXPECT_EQ(shield.GetLoopSound(), 0u);
    EXPECT_EQ(HumsPlaying(), 0);
}

TEST_F(ovRuvazuvaShieldTest, OnlyAPlayerShotTellsTheOwnerAndThrowsTwoSparklesAtTheSurface)
{
    utNoise::Startup([] { return 0u; });
    ASSERT_TRUE(ovSparkleManager::Startup());
    ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_GeometryCircleSparkle, 4);
    OwnerHits owner;
    spSceneNode world;
    Shield shield(&m_owner, Traits(&owner));
    shield.SetParent(&world);
    shield.SetPosition(mlVector3D(10.0f, 0.0f, 0.0f));
    const struct
    {
        int type;
        bool hit;
    } cases[] = {{8, true}, {0, false}, {9, false}, {0x108, false}, {0x10, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        owner.m_hits.clear();
        const int32_t before = ovGeometryCircleSparkle::GetRequestCount();
        plxCollisionNode::ObjectCollisionData data{shield.GetCollisionNode(),
                                                   mlVector3D(8.0f, 0.0f, 0.0f),
                                                   mlVector3D(-1.0f, 0.0f, 0.0f),
                                                   nullptr,
                                                   c.type,
                                                   nullptr};
        shield.GetCollisionHandler()->HandleObjectCollision_Internal(&data);
        EXPECT_EQ(owner.m_hits.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(ovGeometryCircleSparkle::GetRequestCount() - before, c.hit ? 2 : 0);
        if (c.hit)
        {
            EXPECT_EQ(owner.m_hits[0], &data);
        }
    }
    // The two circles at the sphere's surface towards the contact, facing along the normal, fading
    // from clear to half and the other way.
    const struct
    {
        float first, second;
        uint32_t firstColour, secondColour;
    } circles[] = {{0.8f, 1.0f, 0x002020C8u, 0x802020C8u}, {1.0f, 1.2f, 0x802020C8u, 0x002020C8u}};
    for (uint32_t i = 0; i < 2; ++i)
    {
        auto* circle = static_cast<ovGeometryCircleSparkle*>(
            ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_GeometryCircleSparkle, i));
        ASSERT_TRUE(circle->IsActive());
        EXPECT_FLOAT_EQ(circle->m_firstScaleX, circles[i].first);
        EXPECT_FLOAT_EQ(circle->m_secondScaleY, circles[i].second);
        EXPECT_EQ(circle->m_firstColour, circles[i].firstColour);
        EXPECT_EQ(circle->m_secondColour, circles[i].secondColour);
        EXPECT_FLOAT_EQ(circle->m_duration, 0.7f);
        EXPECT_EQ(circle->m_segments, 30);
        EXPECT_FLOAT_EQ(circle->m_textureRepeat, 3.0f);
        EXPECT_EQ(circle->m_stateBlock, shield.GetCollisionHandler()->GetImpactBlock());
        EXPECT_EQ(circle->GetParent(), shield.GetCollisionNode());
        EXPECT_NEAR(circle->GetPosition().x, 10.0f - 1.15f, 1e-5f);
        const mlVector3D up = circle->GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, 1.0f));
        EXPECT_NEAR(up.x, -1.0f, 1e-3f);
    }
    ovSparkleManager::Shutdown();
    utNoise::Shutdown();
}

TEST_F(ovRuvazuvaShieldTest, AShieldDeletedBeforeItsImpactSparklesEndLeavesThemToTheirPool)
{
    utNoise::Startup([] { return 0u; });
    ASSERT_TRUE(ovSparkleManager::Startup());
    ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_GeometryCircleSparkle, 2);
    {
        Shield shield(&m_owner, Traits());
        plxCollisionNode::ObjectCollisionData data{shield.GetCollisionNode(),
                                                   mlVector3D(1.0f, 0.0f, 0.0f),
                                                   mlVector3D(1.0f, 0.0f, 0.0f),
                                                   nullptr,
                                                   8,
                                                   nullptr};
        shield.GetCollisionHandler()->HandleObjectCollision_Internal(&data);
    }
    for (uint32_t i = 0; i < 2; ++i)
    {
        ovSparkleBase* circle =
            ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_GeometryCircleSparkle, i);
        EXPECT_TRUE(circle->IsActive());
        EXPECT_EQ(circle->GetParent(), nullptr);
    }
    // The pool still owns both and frees them once.
    ovSparkleManager::Shutdown();
    utNoise::Shutdown();
}

TEST_F(ovRuvazuvaShieldTest, TheStripIsSizedFromTheTraitsAndCountsBelowOneCountAsOne)
{
    const struct
    {
        float segments, rings;
        int32_t vertices;
    } cases[] = {{30.0f, 6.0f, 62}, {49.0f, 6.0f, 100}, {80.0f, 0.0f, 162}, {0.0f, -2.0f, 4}};
    for (const auto& c : cases)
    {
        Shield::ShieldTraits traits = Traits();
        traits.m_segments = c.segments;
        traits.m_rings = c.rings;
        Shield shield(nullptr, traits);
        EXPECT_EQ(shield.GetStripVertexCount(), c.vertices) << c.segments;
    }
}

// Drawing.

class ovRuvazuvaShieldDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_shieldStep);
        // The camera 12 back along -x, looking along +x.
        m_camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ScenePictureFixture::TearDown();
    }
    static uint32_t Red(uint32_t pixel) { return pixel & 0xFFu; }
    static uint32_t Blue(uint32_t pixel) { return pixel >> 16 & 0xFFu; }

    float m_savedStep = 0.0f;
};

TEST_F(ovRuvazuvaShieldDrawingTest, AtFullStrengthTheDomeTintsWithinItsRadiusAndTheRimFadesToNothing)
{
    Shield shield(nullptr, Traits());
    shield.Activate();
    for (int i = 0; i < 10; ++i)
        shield.Update();
    ASSERT_EQ(shield.GetStrength(), 1.0f);
    auto picture = Draw([&] { shield.Render(); });
    // The dome's rings from the rim inwards: blue with the colour's little red.
    for (const float y : {1.1f, 0.95f, 0.8f, -0.8f})
    {
        for (const mlVector3D& p : {mlVector3D(0.0f, y, 0.0f), mlVector3D(0.0f, 0.0f, y)})
        {
            const uint32_t pixel = At(*picture, p);
            EXPECT_GT(Blue(pixel), 0x90u) << std::hex << pixel << " at " << p.y << ", " << p.z;
            EXPECT_LT(Red(pixel), 0x30u) << std::hex << pixel;
            EXPECT_GT(Blue(pixel), 3 * Red(pixel)) << std::hex << pixel;
        }
    }
    // The rim from 1.15 to 1.35 fades out; beyond it nothing is drawn.
    const uint32_t inner = Blue(At(*picture, mlVector3D(0.0f, 1.18f, 0.0f)));
    const uint32_t middle = Blue(At(*picture, mlVector3D(0.0f, 1.25f, 0.0f)));
    const uint32_t outer = Blue(At(*picture, mlVector3D(0.0f, 1.33f, 0.0f)));
    EXPECT_GT(inner, middle);
    EXPECT_GT(middle, outer);
    EXPECT_LT(outer, 0x20u);
    EXPECT_GT(inner, 0x40u);
    for (const mlVector3D& p : {mlVector3D(0.0f, 1.45f, 0.0f), mlVector3D(0.0f, 0.0f, -1.5f),
                                mlVector3D(0.0f, 1.2f, 1.2f), mlVector3D(0.0f, 3.0f, 0.0f)})
        EXPECT_EQ(At(*picture, p), 0u) << p.y << ", " << p.z;
    // The whole picture. After a change that moves pixels on purpose, run this test with
    // ORV_GOLDEN_OUT=tests/data/ruvazuva_shield.png, look at the image, and keep it only if it looks
    // right.
    ExpectGoldenImage(*picture, std::string(ORV_SOURCE_DIR "/tests/data/ruvazuva_shield.png"));
}

TEST_F(ovRuvazuvaShieldDrawingTest, AtStrengthZeroNothingIsDrawn)
{
    Shield shield(nullptr, Traits());
    // Inactive, and then at the first update of the fade-in (strength 0).
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
        {
            shield.Activate();
            shield.Update();
            ASSERT_EQ(shield.GetStrength(), 0.0f);
        }
        auto picture = Draw([&] { shield.Render(); });
        for (const float y : {0.0f, 0.5f, 1.0f, 1.2f})
            EXPECT_EQ(At(*picture, mlVector3D(0.0f, y, 0.0f)), 0u) << pass << " " << y;
    }
}

TEST_F(ovRuvazuvaShieldDrawingTest, RenderingWithoutRenderingInfoIsFatal)
{
    Shield shield(nullptr, Traits());
    shield.Activate();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            shield.Render();
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}

} // namespace ruvazuvaShieldTest
