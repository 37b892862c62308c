/*
 * Reads type declarations into template objects and keeps the dictionaries holding them in one
 * static set. LoadDictionary returns a dictionary already known by its file name or reads a new
 * one, and reading recurses through the include block before the file's own types. A dictionary
 * joins the set only after its read ends, so a separate list of names in progress stops files from
 * including each other without end. The set owns the dictionaries, and each dictionary owns its
 * templates.
 */
#include "files/DK_Dictionary.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"
#include "files/HR_Directory.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

const kswString dkDictionary::c_blockHeader = "Dictionary";
const kswString dkDictionary::c_includeHeader = "IncludedFiles";
const kswString dkDictionary::c_textFileExtension = ".tmd";
const kswString dkDictionary::c_binaryFileExtension = ".bmd";

std::set<dkDictionary*> dkDictionaryManager::s_dictionaries;
std::vector<kswString> dkDictionaryManager::s_reading;

dkDictionary::~dkDictionary()
{
    // Parents are shared templates, possibly of other dictionaries: never followed from here.
    for (auto& [name, object] : m_objects)
        object->SetParent(nullptr);
    for (dkObject* object : m_replaced)
        object->SetParent(nullptr);
    // Deleting starts only when no template has a parent left, so the order in which base and
    // derived types go does not matter.
    for (auto& [name, object] : m_objects)
        delete object;
    for (dkObject* object : m_replaced)
        delete object;
}

bool dkDictionary::Read(const kswString& path)
{
    // "data/props.tmd" splits into folder "data/", file "props.tmd" and extension ".tmd".
    size_t slash = path.rfind('/');
    kswString folder = slash != kswString::npos ? path.substr(0, slash + 1) : kswString();
    kswString fileName = slash != kswString::npos ? path.substr(slash + 1) : path;
    size_t dot = path.rfind('.');
    kswString extension = dot != kswString::npos ? path.substr(dot) : kswString();
    bool text = kswStringCompareNoCase(extension, c_textFileExtension) == 0;
    if (!text && kswStringCompareNoCase(extension, c_binaryFileExtension) != 0)
    {
        if (kswDamageIsFatal())
            KSW_FATAL("[Marrow] dkDictionary::Read(): Unknown file extension \"%s\" for file %s\n",
                      extension.c_str(), path.c_str());
        return false;
    }
    // Tested before the Push, so this return needs no matching Pop.
    if (hrDirectory::RefusedInCheckedData(path))
        return false;

    // Pushed even when the folder is empty, which lets the Pop below be unconditional. Includes
    // are read while this folder is current.
    hrDirectory::Push(folder);
    m_binary = !text;
    hrStream* stream = nullptr;
    if (text)
        stream = new hrTextFileInputStream(fileName);
    else
        stream = new hrBinaryFileInputStream(fileName);

    std::vector<kswString>& reading = dkDictionaryManager::s_reading;
    // Reserved once. Includes start only while fewer than c_maxIncludeDepth names are listed, so
    // nested reads add theirs without reallocating.
    if (reading.capacity() == 0)
        reading.reserve(c_maxIncludeDepth + 1);
    reading.push_back(dkDictionaryManager::NameOf(path));
    bool result = false;
    {
        // The inner scope ends the serialiser before the stream it works on is deleted.
        hrSerialiser s(stream);
        result = SerialiseData(s);
    }
    reading.pop_back();

    // Taken before the Pop, while this file's folder is still the current one.
    m_directory = hrDirectory::Get();
    size_t fileDot = fileName.rfind('.');
    // Set after a failed read too, so GetDictionary finds the dictionary by name and the same file
    // is not read again.
    m_name = fileDot != kswString::npos ? fileName.substr(0, fileDot) : fileName;
    hrDirectory::Pop();
    delete stream;
    return result;
}

bool dkDictionary::SerialiseData(hrSerialiser& s)
{
    unsigned int version = c_version;
    s.Serialise(version).TextNewLine();
    // Returns before either block, so a file of another version declares no types and loads no
    // includes.
    if (s.Input() && version != c_version)
        return false;

    s.BeginBlock(c_includeHeader);
    while (s.Input() && !s.BlockEnded())
    {
        kswString path;
        s.StringData(path).TextNewLine();
        if (!s.Good())
            break;
        if (dkDictionaryManager::GetDictionary(path) != nullptr)
            continue;
        kswString name = dkDictionaryManager::NameOf(path);
        bool cycle = false;
        // GetDictionary cannot see files still being read, hence this list. If a includes b and b
        // includes a, the list holds a and b when b's include is met, and a is refused.
        for (const kswString& reading : dkDictionaryManager::s_reading)
            cycle = cycle || kswStringCompareNoCase(reading, name) == 0;
        if (cycle || static_cast<int>(dkDictionaryManager::s_reading.size()) >= c_maxIncludeDepth)
        {
            kswTraceOutput("[Marrow] dkDictionary::SerialiseData(): \"%s\" is already being read: include "
                           "refused\n",
                           path.c_str());
            // A refused include is only traced; the remaining includes and this file's own types
            // are still read.
            continue;
        }
        dkDictionary* included = new dkDictionary;
        // The result is ignored and the dictionary is added regardless: a broken include leaves
        // its types out without failing this file.
        included->Read(path);
        dkDictionaryManager::Add(included);
    }
    s.EndBlock().TextNewLine();

    s.BeginBlock(c_blockHeader);
    while (s.Input() && !s.BlockEnded())
    {
        dkObject* object = new dkObject;
        // Comes before the insertion because the type name used as the key is known only once the
        // block is read.
        object->SerialiseDictionaryData(s, this);
        // emplace does not overwrite: for a name already present it returns the older entry, whose
        // template is set aside before the new one takes its place.
        auto [entry, added] = m_objects.emplace(object->GetTypeName(), object);
        if (!added)
        {
            m_replaced.push_back(entry->second);
            entry->second = object;
        }
    }
    s.EndBlock();
    return s.Good();
}

dkObject* dkDictionary::GetObject(const kswString& typeName) const
{
    auto found = m_objects.find(typeName);
    return found != m_objects.end() ? found->second : nullptr;
}

dkObject* dkDictionary::GetFirstObject()
{
    m_cursor = m_objects.begin();
    m_cursorSet = true;
    // In an empty dictionary the cursor is already at the end, so GetNextObject returns null as
    // well.
    return m_cursor != m_objects.end() ? m_cursor->second : nullptr;
}

dkObject* dkDictionary::GetNextObject()
{
    // The flag is tested first because an iterator that was never set must not be compared; the
    // end test keeps it from being advanced past the end.
    if (!m_cursorSet || m_cursor == m_objects.end())
        return nullptr;
    ++m_cursor;
    return m_cursor != m_objects.end() ? m_cursor->second : nullptr;
}

// The manager.

void dkDictionaryManager::Startup() {}

void dkDictionaryManager::Shutdown()
{
    // Works on a copy, newest position last in the set going first; destructors follow no parents,
    // so the order is free.
    std::vector<dkDictionary*> dictionaries(s_dictionaries.rbegin(), s_dictionaries.rend());
    Delete(dictionaries);
}

void dkDictionaryManager::RemoveAllDictionaries()
{
    std::vector<dkDictionary*> dictionaries(s_dictionaries.begin(), s_dictionaries.end());
    Delete(dictionaries);
}

// Empties the whole set whatever list it is given, so callers must pass every loaded dictionary.
void dkDictionaryManager::Delete(const std::vector<dkDictionary*>& dictionaries)
{
    for (dkDictionary* dictionary : dictionaries)
        delete dictionary;
    s_dictionaries.clear();
}

void dkDictionaryManager::Add(dkDictionary* dictionary)
{
    s_dictionaries.insert(dictionary);
}

// The folder is cut off before the dot is looked for, so dots in folder names do not count.
// "a.b/props.v2.tmd" gives "props.v2", and a name without a dot stays whole.
kswString dkDictionaryManager::NameOf(const kswString& path)
{
    size_t slash = path.rfind('/');
    kswString name = slash != kswString::npos ? path.substr(slash + 1) : path;
    size_t dot = name.rfind('.');
    if (dot != kswString::npos)
        name.resize(dot);
    return name;
}

dkDictionary* dkDictionaryManager::LoadDictionary(const kswString& path)
{
    // Only the file name counts: "x/props.tmd" and "y/Props.bmd" are the same dictionary, and
    // whichever was loaded first is returned.
    if (dkDictionary* loaded = GetDictionary(path))
        return loaded;
    dkDictionary* dictionary = new dkDictionary;
    // A failed read is reported, yet the dictionary is still added and returned, so the result is
    // never null.
    if (!dictionary->Read(path))
        kswReportFileFallback("data dictionaries", "dictionary", hrDirectory::FilePath(path).c_str(),
                              "missing, unreadable or damaged", "its types are left out");
    Add(dictionary);
    return dictionary;
}

dkDictionary* dkDictionaryManager::GetDictionary(const kswString& path)
{
    kswString name = NameOf(path);
    for (dkDictionary* dictionary : s_dictionaries)
    {
        if (kswStringCompareNoCase(name, dictionary->GetName()) == 0)
            return dictionary;
    }
    return nullptr;
}

dkObject* dkDictionaryManager::GetObject(const kswString& typeName)
{
    // Goes through the set in address order, not load order, and stops at the first dictionary
    // that declares the name.
    for (dkDictionary* dictionary : s_dictionaries)
    {
        if (dkObject* object = dictionary->GetObject(typeName))
            return object;
    }
    return nullptr;
}
