#pragma once
// Named game events: objects wait on a name, anyone triggers the name with an untyped data pointer,
// and every waiter of that name is called at once on the caller's stack, newest wait first. Nothing
// is queued or remembered between triggers; a trigger of a name nobody registered is lost. The board
// lives for one in-game run; all its storage is one block made at Startup (200 names, 300 waits), so
// nothing is allocated while it runs. Main thread only.

// A plain subscriber: concrete handlers derive and add their own fields. Destroying one does not
// withdraw its waits; its owner must (UnwaitEvent) before it goes.
class ovEventHandler
{
public:
    virtual ~ovEventHandler() = default;
    // Called by a trigger of an event it waits on, with the caller's name and data.
    virtual void CallBack(const char* eventName, void* data) = 0;
};

// The base of ovEventCallBack<T>; destroying one does not withdraw its waits either.
class ovEventCallBackBase
{
public:
    virtual ~ovEventCallBackBase() = default;
    virtual void CallBack(const char* eventName, void* data) = 0;
};

class ovEvent
{
public:
    static constexpr int c_maxEvents = 200;
    static constexpr int c_maxWaitNodes = 300;
    // Most waiters one trigger can call.
    static constexpr int c_maxTriggerWaiters = 64;
    // Name field bytes, the NUL included.
    static constexpr int c_nameBytes = 32;
    static constexpr int c_globalEventCount = 3;

    // The names the board registers itself, in slots 0, 1 and 2.
    static const char* const CutSceneStartEvent;
    static const char* const CutSceneOverFreeEvent;
    static const char* const CutSceneOverRestartGame;

    // Builds the board with the three global events; a second call while started does nothing.
    static void Startup();
    // Drops every name and wait at once (waiters are not told); nothing when not started.
    static void Shutdown();
    static bool IsStarted() { return s_instance != nullptr; }

    // Makes the name known in the lowest free slot. Empty and known names do nothing. Fatal when no
    // slot is free, or when the name does not fit a slot (31 characters at most).
    static void RegisterEvent(const char* name);
    // Subscribes at the front of the name's list, registering the name first when it is new. An
    // empty name does nothing. Fatal as RegisterEvent, and when all 300 waits are in use.
    static void WaitEvent(const char* name, ovEventCallBackBase* callback);
    static void WaitEvent(const char* name, ovEventHandler* handler);
    // Withdraws the first wait of the subscriber on the name; nothing when there is none.
    static void UnwaitEvent(const char* name, ovEventCallBackBase* callback);
    static void UnwaitEvent(const char* name, ovEventHandler* handler);
    // Withdraws every wait of the subscriber on every name.
    static void UnwaitEvent(ovEventCallBackBase* callback);
    static void UnwaitEvent(ovEventHandler* handler);
    // Calls every waiter of the name, as the list stood when the trigger began. An unknown name calls
    // nobody and stays unknown. Fatal when more than 64 wait on the name.
    static void TriggerEvent(const char* name, void* data);

    // The slot holding the name, or -1.
    static int FindEvent(const char* name);
    // The name in the slot, empty for a free slot.
    static const char* GetEventName(int slot);
    // Slots not yet holding a name.
    static int FreeEventCount();
    // Wait nodes not in use.
    static int FreeWaitCount();

private:
    struct Data;

    ovEvent() = default;
    static Data& Board(const char* operation);
    static int Register(Data& data, const char* name);
    template <typename Subscriber>
    static void Wait(const char* name, Subscriber* subscriber);
    template <typename Subscriber>
    static void Unwait(const char* name, Subscriber* subscriber);
    template <typename Subscriber>
    static void UnwaitAll(Subscriber* subscriber);

    static ovEvent* s_instance;
    static Data* s_data;
};

// The three global event names, in slot order.
extern const char* GlobalEventsTable[ovEvent::c_globalEventCount];

// Binds one member function of an object to one event name.
template <class T>
class ovEventCallBack : public ovEventCallBackBase
{
public:
    using Member = void (T::*)(const char* eventName, void* data);

    ovEventCallBack() = default;
    ovEventCallBack(const ovEventCallBack&) = delete;
    ovEventCallBack& operator=(const ovEventCallBack&) = delete;

    // Stores the binding and waits on the name. Fatal when already initialised.
    void Initialise(const char* name, T* object, Member member);
    // Clears the binding and withdraws every wait of this callback; nothing when not initialised.
    void UnInitialise();
    // Calls the member on the object when both are set.
    void CallBack(const char* eventName, void* data) override
    {
        if (m_object != nullptr && m_member != nullptr)
            (m_object->*m_member)(eventName, data);
    }
    bool IsInitialised() const { return m_initialised; }

private:
    bool m_initialised = false;
    T* m_object = nullptr;
    Member m_member = nullptr;
};

[[noreturn]] void ovEventCallBack_AlreadyInitialised();

template <class T>
void ovEventCallBack<T>::Initialise(const char* name, T* object, Member member)
{
    if (m_initialised)
        ovEventCallBack_AlreadyInitialised();
    m_object = object;
    m_member = member;
    ovEvent::WaitEvent(name, this);
    m_initialised = true;
}

template <class T>
void ovEventCallBack<T>::UnInitialise()
{
    if (!m_initialised)
        return;
    m_object = nullptr;
    m_member = nullptr;
    m_initialised = false;
    ovEvent::UnwaitEvent(this);
}
