// Whether an audio device can be opened: the tests of the sound manager's mixer and audio thread
// need one (SDL's dummy device, which the test programs choose), and skip, saying why, only where
// not even that one opens.
#pragma once

#include <string>

// Opens and closes SDL's audio output once; the audio subsystem is already started. On failure
// `why` holds SDL's reason and the driver asked for.
bool AudioDeviceOpens(std::string &why);
