/*
 * Plays a glow of streaks through its short life: each update ages it by the game step and derives
 * length, width and alpha afresh from the age, so nothing accumulates between steps.
 */
#include "game/effects/OV_BoilerExplosionStreakyGlowFlash.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_EmitterTranslation.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovBoilerExplosionStreakyGlowFlash, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("genericstreakyglow"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

ovBoilerExplosionStreakyGlowFlash::ovBoilerExplosionStreakyGlowFlash()
{
    m_stateBlock = s_stateBlock;
}

ovScheduledObject* ovBoilerExplosionStreakyGlowFlash::CreationMethod()
{
    return new ovBoilerExplosionStreakyGlowFlash;
}

void ovBoilerExplosionStreakyGlowFlash::Update()
{
    ovSphereStreakyGlow::Update();
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed <= c_life)
    {
        // Runs from 0 to 1 over the life. At 0.375 s it is 0.5: streaks 2.5 to 3.5 long, 0.2 wide,
        // alpha 0.125.
        const float f = m_elapsed / c_life;
        m_lengthMinimum = 4.0f - 3.0f * f;
        m_lengthMaximum = 5.0f - 3.0f * f;
        m_width = 0.3f - 0.2f * f;
        m_colour = spColor(1.0f, 1.0f, 1.0f, 0.25f * (1.0f - f));
    }
    else
        End();
    m_centre += g_ovMutantBossTunnelTranslation;
}
