// Frame composition and the tic clock: draws and shows one 3-D frame, and hands the simulation
// its time step. Owns frametics, lasttic, the dissolve request and the frame-rate counter.
#pragma once

#include <cstdint>

// Palette index of every floor.
constexpr uint8_t FLOORCOLOUR = 0x19;
// Ceiling colour by episode * 10 + level within the episode.
extern const uint8_t ceilingcolours[60];

// Tics of the last measured pass, 1..10.
extern int32_t frametics;
// The tic count up to which time has been handed out.
extern int32_t lasttic;
// Reveal the next frame with the pixel dissolve; cleared when used.
extern bool dissolvenext;
extern bool fpsshown;
// Called after every frame RenderFrame has shown (presented or dissolved), when set; the timedemo
// times and digests frames through it.
extern void (*frameShownHook)();

// Frames counted in the current half second, the tics they took, and the last rate shown.
struct fpscounter {
    int32_t frames;
    int32_t tics;
    int32_t result;
};
extern fpscounter fpscount;

// The current time in tics of 1/70 second.
uint32_t TicClock();
// The first millisecond of the clock at which TicClock gives `tic`.
int64_t TicStartMs(uint32_t tic);

void MeasureTics();
void FillFloorCeiling();
void RenderFrame();
// Counts one shown frame into the frame-rate counter (RenderFrame does it while fpsshown).
void CountFpsFrame();
