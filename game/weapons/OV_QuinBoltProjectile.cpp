/*
 * Puts together a straight-flying bolt with constant damage and plays its light, flight and impact
 * effects. Update starts the flight effects chosen by the projectile's level and moves the light
 * before the base class does its own step. The two impact functions work from the event alone and
 * start particle emitters at its position. All live bolts share one untextured state block for the
 * rings, built with the first bolt and deleted with the last.
 */
#include "game/weapons/OV_QuinBoltProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_LevelManager.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "shell/SH_Random.h"
#include "support/UT_CatmullRomSpline1D.h"

namespace
{

using E = ovGraphicsEventsManager;

constexpr mlVector3D c_xAxis(1.0f, 0.0f, 0.0f);
constexpr mlVector3D c_zAxis(0.0f, 0.0f, 1.0f);

// The caller owns the block returned and must delete it. A null texture is accepted, as the shared
// ring block is built that way.
ovGenericInterfaceReduced_RenderStateBlock* BuildAddBlock(spTexture* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_AddAlpha, static_cast<spTextureFilterMode>(1),
                       static_cast<spTextureBlendMode>(2), true, false);
    return builder.Build();
}

// The behaviour and its stem are taken together; when none is to be had, the dust is left out and
// the bolt flies on.
void StartDust(const mlVector3D& position, const mlVector3D& direction, float life, int32_t frames)
{
    ovParticleEmitterStem* stem = nullptr;
    if (auto* dust = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_QuinBoltDust>(E::EventType_QuinBoltDust, stem))
        dust->Begin(*stem, position, direction, life, frames);
}

} // namespace

// Visual record.

void ovQuinBoltStaticData::Construct()
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    // The old block goes first, so calling Construct again does not leak it. Without a texture
    // source the block is still built, with no texture.
    delete m_stateBlock;
    m_stateBlock = BuildAddBlock(source != nullptr ? source->GetTexture("bolt_kite") : nullptr);
}

// Projectile.

ovGenericInterfaceReduced_RenderStateBlock* ovQuinBoltProjectile::s_circleStateBlock = nullptr;
int32_t ovQuinBoltProjectile::s_liveCount = 0;

ovQuinBoltProjectile::ovQuinBoltProjectile()
{
    // The count is compared before it is raised, so only the bolt that takes it from 0 to 1 builds
    // the block. The destructor lowers it first, so the one that brings it back to 0 deletes the
    // block.
    if (s_liveCount++ == 0)
        s_circleStateBlock = BuildAddBlock(nullptr);
    CreateCollisionData(ovCollisionEntity::c_strPlayerWeapon);
    m_logic = new ovProjectileLogicStraight;
    m_visual = new ovQuinBoltVisual;
    m_damage = new ovConstantDamage;
    // The collision data was made above; it is switched off so that a bolt built but not yet
    // launched hits nothing.
    DisableCollision();
}

ovQuinBoltProjectile::~ovQuinBoltProjectile()
{
    if (--s_liveCount == 0)
    {
        delete s_circleStateBlock;
        s_circleStateBlock = nullptr;
    }
}

void ovQuinBoltProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    // The light takes the position passed in, so it does not depend on the base Setup having run.
    // Cleanup ends it again.
    m_light.Start(4, 1, position, spColor(0.075f, 0.075f, 0.075f, 0.0f), 2.0f);
    ovProjectileBase::Setup(weapon, position, orientation);
}

void ovQuinBoltProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    m_light.End(0.0f);
}

bool ovQuinBoltProjectile::Update(float dt)
{
    // Effects and light use the place held before the base update, so a move made there shows in
    // them one step later.
    FlightEffects();
    m_light.SetPosition(GetPosition());
    return ovProjectileBase::Update(dt);
}

void ovQuinBoltProjectile::FlightEffects()
{
    const mlVector3D position = GetPosition();
    const mlQuaternion orientation = GetOrientation();
    const mlVector3D forward = orientation.TransformVector(c_xAxis);
    // Turns the ring's Z axis onto the flight direction, so that the ring stands across the path.
    const mlQuaternion facing = mlQuaternionFromVectorRotation(c_zAxis, forward);
    shRandom* random = shRandom::GetInstance();
    // The number is drawn at every level, though only level 2 uses it; moving the draw into that
    // case would change the sequence for other users of the random source.
    const float r = random != nullptr ? random->GetFloat(0.0f, 2.0f) : 0.0f;
    const mlVector3D ahead = position + orientation.TransformVector(mlVector3D(r, 0.0f, 0.0f));
    switch (m_projectileLevel)
    {
    // Level 2 adds a ring up to 2 units ahead and has longer, denser dust than level 1; other
    // levels leave no trail.
    case 2:
        ovGeometryCircleSparkle::Occur(ahead, facing, s_circleStateBlock, nullptr, 0.7f, 1.0f, 0.0f, 0.0f, 0.2f,
                                       c_ringInnerColour, c_ringOuterColour, 30, c_catmullRomLinear, 0.0f, 0);
        StartDust(position, forward, 0.5f, 6);
        break;
    case 1:
        StartDust(position, forward, 0.3f, 3);
        break;
    default:
        break;
    }
}

void ovQuinBoltProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    if (event.m_level < 0 || event.m_level > 5)
        return;
    ovParticleEmitterStem* stem = nullptr;
    if (auto* sparks = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_QuinBoltWorldImpact>(
            E::EventType_QuinBoltWorldImpact, stem))
        sparks->Begin(*stem, event.m_position, event.m_normal);
    // Levels 0 to 2 add smoke, even when no spark emitter was to be had; levels 3 to 5 give sparks
    // only.
    if (event.m_level <= 2)
        ovParticleEmitterBehaviour_SmokePuff::Occur(event.m_position);
}

float ovQuinBoltProjectile::CreatureImpactScale(int32_t level)
{
    // Indexed by level: 2 gives 5.0 and 4 gives 0.75. The range test guards the table, so -1 or 6
    // gives 0.
    static constexpr float c_scales[] = {1.5f, 3.0f, 5.0f, 0.75f, 0.75f, 0.75f};
    return level >= 0 && level <= 5 ? c_scales[level] : 0.0f;
}

void ovQuinBoltProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    if (event.m_level < 0 || event.m_level > 5)
        return;
    const float scale = CreatureImpactScale(event.m_level);
    ovLevelManager::TraceOnScreen("ovQuinBoltProjectile", "a creature impact", event.m_position);
    ovParticleEmitterStem* stem = nullptr;
    if (auto* splash = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_QuinBoltCreatureImpact>(
            E::EventType_QuinBoltCreatureImpact, stem))
        splash->Begin(*stem, event.m_position, scale);
    // The second splash is taken on its own, so it can still play when the first found no emitter.
    // The stem variable is reused because the first splash has already begun.
    if (auto* splash = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo>(
            E::EventType_QuinBoltCreatureImpactTwo, stem))
        splash->Begin(*stem, event.m_position, scale);
}
