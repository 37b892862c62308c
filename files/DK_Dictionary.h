#pragma once
// Data dictionaries: files that declare object types (name, base type, fields with defaults and
// hints), each type held as a template object. ".tmd" files are text, ".bmd" binary. A dictionary
// can include others, which are loaded first. The dictionary manager keeps every loaded dictionary
// and finds a type's template by name across all of them.
//
// File body, in stream order (every block without an instance name):
//   uint32 version 3521
//   ~IncludedFiles { dictionary paths (strings), relative to this dictionary's folder }
//   ~Dictionary { ~TypeName { [":BaseType" word] fields in their dictionary form } }
// A base type must be declared above the types deriving from it, or in a dictionary loaded earlier.

#include "support/KSW_String.h"

#include <map>
#include <set>
#include <vector>

class dkObject;
class hrSerialiser;

class dkDictionary
{
public:
    static const kswString c_blockHeader;
    static const kswString c_includeHeader;
    static const kswString c_textFileExtension;
    static const kswString c_binaryFileExtension;
    static constexpr unsigned int c_version = 3521;
    // Deepest chain of dictionaries including one another while they are read.
    static constexpr int c_maxIncludeDepth = 32;

    // Empty, binary flag set.
    dkDictionary() = default;
    // Deletes the templates (their shared parents are cleared first, never followed).
    ~dkDictionary();
    dkDictionary(const dkDictionary&) = delete;
    dkDictionary& operator=(const dkDictionary&) = delete;

    // Reads the dictionary file, its folder the current directory meanwhile. False for a version
    // other than 3521 (the dictionary stays empty) or damaged data. Fatal for an extension other than
    // ".tmd"/".bmd" ("[Marrow] dkDictionary::Read(): Unknown file extension ..."); a missing or
    // malformed file is the serialiser's to report.
    bool Read(const kswString& path);

    // The file body; writing gives the version and two empty blocks. False as for Read.
    bool SerialiseData(hrSerialiser& s);

    // The template of that type name in this dictionary, or null.
    dkObject* GetObject(const kswString& typeName) const;
    // Walk the templates in ascending byte order of their names; null at the end.
    dkObject* GetFirstObject();
    dkObject* GetNextObject();

    // The file's folder and its name without folder and extension, set by Read.
    const kswString& GetDirectory() const { return m_directory; }
    const kswString& GetName() const { return m_name; }
    // False when the file was read in the text form.
    bool IsBinary() const { return m_binary; }
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }

private:
    using ObjectMap = std::map<kswString, dkObject*>;

    kswString m_directory;
    kswString m_name;
    bool m_binary = true;
    ObjectMap m_objects;
    ObjectMap::iterator m_cursor;
    bool m_cursorSet = false;
    // Templates replaced by a later declaration of the same name: other templates may have them as
    // parent, so they live as long as the dictionary.
    std::vector<dkObject*> m_replaced;
};

// Every loaded dictionary; all members static.
class dkDictionaryManager
{
public:
    // Does nothing.
    static void Startup();
    // Deletes every loaded dictionary with its templates.
    static void Shutdown();
    // The same, between loads; instances cloned from the templates are not affected.
    static void RemoveAllDictionaries();

    // The loaded dictionary of the path's file name, read first when there is none (whatever the
    // read's result: a dictionary of another version stays loaded, empty).
    static dkDictionary* LoadDictionary(const kswString& path);
    // The loaded dictionary whose name matches the path's file name without folder and extension,
    // letters in either case; null when none.
    static dkDictionary* GetDictionary(const kswString& path);
    // The first template of that type name (exact case) among the loaded dictionaries; null when
    // none declares it.
    static dkObject* GetObject(const kswString& typeName);

    static int GetDictionaryCount() { return static_cast<int>(s_dictionaries.size()); }

    // The path's file name without folder and extension: the key dictionaries are known by.
    static kswString NameOf(const kswString& path);

private:
    friend class dkDictionary;

    static void Add(dkDictionary* dictionary);
    static void Delete(const std::vector<dkDictionary*>& dictionaries);

    // Ordered by address; owned.
    static std::set<dkDictionary*> s_dictionaries;
    // Names of the dictionaries being read now, innermost last: an include naming one of them is a
    // cycle and is refused.
    static std::vector<kswString> s_reading;
};
