#pragma once
// Pictures that slide sideways across the whole display while their screen moves in or out and stand
// still while it is active: one image with a chosen pixel blend, and a set of textures of which the
// screen's code shows one at a time.

#include "game/ui/OV_ItemImage.h"

#include <cstdint>
#include <vector>

// The blend words of the data.
extern const kswString c_ovItemImageTransitioning_BlendStringAlpha;
extern const kswString c_ovItemImageTransitioning_BlendStringAdd;

class ovItemImageTransitioning : public ovItemImage
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItemImageTransitioning() = default;
    ~ovItemImageTransitioning() override = default;

    // Fatal outside move-in, active and move-out ("ovItemImageTransitioning::Render() -- Invalid
    // transition state"); nothing without a texture.
    void Render() override;
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemImage::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemImage::serialiseCheck(s);
    }
    // The image's data, then the blend (binary: the number; text: "BlendAlpha" or "BlendAdd") and, for
    // the alpha blend only, the opacity. Writing another blend as text is fatal; reading another word
    // is damage: fatal while damage is fatal, else a bad stream.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemImage::AsClass(type);
    }

    int32_t GetBlendMode() const { return m_blendMode; }
    void SetBlendMode(int32_t mode) { m_blendMode = mode; }
    float GetOpacity() const { return m_opacity; }

    // The slide in display widths for the item's state and screen: 0 active, 1 - p moving in, p - 1
    // moving out, negated when the UI system moves backwards; false for any other state.
    static bool SlideOffset(const qkItem& item, float& offset);

private:
    int32_t m_blendMode = 0;
    float m_opacity = 1.0f;
};

class ovItemImageTransitioningSet : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItemImageTransitioningSet() = default;
    ~ovItemImageTransitioningSet() override { delete[] m_textures; }

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, a block "Textures" of names and the rectangle. A read block without names is damage:
    // fatal while damage is fatal, else the set shows nothing.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // Every texture through the screen's archive on the first load.
    bool LoadResources() override;
    bool UnloadResources() override;
    // Loads and shows texture 0.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override { UnloadResources(); }
    void Update(float) override {}
    // The shown texture added in pale blue, sliding with the screen; fatal outside move-in, active and
    // move-out ("ovItemImageTransitioningSet::Render() -- Invalid transition state").
    void Render() override;

    // Fatal for an index outside the set, naming the item and the index.
    void ShowImageNumber(uint32_t index);
    uint32_t GetShownImage() const { return m_shown; }
    int GetTextureCount() const { return static_cast<int>(m_names.size()); }
    const kswString& GetTextureName(int index) const { return m_names[static_cast<size_t>(index)]; }

private:
    std::vector<kswString> m_names;
    float m_x0 = 0.0f;
    float m_y0 = 0.0f;
    float m_x1 = 0.0f;
    float m_y1 = 0.0f;
    spTexture** m_textures = nullptr;
    uint32_t m_shown = 0;
};
