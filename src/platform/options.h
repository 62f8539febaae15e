// The options the program was started with and the data set it found, as far as the modules below
// the frame read them. They are defined here with their defaults so that every module and test
// links them without the frame; the frame's option parser and data-set detection set them before
// start-up, the configuration and the debug keys change some later, and video may adjust the depth
// and the buffering to what the display grants.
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
extern bool debugMode;
// 8 ms steps each frame waits more.
extern int32_t extraVbls;
// Where the configuration file and the saved games go; empty for the working directory.
extern char configDir[256];
// 1: the picture takes the whole width of a screen wider than 4:3 (--widescreen, or the settings
// file).
extern int32_t widescreen;

// The data set.
extern char dataExt[4];
extern int32_t missingEpisodes;
extern char configFileName[16];
extern char saveFileName[16];  // '?' at index 7 is the slot digit
extern char demoFileName[16];  // '?' at index 4 is the demo digit
// Episodes 1-6 that may be chosen (1 = selectable); the episode menu shows the same states.
extern int32_t episodeavailable[6];

// The audio buffer for a sample rate: 2048 / (44100 / rate) bytes, so 2048 at 44100 Hz and 1024
// at 22050 Hz. Rates above 44100 (where the division would be by zero) keep 2048.
constexpr int32_t DefaultAudioBuffer(int32_t rate)
{
    int32_t divisor = rate > 0 ? 44100 / rate : 1;
    return 2048 / (divisor > 0 ? divisor : 1);
}
