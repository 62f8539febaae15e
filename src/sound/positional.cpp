// Positional sound: the distance and side tables, locating a point against the eye, and the
// per-channel source records the mixer's channel-finished callback clears.
#include "sound/positional.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "sound/sound_manager.h"
#include "world/level.h"
#include "world/trig.h"

// SD_PlaySoundAt fills this pair just before SD_PlaySound, which zeroes it even when it starts
// nothing, so a plain SD_PlaySound after it plays at full volume on both sides.
int leftattn, rightattn;

namespace {

// Indexed by mixer channel from 0. The main thread fills a record and the channel-finished
// callback clears it, so access from the main thread goes through the audio lock.
channelsource channelsources[MIXCHANNELS];

// By forward distance 0 … 14 tiles (rows 8 on are all 8) and side offset −15 … 14 tiles (s > 0 to
// the right). 8 is half volume.
constexpr int NEARROWS = 8;
// The column is s + 15. A source one tile to the right in row 0 reads column 16: 6 here and 0 in
// righttable, so the right side is louder.
const uint8_t lefttable[NEARROWS][30] = {
    {8, 8, 8, 8, 8, 8, 8, 8, 5, 3, 1, 0, 0, 0, 0, 0, 6, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 0, 0, 0, 0, 0, 4, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 1, 0, 0, 0, 1, 4, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 5, 3, 2, 1, 0, 1, 2, 4, 5, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 5, 3, 3, 2, 2, 3, 4, 5, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 5, 4, 4, 4, 4, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 6, 5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};
const uint8_t righttable[NEARROWS][30] = {
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 7, 6, 0, 0, 0, 0, 0, 1, 3, 5, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 6, 4, 0, 0, 0, 0, 0, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 4, 1, 0, 0, 0, 1, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 5, 4, 2, 1, 0, 1, 2, 3, 5, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 5, 4, 3, 2, 2, 3, 3, 5, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 4, 4, 4, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 5, 5, 6, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};

} // namespace

// Turns the offset from the eye into forward distance d and side offset s. The shifts round down
// to whole tiles, so half a tile to the left gives s = −1. Neither result exceeds 8, which keeps
// the pair clear of the 15/15 that SD_SetPosition refuses.
void SD_LocateSound(int32_t x, int32_t y, int *left, int *right)
{
    int32_t dx = x - eyex;
    int32_t dy = y - eyey;
    int32_t d = (FixMul(dx, eyecos) - FixMul(dy, eyesin)) >> 16;
    int32_t s = (FixMul(dx, eyesin) + FixMul(dy, eyecos)) >> 16;
    // Keeps s + 15 within columns 0 to 29.
    if (s >= 15)
        s = 14;
    else if (s <= -15)
        s = -15;
    // A source behind the eye sounds like one as far in front; only its side still counts.
    if (d < 0)
        d = -d;
    if (d >= 15)
        d = 14;
    if (d >= NEARROWS) {
        *left = *right = 8;
        return;
    }
    *left = lefttable[d][s + 15];
    *right = righttable[d][s + 15];
}

void SD_PlaySoundAt(int effect, int32_t x, int32_t y)
{
    SD_LocateSound(x, y, &leftattn, &rightattn);
    // SD_PlaySound returns the channel plus one, or 0 when no digitized sound started; an AdLib
    // effect therefore gets no record.
    int r = static_cast<int8_t>(SD_PlaySound(effect));
    if (r <= 0 || r > MIXCHANNELS)
        return;
    // A sound that already ended has been reported finished; its record must not be set after.
    SDL_LockAudio();
    // The lock keeps the channel from finishing between this test and the write.
    if (Mix_Playing(r - 1))
        channelsources[r - 1] = {1, x, y};
    SDL_UnlockAudio();
}

void SD_PlaySoundAtTile(int effect, int tilex, int tiley)
{
    // Aims at the tile's centre: tile 3 becomes 229376, which is 3.5 in 16.16.
    SD_PlaySoundAt(effect, tilex * 65536 + 32768, tiley * 65536 + 32768);
}

void SD_UpdatePanning()
{
    for (int ch = 0; ch < MIXCHANNELS; ch++) {
        // Working on a copy leaves the lock free during SD_SetPosition, which can end the program.
        channelsource src = SD_ChannelSource(ch);
        if (!src.valid)
            continue;
        int left, right;
        SD_LocateSound(src.x, src.y, &left, &right);
        SD_SetPosition(ch, left, right);
    }
}

// Clears only valid, so x and y go stale and mean nothing without it.
void SD_ChannelDone(int channel)
{
    if (channel >= 0 && channel < MIXCHANNELS)
        channelsources[channel].valid = 0;
}

// The channel is not checked here; it must lie in 0 to MIXCHANNELS − 1.
channelsource SD_ChannelSource(int channel)
{
    SDL_LockAudio();
    channelsource src = channelsources[channel];
    SDL_UnlockAudio();
    return src;
}
