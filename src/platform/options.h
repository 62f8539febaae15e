// The options the program was started with and the data set it found, as far as the modules low
// in the tree (video, sound, input, resources) read them. The frame owns the variables: its option
// parser and data-set detection set them before start-up. Video may adjust the depth and the
// buffering to what the display grants.
#pragma once

#include <cstdint>

// Options.
extern bool runFullScreen;
extern bool forceGrabMouse;
extern uint32_t screenWidth;
extern uint32_t screenHeight;
extern int32_t screenDepth;
extern bool flipBuffered;
extern int32_t joystickIndex;
extern int32_t joystickHat;
extern int32_t sampleRate;
extern int32_t audioBufferSize;
extern bool ignoreNumChunks;

// The data set.
extern char dataExt[4];
extern int32_t missingEpisodes;
