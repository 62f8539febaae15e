// The platform clock: the one place the program asks for the time or sleeps.
//
// By default it answers from SDL's millisecond clock. In virtual mode (tests, benchmarks, the
// forge's demo recorder) time stands still until someone waits: PF_Delay advances the virtual
// clock at once, so a program that paces itself by waiting runs as fast as the machine allows and
// sees exactly the same sequence of clock values as it would in real time.
#pragma once

#include <cstdint>

uint32_t PF_GetTicks();
void PF_Delay(uint32_t ms);

// The current time in tics of 1/70 second.
uint32_t TicClock();
// The first millisecond of the clock at which TicClock gives `tic`.
int64_t TicStartMs(uint32_t tic);

// Switches to virtual time starting at `startMs`; PF_UseRealTime switches back.
void PF_UseVirtualTime(uint32_t startMs);
void PF_UseRealTime();
bool PF_IsVirtualTime();
// Moves the virtual clock forward without a wait (no effect in real time).
void PF_AdvanceVirtualTime(uint32_t ms);
