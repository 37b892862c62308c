#pragma once
// The texture state of the two GS drawing contexts: each context's texture, texture blend and
// bilinear filtering, and whether TEXA is set up for 24-bit textures. UseTexture writes the texture
// registers of a context into the frame's display list and keeps the GS register shadow in step.

#include <cstdint>

class spTextureNative_Playstation2;

class spTextureChange
{
public:
    // Bytes UseTexture writes: with and without a TEXA write.
    static constexpr int c_packetBytes = 128;
    static constexpr int c_texaBytes = 16;

    void UseTexture(spTextureNative_Playstation2* texture, int context);
    void SetTextureBlend(int blend, int context);
    void SetBilinear(bool on, int context);
    // Points the context's palette at that palette of its current texture.
    void SetCLUT(int palette, int context);
    // Sends the context's TEX0 again.
    void ContextChange(int context);

    int32_t GetAlphaExpansion() const { return m_alphaExpansion; }
    // The next texture writes TEXA again (the alpha environment reset it).
    void ResetAlphaExpansion() { m_alphaExpansion = 0; }
    spTextureNative_Playstation2* GetTexture(int context) const { return m_texture[context]; }
    bool GetBilinear(int context) const { return m_bilinear[context] != 0; }
    int32_t GetTextureBlend(int context) const { return m_textureBlend[context]; }

private:
    int32_t m_alphaExpansion = 0; // 1 while TEXA is set for 24-bit textures
    spTextureNative_Playstation2* m_texture[2] = {nullptr, nullptr};
    uint8_t m_bilinear[2] = {1, 1};
    int32_t m_textureBlend[2] = {0, 0};
};
