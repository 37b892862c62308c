#pragma once
// An object database: level placement and tuning objects with 16-bit ids, read from a ".tdb" (text)
// or ".bdb" (binary) file through the serialiser. Each instance is a clone of its type's template
// (files/DK_Dictionary.h) with its own copy of the base-type chain; links between instances are
// stored as ids and resolved when the whole file has been read.
//
// File body, in stream order (every block without an instance name):
//   uint32 version 3505
//   ~IncludedFiles { dictionary paths (strings), relative to the database's folder }
//   ~FileDictionary { ~TypeName { [":BaseType"] labels (strings) in the order instances store them } }
//   ~Instances { ~TypeName { "ObjectId:" uint16 id; the base entry's fields, then the own labels' } }
// Each stored field is its database form (files/DK_DataTypes.h); in text one line each.

#include "support/KSW_String.h"

#include <map>
#include <vector>

class dkData;
class dkObject;
class hrSerialiser;
class hrStream;

class dkDatabase
{
public:
    // The stored field order of one type: its own labels, and the entry of its base type.
    struct FileDictionaryObject
    {
        std::vector<kswString> labels;
        FileDictionaryObject* base = nullptr;
        // Where each label's field stood among the own fields of the last object read with this
        // entry: instances of one type hold their fields alike, so it is looked at first.
        std::vector<size_t> fieldHints;
    };

    static const kswString c_includeHeader;
    static const kswString c_fileDictionaryHeader;
    static const kswString c_instanceHeader;
    static const kswString c_textFileExtension;
    static const kswString c_binaryFileExtension;
    static constexpr unsigned int c_version = 3505;

    // Empty; the first added object gets id 1.
    dkDatabase() = default;
    // Deletes a stream still attached and every instance.
    ~dkDatabase();
    dkDatabase(const dkDatabase&) = delete;
    dkDatabase& operator=(const dkDatabase&) = delete;

    // Reads the whole file, loading the dictionaries its header names. False when a stream is still
    // attached (call Close after a failed Open), the file cannot be opened, its version is not 3505
    // or its data is damaged (the instances it held are then dropped). merged merges base-type fields
    // into each instance instead of giving it a parent chain. Fatal for an extension other than
    // ".tdb"/".bdb" ("[Marrow] dkDatabase::Open(): Unknown file extension ...").
    bool Open(const kswString& path, bool merged, bool readEntireFile);
    // Drops the stream and serialiser a failed Open left attached.
    void Close();

    // The header: version, included dictionaries (loaded) and the file dictionary. False for another
    // version. Writing gives the version, the files named by AddIncludedFile and, for each type of
    // the instances, its own labels in the order the first instance of it holds them.
    bool SerialiseDictionaryInformation();
    // The instance block: every instance read and stored under its id, then every link resolved.
    // Writing gives every instance in id order by its type's entry. False when the stream went bad
    // (nothing is stored then).
    bool SerialiseData(bool merged);
    // Writes the whole file (header, then instances) into the stream; false when it went bad.
    bool Write(hrStream& stream);
    // A dictionary path the written header names.
    void AddIncludedFile(const kswString& path) { m_includedFiles.push_back(path); }

    // Gives the object the next id and takes ownership of it; an object of that id is replaced.
    void AddObject(dkObject* object);
    // Removes the object's entry, deleting the object when destroy is true.
    void RemoveObject(dkObject* object, bool destroy);
    // The instance of the id, or null.
    dkObject* GetObject(const unsigned int& id) const;
    // Walk the instances in ascending id; null at the end.
    dkObject* GetFirstObject();
    dkObject* GetNextObject();

    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    unsigned short GetNextId() const { return m_nextId; }

private:
    // The instances in ascending id, searched by halving: files list them in id order, so loading
    // appends.
    struct Entry
    {
        unsigned int id;
        dkObject* object;
    };
    using ObjectMap = std::vector<Entry>;
    // The first entry of an id at least id.
    static ObjectMap::const_iterator LowerBound(const ObjectMap& objects, unsigned int id);
    // The own fields holding links of each instance read, in file order: an instance's are
    // fields[first, end).
    struct ReadLinks
    {
        struct Instance
        {
            unsigned int id;
            size_t first;
            size_t end;
        };
        std::vector<Instance> instances;
        std::vector<dkData*> fields;
    };

    // Stores the object under its id, deleting an object it replaces.
    void Store(ObjectMap& objects, dkObject* object);
    void ClearFileDictionary();
    // The file dictionary of the instances held, written and kept for their writing.
    void WriteFileDictionary();
    // Reads the instances of the open stream into objects; false on damage or at an instance whose type
    // no loaded dictionary declares.
    bool ReadInstances(ObjectMap& objects, bool merged, ReadLinks& links);
    // Resolves the links of the instances read into a database that held none before: only the
    // fields that hold links of the last instance read of each id, without visiting every field.
    void ResolveRead(const ReadLinks& links);

    ObjectMap m_objects;
    unsigned int m_cursor = 0;
    bool m_cursorSet = false;
    hrSerialiser* m_serialiser = nullptr;
    hrStream* m_stream = nullptr;
    std::map<kswString, FileDictionaryObject*> m_fileDictionary;
    // Every entry made while reading (a replaced entry may still be another's base).
    std::vector<FileDictionaryObject*> m_fileEntries;
    bool m_readEntireFile = true;
    unsigned short m_nextId = 1;
    std::vector<kswString> m_includedFiles;
};
