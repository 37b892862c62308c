// Lent sprites drawn by the world-space group through a scene display, the console device and the GS
// model, checked by the pixels at their points' screen positions: a plain sprite where it projects, and a
// texture of one quarter (texture (1, 1) red, the rest green) shown whole by a mirrored-quarters sprite
// and once by a standard one.

#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_EffectsManager.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace spriteDrawingTest
{

// A camera 50 units back along -x looking at the origin, the world-space group at the scene root.
class ovSpriteDrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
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
        m_archive = std::make_unique<ovSpriteArchive>(4);
    }
    void TearDown() override
    {
        m_behaviour.End();
        m_archive.reset();
        m_texture.reset();
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // A lent, begun sprite of radius 5 at the point.
    ovSprite& Lend(const mlVector3D& at, ovSpriteType type)
    {
        ovSprite* sprite = m_archive->CaptureSprite();
        m_behaviour.Begin(*sprite);
        sprite->SetPosition(at);
        sprite->SetRadius(5.0f);
        sprite->SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
        sprite->SetType(type);
        return *sprite;
    }

    // 16 x 16 texels: the quarter nearest texture (1, 1) red, the rest green, opaque (GS alpha 0x80).
    void MakeQuarterTexture()
    {
        m_texture = std::make_unique<spTextureNative_Playstation2>(16, 16, 32);
        const spPS2ConverterData& data = m_texture->GetConverterData();
        spTextureNative_Playstation2_ImageData* image = data.m_imageData[data.m_paletteCount];
        ASSERT_NE(image->m_data, nullptr);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image->m_data[y * image->m_width + x] = x >= 8 && y >= 8 ? 0x800000FFu : 0x8000FF00u;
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
    static bool IsRed(uint32_t pixel) { return (pixel & 255) > 0xC0 && (pixel >> 8 & 255) < 0x40; }
    static bool IsGreen(uint32_t pixel) { return (pixel >> 8 & 255) > 0xC0 && (pixel & 255) < 0x40; }

    ovWorldSpaceEffectGroup* m_group = nullptr;
    std::unique_ptr<ovSpriteArchive> m_archive;
    std::unique_ptr<spTextureNative_Playstation2> m_texture;
    ovSpriteBehaviour m_behaviour;
};

} // namespace spriteDrawingTest

using namespace spriteDrawingTest;

TEST_F(ovSpriteDrawingTest, AStandardSpriteCoversItsSquareWhereItProjects)
{
    ovSprite& sprite = Lend(mlVector3D(0, -10, 5), ovSpriteType_Standard);
    sprite.SetColor(spColor(1.0f, 0.0f, 0.0f, 1.0f));
    auto picture = Draw();
    for (const mlVector3D& inside : {mlVector3D(0, -10, 5), mlVector3D(0, -14, 9), mlVector3D(0, -6, 1)})
        EXPECT_TRUE(IsRed(At(*picture, inside))) << inside.y << " " << inside.z;
    for (const mlVector3D& outside : {mlVector3D(0, -16, 5), mlVector3D(0, -10, 11), mlVector3D(0, 0, 0)})
        EXPECT_EQ(At(*picture, outside), 0u) << outside.y << " " << outside.z;
}

TEST_F(ovSpriteDrawingTest, MirroredQuartersShowTheWholeImageFromOneQuarterWithTextureOneOneAtTheCentre)
{
    struct Case
    {
        ovSpriteType m_type;
        int m_redCorners; // of the four points (+-3.5, +-3.5) about the centre
        bool m_redCentre;
    };
    const Case cases[] = {{ovSpriteType_MirroredQuarters, 0, true}, {ovSpriteType_Standard, 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_type);
        MakeQuarterTexture();
        ovSprite& sprite = Lend(mlVector3D(0, 0, 0), c.m_type);
        sprite.SetTexture(m_texture.get());
        auto picture = Draw();
        int red = 0;
        for (float y : {-3.5f, 3.5f})
            for (float z : {-3.5f, 3.5f})
            {
                const uint32_t pixel = At(*picture, mlVector3D(0, y, z));
                EXPECT_TRUE(IsRed(pixel) || IsGreen(pixel)) << std::hex << pixel;
                red += IsRed(pixel) ? 1 : 0;
            }
        EXPECT_EQ(red, c.m_redCorners);
        if (c.m_redCentre)
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    EXPECT_TRUE(IsRed(At(*picture, mlVector3D(0, y, z)))) << y << " " << z;
        EXPECT_EQ(At(*picture, mlVector3D(0, 0, 7)), 0u);
        m_behaviour.End();
        StopDevice();
    }
}
