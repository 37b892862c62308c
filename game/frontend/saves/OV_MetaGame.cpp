/*
 * Keeps the game, its save name, the options and the high scores in one of three directories on a
 * memory card, and makes or deletes those directories. Each card operation is a pair: a starting
 * call issues the first card request, and its result call is polled, issues the requests that
 * follow and gives MemCardBusy until the chain ends. The one instance holds the state of a single
 * operation, so the next may start only after the result call has given something other than
 * MemCardBusy. File contents pass through one heap buffer: a save builds its whole block before
 * the file is opened, and a load checks the whole block before it is serialised. Keep and PutBack
 * run the same serialise functions on memory alone, without the card.
 */
#include "game/frontend/saves/OV_MetaGame.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/UT_RegionAndBroadcast.h"

#include <cstring>

namespace
{

// Indexed by save position; the letter ends the directory's name, so changing one makes existing
// saves at that position unreachable.
constexpr const char* c_positionLetter[c_ovMetaGameSaveGamePosCount] = {"A", "B", "C"};
// The same name stands in c_deleteOrder; if only one of them changes, the icon stays behind and
// the directory is not empty when its own deletion comes.
constexpr const char* c_iconFileName = "slime1.ico";
constexpr const char* c_iconDiscFolder = "/memorycard/";
// One more than a save file may hold, so that a larger file shows.
constexpr int c_loadBytes = ovMetaGame::c_fileBufferBytes + 1;
// Deletion order; the game file is the directory's own name and the directory itself comes last.
constexpr const char* c_deleteOrder[] = {"savename", "hiscores", nullptr, "options", "icon.sys", "slime1.ico"};
// One past the last index of c_deleteOrder (0 to 5). A file added to that list needs this raised
// with it, or the directory step comes before the last file is gone.
constexpr int c_deleteDirectoryStep = 6;

// What tells one save file from another: its name on the card, and the block type and version that
// CheckSaveFile demands before a load is accepted.
struct ovSaveFileKind
{
    const char* m_name; // null: the game file
    const char* m_blockType;
    uint32_t m_version;
};

// Indexed directly by FileKind, so the rows must stand in the order of its enumerators.
constexpr ovSaveFileKind c_fileKinds[] = {
    {nullptr, ovMetaGamePersistentData::c_blockType, ovMetaGamePersistentData::c_version},
    {"savename", ovMetaGame::c_saveNameBlockType, ovMetaGame::c_saveNameVersion},
    {"options", ovOptions::c_blockType, ovOptions::c_version},
    {"hiscores", ovMetaGameHighScores::c_blockType, ovMetaGameHighScores::c_version},
};

// Copies the bytes because a field can start at any offset in the file, where a direct int32_t
// read could be misaligned. The value is taken in the machine's own byte order.
int32_t ReadInt32(const uint8_t* bytes)
{
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

// Checks that the bytes are one binary stream holding exactly one block of the type and version:
//   "KELP" | '~' type NUL | name flag | [int32 m, m name bytes] | int32 length from this field to the
//   block's end | uint32 version | ...
// The fault, or empty when the bytes hold the block whole.
kswString CheckSaveFile(const uint8_t* bytes, int count, const char* type, uint32_t version)
{
    // A load asks for c_loadBytes, one byte over this limit, so an oversized file arrives with a
    // count just above it and is refused here.
    if (count > ovMetaGame::c_fileBufferBytes)
        return kswFormatString("over %d bytes", ovMetaGame::c_fileBufferBytes);
    if (count == 0)
        return "empty";
    if (count < 4 || std::memcmp(bytes, "KELP", 4) != 0)
        return "not a save file";
    if (count < 5 || bytes[4] != '~')
        return "no block";
    // The first character of the type, after the four bytes of "KELP" and the '~'.
    int position = 5;
    // Holds the type for the comparison and for the fault text. At most 47 characters are kept and
    // unprintable bytes become '?', so a damaged header can still be reported as a terminated
    // string.
    char found[48] = {};
    int length = 0;
    while (position < count && bytes[position] != 0)
    {
        if (length < static_cast<int>(sizeof(found)) - 1)
        {
            const uint8_t c = bytes[position];
            found[length++] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
        ++position;
    }
    // The bytes ran out before the NUL that ends the type.
    if (position >= count)
        return "cut short in its block's header";
    if (std::strcmp(found, type) != 0 || length != static_cast<int>(std::strlen(type)))
        return kswFormatString("block \"%s\" where \"%s\" is read", found, type);
    // Steps over the NUL to the name flag.
    ++position;
    if (position >= count)
        return "cut short in its block's header";
    const uint8_t nameFlag = bytes[position++];
    // Flag 1 means a counted name follows, which is skipped unread; flag 0 means none, and any
    // other value is damage.
    if (nameFlag == 1)
    {
        if (count - position < 4)
            return "cut short in its block's header";
        const int32_t nameLength = ReadInt32(bytes + position);
        // The four length bytes are known to be present, so the right side cannot go negative.
        // Comparing with what is left, rather than adding to position, keeps a huge stored length
        // from overflowing.
        if (nameLength < 0 || nameLength > count - position - 4)
            return "cut short in its block's header";
        position += 4 + nameLength;
    }
    else if (nameFlag != 0)
    {
        return "damaged block header";
    }
    // The length and the version, four bytes each, must both be present before either is read.
    if (count - position < 8)
        return "cut short in its block's header";
    const int32_t blockLength = ReadInt32(bytes + position);
    // The length counts its own four bytes and the version's four, so 8 is the smallest a block
    // can have.
    if (blockLength < 8)
        return "damaged block header";
    // Added in 64 bits, since a damaged length near the int32_t limit would overflow an int. With
    // a 12-character type and name flag 0 the length field is at byte 19 (5 + 12 + NUL + flag); a
    // stored length of 19 then puts the end at 38, and count must be exactly 38.
    const int64_t end = static_cast<int64_t>(position) + blockLength;
    if (end > count)
        return kswFormatString("cut short: %d of %lld bytes", count, static_cast<long long>(end));
    if (end < count)
        return kswFormatString("%lld bytes after the block", static_cast<long long>(count - end));
    // The version follows the length directly, hence the offset of 4. It is compared last, when
    // the block is known to be complete.
    uint32_t stored = 0;
    std::memcpy(&stored, bytes + position + 4, sizeof(stored));
    if (stored != version)
        return kswFormatString("version %u where %u is read", stored, version);
    return kswString();
}

// "ORVCSaveName" block: uint32 version 1 | the name, 11 bytes zero-padded. Reading gives the name only
// when the block is whole.
bool SerialiseSaveName(hrSerialiser& serialiser, kswString& name)
{
    // One path serves both directions, so the order of the calls below is the file format; a
    // change to it needs a new version number.
    const bool reading = serialiser.Input();
    serialiser.BeginBlock(ovMetaGame::c_saveNameBlockType);
    unsigned int version = ovMetaGame::c_saveNameVersion;
    serialiser.Serialise(version);
    // Good() is asked first, so that a failed read is not reported as a version mismatch.
    if (reading && serialiser.Good() && version != ovMetaGame::c_saveNameVersion)
    {
        kswPlatformOutputDebugString("ovMetaGame::SerialiseSaveNameIn() -- Trying to load an invalid savegame "
                                     "(savename version mismatch)\n");
        serialiser.ExitBlock();
        return false;
    }
    serialiser.TextNewLine();
    // One byte longer than the stored field and zero-filled, so the text stays terminated even if
    // a file fills all the stored bytes.
    char bytes[ovMetaGame::c_saveNameBytes + 1] = {};
    // Copies at most c_saveNameBytes - 1 characters, which keeps a zero at the end of the field.
    // With 11 bytes, "ABCDEFGHIJKL" is stored as "ABCDEFGHIJ" and a zero.
    if (!reading)
        std::memcpy(bytes, name.c_str(), name.size() < ovMetaGame::c_saveNameBytes - 1 ? name.size()
                                                                                      : ovMetaGame::c_saveNameBytes - 1);
    serialiser.BinaryData(bytes, ovMetaGame::c_saveNameBytes);
    serialiser.EndBlock(hrSerialiser::c_defaultComment);
    // Checked before the name is assigned, so a failed read leaves the caller's string as it was.
    if (!serialiser.Good())
        return false;
    if (reading)
        name = bytes;
    return true;
}

} // namespace

// Owned by Startup and Shutdown; null outside the time between them.
ovMetaGame* ovMetaGame::s_instance = nullptr;

// Must run once before GetInstance; a second call without Shutdown between them is fatal rather
// than replacing the instance and its running operation.
void ovMetaGame::Startup()
{
    if (s_instance != nullptr)
        KSW_FATAL("ovMetaGame::Startup() -- Startup() has already been called");
    s_instance = new ovMetaGame;
}

// Resets the pointer after the deletion, so Startup can be called again and a late GetInstance is
// fatal instead of returning a deleted object.
void ovMetaGame::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovMetaGame::Shutdown() -- Startup() has not been called");
    delete s_instance;
    s_instance = nullptr;
}

ovMetaGame* ovMetaGame::GetInstance()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovMetaGame::GetInstance() -- No instance exists");
    return s_instance;
}

// The product code is fetched once here and is part of each save directory's name.
ovMetaGame::ovMetaGame()
{
    utRegionAndBroadcast::GetProductCodeString(m_productCode);
}

// Frees the buffer of a save or load that had not reached End; after End the pointer is null and
// this does nothing.
ovMetaGame::~ovMetaGame()
{
    delete[] m_fileBuffer;
}

// True for slot 0 of port 0 or 1. The starting value of -1 in both variables counts as no card
// chosen.
bool ovMetaGame::UsingSaveGame()
{
    ovMemoryCardPort port = -1;
    ovMemoryCardSlot slot = -1;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    return (port == 0 || port == 1) && slot == 0;
}

// With a product code of "CODE", position 1 gives "/CODE-ORVC-B". The leading slash is part of the
// result, and FilePath and the deletion rely on it.
kswString ovMetaGame::GetSaveDirectory(ovMetaGameSaveGamePos pos) const
{
    if (pos < 0 || pos >= c_ovMetaGameSaveGamePosCount)
        KSW_FATAL("ovMetaGame::GetSaveDirectory() -- Invalid save position %d", pos);
    return "/" + m_productCode + "-ORVC-" + c_positionLetter[pos];
}

// Common start of the operations on the card chosen in the transient options. It overwrites the
// card, operation and position, so the previous operation must have reached End.
void ovMetaGame::Begin(Operation operation, ovMetaGameSaveGamePos pos)
{
    ovMemoryCardPort port = -1;
    ovMemoryCardSlot slot = -1;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    m_card = ovMemoryCardManager::GetInstance()->GetMemoryCard(port, slot);
    m_currentOperation = operation;
    m_pos = pos;
    // A position of -1 marks an operation on the card as a whole and leaves the directory name
    // unchanged.
    if (pos >= 0)
        m_saveDirectory = GetSaveDirectory(pos);
}

// Returns the object to idle and frees the transfer buffer. Result methods call it last, because
// parsing needs the buffer and the trace lines need m_card. m_failure, m_fileSize and the
// directory name are left as they are.
void ovMetaGame::End()
{
    delete[] m_fileBuffer;
    m_fileBuffer = nullptr;
    m_fileDescriptor = -1;
    m_fileStep = FileStep_Idle;
    m_createStep = -1;
    m_deleteStep = -1;
    m_card = nullptr;
    m_currentOperation = Operation_None;
}

// The game file bears the directory's own name, and that name already begins with a slash, so
// doubling it gives the full path: "/CODE-ORVC-A/CODE-ORVC-A". Other kinds give, for example,
// "/CODE-ORVC-A/options".
kswString ovMetaGame::FilePath(FileKind kind) const
{
    const char* name = c_fileKinds[kind].m_name;
    return m_saveDirectory + (name != nullptr ? kswString("/") + name : m_saveDirectory);
}

// Writes one debug line naming the file and its fault. It must be called before End clears m_card,
// or the port shows as -1.
void ovMetaGame::Report(FileKind kind, const char* fault) const
{
    const kswString line =
        kswFormatString("ovMetaGame: memory card port %d, position %s: %s: %s\n", m_card != nullptr ? m_card->GetPort() : -1,
                        m_pos >= 0 && m_pos < c_ovMetaGameSaveGamePosCount ? c_positionLetter[m_pos] : "?",
                        FilePath(kind).c_str(), fault);
    kswPlatformOutputDebugString(line.c_str());
}

// Information.

void ovMetaGame::CardType()
{
    Begin(Operation_CardType, -1);
    m_card->GetCardType();
}

// Poll until the result is not MemCardBusy, then stop: End has cleared m_card by then. The other
// result methods follow the same rule.
ovMemoryCardResult ovMetaGame::CardTypeResult(ovMemoryCardType& type)
{
    const ovMemoryCardResult result = m_card->GetCardTypeResult(type);
    if (result != MemCardBusy)
        End();
    return result;
}

void ovMetaGame::SaveExistsInPos(ovMetaGameSaveGamePos pos)
{
    Begin(Operation_SaveExistsInPos, pos);
    m_card->DoesDirectoryExist(m_saveDirectory);
}

ovMemoryCardResult ovMetaGame::SaveExistsInPosResult(bool& exists)
{
    ovMemoryCardResult result = m_card->DoesDirectoryExistResult(exists);
    if (result == MemCardBusy)
        return result;
    // MemCardExists is an answer to the question and not a failure, so callers see it as MemCardOk
    // and read the flag.
    if (result == MemCardExists)
        result = MemCardOk;
    // After a failure the flag holds a definite false, whatever the card call left in it.
    if (result != MemCardOk)
        exists = false;
    End();
    return result;
}

// Does not go through Begin, because the port and slot come from the caller and not from the
// transient options.
void ovMetaGame::AnySaveExists(ovMemoryCardPort port, ovMemoryCardSlot slot)
{
    m_card = ovMemoryCardManager::GetInstance()->GetMemoryCard(port, slot);
    m_currentOperation = Operation_AnySaveExists;
    m_pos = -1;
    // The wildcard stands for the position letter, so one request covers all the positions.
    m_card->DoesDirectoryExist("/" + m_productCode + "-ORVC-*");
}

ovMemoryCardResult ovMetaGame::AnySaveExistsResult(bool& exists)
{
    // Can be shared because that method uses just m_card and the flag, not the position or
    // directory.
    return SaveExistsInPosResult(exists);
}

// Directory creation.

void ovMetaGame::CreateSaveGameDir(ovMetaGameSaveGamePos pos)
{
    Begin(Operation_CreateSaveGameDir, pos);
    // The description is kept in a member because it is not written until step 2, long after this
    // call has returned. The trailing slash makes the path a folder that file names can be
    // appended to.
    m_iconData.m_directory = m_saveDirectory + "/";
    m_iconData.m_transparency = 0.1f;
    m_iconData.m_backgroundColor = spColor(0.5f, 0.5f, 0.5f, 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        m_iconData.m_lightDirection[i] = mlVector3D(0.5f, 0.5f, 0.5f);
        m_iconData.m_lightColor[i] = spColor(0.0f, 0.0f, 1.0f, 1.0f);
    }
    m_iconData.m_ambientColor = spColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_iconData.m_title = "ORVC";
    m_iconData.m_titleLineBreak = 32;
    // All three states use one icon file, so step 1 has a single file to copy.
    m_iconData.m_viewIconFile = c_iconFileName;
    m_iconData.m_copyIconFile = c_iconFileName;
    m_iconData.m_deleteIconFile = c_iconFileName;
    m_createStep = 0;
    m_card->MakeDirectory(m_saveDirectory);
}

// Runs three requests in turn: make the directory, copy the icon from the disc, write the icon
// description. A finished step starts the next and returns MemCardBusy so that the caller keeps
// polling. Any other result ends the chain, and what earlier steps made stays on the card.
ovMemoryCardResult ovMetaGame::CreateSaveGameDirResult()
{
    ovMemoryCardResult result = MemCardBusy;
    switch (m_createStep)
    {
    case 0:
        result = m_card->MakeDirectoryResult();
        if (result == MemCardOk)
        {
            m_createStep = 1;
            m_card->CopyFileFromDisk(c_iconDiscFolder, c_iconFileName, m_saveDirectory + "/");
            return MemCardBusy;
        }
        break;
    case 1:
        result = m_card->CopyFileFromDiskResult();
        if (result == MemCardOk)
        {
            m_createStep = 2;
            m_card->WriteIconData(m_iconData);
            return MemCardBusy;
        }
        break;
    case 2:
        result = m_card->WriteIconDataResult();
        if (result == MemCardOk)
            kswTraceOutput("ovMetaGame -- memory card port %d: %s made with its icon and icon.sys\n",
                           m_card->GetPort() + 1, m_saveDirectory.c_str());
        break;
    // Also reached when this is polled with no creation running, since End sets the step to -1.
    default:
        KSW_FATAL("ovMetaGame::CreateSaveGameDirResult() -- Unhandled state");
    }
    if (result != MemCardBusy)
        End();
    return result;
}

// Saving and loading.

bool ovMetaGame::SerialiseKind(FileKind kind, hrSerialiser& serialiser)
{
    switch (kind)
    {
    case File_Game:
        return ovMetaGamePersistentData::Serialise(serialiser) == ovMetaGamePersistentData::SerialiseResult_Ok;
    case File_SaveName:
        // Reading and writing use separate strings, so loading a name for a list does not
        // overwrite the name last given for saving.
        return SerialiseSaveName(serialiser, serialiser.Input() ? m_loadedName : m_saveName);
    case File_Options:
        return ovOptions::Serialise(serialiser) == ovOptions::SerialiseResult_Ok;
    case File_HighScores:
        return ovMetaGameHighScores::Serialise(serialiser) == ovMetaGameHighScores::SerialiseResult_Ok;
    }
    return false;
}

// Builds the block in m_fileBuffer, which must already be allocated, and gives its length. Zero
// stands for failure, for example when the block does not fit in c_fileBufferBytes.
uint32_t ovMetaGame::WriteFileBlock(FileKind kind)
{
    hrBinaryMemoryOutputStream stream(m_fileBuffer, c_fileBufferBytes);
    hrSerialiser serialiser(&stream);
    if (serialiser.Good())
        SerialiseKind(kind, serialiser);
    return serialiser.Good() ? static_cast<uint32_t>(serialiser.Tell()) : 0;
}

// Serialises the options, game and high scores into memory, for PutBack to restore. A block that
// could not be built is left empty, which PutBack takes as its sign to skip it.
void ovMetaGame::Keep(ovMetaGameKept& kept)
{
    ovMetaGame& metaGame = *GetInstance();
    // PutBack has the same list: the index alone says which kind a block holds, so both must keep
    // one order.
    constexpr FileKind c_kept[] = {File_Options, File_Game, File_HighScores};
    for (int i = 0; i < 3; ++i)
    {
        std::vector<uint8_t>& block = kept.m_blocks[i];
        block.resize(c_fileBufferBytes);
        hrBinaryMemoryOutputStream stream(block.data(), c_fileBufferBytes);
        hrSerialiser serialiser(&stream);
        if (serialiser.Good())
            metaGame.SerialiseKind(c_kept[i], serialiser);
        // Cuts the vector from full capacity to the bytes written, because PutBack uses its size
        // as the length of the stream.
        block.resize(serialiser.Good() ? static_cast<size_t>(serialiser.Tell()) : 0);
    }
}

// Restores as many blocks as it can and gives true only if all three were present and read without
// error.
bool ovMetaGame::PutBack(const ovMetaGameKept& kept)
{
    ovMetaGame& metaGame = *GetInstance();
    constexpr FileKind c_kept[] = {File_Options, File_Game, File_HighScores};
    bool whole = true;
    for (int i = 0; i < 3; ++i)
    {
        const std::vector<uint8_t>& block = kept.m_blocks[i];
        if (block.empty())
        {
            whole = false;
            continue;
        }
        // The cast is there because the input stream takes a non-const pointer; the stream is used
        // for reading only.
        hrBinaryMemoryInputStream stream(const_cast<uint8_t*>(block.data()), static_cast<int>(block.size()));
        hrSerialiser serialiser(&stream);
        // The earlier outcome is tested last, so that a failure in one block does not
        // short-circuit the reading of the next.
        whole = serialiser.Good() && metaGame.SerialiseKind(c_kept[i], serialiser) &&
                serialiser.Good() && whole;
    }
    // Runs once after the loop, even if a block failed, so that the options now held take effect.
    ovOptions::ApplyAllOptions();
    return whole;
}

// Builds the block first and opens the file second, so a block that fails to build causes no card
// request at all.
void ovMetaGame::StartSave(Operation operation, FileKind kind, ovMetaGameSaveGamePos pos)
{
    Begin(operation, pos);
    m_fileKind = kind;
    m_fileBuffer = new uint8_t[c_fileBufferBytes];
    m_fileSize = WriteFileBlock(kind);
    m_fileDescriptor = -1;
    if (m_fileSize == 0)
    {
        // Nothing is written over a save that could not be built whole.
        Report(kind, "could not be built");
        // This call returns nothing, so the failure is kept for the first poll of SaveFileResult,
        // which reports it and runs End like any other outcome.
        m_failure = MemCardFailed;
        m_fileStep = FileStep_Failed;
        return;
    }
    m_fileStep = FileStep_Open;
    m_card->OpenFile(FilePath(kind), AccessWriteCreate);
}

// Moves a save through open, write and close, one request at a time. The buffer and descriptor are
// members because each request outlives the call that issued it. The text names the calling method
// if the step is invalid.
ovMemoryCardResult ovMetaGame::SaveFileResult(const char* unhandled)
{
    ovMemoryCardResult result = MemCardBusy;
    switch (m_fileStep)
    {
    case FileStep_Open:
        // A failed open goes straight to End, as there is no file to close.
        result = m_card->OpenFileResult(m_fileDescriptor);
        if (result == MemCardOk)
        {
            m_fileStep = FileStep_Transfer;
            m_card->WriteFile(m_fileDescriptor, m_fileBuffer, static_cast<int>(m_fileSize));
            return MemCardBusy;
        }
        break;
    case FileStep_Transfer:
        result = m_card->WriteFileResult();
        if (result == MemCardOk)
        {
            m_fileStep = FileStep_Close;
            m_card->CloseFile(m_fileDescriptor);
            return MemCardBusy;
        }
        if (result != MemCardBusy)
        {
            // The file is closed before the failure is reported: its staging copy goes, the old file stays.
            m_failure = result;
            m_fileStep = FileStep_CloseAfterFailure;
            m_card->CloseFile(m_fileDescriptor);
            return MemCardBusy;
        }
        break;
    case FileStep_Close:
        // The save counts as done only when the close succeeds; a good write followed by a failed
        // close is reported as a failure.
        result = m_card->CloseFileResult();
        if (result == MemCardOk)
        {
            kswTraceOutput("ovMetaGame -- memory card port %d: %s written, %u bytes\n", m_card->GetPort() + 1,
                           FilePath(m_fileKind).c_str(), static_cast<unsigned>(m_fileSize));
            if (m_fileKind == File_HighScores)
                ovMetaGameHighScores::TraceRows("written");
        }
        break;
    case FileStep_CloseAfterFailure:
        result = m_card->CloseFileResult();
        // The outcome of this close is dropped, so the caller learns why the write failed.
        if (result != MemCardBusy)
            result = m_failure;
        break;
    case FileStep_Failed:
        result = m_failure;
        break;
    default:
        KSW_FATAL("%s", unhandled);
    }
    // Stands after the switch because the trace above still needs m_card and the directory name.
    if (result != MemCardBusy)
        End();
    return result;
}

// Unlike StartSave this does not record the kind; the matching result method must pass the same
// one to LoadFileResult.
void ovMetaGame::StartLoad(Operation operation, FileKind kind, ovMetaGameSaveGamePos pos)
{
    Begin(operation, pos);
    m_fileBuffer = new uint8_t[c_loadBytes];
    m_fileSize = 0;
    m_fileDescriptor = -1;
    m_fileStep = FileStep_Open;
    m_card->OpenFile(FilePath(kind), AccessRead);
}

// Moves a load through open, read and close, and parses the bytes last. MemCardOk therefore means
// that the file was read, closed and accepted as a whole block.
ovMemoryCardResult ovMetaGame::LoadFileResult(FileKind kind, const char* unhandled)
{
    ovMemoryCardResult result = MemCardBusy;
    switch (m_fileStep)
    {
    case FileStep_Open:
        result = m_card->OpenFileResult(m_fileDescriptor);
        if (result == MemCardOk)
        {
            m_fileStep = FileStep_Transfer;
            m_card->ReadFile(m_fileDescriptor, m_fileBuffer, c_loadBytes);
            return MemCardBusy;
        }
        break;
    case FileStep_Transfer:
        result = m_card->ReadFileResult();
        if (result != MemCardBusy)
        {
            // Files are normally shorter than the c_loadBytes asked for, so the number of bytes
            // received comes from the card and is what CheckSaveFile works with.
            m_fileSize = result == MemCardOk ? static_cast<uint32_t>(m_card->GetReadCount()) : 0;
            m_failure = result;
            // The file is closed whether or not the read succeeded; the step chosen here decides
            // whether the data is parsed or m_failure is reported.
            m_fileStep = result == MemCardOk ? FileStep_Close : FileStep_CloseAfterFailure;
            m_card->CloseFile(m_fileDescriptor);
            return MemCardBusy;
        }
        break;
    case FileStep_Close:
        result = m_card->CloseFileResult();
        // Parsing waits for the close, so a bad file is refused with nothing left open on the
        // card.
        if (result == MemCardOk)
            result = ReadLoadedFile(kind);
        break;
    case FileStep_CloseAfterFailure:
        result = m_card->CloseFileResult();
        if (result != MemCardBusy)
            result = m_failure;
        break;
    default:
        KSW_FATAL("%s", unhandled);
    }
    if (result != MemCardBusy)
        End();
    return result;
}

// Works in two stages. CheckSaveFile looks at the raw bytes first, so a truncated file, another
// type or another version is refused before the game's serialise functions see it. Only then is
// the block read into its owner's data.
ovMemoryCardResult ovMetaGame::ReadLoadedFile(FileKind kind)
{
    const ovSaveFileKind& file = c_fileKinds[kind];
    const int count = static_cast<int>(m_fileSize);
    const kswString fault = CheckSaveFile(m_fileBuffer, count, file.m_blockType, file.m_version);
    if (!fault.empty())
    {
        Report(kind, fault.c_str());
        m_fileSize = 0;
        return MemCardBadFile;
    }
    hrBinaryMemoryInputStream stream(m_fileBuffer, count);
    hrSerialiser serialiser(&stream);
    const bool good = serialiser.Good() && SerialiseKind(kind, serialiser);
    // The position must also equal the file's length: a block whose fields end early or late does
    // not match its layout, even if each read succeeded.
    if (!good || !serialiser.Good() || serialiser.Tell() != count)
    {
        Report(kind, "damaged block");
        m_fileSize = 0;
        return MemCardBadFile;
    }
    // The saved-game lists read the save names again and again: only the loads are traced.
    if (kind != File_SaveName)
        kswTraceOutput("ovMetaGame -- memory card port %d: %s read, %d bytes\n", m_card->GetPort() + 1,
                       FilePath(kind).c_str(), count);
    return MemCardOk;
}

void ovMetaGame::SaveGame(ovMetaGameSaveGamePos pos)
{
    StartSave(Operation_SaveGame, File_Game, pos);
}

ovMemoryCardResult ovMetaGame::SaveGameResult()
{
    return SaveFileResult("ovMetaGame::SaveGameResult() -- Unhandled state");
}

void ovMetaGame::LoadGame(ovMetaGameSaveGamePos pos)
{
    StartLoad(Operation_LoadGame, File_Game, pos);
}

ovMemoryCardResult ovMetaGame::LoadGameResult()
{
    return LoadFileResult(File_Game, "ovMetaGame::LoadGameResult() -- Unhandled state");
}

void ovMetaGame::SaveSaveGameName(ovMetaGameSaveGamePos pos, const kswString& name)
{
    // Must come before StartSave, which serialises m_saveName at once.
    m_saveName = name;
    StartSave(Operation_SaveSaveGameName, File_SaveName, pos);
}

ovMemoryCardResult ovMetaGame::SaveSaveGameNameResult()
{
    return SaveFileResult("ovMetaGame::SaveSaveNameResult() -- Unhandled state");
}

void ovMetaGame::LoadSaveGameName(ovMetaGameSaveGamePos pos)
{
    // Drops the name of an earlier load, so it cannot pass for this one's.
    m_loadedName.clear();
    StartLoad(Operation_LoadSaveGameName, File_SaveName, pos);
}

// While the load is busy valid is false and name is empty, just as after a failure; the returned
// result tells the two apart.
ovMemoryCardResult ovMetaGame::LoadSaveGameNameResult(bool& valid, kswString& name)
{
    const ovMemoryCardResult result = LoadFileResult(File_SaveName, "ovMetaGame::LoadSaveNameResult() -- Unhandled state");
    valid = result == MemCardOk;
    if (valid)
        name = m_loadedName;
    else
        name.clear();
    return result;
}

void ovMetaGame::SaveOptions(ovMetaGameSaveGamePos pos)
{
    StartSave(Operation_SaveOptions, File_Options, pos);
}

ovMemoryCardResult ovMetaGame::SaveOptionsResult()
{
    return SaveFileResult("ovMetaGame::SaveOptionsResult() -- Unhandled state");
}

void ovMetaGame::LoadOptions(ovMetaGameSaveGamePos pos)
{
    StartLoad(Operation_LoadOptions, File_Options, pos);
}

ovMemoryCardResult ovMetaGame::LoadOptionsResult()
{
    const ovMemoryCardResult result = LoadFileResult(File_Options, "ovMetaGame::LoadOptionsResult() -- Unhandled state");
    // Loading only fills in the stored values; they are applied on the one poll that returns
    // MemCardOk.
    if (result == MemCardOk)
        ovOptions::ApplyAllOptions();
    return result;
}

void ovMetaGame::SaveHighScoreTable(ovMetaGameSaveGamePos pos)
{
    StartSave(Operation_SaveHighScoreTable, File_HighScores, pos);
}

ovMemoryCardResult ovMetaGame::SaveHighScoreTableResult()
{
    return SaveFileResult("ovMetaGame::SaveHighScoreTableResult() -- Unhandled state");
}

void ovMetaGame::LoadHighScoreTable(ovMetaGameSaveGamePos pos)
{
    StartLoad(Operation_LoadHighScoreTable, File_HighScores, pos);
}

ovMemoryCardResult ovMetaGame::LoadHighScoreTableResult()
{
    return LoadFileResult(File_HighScores, "ovMetaGame::LoadHighScoreTableResult() -- Unhandled state");
}

// Deletion.

void ovMetaGame::DeleteDirAndFiles(ovMetaGameSaveGamePos pos)
{
    Begin(Operation_DeleteDirAndFiles, pos);
    // Step 0 is the first entry of c_deleteOrder; m_deleteStep is the index of the request now
    // running.
    m_deleteStep = 0;
    m_card->Delete(m_saveDirectory + "/" + c_deleteOrder[0]);
}

// Each finished deletion starts the next, and the directory goes last because the card refuses to
// delete one that still holds files. Any result for a file other than MemCardOk or MemCardNotFound
// ends the chain and leaves the remaining files in place.
ovMemoryCardResult ovMetaGame::DeleteDirAndFilesResult()
{
    if (m_deleteStep < 0 || m_deleteStep > c_deleteDirectoryStep)
        KSW_FATAL("ovMetaGame::DeleteSaveGameAndDirResult() -- Invalid delete game status");
    ovMemoryCardResult result = m_card->DeleteResult();
    if (result == MemCardBusy)
        return result;
    // A file already missing counts as deleted, so that a damaged position can be cleared.
    if (m_deleteStep < c_deleteDirectoryStep && (result == MemCardOk || result == MemCardNotFound))
    {
        // Advanced before the next request is chosen. From step 1 it becomes 2, whose null entry
        // selects the game file; from step 5 it becomes 6, which selects the directory itself.
        ++m_deleteStep;
        if (m_deleteStep == c_deleteDirectoryStep)
            m_card->Delete(m_saveDirectory);
        else if (const char* name = c_deleteOrder[m_deleteStep])
            m_card->Delete(m_saveDirectory + "/" + name);
        else
            m_card->Delete(m_saveDirectory + m_saveDirectory);
        return MemCardBusy;
    }
    // Reached after the directory's deletion, whatever its result, or after a file's failure. A
    // missing directory is therefore reported as the card gives it, unlike a missing file.
    End();
    return result;
}
