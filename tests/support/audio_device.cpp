/*
 * Probes SDL's audio output by opening it with a callback that writes only silence, then closes it
 * again at once, so that the sound manager can open the device itself afterwards.
 */
#include "support/audio_device.h"

#include <SDL.h>

#include <cstdlib>

bool AudioDeviceOpens(std::string &why)
{
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = [](void *, Uint8 *stream, int length) { SDL_memset(stream, 0, length); };
    if (SDL_OpenAudio(&wanted, nullptr) == 0) {
        SDL_CloseAudio();
        return true;
    }
    const char *driver = getenv("SDL_AUDIODRIVER");
    why = std::string("no audio device opens on the driver \"") + (driver ? driver : "") + "\": " + SDL_GetError();
    return false;
}
