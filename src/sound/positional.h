// Positional sound: digitized effects panned and attenuated by where their source lies relative
// to the player's eye, re-panned every frame while they play. It owns the attenuation pair for the
// next effect and the source point of every mixer channel.
#pragma once

#include <cstdint>

struct channelsource {
    int32_t valid;   // set while the channel plays a positioned sound
    int32_t x, y;    // 16.16 map point
};

extern int leftattn, rightattn;   // picked up and reset by the next SD_PlaySound

// The attenuation pair (0 full … 15) for a 16.16 map point seen from the current eye.
void SD_LocateSound(int32_t x, int32_t y, int *left, int *right);
void SD_PlaySoundAt(int effect, int32_t x, int32_t y);
void SD_PlaySoundAtTile(int effect, int tilex, int tiley);
// Re-pans every channel that plays a positioned sound; once per frame.
void SD_UpdatePanning();
// The mixer's channel-finished callback (audio thread, or the main thread inside a mixer call).
void SD_ChannelDone(int channel);
// A copy of a channel's record, taken under the audio lock.
channelsource SD_ChannelSource(int channel);
