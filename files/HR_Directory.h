#pragma once
// File names of the game turned into device paths ("cdrom0:\ORV2\DATA\L1.ZIP;1" on the disc,
// "host0:.\DATA\L1.ZIP" on a development host), and the current-directory stack that loaders push
// around the files of one folder.

#include "support/KSW_String.h"

#include <deque>

// When set, names breaking the 8.3 rule are refused on the disc. Set nowhere in this program.
extern bool g_kswCheckFinalMediaFilenames;

class hrDirectory
{
public:
    // The current directory (the top of the stack): absolute, with a trailing '/'.
    static const kswString& Get();

    // The root directory: empty, or absolute without a trailing '/'.
    static const kswString& GetRoot();

    // Sets the root to Combine(root, path) less its trailing '/' (an empty path counts as "/").
    // Returns true.
    static bool SetRoot(const kswString& path);

    // Makes Combine(current, path) the current directory, keeping the previous one below it.
    static void Push(const kswString& path);

    // Returns to the previous current directory and returns it. Fatal without a pushed directory.
    static const kswString& Pop();

    // The path resolved against the base directory: an absolute path (or one with a drive letter)
    // replaces the base. Fatal when ".." climbs above the start.
    static kswString Combine(const kswString& base, const kswString& path);

    // The file name resolved against the current directory, as messages name a file ("/levels/demo/a.zip").
    static kswString FilePath(const kswString& name);

    // The directory path normalised: '/' separators, single slashes, a trailing '/', no "./", and
    // "X/../" pairs removed (leading "../" groups stay). Fatal ("Bad path: %s") when ".." climbs
    // above the start of the path.
    static kswString Simplify(const kswString& path);

    // Number of entries on the stack (1 when nothing is pushed).
    static int Depth();

    // True when a name read from checked data (damage not fatal) holds "..": such a name may climb
    // above the start, where the stack would stop the program, so its reader refuses it.
    static bool RefusedInCheckedData(const kswString& name);

private:
    hrDirectory();
    // The stack, made on first use.
    static hrDirectory* GetInstance();
    static void Changed();

    kswString m_root;
    std::deque<kswString> m_stack;

    static hrDirectory* s_instance;
};

// Platform hook after every change of the current directory; here it does nothing. Returns true.
bool hrSetCurrentDirectory(const kswString& fullPath);

// Builds the device path of a file open: on final media a non-write mode reads the disc
// ("cdrom0:" + path + ";1"; sectorRead true unless the mode's third letter is 's'), otherwise the
// host ("host0:." + path; sectorRead false). A name with a device passes unchanged (sectorRead when
// it starts with "cdrom"). Returns false for a name refused on the disc or an empty mode.
bool RecastFilename(const kswString& name, const kswString& mode, kswString& devicePath, bool& sectorRead);

// The path upper-cased with '\' separators; on final media, empty when it breaks the disc naming
// rules (only letters, digits and '_', one dot in the last component, 7-bit characters).
kswString MassageFilename(const kswString& path);

// The zip-directory form of a name: upper case, '/' separators, no leading or doubled '/'.
kswString FixSlashes(const kswString& name);
