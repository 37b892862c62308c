// The auto-blaster shot's two looks as the device records them (the tracer band of level 0, the twenty
// spinner quads of every other level), its spinners' axes and steady spin, the bouncing shell's band, and
// the lens-flare sprite behaviours: brightness by how the flare faces the camera, and the flash's fade.
#include "game/enemyweapons/OV_MechAutoBlasterVisual.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_LensFlareSpriteBehaviours.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/weapons/OV_MechAutoBlasterDraw.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/render/extras/effects/SP_EffectTestFixture.h"

#include "shell/SH_Random.h"
#include "support/UT_RandomRotator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace autoblastervisualtest
{

// The extents of the vertices on each axis.
struct Box
{
    mlVector3D low{1e9f, 1e9f, 1e9f};
    mlVector3D high{-1e9f, -1e9f, -1e9f};
};

template <typename Vertex>
Box BoxOf(const std::vector<Vertex>& vertices)
{
    Box box;
    for (const Vertex& v : vertices)
    {
        box.low = mlVector3D(std::min(box.low.x, v.x), std::min(box.low.y, v.y), std::min(box.low.z, v.z));
        box.high =
            mlVector3D(std::max(box.high.x, v.x), std::max(box.high.y, v.y), std::max(box.high.z, v.z));
    }
    return box;
}

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The camera at (-50, 0, 0) looks along +x: a band along y shows its width along z.
class ovMechAutoBlasterPrototypeVisualTest : public ovTest::PrimitiveFixture
{
protected:
    void Clear()
    {
        m_device->m_primitives.clear();
        m_device->m_recorder.m_strips.clear();
    }

    shRandom m_random;
};

TEST_F(ovMechAutoBlasterPrototypeVisualTest, LevelZeroDrawsOnlyTheTracerEveryOtherLevelOnlyTheSpinners)
{
    m_random.Seed(4321);
    ovMechAutoBlasterPrototypeVisual visual;
    BeginRender();
    const mlVector3D p(0.0f, 2.0f, 1.0f);
    // Flying along +y.
    const mlQuaternion alongY(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);
    // Switching the level between shots switches the look.
    for (int32_t level : {0, 1, 0, 2, -1, 0})
    {
        SCOPED_TRACE(level);
        Clear();
        visual.SetLevel(level);
        visual.Render(p, alongY);
        if (level == 0)
        {
            ASSERT_EQ(m_device->m_primitives.size(), 1u);
            EXPECT_TRUE(m_device->m_recorder.m_strips.empty());
            const auto& band = m_device->m_primitives[0].vertices;
            const Box box = BoxOf(band);
            // From the shot back 3.5 along its flight, 0.05 to either side.
            EXPECT_NEAR(box.high.y, 2.0f, 1e-4f);
            EXPECT_NEAR(box.low.y, -1.5f, 2e-3f);
            EXPECT_NEAR(box.high.z, 1.05f, 1e-4f);
            EXPECT_NEAR(box.low.z, 0.95f, 1e-4f);
            for (const spPrimitiveVertex& v : band)
                EXPECT_EQ(v.colour, 0xAFFFFFFFu);
            continue;
        }
        EXPECT_TRUE(m_device->m_primitives.empty());
        const auto& quads = m_device->m_recorder.m_strips;
        ASSERT_EQ(quads.size(), 20u);
        for (size_t i = 0; i < quads.size(); ++i)
        {
            // Every spinner centred on the shot, 1.3 from the centre to each side, white.
            mlVector3D centre(0.0f, 0.0f, 0.0f);
            for (const ovTest::StreamVertex& v : quads[i])
            {
                centre += mlVector3D(v.x, v.y, v.z) * (1.0f / static_cast<float>(quads[i].size()));
                EXPECT_EQ(v.nativeColour, 0x7F7F7F7Fu);
            }
            ExpectNear(centre, p, 1e-3f);
            const ovTest::StreamVertex& corner = quads[i][0];
            EXPECT_NEAR((mlVector3D(corner.x, corner.y, corner.z) - p).Magnitude(), 1.3f * std::sqrt(2.0f),
                        1e-3f);
        }
        // Only their axes differ.
        EXPECT_NE(quads[0][0].x, quads[1][0].x);
    }
}

TEST_F(ovMechAutoBlasterPrototypeVisualTest, SpinnersHaveUnitCrossAxesAndEachSpinsAtItsOwnSteadyRate)
{
    m_random.Seed(99);
    ovMechAutoBlasterPrototypeVisual visual;
    for (int i = 0; i < ovMechAutoBlasterPrototypeVisual::c_spinnerCount; ++i)
    {
        EXPECT_NEAR(visual.GetFirstAxis(i).Magnitude(), 1.0f, 1e-3f) << i;
        EXPECT_NEAR(visual.GetSecondAxis(i).Magnitude(), 1.0f, 1e-3f) << i;
        EXPECT_NEAR(visual.GetFirstAxis(i) * visual.GetSecondAxis(i), 0.0f, 1e-3f) << i;
    }
    // The turn of a spinner's first axis over one update, for three updates: the same each time.
    auto turn = [&](int i)
    {
        const mlVector3D before = visual.GetFirstAxis(i);
        visual.Update();
        return std::acos(std::clamp(before * visual.GetFirstAxis(i), -1.0f, 1.0f));
    };
    const float turn0 = turn(0);
    const uint32_t state = m_random.GetGenerator().GetState();
    EXPECT_NEAR(turn(0), turn0, 1e-3f);
    EXPECT_NEAR(turn(0), turn0, 1e-3f);
    // The rotator's tables were drawn once: later updates draw nothing.
    EXPECT_TRUE(utRandomRotator::AreTablesInitialised());
    EXPECT_EQ(m_random.GetGenerator().GetState(), state);
    // Spinners 0 and 5 use different entries of the tables.
    EXPECT_GT(std::fabs(turn(5) - turn0), 1e-4f);
    mlVector3D offset(1.0f, 1.0f, 1.0f);
    float radius = 0.0f;
    visual.CalculateCollisionSphereAndOffset(offset, radius);
    EXPECT_EQ(offset.x + offset.y + offset.z, 0.0f);
    EXPECT_EQ(radius, 0.2f);
    EXPECT_EQ(visual.GetStaticStruct(), nullptr);
    EXPECT_EQ(visual.GetTraitStruct(), nullptr);
}

TEST_F(ovMechAutoBlasterPrototypeVisualTest, TheBouncingShellsBandIsAlways0025WideWhateverItIsGiven)
{
    BeginRender();
    for (float given : {0.0f, 0.025f, 5.0f, -1.0f})
    {
        SCOPED_TRACE(given);
        Clear();
        ovDrawMechAutoBlasterProjectile(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 2.0f, 0.0f), given,
                                        nullptr);
        ASSERT_EQ(m_device->m_primitives.size(), 1u);
        const Box box = BoxOf(m_device->m_primitives[0].vertices);
        EXPECT_NEAR(box.high.z, 0.025f, 1e-5f);
        EXPECT_NEAR(box.low.z, -0.025f, 1e-5f);
        EXPECT_NEAR(box.high.y, 2.0f, 1e-5f);
    }
}

// Flares at the origin seen by the camera at (-50, 0, 0): the view direction to them is +x.
class ovLensFlareSpriteBehavioursTest : public spTest::EffectSceneFixture
{
protected:
    void SetUp() override
    {
        EffectSceneFixture::SetUp();
        // The flares' timers step by the game's step time, which a game started earlier in the process sets.
        ovGame::SetStepTime(1.0f / 30.0f);
        m_group = std::make_unique<ovWorldSpaceEffectGroup>();
        m_archive = std::make_unique<ovSpriteArchive>(4);
    }
    void TearDown() override
    {
        m_archive.reset();
        m_group.reset();
        ovGame::SetStepTime(1.0f / 30.0f);
        EffectSceneFixture::TearDown();
    }

    std::unique_ptr<ovWorldSpaceEffectGroup> m_group;
    std::unique_ptr<ovSpriteArchive> m_archive;
    const mlMatrix3x4 m_camera{mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1),
                               mlVector3D(0, 0, 0)};
};

TEST_F(ovLensFlareSpriteBehavioursTest, TheFlareShinesAsDirectlyAsItFacesTheCameraAndBlackWhenItFacesAway)
{
    const struct
    {
        mlVector3D direction;
        float brightness;
    } cases[] = {
        {{-1.0f, 0.0f, 0.0f}, 1.0f}, {{-0.6f, 0.8f, 0.0f}, 0.6f}, {{-0.25f, 0.0f, 0.0f}, 0.25f},
        {{0.0f, 1.0f, 0.0f}, 0.0f},  {{0.6f, 0.8f, 0.0f}, 0.0f},  {{1.0f, 0.0f, 0.0f}, 0.0f},
    };
    const ovRenderingInfo info(*m_display, nullptr, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.brightness);
        ovSpriteBehaviour_LensFlare flare;
        ovSprite* sprite = m_archive->CaptureSprite();
        ASSERT_NE(sprite, nullptr);
        flare.Begin(*sprite);
        flare.m_direction = c.direction;
        // Red and green scale, blue is held at 1, alpha is kept.
        flare.m_colour = spColor(0.5f, 1.0f, 3.0f, 0.7f);
        m_device.Take();
        flare.PreRender(m_camera);
        EXPECT_NEAR(sprite->GetColor().r, 0.5f * c.brightness, 1e-5f);
        EXPECT_NEAR(sprite->GetColor().g, c.brightness, 1e-5f);
        EXPECT_NEAR(sprite->GetColor().b, std::min(3.0f * c.brightness, 1.0f), 1e-5f);
        EXPECT_EQ(sprite->GetColor().a, 0.7f);
        // Drawn 0.3 nearer the camera, texture blend mode 2.
        ExpectNear(sprite->GetPosition(), mlVector3D(-0.3f, 0.0f, 0.0f));
        const std::vector<std::string> log = m_device.Take();
        EXPECT_NE(std::find(log.begin(), log.end(), "SetRenderState 4 2"), log.end());
        flare.PostRender(m_camera);
    }
}

TEST_F(ovLensFlareSpriteBehavioursTest, TheFlashFadesAsOneMinusTSquaredAndEndsAtTheSeventhStep)
{
    ovSpriteBehaviour_LensFlareFlash flash;
    ovSprite* sprite = m_archive->CaptureSprite();
    flash.Begin(*sprite);
    flash.m_timer = 0.0f;
    for (int step = 1; step < 7; ++step)
    {
        sprite->Update();
        ASSERT_EQ(flash.GetSprite(), sprite) << step;
        const float t = static_cast<float>(step) / 7.0f;
        EXPECT_NEAR(flash.m_colour.a, 0.5f * (1.0f - t * t), 1e-4f) << step;
        EXPECT_EQ(flash.m_colour.r, 1.0f);
        EXPECT_EQ(flash.m_colour.b, 1.0f);
    }
    // The seventh step reaches 0.23333333 s: the flash ends and its sprite goes back.
    sprite->Update();
    EXPECT_EQ(flash.GetSprite(), nullptr);
    EXPECT_FALSE(m_archive->IsLent(m_archive->IndexOf(sprite)));
}

TEST_F(ovLensFlareSpriteBehavioursTest, AFlareDrawnWithoutARenderingInfoIsFatal)
{
    ovSpriteBehaviour_LensFlare flare;
    flare.Begin(*m_archive->CaptureSprite());
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            flare.PreRender(m_camera);
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}

} // namespace autoblastervisualtest
