#pragma once
// The platform-free base of every texture: a named shared resource that knows its file name,
// pixel format, colour depth, whether its image is loaded, and the option flags the loaders set
// and the renderer reads.

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_SharedResource.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

// Bit layout of the texels as the renderer sees them: (shift, bit count) of red, green, blue, alpha.
struct spPixelFormat
{
    uint8_t m_redShift = 0;
    uint8_t m_redBits = 0;
    uint8_t m_greenShift = 0;
    uint8_t m_greenBits = 0;
    uint8_t m_blueShift = 0;
    uint8_t m_blueBits = 0;
    uint8_t m_alphaShift = 0;
    uint8_t m_alphaBits = 0;
};

class spTexture;

// A texture whose load was put off, with the directory current when it was created.
struct spTextureDeferredItem
{
    kswString m_directory;
    spTexture* m_texture;
};

class spTexture : public spSharedResource<8>
{
public:
    enum Option : uint32_t
    {
        Option_Detail = 2,
        Option_Indexed = 16,
        Option_DetailSecond = 32,
        Option_AlphaStated = 64,
        Option_Opaque = 128,
        Option_AlphaThreshold = 256,
        Option_RGBInAlphaCLUTs = 512,
        Option_System = 2048,
        Option_RenderTarget = 4096,
    };

    // Copies both names; unloaded, depth -1, no options.
    spTexture(const char* name, const char* fileName);
    // Leaves the deferred list; unloads nothing (the derived texture does that).
    ~spTexture() override;

    spTexture(const spTexture&) = delete;
    spTexture& operator=(const spTexture&) = delete;

    // Sets (true) or clears (false) the given option bits.
    virtual void SetOption(uint32_t option, bool flag);
    // Width and height in texels; -1 here.
    virtual int GetWidth() const { return -1; }
    virtual int GetHeight() const { return -1; }
    // Bits per texel of the source image (4, 8, 16 or 32); -1 until a loader sets it.
    virtual int GetDepth() const { return m_depth; }
    // Bytes the image needs; 0 here.
    virtual int GetMemorySize() const { return 0; }
    virtual void Load() { m_loaded = true; }
    virtual void Unload() { m_loaded = false; }
    // 1 for an indexed texture, else 0.
    virtual int GetPaletteCount() const;
    virtual void SetPaletteCount(int) {}
    // 1 << depth entries for an indexed texture (16 or 256), else 0.
    virtual int GetPaletteEntryCount() const;
    virtual int GetActivePalette() const { return 0; }
    virtual void SetActivePalette(int) {}
    // Writes the active palette from GetPaletteEntryCount packed colours.
    virtual void SetPaletteEntryArray(const uint32_t*) {}
    // Reads GetPaletteEntryCount packed colours of the active palette; white here.
    virtual void GetPaletteEntryArray(uint32_t* entries) const;

    bool IsLoaded() const { return m_loaded; }
    const kswString& GetName() const { return m_name; }
    const kswString& GetFileName() const { return m_fileName; }
    const spPixelFormat& GetPixelFormat() const { return m_pixelFormat; }
    uint32_t GetOptions() const { return m_options; }
    bool HasOption(uint32_t option) const { return (m_options & option) == option; }

    // 1 loads a texture when it is created; any other mode puts it on the deferred list.
    static int GetLoadingMode() { return s_loadingMode; }
    static void SetLoadingMode(int mode) { s_loadingMode = mode; }
    // Appends the texture with the current directory.
    static void AddToDeferredList(spTexture* texture);
    // The deferred list, made on first use.
    static std::vector<spTextureDeferredItem>& GetDeferredList();
    // Loads every deferred texture with its directory current again, then empties the list.
    static void LoadDeferredTextures();
    // Takes the texture off the deferred list (a texture deleted before it loaded).
    static void RemoveFromDeferredList(const spTexture* texture);

protected:
    spPixelFormat m_pixelFormat;
    int m_depth = -1;
    bool m_loaded = false;
    kswString m_name;
    kswString m_fileName;
    uint32_t m_options = 0;

    static int s_loadingMode;
    static std::vector<spTextureDeferredItem>* s_textureDeferredList;
};
