/*
 * Keeps the fog settings and passes them on in two ways: the colour as a GS register write, which
 * needs an open display list, and the alpha fade as parameters of the alpha-fog shader. Setting a
 * switch or colour to its present value returns early and costs no packet.
 */
#include "render/device/ps2/SP_PS2FogState.h"

#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_Shader_Material.h"

spPS2Internal_FogState g_fogState;

uint64_t spPS2Internal_FogColourRegister(uint32_t colour)
{
    // Red and blue trade places: 0xFF112233 becomes 0x332211.
    return ((colour >> 16) & 0xFFu) | (colour & 0xFF00u) | ((colour & 0xFFu) << 16);
}

void spPS2Internal_FogState::SetFogEnabled(bool on)
{
    if (on == m_fogEnabled)
        return;
    m_fogEnabled = on;
    // A colour set while fog was off was only stored, so it has to be written now.
    if (on)
        SetGSRegister(gs::FOGCOL, spPS2Internal_FogColourRegister(m_fogColor));
}

void spPS2Internal_FogState::SetFogColor(uint32_t colour)
{
    if (colour == m_fogColor)
        return;
    m_fogColor = colour;
    if (m_fogEnabled)
        SetGSRegister(gs::FOGCOL, spPS2Internal_FogColourRegister(colour));
}

void spPS2Internal_FogState::SetAlphaFadeStart(float distance)
{
    m_alphaFadeStart = distance;
    MarkChanged();
}

void spPS2Internal_FogState::SetAlphaFadeEnd(float distance)
{
    m_alphaFadeEnd = distance;
    MarkChanged();
}

void spPS2Internal_FogState::SetAlphaFadeEnabled(bool on)
{
    if (on == m_alphaFadeEnabled)
        return;
    m_alphaFadeEnabled = on;
    MarkChanged();
}

void spPS2Internal_FogState::MarkChanged() const
{
    // Distances the shader cannot use (end not past start) give a factor of 1, as does no fade.
    if (m_alphaFadeEnabled)
        spShader_AlphaFog::SetFog(m_alphaFadeStart, m_alphaFadeEnd, true);
    else
        spShader_AlphaFog::SetFog(0.0f, 0.0f, true);
}
