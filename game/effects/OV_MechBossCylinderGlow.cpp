#include "game/effects/OV_MechBossCylinderGlow.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovMechBossCylinderGlow, s_stateBlock, nullptr, spPixelBlendMode_AddAlpha, true,
                              false, spTextureBlendMode_Modulate)

ovScheduledObject* ovMechBossCylinderGlow::CreationMethod()
{
    return new ovMechBossCylinderGlow;
}

void ovMechBossCylinderGlow::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
}

void ovMechBossCylinderGlow::Update()
{
    End();
}
