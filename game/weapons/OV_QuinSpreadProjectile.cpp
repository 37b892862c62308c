/*
 * Draws a spinning head sprite, equips a straight-flying projectile with constant damage, and
 * plays its impacts in a small or a large form. SpreadImpactOf turns the event's level into a row
 * of constants that both impact handlers read, and they show nothing when it gives null. The
 * sprite drawing is a free function that takes its block, place and radius as arguments, so the
 * homing visual uses it too. The impact blocks are static and live from the first projectile's
 * constructor to the last one's destructor.
 */
#include "game/weapons/OV_QuinSpreadProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_LaserImpactFlash.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_CatmullRomSpline1D.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

using E = ovGraphicsEventsManager;

// The small impacts of levels 0 and 1 and the large ones of levels 2 to 5.
struct SpreadImpact
{
    // Passed to the creature impact's particle behaviour; the wall's behaviour gets m_worldSpeed
    // instead.
    float m_scale;
    float m_circleFirst;
    float m_circleSecond;
    // The duration is base plus range times a random fraction: 0.17 to 0.20 for small impacts,
    // 0.20 to 0.24 for large ones.
    float m_durationBase;
    float m_durationRange;
    // Worked out like the duration with a draw of its own: 0.3 to 0.6 for small impacts, 0.6 to
    // 0.9 for large ones.
    float m_sizeBase;
    float m_sizeRange;
    float m_flashSize;
    float m_worldSpeed;
};
constexpr SpreadImpact c_smallSpreadImpact{5.0f, 0.5f, 0.7f, 0.17f, 0.03f, 0.3f, 0.3f, 0.4f, 3.0f};
constexpr SpreadImpact c_largeSpreadImpact{7.0f, 0.7f, 0.9f, 0.2f, 0.04f, 0.6f, 0.3f, 0.6f, 5.0f};

const SpreadImpact* SpreadImpactOf(int32_t level)
{
    if (level == 0 || level == 1)
        return &c_smallSpreadImpact;
    // Levels below 0 or above 5 have no row, and callers must test for null.
    return level >= 2 && level <= 5 ? &c_largeSpreadImpact : nullptr;
}

float SpreadImpactFraction()
{
    shRandom* random = shRandom::GetInstance();
    // Without a random source the middle of the range is used: a small impact then lasts 0.17 +
    // 0.03 × 0.5 = 0.185.
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.5f;
}

} // namespace

// The angle comes from the place alone, with no stored state: a sprite at rest keeps its angle, a
// moving one turns, and two at the same place look alike.
void ovRenderNoiseSpunSprite(const ovGenericInterfaceReduced_RenderStateBlock* block, const mlVector3D& position,
                             float radius)
{
    // Coordinates are made positive first, so places mirrored through an axis share an angle. The
    // noise is made positive as well and then counts as a share of a full turn: 0.25 gives about
    // 1.571 radians.
    const float n = std::fabs(utNoise::GetNoiseInternalPS2(
        {std::fabs(position.x), std::fabs(position.y), std::fabs(position.z), 0.0f}, utNoise::c_k2, utNoise::c_k3));
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(block, 1.0f, 0.0f);
    stream.AddRotated(position, radius, c_mlTwoPi * n, 0xFFFFFFFFu);
}

// Visual.

const kswString ovQuinSpreadVisualTraits::c_quinSpreadBlockString = "QuinSpreadBlock";
const kswString ovQuinSpreadVisualTraits::c_radiusString = "SpreadRadius:";

bool ovQuinSpreadVisualTraits::Serialise(hrSerialiser& s)
{
    // Evaluation ends at the first failure, so a block that cannot be opened leaves the radius as
    // it was.
    return ovWeaponRecord::Begin(s, c_quinSpreadBlockString.c_str()) &&
           ovWeaponRecord::Value(s, c_radiusString.c_str(), m_radius) && ovWeaponRecord::End(s);
}

ovQuinSpreadStaticData::ovQuinSpreadStaticData()
    : m_stateBlock(ovWeaponVisualUtility::BuildAdditiveStateBlock(ovArchiveTexture("/weapons/QuinSpread/spread_head")))
{
}

ovQuinSpreadStaticData::~ovQuinSpreadStaticData()
{
    delete m_stateBlock;
}

void ovQuinSpreadVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    const auto* data = static_cast<const ovQuinSpreadStaticData*>(m_staticData);
    ovRenderNoiseSpunSprite(data->m_stateBlock, position, data->m_traits.m_radius);
}

void ovQuinSpreadVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    // Without a record the default radius of the homing head, 0.25, serves here too.
    radius = m_staticData != nullptr ? static_cast<const ovQuinSpreadStaticData*>(m_staticData)->m_traits.m_radius
                                     : 0.25f;
}

// Projectile.

ovGenericInterfaceReduced_RenderStateBlock* ovQuinSpreadProjectile::s_creatureImpactStateBlock = nullptr;
// Draws the circle of a creature impact, in spite of its name; WorldImpactOccur draws its flash
// with s_creatureImpactStateBlock.
ovGenericInterfaceReduced_RenderStateBlock* ovQuinSpreadProjectile::s_worldImpactStateBlock = nullptr;
int32_t ovQuinSpreadProjectile::s_liveCount = 0;

ovQuinSpreadProjectile::ovQuinSpreadProjectile()
{
    // Only the step from 0 to 1 builds the blocks; later projectiles raise the count and share
    // them.
    if (s_liveCount++ == 0)
    {
        s_creatureImpactStateBlock =
            ovWeaponVisualUtility::BuildAdditiveStateBlock(ovArchiveTexture("/weapons/QuinSpread/q_spread_impact"));
        s_worldImpactStateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(nullptr);
    }
    CreateCollisionData(ovCollisionEntity::c_strPlayerWeapon);
    m_logic = new ovProjectileLogicStraight;
    m_visual = new ovQuinSpreadVisual;
    m_damage = new ovConstantDamage;
    DisableCollision();
}

ovQuinSpreadProjectile::~ovQuinSpreadProjectile()
{
    // The count must drop before the test, so the blocks outlive every projectile but the last.
    if (--s_liveCount != 0)
        return;
    delete s_creatureImpactStateBlock;
    delete s_worldImpactStateBlock;
    // Nulled after deletion, so no stale pointer remains until a new first projectile builds the
    // blocks again.
    s_creatureImpactStateBlock = nullptr;
    s_worldImpactStateBlock = nullptr;
}

void ovQuinSpreadProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    const SpreadImpact* impact = SpreadImpactOf(event.m_level);
    if (impact == nullptr)
        return;
    ovStartBehaviour<ovParticleEmitterBehaviour_QuinSpreadCreatureImpact>(E::EventType_QuinSpreadCreatureImpact,
                                                                          event.m_position, impact->m_scale);
    // Takes Z onto the event's direction, so the circle is turned with the hit, unlike the homing
    // missile's randomly turned one.
    const mlQuaternion facing = mlQuaternionFromVectorRotation(mlVectorZ, event.m_direction);
    ovGeometryCircleSparkle::Occur(event.m_position, facing, s_worldImpactStateBlock, nullptr, impact->m_circleFirst,
                                   impact->m_circleSecond, 0.0f, 0.0f, 0.3f, c_circleInnerColour, c_circleOuterColour,
                                   30, c_catmullRomLinear, 0.0f, 0);
    // The earlier draw sets the size and the later one the duration; swapping these lines would
    // swap which random number feeds which. For a large impact, second 0.2 and first 0.5 give size
    // 0.66 and duration 0.22.
    const float second = SpreadImpactFraction();
    const float first = SpreadImpactFraction();
    ovQuinZidoderImpactSparkle::Occur(event.m_position, mlQuaternionIdentity, nullptr, s_creatureImpactStateBlock,
                                      impact->m_durationBase + impact->m_durationRange * first,
                                      impact->m_sizeBase + impact->m_sizeRange * second, 0.0f);
}

void ovQuinSpreadProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    const SpreadImpact* impact = SpreadImpactOf(event.m_level);
    if (impact == nullptr)
        return;
    ovLaserImpactFlash::Occur(s_creatureImpactStateBlock, event.m_position, event.m_normal, impact->m_flashSize,
                              0.8333333f);
    // The speed goes in twice, as the length given to the normal and as a plain number: at level 3
    // a normal of (0, 1, 0) yields (0, 5, 0) and 5, at level 0 (0, 3, 0) and 3.
    ovStartBehaviour<ovParticleEmitterBehaviour_QuinSpreadWorldImpact>(
        E::EventType_QuinSpreadWorldImpact, event.m_position, event.m_normal * impact->m_worldSpeed,
        impact->m_worldSpeed);
}
