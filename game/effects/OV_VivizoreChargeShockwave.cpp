#include "game/effects/OV_VivizoreChargeShockwave.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovVivizoreChargeShockwave, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("standingshockwave"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

ovVivizoreChargeShockwave::ovVivizoreChargeShockwave()
{
    m_ringCount = 4;
    m_segments = 20;
    m_textureRepeat = mlVector2D(3.0f, 1.0f);
    m_renderStateBlock = s_stateBlock;
}

ovScheduledObject* ovVivizoreChargeShockwave::CreationMethod()
{
    return new ovVivizoreChargeShockwave;
}
