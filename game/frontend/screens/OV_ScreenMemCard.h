#pragma once
// The memory-card screens of the four front-end flows (title Tit, pre-game PrG, in-game InG, post-game
// PoG): the card check of both ports, the format question, the free-space check and the title's
// start-up space check. Each kind is one class shared by its flows; a flow's class only names its type
// string and its row of the flow table, which holds everything the flows do differently.

#include "game/frontend/saves/OV_MemoryCard.h"
#include "game/frontend/screens/OV_Screen.h"
#include "game/sound/OV_SoundList.h"

#include <cstdint>

class kswTimeMark;
class ovItemMenu;
class ovItemText;
class ovItemTextTransitioning;

enum ovMemCardFlowName : int32_t
{
    ovMemCardFlow_Title = 0,
    ovMemCardFlow_PreGame = 1,
    ovMemCardFlow_InGame = 2,
    ovMemCardFlow_PostGame = 3,
    ovMemCardFlow_Count = 4,
};

// What the check screen's cancel button does.
enum ovMemCardCancel : int32_t
{
    // UI_Invalid; the screen stays.
    ovMemCardCancel_Refused = 0,
    // UI_Cancel, direction backwards, back to "OptionsScreen".
    ovMemCardCancel_Back = 1,
    // Undone without a sound.
    ovMemCardCancel_Ignored = 2,
};

// One flow's row: how its card screens differ.
struct ovMemCardFlow
{
    // Class names of the fatal texts.
    const char* m_checkClass;
    const char* m_formatClass;
    const char* m_spaceClass;
    const char* m_gameClass;
    // The check screen's menu and its choices (2: the ports only, 3: the ports and the way out).
    const char* m_checkMenu;
    int m_checkChoices;
    ovMemCardCancel m_cancel;
    // The way out's screen; null: the screen moves out and the flow ends.
    const char* m_wayOutScreen;
    // The flow sets the transition direction (the in-game menus never do).
    bool m_setsDirection;
    // In-game and post-game: the check menu is shown and focused on entry.
    bool m_showCheckMenu;
    // Pre-game: the globe is made visible on entry; the format screen switches its headings.
    bool m_preGame;
    // Title and pre-game: the selection has a status bar, and an empty position cannot be chosen
    // while a cheat is on.
    bool m_startsGames;
    // Where a chosen position with a save leads, and where enough room leads.
    const char* m_savedScreen;
    const char* m_roomScreen;
};

extern const ovMemCardFlow c_ovMemCardFlow[ovMemCardFlow_Count];

// The card check: a choice per port, both ports examined in turn while the menu is up.
class ovScreenMemCard : public ovScreenMenu
{
public:
    static constexpr int c_portCount = 2;
    static constexpr int c_statusCount = 5;
    static constexpr char c_statusTextName[] = "MemCardStatusText";
    static const char* const c_statusKeys[c_statusCount];

    enum PortStatus : int32_t
    {
        PortStatus_NotExamined = 0,
        PortStatus_NoCard = 1,
        PortStatus_NotFormatted = 2,
        PortStatus_SaveFound = 3,
        PortStatus_NoSave = 4,
    };

    enum CheckState : int32_t
    {
        Check_None = -1,
        Check_Watching = 0,
        Check_Type = 1,
        Check_Formatted = 2,
        Check_Saves = 3,
        Check_Done = 4,
    };

    ~ovScreenMemCard() override;

    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override {}
    void ExecTransition_Inactive() override;
    void LoadResources() override;
    void UnloadResources() override;
    void Update(float dt) override;

    // One frame of the examination: finishes a step or watches for a change of card.
    void UpdateCardStatuses();
    void CheckCardContentsResult();
    void UpdateCardStatusTexts();
    // Polls the request in flight; true once it has ended.
    bool AllOperationsComplete();

    const ovMemCardFlow& GetFlow() const { return *m_flow; }
    ovItemMenu* GetMenu() const { return m_menu; }
    int32_t GetPortStatus(int port) const { return m_portStatus[port]; }
    int32_t GetCheckState() const { return m_checkState; }
    int32_t GetCheckPort() const { return m_checkPort; }
    // The status string the text shows, -1 before any.
    int32_t GetShownStatus() const { return m_shownStatus; }

protected:
    explicit ovScreenMemCard(const ovMemCardFlow& flow) : m_flow(&flow) {}

private:
    struct CardRecord
    {
        ovMemoryCard* m_card = nullptr;
        bool m_examined = false;
        ovMemoryCardType m_type = -1;
        bool m_formatted = false;
        bool m_saveFound = false;
    };

    // Starts the card-type request of the check port: watching when it is examined, else examining.
    void StartCardType();
    void NextPort();
    void ShowStatus(int32_t status);
    void LeaveWayOut();
    [[noreturn]] void InvalidChoice() const;

    const ovMemCardFlow* m_flow;
    ovItemMenu* m_menu = nullptr;
    CardRecord m_records[c_portCount];
    ovItemTextTransitioning* m_statusText = nullptr;
    int32_t m_checkPort = -1;
    int32_t m_checkSlot = -1;
    int32_t m_checkState = Check_None;
    bool m_portChosen = false;
    bool m_wayOutChosen = false;
    bool m_backChosen = false;
    int32_t m_chosenPort = -1;
    int32_t m_chosenSlot = -1;
    kswString* m_statusStrings[c_statusCount] = {};
    int32_t m_portStatus[c_portCount] = {};
    int32_t m_shownStatus = -1;
};

// The format question for the card the check chose.
class ovScreenMemCardFormat : public ovScreenMenu
{
public:
    static constexpr float c_successSeconds = 2.0f;

    ~ovScreenMemCardFormat() override;

    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    void LoadResources() override;
    void UnloadResources() override;
    void Update(float dt) override;

    bool IsQuerying() const { return m_querying; }
    bool IsFormatting() const { return m_formatting; }
    bool HasFailed() const { return m_failed; }
    bool IsSuccessShown() const { return m_successShown; }
    ovItemMenu* GetMenu() const { return m_menu; }
    ovItemMenu* GetFailedMenu() const { return m_failedMenu; }

protected:
    explicit ovScreenMemCardFormat(const ovMemCardFlow& flow) : m_flow(&flow) {}

private:
    enum NextScreen : int32_t
    {
        Next_None = -1,
        Next_MemCard = 0,
        Next_MemGame = 1,
    };

    void EnterFailure();
    void Leave(NextScreen next);

    const ovMemCardFlow* m_flow;
    ovItemMenu* m_menu = nullptr;
    ovItemText* m_question = nullptr;
    ovItemText* m_formattingText = nullptr;
    ovItemText* m_doNotRemove = nullptr;
    ovItemText* m_failedText = nullptr;
    ovItemText* m_successText = nullptr;
    qkItem* m_inHeading = nullptr;
    qkItem* m_outHeading = nullptr;
    ovMemoryCard* m_card = nullptr;
    bool m_querying = false;
    bool m_formatting = false;
    bool m_failed = false;
    ovItemMenu* m_failedMenu = nullptr;
    bool m_successShown = false;
    kswTimeMark* m_timer = nullptr;
    int32_t m_next = Next_None;
};

// The text of the key with its first '#' replaced by the save size in KB; a text without one is fatal
// naming the class, the key and the language's string file.
kswString ovMemCardSizeText(const char* key, const char* className);

// Whether the chosen card has room for a save.
class ovScreenMemCardSpaceCheck : public ovScreenMenu
{
public:
    enum State : int32_t
    {
        State_Idle = -1,
        State_FetchCard = 0,
        State_Querying = 1,
        State_Message = 2,
        State_Room = 3,
    };

    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_Inactive() override;
    void Update(float dt) override;

    int32_t GetSpaceState() const { return m_state; }
    ovItemMenu* GetMenu() const { return m_menu; }

protected:
    explicit ovScreenMemCardSpaceCheck(const ovMemCardFlow& flow) : m_flow(&flow) {}

private:
    void ShowMessage(ovItemText* first, ovItemText* second);
    void GoBack(ovSoundList::soundIDlist sound);

    const ovMemCardFlow* m_flow;
    int32_t m_state = State_Idle;
    int32_t m_port = -1;
    int32_t m_slot = -1;
    ovMemoryCard* m_card = nullptr;
    qkItem* m_dummy = nullptr;
    ovItemText* m_noSpace = nullptr;
    ovItemText* m_cardError = nullptr;
    ovItemText* m_spaceRequired = nullptr;
    ovItemText* m_pleaseCheck = nullptr;
    ovItemMenu* m_menu = nullptr;
};

// The title's start-up check: a card with room in port 1 or 2, else a message to insert one.
class ovScreenTitMemCardBootSpaceCheck : public ovScreenClass<ovScreenTitMemCardBootSpaceCheck, ovScreenMenu>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;

    enum State : int32_t
    {
        State_Idle = -1,
        State_Port1 = 0,
        State_Port1Type = 1,
        State_Port1Free = 2,
        State_Port1FreeResult = 3,
        State_Port2 = 4,
        State_Port2Type = 5,
        State_Port2Free = 6,
        State_Port2FreeResult = 7,
        State_Message = 8,
        State_Legal = 9,
    };

    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_Inactive() override;
    void Update(float dt) override;

    int32_t GetSpaceState() const { return m_state; }
    ovItemMenu* GetMenu() const { return m_menu; }

private:
    void ShowMessage();

    int32_t m_state = State_Idle;
    ovMemoryCard* m_card = nullptr;
    qkItem* m_dummy = nullptr;
    ovItemText* m_noSpace = nullptr;
    ovItemText* m_insertCard = nullptr;
    ovItemMenu* m_menu = nullptr;
};

// A flow's class of one kind: its base made with the flow's row.
template <typename Self, typename Kind, ovMemCardFlowName Flow>
class ovMemCardScreenOf : public ovScreenClass<Self, Kind>
{
public:
    ovMemCardScreenOf() : ovScreenClass<Self, Kind>(c_ovMemCardFlow[Flow]) {}
};

class ovScreenTitMemCard : public ovMemCardScreenOf<ovScreenTitMemCard, ovScreenMemCard, ovMemCardFlow_Title>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenPrGMemCard : public ovMemCardScreenOf<ovScreenPrGMemCard, ovScreenMemCard, ovMemCardFlow_PreGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenInGMemCard : public ovMemCardScreenOf<ovScreenInGMemCard, ovScreenMemCard, ovMemCardFlow_InGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenPoGMemCard : public ovMemCardScreenOf<ovScreenPoGMemCard, ovScreenMemCard, ovMemCardFlow_PostGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenTitMemCardFormat : public ovMemCardScreenOf<ovScreenTitMemCardFormat, ovScreenMemCardFormat, ovMemCardFlow_Title>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenPrGMemCardFormat : public ovMemCardScreenOf<ovScreenPrGMemCardFormat, ovScreenMemCardFormat, ovMemCardFlow_PreGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenInGMemCardFormat : public ovMemCardScreenOf<ovScreenInGMemCardFormat, ovScreenMemCardFormat, ovMemCardFlow_InGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenPoGMemCardFormat : public ovMemCardScreenOf<ovScreenPoGMemCardFormat, ovScreenMemCardFormat, ovMemCardFlow_PostGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenTitMemCardSpaceCheck : public ovMemCardScreenOf<ovScreenTitMemCardSpaceCheck, ovScreenMemCardSpaceCheck, ovMemCardFlow_Title>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenPrGMemCardSpaceCheck : public ovMemCardScreenOf<ovScreenPrGMemCardSpaceCheck, ovScreenMemCardSpaceCheck, ovMemCardFlow_PreGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenInGMemCardSpaceCheck : public ovMemCardScreenOf<ovScreenInGMemCardSpaceCheck, ovScreenMemCardSpaceCheck, ovMemCardFlow_InGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenPoGMemCardSpaceCheck : public ovMemCardScreenOf<ovScreenPoGMemCardSpaceCheck, ovScreenMemCardSpaceCheck, ovMemCardFlow_PostGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

// The saved-game selection: a choice per save position, each position's save name read in turn, over
// and over, while the menu is up.
class ovScreenMemGame : public ovScreenMenu
{
public:
    enum PositionState : int32_t
    {
        Position_None = -1,
        Position_Searching = 0,
        Position_Empty = 1,
        Position_Saved = 2,
    };

    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override {}
    void ExecTransition_Inactive() override;
    void Update(float dt) override;

    int32_t GetPositionState(int pos) const { return m_states[pos]; }
    int32_t GetProbePosition() const { return m_probe; }
    ovItemMenu* GetMenu() const { return m_menu; }
    qkItem* GetStatusBar() const { return m_statusBar; }

protected:
    explicit ovScreenMemGame(const ovMemCardFlow& flow) : m_flow(&flow) {}

private:
    // Waits for the read in flight; true once none is.
    bool ReadDone();
    void Remeasure();
    void Browse();

    const ovMemCardFlow* m_flow;
    ovItemMenu* m_menu = nullptr;
    qkItem* m_statusBar = nullptr;
    ovMemoryCard* m_card = nullptr;
    int32_t m_states[3] = {Position_None, Position_None, Position_None};
    bool m_leaving = false;
    bool m_chosen = false;
    int32_t m_probe = -1;
    kswString m_emptyText;
    kswString m_loadOrDeleteText;
    kswString m_createText;
};

class ovScreenTitMemGame : public ovMemCardScreenOf<ovScreenTitMemGame, ovScreenMemGame, ovMemCardFlow_Title>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenPrGMemGame : public ovMemCardScreenOf<ovScreenPrGMemGame, ovScreenMemGame, ovMemCardFlow_PreGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenInGMemGame : public ovMemCardScreenOf<ovScreenInGMemGame, ovScreenMemGame, ovMemCardFlow_InGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenPoGMemGame : public ovMemCardScreenOf<ovScreenPoGMemGame, ovScreenMemGame, ovMemCardFlow_PostGame>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};
