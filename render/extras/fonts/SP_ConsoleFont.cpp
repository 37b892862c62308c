/*
 * Holds the single texture behind the console text, creates it when GetTexture is first called,
 * and derives the number of glyphs in a row from its width.
 */
#include "render/extras/fonts/SP_ConsoleFont.h"

#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "support/KSW_Trace.h"

spxConsoleFont::~spxConsoleFont()
{
    ReleaseTexture();
}

int spxConsoleFont::GetGlyphsPerTextureRow()
{
    spTexture* texture = GetTexture();
    const int width = GetGlyphWidth();
    if (texture == nullptr || width <= 0)
        return 0;
    // Whole glyphs count: a 256-pixel row of 9-pixel glyphs holds 28, and the last 4 pixels stay
    // unused.
    return texture->GetWidth() / width;
}

void spxConsoleFont::ReleaseTexture()
{
    delete m_texture;
    m_texture = nullptr;
}

spTexture* spxConsoleFont_SGI::GetTexture()
{
    if (m_texture == nullptr)
        m_texture = new spTextureNative_Playstation2("ConsoleFont", "CONSOLE");
    // A failed load is tried again at the next call, while the flag keeps the message to one.
    if (!m_texture->IsLoaded())
    {
        m_texture->Load();
        if (!m_texture->IsLoaded() && !m_failureReported)
        {
            m_failureReported = true;
            kswPlatformOutputDebugString("spxConsoleFont_SGI::GetTexture() -- the font picture \"CONSOLE\" "
                                         "is missing or damaged: console "
                                         "text stays blank\n");
        }
    }
    return m_texture;
}
