#pragma once
// The game's random sequence handed down to the support library's noise and random vectors, which
// sit below the shell: pass utGameRandomDraw where they take a utRandomDraw.

#include <cstdint>

// The next raw state (0 to 65535) of shRandom's generator; fatal when no shRandom exists.
uint32_t utGameRandomDraw();
