/*
 * Loads, stores and writes a table of objects keyed by id. Open picks a stream by extension, then
 * runs the header pass and the instance pass on one shared serialiser; Write runs the same two
 * passes on a serialiser of its own. The header pass fills the file dictionary, which the instance
 * pass looks up by type name and then clears, so the order of the two is fixed. Instances are
 * cloned from templates the dictionary manager holds, gathered in a separate table and moved into
 * the database only when the whole block was good. Links are resolved last, when every id can be
 * found.
 */
#include "files/DK_Database.h"

#include "files/DK_Data.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "files/HR_Directory.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <climits>

// These names are written into and expected from the files themselves, so changing one makes
// existing files unreadable.
const kswString dkDatabase::c_includeHeader = "IncludedFiles";
const kswString dkDatabase::c_fileDictionaryHeader = "FileDictionary";
const kswString dkDatabase::c_instanceHeader = "Instances";
// Compared without regard to letter case in Open, so ".TDB" is accepted too.
const kswString dkDatabase::c_textFileExtension = ".tdb";
const kswString dkDatabase::c_binaryFileExtension = ".bdb";

namespace
{

// Entries of one file chained by their bases, at most this many: instances read their base entries
// recursively.
constexpr int c_maxEntryChain = dkObject::c_maxChain;

// Counts the entry itself: null gives 0, an entry without a base 1, one whose base has no base 2.
int ChainLength(const dkDatabase::FileDictionaryObject* entry)
{
    int length = 0;
    for (; entry != nullptr; entry = entry->base)
        ++length;
    return length;
}

} // namespace

dkDatabase::~dkDatabase()
{
    Close();
    ClearFileDictionary();
    for (const Entry& entry : m_objects)
        delete entry.object;
}

void dkDatabase::Close()
{
    // Both pointers are nulled after deletion, so a second call does nothing and Open's check for
    // an attached stream passes again.
    delete m_stream;
    m_stream = nullptr;
    delete m_serialiser;
    m_serialiser = nullptr;
}

bool dkDatabase::Open(const kswString& path, bool merged, bool readEntireFile)
{
    if (m_stream != nullptr)
        return false;
    m_readEntireFile = readEntireFile;

    // For "levels/a/town.tdb" the last slash is at 8: "levels/a/" becomes the current directory
    // and "town.tdb" is opened in it. Included dictionary paths are then read relative to that
    // folder.
    kswString simple = hrDirectory::Simplify(path);
    if (!simple.empty() && simple.back() == '/')
        simple.pop_back();
    size_t slash = simple.rfind('/');
    bool pushed = slash != kswString::npos;
    kswString fileName = pushed ? simple.substr(slash + 1) : simple;
    if (pushed)
        hrDirectory::Push(simple.substr(0, slash + 1));

    size_t dot = simple.rfind('.');
    kswString extension = dot != kswString::npos ? simple.substr(dot) : kswString();
    if (kswStringCompareNoCase(extension, c_textFileExtension) == 0)
        m_stream = new hrTextFileInputStream(fileName);
    else if (kswStringCompareNoCase(extension, c_binaryFileExtension) == 0)
        m_stream = new hrBinaryFileInputStream(fileName);
    else
    {
        // Each way out after the Push has its own Pop, or later relative paths would start from
        // this folder.
        if (pushed)
            hrDirectory::Pop();
        KSW_FATAL("[Marrow] dkDatabase::Open(): Unknown file extension \"%s\" for file %s\n",
                  extension.c_str(), path.c_str());
    }

    // The one failure that leaves the stream attached: no serialiser exists yet, and the next Open
    // returns false until Close is called.
    if (!m_stream->Good())
    {
        if (pushed)
            hrDirectory::Pop();
        return false;
    }

    m_serialiser = new hrSerialiser(m_stream);
    bool result = SerialiseDictionaryInformation();
    if (result)
    {
        // GetFirstObject and GetNextObject return null while this flag is false, so a good header
        // turns the walk on whatever the caller passed.
        m_readEntireFile = true;
        result = SerialiseData(merged);
    }
    // Reached after good and failed reads alike, so a version mismatch or damaged data needs no
    // Close from the caller.
    Close();
    if (pushed)
        hrDirectory::Pop();
    return result;
}

// One routine for both directions: s.Input() tells reading from writing, and m_serialiser must be
// set before the call.
bool dkDatabase::SerialiseDictionaryInformation()
{
    hrSerialiser& s = *m_serialiser;
    ClearFileDictionary();
    unsigned int version = c_version;
    // When reading, the preset value is overwritten by the file's; when writing, c_version itself
    // goes out.
    s.Serialise(version).TextNewLine();
    if (s.Input() && version != c_version)
        return false;

    s.BeginBlock(c_includeHeader);
    while (s.Input() && !s.BlockEnded())
    {
        kswString path;
        s.StringData(path).TextNewLine();
        // Leaves before a path from a stream gone bad is used to load anything.
        if (!s.Good())
            break;
        // The result is not looked at: a dictionary that fails to load does not fail the header.
        // The database fails later, in ReadInstances, if an instance needs a type that is then
        // undeclared.
        dkDictionaryManager::LoadDictionary(path);
    }
    if (!s.Input())
    {
        // Iterates over copies because StringData also reads into its argument, so it is given a
        // string it may change.
        for (kswString path : m_includedFiles)
            s.StringData(path).TextNewLine();
    }
    s.EndBlock().TextNewLine();

    s.BeginBlock(c_fileDictionaryHeader);
    if (!s.Input())
        WriteFileDictionary();
    while (s.Input() && !s.BlockEnded())
    {
        kswString typeName = s.PeekBlockType();
        // Every entry is a block: anything else is damage.
        if (typeName.empty())
            s.SetGood(false);
        s.BeginBlock(typeName);
        FileDictionaryObject* entry = new FileDictionaryObject;
        // Recorded as soon as it is made, so ClearFileDictionary frees it even when the rest of
        // the block is damaged.
        m_fileEntries.push_back(entry);
        if (!s.BlockEnded())
        {
            kswString label;
            s.StringData(label);
            // Only the first string can name a base: ":Light" looks up "Light" among the entries
            // above. A base not found leaves the entry without one, and the read goes on.
            if (!label.empty() && label[0] == ':')
            {
                // Looked up before this entry is stored, so an entry is never its own base.
                auto base = m_fileDictionary.find(label.substr(1));
                // The entry adds one to its base's chain, so a base of c_maxEntryChain - 1 is the
                // longest accepted and the result is exactly the limit.
                if (base != m_fileDictionary.end() && ChainLength(base->second) < c_maxEntryChain)
                    entry->base = base->second;
            }
            else
                entry->labels.push_back(std::move(label));
        }
        while (!s.BlockEnded())
        {
            kswString label;
            s.StringData(label);
            if (!s.Good())
                break;
            entry->labels.push_back(std::move(label));
        }
        // A type listed twice keeps its later entry here; the earlier one stays owned by
        // m_fileEntries.
        m_fileDictionary[typeName] = entry;
        s.EndBlock();
    }
    s.EndBlock();
    return s.Good();
}

// Needs the file dictionary of a header pass just made on the same serialiser. It is cleared on
// each way out, so another call needs another header pass.
bool dkDatabase::SerialiseData(bool merged)
{
    hrSerialiser& s = *m_serialiser;
    s.BeginBlock(c_instanceHeader);
    ObjectMap loaded;
    ReadLinks links;
    if (!s.Input())
    {
        for (const Entry& entry : m_objects)
        {
            auto layout = m_fileDictionary.find(entry.object->GetTypeName());
            entry.object->SerialiseDatabaseData(s, layout != m_fileDictionary.end() ? layout->second : nullptr, true,
                                                merged);
        }
        s.EndBlock();
        ClearFileDictionary();
        return s.Good();
    }
    // Reads into the local table, so a failure leaves the instances already in the database
    // untouched.
    bool good = ReadInstances(loaded, merged, links);
    // An instance that cannot be made leaves the rest of the block unread.
    if (!good && s.Good())
        s.SeekBlockEnd();
    s.EndBlock();
    good = good && s.Good();
    ClearFileDictionary();
    if (!good)
    {
        for (const Entry& entry : loaded)
            delete entry.object;
        return false;
    }
    // Into an empty database the whole table moves at once; otherwise each instance is stored, an id
    // already held replacing its object.
    bool held = !m_objects.empty();
    // After the swap the local table is empty and the storing loop below does nothing.
    if (!held)
        m_objects.swap(loaded);
    for (const Entry& entry : loaded)
        Store(m_objects, entry.object);
    // Storing may have deleted objects that older instances link to, so all instances are
    // resolved, not just the new ones.
    if (held)
    {
        for (const Entry& entry : m_objects)
            entry.object->Resolve(*this);
    }
    else
        ResolveRead(links);
    m_nextId = static_cast<unsigned short>(m_objects.size() + 1);
    return true;
}

bool dkDatabase::Write(hrStream& stream)
{
    // A serialiser still attached belongs to an unfinished Open and must not be overwritten.
    if (m_serialiser != nullptr)
        return false;
    hrSerialiser serialiser(&stream);
    // Lent to the two passes only: it lives on the stack, so the member is nulled again before
    // returning.
    m_serialiser = &serialiser;
    const bool good = SerialiseDictionaryInformation() && SerialiseData(false);
    m_serialiser = nullptr;
    return good && stream.Good();
}

void dkDatabase::WriteFileDictionary()
{
    // Each type's entry: the own labels of its first instance, in the order it holds them.
    hrSerialiser& s = *m_serialiser;
    for (const Entry& entry : m_objects)
    {
        const kswString& typeName = entry.object->GetTypeName();
        // Instances come in id order, so the one with the lowest id settles the layout for all of
        // its type.
        if (m_fileDictionary.count(typeName) != 0)
            continue;
        auto* layout = new FileDictionaryObject;
        m_fileEntries.push_back(layout);
        m_fileDictionary[typeName] = layout;
        s.BeginBlock(typeName);
        for (int i = 0; i < entry.object->GetFieldCount(); ++i)
        {
            kswString label = entry.object->GetField(i)->GetLabel();
            // Kept as well as written, because SerialiseData looks the layout up to store the
            // fields in this same order.
            layout->labels.push_back(label);
            s.StringData(label).TextNewLine();
        }
        s.EndBlock();
    }
}

void dkDatabase::ResolveRead(const ReadLinks& links)
{
    // An instance of an id read again was replaced (and deleted): only the last of each id is held.
    std::vector<bool> seen(65536, false);
    // Goes backwards so the last reading of an id comes first. With ids 5, 7, 5 the second 5 and
    // the 7 are resolved; the first 5 is skipped, as its field pointers died with the replaced
    // object.
    for (auto instance = links.instances.rbegin(); instance != links.instances.rend(); ++instance)
    {
        if (seen[instance->id])
            continue;
        seen[instance->id] = true;
        for (size_t i = instance->first; i < instance->end; ++i)
            links.fields[i]->Resolve(*this);
    }
}

// On false, the instances read so far stay in objects, and the caller deletes them.
bool dkDatabase::ReadInstances(ObjectMap& objects, bool merged, ReadLinks& links)
{
    hrSerialiser& s = *m_serialiser;
    // Files list many instances of a type in a row: the last type's template and entry are kept.
    kswString lastType;
    dkObject* type = nullptr;
    FileDictionaryObject* layout = nullptr;
    while (!s.BlockEnded())
    {
        kswString typeName = s.PeekBlockType();
        // Every instance is a block: anything else is damage.
        if (typeName.empty())
            s.SetGood(false);
        if (!s.Good())
            return false;
        if (type == nullptr || typeName != lastType)
        {
            type = dkDictionaryManager::GetObject(typeName);
            if (type == nullptr)
            {
                kswTraceOutput(
                    "[Marrow] dkDatabase::SerialiseData(): Type \"%s\" of an instance in %s is declared in "
                    "no loaded dictionary\n",
                    typeName.c_str(), s.FileName().c_str());
                return false;
            }
            auto entry = m_fileDictionary.find(typeName);
            // May be null when the file has instances of a type its dictionary does not list; the
            // instance is then read without an entry.
            layout = entry != m_fileDictionary.end() ? entry->second : nullptr;
            lastType = typeName;
        }
        dkObject* instance = type->Clone(merged ? dkObject::c_cloneMerge : 0);
        // Must come before GetId and Store below, since the id is part of the data read here.
        instance->SerialiseDatabaseData(s, layout, true, merged);
        // Its fields are at hand now; the links are resolved once every instance is read.
        size_t first = links.fields.size();
        for (int i = 0; i < instance->GetFieldCount(); ++i)
        {
            if (instance->GetField(i)->HoldsLinks())
                links.fields.push_back(instance->GetField(i));
        }
        // A half-open range into fields: instances with 2, 0 and 1 link fields get [0,2), [2,2)
        // and [2,3).
        links.instances.push_back({instance->GetId(), first, links.fields.size()});
        // Stored even if its data was damaged, so the table owns it and the caller's cleanup
        // reaches it.
        Store(objects, instance);
    }
    return s.Good();
}

// Relies on the table being sorted by id. With ids 2, 5, 9, asking for 5 gives the 5, 6 gives the
// 9 and 10 gives the end.
dkDatabase::ObjectMap::const_iterator dkDatabase::LowerBound(const ObjectMap& objects, unsigned int id)
{
    return std::lower_bound(objects.begin(), objects.end(), id,
                            [](const Entry& entry, unsigned int key) { return entry.id < key; });
}

void dkDatabase::Store(ObjectMap& objects, dkObject* object)
{
    const unsigned int id = object->GetId();
    // Files list instances in id order: then each goes after the last without a search.
    if (objects.empty() || objects.back().id < id)
    {
        objects.push_back({id, object});
        return;
    }
    // The search returns a const iterator; its offset from the start gives the writable one needed
    // to replace or insert.
    auto at = objects.begin() + (LowerBound(objects, id) - objects.cbegin());
    if (at != objects.end() && at->id == id)
    {
        // Storing the same object again under its id must not delete it.
        if (at->object != object)
            delete at->object;
        at->object = object;
        return;
    }
    objects.insert(at, {id, object});
}

void dkDatabase::ClearFileDictionary()
{
    // Frees through the list rather than the map, which no longer reaches entries replaced by a
    // later one of the same name.
    for (FileDictionaryObject* entry : m_fileEntries)
        delete entry;
    m_fileEntries.clear();
    m_fileDictionary.clear();
}

void dkDatabase::AddObject(dkObject* object)
{
    // The id is set first because Store places the object by it.
    object->SetId(m_nextId);
    ++m_nextId;
    Store(m_objects, object);
}

void dkDatabase::RemoveObject(dkObject* object, bool destroy)
{
    auto found = m_objects.begin() + (LowerBound(m_objects, object->GetId()) - m_objects.cbegin());
    // The pointer is compared too, so an object that merely shares the id of a stored one does not
    // remove that one.
    if (found != m_objects.end() && found->id == object->GetId() && found->object == object)
        m_objects.erase(found);
    if (destroy)
        delete object;
}

dkObject* dkDatabase::GetObject(const unsigned int& id) const
{
    auto found = LowerBound(m_objects, id);
    // The search may land on the next higher id, so the id is checked before the object is
    // returned.
    return found != m_objects.end() && found->id == id ? found->object : nullptr;
}

dkObject* dkDatabase::GetFirstObject()
{
    if (!m_readEntireFile || m_objects.empty())
        return nullptr;
    // Remembers an id, not an iterator, which a change to the table could invalidate.
    m_cursor = m_objects.front().id;
    m_cursorSet = true;
    return m_objects.front().object;
}

dkObject* dkDatabase::GetNextObject()
{
    if (!m_readEntireFile || !m_cursorSet)
        return nullptr;
    // Found from the last id, so objects removed or added meanwhile cannot break the walk.
    auto next = LowerBound(m_objects, m_cursor + 1);
    // At UINT_MAX the addition above wraps to 0 and would find the first entry again; the test
    // ends the walk instead.
    if (m_cursor == UINT_MAX || next == m_objects.end())
    {
        m_cursorSet = false;
        return nullptr;
    }
    m_cursor = next->id;
    return next->object;
}
