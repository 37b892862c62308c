/*
 * Keeps a current directory as text and builds file names from it. hrDirectory holds a root and a
 * stack of directories below it, which SetRoot, Push and Pop change through Combine and Simplify
 * before they call Changed. Directories keep a slash at their end and the root does not, so
 * RecastFilename can join root, directory and name directly. MassageFilename then puts the result
 * into device form.
 */
#include "files/HR_Directory.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Platform.h"

#include <new>

// Adds the length limits in MassageFilename, 8 characters for a name and 3 for an extension; they
// have an effect only together with g_kswUseFinalMedia.
bool g_kswCheckFinalMediaFilenames = false;

namespace
{

const char c_slash[] = "/";
const char c_doubleSlash[] = "//";
const char c_dotSlash[] = "./";
const char c_dotDotSlash[] = "../";
constexpr size_t c_stackReserve = 256;

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Replaces every "//" by "/", searching again from the same place (a run of slashes becomes one).
void CollapseSlashes(kswString& path)
{
    for (size_t at = path.find(c_doubleSlash); at != kswString::npos; at = path.find(c_doubleSlash, at))
        path.erase(at, 1);
}

} // namespace

hrDirectory::hrDirectory()
{
    kswString top;
    top.reserve(c_stackReserve);
    top += '/';
    // Pop refuses to remove this first entry, so back() has one to return.
    m_stack.push_back(top);
}

hrDirectory* hrDirectory::s_instance = nullptr;

hrDirectory* hrDirectory::GetInstance()
{
    // Made on first use in static storage and never destroyed.
    alignas(hrDirectory) static unsigned char s_storage[sizeof(hrDirectory)];
    return s_instance != nullptr ? s_instance : (s_instance = ::new (s_storage) hrDirectory);
}

void hrDirectory::Changed()
{
    hrDirectory& directory = *GetInstance();
    if (!hrSetCurrentDirectory(directory.m_root + directory.m_stack.back()))
    {
        directory.m_stack.back() = c_slash;
        hrSetCurrentDirectory(directory.m_root + directory.m_stack.back());
    }
}

// The reference leads into the stack: copy the text if it is needed after a Push or Pop.
const kswString& hrDirectory::Get()
{
    return GetInstance()->m_stack.back();
}

const kswString& hrDirectory::GetRoot()
{
    return GetInstance()->m_root;
}

bool hrDirectory::SetRoot(const kswString& path)
{
    hrDirectory& directory = *GetInstance();
    // A relative path extends the root, an absolute one replaces it: from "/data", "maps" gives
    // "/data/maps/", stored without the last slash. The result can be empty, as for "." on an
    // empty root, hence the test before pop_back.
    directory.m_root = Combine(directory.m_root, path.empty() ? kswString(c_slash) : path);
    if (!directory.m_root.empty())
        directory.m_root.pop_back();
    Changed();
    return true;
}

void hrDirectory::Push(const kswString& path)
{
    hrDirectory& directory = *GetInstance();
    // A copy, because push_back may move the entries and leave a reference to the old top
    // dangling. From "/a/", pushing "../c" gives "/c/".
    kswString previous = directory.m_stack.back();
    directory.m_stack.push_back(previous);
    directory.m_stack.back() = Combine(previous, path);
    Changed();
}

const kswString& hrDirectory::Pop()
{
    hrDirectory& directory = *GetInstance();
    if (directory.m_stack.size() < 2)
        KSW_FATAL("hrDirectory::Pop() no directory pushed");
    directory.m_stack.pop_back();
    kswString& top = directory.m_stack.back();
    top = Combine(top, top);
    Changed();
    return top;
}

int hrDirectory::Depth()
{
    return static_cast<int>(GetInstance()->m_stack.size());
}

bool hrDirectory::RefusedInCheckedData(const kswString& name)
{
    // The dots count anywhere in the name, so "a..b" is refused as well.
    return !kswDamageIsFatal() && name.find("..") != kswString::npos;
}

kswString hrDirectory::FilePath(const kswString& name)
{
    // For messages: a name that climbs out of its folder is shown as given, not resolved (resolving it
    // is fatal, and a message about damaged data must not stop the program itself).
    if (name.find("..") != kswString::npos)
        return Get() + name;
    kswString path = Combine(Get(), name);
    // Simplify ends a path like a folder, so the slash is taken off again; the size test keeps "/"
    // itself.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

kswString hrDirectory::Combine(const kswString& base, const kswString& path)
{
    kswString simple = Simplify(path);
    if (simple.empty())
        return Simplify(base);
    // An absolute path, with "/" in front or ":" as its second character, ignores the base.
    if (simple[0] == '/' || (simple.size() >= 2 && simple[1] == ':'))
        return simple;
    return Simplify(Simplify(base) + simple);
}

kswString hrDirectory::Simplify(const kswString& path)
{
    if (path.empty())
        return path;
    kswString p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    CollapseSlashes(p);
    if (p.back() != '/')
        p += '/';
    while (p.compare(0, 2, c_dotSlash) == 0)
        p.erase(0, 2);

    // "./" inside a name is dropped too; one that ends a "../" is not.
    for (size_t at = p.find(c_dotSlash); at != kswString::npos; at = p.find(c_dotSlash, at))
    {
        if (at > 0 && p[at - 1] == '.')
            at += 2;
        else
            p.erase(at, 2);
    }

    // Climbs at the very start have no name to remove; they stay, so that Combine can resolve them
    // against a base.
    size_t start = 0;
    while (p.compare(start, 3, c_dotDotSlash) == 0)
        start += 3;
    for (size_t at = p.find(c_dotDotSlash, start); at != kswString::npos; at = p.find(c_dotDotSlash, at))
    {
        // A climb behind a kept one stays too: "../a/../../b" first loses "a/../" and ends as
        // "../../b/".
        if (at >= 3 && p.compare(at - 3, 3, c_dotDotSlash) == 0)
        {
            at += 3;
            continue;
        }
        // A name and its slash take at least two characters, so at 0 or 1, as in "/../", there is
        // nothing to climb out of.
        if (at < 2)
        {
            if (kswDamageIsFatal())
                KSW_FATAL("Bad path: %s", path.c_str());
            // Checked data: a climb above the top stays at the top, inside the folder.
            p.erase(at, 3);
            continue;
        }
        // Looks for the start of the name before the climb. In "/a/b/../c/" at is 5, back stops at
        // 2 and from is 3; five characters go and "/a/c/" is left.
        size_t back = at - 2;
        while (back > 0 && p[back] != '/')
            --back;
        size_t from = p[back] == '/' ? back + 1 : 0;
        p.erase(from, at + 3 - from);
        at = from;
    }
    return p;
}

// Accepts any path and changes nothing in the process: the current directory exists only as
// hrDirectory's text.
bool hrSetCurrentDirectory(const kswString&)
{
    return true;
}

bool RecastFilename(const kswString& name, const kswString& mode, kswString& devicePath, bool& sectorRead)
{
    devicePath = name;
    // A name with a ":" passes unchanged, whatever the mode.
    if (name.find(':') != kswString::npos)
    {
        sectorRead = name.compare(0, 5, "cdrom") == 0;
        return true;
    }
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        devicePath = hrDirectory::GetRoot() + name;
    else
        devicePath = hrDirectory::GetRoot() + hrDirectory::Get() + name;
    // Must run before a prefix is added, since its checks would refuse the ":" and ";".
    devicePath = MassageFilename(devicePath);
    if (g_kswUseFinalMedia && devicePath.empty())
        return false;
    if (mode.empty())
        return false;
    // With an empty root and the directory "/", "maps/a.dat" and mode "rb" give
    // "cdrom0:\MAPS\A.DAT;1" with sectorRead true; an "s" as third mode character makes it false.
    if (g_kswUseFinalMedia && mode[0] != 'w')
    {
        devicePath = "cdrom0:" + devicePath + ";1";
        sectorRead = !(mode.size() >= 3 && mode[2] == 's');
        return true;
    }
    devicePath = g_Host0 + "." + devicePath;
    sectorRead = false;
    return true;
}

kswString MassageFilename(const kswString& path)
{
    kswString copy = path;
    for (char& c : copy)
        c = c == '/' ? '\\' : Upper(c);

    // Once a dot was seen, another dot or a slash marks the path bad, so inExtension needs no
    // reset. The findings count only on final media; otherwise the converted path is returned
    // regardless.
    bool bad = false;
    bool tooLong = false;
    bool inExtension = false;
    int nameLength = 0;
    int extensionLength = 0;
    for (char c : copy)
    {
        if (c == '.')
        {
            nameLength = 0;
            bad = bad || inExtension;
            inExtension = true;
        }
        else if (c == '\\')
        {
            // A dot may only appear in the last component.
            nameLength = 0;
            bad = bad || inExtension;
        }
        else
        {
            bad = bad || !IsNameCharacter(c);
            // Eight characters pass; a ninth sets tooLong for the whole path.
            if (!inExtension)
                tooLong = tooLong || ++nameLength >= 9;
            else
                ++extensionLength;
        }
    }
    if ((tooLong || extensionLength >= 4) && g_kswCheckFinalMediaFilenames)
        bad = true;
    if (bad && g_kswUseFinalMedia)
        return kswString();
    return copy;
}

kswString FixSlashes(const kswString& name)
{
    if (name.empty())
        return name;
    kswString fixed = name;
    for (char& c : fixed)
        c = c == '\\' ? '/' : Upper(c);
    // A name of slashes only becomes empty; "\data\\a.tga" becomes "DATA/A.TGA".
    size_t leading = fixed.find_first_not_of('/');
    fixed.erase(0, leading == kswString::npos ? fixed.size() : leading);
    CollapseSlashes(fixed);
    return fixed;
}
