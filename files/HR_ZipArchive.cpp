/*
 * Indexes the entries of zip archives in one shared directory and unpacks single entries into
 * memory. Constructing an archive opens its file and an optional backup, then scans the headers
 * once and adds the entries to the directory as a tree of folders with a hash table over it. A
 * lookup there turns a path into an archive and a local-header offset, and that offset is what
 * Open expects. Open checks the local header, reads or inflates the data and compares its CRC,
 * turning to the backup when the main file fails. Closing an archive takes its entries out of the
 * directory again.
 */
#include "files/HR_ZipArchive.h"

#include "files/HR_Directory.h"
#include "files/HR_File.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <zlib.h>

namespace
{

constexpr uint32_t c_localSignature = 0x04034B50;
constexpr uint32_t c_centralSignature = 0x02014B50;
constexpr uint32_t c_endSignature = 0x06054B50;
constexpr int c_localHeaderBytes = 30;
constexpr int c_centralHeaderBytes = 46;
constexpr int c_endRecordBytes = 22;
// Length of a descriptor without a signature of its own: three 32-bit fields.
constexpr int c_descriptorBytes = 12;
constexpr uint16_t c_flagDescriptor = 1 << 3;
constexpr uint16_t c_methodStored = 0;
constexpr uint16_t c_methodDeflated = 8;
constexpr uint32_t c_chunkBytes = 2048;
// Has to be at least as large as the longest single Take, which is an entry name of up to 255
// bytes.
constexpr int c_scanBufferBytes = 32 * 1024;
// Entries named in the central headers, added to the directory a batch at a time.
constexpr int c_batchEntries = 32;
// Holds a copy of the name because the scan buffer it came from is overwritten as the scan moves
// on.
struct Pending
{
    char name[hrZipFileDirectory::c_maxNameLength + 1];
    int offset;
};
// Deflate turns one input byte into at most 1,032 output bytes; a larger size is a lie.
constexpr uint64_t c_maxDeflateRatio = 1032;
// Added on top of the ratio: 10 compressed bytes may claim at most 10 * 1,032 + 1,024 = 11,344
// bytes.
constexpr uint64_t c_deflateSlackBytes = 1024;

// Built byte by byte, so a field may lie at an odd address: the bytes 0x50 0x4B give 0x4B50.
uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Get32(const uint8_t* p)
{
    // The bytes are widened to unsigned before the shift; as an int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The headers of an archive read in order through a buffer: one read of the file serves many small
// headers. Bytes taken count as read, as reads of them would.
class ScanReader
{
public:
    // The file must already stand where reading is to begin. The buffer is borrowed and has to
    // outlive the reader.
    ScanReader(hrFile& file, uint8_t* buffer, int capacity)
        : m_file(file), m_buffer(buffer), m_capacity(capacity)
    {
        m_start = file.Tell();
    }

    // The file position of the next byte.
    int64_t Position() const { return m_start + m_at; }

    // The next bytes (at most the buffer's size), or null when the file ends first.
    const uint8_t* Take(int bytes)
    {
        // Too few bytes are left, so the unread ones move to the front and the rest of the buffer
        // is filled behind them. With 18 bytes left of 32,768 and 42 wanted, the 18 move down and
        // up to 32,750 more are read. m_start grows by what m_at loses, so Position() does not
        // change. Pointers from earlier calls no longer hold their bytes after this.
        if (m_filled - m_at < bytes)
        {
            const int kept = m_filled - m_at;
            std::memmove(m_buffer, m_buffer + m_at, static_cast<size_t>(kept));
            m_start += m_at;
            m_at = 0;
            m_filled = kept;
            const int read = m_file.ReadAhead(m_buffer + kept, m_capacity - kept);
            m_filled += read > 0 ? read : 0;
            if (m_filled < bytes)
                return nullptr;
        }
        const uint8_t* taken = m_buffer + m_at;
        m_at += bytes;
        hrBytesCountAdd(bytes);
        return taken;
    }

    // Moves on by bytes that the caller found to lie within the file.
    void Skip(int64_t bytes)
    {
        // A short skip stays inside the buffer. A longer one seeks and empties it, so the next
        // Take reads from the target; skipped bytes are not counted as read.
        if (bytes <= m_filled - m_at)
        {
            m_at += static_cast<int>(bytes);
            return;
        }
        const int64_t target = Position() + bytes;
        m_file.Seek(static_cast<int>(target), hrSeekType_Start);
        m_start = target;
        m_at = 0;
        m_filled = 0;
    }

private:
    hrFile& m_file;
    uint8_t* m_buffer;
    int m_capacity;
    int64_t m_start = 0; // file position of the buffer's first byte
    int m_at = 0;
    int m_filled = 0;
};

// One factor is widened first, so the product is not cut to 32 bits. zlib treats a null result as
// out of memory.
voidpf ZlibAllocate(voidpf, uInt items, uInt size)
{
    return kswMallocRelease(static_cast<size_t>(items) * size);
}

void ZlibFree(voidpf, voidpf address)
{
    kswFreeRelease(address);
}

// The end of the name's next component (its '/' or NUL); leading '/' are skipped first.
const char* Component(const char*& name)
{
    // name itself is moved past the slashes, so the caller gets both ends of the component. An end
    // equal to name means that nothing was left: "A//B" yields A and B, while "A/" yields A and
    // then an empty component.
    while (*name == '/')
        ++name;
    const char* end = name;
    while (*end != '\0' && *end != '/')
        ++end;
    return end;
}

// name is not terminated at length, hence the two tests. A shorter record name already differs at
// its NUL, so the byte at length is read only when the record's name reaches that far.
bool NameIs(const hrZipDirRec* record, const char* name, size_t length)
{
    return std::strncmp(record->Name(), name, length) == 0 && record->Name()[length] == '\0';
}

// A power of two, as sizes after it must be: slots are found by masking the hash with the size
// less one.
constexpr uint32_t c_firstTableSize = 64;
// Records (at most 300 bytes with their names) are made in blocks of this size.
constexpr size_t c_recordBlockBytes = 64 * 1024;
// A hint never asks for more than this; growing one record at a time may go on.
constexpr uint32_t c_largestTableSize = 1u << 24;

// The name eight bytes at a time, then the folder and the kind, each step a multiply and a fold.
uint32_t Hash(const hrZipDirRec* parent, const char* name, size_t length, bool folder)
{
    constexpr uint64_t c_multiplier = 0x9E3779B97F4A7C15ull;
    const size_t whole = length;
    uint64_t hash = length * c_multiplier;
    while (length >= 8)
    {
        uint64_t word;
        std::memcpy(&word, name, 8);
        hash = (hash ^ word) * c_multiplier;
        hash ^= hash >> 29;
        name += 8;
        length -= 8;
    }
    // The last bytes as one word: the final eight of a longer name, else gathered one by one.
    uint64_t tail = 0;
    // For 11 bytes the loop takes bytes 0 to 7 and this reads bytes 3 to 10, overlapping five. A
    // name shorter than eight has no earlier bytes to overlap, so it is gathered one by one.
    if (length > 0 && whole >= 8)
        std::memcpy(&tail, name + length - 8, 8);
    else
        for (size_t i = 0; i < length; ++i)
            tail |= static_cast<uint64_t>(static_cast<uint8_t>(name[i])) << (8 * i);
    hash = (hash ^ tail) * c_multiplier;
    hash ^= hash >> 29;
    // Records are aligned, which leaves the lowest bit of the address free to tell a folder from
    // an entry of the same name.
    hash = (hash ^ (reinterpret_cast<uintptr_t>(parent) + (folder ? 1 : 0))) * c_multiplier;
    hash ^= hash >> 32;
    return static_cast<uint32_t>(hash) | 1u << 31; // never 0: 0 marks an empty slot
}

// Counts folders as well as entries, going down one call deeper for each level of folders.
int Count(const hrZipDirRec* record)
{
    int count = 0;
    for (; record != nullptr; record = record->next)
        count += 1 + (record->IsFolder() ? Count(record->child) : 0);
    return count;
}

// Names are at most 255 characters, so a path through the tree fits the buffer.
void Visit(const hrZipDirRec* record, char* path, size_t length, hrZipFileDirectory::EntryVisitor visit,
           void* context)
{
    for (; record != nullptr; record = record->next)
    {
        // path holds the folders so far, ending in '/', and length is where this record's name
        // goes; siblings overwrite each other there. The 2 leaves room for a '/' and a NUL. A
        // record that does not fit is passed over, and a folder with all it contains.
        size_t n = std::strlen(record->Name());
        if (length + n + 2 > 2 * (hrZipFileDirectory::c_maxNameLength + 1))
            continue;
        std::memcpy(path + length, record->Name(), n + 1);
        if (record->IsFolder())
        {
            path[length + n] = '/';
            Visit(record->child, path, length + n + 1, visit, context);
        }
        else
        {
            visit(path, record->archive, record->offset, context);
        }
    }
}

} // namespace

// Header of a block of records. Space is handed out from the front and is not reused one record at
// a time: the block is released as a whole once live falls to zero.
struct hrZipRecordBlock
{
    hrZipRecordBlock* previous;
    hrZipRecordBlock* next;
    size_t used; // bytes of records made after the block's header
    size_t live; // records not yet freed
};

hrZipFileDirectory* hrZipFileDirectory::s_instance = nullptr;

hrZipFileDirectory* hrZipFileDirectory::GetInstance()
{
    // Made on first use in static storage and never destroyed.
    alignas(hrZipFileDirectory) static unsigned char s_storage[sizeof(hrZipFileDirectory)];
    return s_instance != nullptr ? s_instance : (s_instance = ::new (s_storage) hrZipFileDirectory);
}

// Walks down one folder per component and returns null with offset 0 when a step fails. Names are
// compared exactly and Scan stores them in upper case, so a path to a scanned entry has to be
// given in upper case too.
hrZipArchive* hrZipFileDirectory::GetArchive(const char* name, int& offset) const
{
    offset = 0;
    if (std::strlen(name) > c_maxNameLength)
        return nullptr;
    const hrZipDirRec* parent = nullptr;
    for (;;)
    {
        const char* end = Component(name);
        if (end == name)
            return nullptr;
        size_t length = static_cast<size_t>(end - name);
        bool last = *end == '\0';
        // A folder and an entry may share a name; only a folder leads on, only an entry ends.
        const hrZipDirRec* record = Find(parent, name, length, !last, Hash(parent, name, length, !last));
        if (record == nullptr)
            return nullptr;
        if (last)
        {
            offset = record->offset;
            return record->archive;
        }
        parent = record;
        name = end + 1;
    }
}

// Makes the missing folders on the way to the entry. Names ending in '/' are ignored, since
// folders come from the paths of their entries. When the name is already there, its record is
// pointed at the new archive and offset, so the entry added last is the one found.
void hrZipFileDirectory::AddEntry(const char* name, hrZipArchive* archive, int offset)
{
    size_t total = std::strlen(name);
    if (total == 0 || name[total - 1] == '/')
        return;
    hrZipDirRec* parent = nullptr;
    const char* const path = name;
    const char* slash = std::strrchr(name, '/');
    const size_t folderLength = slash != nullptr ? static_cast<size_t>(slash - name) : 0;
    // Entries of one folder tend to follow each other, so the last folder is remembered and the
    // walk from the root left out. After "A/B/X", adding "A/B/Y" starts right at Y with B as
    // parent.
    if (m_lastFolder != nullptr && slash != nullptr && folderLength == m_lastFolderLength &&
        std::memcmp(name, m_lastFolderPath, folderLength) == 0)
    {
        parent = m_lastFolder;
        name = slash + 1;
    }
    for (;;)
    {
        const char* end = Component(name);
        if (end == name)
            return;
        size_t length = static_cast<size_t>(end - name);
        bool last = *end == '\0';
        const uint32_t hash = Hash(parent, name, length, !last);
        hrZipDirRec* record = Find(parent, name, length, !last, hash);
        if (record == nullptr)
        {
            size_t bytes = sizeof(hrZipDirRec) + length + 1;
            record = NewRecord(bytes);
            // Folders carry offset -1. Their archive field is not set, so it may be read only on
            // entries, as Prune and Visit do.
            record->offset = last ? offset : -1;
            record->child = nullptr;
            record->parent = parent;
            std::memcpy(record->Name(), name, length);
            record->Name()[length] = '\0';
            // New records go to the front of their level, so siblings are listed newest first.
            hrZipDirRec*& level = parent != nullptr ? parent->child : m_root;
            record->next = level;
            level = record;
            Index(record, hash);
        }
        if (last)
        {
            record->offset = offset;
            record->archive = archive;
            // Entries at the root have no parent and leave the remembered folder as it is. The
            // length test keeps the copy within the longest path the directory accepts.
            if (parent != nullptr && parent != m_lastFolder && folderLength <= c_maxNameLength)
            {
                m_lastFolder = parent;
                m_lastFolderLength = folderLength;
                std::memcpy(m_lastFolderPath, path, folderLength);
            }
            return;
        }
        parent = record;
        name = end + 1;
    }
}

// Fetches the table slot that adding this name will probe first. It is a hint and changes no
// state; it works just for names in the remembered folder, because otherwise the parent's address
// is not known without a walk.
void hrZipFileDirectory::Prefetch(const char* name) const
{
    const char* slash = std::strrchr(name, '/');
    if (m_hashes == nullptr || m_lastFolder == nullptr || slash == nullptr ||
        static_cast<size_t>(slash - name) != m_lastFolderLength ||
        std::memcmp(name, m_lastFolderPath, m_lastFolderLength) != 0)
        return;
    const uint32_t hash = Hash(m_lastFolder, slash + 1, std::strlen(slash + 1), false);
    __builtin_prefetch(&m_hashes[hash & (m_tableSize - 1)]);
}

// link points at the pointer that leads to the current record, so the first record of a level and
// later ones are unlinked the same way. Children are pruned before their folder is judged: a
// folder left empty goes too, and this works its way up to the root.
void hrZipFileDirectory::Prune(hrZipDirRec** link, const hrZipArchive* archive)
{
    while (hrZipDirRec* record = *link)
    {
        bool gone = false;
        if (record->IsFolder())
        {
            Prune(&record->child, archive);
            gone = record->child == nullptr;
        }
        else
        {
            gone = record->archive == archive;
        }
        if (gone)
        {
            *link = record->next;
            // Has to come after the unlinking, since it may release the memory that holds
            // record->next.
            FreeRecord(record);
        }
        else
        {
            link = &record->next;
        }
    }
}

hrZipDirRec* hrZipFileDirectory::NewRecord(size_t bytes)
{
    // Rounds up so that the next record starts aligned: with an alignment of 8, 43 bytes become
    // 48.
    bytes = (bytes + alignof(hrZipDirRec) - 1) & ~(alignof(hrZipDirRec) - 1);
    hrZipRecordBlock* block = m_blocks;
    // Just the newest block is tried; what is left at the end of older ones stays unused. The
    // caller fills in every field but block.
    if (block == nullptr || block->used + bytes > c_recordBlockBytes - sizeof(hrZipRecordBlock))
    {
        block = static_cast<hrZipRecordBlock*>(kswMallocRelease(c_recordBlockBytes));
        if (block == nullptr)
            kswInternal_HandleOutOfMemoryError(c_recordBlockBytes);
        block->previous = nullptr;
        block->next = m_blocks;
        block->used = 0;
        block->live = 0;
        if (m_blocks != nullptr)
            m_blocks->previous = block;
        m_blocks = block;
    }
    auto* record = reinterpret_cast<hrZipDirRec*>(reinterpret_cast<uint8_t*>(block + 1) + block->used);
    block->used += bytes;
    ++block->live;
    record->block = block;
    return record;
}

// The record must already be out of the tree. The last one in a block takes the whole block with
// it, so neither the record nor its neighbours may be touched afterwards.
void hrZipFileDirectory::FreeRecord(hrZipDirRec* record)
{
    hrZipRecordBlock* block = record->block;
    if (--block->live != 0)
        return;
    if (block->previous != nullptr)
        block->previous->next = block->next;
    else
        m_blocks = block->next;
    if (block->next != nullptr)
        block->next->previous = block->previous;
    kswFreeRelease(block);
}

void hrZipFileDirectory::DeleteRecord(const hrZipArchive* archive)
{
    Prune(&m_root, archive);
    // Rare (an archive closing): the index is made again from what is left.
    kswFreeRelease(m_records);
    m_hashes = nullptr;
    m_records = nullptr;
    m_tableSize = 0;
    m_recordCount = 0;
    m_lastFolder = nullptr;
    IndexTree(m_root);
}

int hrZipFileDirectory::CountRecords() const
{
    return Count(m_root);
}

void hrZipFileDirectory::Walk(EntryVisitor visit, void* context) const
{
    char path[2 * (c_maxNameLength + 1)];
    Visit(m_root, path, 0, visit, context);
}

hrZipDirRec* hrZipFileDirectory::Find(const hrZipDirRec* parent, const char* name, size_t length, bool folder,
                                      uint32_t hash) const
{
    if (m_hashes == nullptr)
        return nullptr;
    const uint32_t mask = m_tableSize - 1;
    // Starts at the slot the hash names and moves on one at a time, wrapping at the end. The first
    // empty slot proves the record absent, as Index would have used it. The stored hash is
    // compared first, so most other records are ruled out without reading them.
    for (uint32_t slot = hash & mask;; slot = (slot + 1) & mask)
    {
        if (m_hashes[slot] == 0)
            return nullptr;
        hrZipDirRec* record = m_records[slot];
        if (m_hashes[slot] == hash && record->parent == parent && record->IsFolder() == folder &&
            NameIs(record, name, length))
            return record;
    }
}

// Does not look for a duplicate: AddEntry calls Find first. A table of 64 takes 48 records, and
// the 49th makes it grow to 128, since 4 * 49 is more than 3 * 64.
void hrZipFileDirectory::Index(hrZipDirRec* record, uint32_t hash)
{
    // At most three quarters full, so every probe ends soon at an empty slot.
    if (4 * (static_cast<uint64_t>(m_recordCount) + 1) > 3 * static_cast<uint64_t>(m_tableSize))
        Grow(m_tableSize == 0 ? c_firstTableSize : m_tableSize * 2);
    const uint32_t mask = m_tableSize - 1;
    uint32_t slot = hash & mask;
    while (m_hashes[slot] != 0)
        slot = (slot + 1) & mask;
    m_hashes[slot] = hash;
    m_records[slot] = record;
    ++m_recordCount;
}

void hrZipFileDirectory::IndexTree(hrZipDirRec* record)
{
    for (; record != nullptr; record = record->next)
    {
        const char* name = record->Name();
        Index(record, Hash(record->parent, name, std::strlen(name), record->IsFolder()));
        if (record->IsFolder())
            IndexTree(record->child);
    }
}

void hrZipFileDirectory::Reserve(uint32_t records)
{
    uint64_t size = m_tableSize == 0 ? c_firstTableSize : m_tableSize;
    // Doubles until the records to come fit under the three-quarter limit: 1,000 records in an
    // empty directory need 4,000 <= 3 * size, which gives 2,048.
    while (size < c_largestTableSize && (static_cast<uint64_t>(m_recordCount) + records) * 4 > size * 3)
        size *= 2;
    if (size > m_tableSize)
        Grow(static_cast<uint32_t>(size));
}

void hrZipFileDirectory::Grow(uint32_t size)
{
    uint32_t* oldHashes = m_hashes;
    hrZipDirRec** oldRecords = m_records;
    const uint32_t oldSize = m_tableSize;
    // The pointers come first in the block because they need the stricter alignment; the hashes
    // follow them.
    const size_t bytes = (sizeof(hrZipDirRec*) + sizeof(uint32_t)) * size;
    void* block = kswMallocRelease(bytes);
    if (block == nullptr)
        kswInternal_HandleOutOfMemoryError(bytes);
    m_records = static_cast<hrZipDirRec**>(block);
    m_hashes = reinterpret_cast<uint32_t*>(m_records + size);
    std::memset(m_hashes, 0, sizeof(uint32_t) * size);
    m_tableSize = size;
    // Index counts the records again as they are put back. It uses the stored hashes, so no names
    // are read, and the larger table keeps it from calling Grow in turn.
    m_recordCount = 0;
    for (uint32_t i = 0; i < oldSize; ++i)
        if (oldHashes[i] != 0)
            Index(oldRecords[i], oldHashes[i]);
    kswFreeRelease(oldRecords);
}

hrZipArchive::hrZipArchive(const kswString& name, const kswString& backupName)
    : m_name(name), m_path(hrDirectory::FilePath(name))
{
    m_main = new hrFile;
    if (!m_main->Open(name, "rb"))
    {
        m_lastError = m_main->LastError();
        Close();
        return;
    }
    // A backup that is named has to open and match the main file in size, because offsets found in
    // the main file are used on both.
    if (!backupName.empty())
    {
        m_backup = new hrFile;
        if (!m_backup->Open(backupName, "rb"))
        {
            m_lastError = m_backup->LastError();
            Close();
            return;
        }
        if (m_backup->Size() != m_main->Size())
        {
            m_lastError = hrFileError_BackupSizeDiffers;
            Close();
            return;
        }
    }
    // Null means the scan succeeded, and an empty string that no known signature was found.
    // Entries added before the fault are already in the directory, and Close takes them out again.
    if (const char* damage = Scan())
    {
        m_lastError = hrFileError_BadArchive;
        Close();
        if (!kswDamageIsFatal())
            return;
        if (*damage == '\0')
            KSW_FATAL("Failed to find header signature for %s\n", m_path.c_str());
        KSW_FATAL("Corrupt zip archive %s: %s\n", m_path.c_str(), damage);
    }
}

hrZipArchive::~hrZipArchive()
{
    Close();
}

void hrZipArchive::Close()
{
    // Entries leave the directory before the files go, so no lookup leads to a closed archive. A
    // second call, as from the destructor after a failed open, finds null pointers and nothing to
    // delete.
    hrZipFileDirectory::GetInstance()->DeleteRecord(this);
    delete m_main;
    delete m_backup;
    m_main = nullptr;
    m_backup = nullptr;
}

// Walks the archive from its start:
//   local header    30 bytes: signature 0x04034B50, version, flags (bit 3: a 12-byte descriptor
//                   follows the data), method, time, date, CRC-32, compressed size, size, name
//                   length, extra length; then name, extra field and data
//   central header  46 bytes: signature 0x02014B50, version made by, version, flags, method, time,
//                   date, CRC-32, compressed size, size, name length (28), extra length (30),
//                   comment length (32), disk, internal and external attributes, local-header
//                   offset (42); then name, extra field and comment
//   end record      signature 0x06054B50: nothing after it is read
const char* hrZipArchive::Scan()
{
    hrZipFileDirectory& directory = *hrZipFileDirectory::GetInstance();
    const int64_t fileSize = m_main->Size();
    // The end record, when it closes the file, tells how many entries follow: room for them at once.
    uint8_t end[c_endRecordBytes];
    // The count is capped by how many 46-byte central headers the file could hold. When something
    // follows the end record, the signature is not found here and the table simply grows during
    // the scan.
    if (fileSize >= c_endRecordBytes &&
        m_main->Seek(static_cast<int>(fileSize - c_endRecordBytes), hrSeekType_Start) &&
        m_main->ReadAhead(end, c_endRecordBytes) == c_endRecordBytes && Get32(end) == c_endSignature)
        directory.Reserve(
            std::min<uint32_t>(Get16(end + 10), static_cast<uint32_t>(fileSize / c_centralHeaderBytes)));
    // The look at the end moved the file, and ScanReader takes its start from where the file
    // stands.
    m_main->Seek(0, hrSeekType_Start);
    uint8_t* buffer = new uint8_t[c_scanBufferBytes + sizeof(Pending) * c_batchEntries];
    ScanReader reader(*m_main, buffer, c_scanBufferBytes);
    auto* batch = reinterpret_cast<Pending*>(buffer + c_scanBufferBytes);
    int pending = 0;
    // Asks for the slots of the whole batch before adding any of it, so the memory reads overlap
    // instead of being waited for one after another.
    const auto flush = [&]
    {
        for (int i = 0; i < pending; ++i)
            directory.Prefetch(batch[i].name);
        for (int i = 0; i < pending; ++i)
            directory.AddEntry(batch[i].name, this, batch[i].offset);
        pending = 0;
    };
    const char* damage = nullptr;
    for (;;)
    {
        const uint8_t* bytes = reader.Take(4);
        // At the end of the file the signature becomes 0, which matches none of the known ones and
        // ends the scan as damage.
        uint32_t signature = bytes != nullptr ? Get32(bytes) : 0;
        if (signature == c_endSignature)
            break;
        if (signature == c_localSignature)
        {
            if ((bytes = reader.Take(c_localHeaderBytes - 4)) == nullptr)
            {
                damage = "truncated local header";
                break;
            }
            // Lets the field offsets count from the signature, as in the layout above. The
            // signature itself may not be read this way: Take may have moved the buffer on since.
            bytes -= 4;
            // Added up in 64 bits, as the compressed size alone can fill 32. A 12-byte name, no
            // extra field, 500 bytes of data and a descriptor give 12 + 0 + 500 + 12 = 524.
            int64_t skip = static_cast<int64_t>(Get16(bytes + 26)) + Get16(bytes + 28) + Get32(bytes + 18) +
                           ((Get16(bytes + 6) & c_flagDescriptor) != 0 ? c_descriptorBytes : 0);
            // Skip relies on this check; data that ends exactly at the end of the file passes.
            if (reader.Position() + skip > fileSize)
            {
                damage = "entry data beyond the end of the file";
                break;
            }
            reader.Skip(skip);
        }
        else if (signature == c_centralSignature)
        {
            if ((bytes = reader.Take(c_centralHeaderBytes - 4)) == nullptr)
            {
                damage = "truncated central header";
                break;
            }
            bytes -= 4;
            // The fields are copied out before the name is taken, because that Take may refill the
            // buffer under them.
            uint16_t nameLength = Get16(bytes + 28);
            int64_t skip = static_cast<int64_t>(Get16(bytes + 30)) + Get16(bytes + 32);
            uint32_t localOffset = Get32(bytes + 42);
            // Has to come before the copy: the name in the batch has room for 255 characters and a
            // NUL.
            if (nameLength > hrZipFileDirectory::c_maxNameLength)
            {
                damage = "entry name longer than 255 characters";
                break;
            }
            const uint8_t* stored = reader.Take(nameLength);
            if (stored == nullptr)
            {
                damage = "truncated entry name";
                break;
            }
            char* name = batch[pending].name;
            for (int i = 0; i < nameLength; ++i)
            {
                const char c = static_cast<char>(stored[i]);
                // Upper-cases the ASCII letters and leaves other bytes alone.
                name[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            }
            name[nameLength] = '\0';
            if (reader.Position() + skip > fileSize)
            {
                damage = "central header beyond the end of the file";
                break;
            }
            reader.Skip(skip);
            // A whole local header has to fit behind the offset: in a file of 1,000 bytes the last
            // offset accepted is 970.
            if (static_cast<int64_t>(localOffset) + c_localHeaderBytes > fileSize)
            {
                damage = "entry offset outside the file";
                break;
            }
            // Counted only here, after the last check, so an entry refused above is never added.
            // Flushing at 32 keeps the next name inside the batch.
            batch[pending++].offset = static_cast<int>(localOffset);
            if (pending == c_batchEntries)
                flush();
        }
        else
        {
            damage = "";
            break;
        }
    }
    // Adds the last, partly filled batch, and must run before the buffer that holds it is deleted.
    flush();
    delete[] buffer;
    return damage;
}

// Fills header from the entry's local header and returns whether it can be used; after false the
// fields may be partly set. Other compression methods pass here and are refused in Open.
bool hrZipArchive::ReadLocalHeader(hrFile& file, int offset, LocalHeader& header)
{
    uint8_t bytes[c_localHeaderBytes];
    if (offset < 0 || !file.Seek(offset, hrSeekType_Start) || file.Tell() != offset ||
        file.Read(bytes, c_localHeaderBytes, 1) != 1 || Get32(bytes) != c_localSignature)
        return false;
    header.flags = Get16(bytes + 6);
    header.method = Get16(bytes + 8);
    header.crc = Get32(bytes + 14);
    header.compressedSize = Get32(bytes + 18);
    header.size = Get32(bytes + 22);
    // The local header's own name and extra lengths count here: at offset 100 with a 12-byte name
    // and no extra field the data starts at 142.
    int64_t dataOffset =
        static_cast<int64_t>(offset) + c_localHeaderBytes + Get16(bytes + 26) + Get16(bytes + 28);
    // The sizes must fit the file, the heap and (for the known methods) each other.
    if (dataOffset + header.compressedSize > file.Size() ||
        header.size > kswMemoryAllocator::c_largestRequest)
        return false;
    if (header.method == c_methodStored && header.compressedSize != header.size)
        return false;
    if (header.method == c_methodDeflated &&
        header.size > header.compressedSize * c_maxDeflateRatio + c_deflateSlackBytes)
        return false;
    header.dataOffset = static_cast<uint32_t>(dataOffset);
    return true;
}

// Reads a chunk from primary, or from the same place in secondary when that fails. The position is
// noted before the read, and primary is then moved past the chunk, so the next one is tried on
// primary again.
bool hrZipArchive::ReadChunk(hrFile& primary, hrFile* secondary, void* buffer, uint32_t bytes)
{
    int position = primary.Tell();
    if (primary.Read(buffer, static_cast<int>(bytes), 1) == 1)
        return true;
    if (secondary == nullptr || !secondary->Seek(position, hrSeekType_Start) ||
        secondary->Read(buffer, static_cast<int>(bytes), 1) != 1)
        return false;
    primary.Seek(secondary->Tell(), hrSeekType_Start);
    return true;
}

// Unpacks the entry into out, which must hold header.size bytes. ReadFailed means that a chunk
// could be had from neither file; Corrupt means that the bytes arrived but do not unpack or do not
// match the CRC.
hrZipArchive::Extraction hrZipArchive::Extract(hrFile& primary, hrFile* secondary, const LocalHeader& header,
                                               uint8_t* out) const
{
    if (!primary.Seek(static_cast<int>(header.dataOffset), hrSeekType_Start))
        return Extraction_ReadFailed;
    Extraction result = Extraction_Corrupt;
    if (header.method == c_methodStored)
    {
        if (!ReadChunk(primary, secondary, out, header.size))
            return Extraction_ReadFailed;
        result = Extraction_Ok;
    }
    else
    {
        z_stream stream{};
        stream.zalloc = ZlibAllocate;
        stream.zfree = ZlibFree;
        // The negative window size tells zlib that the data is raw deflate, without zlib's own
        // header and checksum, as zip entries store it.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            kswInternal_HandleOutOfMemoryError(sizeof(z_stream));
        uint8_t input[c_chunkBytes];
        uint32_t remaining = header.compressedSize;
        stream.next_out = out;
        stream.avail_out = header.size;
        for (;;)
        {
            // The next chunk is read once the last is used up: 5,000 compressed bytes come as
            // 2,048, 2,048 and 904.
            if (stream.avail_in == 0 && remaining > 0)
            {
                uint32_t bytes = remaining < c_chunkBytes ? remaining : c_chunkBytes;
                if (!ReadChunk(primary, secondary, input, bytes))
                {
                    result = Extraction_ReadFailed;
                    break;
                }
                remaining -= bytes;
                stream.next_in = input;
                stream.avail_in = bytes;
            }
            // No progress (output full, input used up) and bad data both end the entry.
            int status = inflate(&stream, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
            {
                // avail_out keeps the output within header.size, and a stream that ends short of
                // it is corrupt too.
                result = stream.total_out == header.size ? Extraction_Ok : Extraction_Corrupt;
                break;
            }
            if (status != Z_OK)
                break;
        }
        // The ways out of the loop all break to this point, so zlib's memory is released on
        // failure as well.
        inflateEnd(&stream);
    }
    if (result == Extraction_Ok && crc32(0, out, header.size) != header.crc)
        result = Extraction_Corrupt;
    return result;
}

// Returns the unpacked entry in an array from new[] that the caller must delete[], with its length
// in size. On failure it returns null, leaves size at 0 and sets the last error; an archive that
// failed to open keeps the error from its constructor.
uint8_t* hrZipArchive::Open(int offset, int& size)
{
    size = 0;
    if (m_main == nullptr)
        return nullptr;
    LocalHeader header;
    if (!ReadLocalHeader(*m_main, offset, header))
    {
        // A header that cannot be used in the main file is taken from the backup, but the data is
        // still tried in the main file first.
        if (m_backup == nullptr || !ReadLocalHeader(*m_backup, offset, header))
        {
            m_lastError = hrFileError_BadArchive;
            return nullptr;
        }
        m_main->Seek(m_backup->Tell(), hrSeekType_Start);
    }
    if (header.method != c_methodStored && header.method != c_methodDeflated)
    {
        m_lastError = hrFileError_BadArchive;
        if (kswDamageIsFatal())
            KSW_FATAL("Unknown compression method: %s, the entry at byte %d (method %d)", m_path.c_str(),
                      offset, static_cast<int>(header.method));
        return nullptr;
    }

    // Only the bytes later handed to the entry's reader count as read.
    hrBytesCountReduce(
        static_cast<int>(header.method == c_methodStored ? header.size : header.compressedSize));
    uint8_t* data = new uint8_t[header.size];
    Extraction result = Extract(*m_main, m_backup, header, data);
    // Corrupt bytes were readable, so ReadChunk had no reason to turn to the backup. The whole
    // entry is unpacked again from the backup alone, over the first result; a failed read is not
    // tried again, since both files were asked already.
    if (result == Extraction_Corrupt && m_backup != nullptr)
        result = Extract(*m_backup, nullptr, header, data);
    if (result != Extraction_Ok)
    {
        delete[] data;
        m_lastError = hrFileError_BadArchive;
        if (!kswDamageIsFatal())
            return nullptr;
        const char* fault = result == Extraction_ReadFailed ? "cannot be read" : "damaged data";
        if (m_backup != nullptr)
            KSW_FATAL("GDROM error: main and backup files corrupt: %s, the entry at byte %d (%s)",
                      m_path.c_str(), offset, fault);
        KSW_FATAL("GDROM error: file corrupt, no backup: %s, the entry at byte %d (%s)", m_path.c_str(),
                  offset, fault);
    }
    size = static_cast<int>(header.size);
    return data;
}
