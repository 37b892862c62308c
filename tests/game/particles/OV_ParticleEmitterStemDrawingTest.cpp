// Lent stems drawn by the world-space group through a scene display, the console device and the GS
// model, checked by the pixels at their particles' screen positions: a shown stem's particles where they
// project, in the colour its owner's PreRender set and not the one its PostRender set; a hidden stem's
// particles nowhere. Then the stem variants: squares across the velocity, squares moved along their path,
// shadows darkening what lies under their particles, the twin's offset second copy, and the geometry
// node at each particle.

#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ParticleEmitterStemVariants.h"

#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stemDrawingTest
{

// Draws its stem red and leaves it blue: the drawing between the two shows red.
class Painting : public ovParticleEmitterBehaviour
{
public:
    ovParticleEmitterRequest Request() const override { return {1, 4, ovParticleEmitterType_Standard}; }
    void PreRender() override
    {
        m_calls.push_back("pre");
        m_stem->SetColor(spColor(1.0f, 0.0f, 0.0f, 1.0f));
    }
    void PostRender() override
    {
        m_calls.push_back("post");
        m_stem->SetColor(spColor(0.0f, 0.0f, 1.0f, 1.0f));
    }
    std::vector<std::string> m_calls;
};

// A camera 50 units back along -x looking at the origin, the world-space group at the scene root with
// two stems of four particles.
class ovParticleEmitterStemDrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxEffectManager::Startup();
        MakeSceneView();
        m_group = new ovWorldSpaceEffectGroup;
        m_group->SetParent(m_scene);
        m_group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 100));
        static const ovEmitterStemDistribution c_table[] = {{4, 2, ovParticleEmitterType_Standard, nullptr}};
        m_archive = std::make_unique<ovParticleGroupArchive>(c_table, 1);
    }
    void TearDown() override
    {
        m_shown.End();
        m_hidden.End();
        m_archive.reset();
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // Lends a stem to the behaviour with particles of radius 2 at the points.
    ovParticleEmitterStem& Lend(ovParticleEmitterBehaviour& behaviour, std::initializer_list<mlVector3D> points)
    {
        ovParticleEmitterStem* stem = m_archive->FindStem(behaviour.Request());
        EXPECT_NE(stem, nullptr);
        behaviour.Begin(*stem);
        stem->SetRadius(2.0f);
        spxEffectBase::s_isRootLevel = true;
        for (const mlVector3D& p : points)
            stem->ReleaseParticle(p, mlVector3D(0, 0, 0), 0, 0.5f);
        return *stem;
    }

    std::unique_ptr<gsPicture> Draw()
    {
        return DrawDisplayTwice(*m_display, [this] { m_device->FlushTextureMemory(); });
    }

    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y)) & 0xFFFFFFu;
    }
    static bool IsRed(uint32_t pixel) { return (pixel & 255) > 0xC0 && (pixel >> 8 & 255) < 0x40 && (pixel >> 16) < 0x40; }

    ovWorldSpaceEffectGroup* m_group = nullptr;
    std::unique_ptr<ovParticleGroupArchive> m_archive;
    Painting m_shown;
    Painting m_hidden;
};

} // namespace stemDrawingTest

using namespace stemDrawingTest;

TEST_F(ovParticleEmitterStemDrawingTest, AShownStemDrawsItsParticlesBetweenItsOwnersHooksAndAHiddenOneNothing)
{
    ovParticleEmitterStem& shown = Lend(m_shown, {mlVector3D(0, -10, 5), mlVector3D(0, 12, -6)});
    shown.SetDisabled(false);
    Lend(m_hidden, {mlVector3D(0, 0, 12), mlVector3D(0, 0, -12)});
    auto picture = Draw();
    for (const mlVector3D& inside :
         {mlVector3D(0, -10, 5), mlVector3D(0, -11.5f, 6.5f), mlVector3D(0, 12, -6), mlVector3D(0, 10.5f, -4.5f)})
        EXPECT_TRUE(IsRed(At(*picture, inside))) << std::hex << At(*picture, inside) << " " << inside.y;
    for (const mlVector3D& outside : {mlVector3D(0, -10, 8.5f), mlVector3D(0, 0, 0), mlVector3D(0, 0, 12),
                                      mlVector3D(0, 0, -12)})
        EXPECT_EQ(At(*picture, outside), 0u) << outside.y << " " << outside.z;
    // Once per drawing of the display, each drawing bracketed; the hidden stem's owner never asked.
    const std::vector<std::string> twice = {"pre", "post", "pre", "post"};
    EXPECT_EQ(m_shown.m_calls, twice);
    EXPECT_TRUE(m_hidden.m_calls.empty());
    EXPECT_EQ(shown.GetColor().b, 1.0f);
}

namespace stemVariantsDrawingTest
{

class VariantHolder : public ovParticleEmitterBehaviour
{
public:
    explicit VariantHolder(ovParticleEmitterType type) : m_type(type) {}
    ovParticleEmitterRequest Request() const override { return {1, 4, m_type}; }
    ovParticleEmitterType m_type;
};

// A white background stem and one stem of each drawn variant, in the world-space group at the scene's
// root: a camera at (-50, 0, 0) looking along +x, y to the left, z up.
class ovParticleEmitterStemVariantsDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        spxEffectManager::Startup();
        m_group = new ovWorldSpaceEffectGroup;
        m_group->SetParent(m_scene);
        m_group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 200));
        static const ovEmitterStemDistribution c_table[] = {{4, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {4, 1, ovParticleEmitterType_SimpleShadow, nullptr},
                                                            {4, 1, ovParticleEmitterType_Fixed, nullptr},
                                                            {4, 1, ovParticleEmitterType_SimplePath, nullptr},
                                                            {4, 1, ovParticleEmitterType_Gemini, nullptr},
                                                            {4, 1, ovParticleEmitterType_Geometry, nullptr}};
        m_archive = std::make_unique<ovParticleGroupArchive>(c_table, 6);
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        m_holders.clear();
        m_archive.reset();
        spxEffectManager::Startup();
        ScenePictureFixture::TearDown();
    }

    // A shown stem of the type, opaque white, of radius r.
    ovParticleEmitterStem& Lend(ovParticleEmitterType type, float r)
    {
        m_holders.push_back(std::make_unique<VariantHolder>(type));
        ovParticleEmitterStem* stem = m_archive->FindStem(m_holders.back()->Request());
        EXPECT_NE(stem, nullptr);
        m_holders.back()->Begin(*stem);
        stem->SetDisabled(false);
        stem->EnableRelease(false);
        stem->SetRadius(r);
        stem->SetColor(spColor(1, 1, 1, 1));
        return *stem;
    }

    static int Red(uint32_t pixel) { return static_cast<int>(pixel & 0xFFu); }
    static int Green(uint32_t pixel) { return static_cast<int>(pixel >> 8 & 0xFFu); }

    std::unique_ptr<ovParticleGroupArchive> m_archive;
    std::vector<std::unique_ptr<VariantHolder>> m_holders;
    ovWorldSpaceEffectGroup* m_group = nullptr;
};

} // namespace stemVariantsDrawingTest

using namespace stemVariantsDrawingTest;

TEST_F(ovParticleEmitterStemVariantsDrawingTest, FixedSquaresLieAcrossTheirVelocities)
{
    ovParticleEmitterStem& stem = Lend(ovParticleEmitterType_Fixed, 2.0f);
    stem.SetParameter(0, mlVector4D(0, 0, 1, 0));
    // Moving at the camera: a square facing it. Moving up: a square seen edge-on.
    stem.ReleaseParticle(mlVector3D(0, -6, 0), mlVector3D(-1, 0, 0), 0, 0.5f);
    stem.ReleaseParticle(mlVector3D(0, 6, 0), mlVector3D(0, 0, 1), 0, 0.5f);
    auto picture = Draw([] {});
    for (const mlVector3D& inside : {mlVector3D(0, -6, 0), mlVector3D(0, -7.5f, 1.5f), mlVector3D(0, -4.5f, -1.5f)})
        EXPECT_GT(Red(At(*picture, inside)), 0xF0) << inside.y << " " << inside.z;
    EXPECT_EQ(At(*picture, mlVector3D(0, -6, 2.6f)), 0u);
    for (const mlVector3D& across : {mlVector3D(0, 7.5f, 1.5f), mlVector3D(0, 4.5f, -1.5f)})
        EXPECT_EQ(At(*picture, across), 0u) << across.y;
}

TEST_F(ovParticleEmitterStemVariantsDrawingTest, PathSquaresAreDrawnWhereThePathTakesThemNotWhereTheyStand)
{
    ovParticleEmitterStem& stem = Lend(ovParticleEmitterType_SimplePath, 1.0f);
    stem.SetParameter(0, mlVector4D(0, 0, 10, 0));
    stem.SetParameter(1, mlVector4D(0, 0, -4, 0));
    stem.SetParticleLife(2.0f);
    // One second old: 10 - 2 = 8 above where it stands.
    stem.ReleaseParticle(mlVector3D(0, 0, -6), mlVector3D(0, 0, 0), 0, 0.5f);
    auto picture = Draw([] {});
    EXPECT_GT(Red(At(*picture, mlVector3D(0, 0, 2))), 0xF0);
    EXPECT_GT(Red(At(*picture, mlVector3D(0, 0.7f, 2.7f))), 0xF0);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, -6)), 0u);
}

TEST_F(ovParticleEmitterStemVariantsDrawingTest, ShadowsDarkenWhatLiesUnderTheirParticles)
{
    // A white wall far behind, drawn first.
    ovParticleEmitterStem& wall = Lend(ovParticleEmitterType_Standard, 40.0f);
    wall.ReleaseParticle(mlVector3D(100, 0, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    // Above the plane z = -6 with the light straight down, shadows of half size 4 seen from above the
    // plane: the camera stands at height 0 and the shadows lie below it.
    ovParticleEmitterStem& stem = Lend(ovParticleEmitterType_SimpleShadow, 1.0f);
    stem.SetPixelBlend(spPixelBlendMode_Alpha);
    stem.SetParameter(0, mlVector4D(0, 0, 1, -6));
    stem.SetParameter(1, mlVector4D(0, 0, -1, 0));
    stem.SetParameter(3, mlVector4D(4.0f, 0, 0, 0));
    stem.ReleaseParticle(mlVector3D(0, 8, 2), mlVector3D(0, 0, 0), 0, 0.5f);
    auto picture = Draw([] {});
    // Under the particle: white at three quarters; beside the shadow: the wall's white; the particle
    // itself white over its own shadow.
    const int under = Red(At(*picture, mlVector3D(-3, 8, -6)));
    EXPECT_NEAR(under, 191, 6);
    EXPECT_GT(Red(At(*picture, mlVector3D(-3, -8, -6))), 0xF0);
    EXPECT_GT(Red(At(*picture, mlVector3D(0, 8, 2))), 0xF0);
}

TEST_F(ovParticleEmitterStemVariantsDrawingTest, TheTwinsSecondCopyIsDrawnOffsetSmallerAndInItsOwnColour)
{
    ovParticleEmitterStem& stem = Lend(ovParticleEmitterType_Gemini, 2.0f);
    stem.SetColor(spColor(1, 0, 0, 1));
    stem.SetParameter(0, mlVector4D(0.5f, 0, 0, 0));
    stem.SetParameter(2, mlVector4D(0, 1, 0, 1));
    stem.SetParameter(3, mlVector4D(0, 6, 0, 0));
    stem.ReleaseParticle(mlVector3D(0, -3, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    auto picture = Draw([] {});
    const uint32_t first = At(*picture, mlVector3D(0, -3, 1.5f));
    EXPECT_GT(Red(first), 0xF0);
    EXPECT_LT(Green(first), 0x10);
    const uint32_t second = At(*picture, mlVector3D(0, 3, 0.5f));
    EXPECT_GT(Green(second), 0xF0);
    EXPECT_LT(Red(second), 0x10);
    // Half the radius: nothing 1.5 up from the second copy.
    EXPECT_EQ(At(*picture, mlVector3D(0, 3, 1.5f)), 0u);
}

// The geometry node drawn once per particle, turned to its velocity and scaled by its radius: here an
// effect group holding one white sprite of radius 1 one unit along the node's x and one up its z.
TEST_F(ovParticleEmitterStemVariantsDrawingTest, TheGeometryNodeIsDrawnAtEachParticleScaledByItsRadius)
{
    spxEffectGroup node;
    auto* sprite = new spxSprite;
    sprite->SetPosition(mlVector3D(0, 0, 1));
    sprite->SetRadius(1.0f);
    sprite->SetColor(spColor(1, 1, 1, 1));
    node.AddEffect(sprite);
    ovParticleEmitterStem& stem = Lend(ovParticleEmitterType_Geometry, 2.0f);
    stem.SetParameterPointer(0, &node);
    stem.ReleaseParticle(mlVector3D(0, -8, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    stem.ReleaseParticle(mlVector3D(0, 8, -4), mlVector3D(0, 0, 0), 0, 0.5f);
    auto picture = Draw([] {});
    // At radius 2 the sprite stands 2 up from each particle, 2 across.
    for (const mlVector3D& at : {mlVector3D(0, -8, 2), mlVector3D(0, 8, -2)})
        EXPECT_GT(Red(At(*picture, at)), 0xF0) << at.y;
    EXPECT_GT(Red(At(*picture, mlVector3D(0, -9.5f, 3.5f))), 0xF0);
    EXPECT_EQ(At(*picture, mlVector3D(0, -8, -0.6f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), 0u);
}
