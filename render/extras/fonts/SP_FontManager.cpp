/*
 * Shares fonts by name through a registry with reference counts. Startup sets the folder and file
 * format that later loads use. Load returns a registered font with one more reference or reads a
 * new one, and Release drops references and deletes the font with the last. Loading and unloading
 * must form the key the same way, or the font is not found.
 */
#include "render/extras/fonts/SP_FontManager.h"

#include "render/extras/fonts/SP_Font.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"

#include <cctype>

kswString spxFontManager::s_pathString;
bool spxFontManager::s_isBinary = false;
spxFontManager::Registry spxFontManager::s_font;
bool spxFontManager::s_convertFontsToLowercase = true;

namespace
{

// The scratch key every call reuses.
kswString g_fontId(71, 'x');

// Reads the font from the stream when both the stream and its serialiser are good.
void ReadFont(spxFont& font, hrStream& stream)
{
    if (!stream.Good())
        return;
    hrSerialiser serialiser(&stream);
    if (serialiser.Good())
        font.Serialise(serialiser);
}

} // namespace

void spxFontManager::Startup(const char* path, bool isBinary)
{
    s_pathString = path != nullptr ? path : "";
    s_isBinary = isBinary;
}

void spxFontManager::Shutdown()
{
    // By the registered key itself: a key kept in capitals must be found again.
    while (!s_font.empty())
        Release(s_font.begin()->first, true);
    s_font.clear();
}

const kswString& spxFontManager::MakeKey(const char* name, bool fold)
{
    // The result refers to this shared string and holds until the next MakeKey call.
    g_fontId = name;
    if (fold)
        for (char& c : g_fontId)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return g_fontId;
}

spxFont* spxFontManager::LoadFont(const char* name)
{
    // Plain C strings are always folded, while the kswString overload follows the setting. With it
    // off, "Arial" is registered as "arial" here and as "Arial" there, as two fonts.
    return Load(name, true);
}

spxFont* spxFontManager::LoadFont(const kswString& name)
{
    return Load(name.c_str(), s_convertFontsToLowercase);
}

spxFont* spxFontManager::Load(const char* name, bool fold)
{
    const kswString& key = MakeKey(name, fold);
    const auto found = s_font.find(key);
    if (found != s_font.end())
    {
        found->second->AddReference();
        return found->second;
    }

    // The file name keeps the caller's capitals; folding affects the key alone.
    kswString path = s_pathString + "\\" + name + (s_isBinary ? ".sbn" : ".stx");
    auto* font = new spxFont;
    // This reference is the caller's. Each further load adds one, so each needs its own unload.
    font->AddReference();
    if (s_isBinary)
    {
        hrBinaryFileInputStream stream(path);
        ReadFont(*font, stream);
        stream.Close();
    }
    else
    {
        hrTextFileInputStream stream(path);
        ReadFont(*font, stream);
        stream.Close();
    }
    // The key is built again, since the scratch string may have changed during the read. A font
    // whose file failed is registered too, so later loads return it without opening the file
    // again.
    s_font.emplace(MakeKey(name, fold), font);
    return font;
}

void spxFontManager::UnloadFont(const char* name)
{
    ReleaseFont(name, false);
}

void spxFontManager::UnloadFont(const kswString& name)
{
    // Found under the key it was loaded by.
    Release(MakeKey(name.c_str(), s_convertFontsToLowercase), false);
}

void spxFontManager::ReleaseFont(const char* name, bool releaseAll)
{
    Release(MakeKey(name, true), releaseAll);
}

void spxFontManager::Release(const kswString& key, bool releaseAll)
{
    const auto found = s_font.find(key);
    if (found == s_font.end())
        KSW_FATAL("Font not found on ReleaseFont()\n");
    spxFont* font = found->second;
    // Stops at one reference, leaving the last to the common path below: a count of 3 goes to 1
    // here and to 0 there. Pointers still held by callers are invalid afterwards.
    if (releaseAll)
        while (font->GetReferenceCount() >= 2)
            font->RemoveReference();
    if (font->RemoveReference() <= 0)
    {
        // During Shutdown the key refers into this entry, so it must not be used after the erase.
        s_font.erase(found);
        delete font;
    }
}
