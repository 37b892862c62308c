#pragma once
// Spinning waits of the threads that hand work to each other: a pause a turn, a yield every 64 turns (the
// thread waited for may be waiting for a processor), and an end once the wait has spun for its time or
// the program's thread sleeps.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <sched.h>

inline void hostSpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Set while the program's thread sleeps on the real clock until its next event (HOST_Clock.cpp). It hands
// no work over then, so the threads waiting for it sleep at once instead of spinning out their time.
inline std::atomic<bool> g_hostProgramAsleep{false};

// One turn of a spinning wait begun at start: true once it has spun for limit, or the program's thread
// sleeps.
inline bool hostSpinTurn(uint32_t spin, std::chrono::steady_clock::time_point start,
                         std::chrono::microseconds limit)
{
    hostSpinPause();
    if ((spin & 63) != 63)
        return false;
    if (g_hostProgramAsleep.load(std::memory_order_relaxed) ||
        std::chrono::steady_clock::now() - start >= limit)
        return true;
    sched_yield();
    return false;
}
