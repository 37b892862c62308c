// Lent stems drawn by the world-space group through a scene display, the console device and the GS
// model, checked by the pixels at their particles' screen positions: a shown stem's particles where they
// project, in the colour its owner's PreRender set and not the one its PostRender set; a hidden stem's
// particles nowhere.

#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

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
