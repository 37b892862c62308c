#pragma once
// Zip archives: opening one registers its entries in the program-wide zip file directory, where
// hrFile finds them by name; an entry is decompressed whole into memory when it is opened. An
// archive may have a backup copy that supplies the bytes when a read of the main file fails. Damage
// called fatal below is so under kswDamageIsFatal; otherwise it leaves the archive closed or makes
// Open return null, with error 10.

#include "support/KSW_String.h"

#include <cstdint>

class hrFile;
class hrZipArchive;

// One component of a path in the zip file directory: a folder (offset -1, with children) or an
// entry of an archive. The NUL-terminated name follows the record.
struct hrZipRecordBlock;
struct hrZipDirRec
{
    hrZipDirRec* next;       // next record on the same level
    hrZipDirRec* parent;     // the folder holding it; null at the top level
    hrZipRecordBlock* block; // the block of records it was made in
    int offset;              // local-header offset of the entry, or -1 for a folder
    union
    {
        hrZipArchive* archive; // entry: the archive holding it
        hrZipDirRec* child;    // folder: its first record
    };

    char* Name() { return reinterpret_cast<char*>(this + 1); }
    const char* Name() const { return reinterpret_cast<const char*>(this + 1); }
    bool IsFolder() const { return offset == -1; }
};

class hrZipFileDirectory
{
public:
    // Entry names and look-up names are at most this long.
    static constexpr int c_maxNameLength = 255;

    // The directory of the whole program, made on first use in static storage; it outlives every
    // archive, static ones included, so it is never destroyed.
    static hrZipFileDirectory* GetInstance();

    // The archive holding the entry of the name (upper case, '/' separators) and its offset; null
    // and 0 when no open archive has it.
    hrZipArchive* GetArchive(const char* name, int& offset) const;

    // Registers an entry: a name ending in '/' is ignored; an entry already present is taken over
    // (the archive opened last serves it). Fatal when no memory is left for a record.
    void AddEntry(const char* name, hrZipArchive* archive, int offset);

    // Asks the memory of the index slot the entry would take to be fetched: an archive adds its
    // entries in batches, each batch's slots asked for before the first is added.
    void Prefetch(const char* name) const;

    // Removes every entry of the archive, and every folder left empty.
    void DeleteRecord(const hrZipArchive* archive);

    // When on, hrFile looks names up behind the current directory.
    void UseCurrentPath(bool use) { m_useCurrentPath = use; }
    bool AddPath() const { return m_useCurrentPath; }

    // Makes room for this many more records at once (a hint: the directory grows as it must).
    void Reserve(uint32_t records);

    // Number of records (entries and folders) in the directory.
    int CountRecords() const;

    // Calls visit with the full name of every entry (components joined by '/'), in no set order.
    using EntryVisitor = void (*)(const char* name, hrZipArchive* archive, int offset, void* context);
    void Walk(EntryVisitor visit, void* context) const;

private:
    hrZipFileDirectory() = default;

    // Records are also found through a hash table keyed by folder, name and kind, so that adding
    // and finding take the same time however many records a folder holds.
    hrZipDirRec* Find(const hrZipDirRec* parent, const char* name, size_t length, bool folder,
                      uint32_t hash) const;
    void Index(hrZipDirRec* record, uint32_t hash);
    void IndexTree(hrZipDirRec* record);
    void Grow(uint32_t size);
    // Records are made in blocks of many; a block goes when its last record does.
    hrZipDirRec* NewRecord(size_t bytes);
    void FreeRecord(hrZipDirRec* record);
    void Prune(hrZipDirRec** link, const hrZipArchive* archive);

    bool m_useCurrentPath = false;
    hrZipDirRec* m_root = nullptr;
    hrZipRecordBlock* m_blocks = nullptr; // the first is the one records are made in
    // Open addressing over a power of two slots: each slot's hash (never 0; 0 = empty) apart from
    // its record, so that probing reads a compact array. One block; null when empty.
    uint32_t* m_hashes = nullptr;
    hrZipDirRec** m_records = nullptr;
    uint32_t m_tableSize = 0;
    uint32_t m_recordCount = 0;
    // The folder of the entry added last and its path as given: archives list a folder's entries
    // together.
    hrZipDirRec* m_lastFolder = nullptr;
    size_t m_lastFolderLength = 0;
    char m_lastFolderPath[c_maxNameLength + 1] = {};

    static hrZipFileDirectory* s_instance;
};

class hrZipArchive
{
public:
    // Opens the archive (and the backup copy when backupName is not empty) and registers its
    // entries. A missing file leaves it closed with that file's error; a backup of another size with
    // error 11. A damaged archive (bad header signature, truncated header, entry name over 255
    // characters, offset outside the file) is error 10 and fatal.
    hrZipArchive(const kswString& name, const kswString& backupName);
    // Removes the archive's entries from the directory and closes both files.
    ~hrZipArchive();
    hrZipArchive(const hrZipArchive&) = delete;
    hrZipArchive& operator=(const hrZipArchive&) = delete;

    bool IsArchiveOpen() const { return m_main != nullptr; }
    int LastError() const { return m_lastError; }
    const kswString& Name() const { return m_name; }

    // Decompresses the entry whose local header is at offset into a new array (the caller frees it
    // with delete[]) and sets size. Null (error 10) when the local header is unreadable or
    // implausible in both copies. An unknown method is fatal; so is an entry whose data cannot be
    // read, does not inflate to its size or fails its CRC, unless the backup copy supplies it.
    uint8_t* Open(int offset, int& size);

private:
    struct LocalHeader
    {
        uint16_t flags;
        uint16_t method;
        uint32_t crc;
        uint32_t compressedSize;
        uint32_t size;
        uint32_t dataOffset;
    };
    enum Extraction
    {
        Extraction_Ok,
        Extraction_ReadFailed,
        Extraction_Corrupt,
    };

    // Registers the entries; returns null, or what is wrong (empty for a bad signature).
    const char* Scan();
    void Close();
    static bool ReadLocalHeader(hrFile& file, int offset, LocalHeader& header);
    static bool ReadChunk(hrFile& primary, hrFile* secondary, void* buffer, uint32_t bytes);
    Extraction Extract(hrFile& primary, hrFile* secondary, const LocalHeader& header, uint8_t* out) const;

    hrFile* m_main = nullptr;
    hrFile* m_backup = nullptr;
    int m_lastError = 0;
    kswString m_name;
    // The name resolved against the directory stack when opened, for messages.
    kswString m_path;
};
