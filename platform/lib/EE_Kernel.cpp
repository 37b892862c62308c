/*
 * Keeps a table of interrupt handlers by cause and runs them, in list order, when
 * host::RaiseInterrupt is called. Registering and enabling are separate steps: handlers run only
 * while their cause is enabled and no DI is outstanding. An interrupt raised at another time is
 * dropped, not kept for later.
 */
#include "platform/lib/EE_Kernel.h"

#include "platform/hw/gs/GS_Hardware.h"

namespace
{

constexpr int c_causes = 16;
constexpr int c_handlersPerCause = 8;

struct HandlerSlot
{
    int id = 0;
    IntcHandler2 handler2 = nullptr;
    IntcHandler handler = nullptr;
    void* arg = nullptr;
};

struct Controller
{
    HandlerSlot slots[c_causes][c_handlersPerCause];
    int counts[c_causes] = {};
    bool enabled[c_causes] = {};
    int nextId = 1;
    int disableDepth = 0;
};

Controller s_intc;

bool ValidCause(int cause)
{
    return cause >= 0 && cause < c_causes;
}

// Returns -1 for a bad cause or a full list. Ids start at 1 and are shared by all causes, so an id
// is never mistaken for the -1 of a failure.
int Add(int cause, HandlerSlot slot, int next)
{
    if (!ValidCause(cause) || s_intc.counts[cause] == c_handlersPerCause)
        return -1;
    slot.id = s_intc.nextId++;
    HandlerSlot* list = s_intc.slots[cause];
    int& count = s_intc.counts[cause];
    if (next == 0)
    {
        // Runs from the end down, so that each entry is copied before its slot is overwritten.
        for (int i = count; i > 0; --i)
            list[i] = list[i - 1];
        list[0] = slot;
    }
    else
    {
        list[count] = slot;
    }
    ++count;
    return slot.id;
}

} // namespace

int AddIntcHandler2(int cause, IntcHandler2 handler, int next, void* arg)
{
    HandlerSlot slot;
    slot.handler2 = handler;
    slot.arg = arg;
    return Add(cause, slot, next);
}

int AddIntcHandler(int cause, IntcHandler handler, int next)
{
    HandlerSlot slot;
    slot.handler = handler;
    return Add(cause, slot, next);
}

int RemoveIntcHandler(int cause, int id)
{
    if (!ValidCause(cause))
        return -1;
    HandlerSlot* list = s_intc.slots[cause];
    int& count = s_intc.counts[cause];
    for (int i = 0; i < count; ++i)
    {
        if (list[i].id != id)
            continue;
        // Closes the gap instead of swapping in the last entry, because list order is call order.
        for (int j = i; j + 1 < count; ++j)
            list[j] = list[j + 1];
        list[--count] = HandlerSlot{};
        return id;
    }
    return -1;
}

int EnableIntc(int cause)
{
    // The vertical-blank source is a clock device of the graphics hardware: make sure it runs.
    if (cause == INTC_VBLANK_S || cause == INTC_VBLANK_E)
        gsHardware::Install();
    if (!ValidCause(cause) || s_intc.enabled[cause])
        return 0;
    s_intc.enabled[cause] = true;
    return 1;
}

int DisableIntc(int cause)
{
    if (!ValidCause(cause) || !s_intc.enabled[cause])
        return 0;
    s_intc.enabled[cause] = false;
    return 1;
}

void FlushCache(int) {}

void iFlushCache(int) {}

int DI()
{
    // Calls nest: after two DI, delivery resumes only at the second EI. Only the outermost DI
    // returns 1.
    return s_intc.disableDepth++ == 0 ? 1 : 0;
}

int EI()
{
    if (s_intc.disableDepth > 0)
        --s_intc.disableDepth;
    return 1;
}

void sceVpu0Reset() {}

namespace host
{

void RaiseInterrupt(int cause, uintptr_t addr)
{
    if (!IsInterruptEnabled(cause) || s_intc.disableDepth > 0)
        return;
    // Copy first: a handler may remove itself.
    HandlerSlot list[c_handlersPerCause];
    // The count is fixed here too: a handler added during the run waits for the next interrupt,
    // and one removed by an earlier handler still runs this time.
    int count = s_intc.counts[cause];
    for (int i = 0; i < count; ++i)
        list[i] = s_intc.slots[cause][i];
    for (int i = 0; i < count; ++i)
    {
        int result = list[i].handler2 != nullptr
                         ? list[i].handler2(cause, list[i].arg, reinterpret_cast<void*>(addr))
                         : list[i].handler(cause);
        if (result != 0)
            break;
    }
}

bool IsInterruptEnabled(int cause)
{
    return ValidCause(cause) && s_intc.enabled[cause];
}

void ResetInterrupts()
{
    // Also clears the DI depth and restarts ids at 1, so ids held from before may match new
    // handlers.
    s_intc = Controller{};
}

} // namespace host
