// The command line and the data set: the option parser with its help text, and the detection of
// the data set in the working directory with the file names that follow from it. The variables
// the modules below the frame read are in platform/options.h; those only the frame reads are here.
#pragma once

#include <cstdint>

#include "platform/options.h"

extern int32_t startLevel;
extern int32_t startDifficulty;
extern bool skipIntro;
extern int32_t missionNumber;
// --widescreen was given: it turns the setting on whatever the settings file says.
extern bool widescreenAsked;
// --res or --resf was given: the screen keeps that size.
extern bool screenSizeGiven;

// Sizes beyond this are refused by the options: larger surfaces are not worth trying to allocate.
inline constexpr uint32_t MAX_SCREEN_SIZE = 16384;

// Why a widescreen may not be width x height, or null when it may: from 320 x 200 to the size
// limit, and from 4:3 to 32:9 wide.
const char *WidescreenSizeProblem(uint32_t width, uint32_t height);

// Reads the options from argv[1] on; on a bad option or --help prints the help text and ends the
// process with status 1.
void ParseOptions(int argc, char **argv);
// Creates configDir if needed and picks the data set in the working directory.
void DetectDataSet();
