/*
 * Turns the sun's settings into drawable pieces once, then draws a glow sprite and a flare from
 * them at each render. Gather fills a plain state from a data object; SetSunState copies that
 * state and rebuilds both render-state blocks, the flare texture pointer and the saved palette,
 * which Render then only reads. The node starts hidden, and SetSunState shows or hides it by the
 * state's enabled flag. Render draws the glow first, then puts the flare through the sub-level
 * rule and a ray test from the sun to the camera.
 */
#include "game/effects/OV_SunVisual.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/materials/OV_TextureSource.h"

#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_SceneUtil.h"

#include <algorithm>

namespace
{

constexpr int c_worldTypes = 0x7000000;
constexpr int c_everyEntity = -1;
// Half the side of the flare's square, in sun radii: a radius of 4 gives a half side of 10.
constexpr float c_flareScale = 2.5f;
// The multiply blend's alpha-test reference that lets every texel through (it is offset by 128).
constexpr int c_everyTexel = -128;

// Each channel times 255, truncated to a byte: alpha in the top byte, then red, green, blue.
uint32_t Pack(const spColor& c)
{
    // The cast drops the fraction, so 0.5 gives 127 and 1.0 gives 255. The mask keeps the low byte
    // and does not clamp, so channels have to lie within 0 to 1.
    const auto byte = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xFFu; };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

spTexture* RootTexture(const kswString& name)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(name, ovTextureStorage_Root) : nullptr;
}

} // namespace

void ovSunState::Gather(const dkObject& object)
{
    // The keys are function statics: built on the first call and reused by later ones.
    static const kswString s_position("Position");
    static const kswString s_radius("Radius");
    static const kswString s_color0("Color0");
    static const kswString s_color1("Color1");
    static const kswString s_texture0("Texture0");
    static const kswString s_texture1("Texture1");
    static const kswString s_enabled("Enabled");
    static const kswString s_empty;
    m_position = utGather(object, s_position, mlVector3D(0.0f, 0.0f, 0.0f));
    m_radius = utGather(object, s_radius, 0.0f);
    m_color0 = utGather(object, s_color0, spColorWhite);
    m_color1 = utGather(object, s_color1, spColorWhite);
    m_texture0 = utGather(object, s_texture0, s_empty);
    m_texture1 = utGather(object, s_texture1, s_empty);
    m_enabled = utGather(object, s_enabled, 0) != 0;
}

ovSunVisual::ovSunVisual()
{
    SetAttribute(spSceneNodeAttribute_Visible, false);
}

ovSunVisual::~ovSunVisual()
{
    // The flare texture is not deleted, as it comes from the texture source; the blocks and the
    // palette copy belong to this node.
    delete m_glowBlock;
    delete m_flareBlock;
    delete[] m_savedPalette;
}

void ovSunVisual::SetSunState(const ovSunState& state)
{
    m_sunState = state;
    // Deleting null does nothing, so the first call and later ones take the same path.
    delete m_glowBlock;
    delete m_flareBlock;
    m_glowBlock = nullptr;
    m_flareBlock = nullptr;

    ovRenderStateBlockBuilder glow;
    glow.QuickSetup(RootTexture(m_sunState.m_texture0), spMaterialDefault, spPixelBlendMode_Alpha,
                    spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true, false);
    m_glowBlock = glow.Build();

    // Every texture of this device is the console's own.
    m_flareTexture = static_cast<spTextureNative_Playstation2*>(RootTexture(m_sunState.m_texture1));
    ovRenderStateBlockBuilder flare;
    // Unlike the glow, the flare is set up without the depth test, so InSight has to decide
    // whether something hides it.
    flare.QuickSetup(m_flareTexture, spMaterialDefault, spPixelBlendMode_MultiplyAlpha2X,
                     spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, false, false);
    m_flareBlock = flare.Build();

    // SavePalette allocates without freeing and leaves the pointer alone when it rejects a
    // texture. Freeing and clearing first keeps the previous texture's colours from being drawn
    // with the new one.
    delete[] m_savedPalette;
    m_savedPalette = nullptr;
    if (m_flareTexture != nullptr && m_flareTexture->IsLoaded())
        SavePalette();

    SetAttribute(spSceneNodeAttribute_Visible, m_sunState.m_enabled);
}

void ovSunVisual::SavePalette()
{
    spTextureNative_Playstation2& texture = *m_flareTexture;
    const spPS2ConverterData& data = texture.GetConverterData();
    const spTextureNative_Playstation2_ImageData* first = data.m_paletteCount > 0 ? data.m_imageData[0] : nullptr;
    // Accepts only an 8-bit indexed texture whose first palette image has at least 256 entries,
    // for instance 16 by 16, so the 256-entry reads stay inside it. Otherwise the saved palette
    // stays null.
    if (!texture.HasOption(spTexture::Option_Indexed) || texture.GetDepth() != 8 || first == nullptr ||
        first->m_data == nullptr || first->m_width * first->m_height < c_paletteEntries)
        return;
    m_savedPalette = new uint32_t[c_paletteEntries];
    const uint32_t* palettes[3] = {texture.PaletteImageData(0), texture.PaletteImageData(1),
                                   texture.PaletteImageData(2)};
    // A texture handed in a second time no longer has its plain colours in palette 0, so they are
    // put together from three alphas. Alphas 0x12, 0x34 and 0x56 give 0xFF563412: red lowest,
    // alpha always full.
    if (texture.HasOption(spTexture::Option_RGBInAlphaCLUTs) && palettes[1] != nullptr && palettes[2] != nullptr)
    {
        // An earlier state turned the palettes into channels: their alphas hold the colours.
        for (int i = 0; i < c_paletteEntries; ++i)
            m_savedPalette[i] = 0xFF000000u | palettes[0][i] >> 24 | (palettes[1][i] >> 24) << 8 |
                                (palettes[2][i] >> 24) << 16;
        return;
    }
    // The copy has to come before the channel palettes are made, because that call changes what
    // the palettes hold.
    std::copy_n(palettes[0], c_paletteEntries, m_savedPalette);
    texture.CreateRGBInAlphaCLUTSet();
}

bool ovSunVisual::FlareAllowedOnSubLevel(int32_t subLevel, const mlVector3D* firstViewCamera)
{
    if (subLevel != c_limitedSubLevel)
        return true;
    // On the limited sub-level a camera at x = -90 lets the flare show, one at -80 does not, and
    // neither does a missing camera.
    return firstViewCamera != nullptr && firstViewCamera->x <= c_limitedSubLevelMaxCameraX;
}

bool ovSunVisual::InSight(const mlVector3D& camera) const
{
    plSceneIntersectionResult world;
    // Starts outside the 0 to 1 range that counts as a hit on the segment, so a result left
    // untouched reads as a clear line.
    world.m_time = 2.0f;
    plCollisionScene::GetIntersection(world, m_sunState.m_position, camera, c_worldTypes);
    if (world.m_time >= 0.0f && world.m_time <= 1.0f)
        return false;
    // Without a running collision manager there are no entities to ask, and the world test alone
    // decides.
    if (!plCollisionManager::IsStarted())
        return true;
    plCollisionEntity* entity = nullptr;
    mlVector3D hit;
    plCollisionManager::TestRay(entity, hit, m_sunState.m_position, camera, c_everyEntity, nullptr);
    return entity == nullptr;
}

void ovSunVisual::Render()
{
    {
        // The inner scope destroys the sprite stream before the flare sets up its own block.
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld glow(m_glowBlock, 1.0f, 0.0f);
        glow.AddNativeColor(m_sunState.m_position, m_sunState.m_radius, ovNativeColour(Pack(m_sunState.m_color0)));
    }

    bool allowed = true;
    if (ovMetaGameTransientData::GetSubLevel() == c_limitedSubLevel)
    {
        // The first view's camera is looked up only on the limited sub-level; elsewhere the flare
        // is allowed without it.
        const ovGame* game = ovGame::s_instance;
        const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
        mlVector3D camera;
        const bool known = view != nullptr && view->GetCamera() != nullptr;
        if (known)
            camera = spSceneUtil::GetWorldSpacePosition(view->GetCamera());
        allowed = FlareAllowedOnSubLevel(c_limitedSubLevel, known ? &camera : nullptr);
    }

    if (allowed)
    {
        const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
        if (InSight(info->GetCameraPosition()))
        {
            // The square is spanned by the camera's left and up vectors, so it always faces the
            // viewer.
            const float h = c_flareScale * m_sunState.m_radius;
            const mlVector3D y = info->GetCameraLeft() * h;
            const mlVector3D z = info->GetCameraUp() * h;
            const uint32_t colour = Pack(m_sunState.m_color1);
            const mlVector3D& p = m_sunState.m_position;
            // Strip order: bit 0 of the index picks the side along y and u, bit 1 the side along z
            // and v. Corner 2 is p - y + z with u = 0 and v = 1.
            const mlVector3D corners[4] = {p - y - z, p + y - z, p - y + z, p + y + z};
            spPrimitiveVertex vertices[4];
            for (int i = 0; i < 4; ++i)
                vertices[i] = {corners[i].x,          corners[i].y, corners[i].z, colour,
                               static_cast<float>(i & 1), static_cast<float>(i >> 1)};
            const ovPrimitiveRenderer scope(m_flareBlock);
            // Every texel takes part: the multiply blend's alpha test would pass only those that brighten.
            spRenderDeviceBase* device = spGetRenderDevice();
            // The reference is device state shared with other drawing, so the old value is read
            // first and put back after the draw.
            const int reference = device->GetRenderState(spRenderState_PixelBlend_MultiplyAlpha2XMin);
            device->SetRenderState(spRenderState_PixelBlend_MultiplyAlpha2XMin, c_everyTexel);
            ovDrawPrimitiveMultiply2X(spRenderPrimitive_TriangleStrip, vertices, 4, 0xFFFFFFFFu, 0xFF000000u,
                                      m_flareTexture, m_savedPalette, false);
            device->SetRenderState(spRenderState_PixelBlend_MultiplyAlpha2XMin, reference);
        }
    }

    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        // Runs whether or not the flare was drawn, since the glow's block has been in use either
        // way.
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}
