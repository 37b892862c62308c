/*
 * Simulates and draws a flame stream that follows a gun. Each Update finds how far the stream
 * reaches, ages the particles, emits new ones while the logic is active, and moves the damage
 * sphere to the end point. That order matters, because emission and sphere both use the length
 * just measured. Setup starts a fresh stream, Reset prolongs a running one, and a countdown stops
 * the logic when neither is called again. The live particles fill the front of the array, up to
 * the particle count. All streams share one render state block, counted by the constructor and
 * destructor.
 */
#include "game/weapons/OV_ParticleThrowerProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmolderTorchBehaviours.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

using E = ovGraphicsEventsManager;

// Both tables are read at the same fraction of a particle's life. At the middle knot the size is
// 0.2 while the distance is already 0.5: a flame covers half the stream while still narrow and
// swells towards the tip.
constexpr float c_sizeKnots[9] = {0.0f, 0.0f, 0.1f, 0.15f, 0.2f, 0.5f, 0.8f, 1.0f, 1.0f};
constexpr float c_distanceKnots[9] = {0.0f, 0.0f, 0.1f, 0.2f, 0.5f, 0.8f, 0.9f, 1.0f, 1.1f};
constexpr float c_damageRadius = 0.4f;
constexpr float c_longestLife = 0.5f;

// A whole number of degrees from 0 to 358, in radians.
float FlameDegrees(shRandom* random)
{
    return random != nullptr ? static_cast<float>(random->GetIntegerBelow(359)) * c_mlDegreesToRadians : 0.0f;
}

float FlameFraction(shRandom* random)
{
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.5f;
}

} // namespace

const utCatmullRomSpline1D ovParticleThrowerProjectile::c_sizeSpline{9, c_sizeKnots};
const utCatmullRomSpline1D ovParticleThrowerProjectile::c_positionSpline{9, c_distanceKnots};
ovGenericInterfaceReduced_RenderStateBlock* ovParticleThrowerProjectile::s_stateBlock = nullptr;
int32_t ovParticleThrowerProjectile::s_liveCount = 0;

ovParticleThrowerProjectile::ovParticleThrowerProjectile() : m_particles(new particle[c_capacity])
{
    // The count before the increment decides, so only the first living stream builds the block;
    // the destructor that brings the count back to 0 deletes it.
    if (s_liveCount++ == 0)
        s_stateBlock =
            ovWeaponVisualUtility::BuildAdditiveStateBlock(ovArchiveTexture("/weapons/QuinPlasmaTorch/flames4"));
    CreateCollisionData(ovCollisionEntity::c_strPlayerWeapon);
    m_logic = new ovProjectileLogicFollowNode;
    m_damage = new ovConstantDamage;
    DisableCollision();
}

ovParticleThrowerProjectile::~ovParticleThrowerProjectile()
{
    delete[] m_particles;
    if (--s_liveCount != 0)
        return;
    delete s_stateBlock;
    s_stateBlock = nullptr;
}

float ovParticleThrowerProjectile::GetReach() const
{
    const auto* record = static_cast<const ovProjectileLogicFollowNodeStaticData*>(m_logic->GetStaticData());
    return record != nullptr ? record->m_range : 100.0f;
}

void ovParticleThrowerProjectile::MuzzlePlace(mlVector3D& position, mlQuaternion& orientation) const
{
    const auto* logic = static_cast<const ovProjectileLogicFollowNode*>(m_logic);
    if (const spSceneNode* node = logic->GetNode())
    {
        position = spSceneUtil::GetWorldSpacePosition(node);
        orientation = spSceneUtil::GetWorldSpaceOrientation(node);
        return;
    }
    position = logic->GetPosition();
    orientation = logic->GetOrientation();
}

void ovParticleThrowerProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                        const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    auto* logic = static_cast<ovProjectileLogicFollowNode*>(m_logic);
    logic->SetNode(weapon != nullptr ? weapon->GetWeaponNode() : nullptr);
    // Setting the count to 0 is enough to empty the array, since Emit writes every field of a slot
    // when it takes it into use.
    m_particleCount = 0;
    // Emit spreads particles between the previous place and the present one. Starting both at the
    // same place keeps the first emission from trailing back to where an earlier run ended.
    m_previousOrientation = logic->GetOrientation();
    m_previousPosition = logic->GetPosition();
    mlQuaternion muzzle;
    MuzzlePlace(m_origin, muzzle);
    m_endPoint = m_origin + muzzle.TransformVector(mlVector3D(GetReach(), 0.0f, 0.0f));
    m_keepAliveCount = 2;
    m_streamLength = 0.0f;
}

void ovParticleThrowerProjectile::Reset()
{
    // Unlike Setup this leaves particles and previous place alone, so the flame continues without
    // a break.
    StartLogic();
    m_keepAliveCount = 2;
}

bool ovParticleThrowerProjectile::IsLogicActive()
{
    return m_logic->IsActive() || m_particleCount > 0;
}

void ovParticleThrowerProjectile::Cleanup()
{
    // A hit does not cut the flame short: the stream ends with its last particle.
    if (m_particleCount > 0)
        return;
    // Voice 0 means there is none; clearing it after the stop keeps a second clean-up from
    // stopping the voice again.
    if (m_soundVoice != 0)
    {
        ovLoopingSoundPlayer::Started().StopVoice(m_soundVoice);
        m_soundVoice = 0;
    }
    ovProjectileBase::Cleanup();
}

void ovParticleThrowerProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    if (event.m_hitCollisionNode == nullptr)
        return;
    shRandom* random = shRandom::GetInstance();
    // Without a random generator there is no smoulder at all.
    if (random == nullptr || random->GetIntegerBelow(2) == 0)
        return;
    ovStartBehaviour<ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder>(
        E::EventType_QuinPlasmaTorchCreatureSmolder, event.m_hitCollisionNode);
}

bool ovParticleThrowerProjectile::Update(float dt)
{
    if (m_soundVoice != 0)
        ovLoopingSoundPlayer::Started().SetVoicePosition(m_soundVoice, GetPosition());
    if (m_logic->Update(dt))
    {
        if (!IsLogicActive())
            return false;
        const float reach = GetReach();
        // Once the logic has stopped, the stream no longer follows the gun: the remaining
        // particles burn out with origin and end point left where they were.
        if (m_logic->IsActive())
        {
            mlQuaternion muzzle;
            MuzzlePlace(m_origin, muzzle);
            m_endPoint = m_origin + muzzle.TransformVector(mlVector3D(reach, 0.0f, 0.0f));
        }
        plCollisionEntity* hit = nullptr;
        mlVector3D hitPoint;
        // Entities are tested first, and the scene only when no entity was struck. Just the scene
        // hit has a normal to offer, and it alone starts the smoulder and smoke here; a struck
        // creature gets its smoulder from CreatureImpactOccur.
        plCollisionManager::TestRay(hit, hitPoint, m_origin, m_endPoint, c_entityMask, nullptr);
        plSceneIntersectionResult result;
        if (hit != nullptr)
        {
            m_endPoint = hitPoint;
            m_streamLength = (m_endPoint - m_origin).Magnitude();
        }
        else if (plCollisionScene::GetIntersection(result, m_origin, m_endPoint, c_sceneMask))
        {
            m_endPoint = result.m_position;
            m_streamLength = (m_endPoint - m_origin).Magnitude();
            ovStartBehaviour<ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder>(
                E::EventType_QuinPlasmaTorchWorldSmolder, result.m_position, result.m_normal);
            ovStartBehaviour<ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo>(
                E::EventType_QuinPlasmaTorchWorldSmolderTwo, result.m_position, result.m_normal);
            ovStartBehaviour<ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke>(
                E::EventType_QuinPlasmaTorchWorldSmoke, result.m_position, result.m_normal);
        }
        else
        {
            m_streamLength = reach;
        }
        AgeParticles(dt);
        if (m_logic->IsActive())
            Emit();
        UpdateCollisionPositionAndOrientation();
    }
    // The countdown runs even when the logic's update returns false. From 2 the first update
    // leaves 1 and the second reaches 0 and stops the logic, after that update has emitted. A
    // Reset between updates puts it back to 2, so steady fire never lets it run out.
    if (--m_keepAliveCount <= 0)
        StopLogic();
    return m_particleCount > 0;
}

void ovParticleThrowerProjectile::AgeParticles(float dt)
{
    int32_t i = 0;
    while (i < m_particleCount)
    {
        particle& p = m_particles[i];
        p.m_age += dt;
        if (p.m_age < p.m_life)
        {
            ++i;
            continue;
        }
        // The last live particle takes the slot, which is then looked at again.
        const int32_t last = m_particleCount - 1;
        // With particles A, B and C where B has expired, C moves to B's slot, the count falls to 2
        // and the index stays. C had not been reached yet, so it is still aged exactly once in
        // this pass. If the expired particle is itself the last one, the swap changes nothing and
        // the smaller count ends the loop.
        const particle removed = p;
        p = m_particles[last];
        m_particles[last] = removed;
        m_particles[last].m_age = c_expired;
        --m_particleCount;
    }
}

void ovParticleThrowerProjectile::Emit()
{
    shRandom* random = shRandom::GetInstance();
    const mlQuaternion orientation = m_logic->GetOrientation();
    const mlVector3D position = m_logic->GetPosition();
    // One simulation step is the shortest life, and it keeps the life above zero for the division
    // in Render.
    const float shortest = 1.0f / ovWeaponSimulationRate();
    for (int32_t k = 0; k < c_subSteps; ++k)
    {
        // Dividing by one less than the number of sub-steps makes f run 0, 0.1, up to 1, so both
        // ends are included and a fast turn leaves no gaps in the flame.
        const float f = static_cast<float>(k) / static_cast<float>(c_subSteps - 1);
        const mlQuaternion q = mlQuaternionInterpolate(f, m_previousOrientation, orientation, 0);
        const mlVector3D at = m_previousPosition + (position - m_previousPosition) * f;
        const mlVector3D beam = q.TransformVector(mlVector3D(m_streamLength, 0.0f, 0.0f));
        // One call adds at most 110 particles. With 330 alive there is room for 69: six full
        // sub-steps and nine particles of the seventh, after which the remaining sub-steps add
        // none.
        for (int32_t j = 0; j < c_particlesPerSubStep && m_particleCount < m_capacity - 1; ++j)
        {
            particle& p = m_particles[m_particleCount++];
            const float a = mlAngleNormalise(FlameDegrees(random));
            const float s = 0.7f * FlameFraction(random);
            p.m_position = at;
            // The absolute value folds the offset into the half with positive z, 1.5 times as high
            // as it is wide to one side. With s at its largest, 0.7, an angle of 0 or 180 degrees
            // gives z = 1.05 and 90 degrees gives y = 0.7.
            p.m_spread = q.TransformVector(
                mlVector3D(0.0f, s * std::sin(a), std::fabs(1.5f * s * std::cos(a))));
            // The beam is fixed at emission, so a later change of the stream's length does not
            // move particles already in flight.
            p.m_beam = beam;
            p.m_life = shortest + (c_longestLife - shortest) * FlameFraction(random);
            p.m_age = 0.0f;
            p.m_spin = FlameDegrees(random);
        }
    }
    m_previousOrientation = orientation;
    m_previousPosition = position;
}

void ovParticleThrowerProjectile::UpdateCollisionPositionAndOrientation()
{
    if (m_collisionNode == nullptr || m_logic == nullptr || m_keepAliveCount == 0)
        return;
    m_collisionOffset = mlVector3D(0.2f + m_streamLength, 0.0f, 0.0f);
    mlVector3D centre;
    float radius = 0.0f;
    // Scale takes a factor and not a size, so the current radius is read first: 0.8 gives the
    // factor 0.5, and a sphere already at 0.4 gives 1.
    m_collisionNode->GetDimensionData(centre, radius);
    // A node shrunk to nothing cannot be scaled back to a size.
    if (radius != 0.0f)
        m_collisionNode->Scale(c_damageRadius / radius);
    m_collisionNode->SetPosition(m_endPoint);
}

void ovParticleThrowerProjectile::Render()
{
    {
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(s_stateBlock, 1.0f, 0.0f);
        for (int32_t i = 0; i < m_particleCount; ++i)
        {
            const particle& p = m_particles[i];
            // Expired particles are gone before drawing, so t stays below 1 and the alpha above 0
            // to 255 truncation aside: at half life it is 127, packed with white as 0x7FFFFFFF.
            // The drawn size runs from 0.08 at s = 0 to 0.8 at s = 1.
            const float t = p.m_age / p.m_life;
            const float s = c_sizeSpline(t);
            const float d = c_positionSpline(t);
            const uint32_t alpha = static_cast<uint32_t>(255.0f * (1.0f - t));
            stream.AddRotated(p.m_position + p.m_beam * d + p.m_spread * s, 0.08f + 0.72f * s, p.m_spin,
                              alpha << 24 | 0xFFFFFFu);
        }
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}
