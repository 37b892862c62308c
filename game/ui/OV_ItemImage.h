#pragma once
// The game's picture items: the library image drawn by the game (its own texture corners and an alpha
// that derived items animate), an image that fades with its screen's transition, a full-screen
// background of twenty 128 x 128 tiles, and an empty item that brightens the whole screen with added
// grey while its screen moves in forwards or out backwards.

#include "ui/QK_Item.h"
#include "ui/QK_ItemImage.h"

#include <cstdint>

struct spScreenVertex;
class spTexture;

class ovItemImage : public qkItemImage
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItemImage() = default;
    ~ovItemImage() override = default;

    // The texture through the screen's archive on the first load; forgotten on the last unload.
    bool LoadResources() override;
    bool UnloadResources() override;
    // The game's image follows its screen's transitions: it loads on move-in and unloads when inactive.
    void ExecTransition_MoveIn() override { LoadResources(); }
    void ExecTransition_Active() override {}
    void ExecTransition_MoveOut() override {}
    void ExecTransition_Inactive() override { UnloadResources(); }
    // The rectangle with its texture corners, alpha-blended, in white of the image's alpha; nothing
    // without a texture.
    void Render() override;
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItemImage::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItemImage::serialiseCheck(s);
    }
    // The library image's data, then u1, v1, u2, v2.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItemImage::AsClass(type);
    }

    void SetTextureCorners(float u1, float v1, float u2, float v2)
    {
        m_U1 = u1;
        m_V1 = v1;
        m_U2 = u2;
        m_V2 = v2;
    }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }

protected:
    // White with the alpha byte of the opacity (255 × it, cut to an integer, low 8 bits).
    static uint32_t OpacityColour(float opacity);
    // Draws the rectangle moved right by offset with the colour, through the current texture.
    void DrawRect(float offset, uint32_t colour);

    float m_U1 = 0.0f;
    float m_V1 = 0.0f;
    float m_U2 = 1.0f;
    float m_V2 = 1.0f;
    float m_alpha = 1.0f;
};

// An image that fades in over the second half of a forward move-in and out over the first half of a
// backward move-out.
class ovItemImageFading : public ovItemImage
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItemImageFading() = default;
    ~ovItemImageFading() override = default;

    // Sets the alpha from the screen's transition; the image's own update is not called.
    void Update(float dt) override;
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemImage::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemImage::serialiseCheck(s);
    }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemImage::AsClass(type);
    }
};

class ovItemBGImage : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    static constexpr int c_tileCount = 20;
    static constexpr int c_columns = 5;
    static constexpr float c_tileSize = 128.0f;

    ovItemBGImage() = default;
    // Frees the tiles when they are held.
    ~ovItemBGImage() override;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags and the tiles' base name.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load, tiles "<name>_00" to "<name>_19" from "/UserInterface/Backgrounds", five to a
    // row from the top-left corner.
    bool LoadResources() override;
    bool UnloadResources() override;
    void ExecTransition_MoveIn() override { LoadResources(); }
    void ExecTransition_Inactive() override { UnloadResources(); }
    void Update(float) override {}
    // Each tile with its texture; a tile whose texture cannot be had is left out.
    void Render() override;

    const kswString& GetImageName() const { return m_imageName; }
    spTexture* GetTile(int index) const
    {
        return m_tileTextures != nullptr ? m_tileTextures[index] : nullptr;
    }

private:
    void FreeTiles();

    kswString m_imageName;
    spTexture** m_tileTextures = nullptr;
    spScreenVertex** m_tileVertices = nullptr;
};

class ovItemFadeInOut : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    void Update(float) override {}
    // While moving in forwards or out backwards: opaque grey added over the whole display, rising from
    // nothing to 204 at the middle of the move and back.
    void Render() override;

    // The grey added at the transition fraction.
    static int Grey(float fraction);
};
