#pragma once
// The meta-game's saves on a memory card: one directory per save position ("/" + product code +
// "-ORVC-" + letter) holding the game file, "savename", "options", "hiscores", "icon.sys" and
// "slime1.ico". Each serialised file is one binary stream holding one versioned block, built in and
// read from a memory buffer; every card transfer is an operation pair polled once a frame on the card
// the transient options name. A damaged or foreign file (cut short, empty, garbage, another block or
// version, bytes after the block, too large) is never loaded in part: the load gives MemCardBadFile
// and the debug output names port, position, file and fault.

#include "game/frontend/saves/OV_MemoryCard.h"
#include "game/frontend/saves/OV_MemoryCardIconDataPS2.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

// The options, the game and the high-score table as their files' blocks in memory: what a load puts
// back when one of its files fails, so that the three are never loaded in part.
struct ovMetaGameKept
{
    std::vector<uint8_t> m_blocks[3];
};

class hrSerialiser;

class ovMetaGame
{
public:
    static constexpr int c_saveGameNameMaxLength = 10;
    static constexpr int c_highScoreNameMaxLength = 5;
    static constexpr int c_saveFileSizeInKB = 98;
    static constexpr int c_fileBufferBytes = 100000;
    static constexpr uint32_t c_saveNameVersion = 1;
    static constexpr const char* c_saveNameBlockType = "ORVCSaveName";
    static constexpr int c_saveNameBytes = 11;

    // The most characters of a save name.
    static int GetSaveGameNameMaxLength() { return c_saveGameNameMaxLength; }
    // The most characters of a high-score name.
    static int GetHighScoreNameMaxLength() { return c_highScoreNameMaxLength; }
    // The free space a new save needs, in KB.
    static int GetSaveFileSizeInKB() { return c_saveFileSizeInKB; }

    // Creates the service (the product code of the region, which must have started); a second start-up
    // and a shutdown without one are fatal.
    static void Startup();
    static void Shutdown();
    static bool IsStarted() { return s_instance != nullptr; }
    // Fatal without the service.
    static ovMetaGame* GetInstance();

    // True when the transient options name port 0 or 1 and slot 0.
    static bool UsingSaveGame();

    // The position's directory, "/BESLES-99902-ORVC-A" for position 0 in Europe.
    kswString GetSaveDirectory(ovMetaGameSaveGamePos pos) const;
    const kswString& GetProductCode() const { return m_productCode; }
    bool OperationInProgress() const { return m_currentOperation != Operation_None; }

    void CardType();
    ovMemoryCardResult CardTypeResult(ovMemoryCardType& type);
    // A file of the directory's name counts as no save.
    void SaveExistsInPos(ovMetaGameSaveGamePos pos);
    ovMemoryCardResult SaveExistsInPosResult(bool& exists);
    void AnySaveExists(ovMemoryCardPort port, ovMemoryCardSlot slot);
    ovMemoryCardResult AnySaveExistsResult(bool& exists);
    // Makes the directory, copies the icon file from the disc and writes icon.sys; an existing
    // directory gives MemCardExists and nothing is written.
    void CreateSaveGameDir(ovMetaGameSaveGamePos pos);
    ovMemoryCardResult CreateSaveGameDirResult();
    void SaveGame(ovMetaGameSaveGamePos pos);
    ovMemoryCardResult SaveGameResult();
    void LoadGame(ovMetaGameSaveGamePos pos);
    ovMemoryCardResult LoadGameResult();
    void SaveSaveGameName(ovMetaGameSaveGamePos pos, const kswString& name);
    ovMemoryCardResult SaveSaveGameNameResult();
    void LoadSaveGameName(ovMetaGameSaveGamePos pos);
    // valid false and an empty name on every failure.
    ovMemoryCardResult LoadSaveGameNameResult(bool& valid, kswString& name);
    void SaveOptions(ovMetaGameSaveGamePos pos);
    ovMemoryCardResult SaveOptionsResult();
    // Applies the options only when they loaded whole.
    void LoadOptions(ovMetaGameSaveGamePos pos);
    ovMemoryCardResult LoadOptionsResult();
    void SaveHighScoreTable(ovMetaGameSaveGamePos pos);
    ovMemoryCardResult SaveHighScoreTableResult();
    void LoadHighScoreTable(ovMetaGameSaveGamePos pos);
    ovMemoryCardResult LoadHighScoreTableResult();
    // What the options, the game and the high-score table hold now.
    static void Keep(ovMetaGameKept& kept);
    // Puts the three kept blocks back and applies the options; false when a block did not read whole.
    static bool PutBack(const ovMetaGameKept& kept);

    // Deletes the six files (a missing one counts as deleted) and then the directory.
    void DeleteDirAndFiles(ovMetaGameSaveGamePos pos);
    ovMemoryCardResult DeleteDirAndFilesResult();

private:
    enum Operation : int32_t
    {
        Operation_None = 0,
        Operation_CardType = 1,
        Operation_SaveExistsInPos = 2,
        Operation_AnySaveExists = 3,
        Operation_CreateSaveGameDir = 4,
        Operation_LoadSaveGameName = 5,
        Operation_SaveSaveGameName = 6,
        Operation_LoadOptions = 7,
        Operation_SaveOptions = 8,
        Operation_LoadGame = 9,
        Operation_SaveGame = 10,
        Operation_LoadHighScoreTable = 11,
        Operation_SaveHighScoreTable = 12,
        Operation_DeleteDirAndFiles = 13,
    };

    // The four serialised files.
    enum FileKind : int32_t
    {
        File_Game,
        File_SaveName,
        File_Options,
        File_HighScores,
    };

    enum FileStep : int32_t
    {
        FileStep_Idle = -1,
        FileStep_Open = 0,
        FileStep_Transfer = 1,
        FileStep_Close = 2,
        // Closing the file of a failed transfer; the failure is reported after it.
        FileStep_CloseAfterFailure = 3,
        // Failed before touching the card.
        FileStep_Failed = 4,
    };

    ovMetaGame();
    ~ovMetaGame();

    static ovMetaGame* s_instance;

    // Takes the card of the transient options and the position's directory.
    void Begin(Operation operation, ovMetaGameSaveGamePos pos);
    void End();
    kswString FilePath(FileKind kind) const;
    void StartSave(Operation operation, FileKind kind, ovMetaGameSaveGamePos pos);
    void StartLoad(Operation operation, FileKind kind, ovMetaGameSaveGamePos pos);
    ovMemoryCardResult SaveFileResult(const char* unhandled);
    ovMemoryCardResult LoadFileResult(FileKind kind, const char* unhandled);
    // Reads the loaded bytes into the kind's data when they hold its block whole; else reports the fault.
    ovMemoryCardResult ReadLoadedFile(FileKind kind);
    // Writes the kind's block into the buffer; the bytes written, 0 when the serialiser went bad.
    uint32_t WriteFileBlock(FileKind kind);
    // The kind's block into or out of the serialiser (the save name's through m_saveName or m_loadedName).
    bool SerialiseKind(FileKind kind, hrSerialiser& serialiser);
    void Report(FileKind kind, const char* fault) const;

    kswString m_productCode;
    int32_t m_currentOperation = Operation_None;
    int32_t m_createStep = -1;
    int32_t m_fileStep = FileStep_Idle;
    int32_t m_deleteStep = -1;
    ovMemoryCard* m_card = nullptr;
    ovMemoryCardIconDataPS2 m_iconData;
    uint8_t* m_fileBuffer = nullptr;
    int m_fileDescriptor = -1;
    uint32_t m_fileSize = 0;
    kswString m_saveDirectory;
    FileKind m_fileKind = File_Game;
    ovMetaGameSaveGamePos m_pos = -1;
    ovMemoryCardResult m_failure = MemCardBusy;
    // The save name to write, and the one loaded.
    kswString m_saveName;
    kswString m_loadedName;
};
