#pragma once
// The process-wide registry of fonts: a font is read from the font folder the first time its name
// is asked for, shared among all later users of the name by counting them, and deleted when the
// last user releases it. Main thread only.

#include "support/KSW_String.h"

#include <map>

class spxFont;

class spxFontManager
{
public:
    using Registry = std::map<kswString, spxFont*>;

    // Sets the folder that fonts are read from and their form: binary ".sbn" or text ".stx".
    static void Startup(const char* path, bool isBinary);
    // Releases every font completely and empties the registry.
    static void Shutdown();

    // The named font, read on first use and shared after that; an empty font (no texture, no
    // glyph) when its file is missing or damaged. Never null.
    static spxFont* LoadFont(const char* name);
    static spxFont* LoadFont(const kswString& name);
    // Drops one use of the font loaded under the name.
    static void UnloadFont(const char* name);
    static void UnloadFont(const kswString& name);
    // Drops one use, or every use when releaseAll is set; the font is deleted when none is left.
    // Fatal "Font not found on ReleaseFont()\n" for a name that is not loaded.
    static void ReleaseFont(const char* name, bool releaseAll);

    // The name of a registry entry.
    static kswString ListGetName(Registry::const_iterator entry) { return entry->first; }
    static const Registry& GetRegistry() { return s_font; }

    // When set, the string-type name is folded to lower case as the character form always is.
    static bool s_convertFontsToLowercase;

private:
    // The registry key of a name: folded to lower case when fold is set.
    static const kswString& MakeKey(const char* name, bool fold);
    static spxFont* Load(const char* name, bool fold);
    static void Release(const kswString& key, bool releaseAll);

    static kswString s_pathString;
    static bool s_isBinary;
    static Registry s_font;
};
