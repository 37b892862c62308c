#pragma once
// The memory card on the console's card library. Each starting call issues one library request; its
// result call polls the library without waiting and maps the library's result. The icon description
// and the copies run as chains of requests, one step a finished request. A chain or write that fails
// after opening its file closes it before it reports the failure.

#include "game/frontend/saves/OV_MemoryCard.h"

#include "support/KSW_Memory.h"

#include <cstdint>

class hrFile;

class ovMemoryCardPS2 final : public ovMemoryCard
{
public:
    static constexpr int c_iconImageBytes = 964;
    static constexpr int c_titleBytes = 68;

    // Waits for the library's record of the card now in the slot; a refused request is fatal.
    ovMemoryCardPS2(ovMemoryCardPort port, ovMemoryCardSlot slot);
    ~ovMemoryCardPS2() override;

    void GetCardType() override;
    ovMemoryCardResult GetCardTypeResult(ovMemoryCardType& type) override;
    void HasNewCardBeenInserted() override;
    ovMemoryCardResult HasNewCardBeenInsertedResult(bool& inserted) override;
    void IsFormatted() override;
    ovMemoryCardResult IsFormattedResult(bool& formatted) override;
    void GetBytesFree() override;
    ovMemoryCardResult GetBytesFreeResult(unsigned int& free) override;
    void DoesDirectoryExist(const kswString& path) override;
    ovMemoryCardResult DoesDirectoryExistResult(bool& exists) override;
    void MakeDirectory(const kswString& path) override;
    ovMemoryCardResult MakeDirectoryResult() override;
    void DoesFileExist(const kswString& path) override;
    ovMemoryCardResult DoesFileExistResult(bool& exists, kswString& name) override;
    void GetFileSize(const kswString& path) override;
    ovMemoryCardResult GetFileSizeResult(unsigned int& size) override;
    void WriteIconData(const ovMemoryCardIconDataPS2& data) override;
    ovMemoryCardResult WriteIconDataResult() override;
    // Any mode but AccessRead and AccessWriteCreate is fatal.
    void OpenFile(const kswString& path, ovMemoryCardAccessMode mode) override;
    ovMemoryCardResult OpenFileResult(int& fd) override;
    void ReadFile(int fd, void* buffer, int size) override;
    // More bytes than the buffer held is fatal.
    ovMemoryCardResult ReadFileResult() override;
    void WriteFile(int fd, const void* buffer, int size) override;
    ovMemoryCardResult WriteFileResult() override;
    // Not supported: fatal.
    void Seek(int fd, int offset) override;
    ovMemoryCardResult SeekResult() override;
    void Tell(int fd) override;
    ovMemoryCardResult TellResult(int& position) override;
    void IsEndOfFile(int fd) override;
    ovMemoryCardResult IsEndOfFileResult(bool& endOfFile) override;
    void CloseFile(int fd) override;
    ovMemoryCardResult CloseFileResult() override;
    // Copies the disc file byte for byte; a disc file that cannot be opened is fatal.
    void CopyFileFromDisk(const kswString& discFolder, const kswString& fileName,
                          const kswString& cardFolder) override;
    ovMemoryCardResult CopyFileFromDiskResult() override;
    // The file library cannot write host files: opening the destination is fatal.
    void CopyFileToDisk(const kswString& cardFolder, const kswString& fileName,
                        const kswString& hostFolder) override;
    ovMemoryCardResult CopyFileToDiskResult() override;
    void Delete(const kswString& path) override;
    ovMemoryCardResult DeleteResult() override;
    void Format() override;
    ovMemoryCardResult FormatResult() override;
    bool OperationInProgress() const override { return m_operation != Operation_None; }
    int GetReadCount() const override { return m_readCount; }

    // The 964-byte icon.sys image of the description.
    static void BuildIconImage(const ovMemoryCardIconDataPS2& data, uint8_t* image);
    // The title as full-width characters, at most 34, zero-filled to 68 bytes; a character outside
    // letters, digits, space and brackets is fatal.
    static void ConvertToWChar(const char* title, uint8_t* out);

private:
    enum Operation : int32_t
    {
        Operation_None = 0,
        Operation_GetCardType = 1,
        Operation_HasNewCardBeenInserted = 2,
        Operation_IsFormatted = 3,
        Operation_GetBytesFree = 4,
        Operation_DoesDirectoryExist = 5,
        Operation_MakeDirectory = 6,
        Operation_DoesFileExist = 7,
        Operation_GetFileSize = 8,
        Operation_WriteIconData = 9,
        Operation_OpenFile = 10,
        Operation_ReadFile = 11,
        Operation_WriteFile = 12,
        Operation_CloseFile = 16,
        Operation_CopyFileFromDisk = 17,
        Operation_CopyFileToDisk = 18,
        Operation_Delete = 19,
        Operation_Format = 20,
    };

    enum ChainStep : int32_t
    {
        Step_Idle = -1,
        Step_Size = 0,
        Step_Open = 1,
        Step_Read = 2,
        Step_Write = 3,
        Step_Close = 4,
        // Closing the file of a failed step; the failure is reported after it.
        Step_CloseAfterFailure = 5,
    };

    // False while the request runs; else true with the library's result.
    static bool Poll(int& result);
    // Ends the operation with the result when it is not busy.
    ovMemoryCardResult Finish(ovMemoryCardResult result);
    // Starts closing m_fd after a failed step of a chain or write.
    void CloseAfterFailure(ovMemoryCardResult failure, const char* where);
    void ReleaseChain();

    // The handler of each step of a chain (null: the chain has no such step).
    using ChainHandler = ovMemoryCardResult (ovMemoryCardPS2::*)(int result);
    struct ChainSteps
    {
        ChainHandler size;
        ChainHandler open;
        ChainHandler read;
        ChainHandler write;
        ChainHandler close;
    };
    // Polls a chain's request and hands its result to the handler of the step it ended, or ends the
    // chain of a failed step once its file is closed; a step the chain lacks is fatal with invalid.
    ovMemoryCardResult ChainResult(const ChainSteps& steps, const char* invalid);

    ovMemoryCardResult IconDataOpenFinished(int result);
    ovMemoryCardResult IconDataWriteFinished(int result);
    ovMemoryCardResult IconDataCloseFinished(int result);
    ovMemoryCardResult CopyFromDiskOpenFinished(int result);
    ovMemoryCardResult CopyFromDiskWriteFinished(int result);
    ovMemoryCardResult CopyFromDiskCloseFinished(int result);
    ovMemoryCardResult CopyToDiskFileSizeFinished(int result);
    ovMemoryCardResult CopyToDiskOpenFinished(int result);
    ovMemoryCardResult CopyToDiskReadFinished(int result);
    ovMemoryCardResult CopyToDiskCloseFinished(int result);

    int32_t m_operation = Operation_None;
    int m_info = 0;
    int m_formatted = 0;
    kswMemoryAlignedBlock m_dirEntryBlock;
    uint8_t* m_dirEntry = nullptr; // 64 bytes, 64-aligned: size at byte 16, attribute at 20, name at 32
    int m_fd = -1;
    uint8_t* m_buffer = nullptr;
    int m_bufferSize = 0;
    int m_readCount = 0;
    int32_t m_chainStep = Step_Idle;
    ovMemoryCardResult m_failure = MemCardBusy;
    uint8_t* m_iconBuffer = nullptr;
    hrFile* m_sourceFile = nullptr;
    hrFile* m_destFile = nullptr;
    kswString m_cardPath;
};
