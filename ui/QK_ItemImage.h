#pragma once
// The menu library's image item: a textured rectangle between two screen corners, its texture found by
// name in the texture archive. Game items derive from it; qkItem is a virtual base so that they can
// combine it with other item bases over one item part.

#include "ui/QK_Item.h"

struct spScreenVertex;
class spTexture;

class qkItemImage : public virtual qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    qkItemImage() = default;
    ~qkItemImage() override = default;

    // The texture on the first load.
    bool LoadResources() override;
    bool UnloadResources() override;
    void Update(float) override {}
    // Looks the texture up again and draws it over the rectangle in opaque white.
    void Render() override;
    // Loads and passes on to Active at once.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override {}
    // Passes on to Inactive at once.
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    // Corners "m_X1", "m_Y1", "m_X2", "m_Y2", "m_TextureFile" and "m_RenderDepth".
    void MarrowToQuokka() override;
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, the corners x1, y1, x2, y2 as they are, the texture file and the render depth.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    void SetRect(float x1, float y1, float x2, float y2)
    {
        m_X1 = x1;
        m_Y1 = y1;
        m_X2 = x2;
        m_Y2 = y2;
    }
    void SetTextureFile(const kswString& name) { m_TextureFile = name; }
    const kswString& GetTextureFile() const { return m_TextureFile; }
    spTexture* GetTexture() const { return m_texture; }

protected:
    // The texture of the file from the texture archive; fatal without an archive
    // ("qkItemImage::loadImage - Failed to GetTextureArchive '%s'\n").
    void loadImage();
    void unloadImage() {}
    // Nothing without a texture; the corners less the menu system's video-mode offset, on the screen's
    // device with the default material. The depth is not used.
    void renderImage(spTexture* texture, const spScreenVertex& a, const spScreenVertex& b, float depth);

    float m_X1 = 0.0f;
    float m_Y1 = 0.0f;
    float m_X2 = 0.0f;
    float m_Y2 = 0.0f;
    kswString m_TextureFile;
    float m_RenderDepth = 0.0f;
    spTexture* m_texture = nullptr;
};
