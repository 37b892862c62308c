#pragma once
// The console device's per-vertex fog state: the fog switch and colour (the GS FOGCOL register), the
// fog distances and opacities, and the distance alpha fade that the alpha-fog shader applies.

#include <cstdint>

class spPS2Internal_FogState
{
public:
    // Stores the switch; switching on writes the fog colour to FOGCOL.
    void SetFogEnabled(bool on);
    // Stores the colour (packed ARGB); while fog is on it goes to FOGCOL (alpha dropped).
    void SetFogColor(uint32_t colour);
    void SetFogStart(float distance) { m_fogStart = distance; }
    void SetFogEnd(float distance) { m_fogEnd = distance; }
    void SetFogNearOpacity(float opacity) { m_fogNearOpacity = opacity; }
    void SetFogFarOpacity(float opacity) { m_fogFarOpacity = opacity; }
    // The alpha fade: the alpha-fog shader fades vertex alpha from 1 at the start distance to 0 at
    // the end while the fade is on, and leaves it alone while it is off.
    void SetAlphaFadeStart(float distance);
    void SetAlphaFadeEnd(float distance);
    void SetAlphaFadeEnabled(bool on);
    // The viewport or the projection changed: nothing the device reads depends on it.
    void CameraToScreenChanged() {}

    uint32_t GetFogColor() const { return m_fogColor; }
    bool IsFogEnabled() const { return m_fogEnabled; }
    float GetFogStart() const { return m_fogStart; }
    float GetFogEnd() const { return m_fogEnd; }
    float GetFogNearOpacity() const { return m_fogNearOpacity; }
    float GetFogFarOpacity() const { return m_fogFarOpacity; }
    float GetAlphaFadeStart() const { return m_alphaFadeStart; }
    float GetAlphaFadeEnd() const { return m_alphaFadeEnd; }
    bool IsAlphaFadeEnabled() const { return m_alphaFadeEnabled; }

    // Back to the values of program start (the GS is not written).
    void Reset() { *this = spPS2Internal_FogState(); }

private:
    // The alpha-fog shader takes the fade distances (or no fade) with its next context upload.
    void MarkChanged() const;

    uint32_t m_fogColor = 0xFFFFFFFFu;
    bool m_fogEnabled = false;
    float m_fogStart = 1.0f;
    float m_fogEnd = 1000.0f;
    float m_fogNearOpacity = 0.0f;
    float m_fogFarOpacity = 1.0f;
    float m_alphaFadeStart = 1.0f;
    float m_alphaFadeEnd = 1000.0f;
    bool m_alphaFadeEnabled = false;
};

extern spPS2Internal_FogState g_fogState;

// FOGCOL of a packed ARGB colour: red in bits 0 to 7, green 8 to 15, blue 16 to 23.
uint64_t spPS2Internal_FogColourRegister(uint32_t colour);
