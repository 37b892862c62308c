#pragma once
// Spinning waits of the threads that hand work to each other: a pause a turn, a yield every 64 turns (the
// thread waited for may be waiting for a processor), and an end once the wait has spun for its time.

#include <chrono>
#include <cstdint>
#include <sched.h>

inline void hostSpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// One turn of a spinning wait begun at start: true once it has spun for limit.
inline bool hostSpinTurn(uint32_t spin, std::chrono::steady_clock::time_point start,
                         std::chrono::microseconds limit)
{
    hostSpinPause();
    if ((spin & 63) != 63)
        return false;
    if (std::chrono::steady_clock::now() - start >= limit)
        return true;
    sched_yield();
    return false;
}
