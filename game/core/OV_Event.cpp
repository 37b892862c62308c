/*
 * Runs a fixed board of named events: each slot holds a name and heads a linked list of wait nodes
 * drawn from one shared free list. WaitEvent moves a node from the free list to the front of a
 * slot's list, UnwaitEvent moves it back, and TriggerEvent copies a slot's list to the stack and
 * calls the copy. The overloads for handlers and callbacks share templates that tell the two apart
 * through Matches and Fill. Names stay registered until Shutdown, so a slot index holds for the
 * whole run.
 */
#include "game/core/OV_Event.h"

#include "support/KSW_Fatal.h"

#include <cstring>

const char* const ovEvent::CutSceneStartEvent = "CutSceneStartEvent";
const char* const ovEvent::CutSceneOverFreeEvent = "CutSceneOverFreeEvent";
const char* const ovEvent::CutSceneOverRestartGame = "CutSceneOverRestartGame";

// Startup registers these in order on an empty board, which is what puts them in slots 0, 1 and 2.
const char* GlobalEventsTable[ovEvent::c_globalEventCount] = {
    ovEvent::CutSceneStartEvent,
    ovEvent::CutSceneOverFreeEvent,
    ovEvent::CutSceneOverRestartGame,
};

ovEvent* ovEvent::s_instance = nullptr;
ovEvent::Data* ovEvent::s_data = nullptr;

namespace
{

// Exactly one of handler and callback is set in a node in use.
struct WaitNode
{
    ovEventHandler* handler;
    ovEventCallBackBase* callback;
    // Links the node into one slot's waiting list or into the free list, never both.
    WaitNode* next;
};

struct Slot
{
    char name[ovEvent::c_nameBytes]; // empty: free
    WaitNode* waiting;
};

// A handler node has a null callback and the reverse, so a non-null subscriber cannot match a node
// of the other kind.
bool Matches(const WaitNode& node, ovEventHandler* handler)
{
    return node.handler == handler;
}

bool Matches(const WaitNode& node, ovEventCallBackBase* callback)
{
    return node.callback == callback;
}

void Fill(WaitNode& node, ovEventHandler* handler)
{
    node.handler = handler;
    node.callback = nullptr;
}

void Fill(WaitNode& node, ovEventCallBackBase* callback)
{
    node.handler = nullptr;
    node.callback = callback;
}

} // namespace

struct ovEvent::Data
{
    Slot slots[c_maxEvents];
    WaitNode nodes[c_maxWaitNodes];
    WaitNode* freeList;
};

void ovEventCallBack_AlreadyInitialised()
{
    KSW_FATAL("ovEventCallBack::Initialise():  Already initialised");
}

void ovEvent::Startup()
{
    if (s_instance != nullptr)
        return;
    s_instance = new ovEvent;
    s_data = new Data;
    // new Data leaves the arrays unset, so the names must be emptied before Register searches them
    // below.
    for (Slot& slot : s_data->slots)
    {
        slot.name[0] = '\0';
        slot.waiting = nullptr;
    }
    for (int i = 0; i < c_maxWaitNodes; ++i)
    {
        WaitNode& node = s_data->nodes[i];
        node.handler = nullptr;
        node.callback = nullptr;
        node.next = i + 1 < c_maxWaitNodes ? &s_data->nodes[i + 1] : nullptr;
    }
    s_data->freeList = &s_data->nodes[0];
    for (const char* name : GlobalEventsTable)
        Register(*s_data, name);
}

void ovEvent::Shutdown()
{
    if (s_instance == nullptr)
        return;
    // After this a wait, unwait or trigger is fatal in Board until the next Startup, so owners
    // have to withdraw their waits before the board goes.
    delete s_data;
    s_data = nullptr;
    delete s_instance;
    s_instance = nullptr;
}

ovEvent::Data& ovEvent::Board(const char* operation)
{
    if (s_data == nullptr)
        KSW_FATAL("ovEvent::%s() -- event system not started", operation);
    return *s_data;
}

int ovEvent::FindEvent(const char* name)
{
    const Data& data = Board("FindEvent");
    // Free slots hold the empty name, so without this test an empty name would match the first
    // free slot.
    if (name == nullptr || name[0] == '\0')
        return -1;
    for (int i = 0; i < c_maxEvents; ++i)
        if (std::strcmp(data.slots[i].name, name) == 0)
            return i;
    return -1;
}

const char* ovEvent::GetEventName(int slot)
{
    // The slot is not range-checked: it must be 0 to 199, so callers have to catch a -1 from
    // FindEvent first.
    return Board("GetEventName").slots[slot].name;
}

int ovEvent::FreeEventCount()
{
    const Data& data = Board("FreeEventCount");
    int count = 0;
    for (const Slot& slot : data.slots)
        count += slot.name[0] == '\0' ? 1 : 0;
    return count;
}

int ovEvent::FreeWaitCount()
{
    const Data& data = Board("FreeWaitCount");
    int count = 0;
    for (const WaitNode* node = data.freeList; node != nullptr; node = node->next)
        ++count;
    return count;
}

// The slot of the name, registering it in the lowest free slot when new; -1 for the empty name.
int ovEvent::Register(Data& data, const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    int found = FindEvent(name);
    if (found >= 0)
        return found;
    // strlen leaves out the NUL: 31 characters fill all 32 bytes, 32 characters are fatal.
    if (std::strlen(name) >= static_cast<size_t>(c_nameBytes))
        KSW_FATAL("[ovEvent::RegisterEvent] event name %s is longer than %d characters.\n", name,
                  c_nameBytes - 1);
    for (int i = 0; i < c_maxEvents; ++i)
    {
        Slot& slot = data.slots[i];
        if (slot.name[0] != '\0')
            continue;
        std::memcpy(slot.name, name, std::strlen(name) + 1);
        return i;
    }
    KSW_FATAL("[ovEvent::RegisterEvent] no free events slots remain for new event %s.\n", name);
}

void ovEvent::RegisterEvent(const char* name)
{
    Register(Board("RegisterEvent"), name);
}

template <typename Subscriber>
void ovEvent::Wait(const char* name, Subscriber* subscriber)
{
    // Existing waits are not looked for: a subscriber that waits twice on a name takes two nodes
    // and is called twice per trigger. Withdrawing by name then takes two calls.
    Data& data = Board("WaitEvent");
    int slot = Register(data, name);
    if (slot < 0)
        return;
    WaitNode* node = data.freeList;
    if (node == nullptr)
        KSW_FATAL("[ovEvent::WaitEvent] no free wait nodes remain for event %s.\n", name);
    // The free list must move on before node->next is reused for the slot's list.
    data.freeList = node->next;
    Fill(*node, subscriber);
    node->next = data.slots[slot].waiting;
    data.slots[slot].waiting = node;
}

void ovEvent::WaitEvent(const char* name, ovEventCallBackBase* callback)
{
    Wait(name, callback);
}

void ovEvent::WaitEvent(const char* name, ovEventHandler* handler)
{
    Wait(name, handler);
}

template <typename Subscriber>
void ovEvent::Unwait(const char* name, Subscriber* subscriber)
{
    Data& data = Board("UnwaitEvent");
    int slot = FindEvent(name);
    if (slot < 0)
        return;
    // link addresses the pointer that leads to the node, so the head and later nodes are unlinked
    // the same way.
    for (WaitNode** link = &data.slots[slot].waiting; *link != nullptr; link = &(*link)->next)
    {
        WaitNode* node = *link;
        if (!Matches(*node, subscriber))
            continue;
        *link = node->next;
        node->handler = nullptr;
        node->callback = nullptr;
        node->next = data.freeList;
        data.freeList = node;
        // The walk must end here, since node->next now leads into the free list.
        return;
    }
}

void ovEvent::UnwaitEvent(const char* name, ovEventCallBackBase* callback)
{
    Unwait(name, callback);
}

void ovEvent::UnwaitEvent(const char* name, ovEventHandler* handler)
{
    Unwait(name, handler);
}

template <typename Subscriber>
void ovEvent::UnwaitAll(Subscriber* subscriber)
{
    Data& data = Board("UnwaitEvent");
    for (Slot& slot : data.slots)
    {
        WaitNode** link = &slot.waiting;
        // link advances only past nodes that are kept. After a removal *link already leads to the
        // following node, so two adjacent waits of one subscriber are both found.
        while (*link != nullptr)
        {
            WaitNode* node = *link;
            if (!Matches(*node, subscriber))
            {
                link = &node->next;
                continue;
            }
            *link = node->next;
            node->handler = nullptr;
            node->callback = nullptr;
            node->next = data.freeList;
            data.freeList = node;
        }
    }
}

void ovEvent::UnwaitEvent(ovEventCallBackBase* callback)
{
    UnwaitAll(callback);
}

void ovEvent::UnwaitEvent(ovEventHandler* handler)
{
    UnwaitAll(handler);
}

void ovEvent::TriggerEvent(const char* name, void* data)
{
    Data& board = Board("TriggerEvent");
    int slot = FindEvent(name);
    if (slot < 0)
        return;
    // The waiters are copied first, so a callback may wait, unwait and trigger freely: the set
    // called is the list as it stood now.
    struct Entry
    {
        ovEventHandler* handler;
        ovEventCallBackBase* callback;
    };
    Entry entries[c_maxTriggerWaiters];
    int count = 0;
    for (const WaitNode* node = board.slots[slot].waiting; node != nullptr; node = node->next)
    {
        // Tested before the write, so a 65th waiter is fatal before anyone has been called.
        if (count == c_maxTriggerWaiters)
            KSW_FATAL("[ovEventSystem - ovTempWaitNodeArray] ovTempWaitNodeArray array (max size = %d) has "
                      "overrun.",
                      c_maxTriggerWaiters);
        entries[count++] = {node->handler, node->handler != nullptr ? nullptr : node->callback};
    }
    // Reads only the copy. A waiter withdrawn by an earlier callback is still called, so it has to
    // stay alive until the trigger ends. If A waited before B, B is called first.
    for (int i = 0; i < count; ++i)
    {
        if (entries[i].handler != nullptr)
            entries[i].handler->CallBack(name, data);
        else
            entries[i].callback->CallBack(name, data);
    }
}
