// Each render style drawn by an effect group through a scene display and the console device into the
// GS model, checked by the pixels at the particles' screen positions, and the quad styles together
// against a golden image.

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_ParticleEmitter.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/ps2/SP_PS2MicrocodePrimitive.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "platform/host/HOST_Image.h"
#include "support/ML_Vector.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

using Emitter = spxParticleEmitterBase;

// A camera 50 units back along -x looking at the origin; an effect group at the scene root.
class spxParticleEmitterPS2DrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxEffectManager::Startup();
        spxEffectBase::s_timeStep = 1.0f / 30.0f;
        MakeSceneView();
        m_group = new spxEffectGroup;
        m_group->SetParent(m_scene);
        m_group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 100));
    }
    void TearDown() override
    {
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // An emitter of the style whose particles sit at the points, each moving at the velocity.
    Emitter* Add(Emitter::RenderStyle style, uint32_t colour, std::initializer_list<mlVector3D> points,
                 const mlVector3D& velocity, float radius)
    {
        auto* emitter = new Emitter(static_cast<int>(points.size()), false);
        int i = 0;
        for (const mlVector3D& p : points)
        {
            Emitter::ParticleBase& particle = emitter->GetParticleArray()[i++];
            particle.m_age = 0.5f;
            particle.m_position = mlVector3DPacked(p);
            particle.m_velocity = mlVector3DPacked(velocity);
            particle.m_user = 0;
        }
        emitter->SetRenderStyle(style);
        emitter->SetRadius(radius);
        emitter->SetColor(spColorFromPacked(colour));
        // The strip pins its newest particle (the last) to the emitter.
        emitter->SetPosition(*(points.end() - 1));
        m_group->AddEffect(emitter);
        return emitter;
    }

    // Draws the scene into a 32-bit frame and returns the picture on display. The device stays up:
    // the screen positions depend on its display mode's pixel aspect.
    std::unique_ptr<gsPicture> Draw() { return DrawDisplayTwice(*m_display); }

    // The pixel at a world point.
    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    spxEffectGroup* m_group = nullptr;
};

constexpr uint32_t c_red = 0xFFFF0000u;
constexpr uint32_t c_green = 0xFF00FF00u;
constexpr uint32_t c_blue = 0xFF0000FFu;
constexpr uint32_t c_yellow = 0xFFFFFF00u;
constexpr uint32_t c_black = 0xFF000000u;

// Each live ball is a screen-facing square of its radius as projected around its particle. Sprites take
// the colour halved (255 to 127), so full red shows a little under 255.
TEST_F(spxParticleEmitterPS2DrawingTest, BallsAreSquaresOfTheirRadiusAtTheirParticles)
{
    const float radius = 2.0f;
    Emitter* emitter = Add(Emitter::RenderStyle_Balls, c_red,
                           {mlVector3D(0, -20, 10), mlVector3D(0, 20, -10), mlVector3D(0, 0, 0)},
                           mlVector3D(0, 0, 0), radius);
    // The one at the middle is dead.
    emitter->GetParticleArray()[2].m_age = 1.5f;
    auto picture = Draw();
    const auto red = [&](const mlVector3D& world)
    {
        const uint32_t pixel = At(*picture, world);
        return (pixel & 0xFFFF00u) == 0 && (pixel & 0xFFu) >= 0xFCu;
    };
    for (const mlVector3D& p : {mlVector3D(0, -20, 10), mlVector3D(0, 20, -10)})
    {
        EXPECT_TRUE(red(p)) << p.y;
        // Left and up are +y and +z: the corners just inside, just beyond the edges outside.
        const float in = 0.85f * radius, out = 1.15f * radius;
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                EXPECT_TRUE(red(p + mlVector3D(0, sy * in, sz * in))) << p.y << " " << sy << " " << sz;
        for (float s : {-1.0f, 1.0f})
        {
            EXPECT_EQ(At(*picture, p + mlVector3D(0, s * out, 0)), c_black) << p.y << " " << s;
            EXPECT_EQ(At(*picture, p + mlVector3D(0, 0, s * out)), c_black) << p.y << " " << s;
        }
    }
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), c_black);
}

TEST_F(spxParticleEmitterPS2DrawingTest, StreaksAndMotionBlurStretchAlongTheMotion)
{
    // Two units a step upwards (z), radius 1: quads from 3 below to 3 above, 1 to each side.
    Add(Emitter::RenderStyle_Streaks, c_green, {mlVector3D(0, -15, 0)}, mlVector3D(0, 0, 60), 1.0f);
    Add(Emitter::RenderStyle_MotionBlur, c_blue, {mlVector3D(0, 15, 0)}, mlVector3D(0, 0, 60), 1.0f);
    auto picture = Draw();
    for (const auto& [y, colour] : {std::pair{-15.0f, c_green}, std::pair{15.0f, c_blue}})
    {
        EXPECT_EQ(At(*picture, mlVector3D(0, y, 0)), Drawn(colour)) << y;
        EXPECT_EQ(At(*picture, mlVector3D(0, y + 0.5f, 2.5f)), Drawn(colour)) << y;
        EXPECT_EQ(At(*picture, mlVector3D(0, y - 0.5f, -2.5f)), Drawn(colour)) << y;
        EXPECT_EQ(At(*picture, mlVector3D(0, y, 4.0f)), c_black) << y;
        EXPECT_EQ(At(*picture, mlVector3D(0, y + 2.0f, 0)), c_black) << y;
    }
}

TEST_F(spxParticleEmitterPS2DrawingTest, AStripRunsThroughItsParticlesInReleaseOrder)
{
    // Oldest first from the release index 0: a ribbon 1 unit either side along z.
    Add(Emitter::RenderStyle_Strip, c_yellow,
        {mlVector3D(0, -20, 0), mlVector3D(0, -10, 5), mlVector3D(0, 0, 0)}, mlVector3D(0, 0, 0), 1.0f);
    auto picture = Draw();
    EXPECT_EQ(At(*picture, mlVector3D(0, -15, 2.5f)), Drawn(c_yellow));
    EXPECT_EQ(At(*picture, mlVector3D(0, -5, 2.5f)), Drawn(c_yellow));
    EXPECT_EQ(At(*picture, mlVector3D(0, -10.5f, 4.75f)), Drawn(c_yellow));
    EXPECT_EQ(At(*picture, mlVector3D(0, -10, 7.5f)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(0, -15, -1.5f)), c_black);
    // Nothing beyond the ends.
    EXPECT_EQ(At(*picture, mlVector3D(0, 3, 0)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(0, -23, 0)), c_black);
}

// The quad styles in one frame against the golden image (balls are checked by their pixels above).
// After a change that moves pixels on purpose,
// run this test with ORV_GOLDEN_OUT=tests/data/effect_styles.png, look at the image, and keep it only
// if it looks right.
TEST_F(spxParticleEmitterPS2DrawingTest, TheQuadStylesMatchTheirGoldenImage)
{
    Emitter* streaks = Add(Emitter::RenderStyle_Streaks, c_green,
                           {mlVector3D(0, 10, 15), mlVector3D(0, 20, 15), mlVector3D(0, 30, 15)},
                           mlVector3D(0, 45, 45), 0.75f);
    streaks->SetColorFunction(Emitter::ColorFunction_Rainbow);
    streaks->GetParticleArray()[0].m_age = 0.1f;
    streaks->GetParticleArray()[2].m_age = 0.9f;
    Add(Emitter::RenderStyle_MotionBlur, c_blue, {mlVector3D(0, -25, -15), mlVector3D(0, -15, -15)},
        mlVector3D(0, 60, 0), 1.0f);
    Emitter* strip = Add(Emitter::RenderStyle_Strip, c_yellow,
                         {mlVector3D(0, 5, -20), mlVector3D(0, 12, -10), mlVector3D(0, 20, -18),
                          mlVector3D(0, 28, -8), mlVector3D(0, 35, -15)},
                         mlVector3D(0, 0, 0), 1.5f);
    strip->SetColorFunction(Emitter::ColorFunction_BlackBody);
    for (int i = 0; i < 5; ++i)
        strip->GetParticleArray()[i].m_age = 0.5f + 0.1f * static_cast<float>(i);
    auto picture = Draw();
    ExpectGoldenImage(*picture, std::string(ORV_SOURCE_DIR "/tests/data/effect_styles.png"));
}

} // namespace
