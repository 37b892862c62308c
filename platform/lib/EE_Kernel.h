#pragma once
// The parts of the EE kernel the program calls: interrupt handlers by cause, caches, exit.

#include <cstdint>

// Interrupt causes of the interrupt controller used by the program.
enum : int
{
    INTC_GS = 0,
    INTC_VBLANK_S = 2,
    INTC_VBLANK_E = 3,
    INTC_VIF1 = 5,
    INTC_TIM0 = 9,
};

// Handler with the cause, the argument given at registration and the interrupted program address.
// A non-zero result stops the handlers registered after it.
using IntcHandler2 = int (*)(int cause, void* arg, void* addr);
using IntcHandler = int (*)(int cause);

// Registers a handler for the cause; next = 0 puts it first, otherwise last. Returns its id (> 0) or -1.
int AddIntcHandler2(int cause, IntcHandler2 handler, int next, void* arg);
int AddIntcHandler(int cause, IntcHandler handler, int next);

// Removes a handler; returns its id, or -1 when no such handler exists.
int RemoveIntcHandler(int cause, int id);

// Allows and blocks delivery of the cause. Return 1 when the state changed, 0 otherwise.
int EnableIntc(int cause);
int DisableIntc(int cause);

// Writes back and invalidates the caches (nothing to do on the host).
void FlushCache(int mode);
void iFlushCache(int mode);

// Disables and enables all interrupts (the host has one thread of interrupt delivery).
int DI();
int EI();

// Resets vector unit 0.
void sceVpu0Reset();

namespace host
{

// Runs the handlers of the cause when it is enabled; addr stands for the interrupted program address.
void RaiseInterrupt(int cause, uintptr_t addr);

// True when handlers of the cause are enabled.
bool IsInterruptEnabled(int cause);

// Removes every handler and disables every cause (tests).
void ResetInterrupts();

} // namespace host
