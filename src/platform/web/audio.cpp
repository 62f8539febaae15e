// Sound for the browser: an audio device the page pulls from, and the mixer the program plays
// through. The page asks for a buffer whenever its output runs short (pf_web_audio_fill) and the
// device runs the callback SDL_OpenAudio was given; the mixer's callback lets the music hook write
// the buffer first and then adds every playing channel, panned and clipped, as SDL_mixer does.
// Chunks are converted once, when loaded, to the device's format: signed 16-bit stereo at its rate.
#include "platform/web/web_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The device.
SDL_AudioSpec device;
// The page gets sound only while deviceOpen is set and devicePaused is not; in any other state
// pf_web_audio_fill hands out silence.
bool deviceOpen;
bool devicePaused = true;
// The most stereo frames one pull can deliver; the buffer holds two samples for each.
constexpr int MAXFRAMES = 8192;
int16_t deviceBuffer[MAXFRAMES * 2];

// The mixer.
struct mixchannel {
    Mix_Chunk *chunk;
    Uint32 position;  // bytes into chunk->abuf
    int loops;        // further passes after this one; -1 for ever
    int tag;
    Uint32 started;   // mixer start order, for the group's oldest
    // Gains from 0 to 255 for each side. They belong to the channel, not the sound, and stay for
    // the next sound played on it.
    Uint8 left, right;
    bool playing;
};
mixchannel channels[MIX_CHANNELS];
int reservedChannels;
Uint32 startCounter;
void (*musicHook)(void *, Uint8 *, int);
void *musicArg;
void (*channelDone)(int);
bool mixerOpen;

// Clears the channel before calling the hook, so the hook sees it as free and may start another
// sound on it.
void FinishChannel(int c)
{
    channels[c].playing = false;
    channels[c].chunk = nullptr;
    if (channelDone)
        channelDone(c);
}

// Adds one channel to `frames` stereo frames already in `out`. The loop goes round again when a
// chunk ends inside the buffer, so a repeat follows without a gap. If the finish hook starts a new
// sound on this channel, `ch` already refers to it and the rest of the buffer is filled from it.
void AddChannel(int c, int16_t *out, int frames)
{
    mixchannel &ch = channels[c];
    while (frames > 0 && ch.playing) {
        const Mix_Chunk *chunk = ch.chunk;
        const int16_t *in = reinterpret_cast<const int16_t *>(chunk->abuf + ch.position);
        // A stereo frame is 4 bytes. ChunkFromWav makes lengths in multiples of 4 and
        // Mix_PlayChannelTimed refuses empty chunks, so each pass moves forward.
        int available = (int)((chunk->alen - ch.position) / 4);
        const int n = available < frames ? available : frames;
        const int volumeLeft = chunk->volume * ch.left, volumeRight = chunk->volume * ch.right;
        for (int i = 0; i < n; i++) {
            // Volume and panning share one division, which at full values (128 * 255) leaves the
            // sample unchanged. At volume 128 and a gain of 127, a sample of 1000 adds 1000 *
            // 16256 / 32640 = 498. The sum is formed in an int and clipped afterwards, since it
            // can exceed 16 bits.
            int l = out[2 * i] + in[2 * i] * volumeLeft / (MIX_MAX_VOLUME * 255);
            int r = out[2 * i + 1] + in[2 * i + 1] * volumeRight / (MIX_MAX_VOLUME * 255);
            out[2 * i] = (int16_t)(l > 32767 ? 32767 : l < -32768 ? -32768 : l);
            out[2 * i + 1] = (int16_t)(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
        }
        out += 2 * n;
        frames -= n;
        ch.position += (Uint32)n * 4;
        if (ch.position >= chunk->alen) {
            // A loop count of 2 counts down over two further passes, three in all; a negative
            // count is never lowered and so repeats until the channel is halted.
            if (ch.loops != 0) {
                if (ch.loops > 0)
                    ch.loops--;
                ch.position = 0;
            } else {
                FinishChannel(c);
            }
        }
    }
}

void MixCallback(void *, Uint8 *stream, int length)
{
    // The channels are added to what is in the stream, so the hook has to write all `length`
    // bytes: the device buffer still holds the previous pull. Without a hook, zeros serve as the
    // base.
    if (musicHook)
        musicHook(musicArg, stream, length);
    else
        memset(stream, 0, (size_t)length);
    for (int c = 0; c < MIX_CHANNELS; c++)
        if (channels[c].playing)
            AddChannel(c, reinterpret_cast<int16_t *>(stream), length / 4);
}

bool ValidChannel(int channel)
{
    return channel >= 0 && channel < MIX_CHANNELS;
}

// Memory streams.
int MemSeek(SDL_RWops *rw, int offset, int whence)
{
    Uint8 *base = rw->hidden.mem.base, *here = rw->hidden.mem.here, *stop = rw->hidden.mem.stop;
    Uint8 *to = whence == SEEK_SET ? base + offset : whence == SEEK_CUR ? here + offset : stop + offset;
    if (to < base)
        to = base;
    if (to > stop)
        to = stop;
    rw->hidden.mem.here = to;
    return (int)(to - base);
}

int MemRead(SDL_RWops *rw, void *ptr, int size, int maxnum)
{
    if (size <= 0 || maxnum <= 0)
        return 0;
    const int left = (int)(rw->hidden.mem.stop - rw->hidden.mem.here);
    // Only whole items are read: with 10 bytes left and items of 4, two are copied and the last 2
    // bytes stay unread.
    const int n = left / size < maxnum ? left / size : maxnum;
    memcpy(ptr, rw->hidden.mem.here, (size_t)n * size);
    rw->hidden.mem.here += n * size;
    return n;
}

int MemWrite(SDL_RWops *, const void *, int, int)
{
    SDL_SetError("Memory streams here are read-only");
    return -1;
}

// Frees the stream only; the memory it reads remains the caller's.
int MemClose(SDL_RWops *rw)
{
    free(rw);
    return 0;
}

// File streams, for what the program writes through SDL (screenshots).
int FileSeek(SDL_RWops *rw, int offset, int whence)
{
    if (fseek(rw->hidden.stdio.fp, offset, whence) != 0) {
        SDL_SetError("Could not seek in the file");
        return -1;
    }
    return (int)ftell(rw->hidden.stdio.fp);
}

int FileRead(SDL_RWops *rw, void *ptr, int size, int maxnum)
{
    if (size <= 0 || maxnum <= 0)
        return 0;
    return (int)fread(ptr, (size_t)size, (size_t)maxnum, rw->hidden.stdio.fp);
}

// Returns the number of whole items written; a short count also sets the SDL error.
int FileWrite(SDL_RWops *rw, const void *ptr, int size, int num)
{
    if (size <= 0 || num <= 0)
        return 0;
    const size_t written = fwrite(ptr, (size_t)size, (size_t)num, rw->hidden.stdio.fp);
    if (written < (size_t)num)
        SDL_SetError("Could not write the file");
    return (int)written;
}

int FileClose(SDL_RWops *rw)
{
    // The FILE is closed only when the stream was given ownership of it. The status is taken
    // before `rw` is freed because the FILE pointer is stored there, and the stream is freed even
    // when closing fails.
    const int status = rw->hidden.stdio.autoclose && fclose(rw->hidden.stdio.fp) != 0 ? -1 : 0;
    free(rw);
    return status;
}

// A stream over the given operations; its close frees it.
SDL_RWops *NewStream(int (*seek)(SDL_RWops *, int, int), int (*read)(SDL_RWops *, void *, int, int),
                     int (*write)(SDL_RWops *, const void *, int, int), int (*close)(SDL_RWops *))
{
    // Zeroed memory leaves the hidden fields empty; the caller must fill them before the stream is
    // used.
    auto *rw = static_cast<SDL_RWops *>(calloc(1, sizeof(SDL_RWops)));
    if (!rw) {
        SDL_SetError("Out of memory");
        return nullptr;
    }
    rw->seek = seek;
    rw->read = read;
    rw->write = write;
    rw->close = close;
    return rw;
}

// Assembles the value byte by byte, so `p` needs no alignment. The top byte is widened to unsigned
// first, since shifting it as an int could reach the sign bit. The bytes 44 AC 00 00 (hex) give
// 44100.
uint32_t Le32(const Uint8 *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

uint16_t Le16(const Uint8 *p)
{
    return (uint16_t)(p[0] | p[1] << 8);
}

// Reads a PCM WAV image (8- or 16-bit, mono or stereo) into a chunk of the device's format.
Mix_Chunk *ChunkFromWav(const Uint8 *wav, uint32_t size)
{
    if (size < 12 || memcmp(wav, "RIFF", 4) || memcmp(wav + 8, "WAVE", 4)) {
        SDL_SetError("Not a WAV image");
        return nullptr;
    }
    const Uint8 *fmt = nullptr, *data = nullptr;
    uint32_t dataSize = 0;
    // Walks the RIFF chunks, skipping unknown ones; if a kind occurs twice the last one counts.
    // The loop condition guarantees 8 header bytes, so size - at - 8 cannot wrap in the length
    // check that keeps each chunk inside the image.
    for (uint32_t at = 12; at + 8 <= size;) {
        const uint32_t length = Le32(wav + at + 4);
        if (length > size - at - 8) {
            SDL_SetError("Damaged WAV image");
            return nullptr;
        }
        if (!memcmp(wav + at, "fmt ", 4) && length >= 16)
            fmt = wav + at + 8;
        else if (!memcmp(wav + at, "data", 4)) {
            data = wav + at + 8;
            dataSize = length;
        }
        // Chunks are padded to an even length, and the pad byte is not part of the stored length:
        // a chunk of 5 bytes advances by 14.
        at += 8 + length + (length & 1);
    }
    if (!fmt || !data) {
        SDL_SetError("Damaged WAV image");
        return nullptr;
    }
    const int format = Le16(fmt), sourceChannels = Le16(fmt + 2), bits = Le16(fmt + 14);
    const uint32_t rate = Le32(fmt + 4);
    if (format != 1 || (sourceChannels != 1 && sourceChannels != 2) || (bits != 8 && bits != 16) || rate == 0) {
        SDL_SetError("Unsupported WAV format");
        return nullptr;
    }
    const uint32_t frameBytes = (uint32_t)sourceChannels * (uint32_t)bits / 8;
    const uint32_t sourceFrames = dataSize / frameBytes;
    // The product is formed in 64 bits because frames times rate can pass 32 bits. For example,
    // 100 frames at 22050 Hz become 200 on a 44100 Hz device, which is 800 bytes.
    const uint32_t frames = (uint32_t)((uint64_t)sourceFrames * (uint32_t)device.freq / rate);
    auto *chunk = static_cast<Mix_Chunk *>(malloc(sizeof(Mix_Chunk)));
    // The 4 extra bytes keep the request above zero when the sound has no frames; such a chunk
    // gets length 0 and is refused when played.
    auto *out = static_cast<int16_t *>(malloc((size_t)frames * 4 + 4));
    if (!chunk || !out) {
        free(chunk);
        free(out);
        SDL_SetError("Out of memory");
        return nullptr;
    }
    auto sample = [&](uint32_t frame, int channel) -> int16_t {
        // With a mono source the remainder is 0 for both sides, so left and right get the same
        // sample.
        const Uint8 *p = data + frame * frameBytes + (uint32_t)(channel % sourceChannels) * (uint32_t)bits / 8;
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        return bits == 16 ? (int16_t)Le16(p) : (int16_t)((p[0] - 128) << 8);
    };
    for (uint32_t i = 0; i < frames; i++) {
        // Takes the source frame at or before the wanted moment, without interpolation. From 22050
        // to 44100 Hz, outputs 0, 1, 2, 3 read frames 0, 0, 1, 1. Rounding down here and in
        // `frames` keeps the index below sourceFrames.
        const uint32_t from = (uint32_t)((uint64_t)i * rate / (uint32_t)device.freq);
        out[2 * i] = sample(from, 0);
        out[2 * i + 1] = sample(from, 1);
    }
    chunk->allocated = 1;
    chunk->abuf = reinterpret_cast<Uint8 *>(out);
    chunk->alen = frames * 4;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

} // namespace

extern "C" {

// Returns the one static buffer, which the next call overwrites. A request above MAXFRAMES is cut
// to it, so the page must not read more than that many frames from the result.
EMSCRIPTEN_KEEPALIVE const int16_t *pf_web_audio_fill(int frames)
{
    if (frames > MAXFRAMES)
        frames = MAXFRAMES;
    const int length = frames * device.channels * 2;
    if (!deviceOpen || devicePaused || frames <= 0)
        memset(deviceBuffer, 0, sizeof deviceBuffer);
    else
        device.callback(device.userdata, reinterpret_cast<Uint8 *>(deviceBuffer), length);
    return deviceBuffer;
}

int SDL_OpenAudio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained)
{
    if (deviceOpen) {
        SDL_SetError("Audio device is already opened");
        return -1;
    }
    // The mixer below works in the one format the page plays.
    if (desired->format != AUDIO_S16LSB || desired->channels != 2 || desired->freq <= 0 || !desired->callback) {
        SDL_SetError("Only signed 16-bit stereo is offered");
        return -1;
    }
    device = *desired;
    if (device.samples == 0 || device.samples > MAXFRAMES)
        device.samples = 1024;
    device.silence = 0;
    device.size = (Uint32)device.samples * 4;
    // deviceOpen is set only after the page accepts, so a refused open leaves the device closed
    // and may be tried again.
    if (pfw_audio_open(device.freq, device.channels, device.samples) != 0) {
        SDL_SetError("The page has no audio output");
        return -1;
    }
    deviceOpen = true;
    // A new device starts silent; the callback is not run until SDL_PauseAudio(0).
    devicePaused = true;
    if (obtained)
        *obtained = device;
    return 0;
}

void SDL_PauseAudio(int pause_on)
{
    devicePaused = pause_on != 0;
}

void SDL_CloseAudio(void)
{
    if (!deviceOpen)
        return;
    pfw_audio_close();
    deviceOpen = false;
    devicePaused = true;
}

// The device runs only while the program sleeps, so there is nothing to exclude.
void SDL_LockAudio(void) {}
void SDL_UnlockAudio(void) {}

// The stream points into `mem` without copying it, so the memory must outlive the stream.
SDL_RWops *SDL_RWFromMem(void *mem, int size)
{
    if (!mem || size < 0) {
        SDL_SetError("SDL_RWFromMem: bad memory");
        return nullptr;
    }
    SDL_RWops *rw = NewStream(MemSeek, MemRead, MemWrite, MemClose);
    if (!rw)
        return nullptr;
    rw->hidden.mem.base = rw->hidden.mem.here = static_cast<Uint8 *>(mem);
    rw->hidden.mem.stop = static_cast<Uint8 *>(mem) + size;
    return rw;
}

SDL_RWops *SDL_RWFromFP(FILE *fp, int autoclose)
{
    if (!fp) {
        SDL_SetError("SDL_RWFromFP: no file");
        return nullptr;
    }
    SDL_RWops *rw = NewStream(FileSeek, FileRead, FileWrite, FileClose);
    if (!rw)
        return nullptr;
    rw->hidden.stdio.fp = fp;
    rw->hidden.stdio.autoclose = autoclose;
    return rw;
}

int Mix_OpenAudio(int frequency, Uint16 format, int outputChannels, int chunksize)
{
    SDL_AudioSpec want = {};
    want.freq = frequency;
    want.format = format;
    want.channels = (Uint8)outputChannels;
    want.samples = (Uint16)(chunksize > 0 && chunksize <= MAXFRAMES ? chunksize : 1024);
    want.callback = MixCallback;
    if (SDL_OpenAudio(&want, nullptr) < 0)
        return -1;
    // The device is still paused here, so the callback cannot meet half-prepared channels;
    // unpausing comes last. The music and finish hooks are left alone, so hooks set before opening
    // stay in force.
    memset(channels, 0, sizeof channels);
    for (mixchannel &ch : channels) {
        ch.tag = -1;
        ch.left = ch.right = 255;
    }
    reservedChannels = 0;
    mixerOpen = true;
    SDL_PauseAudio(0);
    return 0;
}

int Mix_QuerySpec(int *frequency, Uint16 *format, int *outputChannels)
{
    if (!mixerOpen)
        return 0;
    if (frequency)
        *frequency = device.freq;
    if (format)
        *format = device.format;
    if (outputChannels)
        *outputChannels = device.channels;
    return 1;
}

void Mix_CloseAudio(void)
{
    if (!mixerOpen)
        return;
    // Halting comes first so that the finish hook hears of each sound still playing. The chunks
    // themselves are not freed.
    Mix_HaltChannel(-1);
    musicHook = nullptr;
    SDL_CloseAudio();
    mixerOpen = false;
}

Mix_Chunk *Mix_LoadWAV_RW(SDL_RWops *src, int freesrc)
{
    if (!src) {
        SDL_SetError("Mix_LoadWAV_RW with no stream");
        return nullptr;
    }
    Mix_Chunk *chunk = nullptr;
    // An open mixer is required because the conversion needs the device's rate.
    if (!mixerOpen) {
        SDL_SetError("Audio device hasn't been opened");
    } else {
        // Only memory streams exist here: the image is read where it lies.
        const Uint8 *here = src->hidden.mem.here;
        chunk = ChunkFromWav(here, (uint32_t)(src->hidden.mem.stop - here));
    }
    // The stream is closed on failure too, so a caller passing `freesrc` must not close it again.
    if (freesrc)
        SDL_RWclose(src);
    return chunk;
}

void Mix_FreeChunk(Mix_Chunk *chunk)
{
    if (!chunk)
        return;
    // Channels still playing the chunk are ended first, or the next mix would read freed memory.
    for (int c = 0; c < MIX_CHANNELS; c++)
        if (channels[c].playing && channels[c].chunk == chunk)
            FinishChannel(c);
    free(chunk->abuf);
    free(chunk);
}

// Keeps the first `num` channels out of the automatic choice in Mix_PlayChannelTimed; naming one
// of them there still works.
int Mix_ReserveChannels(int num)
{
    reservedChannels = num < 0 ? 0 : num > MIX_CHANNELS ? MIX_CHANNELS : num;
    return reservedChannels;
}

// Both ends are included, so 2 to 4 tags three channels when all are valid; invalid numbers are
// skipped and not counted.
int Mix_GroupChannels(int from, int to, int tag)
{
    int count = 0;
    for (int c = from; c <= to; c++)
        if (ValidChannel(c)) {
            channels[c].tag = tag;
            count++;
        }
    return count;
}

// Gives the lowest idle channel of the group, with -1 standing for all channels. Reserved channels
// are not left out here.
int Mix_GroupAvailable(int tag)
{
    for (int c = 0; c < MIX_CHANNELS; c++)
        if ((tag == -1 || channels[c].tag == tag) && !channels[c].playing)
            return c;
    return -1;
}

// The smallest start number marks the sound that began first; -1 means nothing in the group is
// playing.
int Mix_GroupOldest(int tag)
{
    int oldest = -1;
    for (int c = 0; c < MIX_CHANNELS; c++)
        if ((tag == -1 || channels[c].tag == tag) && channels[c].playing &&
            (oldest == -1 || channels[c].started < channels[oldest].started))
            oldest = c;
    return oldest;
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int)
{
    if (!chunk || !chunk->alen) {
        SDL_SetError("Tried to play a NULL or empty chunk");
        return -1;
    }
    if (channel == -1) {
        for (int c = reservedChannels; c < MIX_CHANNELS; c++)
            if (!channels[c].playing) {
                channel = c;
                break;
            }
        if (channel == -1) {
            SDL_SetError("No free channels available");
            return -1;
        }
    } else if (!ValidChannel(channel)) {
        SDL_SetError("Invalid channel %i", channel);
        return -1;
    } else if (channels[channel].playing) {
        // The old sound is ended through FinishChannel so that its hook runs before the new sound
        // takes the channel.
        FinishChannel(channel);
    }
    mixchannel &ch = channels[channel];
    ch.chunk = chunk;
    ch.position = 0;
    ch.loops = loops;
    ch.started = ++startCounter;
    ch.playing = true;
    return channel;
}

int Mix_Playing(int channel)
{
    if (channel == -1) {
        int count = 0;
        for (const mixchannel &ch : channels)
            count += ch.playing;
        return count;
    }
    return ValidChannel(channel) && channels[channel].playing;
}

// A number that matches no channel halts nothing, and the result is 0 either way.
int Mix_HaltChannel(int channel)
{
    for (int c = 0; c < MIX_CHANNELS; c++)
        if ((channel == -1 || c == channel) && channels[c].playing)
            FinishChannel(c);
    return 0;
}

// Takes effect from the next mix, also for a sound already playing.
int Mix_SetPanning(int channel, Uint8 left, Uint8 right)
{
    if (!ValidChannel(channel)) {
        SDL_SetError("Invalid channel %i", channel);
        return 0;
    }
    channels[channel].left = left;
    channels[channel].right = right;
    return 1;
}

void Mix_HookMusic(void (*mix_func)(void *udata, Uint8 *stream, int len), void *arg)
{
    musicHook = mix_func;
    musicArg = arg;
}

void Mix_ChannelFinished(void (*channel_finished)(int channel))
{
    channelDone = channel_finished;
}

} // extern "C"
