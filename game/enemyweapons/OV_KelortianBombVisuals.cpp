/*
 * Draws the falling bomb as one flickering sprite and starts the effects of its burst. The bomb's
 * size and turn are worked out from its position alone, so no animation state is kept between
 * frames. The burst is set off once by TriggerBlastWave, which hands a wave, a set of sparkles and
 * a particle fountain to their own systems. Sizes, times and render state blocks come from static
 * data records, with default values where a visual has no record.
 */
#include "game/enemyweapons/OV_KelortianBombVisuals.h"

#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/enemyweapons/OV_EnemyLaserBolts.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "support/UT_Noise.h"

#include <cmath>
#include <cstdlib>

namespace
{

constexpr float c_twoPi = 6.2831855f;
constexpr float c_fountainScale = 1.2f;
constexpr int c_fountainCount = 100;

// A null name gives a block without a texture. The static data classes below keep the returned
// blocks and delete them in their destructors.
ovGenericInterfaceReduced_RenderStateBlock* Block(const char* texture)
{
    return ovWeaponVisualUtility::BuildAdditiveStateBlock(texture != nullptr ? ovEnemyWeaponTexture(texture) : nullptr);
}

} // namespace

void ovResetDepthOptions()
{
    // Does nothing when no render state environment exists.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

// Turns a position into a repeatable noise value, so the same place gives the same flicker. Each
// coordinate is scaled, cut to a whole number and stripped of its sign: x = 0.001 gives 13.453,
// then 13, and x = -0.001 gives 13 as well. The scaled values must fit an int32_t, which limits x
// to about 159,000 and y to about 91,000 either side of zero.
float ovKelortianFlicker(const mlVector3D& p)
{
    const float x = static_cast<float>(std::abs(static_cast<int32_t>(13453.0f * p.x)));
    const float y = static_cast<float>(std::abs(static_cast<int32_t>(23432.0f * p.y)));
    // The small factor makes height coarse: z has to change by about 0.2 to reach the next whole
    // number, while tiny moves in x or y are enough.
    const float z = static_cast<float>(std::abs(static_cast<int32_t>(5.0f * p.z)));
    // The absolute value keeps the result from being negative, so SpriteSize does not go below 0.9
    // of the radius.
    return std::fabs(utNoise::GetNoiseInternalPS2({x, y, z, 0.0f}, utNoise::c_k2, utNoise::c_k3));
}

// Records.

const kswString ovKelortianBombProjectileVisualTraits::c_blockString("KelortianBombProjectileBlock");
const kswString ovKelortianBombProjectileVisualTraits::c_bombRadiusString("BombRadius:");

bool ovKelortianBombProjectileVisualTraits::Serialise(hrSerialiser& s)
{
    // A write must keep the current radius, so only a read begins with the default.
    if (s.Input())
        SetDefault();
    if (ovWeaponRecord::Begin(s, c_blockString.c_str()) &&
        ovWeaponRecord::Value(s, c_bombRadiusString.c_str(), m_bombRadius) && ovWeaponRecord::End(s))
        return true;
    SetDefault();
    return false;
}

ovKelortianBombProjectileStaticData::ovKelortianBombProjectileStaticData() : m_bombBlock(Block("area_projectile")) {}

ovKelortianBombProjectileStaticData::~ovKelortianBombProjectileStaticData()
{
    // The block was made for this object in its constructor, so each instance frees its own.
    delete m_bombBlock;
}

const kswString ovKelortianBombVisualTraits::c_blockString("KelortianBombBlock");
const kswString ovKelortianBombVisualTraits::c_sphereOutsideRingRadiusString("SphereOutsideRingRadius:");
const kswString ovKelortianBombVisualTraits::c_blastWaveMinRadiusString("BlastWaveMinRadius:");
const kswString ovKelortianBombVisualTraits::c_blastWaveMaxRadiusString("BlastWaveMaxRadius:");
const kswString ovKelortianBombVisualTraits::c_blastWaveStartHeightString("BlastWaveStartHeight:");
const kswString ovKelortianBombVisualTraits::c_blastWaveFinishHeightString("BlastWaveFinishHeight:");
const kswString ovKelortianBombVisualTraits::c_blastWaveTimeString("BlastWaveTime:");
const kswString ovKelortianBombVisualTraits::c_lightningStrandCountString("LightningStrandCount:");
const kswString ovKelortianBombVisualTraits::c_lightningStrandRadiusString("LightningStrandRadius:");

void ovKelortianBombVisualTraits::SetDefault()
{
    m_sphereOutsideRingRadius = 0.01f;
    m_blastWaveMinRadius = 0.25f;
    m_blastWaveMaxRadius = 8.0f;
    m_blastWaveStartHeight = 0.25f;
    m_blastWaveFinishHeight = 0.0f;
    m_blastWaveTime = 10.5f;
    m_lightningStrandCount = 30;
    m_lightningStrandRadius = 0.04f;
}

bool ovKelortianBombVisualTraits::Serialise(hrSerialiser& s)
{
    using R = ovKelortianBombVisualTraits;
    if (s.Input())
        SetDefault();
    // The values are handled in exactly this order, and the first failure skips the rest of the
    // chain.
    if (ovWeaponRecord::Begin(s, c_blockString.c_str()) &&
        ovWeaponRecord::Value(s, R::c_sphereOutsideRingRadiusString.c_str(), m_sphereOutsideRingRadius) &&
        ovWeaponRecord::Value(s, R::c_blastWaveMinRadiusString.c_str(), m_blastWaveMinRadius) &&
        ovWeaponRecord::Value(s, R::c_blastWaveMaxRadiusString.c_str(), m_blastWaveMaxRadius) &&
        ovWeaponRecord::Value(s, R::c_blastWaveStartHeightString.c_str(), m_blastWaveStartHeight) &&
        ovWeaponRecord::Value(s, R::c_blastWaveFinishHeightString.c_str(), m_blastWaveFinishHeight) &&
        ovWeaponRecord::Value(s, R::c_blastWaveTimeString.c_str(), m_blastWaveTime) &&
        ovWeaponRecord::Value(s, R::c_lightningStrandCountString.c_str(), m_lightningStrandCount) &&
        ovWeaponRecord::Value(s, R::c_lightningStrandRadiusString.c_str(), m_lightningStrandRadius) &&
        ovWeaponRecord::End(s))
        return true;
    // No half-read record survives: if the fifth value fails, the four already read are replaced
    // too.
    SetDefault();
    return false;
}

// Builds six blocks, each freed in the destructor; a block added here needs its delete there.
ovKelortianBombVisualStaticData::ovKelortianBombVisualStaticData()
    : m_plainBlock(Block(nullptr)), m_sphereImpactBlock(Block("area_sphere_impact")),
      m_lightningBlock(Block("lightning3")), m_sphereSpriteBlock(Block("area_sphere_sprite")),
      m_impactSpikeBlock(Block("area_impact_spike")), m_impactCentreBlock(Block("area_impact_centre"))
{
}

ovKelortianBombVisualStaticData::~ovKelortianBombVisualStaticData()
{
    delete m_plainBlock;
    delete m_sphereImpactBlock;
    delete m_lightningBlock;
    delete m_sphereSpriteBlock;
    delete m_impactSpikeBlock;
    delete m_impactCentreBlock;
}

// The falling bomb.

float ovKelortianBombProjectileVisual::SpriteSize(const mlVector3D& position, float bombRadius)
{
    // A flicker of 0 gives 0.9 of the radius, 0.5 gives the radius itself and 1 gives 1.1 of it.
    return (0.9f + 0.2f * ovKelortianFlicker(position)) * bombRadius;
}

float ovKelortianBombProjectileVisual::SpriteTurn(const mlVector3D& position)
{
    // Uses the same flicker value as SpriteSize, so size and turn change together: 0.5 means half
    // a turn, about 3.14 radians. A bomb at rest keeps both.
    return c_twoPi * ovKelortianFlicker(position);
}

void ovKelortianBombProjectileVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    const auto* data = static_cast<const ovKelortianBombProjectileStaticData*>(m_staticData);
    // Without a record there is no block to draw with, so the bomb is not drawn.
    if (data == nullptr)
        return;
    {
        // The inner braces end the stream's life before the depth options are reset, so its
        // destructor runs first.
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(data->m_bombBlock, 1.0f, 0.0f);
        stream.AddRotated(position, SpriteSize(position, data->m_traits.m_bombRadius), SpriteTurn(position),
                          0xFFFFFFFFu);
    }
    ovResetDepthOptions();
}

void ovKelortianBombProjectileVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    const auto* data = static_cast<const ovKelortianBombProjectileStaticData*>(m_staticData);
    offset = mlVector3DZero;
    // The sphere uses the plain bomb radius, so the sprite's flicker does not change what the bomb
    // hits. Without a record a temporary set of traits supplies the default.
    radius = data != nullptr ? data->m_traits.m_bombRadius : ovKelortianBombProjectileVisualTraits().m_bombRadius;
}

// The burst.

void ovKelortianBombVisual::Render(const mlVector3D&, const mlQuaternion&) const
{
    // Nothing is drawn here, because TriggerBlastWave has already handed the burst's effects over.
    ovResetDepthOptions();
}

// Starts all effects of one burst. The direction argument is ignored: the wave and sparkles get
// the identity orientation and the fountain gets mlVectorZ.
void ovKelortianBombVisual::TriggerBlastWave(const mlVector3D& position, const mlVector3D&, float radius)
{
    const auto* data = static_cast<const ovKelortianBombVisualStaticData*>(m_staticData);
    const ovKelortianBombVisualTraits defaults;
    // Without a record the effects still start, with the default sizes and times and null blocks.
    const ovKelortianBombVisualTraits& t = data != nullptr ? data->m_traits : defaults;
    // The wave takes its radii, heights and time from the record; the radius argument only sizes
    // the sparkles below.
    ovBlastWaveSparkle::Occur(position, mlQuaternionIdentity, data != nullptr ? data->m_plainBlock : nullptr, nullptr,
                              t.m_blastWaveMinRadius, t.m_blastWaveMaxRadius, t.m_blastWaveStartHeight,
                              t.m_blastWaveFinishHeight, t.m_blastWaveTime, c_innerColour, c_outerColour, c_segments);
    // Drawn once, so all sparkles of a burst share one size: a draw of 0.5 and a radius of 0.025
    // give 0.875 * 0.025, about 0.022.
    const float size = radius * (0.75f + 0.25f * ovEnemyBoltUnitDraw());
    for (int32_t i = 0; i < c_sparkleCount; ++i)
    {
        const float angle = ovEnemyBoltWholeDegree();
        // Each sparkle draws its own duration as a share of the wave's time: a draw of 0.5 with
        // the default 10.5 gives 0.375 * 10.5, about 3.94.
        const float duration = t.m_blastWaveTime * (0.25f + 0.25f * ovEnemyBoltUnitDraw());
        ovQuinZidoderImpactSparkle::Occur(position, mlQuaternionIdentity, nullptr,
                                          data != nullptr ? data->m_sphereSpriteBlock : nullptr, duration, size, angle);
    }
    ovParticleEmitterStem* stem = nullptr;
    // When no behaviour can be taken the fountain is left out, and the wave and sparkles already
    // started stay as they are.
    if (auto* fountain = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_KelortianBombBallistic>(
            ovGraphicsEventsManager::EventType_KelortianBombBallistic, stem))
        fountain->Begin(*stem, position, mlVectorZ, c_fountainScale * t.m_blastWaveMaxRadius,
                        c_fountainScale * t.m_blastWaveTime, c_fountainCount);
}
