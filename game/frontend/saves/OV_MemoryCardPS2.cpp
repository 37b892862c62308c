/*
 * Runs memory card requests on the console's asynchronous card library and turns its result codes
 * into ovMemoryCardResult values. A starting call records the operation and issues one request;
 * the matching result call polls, and Finish clears the operation once the answer is no longer
 * MemCardBusy. The icon write and the disc copies are chains: ChainResult hands each finished
 * request to the handler of the current step, which issues the next request or ends the chain
 * through ReleaseChain. The operations share members such as m_fd, m_buffer and m_info, so a new
 * one must wait until the previous one has ended.
 */
#include "game/frontend/saves/OV_MemoryCardPS2.h"

#include "game/frontend/saves/OV_MemoryCardIconDataPS2.h"

#include "files/HR_File.h"

#include "support/KSW_Fatal.h"

#include "platform/lib/MC_Library.h"

#include <cstring>

namespace
{

// Size of one directory entry as sceMcGetDir fills it, followed by the byte offsets of the fields
// read from it. The name takes the last 32 bytes, from 32 to 64.
constexpr int c_dirEntryBytes = 64;
constexpr int c_dirEntrySize = 16;
constexpr int c_dirEntryAttribute = 20;
constexpr int c_dirEntryName = 32;
constexpr int c_openWriteCreate = c_mcOpenRead | c_mcOpenWrite | c_mcOpenCreate;

// Zero or more is the new descriptor. Codes at or below c_mcNoCard all count as a missing card, so
// that test comes before the switch over single codes.
ovMemoryCardResult MapOpen(int result)
{
    if (result >= 0)
        return MemCardOk;
    if (result <= c_mcNoCard)
        return MemCardNoCard;
    switch (result)
    {
    case c_mcUnformatted:
        return MemCardUnformatted;
    case c_mcFull:
        return MemCardFull;
    case c_mcNoEntry:
        return MemCardNotFound;
    case c_mcDenied:
        return MemCardDenied;
    case c_mcTooManyFiles:
        return MemCardTooManyFiles;
    default:
        return MemCardFailed;
    }
}

// For calls on a file that is already open. There is no path left to miss, so a no-entry code
// becomes MemCardBadFile where MapOpen gives MemCardNotFound. c_mcFull would fall to
// MemCardFailed, which is why MapWrite takes it out first.
ovMemoryCardResult MapRead(int result)
{
    if (result >= 0)
        return MemCardOk;
    if (result <= c_mcNoCard)
        return MemCardNoCard;
    switch (result)
    {
    case c_mcUnformatted:
        return MemCardUnformatted;
    case c_mcNoEntry:
        return MemCardBadFile;
    case c_mcDenied:
        return MemCardDenied;
    default:
        return MemCardFailed;
    }
}

ovMemoryCardResult MapWrite(int result)
{
    return result == c_mcFull ? MemCardFull : MapRead(result);
}

// Only exactly 0 is success; a positive result, which MapOpen and MapRead accept, gives
// MemCardFailed here.
ovMemoryCardResult MapClose(int result)
{
    if (result == 0)
        return MemCardOk;
    if (result <= c_mcNoCard)
        return MemCardNoCard;
    if (result == c_mcUnformatted)
        return MemCardUnformatted;
    if (result == c_mcNoEntry)
        return MemCardBadFile;
    return MemCardFailed;
}

// A write's result, a short count counting as a full card.
ovMemoryCardResult MapWriteCount(int result, int size)
{
    // With 964 bytes asked, 500 written gives MemCardFull, while 964 goes on to MapWrite and gives
    // MemCardOk. An empty write of 0 bytes is not short and succeeds.
    if (result >= 0 && result < size)
        return MemCardFull;
    return MapWrite(result);
}

// Called for results other than 1, the count of a found entry. A count of 0 matches none of the
// tests and gives MemCardFailed.
ovMemoryCardResult MapFileSize(int result)
{
    if (result <= c_mcNoCard)
        return MemCardNoCard;
    if (result == c_mcNoEntry)
        return MemCardNotFound;
    if (result == c_mcUnformatted)
        return MemCardUnformatted;
    return MemCardFailed;
}

// Copies the value in the processor's own byte order, which on this console is the little-endian
// order the record needs.
void PutWord(uint8_t* image, int offset, uint32_t value)
{
    std::memcpy(image + offset, &value, sizeof(value));
}

void PutFloat(uint8_t* image, int offset, float value)
{
    std::memcpy(image + offset, &value, sizeof(value));
}

// At most 63 bytes are copied, so a 70-character name loses its last 7 and the field's 64th byte
// stays zero from the memset in BuildIconImage.
void PutName(uint8_t* image, int offset, const kswString& name)
{
    std::memcpy(image + offset, name.c_str(), name.size() < 63 ? name.size() : 63);
}

} // namespace

// Ends with a blocking query whose answer is dropped. The wait leaves the library idle, so the
// manager can create the next card, whose constructor issues a request of its own, straight away.
ovMemoryCardPS2::ovMemoryCardPS2(ovMemoryCardPort port, ovMemoryCardSlot slot) : ovMemoryCard(port, slot)
{
    // The library fills this entry after sceMcGetDir has returned, so it has to outlive the
    // starting call. Each directory query overwrites the last one.
    m_dirEntry = static_cast<uint8_t*>(m_dirEntryBlock.Allocate(c_dirEntryBytes, 64));
    std::memset(m_dirEntry, 0, c_dirEntryBytes);
    if (sceMcGetInfo(m_port, m_slot, nullptr, nullptr, nullptr) != 0)
        KSW_FATAL("ovMemoryCardPS2::ovMemoryCardPS2() -- Error calling sceMcGetInfo()");
    int command = 0;
    int result = 0;
    sceMcSync(c_mcSyncWait, &command, &result);
}

ovMemoryCardPS2::~ovMemoryCardPS2() = default;

// sceMcSync is given no port or descriptor: it reports on whichever request the library is
// running. Calling the wrong result method would therefore take another operation's answer.
bool ovMemoryCardPS2::Poll(int& result)
{
    int command = 0;
    return sceMcSync(c_mcSyncPoll, &command, &result) != 0;
}

// Chain handlers return MemCardBusy after issuing their next request, so the operation stays
// marked until a real result comes.
ovMemoryCardResult ovMemoryCardPS2::Finish(ovMemoryCardResult result)
{
    if (result != MemCardBusy)
        m_operation = Operation_None;
    return result;
}

// Information.

void ovMemoryCardPS2::GetCardType()
{
    m_operation = Operation_GetCardType;
    // m_info is filled while the request runs and must not be read until Poll succeeds. Its
    // meaning follows the operation: the card type here, the format flag in IsFormatted, the free
    // space in GetBytesFree.
    if (sceMcGetInfo(m_port, m_slot, &m_info, nullptr, nullptr) != 0)
        KSW_FATAL("ovMemoryCardPS2::GetCardType() -- Error calling sceMcGetInfo()");
}

ovMemoryCardResult ovMemoryCardPS2::GetCardTypeResult(ovMemoryCardType& type)
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    // Written on a failure too, so callers must look at the result first. The new-card and
    // unformatted codes below still count as good answers to this question.
    type = m_info;
    if (result == 0 || result == c_mcNewCard || result == c_mcUnformatted)
        return Finish(MemCardOk);
    return Finish(result <= c_mcNoCard ? MemCardNoCard : MemCardFailed);
}

void ovMemoryCardPS2::HasNewCardBeenInserted()
{
    m_operation = Operation_HasNewCardBeenInserted;
    if (sceMcGetInfo(m_port, m_slot, &m_info, nullptr, nullptr) != 0)
        KSW_FATAL("ovMemoryCardPS2::HasNewCardBeenInserted() -- Error calling sceMcGetInfo()");
}

ovMemoryCardResult ovMemoryCardPS2::HasNewCardBeenInsertedResult(bool& inserted)
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    inserted = false;
    if (result == 0)
        return Finish(MemCardOk);
    // The unformatted code also sets inserted, each time the library gives it.
    if (result == c_mcNewCard || result == c_mcUnformatted)
    {
        inserted = true;
        return Finish(MemCardOk);
    }
    // c_mcDenied counts as a missing card here, whereas GetCardTypeResult turns it into a plain
    // failure.
    return Finish(result == c_mcDenied || result <= c_mcNoCard ? MemCardNoCard : MemCardFailed);
}

void ovMemoryCardPS2::IsFormatted()
{
    m_operation = Operation_IsFormatted;
    if (sceMcGetInfo(m_port, m_slot, nullptr, nullptr, &m_info) != 0)
        KSW_FATAL("ovMemoryCardPS2::IsFormatted() -- Error calling sceMcGetInfo()");
}

ovMemoryCardResult ovMemoryCardPS2::IsFormattedResult(bool& formatted)
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    formatted = false;
    if (result == 0 || result == c_mcNewCard)
    {
        formatted = m_info != 0;
        return Finish(MemCardOk);
    }
    // For this question an unformatted card is an answer and not an error: MemCardOk with
    // formatted false. GetBytesFreeResult gives MemCardUnformatted for the same code.
    if (result == c_mcUnformatted)
        return Finish(MemCardOk);
    return Finish(result <= c_mcNoCard ? MemCardNoCard : MemCardFailed);
}

void ovMemoryCardPS2::GetBytesFree()
{
    m_operation = Operation_GetBytesFree;
    if (sceMcGetInfo(m_port, m_slot, nullptr, &m_info, &m_formatted) != 0)
        KSW_FATAL("ovMemoryCardPS2::GetFreeSpace() -- Error calling sceMcGetInfo()");
}

ovMemoryCardResult ovMemoryCardPS2::GetBytesFreeResult(unsigned int& free)
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    free = 0;
    if (result == 0 || result == c_mcNewCard)
    {
        free = static_cast<unsigned int>(m_info);
        // The format flag decides even after a good library result: with m_formatted at 0 the
        // caller gets MemCardUnformatted, though free already holds the reported count.
        return Finish(m_formatted != 0 ? MemCardOk : MemCardUnformatted);
    }
    if (result == c_mcUnformatted)
        return Finish(MemCardUnformatted);
    return Finish(result <= c_mcNoCard ? MemCardNoCard : MemCardFailed);
}

void ovMemoryCardPS2::DoesDirectoryExist(const kswString& path)
{
    m_operation = Operation_DoesDirectoryExist;
    // Asks for at most one entry, so the result is 1 when the path was found and 0 when nothing
    // matched.
    if (sceMcGetDir(m_port, m_slot, path.c_str(), 0, 1, reinterpret_cast<sceMcTblGetDir*>(m_dirEntry)) != 0)
        KSW_FATAL("ovMemoryCardPS2::DoesDirectoryExist() -- Error calling sceMcGetDir()");
}

ovMemoryCardResult ovMemoryCardPS2::DoesDirectoryExistResult(bool& exists)
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    exists = false;
    if (result == 1)
    {
        uint32_t attribute = 0;
        std::memcpy(&attribute, m_dirEntry + c_dirEntryAttribute, sizeof(attribute));
        exists = (attribute & c_mcAttrDirectory) != 0;
        return Finish(exists ? MemCardOk : MemCardExists);
    }
    // Nothing of that name is a normal answer: MemCardOk with exists still false. MemCardExists
    // above is the different case of a file holding the name.
    if (result == 0 || result == c_mcNoEntry)
        return Finish(MemCardOk);
    if (result == c_mcUnformatted)
        return Finish(MemCardUnformatted);
    return Finish(result <= c_mcNoCard ? MemCardNoCard : MemCardFailed);
}

void ovMemoryCardPS2::MakeDirectory(const kswString& path)
{
    m_operation = Operation_MakeDirectory;
    if (sceMcMkdir(m_port, m_slot, path.c_str()) != 0)
        KSW_FATAL("ovMemoryCardPS2::MakeDirectory() -- Error calling sceMcMkdir()");
}

ovMemoryCardResult ovMemoryCardPS2::MakeDirectoryResult()
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    if (result <= c_mcNoCard)
        return Finish(MemCardNoCard);
    switch (result)
    {
    case 0:
        return Finish(MemCardOk);
    case c_mcUnformatted:
        return Finish(MemCardUnformatted);
    case c_mcFull:
        return Finish(MemCardFull);
    // The no-entry code gives MemCardExists here, while DeleteResult turns the same code into
    // MemCardNotFound.
    case c_mcNoEntry:
        return Finish(MemCardExists);
    default:
        return Finish(MemCardFailed);
    }
}

void ovMemoryCardPS2::DoesFileExist(const kswString& path)
{
    m_operation = Operation_DoesFileExist;
    if (sceMcGetDir(m_port, m_slot, path.c_str(), 0, 1, reinterpret_cast<sceMcTblGetDir*>(m_dirEntry)) != 0)
        KSW_FATAL("ovMemoryCardPS2::DoesFileExist() -- Error calling sceMcGetDir()");
}

// The entry's attribute is not looked at, so a directory of that name sets exists as well.
ovMemoryCardResult ovMemoryCardPS2::DoesFileExistResult(bool& exists, kswString& name)
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    exists = false;
    name.clear();
    if (result == 1)
    {
        exists = true;
        // A name may fill all 32 bytes without a closing zero, so the 33rd byte stays zero as the
        // terminator.
        char entryName[33] = {};
        std::memcpy(entryName, m_dirEntry + c_dirEntryName, 32);
        name = entryName;
        return Finish(MemCardOk);
    }
    if (result == 0)
        return Finish(MemCardOk);
    // Leaves exists false just as a count of 0 does, but with MemCardExists instead of MemCardOk,
    // so callers should read the flag together with the result.
    if (result == c_mcNoEntry)
        return Finish(MemCardExists);
    if (result == c_mcUnformatted)
        return Finish(MemCardUnformatted);
    return Finish(result <= c_mcNoCard ? MemCardNoCard : MemCardFailed);
}

void ovMemoryCardPS2::GetFileSize(const kswString& path)
{
    m_operation = Operation_GetFileSize;
    if (sceMcGetDir(m_port, m_slot, path.c_str(), 0, 1, reinterpret_cast<sceMcTblGetDir*>(m_dirEntry)) != 0)
        KSW_FATAL("ovMemoryCardPS2::GetFileSize() -- Error calling sceMcGetDir()");
}

ovMemoryCardResult ovMemoryCardPS2::GetFileSizeResult(unsigned int& size)
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    // A failure gives 0 and so does an empty file; only the result tells them apart.
    size = 0;
    if (result == 1)
    {
        uint32_t bytes = 0;
        std::memcpy(&bytes, m_dirEntry + c_dirEntrySize, sizeof(bytes));
        size = bytes;
        return Finish(MemCardOk);
    }
    return Finish(MapFileSize(result));
}

// Files.

void ovMemoryCardPS2::OpenFile(const kswString& path, ovMemoryCardAccessMode mode)
{
    int flags = 0;
    // The mode is checked before any member changes or any request is issued, and an unknown one
    // is fatal.
    if (mode == AccessRead)
        flags = c_mcOpenRead;
    else if (mode == AccessWriteCreate)
        flags = c_openWriteCreate;
    else
        KSW_FATAL("ovMemoryCardPS2::OpenFile() -- Invalid accessMode");
    m_fd = -1;
    m_operation = Operation_OpenFile;
    if (sceMcOpen(m_port, m_slot, path.c_str(), flags) != 0)
        KSW_FATAL("ovMemoryCardPS2::OpenFile() -- Error calling sceMcOpen()");
}

ovMemoryCardResult ovMemoryCardPS2::OpenFileResult(int& fd)
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    // When the open fails, the caller's fd keeps the value it had.
    if (result >= 0)
    {
        m_fd = result;
        fd = result;
    }
    return Finish(MapOpen(result));
}

void ovMemoryCardPS2::ReadFile(int fd, void* buffer, int size)
{
    // The buffer belongs to the caller and is only noted here while the request runs.
    m_buffer = static_cast<uint8_t*>(buffer);
    m_bufferSize = size;
    // A failed read leaves the count at 0 instead of that of an earlier read.
    m_readCount = 0;
    m_operation = Operation_ReadFile;
    if (sceMcRead(fd, buffer, size) != 0)
        KSW_FATAL("ovMemoryCardPS2::ReadFile() -- Error calling sceMcRead()");
}

ovMemoryCardResult ovMemoryCardPS2::ReadFileResult()
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    // Must be cleared, because ReleaseChain deletes whatever m_buffer holds and would otherwise
    // free the caller's memory in a later chain.
    m_buffer = nullptr;
    if (result >= 0)
    {
        if (result > m_bufferSize)
            KSW_FATAL("ovMemoryCardPS2::ReadFileResult() -- Buffer was too small for the data");
        // Fewer bytes than asked is still MemCardOk: asking for 4096 with 1000 left gives a count
        // of 1000. Callers have to compare the count themselves.
        m_readCount = result;
        return Finish(MemCardOk);
    }
    m_fd = -1;
    return Finish(MapRead(result));
}

void ovMemoryCardPS2::WriteFile(int fd, const void* buffer, int size)
{
    // The const is cast away only to fit the member shared with ReadFile; sceMcWrite gets the
    // caller's const pointer.
    m_buffer = static_cast<uint8_t*>(const_cast<void*>(buffer));
    m_bufferSize = size;
    m_operation = Operation_WriteFile;
    if (sceMcWrite(fd, buffer, size) != 0)
        KSW_FATAL("ovMemoryCardPS2::WriteFile() -- Error calling sceMcWrite()");
}

ovMemoryCardResult ovMemoryCardPS2::WriteFileResult()
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    m_buffer = nullptr;
    // Unlike a read, a write has to be complete to succeed, so the size kept by WriteFile is
    // needed here.
    const ovMemoryCardResult mapped = MapWriteCount(result, m_bufferSize);
    if (mapped != MemCardOk)
        m_fd = -1;
    return Finish(mapped);
}

// Seek, Tell and IsEndOfFile end the program, as do their result calls, so files must be read and
// written in sequence. GetFileSize gives a length without them.
void ovMemoryCardPS2::Seek(int, int)
{
    KSW_FATAL("ovMemoryCardPS2::Seek() -- Not implemented yet");
}

// No return follows, so this and the other two result calls rely on KSW_FATAL not coming back.
ovMemoryCardResult ovMemoryCardPS2::SeekResult()
{
    KSW_FATAL("ovMemoryCardPS2::SeekResult() -- Not implemented yet");
}

void ovMemoryCardPS2::Tell(int)
{
    KSW_FATAL("ovMemoryCardPS2::Tell() -- Not implemented yet");
}

ovMemoryCardResult ovMemoryCardPS2::TellResult(int&)
{
    KSW_FATAL("ovMemoryCardPS2::TellResult() -- Not implemented yet");
}

void ovMemoryCardPS2::IsEndOfFile(int)
{
    KSW_FATAL("ovMemoryCardPS2::IsEndOfFile() -- Not implemented yet");
}

ovMemoryCardResult ovMemoryCardPS2::IsEndOfFileResult(bool&)
{
    KSW_FATAL("ovMemoryCardPS2::IsEndOfFileResult() -- Not implemented yet");
}

void ovMemoryCardPS2::CloseFile(int fd)
{
    m_operation = Operation_CloseFile;
    if (sceMcClose(fd) != 0)
        KSW_FATAL("ovMemoryCardPS2::CloseFile() -- Error calling sceMcClose()");
}

ovMemoryCardResult ovMemoryCardPS2::CloseFileResult()
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    // The descriptor is forgotten whatever the close returned, so a failed close is not tried
    // again from here.
    m_fd = -1;
    return Finish(MapClose(result));
}

void ovMemoryCardPS2::Delete(const kswString& path)
{
    m_operation = Operation_Delete;
    if (sceMcDelete(m_port, m_slot, path.c_str()) != 0)
        KSW_FATAL("ovMemoryCardPS2::Delete() -- Error calling sceMcDelete()");
}

ovMemoryCardResult ovMemoryCardPS2::DeleteResult()
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    if (result <= c_mcNoCard)
        return Finish(MemCardNoCard);
    switch (result)
    {
    case 0:
        return Finish(MemCardOk);
    case c_mcUnformatted:
        return Finish(MemCardUnformatted);
    case c_mcNoEntry:
        return Finish(MemCardNotFound);
    case c_mcDenied:
        return Finish(MemCardDenied);
    // Kept apart from the other failures so that a caller can empty the directory first and delete
    // it afterwards.
    case c_mcNotEmpty:
        return Finish(MemCardNotEmpty);
    default:
        return Finish(MemCardFailed);
    }
}

void ovMemoryCardPS2::Format()
{
    m_operation = Operation_Format;
    if (sceMcFormat(m_port, m_slot) != 0)
        KSW_FATAL("ovMemoryCardPS2::Format() -- Error calling sceMcFormat()");
}

ovMemoryCardResult ovMemoryCardPS2::FormatResult()
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    // Every nonzero code gives MemCardFailed, a missing card included, so the caller learns no
    // finer reason.
    return Finish(result == 0 ? MemCardOk : MemCardFailed);
}

// Chains.

void ovMemoryCardPS2::ReleaseChain()
{
    // Serves all the chains: members a chain did not use are null, and deleting null does nothing.
    // Each way a chain can end with a result passes through here. Clearing every pointer keeps a
    // second call from freeing the memory twice.
    delete[] m_iconBuffer;
    m_iconBuffer = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    delete m_sourceFile;
    m_sourceFile = nullptr;
    delete m_destFile;
    m_destFile = nullptr;
    m_chainStep = Step_Idle;
}

// Starts closing the card file and keeps the failure that led here. The calling handler then
// returns MemCardBusy, and ChainResult gives the stored failure once the close has ended.
void ovMemoryCardPS2::CloseAfterFailure(ovMemoryCardResult failure, const char* where)
{
    m_failure = failure;
    m_chainStep = Step_CloseAfterFailure;
    if (sceMcClose(m_fd) != 0)
        KSW_FATAL("%s -- Error calling sceMcClose()", where);
    m_fd = -1;
}

// icon.sys (964 bytes, little-endian):
//   0 "PS2D" | 4 u16 0 | 6 u16 title line break | 8 u32 0 | 12 u32 background transparency (0 to 128) |
//   16 four corners of u32 r, g, b, 0 (0 to 128) | 80 three light directions, f32 x, y, z, 0 |
//   128 three light colours, f32 r, g, b, 0 | 176 ambient colour, f32 r, g, b, 0 |
//   192 title, 68 bytes of full-width characters | 260, 324, 388 view, copy and delete icon file names,
//   64 bytes each | 452 512 zero bytes
void ovMemoryCardPS2::BuildIconImage(const ovMemoryCardIconDataPS2& data, uint8_t* image)
{
    // The zeros supply the reserved words, the fourth component of each vector and the ends of
    // short names; the code below writes only the other fields.
    std::memset(image, 0, c_iconImageBytes);
    std::memcpy(image, "PS2D", 4);
    const uint16_t lineBreak = data.m_titleLineBreak;
    std::memcpy(image + 6, &lineBreak, sizeof(lineBreak));
    // Scales 0 to 1 up to 0 to 128 and cuts the fraction: 0.5 gives 64 and 0.3 gives 38.
    PutWord(image, 12, static_cast<uint32_t>(128.0f * data.m_transparency));
    const spColor& background = data.m_backgroundColor;
    // The corners start at 16, 32, 48 and 64 and get the same colour, so the background has no
    // gradient. Going through int32_t gives a negative component a defined conversion, which a
    // direct cast to unsigned would not.
    for (int corner = 0; corner < 4; ++corner)
    {
        const int offset = 16 + corner * 16;
        PutWord(image, offset, static_cast<uint32_t>(static_cast<int32_t>(128.0f * background.r)));
        PutWord(image, offset + 4, static_cast<uint32_t>(static_cast<int32_t>(128.0f * background.g)));
        PutWord(image, offset + 8, static_cast<uint32_t>(static_cast<int32_t>(128.0f * background.b)));
    }
    // Light 2 has its direction at 112 and its colour at 160. Three blocks of 16 bytes take the
    // directions from 80 to 128, where the colours begin, and the colours up to 176, where the
    // ambient colour begins.
    for (int light = 0; light < 3; ++light)
    {
        const mlVector3D& direction = data.m_lightDirection[light];
        PutFloat(image, 80 + light * 16, direction.x);
        PutFloat(image, 84 + light * 16, direction.y);
        PutFloat(image, 88 + light * 16, direction.z);
        const spColor& colour = data.m_lightColor[light];
        PutFloat(image, 128 + light * 16, colour.r);
        PutFloat(image, 132 + light * 16, colour.g);
        PutFloat(image, 136 + light * 16, colour.b);
    }
    PutFloat(image, 176, data.m_ambientColor.r);
    PutFloat(image, 180, data.m_ambientColor.g);
    PutFloat(image, 184, data.m_ambientColor.b);
    ConvertToWChar(data.m_title.c_str(), image + 192);
    PutName(image, 260, data.m_viewIconFile);
    PutName(image, 324, data.m_copyIconFile);
    PutName(image, 388, data.m_deleteIconFile);
}

// Writes each character in its two-byte Shift-JIS full-width form, lead byte first. At most
// c_titleBytes / 2 characters are taken, and the rest of the field stays zero.
void ovMemoryCardPS2::ConvertToWChar(const char* title, uint8_t* out)
{
    std::memset(out, 0, c_titleBytes);
    for (int i = 0; i < c_titleBytes / 2 && title[i] != '\0'; ++i)
    {
        const char c = title[i];
        uint8_t first = 0x82;
        uint8_t second = 0;
        // Digits and capitals share one offset: '0' (0x30) becomes 0x82 0x4F and 'A' (0x41)
        // becomes 0x82 0x60. Small letters need one more: 'a' (0x61) becomes 0x82 0x81. Space and
        // brackets lie in the 0x81 row and are set one by one; any other character is fatal.
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            second = static_cast<uint8_t>(c + 0x1F);
        else if (c >= 'a' && c <= 'z')
            second = static_cast<uint8_t>(c + 0x20);
        else if (c == ' ')
            first = 0x81, second = 0x40;
        else if (c == '(')
            first = 0x81, second = 0x69;
        else if (c == ')')
            first = 0x81, second = 0x6A;
        else
            KSW_FATAL("ovMemoryCardPS2::ConvertToWChar() -- Unhandled character encountered");
        out[i * 2] = first;
        out[i * 2 + 1] = second;
    }
}

void ovMemoryCardPS2::WriteIconData(const ovMemoryCardIconDataPS2& data)
{
    // The image is on the heap because a later poll issues the write, and the bytes must stay
    // until that write has ended. ReleaseChain frees it.
    m_iconBuffer = new uint8_t[c_iconImageBytes];
    BuildIconImage(data, m_iconBuffer);
    const kswString path = data.m_directory + "icon.sys";
    m_fd = -1;
    m_chainStep = Step_Open;
    m_operation = Operation_WriteIconData;
    if (sceMcOpen(m_port, m_slot, path.c_str(), c_openWriteCreate) != 0)
        KSW_FATAL("ovMemoryCardPS2::WriteIconData() -- Error calling sceMcOpen()");
}

ovMemoryCardResult ovMemoryCardPS2::ChainResult(const ChainSteps& steps, const char* invalid)
{
    int result = 0;
    if (!Poll(result))
        return MemCardBusy;
    // The request that ended is the close issued by CloseAfterFailure. Its own result is ignored
    // in favour of the stored failure.
    if (m_chainStep == Step_CloseAfterFailure)
    {
        ReleaseChain();
        return Finish(m_failure);
    }
    ChainHandler handler = nullptr;
    // The step names the request that has just finished, and the chain's table gives its handler.
    // A null entry marks a step the chain does not have.
    switch (m_chainStep)
    {
    case Step_Size:
        handler = steps.size;
        break;
    case Step_Open:
        handler = steps.open;
        break;
    case Step_Read:
        handler = steps.read;
        break;
    case Step_Write:
        handler = steps.write;
        break;
    case Step_Close:
        handler = steps.close;
        break;
    default:
        break;
    }
    // Reached when no chain is running or when the current step does not belong to the chain of
    // this result call.
    if (handler == nullptr)
        KSW_FATAL("%s", invalid);
    // A handler that issues another request returns MemCardBusy, so each poll moves the chain on
    // by at most one step.
    return Finish((this->*handler)(result));
}

ovMemoryCardResult ovMemoryCardPS2::WriteIconDataResult()
{
    // The entries stand in the order size, open, read, write, close; this chain opens, writes and
    // closes.
    static constexpr ChainSteps c_steps = {nullptr, &ovMemoryCardPS2::IconDataOpenFinished, nullptr, &ovMemoryCardPS2::IconDataWriteFinished,
                                               &ovMemoryCardPS2::IconDataCloseFinished};
    return ChainResult(c_steps, "ovMemoryCardPS2::WriteIconDataResult() -- Invalid icon status");
}

ovMemoryCardResult ovMemoryCardPS2::IconDataOpenFinished(int result)
{
    // No card file is open yet, so the chain can end at once. Once the open has succeeded, a
    // failed write has to go through CloseAfterFailure.
    if (result < 0)
    {
        ReleaseChain();
        return MapOpen(result);
    }
    m_fd = result;
    m_chainStep = Step_Write;
    if (sceMcWrite(m_fd, m_iconBuffer, c_iconImageBytes) != 0)
        KSW_FATAL("ovMemoryCardPS2::IconDataOpenFinished() -- Error calling sceMcWrite()");
    return MemCardBusy;
}

ovMemoryCardResult ovMemoryCardPS2::IconDataWriteFinished(int result)
{
    // A short write of the image counts as a full card. The result is held back as MemCardBusy
    // until the file is closed.
    const ovMemoryCardResult mapped = MapWriteCount(result, c_iconImageBytes);
    if (mapped != MemCardOk)
    {
        CloseAfterFailure(mapped, "ovMemoryCardPS2::IconDataWriteFinished()");
        return MemCardBusy;
    }
    m_chainStep = Step_Close;
    if (sceMcClose(m_fd) != 0)
        KSW_FATAL("ovMemoryCardPS2::IconDataWriteFinished() -- Error calling sceMcClose()");
    return MemCardBusy;
}

ovMemoryCardResult ovMemoryCardPS2::IconDataCloseFinished(int result)
{
    m_fd = -1;
    ReleaseChain();
    // The close decides the final result, so the operation can still fail after every byte was
    // accepted.
    return MapClose(result);
}

void ovMemoryCardPS2::CopyFileFromDisk(const kswString& discFolder, const kswString& fileName,
                                       const kswString& cardFolder)
{
    m_sourceFile = new hrFile;
    // A missing disc file ends the program instead of giving a result, and this happens before any
    // card request is made.
    if (!m_sourceFile->Open(discFolder + fileName, "rb"))
        KSW_FATAL("ovMemoryCardPS2::CopyFileFromDisk() -- Error opening source file");
    const kswString path = cardFolder + fileName;
    m_fd = -1;
    m_chainStep = Step_Open;
    m_operation = Operation_CopyFileFromDisk;
    if (sceMcOpen(m_port, m_slot, path.c_str(), c_openWriteCreate) != 0)
        KSW_FATAL("ovMemoryCardPS2::CopyFileFromDisk() -- Error calling sceMcOpen()");
}

ovMemoryCardResult ovMemoryCardPS2::CopyFileFromDiskResult()
{
    static constexpr ChainSteps c_steps = {nullptr, &ovMemoryCardPS2::CopyFromDiskOpenFinished, nullptr,
                                               &ovMemoryCardPS2::CopyFromDiskWriteFinished, &ovMemoryCardPS2::CopyFromDiskCloseFinished};
    return ChainResult(c_steps, "ovMemoryCardPS2::CopyFileFromDiskResult() -- Invalid operation status");
}

ovMemoryCardResult ovMemoryCardPS2::CopyFromDiskOpenFinished(int result)
{
    if (result < 0)
    {
        ReleaseChain();
        return MapOpen(result);
    }
    m_fd = result;
    // Finds the length by going to the end and then back; without the second seek the read would
    // start at the end.
    m_sourceFile->Seek(0, hrSeekType_End);
    const int size = m_sourceFile->Tell();
    m_sourceFile->Seek(0, hrSeekType_Start);
    m_bufferSize = size > 0 ? size : 0;
    // An empty file still gets one byte of memory, and the chain goes on to write 0 bytes, which
    // MapWriteCount accepts.
    m_buffer = new uint8_t[m_bufferSize > 0 ? m_bufferSize : 1];
    // The count from the read replaces the length, so the write covers only that many bytes and is
    // checked against the same number. The whole file is read within this one poll.
    m_bufferSize = m_sourceFile->Read(m_buffer, 1, m_bufferSize);
    m_chainStep = Step_Write;
    if (sceMcWrite(m_fd, m_buffer, m_bufferSize) != 0)
        KSW_FATAL("ovMemoryCardPS2::CopyFromDiskOpenFinished() -- Error calling sceMcWrite()");
    return MemCardBusy;
}

ovMemoryCardResult ovMemoryCardPS2::CopyFromDiskWriteFinished(int result)
{
    const ovMemoryCardResult mapped = MapWriteCount(result, m_bufferSize);
    if (mapped != MemCardOk)
    {
        CloseAfterFailure(mapped, "ovMemoryCardPS2::CopyFromDiskWriteFinished()");
        return MemCardBusy;
    }
    m_chainStep = Step_Close;
    if (sceMcClose(m_fd) != 0)
        KSW_FATAL("ovMemoryCardPS2::CopyFromDiskWriteFinished() -- Error calling sceMcClose()");
    return MemCardBusy;
}

ovMemoryCardResult ovMemoryCardPS2::CopyFromDiskCloseFinished(int result)
{
    m_fd = -1;
    // Deletes the buffer and the source file together, now that the write no longer needs the
    // bytes.
    ReleaseChain();
    m_bufferSize = -1;
    return MapClose(result);
}

void ovMemoryCardPS2::CopyFileToDisk(const kswString& cardFolder, const kswString& fileName,
                                     const kswString& hostFolder)
{
    m_destFile = new hrFile;
    if (!m_destFile->Open(hostFolder + fileName, "wb"))
        KSW_FATAL("ovMemoryCardPS2::CopyFileToDisk() -- Error opening destination file");
    // Kept as a member because two requests need it: the directory query here and the open that
    // CopyToDiskFileSizeFinished issues later.
    m_cardPath = cardFolder + fileName;
    m_fd = -1;
    // The size comes first because the buffer has to be allocated before the read, and sceMcOpen
    // returns only a descriptor.
    m_chainStep = Step_Size;
    m_operation = Operation_CopyFileToDisk;
    if (sceMcGetDir(m_port, m_slot, m_cardPath.c_str(), 0, 1, reinterpret_cast<sceMcTblGetDir*>(m_dirEntry)) != 0)
        KSW_FATAL("ovMemoryCardPS2::CopyFileToDisk() -- Error calling sceMcGetDir()");
}

ovMemoryCardResult ovMemoryCardPS2::CopyFileToDiskResult()
{
    static constexpr ChainSteps c_steps = {&ovMemoryCardPS2::CopyToDiskFileSizeFinished, &ovMemoryCardPS2::CopyToDiskOpenFinished,
                                               &ovMemoryCardPS2::CopyToDiskReadFinished, nullptr, &ovMemoryCardPS2::CopyToDiskCloseFinished};
    return ChainResult(c_steps, "ovMemoryCardPS2::CopyFileToDiskResult() -- Invalid operation status");
}

ovMemoryCardResult ovMemoryCardPS2::CopyToDiskFileSizeFinished(int result)
{
    // Only a count of 1 means the file was found. Nothing is open on the card at this point, so no
    // close is needed.
    if (result != 1)
    {
        ReleaseChain();
        return MapFileSize(result);
    }
    uint32_t bytes = 0;
    std::memcpy(&bytes, m_dirEntry + c_dirEntrySize, sizeof(bytes));
    m_bufferSize = static_cast<int>(bytes);
    // Allocates at least one byte, so an empty file goes through the same steps as the others.
    m_buffer = new uint8_t[bytes > 0 ? bytes : 1];
    m_chainStep = Step_Open;
    if (sceMcOpen(m_port, m_slot, m_cardPath.c_str(), c_mcOpenRead) != 0)
        KSW_FATAL("ovMemoryCardPS2::CopyToDiskFileSizeFinished() -- Error calling sceMcOpen()");
    return MemCardBusy;
}

ovMemoryCardResult ovMemoryCardPS2::CopyToDiskOpenFinished(int result)
{
    if (result < 0)
    {
        ReleaseChain();
        return MapOpen(result);
    }
    m_fd = result;
    m_chainStep = Step_Read;
    // Asks for the size taken from the directory entry, so a single read covers the whole file.
    if (sceMcRead(m_fd, m_buffer, m_bufferSize) != 0)
        KSW_FATAL("ovMemoryCardPS2::CopyToDiskOpenFinished() -- Error calling sceMcRead()");
    return MemCardBusy;
}

ovMemoryCardResult ovMemoryCardPS2::CopyToDiskReadFinished(int result)
{
    if (result < 0)
    {
        CloseAfterFailure(result == c_mcFull ? MemCardFull : MapRead(result),
                          "ovMemoryCardPS2::CopyToDiskReadFinished()");
        return MemCardBusy;
    }
    delete[] m_buffer;
    m_buffer = nullptr;
    m_chainStep = Step_Close;
    if (sceMcClose(m_fd) != 0)
        KSW_FATAL("ovMemoryCardPS2::CopyToDiskReadFinished() -- Error calling sceMcClose()");
    return MemCardBusy;
}

ovMemoryCardResult ovMemoryCardPS2::CopyToDiskCloseFinished(int result)
{
    m_fd = -1;
    // Also deletes m_destFile and returns the step to idle, so the next chain can start. The
    // result is a parameter and can still be mapped afterwards.
    ReleaseChain();
    return MapClose(result);
}
