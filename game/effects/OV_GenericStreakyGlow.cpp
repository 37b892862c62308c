/*
 * Blends a streaky glow between two sets of colour, length and width over its duration. Begin
 * stores both ends and sets the first state; Update then adds the step time to the age and passes
 * the age fraction to Animate, or ends the glow.
 */
#include "game/effects/OV_GenericStreakyGlow.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovGenericStreakyGlow, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("genericstreakyglow"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

namespace
{

constexpr float c_shortestStreak = 0.75f;

} // namespace

ovGenericStreakyGlow::ovGenericStreakyGlow()
{
    m_stateBlock = s_stateBlock;
}

ovScheduledObject* ovGenericStreakyGlow::CreationMethod()
{
    return new ovGenericStreakyGlow;
}

void ovGenericStreakyGlow::Begin(const mlVector3D& position, const spColor& startColour,
                                 const spColor& endColour, float duration, float startLength, float endLength,
                                 float startWidth, float endWidth)
{
    ovSphereStreakyGlow::Begin(position);
    m_startColour = startColour;
    m_endColour = endColour;
    m_age = 0.0f;
    m_duration = duration;
    m_startLength = startLength;
    m_endLength = endLength;
    m_startWidth = startWidth;
    m_endWidth = endWidth;
    // Sets colour and sizes at once, so values from an earlier use do not show before the first
    // Update.
    Animate(0.0f);
}

void ovGenericStreakyGlow::Animate(float x)
{
    m_colour = m_startColour + x * (m_endColour - m_startColour);
    m_lengthMaximum = m_startLength + x * (m_endLength - m_startLength);
    // Halfway from length 2 to 4 the maximum is 3 and the minimum 2.25.
    m_lengthMinimum = c_shortestStreak * m_lengthMaximum;
    m_width = m_startWidth + x * (m_endWidth - m_startWidth);
}

void ovGenericStreakyGlow::Update()
{
    m_age += ovGame::GetStepTime();
    // A duration of 0 fails this test, so the division is not reached. The fraction stays below 1,
    // so the end values are approached but not set.
    if (m_age < m_duration)
        Animate(m_age / m_duration);
    else
        End();
}
