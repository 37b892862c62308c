/*
 * Runs a short timeline that borrows other pooled effects: Begin takes a glow and records a
 * position, Update feeds the glow and the bolts one rising strength and later launches the
 * shockwave, and End hands the glow back. A missing glow also silences the bolts, but the
 * shockwave and the timing go on without it.
 */
#include "game/effects/OV_VivizorePowerupSequence.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_ConcentratedPlasmaExplosion.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/effects/OV_VivizoreChargeShockwave.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

ovScheduledObject* ovVivizorePowerupSequence::CreationMethod()
{
    return new ovVivizorePowerupSequence;
}

void ovVivizorePowerupSequence::Begin(spSceneNode& node)
{
    ovScheduledObject::Begin();
    m_elapsedTime = 0.0f;
    m_shockwaveStarted = false;
    if (m_glow != nullptr)
    {
        m_glow->End();
        m_glow = nullptr;
    }
    spSceneNode* body = node.GetFirstChild();
    auto* glow = body != nullptr ? ovScheduledObjectArchive_FindFreeObject<ovEnergySuckCharacterGlow>() : nullptr;
    if (glow != nullptr)
    {
        glow->Begin(*body, mlTransformIdentity);
        glow->SetIntensity(0.0f);
        glow->SetColor(c_glowColour);
    }
    m_glow = glow;
    // Sampled once, so the bolts and shockwave stay here even if the node moves during the run.
    m_position = spSceneUtil::GetWorldSpacePosition(&node);
}

void ovVivizorePowerupSequence::Update()
{
    m_elapsedTime += ovGame::GetStepTime();
    const float t = m_elapsedTime;
    if (m_glow != nullptr && t > 0.0f && t < c_duration)
    {
        // Rises linearly to 0.5 at the end of the run: 0.25 at t = 0.395.
        const float k = mlClamp(0.5f * t / c_duration, 0.0f, 0.5f);
        m_glow->SetIntensity(k);
        m_glow->SetRadiusScale(1.0f);
        ovStartVivizoreElectricityBolt2(k, m_position);
    }
    if (t > c_shockwaveTime && !m_shockwaveStarted)
    {
        if (auto* shockwave = ovScheduledObjectArchive_FindFreeObject<ovVivizoreChargeShockwave>())
        {
            shockwave->Begin(m_position, mlVectorZ);
            // A reused shockwave still carries the age at which it last ended; without this reset
            // it would end on its first step.
            shockwave->SetAge(0.0f);
        }
        m_shockwaveStarted = true;
    }
    if (t > c_duration)
        End();
}

void ovVivizorePowerupSequence::End()
{
    ovScheduledObject::End();
    if (m_glow != nullptr)
    {
        // The pointer is dropped with the End, since the pool may hand the same glow to another
        // user.
        m_glow->End();
        m_glow = nullptr;
    }
}

void ovStartVivizoreElectricityBolt2(float strength, const mlVector3D& position)
{
    const spColor clear(0.1f, 1.0f, 0.1f, 0.0f);
    // Only the middle colour is visible; its alpha runs from 0.0625 at strength 0 to about 0.156
    // at 0.5.
    const ovElectricityBoltShape shape = {
        1.0f, 0.75f, 0.5f, 0.375f * c_mlPi, 0.75f, 0.07f,
        {clear, spColor(0.1f, 1.0f, 0.1f, 0.5f * (0.125f + 0.375f * strength)), clear}};
    ovStartElectricityBolt(shape, position);
}
