/*
 * Builds one contiguous array of render-state blocks for a fixed list of effect classes. The
 * constructor registers the classes, sorts the entries by name, adds up their block counts and
 * then has each entry's callback fill its own run of blocks. Static helpers fill a block with
 * default material and filtering and look up textures. On destruction the entries release their
 * blocks before the array is freed.
 */
#include "game/materials/OV_RenderStateBlockArchive.h"

#include "game/effects/OV_BoilerExplosionStreakyGlowFlash.h"
#include "game/effects/OV_BurnTeleportIn.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_CurveSegmentVisual.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/effects/OV_MechBossCylinderGlow.h"
#include "game/effects/OV_ShockwaveRing.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/effects/OV_StupidRing.h"
#include "game/effects/OV_VivizoreChargeShockwave.h"
#include "game/effects/OV_VolumetricSphereGlow2.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionFlashFrame.h"
#include "game/materials/OV_FogVortex.h"

#include <algorithm>
#include <cstring>

ovRenderStateBlockArchive* ovRenderStateBlockArchive::s_instance = nullptr;

// The class's name as its entry carries it.
#define OV_REGISTER_BLOCK_CLASS(Class, count)                                                                \
    ovRenderStateBlockArchive_InitialiseClass<Class>(*this, #Class, count)

ovRenderStateBlockArchive::ovRenderStateBlockArchive()
{
    m_entries.reserve(c_entryReserve);
    // Set before the callbacks below run, so the instance already points here while blocks are
    // being filled.
    s_instance = this;

    // The order of these calls does not affect the block layout, because the entries are sorted by
    // name afterwards.
    OV_REGISTER_BLOCK_CLASS(ovCheapSlimeCurveObject, 1);
    OV_REGISTER_BLOCK_CLASS(ovCurveSegmentVisual, 1);
    OV_REGISTER_BLOCK_CLASS(ovGlowingSphere, 1);
    OV_REGISTER_BLOCK_CLASS(ovSimpleCharacterGlow, 1);
    OV_REGISTER_BLOCK_CLASS(ovFogVortex, 1);
    OV_REGISTER_BLOCK_CLASS(ovStupidRing, 1);
    OV_REGISTER_BLOCK_CLASS(ovShockwaveRing, 1);
    OV_REGISTER_BLOCK_CLASS(ovVivizoreChargeShockwave, 1);
    OV_REGISTER_BLOCK_CLASS(ovMechBossCylinderGlow, 1);
    OV_REGISTER_BLOCK_CLASS(ovVolumetricSphereGlow2, 1);
    OV_REGISTER_BLOCK_CLASS(ovBurnTeleportIn, 1);
    OV_REGISTER_BLOCK_CLASS(ovBoilerExplosionStreakyGlowFlash, 1);
    OV_REGISTER_BLOCK_CLASS(ovGloopExplosionParticleAndSpringTree, 1);
    OV_REGISTER_BLOCK_CLASS(ovGenericStreakyGlow, 1);
    OV_REGISTER_BLOCK_CLASS(ovMutantSpitExplosionFlashFrame, 3);
    OV_REGISTER_BLOCK_CLASS(ovMutantEyeRayFlareFlash, 1);

    std::sort(m_entries.begin(), m_entries.end(), &Sort);
    for (const Entry& entry : m_entries)
        m_blockCount += entry.m_blockCount;
    m_blocks = new ovGenericInterfaceReduced_RenderStateBlock[static_cast<size_t>(m_blockCount)];
    // next runs on across entries while index restarts at 0 for each, so the blocks of one class
    // lie side by side. An entry with 3 blocks starting at 10 fills m_blocks[10] to m_blocks[12]
    // with indices 0, 1 and 2.
    int32_t next = 0;
    for (const Entry& entry : m_entries)
        for (int32_t index = 0; index < entry.m_blockCount; ++index)
            entry.m_initialiseStateBlock(m_blocks[next++], index);
}

#undef OV_REGISTER_BLOCK_CLASS

ovRenderStateBlockArchive::~ovRenderStateBlockArchive()
{
    // The callbacks must run while the blocks still exist; with the array freed first, a class
    // still holding a block would have a dangling pointer.
    for (const Entry& entry : m_entries)
        entry.m_releaseStateBlocks();
    // The blocks are one allocation, so a single block must not be deleted on its own.
    delete[] m_blocks;
    if (s_instance == this)
        s_instance = nullptr;
}

bool ovRenderStateBlockArchive::Sort(const Entry& a, const Entry& b)
{
    // Compares the characters rather than the pointers, so the order does not depend on where the
    // strings lie in memory. Equal names give false both ways, as std::sort requires.
    return std::strcmp(a.m_className, b.m_className) < 0;
}

void ovRenderStateBlockArchive::InitialiseBlock(ovGenericInterfaceReduced_RenderStateBlock& block,
                                                spTexture* texture, spPixelBlendMode pixelBlendMode,
                                                bool depthTest, bool depthWrite,
                                                spTextureBlendMode textureBlendMode)
{
    block.Initialise(texture, spMaterialDefault, pixelBlendMode, spTextureFilterMode_Bilinear,
                     textureBlendMode, depthTest, depthWrite);
}

spTexture* ovRenderStateBlockArchive::GetEffectTexture(const char* name)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    // Without a texture source the result is null, which a block accepts and draws untextured.
    return source != nullptr ? source->GetTexture(name, ovTextureStorage_Effects) : nullptr;
}

spTexture* ovRenderStateBlockArchive::GetCommonTexture(ovTexture texture)
{
    const ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(texture) : nullptr;
}
