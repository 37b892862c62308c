#pragma once
// The texture library's answers to the rendering library's questions about textures: names are
// looked up in the current texture archive. Installed when a texture archive is created.

#include "render/device/SP_TextureLink.h"

class spTextureArchiveLink : public spTextureLink
{
public:
    spTexture* FindTexture(const char* name) override;
    const char* GetName(const spTexture& texture) override;
    uint32_t GetOptions(const spTexture& texture) override;
    int GetAlphaBits(const spTexture& texture) override;

    // Installs the one link (again, if something else replaced it).
    static void Install();
};
