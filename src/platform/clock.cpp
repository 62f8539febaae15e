/*
 * Keeps a mode switch and a virtual counter; TicClock reads through PF_GetTicks, so it follows
 * whichever clock is active.
 */
#include "platform/clock.h"

#include <SDL.h>

static bool virtualMode;
static uint32_t virtualNow;

uint32_t PF_GetTicks()
{
    return virtualMode ? virtualNow : SDL_GetTicks();
}

void PF_Delay(uint32_t ms)
{
    if (virtualMode)
        virtualNow += ms;
    else
        SDL_Delay(ms);
}

uint32_t TicClock()
{
    return PF_GetTicks() * 7u / 100u;
}

int64_t TicStartMs(uint32_t tic)
{
    // Adding 6 rounds the division up: tic 1 gives 106 / 7 = 15 ms, and 14 ms is still tic 0.
    return (static_cast<int64_t>(tic) * 100 + 6) / 7;
}

void PF_UseVirtualTime(uint32_t startMs)
{
    virtualMode = true;
    virtualNow = startMs;
}

void PF_UseRealTime()
{
    virtualMode = false;
}

bool PF_IsVirtualTime()
{
    return virtualMode;
}

void PF_AdvanceVirtualTime(uint32_t ms)
{
    if (virtualMode)
        virtualNow += ms;
}
