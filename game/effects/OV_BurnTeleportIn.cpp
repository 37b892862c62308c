/*
 * Runs a surface-particle effect on a carrier, with chosen parts switched off by name, and shrinks
 * its particles to nothing after a delay. Begin and Update both run the base class first and then
 * set their own values, so these win.
 */
#include "game/effects/OV_BurnTeleportIn.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

#include "render/scene/SP_SceneNode.h"

#include <cstring>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovBurnTeleportIn, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("StarOnCloud"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

ovScheduledObject* ovBurnTeleportIn::CreationMethod()
{
    return new ovBurnTeleportIn;
}

void ovBurnTeleportIn::Begin(ovSurfaceParticleTestManager::SurfaceParticleObject kind, spSceneNode& carrier,
                             float shrinkStart, float duration, ovCharacterGibSetType gibSet)
{
    ovAttachedSurfaceParticles::Begin(kind, carrier);
    m_particleSize = c_particleSize;
    m_releaseRate = c_releaseRate;
    m_shrinkStart = shrinkStart;
    m_duration = duration;
    if (gibSet == ovCharacterGibSetType_Default)
        return;
    // Names are compared with case, and each part that shares a gib's name is switched off, not
    // just the first.
    const int32_t gibs = ovCharacterGibSet::GibCount(gibSet);
    for (int32_t g = 0; g < gibs; ++g)
    {
        const char* name = ovCharacterGibSet::GibName(gibSet, g);
        for (int i = 0; i < m_partCount; ++i)
        {
            if (m_parts[i].m_node != nullptr && std::strcmp(m_parts[i].m_node->GetName(), name) == 0)
                m_parts[i].m_enabled = false;
        }
    }
}

void ovBurnTeleportIn::Update()
{
    ovAttachedSurfaceParticles::Update();
    m_alpha = 0.7f;
    // A duration of zero or less makes the shrink a jump. Squaring v holds the size near full at
    // first: v = 0.5 leaves 0.75 of it, v = 0.9 leaves 0.19.
    float v = m_duration > 0.0f ? (m_age - m_shrinkStart) / m_duration : (m_age > m_shrinkStart ? 1.0f : 0.0f);
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    m_particleSize = c_particleSize * (1.0f - v * v);
    if (m_age > m_shrinkStart + m_duration)
        End();
}
