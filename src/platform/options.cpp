// The option and data-set variables with the values they hold when no option and no data set
// says otherwise.
#include "platform/options.h"

bool runFullScreen = true;
bool forceGrabMouse;
uint32_t screenWidth = 640;
uint32_t screenHeight = 400;
int32_t screenDepth = -1;
bool flipBuffered = true;
int32_t joystickIndex;
int32_t joystickHat = -1;
int32_t sampleRate = 44100;
int32_t audioBufferSize = DefaultAudioBuffer(44100);
bool ignoreNumChunks;
bool debugMode;
int32_t extraVbls;
int32_t widescreen;
char configDir[256];

char dataExt[4];
int32_t missingEpisodes;
char configFileName[16] = "config.";
char saveFileName[16] = "savegam?.";
char demoFileName[16] = "DEMO?.";
int32_t episodeavailable[6] = {1};
