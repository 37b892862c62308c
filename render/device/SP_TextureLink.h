#pragma once
// What the rendering library needs to know of textures, which belong to the texture library above
// it. The texture library installs its link when it starts; without one no name finds a texture and
// a texture has no name, no options and no alpha bits.

#include <cstdint>

class spTexture;

class spTextureLink
{
public:
    virtual ~spTextureLink() = default;

    // The texture archive's texture of the name, or null.
    virtual spTexture* FindTexture(const char* name) = 0;
    // The texture's name, valid while the texture lives.
    virtual const char* GetName(const spTexture& texture) = 0;
    // The texture's option flags.
    virtual uint32_t GetOptions(const spTexture& texture) = 0;
    // The alpha bit count of the texture's pixel format.
    virtual int GetAlphaBits(const spTexture& texture) = 0;

    // Installs the link (null: none); returns the previous one.
    static spTextureLink* Install(spTextureLink* link);
    static spTextureLink* Get() { return s_link; }

    // The link's answers, or those of no link.
    static spTexture* Find(const char* name)
    {
        return s_link != nullptr ? s_link->FindTexture(name) : nullptr;
    }
    static const char* NameOf(const spTexture* texture)
    {
        return texture != nullptr && s_link != nullptr ? s_link->GetName(*texture) : "";
    }

private:
    static spTextureLink* s_link;
};
