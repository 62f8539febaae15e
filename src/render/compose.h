// Frame composition: draws and shows one 3-D frame. Owns the dissolve request and the frame-rate
// counter.
#pragma once

#include <cstdint>

// Palette index of every floor.
constexpr uint8_t FLOORCOLOUR = 0x19;
// Ceiling colour by episode * 10 + level within the episode.
extern const uint8_t ceilingcolours[60];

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

void FillFloorCeiling();
void RenderFrame();
// Counts one shown frame into the frame-rate counter (RenderFrame does it while fpsshown).
void CountFpsFrame();
