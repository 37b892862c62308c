/*
 * Answers the rendering library's texture questions through one shared link object; only the name
 * lookup goes to the archive, the rest is read from the texture passed in.
 */
#include "render/extras/textures/SP_TextureArchiveLink.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

spTexture* spTextureArchiveLink::FindTexture(const char* name)
{
    spTextureArchive* archive = spTextureArchive::GetInstance();
    return archive != nullptr ? archive->GetTexture(name) : nullptr;
}

const char* spTextureArchiveLink::GetName(const spTexture& texture)
{
    return texture.GetName().c_str();
}

uint32_t spTextureArchiveLink::GetOptions(const spTexture& texture)
{
    return texture.GetOptions();
}

int spTextureArchiveLink::GetAlphaBits(const spTexture& texture)
{
    return texture.GetPixelFormat().m_alphaBits;
}

void spTextureArchiveLink::Install()
{
    // Built on the first call and kept until exit, so the installed pointer stays valid.
    static spTextureArchiveLink s_link;
    spTextureLink::Install(&s_link);
}
