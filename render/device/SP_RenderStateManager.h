#pragma once
// The compact render state a material surface carries in scene files, and the static manager that
// applies it to the device and picks a texture's default pixel blend.

#include <cstdint>

class hrSerialiser;
class spMaterial;
class spTexture;

// Six small signed fields packed into one word; bits 20 to 31 carry nothing and keep what they hold.
//
//   bits 0-4 pixel blend | 5-8 texture blend | 9-11 texture clamp | 12-14 texture flip |
//   15-16 texture filter | 17-19 cull mode
class spRenderStatePackedGroup
{
public:
    enum Field : int
    {
        Field_PixelBlend = 0,
        Field_TextureBlend = 1,
        Field_TextureClamp = 2,
        Field_TextureFlip = 3,
        Field_TextureFilter = 4,
        Field_CullMode = 5,
        Field_Count = 6,
    };

    spRenderStatePackedGroup() = default;
    explicit constexpr spRenderStatePackedGroup(uint32_t word) : m_word(word) {}

    // The field sign-extended from its width.
    int Get(Field field) const;
    // Stores the value masked to the field's width.
    void Set(Field field, int value);

    int GetPixelBlend() const { return Get(Field_PixelBlend); }
    int GetTextureBlend() const { return Get(Field_TextureBlend); }
    int GetTextureClamp() const { return Get(Field_TextureClamp); }
    int GetTextureFlip() const { return Get(Field_TextureFlip); }
    int GetTextureFilter() const { return Get(Field_TextureFilter); }
    int GetCullMode() const { return Get(Field_CullMode); }
    void SetPixelBlend(int value) { Set(Field_PixelBlend, value); }
    void SetTextureBlend(int value) { Set(Field_TextureBlend, value); }
    void SetTextureClamp(int value) { Set(Field_TextureClamp, value); }
    void SetTextureFlip(int value) { Set(Field_TextureFlip, value); }
    void SetTextureFilter(int value) { Set(Field_TextureFilter, value); }
    void SetCullMode(int value) { Set(Field_CullMode, value); }

    uint32_t GetWord() const { return m_word; }

    // The "RenderStateGroup" block: version 2, then "PixelBlend", "TextureBlend", "TextureClamp",
    // "TextureFlip", "TextureFilter" (not in version-1 data, which keeps the filter unchanged) and
    // "CullMode". A version above 2 is handled by spSerialiseVersion.
    void Serialise(hrSerialiser& s);

    // True when pixel blend, texture blend or texture clamp differ; flip, filter and cull mode are
    // not compared.
    bool operator!=(const spRenderStatePackedGroup& other) const;

private:
    uint32_t m_word = 0;
};

class spRenderStateManager
{
public:
    // Sets the device's pixel blend, texture blend and texture clamp states, in that order; flip,
    // filter and cull mode are not sent. Nothing without a device.
    static void ApplyStateGroup(const spRenderStatePackedGroup& group);
    // The pixel blend a texture asks for: alpha bits or explicit alpha options of the texture, then
    // blending for a material whose diffuse alpha is below 1. 0 (opaque) with neither.
    static int GetDefaultPixelBlend(const spTexture* texture, const spMaterial* material);
    // The group with every field 0.
    static const spRenderStatePackedGroup& GetDefaultStateGroup() { return s_defaultGroup; }

private:
    static const spRenderStatePackedGroup s_defaultGroup;
};
