// The teleport-in's effects and their neighbours through a whole console device and the GS model, the
// camera at (-4, 0, 0) looking along +x at the origin, with the class blocks of the render-state block
// archive and no textures: each is checked at the pixels the camera's projection gives for its parts.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_BurnTeleportIn.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_LaserImpactFlash.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_SurfaceParticleSet.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_MeshSurface.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The burn test fills this object's particle set and passes the same value to Begin; the two must
// agree or the burn would read a set without points.
constexpr auto c_object = ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri;

// Pixels read back from the picture hold red in the low byte and blue in bits 16 to 23, so
// 0x00204080 gives red 0x80 and blue 0x20.
uint32_t Red(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t Blue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

class ovTeleportInDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because it provides the camera moved on the next line.
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(mlVector3D(-4.0f, 0.0f, 0.0f));
        m_blocks = std::make_unique<ovRenderStateBlockArchive>();
        m_savedStep = ovGame::GetStepTime();
        // One object per class: a test that starts the same effect twice must end it or begin the
        // same object again. The count handed to the archive must match the number of rows.
        const ovScheduledObjectDistribution table[] = {
            {&ovBurnTeleportIn::CreationMethod, "ovBurnTeleportIn", 1, nullptr},
            {&ovEnergySuckCharacterGlow::CreationMethod, "ovEnergySuckCharacterGlow", 1, nullptr},
            {&ovLaserImpactFlash::CreationMethod, "ovLaserImpactFlash", 1, nullptr},
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 1, nullptr},
        };
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 4);
    }
    void TearDown() override
    {
        // The effects go before the render-state blocks, and the step time, which is shared by the
        // whole program, is put back for later tests.
        m_archive.reset();
        m_blocks.reset();
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    // A body part of the creature at the position, its own sphere of the radius round its origin.
    spSceneNode* Part(spSceneNode* parent, const char* name, const mlVector3D& position, float radius)
    {
        auto* node = new spSceneNode;
        node->SetName(name);
        // The mark makes a plain node count as a body part, so no mesh data is needed.
        node->SetAttribute(spSceneNodeAttribute_Mesh, true);
        node->SetBoundingVolume(spBoundingVolume(mlVector3DZero, radius));
        node->SetParent(parent);
        node->SetPosition(position);
        return node;
    }

    std::unique_ptr<ovRenderStateBlockArchive> m_blocks;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    ovSurfaceParticleTestManager m_manager;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovTeleportInDrawingTest, TheBurnDrawsTheShownPointsOfItsPartsInBurnColours)
{
    auto* creature = new spSceneNode;
    creature->SetParent(m_scene);
    // The part sits half a unit down, so its points at z 0.5 land at scene z 0 and the one at z 1
    // lands at z 0.5.
    Part(creature, "Body", mlVector3D(0.0f, 0.0f, -0.5f), 1.0f);
    ovSurfaceParticleSet& set = m_manager.GetParticleSet(c_object);
    set.SetSceneNodeName("Body");
    // Order entries refer to a set by this hint, so the two zeros below both draw on this set.
    set.SetIteratorHint(0);
    set.CreateElements(1);
    ovSurfaceParticleElement& element = set.GetSurfaceElement(0);
    element.m_count = 1;
    element.m_data.resize(1);
    ovSurfacePositionData& data = element.GetSurfaceParticleData(0);
    data.CreateArray(3, false);
    data.m_positions = {mlVector3D(0.0f, -0.5f, 0.5f), mlVector3D(0.0f, 0.5f, 0.5f), mlVector3D(0.0f, 0.0f, 1.0f)};
    // Two points shown: the third stays dark.
    set.SetIteratorOrder({0, 0});
    auto* burn = ovScheduledObjectArchive_FindFreeObject<ovBurnTeleportIn>();
    ASSERT_NE(burn, nullptr);
    burn->Begin(c_object, *creature, 1.7f, 0.3f, ovCharacterGibSetType_Default);
    // At 666 points a second this step covers 66 order entries, more than the two there are, so
    // one update shows both.
    ovGame::SetStepTime(0.1f);
    burn->Update();
    auto picture = Draw([&] { burn->Render(); });
    for (const mlVector3D& point : {mlVector3D(0.0f, -0.5f, 0.0f), mlVector3D(0.0f, 0.5f, 0.0f)})
    {
        const uint32_t pixel = At(*picture, point);
        EXPECT_GT(Red(pixel), Blue(pixel)) << std::hex << pixel;
    }
    // This is where the third point would be, had the order named it.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 0.5f)), 0u);
    // The origin lies half a unit from both shown points, so a dark pixel here proves that they
    // are drawn as small separate spots.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
}

TEST_F(ovTeleportInDrawingTest, TheEnergySuckGlowSpinsASpriteOverEveryPartButTheClearFirst)
{
    spSceneNode creature;
    Part(&creature, "First", mlVector3D(0.0f, -1.0f, 0.0f), 0.1f);
    Part(&creature, "Second", mlVector3D(0.0f, 1.0f, 0.0f), 0.1f);
    auto* glow = ovScheduledObjectArchive_FindFreeObject<ovEnergySuckCharacterGlow>();
    ASSERT_NE(glow, nullptr);
    glow->Begin(creature, mlTransformIdentity);
    // The setting keeps blue in its low byte, unlike the pixels read back, where the same blue is
    // expected in bits 16 to 23.
    glow->SetColor(0xFF0000FFu);
    auto dark = Draw([&] { glow->Render(); });
    EXPECT_EQ(At(*dark, mlVector3D(0.0f, 1.0f, 0.0f)), 0u);
    // Full intensity gives the size factor 12, which is multiplied by the part's radius of 0.1.
    glow->SetIntensity(1.0f);
    auto lit = Draw([&] { glow->Render(); });
    // The second sprite is centred two units away and cannot reach this pixel, so it shows the
    // first part's own colour, whose alpha is zero.
    EXPECT_EQ(At(*lit, mlVector3D(0.0f, -1.0f, 0.0f)), 0u);
    const uint32_t second = At(*lit, mlVector3D(0.0f, 1.0f, 0.0f));
    EXPECT_GT(Blue(second), 0u) << std::hex << second;
    EXPECT_EQ(Red(second), 0u) << std::hex << second;
    // Size 0.1 × 12: half a unit off the centre is still inside, 1.8 is not.
    EXPECT_NE(At(*lit, mlVector3D(0.0f, 1.0f, 0.4f)), 0u);
    // Even the corner of a square with half-width 1.2 reaches just 1.70, so 1.8 is outside at
    // whatever angle the sprite has turned to.
    EXPECT_EQ(At(*lit, mlVector3D(0.0f, 1.0f, 1.8f)), 0u);
    // The creature is a local and dies before TearDown destroys the pool, so the glow is ended
    // while its root still exists.
    glow->End();
}

TEST_F(ovTeleportInDrawingTest, PlaquardsPlainAndMirroredCoverTheirSquareAndOtherTypesNothing)
{
    // Found once, outside the loop: each pass calls Begin on the same object again without ending
    // it.
    auto* plaque = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>();
    ASSERT_NE(plaque, nullptr);
    for (int type : {0, 1, 2})
    {
        SCOPED_TRACE(type);
        // Sizes, angles and colours are equal at start and end, so the shape does not depend on
        // the age. The square covers 0.5 to each side in y and z.
        plaque->Begin(mlVector3DZero, mlVector3D(-1.0f, 0.0f, 0.0f), nullptr, 0.5f, 0.5f, 0.0f, 0.0f,
                      spColor(0.0f, 1.0f, 0.0f, 1.0f), spColor(0.0f, 1.0f, 0.0f, 1.0f), utCommonEquation_Linear, 1.0f,
                      static_cast<ovSpriteType>(type));
        auto picture = Draw([&] { plaque->Render(); });
        for (const mlVector3D& point : {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.4f, -0.4f),
                                        mlVector3D(0.0f, -0.4f, 0.4f), mlVector3D(0.0f, 0.2f, 0.3f)})
        {
            const uint32_t pixel = At(*picture, point);
            if (type == 2)
            {
                EXPECT_EQ(pixel, 0u);
            }
            else
            {
                EXPECT_GT(pixel >> 8 & 0xFFu, 0xC0u) << point.y << " " << point.z;
            }
            // The mask keeps red and blue, which must be zero for the drawn types as well as for
            // the empty one.
            EXPECT_EQ(pixel & 0xFF00FFu, 0u);
        }
        // 0.8 is past the edge at 0.5 and past the corner distance of 0.71.
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.8f, 0.0f)), 0u);
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -0.8f)), 0u);
    }
}

TEST_F(ovTeleportInDrawingTest, TheLaserFlashLiesInThePlaneOfItsNormal)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    // The block is owned here and outlives the flashes drawn with it, since each is ended inside
    // the loop.
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> block(builder.Build());
    struct Case
    {
        mlVector3D normal;
        bool facesTheCamera;
    };
    // The camera lies in the planes z = 0 and y = 0, so it sees the last two flashes edge on, and
    // the pixel at (0, 0.5, 0.5) is off both lines.
    for (const Case& c : {Case{mlVector3D(-1.0f, 0.0f, 0.0f), true}, Case{mlVectorZ, false}, Case{mlVectorY, false}})
    {
        // Occur takes a free object from the pool by itself and returns nothing, so the flash has
        // to be looked up afterwards.
        ovLaserImpactFlash::Occur(block.get(), mlVector3DZero, c.normal, 1.0f, 1.0f);
        auto* flash = ovScheduledObjectArchive_FindFirstObject<ovLaserImpactFlash>();
        ASSERT_NE(flash, nullptr);
        auto picture = Draw([&] { flash->Render(); });
        const uint32_t off = At(*picture, mlVector3D(0.0f, 0.5f, 0.5f));
        EXPECT_EQ(off != 0u, c.facesTheCamera) << std::hex << off;
        // With a pool of one, the next Occur would find no free flash if this one were still
        // active.
        flash->End();
    }
}
