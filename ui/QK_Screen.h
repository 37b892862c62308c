#pragma once
// One page of a menu: its items by instance name and in data order, the focused item and the default
// focus, a transition state with timed move-in and move-out phases, and the rules that turn menu
// inputs into focus moves and into commands for the menu system.
//
// Response strings: '%' and a screen name (change screen after the current one has moved out), '$'
// and a screen name (change at once), "@push;" and a change-screen command (remember the way back),
// "@pop", "@exit", any other '@' text (handed on), or the name of the item to focus.

#include "ui/QK_SerialSupport.h"

#include <deque>
#include <map>

class qkItem;
class qkState;
class qkSystem;
class spRenderDeviceBase;
class spTextureArchive;

class qkScreen : public qkSerialSupport
{
public:
    static constexpr int c_version = 2;
    static const kswString s_type;

    using ItemFunction = bool (qkScreen::*)(qkItem* item, void* context);

    qkScreen() = default;
    // Deletes every item it made.
    virtual ~qkScreen();
    qkScreen(const qkScreen&) = delete;
    qkScreen& operator=(const qkScreen&) = delete;

    const kswString& GetName() const override;
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override { return addVersionNumberToString(s, c_version); }
    dkObject* GetDkObject() const override { return m_dkObject; }
    // Default focus and speeds from "m_DefaultFocus", "m_TransInSpeed" and "m_TransOutSpeed".
    void MarrowToQuokka() override;
    bool serialiseCheck(kswString& s) override { return serialiseCheckTest(s, c_version); }
    // Default focus, move-in and move-out speeds, then the item blocks to the block's end. Reading
    // makes each item through the system's item factory; a block whose name is held already is
    // skipped; an unknown type is fatal.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    virtual void ExecTransition_MoveIn() {}
    virtual void ExecTransition_Active() {}
    virtual void ExecTransition_MoveOut() {}
    virtual void ExecTransition_Inactive() {}
    // The state the screen and its items are in together: a screen whose own timer has ended still
    // moves while an item moves, and counts as Active only while an item is Active.
    virtual qkTransition GetTransitionMode();
    virtual void LoadResources();
    virtual void UnloadResources();
    // Runs the move-in or move-out timer, then updates every item that is not Inactive.
    virtual void Update(float dt);
    // Renders every visible item that is not Inactive, in data order.
    virtual void Render();
    // The command for the system, or null; focus moves are done here.
    virtual const char* ProcessInput(qkInput input, qkPlayer player);
    virtual qkState GetState();
    virtual void RestoreState(const qkState& state);
    virtual void SetDkobject(dkObject* object) { m_dkObject = object; }

    qkItem* GetItem(const kswString& name) const;
    qkItem* GetItem(const char* name) const;
    // Appends the item; a name held already keeps its earlier item in the map.
    void AddItem(const kswString& name, qkItem* item);
    void SetFocusedItem(const kswString& name);
    void SetFocusedItem(const char* name);
    void SetFocusedItemDefault() { SetFocusedItem(m_defaultFocus); }
    const kswString& GetDefaultFocusedItemName() const { return m_defaultFocus; }
    qkItem* GetFocusedItem() const { return m_focused; }
    void Initialise(qkSystem* parent, const kswString* name);

    // Walks the cycle forwards to the target; items follow; a speed of 0 makes its phase instant.
    void SetTransition(qkTransition target);
    qkTransition GetTransitionState() const { return m_transition; }
    float GetTransitionFraction() const { return m_fraction; }
    void SetTransitionDirty() { m_dirty = true; }
    // Seconds of each phase; 0 for an instant one.
    float GetMoveInLength() const { return m_moveInSpeed != 0.0f ? 1.0f / m_moveInSpeed : 0.0f; }
    float GetMoveOutLength() const { return m_moveOutSpeed != 0.0f ? 1.0f / m_moveOutSpeed : 0.0f; }
    void SetSpeeds(float moveIn, float moveOut)
    {
        m_moveInSpeed = moveIn;
        m_moveOutSpeed = moveOut;
    }
    void SetDefaultFocus(const kswString& name) { m_defaultFocus = name; }

    qkSystem* GetParentSystem() const { return m_parent; }
    spRenderDeviceBase* GetDevice() const;
    static spTextureArchive* GetTextureArchive();

    // From the named item past disabled items, following their answers to the input: the first
    // enabled item's name, or null for an unknown name, a command, a way back to the start or a loop.
    const char* FindNextValidNavigation(qkInput input, qkPlayer player, const char* name);
    // Calls the function on each item in data order; false when one returned false or none is held.
    bool ForEachItem(ItemFunction function, void* context);
    int GetItemCount() const { return static_cast<int>(m_order.size()); }

    static bool IsCommand_ChangeScreen_Wait(const char* command) { return command[0] == '%'; }
    static bool IsCommand_ChangeScreen_NWait(const char* command) { return command[0] == '$'; }
    static bool IsCommand_ChangeScreen(const char* command)
    {
        return IsCommand_ChangeScreen_Wait(command) || IsCommand_ChangeScreen_NWait(command);
    }
    static bool IsCommand_Special(const char* command) { return command[0] == '@'; }
    static bool IsCommand_Push(const char* command);
    static bool IsCommand_Pop(const char* command);
    static bool IsCommand_Exit(const char* command);
    static const char* Cmd_Push_GetScreen(const char* command) { return command + 6; }
    static const char* Cmd_ChangeScreen_GetScreenName(const char* command) { return command + 1; }

protected:
    // Moves the focus to the item; nothing for null or the focused item.
    void Focus(qkItem* item);

private:
    using ItemMap = std::map<kswString, qkItem*>;

    dkObject* m_dkObject = nullptr;
    qkSystem* m_parent = nullptr;
    const kswString* m_name = nullptr;
    ItemMap m_items;
    std::deque<qkItem*> m_order;
    qkItem* m_focused = nullptr;
    kswString m_defaultFocus;
    float m_moveInSpeed = 0.0f;
    float m_moveOutSpeed = 0.0f;
    float m_fraction = 0.0f;
    qkTransition m_transition = qkTransition_Inactive;
    bool m_dirty = true;
};
