/*
 * Runs a glow that builds up at a fire node and throws streaks while it grows. StartPowerup clears
 * the clock and hangs the glow, UpdateSimulation turns elapsed game time into m_fraction and
 * m_peak, and GetSize and Render read the fraction to size the sprite. The glow does not stop
 * itself at the end of its duration; it stays active until Stop is called.
 */
#include "game/enemyweapons/OV_KelortianPowerupSequence.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_KelortianBombVisuals.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneUtil.h"

namespace
{

constexpr float c_streakSpeed = 0.001f;
constexpr float c_streakLife = 0.001f;

} // namespace

ovKelortianPowerupSequence::ovKelortianPowerupSequence(spSceneNode& actorNode)
    : m_block(ovWeaponVisualUtility::BuildAdditiveStateBlock(ovArchiveTexture("/weapons/kelortianbomb/area_projectile"))),
      m_fireNode(actorNode.FindNode("FIRE"))
{
}

ovKelortianPowerupSequence::~ovKelortianPowerupSequence()
{
    SetParent(nullptr);
    // The state block is owned here; the fire node is only borrowed.
    delete m_block;
}

void ovKelortianPowerupSequence::StartPowerup(float duration)
{
    m_active = true;
    m_duration = duration;
    m_time = 0.0f;
    m_fraction = 0.0f;
    m_peak = false;
    // m_active is already set, so without a fire node the clock and the peak still run.
    if (m_fireNode == nullptr)
        return;
    SetParent(m_fireNode);
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

void ovKelortianPowerupSequence::Stop()
{
    m_active = false;
    SetParent(nullptr);
    SetAttribute(spSceneNodeAttribute_Visible, false);
}

void ovKelortianPowerupSequence::UpdateSimulation(float)
{
    if (!m_active)
        return;
    m_time += ovGame::GetStepTime();
    // Without a duration there is nothing to build up: peaked at once, at size 0.
    if (m_duration <= 0.0f)
    {
        m_peak = true;
        return;
    }
    const float f = m_time / m_duration;
    m_peak = f > c_peakFraction;
    // From here on m_fraction keeps its last value below 1, so no more streaks start and only the
    // flicker changes the size; the peak is taken above this return and stays true.
    if (f >= 1.0f)
        return;
    m_fraction = f;
    if (m_fireNode == nullptr)
        return;
    // The cast cuts the fraction off: f = 0.25 gives 1.75 and so 1 streak, while f = 0 would give
    // 2.
    const int count = static_cast<int>(2.0f - f);
    const mlVector3D direction = spSceneUtil::GetWorldSpaceOrientation(m_fireNode).TransformVector(mlVectorX);
    ovParticleEmitterStem* stem = nullptr;
    if (auto* streaks = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_KelortianBombBallistic>(
            ovGraphicsEventsManager::EventType_KelortianBombBallistic, stem))
        streaks->Begin(*stem, spSceneUtil::GetWorldSpacePosition(m_fireNode), direction, c_streakSpeed,
                       c_streakLife, count);
}

float ovKelortianPowerupSequence::GetSize() const
{
    const mlVector3D at = m_fireNode != nullptr ? spSceneUtil::GetWorldSpacePosition(m_fireNode) : mlVector3DZero;
    // With the flicker in [0, 1], a fraction of 0.5 gives a size from 0.225 to 0.275.
    return c_fullSize * m_fraction * (0.9f + 0.2f * ovKelortianFlicker(at));
}

void ovKelortianPowerupSequence::Render()
{
    if (!m_active || m_fireNode == nullptr)
        return;
    spRenderDeviceBase* device = spGetRenderDevice();
    if (device == nullptr)
        return;
    // Drawn in world space at the fire node, whatever transform the traversal left.
    mlMatrix4x4 saved;
    mlMatrix4x4 worldToCamera;
    device->GetTransform(spRenderTransform_ModelToCamera, &saved);
    device->GetTransform(spRenderTransform_WorldToCamera, &worldToCamera);
    device->SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
    {
        // The inner braces destroy the stream before the saved transform is put back, so its
        // destructor still runs under the world transform.
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_block, 1.0f, 0.0f);
        stream.AddNativeColor(spSceneUtil::GetWorldSpacePosition(m_fireNode), GetSize(), c_colour, 0xFFFFFFFFu);
    }
    device->SetTransform(spRenderTransform_ModelToCamera, saved);
    ovResetDepthOptions();
}
