/*
 * Occur borrows a ring from the sparkle manager and fills in its parameters, and UpdateSparkle
 * retires it when its time is up. Both ways of drawing first call Prepare, which turns the clock
 * into the current radius and colour, and then ask Centre for each sprite's place. Centre reads
 * the radius Prepare stored, so that order matters. Both also swap the model-to-camera matrix
 * while drawing and put it back afterwards.
 */
#include "game/effects/OV_ParticleRingSparkle.h"

#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{


void ResetOptions()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

float NewPhase()
{
    // Without a random generator the phase is 0, and rings then share one noise pattern.
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? 255.0f * random->GetFloat(0.0f, 1.0f) : 0.0f;
}

} // namespace

ovParticleRingSparkle::ovParticleRingSparkle(ovSparkleManager* manager) : ovSparkleBase(manager) {}

ovParticleRingSparkle* ovParticleRingSparkle::Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                                    ovGenericInterfaceReduced_RenderStateBlock* stateBlock,
                                                    spSceneNode* parent, float radius, float duration, float delay,
                                                    int32_t count, float noiseAmount, float spriteSize, int32_t flags)
{
    ovSparkleManager* manager = ovSparkleManager::GetInstance();
    if (manager == nullptr)
        return nullptr;
    // The cast relies on the manager handing back the type asked for.
    auto* sparkle = static_cast<ovParticleRingSparkle*>(
        manager->RequestSparkle(SparkleType_ParticleRingSparkle, position, orientation, 1.0f, parent));
    if (sparkle == nullptr)
        return nullptr;
    // Rings are lent again and again, so each parameter is set here or a value from an earlier use
    // would show. The block is only pointed at and has to outlive the ring.
    sparkle->m_stateBlock = stateBlock;
    sparkle->m_radius = radius;
    sparkle->m_duration = duration;
    sparkle->m_delay = delay;
    sparkle->m_count = count;
    sparkle->m_noiseAmount = noiseAmount;
    sparkle->m_spriteSize = spriteSize;
    sparkle->m_flags = flags;
    return sparkle;
}

void ovParticleRingSparkle::Reset()
{
    ovSparkleBase::Reset();
    m_currentRadius = 0.0f;
    m_phase = NewPhase();
}

void ovParticleRingSparkle::UpdateSparkle(float dt)
{
    ovSparkleBase::UpdateSparkle(dt);
    // The clock includes the delay, so waiting uses up part of the duration. The negated test also
    // ends a ring whose duration is 0.
    if (!(m_time < m_duration))
        SetActive(false);
}

mlVector3D ovParticleRingSparkle::Centre(int i) const
{
    // The angle between neighbours in radians: 12 sprites are 30 degrees apart, about 0.524. The
    // drawing loops do not call this with a count of 0, which would divide by zero.
    const float step = c_mlPi / 180.0f * (360.0f / static_cast<float>(m_count));
    float sine = 0.0f;
    float cosine = 0.0f;
    mlSinCosFast(mlAngleNormalise(static_cast<float>(i) * step), sine, cosine);
    const mlVector3D v(0.0f, m_currentRadius * sine, m_currentRadius * cosine);
    // Index and phase stay fixed between resets, so a sprite keeps the same noise while the ring
    // grows.
    const float n = utNoise::GetNoiseInternalPS2(
        {std::fabs(static_cast<float>(i)), std::fabs(m_phase), 0.0f, 0.0f}, utNoise::c_k2, utNoise::c_k3);
    // Shifts the sprite along its own spoke: a product of 0.2 puts it at 1.2 times the current
    // radius.
    return v + v * (n * m_noiseAmount);
}

bool ovParticleRingSparkle::Prepare(uint32_t& colour)
{
    if (m_updated == 0 || m_time < m_delay)
        return false;
    // A duration of 0 or less has ended already.
    const float s = m_duration > 0.0f ? (m_time - m_delay) / m_duration : 1.0f;
    // Fast at first, then slowing: at s = 0.5 the ring is already at 0.707 of its full radius,
    // while the alpha below has dropped to 127.
    m_currentRadius = m_radius * std::sin(c_mlPi / 2.0f * s);
    const auto alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * (1.0f - s)));
    colour = (alpha & 0xFFu) << 24 | 0xFFFFFFu;
    return true;
}

void ovParticleRingSparkle::Render()
{
    if ((m_flags & c_flagCameraFacing) != 0)
    {
        RenderCameraFacing();
        return;
    }
    uint32_t colour = 0;
    if (!Prepare(colour))
        return;
    // The ring's plane turned by the node's rotation, drawn along the world axes from its centre.
    const mlTransform* local = GetLocalToParentTransform();
    const mlQuaternion rotation = local != nullptr ? local->GetRotation() : mlQuaternionIdentity;
    // The turned y and z axes span the ring's plane, and the sprites are laid along them.
    const mlVector3D y = rotation.TransformVector(mlVectorY);
    const mlVector3D z = rotation.TransformVector(mlVectorZ);
    mlMatrix4x4 saved;
    // The node's rotation is taken out of the matrix, which is why each centre is rotated by hand
    // below.
    ovTurnModelToCameraToWorldAxes(saved);
    {
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
        for (int i = 0; i < m_count; ++i)
            stream.Add(rotation.TransformVector(Centre(i)), y, z, m_spriteSize, colour);
    }
    // Restored after the stream's scope has closed, so the sprites are finished under the changed
    // matrix.
    spGetRenderDevice()->SetTransform(spRenderTransform_ModelToCamera, saved);
    ResetOptions();
}

void ovParticleRingSparkle::RenderCameraFacing()
{
    uint32_t colour = 0;
    if (!Prepare(colour))
        return;
    // Sprites along the world axes from the ring's centre: the node's turn does not move them.
    mlMatrix4x4 saved;
    ovTurnModelToCameraToWorldAxes(saved);
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
        // The colour is the same for the whole ring, so it is converted once, outside the loop.
        const uint32_t native = ovNativeColour(colour);
        for (int i = 0; i < m_count; ++i)
            stream.AddNativeColor(Centre(i), m_spriteSize, native, colour);
    }
    spGetRenderDevice()->SetTransform(spRenderTransform_ModelToCamera, saved);
    ResetOptions();
}
