#pragma once
// The abstract memory card: one card (port and slot) and its operation pairs. A starting call issues
// one request and returns at once; its result call, polled once a frame, returns MemCardBusy until the
// operation has ended and then its result and outputs. One operation at a time over both ports.

#include "support/KSW_String.h"

#include <cstdint>

class ovMemoryCardIconDataPS2;

// 0 or 1; -1 none chosen.
using ovMemoryCardPort = int32_t;
// Always 0; -1 none chosen.
using ovMemoryCardSlot = int32_t;
// The card type the library reports; 2 is a memory card of this console.
using ovMemoryCardType = int32_t;

constexpr ovMemoryCardType c_ovMemoryCardTypePS2 = 2;

enum ovMemoryCardAccessMode : int32_t
{
    AccessRead = 0,
    AccessWriteCreate = 1,
};

enum ovMemoryCardResult : int32_t
{
    MemCardBusy = 0,
    MemCardOk = 1,
    MemCardNoCard = 2,
    MemCardUnformatted = 3,
    MemCardExists = 4,
    MemCardNotFound = 5,
    MemCardBadFile = 6,
    MemCardFull = 7,
    MemCardDenied = 8,
    MemCardTooManyFiles = 9,
    MemCardNotEmpty = 10,
    MemCardFailed = 12,
};

class ovMemoryCard
{
public:
    ovMemoryCard(ovMemoryCardPort port, ovMemoryCardSlot slot) : m_port(port), m_slot(slot) {}
    virtual ~ovMemoryCard() = default;
    ovMemoryCard(const ovMemoryCard&) = delete;
    ovMemoryCard& operator=(const ovMemoryCard&) = delete;

    ovMemoryCardPort GetPort() const { return m_port; }
    ovMemoryCardSlot GetSlot() const { return m_slot; }

    virtual void GetCardType() = 0;
    virtual ovMemoryCardResult GetCardTypeResult(ovMemoryCardType& type) = 0;
    // Inserted is true once for a card that is not the one of the previous check.
    virtual void HasNewCardBeenInserted() = 0;
    virtual ovMemoryCardResult HasNewCardBeenInsertedResult(bool& inserted) = 0;
    virtual void IsFormatted() = 0;
    virtual ovMemoryCardResult IsFormattedResult(bool& formatted) = 0;
    // Free space in 1,024-byte clusters.
    virtual void GetBytesFree() = 0;
    virtual ovMemoryCardResult GetBytesFreeResult(unsigned int& free) = 0;
    // An entry of the path that is not a directory gives MemCardExists with exists false.
    virtual void DoesDirectoryExist(const kswString& path) = 0;
    virtual ovMemoryCardResult DoesDirectoryExistResult(bool& exists) = 0;
    virtual void MakeDirectory(const kswString& path) = 0;
    virtual ovMemoryCardResult MakeDirectoryResult() = 0;
    virtual void DoesFileExist(const kswString& path) = 0;
    virtual ovMemoryCardResult DoesFileExistResult(bool& exists, kswString& name) = 0;
    virtual void GetFileSize(const kswString& path) = 0;
    virtual ovMemoryCardResult GetFileSizeResult(unsigned int& size) = 0;
    // Writes the save-browser description "icon.sys" into the data's directory.
    virtual void WriteIconData(const ovMemoryCardIconDataPS2& data) = 0;
    virtual ovMemoryCardResult WriteIconDataResult() = 0;
    virtual void OpenFile(const kswString& path, ovMemoryCardAccessMode mode) = 0;
    virtual ovMemoryCardResult OpenFileResult(int& fd) = 0;
    // The buffer must stay until the result; GetReadCount then gives the bytes read.
    virtual void ReadFile(int fd, void* buffer, int size) = 0;
    virtual ovMemoryCardResult ReadFileResult() = 0;
    // A write of fewer bytes than asked gives MemCardFull.
    virtual void WriteFile(int fd, const void* buffer, int size) = 0;
    virtual ovMemoryCardResult WriteFileResult() = 0;
    virtual void Seek(int fd, int offset) = 0;
    virtual ovMemoryCardResult SeekResult() = 0;
    virtual void Tell(int fd) = 0;
    virtual ovMemoryCardResult TellResult(int& position) = 0;
    virtual void IsEndOfFile(int fd) = 0;
    virtual ovMemoryCardResult IsEndOfFileResult(bool& endOfFile) = 0;
    virtual void CloseFile(int fd) = 0;
    virtual ovMemoryCardResult CloseFileResult() = 0;
    virtual void CopyFileFromDisk(const kswString& discFolder, const kswString& fileName,
                                  const kswString& cardFolder) = 0;
    virtual ovMemoryCardResult CopyFileFromDiskResult() = 0;
    virtual void CopyFileToDisk(const kswString& cardFolder, const kswString& fileName,
                                const kswString& hostFolder) = 0;
    virtual ovMemoryCardResult CopyFileToDiskResult() = 0;
    virtual void Delete(const kswString& path) = 0;
    virtual ovMemoryCardResult DeleteResult() = 0;
    virtual void Format() = 0;
    virtual ovMemoryCardResult FormatResult() = 0;
    virtual bool OperationInProgress() const = 0;
    // The bytes the last successful ReadFile read.
    virtual int GetReadCount() const = 0;

protected:
    ovMemoryCardPort m_port;
    ovMemoryCardSlot m_slot;
};
