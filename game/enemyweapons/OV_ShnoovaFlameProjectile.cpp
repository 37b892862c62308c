/*
 * Runs a flame pinned to a scene node and built from pooled sprites. Each Update steps the follow
 * logic, measures the reach by ray, ages the living particles and then, while the logic is active,
 * emits new ones and moves the damage sphere. The order matters: Emit and the sphere both read the
 * length just measured, and new particles are not aged in the update that made them. Setup must
 * run first, since it binds the node and resets the pose that Emit interpolates from.
 */
#include "game/enemyweapons/OV_ShnoovaFlameProjectile.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_CollisionManager.h"
#include "game/enemyweapons/OV_EnemyLaserBolts.h"
#include "game/enemyweapons/OV_KelortianBombVisuals.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/UT_CatmullRomSpline1D.h"

#include <cmath>

namespace
{

constexpr float c_sizeKnots[10] = {0.0f, 0.05f, 0.15f, 0.2f, 0.3f, 0.5f, 0.65f, 0.7f, 0.75f, 0.8f};
// The interior knots 1.3 and 1.4 carry old sprites past the measured length, so the visible flame
// overshoots the point the ray found.
constexpr float c_distanceKnots[10] = {0.0f, 0.05f, 0.15f, 0.25f, 0.6f, 0.85f, 1.0f, 1.3f, 1.4f, 1.5f};
constexpr utCatmullRomSpline1D c_sizeSpline{10, c_sizeKnots};
constexpr utCatmullRomSpline1D c_positionSpline{10, c_distanceKnots};
constexpr float c_smallestSprite = 0.08f;
constexpr float c_spriteGrowth = 0.72f;
constexpr float c_heightSpread = 1.5f;

} // namespace

ovGenericInterfaceReduced_RenderStateBlock* ovShnoovaFlameProjectile::m_stateBlock = nullptr;
int32_t ovShnoovaFlameProjectile::s_liveCount = 0;

ovShnoovaFlameProjectile::ovShnoovaFlameProjectile() : m_particles(new particle[c_capacity])
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeaponNoWorldCollision);
    m_logic = new ovProjectileLogicFollowNode;
    m_logic->Go();
    m_damage = new ovConstantDamage;
    ovTakeSharedBoltBlock(m_stateBlock, s_liveCount, "flames6");
    DisableCollision();
}

ovShnoovaFlameProjectile::~ovShnoovaFlameProjectile()
{
    delete[] m_particles;
    ovDropSharedBoltBlock(m_stateBlock, s_liveCount);
}

void ovShnoovaFlameProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    static_cast<ovProjectileLogicFollowNode*>(m_logic)->SetNode(weapon != nullptr ? weapon->GetWeaponNode() : nullptr);
    m_particleCount = 0;
    // Both remembered poses start at the current one, so the first Emit does not smear particles
    // from where an earlier flame ended.
    m_previousOrientation = m_logic->GetOrientation();
    m_previousPosition = m_logic->GetPosition();
    m_emissionUpdatesLeft = c_emissionUpdates;
    m_flameLength = 0.0f;
}

// Casts along the node's x axis, or the logic's own pose when there is no node. Entities are asked
// first and the scene only when none was hit; with neither, the length is the full range.
void ovShnoovaFlameProjectile::MeasureFlame()
{
    const spSceneNode* node = static_cast<ovProjectileLogicFollowNode*>(m_logic)->GetNode();
    const mlVector3D p = node != nullptr ? spSceneUtil::GetWorldSpacePosition(node) : m_logic->GetPosition();
    const mlQuaternion q = node != nullptr ? spSceneUtil::GetWorldSpaceOrientation(node) : m_logic->GetOrientation();
    const auto* data = static_cast<const ovProjectileLogicFollowNodeStaticData*>(m_logic->GetStaticData());
    // Without static data the range is the default of a temporary, so the ray still has a length.
    const float range = data != nullptr ? data->m_range : ovProjectileLogicFollowNodeStaticData().m_range;
    const mlVector3D end = p + q.TransformVector(mlVector3D(range, 0.0f, 0.0f));
    plCollisionEntity* hit = nullptr;
    mlVector3D at;
    plCollisionManager::TestRay(hit, at, p, end, c_rayEntityTypes, nullptr);
    if (hit != nullptr)
    {
        m_flameLength = (at - p).Magnitude();
        return;
    }
    plSceneIntersectionResult world;
    if (plCollisionScene::IsStarted() && plCollisionScene::GetIntersection(world, p, end, c_raySceneTypes))
        m_flameLength = (world.m_position - p).Magnitude();
    else
        m_flameLength = range;
}

// Keeps the live particles packed at the front. With three alive and slot 0 expired, the count
// drops to 2, slot 2 moves into slot 0 and i stays at 0, so the moved one is still aged exactly
// once.
void ovShnoovaFlameProjectile::AgeParticles(float dt)
{
    int32_t i = 0;
    while (i < m_particleCount)
    {
        particle& p = m_particles[i];
        p.m_age += dt;
        if (p.m_age < p.m_lifetime)
        {
            ++i;
            continue;
        }
        // The last live one takes the slot and is looked at next.
        --m_particleCount;
        p = m_particles[m_particleCount];
        // When the expired particle was itself the last, the copy above changes nothing and this
        // reset is what frees it.
        m_particles[m_particleCount] = particle();
    }
}

void ovShnoovaFlameProjectile::Emit()
{
    const mlQuaternion orientation = m_logic->GetOrientation();
    const mlVector3D position = m_logic->GetPosition();
    const float step = 1.0f / ovSimulationStepsPerSecond();
    for (int32_t s = 0; s <= c_emissionSteps; ++s)
    {
        const float t = static_cast<float>(s) / static_cast<float>(c_emissionSteps);
        const mlQuaternion q = mlQuaternionInterpolate(t, m_previousOrientation, orientation, 0);
        const mlVector3D at = mlInterpolate(t, m_previousPosition, position);
        // One slot is kept empty, so at most 199 live. A full update adds 21 * 5 = 105; if all
        // survive, the next can add only 94, and the points nearest the current pose go without.
        for (int32_t k = 0; k < c_particlesPerStep && m_particleCount < m_particleCapacity - 1; ++k)
        {
            particle& p = m_particles[m_particleCount++];
            p.m_position = at;
            const float angle = ovEnemyBoltWholeDegree();
            const float r = c_maximumSpread * ovEnemyBoltUnitDraw();
            // The absolute value keeps the spread on the positive z side of the nozzle. At r = 0.7
            // it reaches 0.7 to either side in y and 1.05 in z.
            p.m_spreadOffset =
                q.TransformVector(mlVector3D(0.0f, r * std::sin(angle), std::fabs(c_heightSpread * r * std::cos(angle))));
            // Fixed at emission: a later change in flame length affects new particles only.
            p.m_flameVector = q.TransformVector(mlVector3D(m_flameLength, 0.0f, 0.0f));
            // The lifetime starts from one simulation step, not zero, because the sprite functions
            // divide by it.
            p.m_lifetime = step + (c_maximumLifetime - step) * ovEnemyBoltUnitDraw();
            p.m_age = 0.0f;
            p.m_rotation = ovEnemyBoltWholeDegree();
        }
    }
    m_previousOrientation = orientation;
    m_previousPosition = position;
    UpdateCollisionPositionAndOrientation();
}

bool ovShnoovaFlameProjectile::Update(float dt)
{
    if (m_loopingVoice != 0)
        ovCommandSound::SetLoopingPosition(m_loopingVoice, GetPosition());
    m_logic->Update(dt);
    if (!m_logic->IsActive() && m_particleCount == 0)
        return false;
    MeasureFlame();
    AgeParticles(dt);
    if (m_logic->IsActive())
        Emit();
    // Counted after Emit, so the tenth update still emits before the logic is stopped. The
    // particles left then keep the flame going until they expire.
    if (--m_emissionUpdatesLeft <= 0)
        StopLogic();
    return m_particleCount > 0;
}

void ovShnoovaFlameProjectile::UpdateCollisionPositionAndOrientation()
{
    if (m_collisionNode == nullptr || m_logic == nullptr)
        return;
    // A flame of length 3 puts the centre at 3.2, so the sphere spans 2.7 to 3.7 along the nozzle.
    m_collisionOffset = mlVector3D(c_sphereBeyond + m_flameLength, 0.0f, 0.0f);
    mlVector3D centre;
    float radius = 0.0f;
    m_collisionNode->GetDimensionData(centre, radius);
    // The factor is relative to the radius the node reports: 0.25 gives 2, and 0.5 gives 1. A zero
    // radius is skipped to avoid the division.
    if (radius != 0.0f)
        m_collisionNode->Scale(c_sphereRadius / radius);
    const spSceneNode* node = static_cast<ovProjectileLogicFollowNode*>(m_logic)->GetNode();
    const mlVector3D p = node != nullptr ? spSceneUtil::GetWorldSpacePosition(node) : m_logic->GetPosition();
    const mlQuaternion q = node != nullptr ? spSceneUtil::GetWorldSpaceOrientation(node) : m_logic->GetOrientation();
    m_collisionNode->SetPosition(p + q.TransformVector(m_collisionOffset));
    m_collisionNode->SetOrientation(q);
}

// Valid for live particles only, since a free slot has lifetime 0. The spread follows the size
// curve, so the flame widens as its sprites grow.
mlVector3D ovShnoovaFlameProjectile::SpritePosition(const particle& p)
{
    const float t = p.m_age / p.m_lifetime;
    return p.m_position + p.m_flameVector * c_positionSpline(t) + p.m_spreadOffset * c_sizeSpline(t);
}

float ovShnoovaFlameProjectile::SpriteSize(const particle& p)
{
    // At the interior knot 0.75 this gives 0.08 + 0.72 * 0.75 = 0.62.
    return c_smallestSprite + c_spriteGrowth * c_sizeSpline(p.m_age / p.m_lifetime);
}

void ovShnoovaFlameProjectile::Render()
{
    {
        // The inner scope destroys the stream before the depth options are reset.
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
        for (int32_t i = 0; i < m_particleCount; ++i)
        {
            const particle& p = m_particles[i];
            const float t = p.m_age / p.m_lifetime;
            // Alpha goes in the top byte over white: t = 0.25 gives 191, or 0xBFFFFFFF.
            // AgeParticles removes a particle once its age reaches its lifetime, which keeps t
            // below 1 and the value from going negative.
            const uint32_t alpha = static_cast<uint32_t>(255.0f * (1.0f - t));
            stream.AddRotated(SpritePosition(p), SpriteSize(p), p.m_rotation, (alpha << 24) | 0x00FFFFFFu);
        }
    }
    ovResetDepthOptions();
}

void ovShnoovaFlameProjectile::Cleanup()
{
    if (m_loopingVoice != 0)
        ovCommandSound::StopLooping(m_loopingVoice);
    // Cleared so that a second clean-up does not stop the same voice again.
    m_loopingVoice = 0;
    // At a level's reset particles may be left: they go with the flame.
    for (int32_t i = 0; i < m_particleCount; ++i)
        m_particles[i] = particle();
    m_particleCount = 0;
    ovProjectileBase::Cleanup();
}
