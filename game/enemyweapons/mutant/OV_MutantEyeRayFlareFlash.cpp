/*
 * Shows a muzzle flare made of two fading flash sprites, five flickering core sprites and a brief
 * full-screen flash. Begin places everything and Update counts frames, moves the two flashes with
 * a scene node and ends the flare once its time is up. The sprites fade by time, but the screen
 * flash goes by the number of updates, so its length in seconds depends on the frame rate.
 */
#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Transform.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovMutantEyeRayFlareFlash, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("lensflare"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

namespace
{

// World sizes of the sprites stacked on one spot; where they overlap the additive blend makes the
// middle brightest.
constexpr float c_flareFlashCoreSizes[5] = {20.0f, 16.0f, 9.0f, 4.0f, 2.0f};

// Start and end size are the same, so the flash only fades from opaque to clear white and does not
// grow.
ovSpriteBehaviour_GenericFlash FlareFlash(float size)
{
    return ovSpriteBehaviour_GenericFlash(ovRenderStateBlockArchive::GetEffectTexture("lensflare"),
                                          spColor(1.0f, 1.0f, 1.0f, 1.0f), spColor(1.0f, 1.0f, 1.0f, 0.0f), size,
                                          size, ovMutantEyeRayFlareFlash::c_duration,
                                          ovSpriteBehaviour_GenericFlash::FadeType_Fourth, ovSpriteType_Standard, 0.0f);
}

} // namespace

ovMutantEyeRayFlareFlash::ovMutantEyeRayFlareFlash()
    : m_bigFlash(FlareFlash(c_bigFlashSize)), m_smallFlash(FlareFlash(c_smallFlashSize))
{
}

ovScheduledObject* ovMutantEyeRayFlareFlash::CreationMethod()
{
    return new ovMutantEyeRayFlareFlash;
}

void ovMutantEyeRayFlareFlash::Begin(const mlVector3D& origin, const mlVector3D& direction, const spSceneNode* node)
{
    ovScheduledObject::Begin();
    for (ovSpriteBehaviour_GenericFlash* flash : {&m_bigFlash, &m_smallFlash})
    {
        ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
        // Each flash takes its own sprite, so one may start while the other finds none free.
        if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
            flash->Begin(*sprite, origin + direction, 1.0f);
    }
    m_time = 0.0f;
    m_duration = c_duration;
    m_origin = origin;
    m_direction = direction;
    m_frame = 0;
    // Kept as a bare pointer and read on every update, so the node must outlive the flare. With
    // null the flashes stay where Begin put them.
    m_node = node;
}

void ovMutantEyeRayFlareFlash::Update()
{
    // Counted before drawing, so the first Render after an Update sees frame 1; frame 0 draws no
    // screen flash.
    ++m_frame;
    if (m_node != nullptr)
    {
        mlTransform toWorld;
        spSceneUtil::BuildLocalToWorldTransform(toWorld, m_node);
        mlVector3D ahead = toWorld.TransformVector(mlVectorX);
        // Normalising removes the node's scale, which keeps the flashes exactly one unit ahead of
        // it along its X axis.
        ahead.NormaliseSafe();
        const mlVector3D at = toWorld.GetTranslation() + ahead;
        for (ovSpriteBehaviour_GenericFlash* flash : {&m_bigFlash, &m_smallFlash})
        {
            // Both places are set, the flash's own and that of its sprite, so the two agree
            // straight away. A flash that got no sprite has only the first.
            flash->m_flashPosition = at;
            if (flash->GetSprite() != nullptr)
                flash->GetSprite()->SetPosition(at);
        }
    }
    m_time += ovGame::GetStepTime();
    if (m_time > m_duration)
        End();
}

// The top byte is the alpha: opaque black, then opaque light grey, then black at about a half for
// two frames and about a quarter for two more. Any other frame gives a fully clear colour.
uint32_t ovMutantEyeRayFlareFlash::ScreenFlashColour(int32_t frame)
{
    switch (frame)
    {
    case 1:
        return 0xFF000000u;
    case 2:
        return 0xFFC0C0C0u;
    case 3:
    case 4:
        return 0x7F000000u;
    case 5:
    case 6:
        return 0x3F000000u;
    default:
        return 0u;
    }
}

void ovMutantEyeRayFlareFlash::Render()
{
    const float f = 1.0f - m_time / m_duration;
    if (s_stateBlock != nullptr)
        s_stateBlock->Apply();
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(nullptr, 1.0f, 0.0f);
        for (float size : c_flareFlashCoreSizes)
        {
            // The alpha starts between 51 and 76 and falls with time. Halfway through, a draw of
            // 0.5 gives 255 * 0.5 * 0.25 = 31.875, cut to 31.
            const auto alpha = static_cast<uint32_t>(255.0f * f * (0.2f + 0.1f * ovEnemyWeaponDraw(0.0f, 1.0f)));
            stream.AddNativeColor(m_origin, size, ovNativeColour(alpha << 24 | 0x00FFFFFFu));
        }
    }
    // Depth writing is switched on again before the early returns below, so each way out leaves it
    // on.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, true);
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    // The screen rectangle must be plain colour, so the flare texture is taken off first.
    device->SetTexture(0, nullptr);
    if (m_frame < 1 || m_frame > c_screenFlashFrames)
        return;
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    spScreenVertex topLeft;
    topLeft.colour = ScreenFlashColour(m_frame);
    // Copied after the colour is set, so both corners share it and the rectangle is evenly tinted.
    spScreenVertex bottomRight = topLeft;
    bottomRight.x = static_cast<float>(mode.m_width);
    bottomRight.y = static_cast<float>(mode.m_height);
    spImmediate::RenderRect(topLeft, bottomRight);
}
