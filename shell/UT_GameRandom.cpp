/*
 * Hands out draws from the shRandom singleton through a plain function, so shRandom must be
 * created before the first draw.
 */
#include "shell/UT_GameRandom.h"

#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

uint32_t utGameRandomDraw()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("utGameRandomDraw -- no shRandom exists");
    // (state x 65536) / 65536: the state itself.
    return random->GetIntegerBelow(shRandom::s_maxPlusOne);
}
