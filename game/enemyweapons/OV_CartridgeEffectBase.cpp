/*
 * Throws a casing from a pooled object and moves it until its step count runs out. Occur sets
 * every moving part of a reused instance afresh, Update advances the bounce particle and the
 * tumble, and Render draws a beam worked out from position, orientation and age. The step count
 * decides when the effect ends, while the age only drives the shrinking.
 */
#include "game/enemyweapons/OV_CartridgeEffectBase.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/weapons/OV_DamageModels.h"

#include "shell/SH_Random.h"

namespace
{

constexpr float c_degree = 0.017453292f;

} // namespace

ovCartridgeEffectBase* ovCartridgeEffectBase::Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                                    const mlVector3D& velocity, const mlVector4D& groundPlane,
                                                    const EffectParameters& parameters)
{
    auto* effect = ovScheduledObjectArchive_FindFreeObject<ovCartridgeEffectBase>();
    if (effect == nullptr)
        return nullptr;
    effect->Begin();
    effect->m_particle.InitialiseBounceParticle(groundPlane, c_gravityFactor, c_restitution);
    effect->m_particle.SetPosition(position);
    effect->m_particle.SetVelocity(velocity);
    effect->m_orientation = orientation;
    shRandom* random = shRandom::GetInstance();
    const float r = random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
    // The axis is the casing's Y turned into the world, and the angle is per step: a draw of 0.5
    // gives 15 degrees.
    effect->m_spin =
        mlQuaternion(orientation.TransformVector(mlVector3D(0.0f, 1.0f, 0.0f)), (10.0f + 10.0f * r) * c_degree);
    effect->m_age = 0.0f;
    effect->m_life = c_life;
    // The life in simulation steps: at 60 steps per second, 120.
    effect->m_stepsLeft = static_cast<int32_t>(c_life * ovWeaponSimulationRate());
    effect->m_parameters = &parameters;
    return effect;
}

void ovCartridgeEffectBase::Update()
{
    const float dt = ovGame::GetStepTime();
    // The plane is taken anew below the casing each step, so it follows uneven ground instead of
    // keeping the plane given to Occur.
    m_particle.SetBouncePlane(ovCollisionManager::CalculateGroundPlane(m_particle.GetPosition()));
    m_particle.Tick(dt);
    // A bounce throws the casing into a new tumble.
    if (m_particle.HasBounced())
    {
        // Each squaring doubles the rotation angle, so three of them multiply it by eight: 10
        // degrees become 20, 40 and then 80.
        m_orientation = m_orientation * m_orientation;
        m_orientation = m_orientation * m_orientation;
        m_orientation = m_orientation * m_orientation;
    }
    // The spin stands on the left because its axis is in world space; on the right it would turn
    // about the casing's own, moving axes.
    m_orientation = m_spin * m_orientation;
    if (m_stepsLeft <= 0)
        End();
    else
        --m_stepsLeft;
    m_age += dt;
}

ovCartridgeEffectBase::Beam ovCartridgeEffectBase::GetBeam() const
{
    // Falls from 1 to 0 over the life and scales length and widths alike: at an age of 1 second
    // out of 2, the beam has half its size.
    const float t = 1.0f - m_age / m_life;
    const mlVector3D axis = m_orientation.TransformVector(mlVectorX);
    const mlVector3D& p = m_particle.GetPosition();
    const float halfLength = m_parameters != nullptr ? m_parameters->m_halfLength : 0.0f;
    const mlVector3D half = axis * (halfLength * t);
    Beam beam;
    beam.m_from = p - half;
    beam.m_to = p + half;
    beam.m_firstWidth = m_parameters != nullptr ? m_parameters->m_firstWidth * t : 0.0f;
    beam.m_secondWidth = m_parameters != nullptr ? m_parameters->m_secondWidth * t : 0.0f;
    return beam;
}

void ovCartridgeEffectBase::Render()
{
    if (m_parameters == nullptr)
        return;
    const Beam beam = GetBeam();
    ovSimplePrimitives::DrawLaserBeam(beam.m_from, beam.m_to, beam.m_firstWidth, beam.m_secondWidth,
                                      m_parameters->m_firstColour, m_parameters->m_secondColour);
}

void ovCartridgeEffectBase::End()
{
    ovScheduledObject::End();
    if (ovScheduledObjectArchive* archive = ovScheduledObjectArchive::GetInstance())
        archive->RemoveFloatingObject(*this);
}
