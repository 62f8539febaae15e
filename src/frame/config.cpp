// The configuration file: reading, checking and applying it at start-up, writing it at a normal
// quit. The settings themselves belong to their modules (bindings to the play loop, devices to the
// sound and input managers, the view size to the geometry, the scores to the score table); this
// module owns only the stored layout.
#include "frame/config.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/player_files.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/high_scores.h"
#include "platform/files.h"
#include "platform/options.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "sound/sound_manager.h"

namespace {

// Offsets of the stored layout.
constexpr uint32_t AT_SCORES = 2;
constexpr uint32_t AT_EFFECT = AT_SCORES + MAXSCORES * SCORERECSIZE;
constexpr uint32_t AT_MUSIC = AT_EFFECT + 4;
constexpr uint32_t AT_DIGI = AT_MUSIC + 4;
constexpr uint32_t AT_USEMOUSE = AT_DIGI + 4;
constexpr uint32_t AT_USEJOYSTICK = AT_USEMOUSE + 1;
constexpr uint32_t AT_MOVEKEYS = AT_USEJOYSTICK + 1 + 6;  // six reserved bytes
constexpr uint32_t AT_KEYBINDINGS = AT_MOVEKEYS + 4 * NUMMOVEKEYS;
constexpr uint32_t AT_MOUSEBINDINGS = AT_KEYBINDINGS + 4 * NUMBUTTONS;
constexpr uint32_t AT_JOYBINDINGS = AT_MOUSEBINDINGS + 4 * 4;
constexpr uint32_t AT_VIEWSIZE = AT_JOYBINDINGS + 4 * 32;
constexpr uint32_t AT_SENSITIVITY = AT_VIEWSIZE + 4;
static_assert(AT_EFFECT == 464 && AT_MOVEKEYS == 484 && AT_VIEWSIZE == 716);
static_assert(AT_SENSITIVITY + 4 == CONFIGSIZE);

// The settings as the file holds them, before they are checked and applied.
struct configvalues {
    int32_t effect, music, digi;
    bool mouse, joystick;
    int32_t viewsize, sensitivity;
};

// The values taken without a file, and for every field a short file does not reach, on a machine
// with the given sound devices. A mouse or joystick that is missing keeps the enable flag it had.
configvalues Defaults(bool adlib, bool digi)
{
    const bool sound = digi || adlib;
    configvalues v;
    v.effect = sound ? EFFECT_ADLIB : EFFECT_OFF;
    v.music = sound ? MUSIC_ADLIB : MUSIC_OFF;
    v.digi = digi ? DIGI_SOUNDBLASTER : DIGI_OFF;
    v.mouse = mouseavailable || usemouse;
    v.joystick = joystick != nullptr || usejoystick;
    v.viewsize = 19;
    v.sensitivity = 5;
    return v;
}

// Reads the stored fields in layout order; `size` bytes were read, and a field they do not wholly
// hold keeps what it had.
class reader {
public:
    reader(const uint8_t *bytes, uint32_t size) : bytes(bytes), size(size) {}
    bool Holds(uint32_t at, uint32_t width) const { return at + width <= size; }
    void Int32(uint32_t at, int32_t *value) const
    {
        if (Holds(at, 4))
            *value = static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                          static_cast<uint32_t>(bytes[at + 3]) << 24);
    }
    void Table(uint32_t at, int32_t *table, int32_t count) const
    {
        for (int32_t i = 0; i < count; i++)
            Int32(at + 4 * i, &table[i]);
    }
    void Flag(uint32_t at, bool *value) const
    {
        if (Holds(at, 1))
            *value = bytes[at] != 0;
    }
    uint8_t Byte(uint32_t at) const { return bytes[at]; }
    uint16_t Word(uint32_t at) const { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

private:
    const uint8_t *bytes;
    uint32_t size;
};

void ReadScores(const reader &in)
{
    for (int32_t i = 0; i < MAXSCORES; i++) {
        const uint32_t at = AT_SCORES + i * SCORERECSIZE;
        if (!in.Holds(at, SCORERECSIZE))
            return;
        scorerec &score = scoretable[i];
        for (int32_t c = 0; c < MAXSCORENAME; c++)
            score.scorename[c] = static_cast<char>(in.Byte(at + c));
        // A name that fills its field without a terminator is cut to the longest it may be.
        score.scorename[MAXSCORENAME - 1] = 0;
        in.Int32(at + MAXSCORENAME, &score.scorevalue);
        score.scorelevel = in.Word(at + MAXSCORENAME + 4);
        score.scoreepisode = in.Word(at + MAXSCORENAME + 6);
    }
}

// Only a regular file is read or replaced: a FIFO named like the file would block the program,
// and a device or directory is not the player's configuration. Null when there is none.
FILE *OpenExisting(const char *path, pf_openfault *fault)
{
    uint64_t length = 0;
    return PF_OpenRegularFile(path, UINT64_MAX, &length, fault);
}

// The path of a file that was there at start-up but could not be read, which a quit must not
// write over; empty when there is none.
char keptPath[300];

// Fills v from the file; false when there is no file of ours to read.
bool ReadFile(const char *path, configvalues *v)
{
    uint8_t bytes[CONFIGSIZE];
    size_t size = 0;
    const bool kept = ReadPlayerFile("configuration", path, UINT64_MAX, bytes, sizeof bytes, &size) == PLAYERFILE_KEPT;
    snprintf(keptPath, sizeof keptPath, "%s", kept ? path : "");
    reader in(bytes, static_cast<uint32_t>(size));
    if (!in.Holds(0, 2) || in.Word(0) != CONFIGMAGIC)
        return false;

    ReadScores(in);
    in.Int32(AT_EFFECT, &v->effect);
    in.Int32(AT_MUSIC, &v->music);
    in.Int32(AT_DIGI, &v->digi);
    in.Flag(AT_USEMOUSE, &v->mouse);
    in.Flag(AT_USEJOYSTICK, &v->joystick);
    in.Table(AT_MOVEKEYS, moveKeys, NUMMOVEKEYS);
    in.Table(AT_KEYBINDINGS, keyBindings, NUMBUTTONS);
    in.Table(AT_MOUSEBINDINGS, mouseBindings, 4);
    in.Table(AT_JOYBINDINGS, joyBindings, 32);
    in.Int32(AT_VIEWSIZE, &v->viewsize);
    in.Int32(AT_SENSITIVITY, &v->sensitivity);
    return true;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

// The devices the file asked for, within their ranges. A run that found no audio device writes
// them back as they were, so that one silent run does not silence the next.
configvalues stored;
bool keepStored;

// Brings what a file asked for within what this machine has.
void Validate(configvalues *v, const configvalues &defaults)
{
    // A device number no sound mode has (a damaged file) would stop the sound manager.
    if (v->effect < EFFECT_OFF || v->effect > EFFECT_ADLIB)
        v->effect = defaults.effect;
    if (v->music < MUSIC_OFF || v->music > MUSIC_ADLIB)
        v->music = defaults.music;
    if (v->digi < DIGI_OFF || v->digi > DIGI_SOUNDBLASTER)
        v->digi = defaults.digi;
    stored = *v;

    // Without an audio device nothing can sound, not even the PC-speaker effects, so every device
    // is off.
    if (!adlibavailable && !digiavailable)
        v->effect = v->music = v->digi = 0;
    if (v->digi == DIGI_SOUNDBLASTER && !digiavailable)
        v->digi = DIGI_OFF;
    v->mouse = v->mouse && mouseavailable;
    v->joystick = v->joystick && joystick != nullptr;
    v->sensitivity = Clamp(v->sensitivity, 0, 9);
    v->viewsize = Clamp(v->viewsize, 4, 21);
}

void Apply(const configvalues &v)
{
    usemouse = v.mouse;
    usejoystick = v.joystick;
    viewsizenum = v.viewsize;
    mousespeed = v.sensitivity;
    SD_SetMusicDevice(v.music);
    SD_SetSoundMode(v.effect);
    // Sound Blaster without digitized sound was already turned off by the defaults or the checks.
    if (v.digi != digimode) {
        SD_HaltDigitized();
        digimode = v.digi;
    }
    CA_LoadSoundSet(effectmode);
}

void PutInt32(uint8_t *at, int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(u);
    at[1] = static_cast<uint8_t>(u >> 8);
    at[2] = static_cast<uint8_t>(u >> 16);
    at[3] = static_cast<uint8_t>(u >> 24);
}

void PutWord(uint8_t *at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutTable(uint8_t *at, const int32_t *table, int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        PutInt32(at + 4 * i, table[i]);
}

// The stored layout, then whatever a longer file held past it.
struct configwrite {
    const uint8_t *bytes;
    FILE *old;
};

bool WriteConfig(FILE *file, void *context)
{
    const configwrite *w = static_cast<const configwrite *>(context);
    bool written = fwrite(w->bytes, 1, CONFIGSIZE, file) == CONFIGSIZE;
    if (w->old) {
        uint8_t rest[4096];
        size_t n;
        if (written && fseek(w->old, CONFIGSIZE, SEEK_SET) == 0)
            while (written && (n = fread(rest, 1, sizeof rest, w->old)) > 0)
                written = fwrite(rest, 1, n, file) == n;
        written = written && !ferror(w->old);
    }
    return written;
}

}  // namespace

void ConfigPath(char *path, uint32_t size)
{
    PlayerFilePath(configFileName, path, size);
}

void LoadConfig()
{
    char path[300];
    ConfigPath(path, sizeof path);
    const configvalues defaults = Defaults(adlibavailable, digiavailable);
    configvalues v = defaults;
    stored = Defaults(true, true);
    keepStored = !adlibavailable && !digiavailable;
    if (ReadFile(path, &v))
        Validate(&v, defaults);
    Apply(v);
}

bool SaveConfig(char *why, uint32_t size)
{
    uint8_t bytes[CONFIGSIZE] = {};
    PutWord(bytes, CONFIGMAGIC);
    for (int32_t i = 0; i < MAXSCORES; i++) {
        uint8_t *at = bytes + AT_SCORES + i * SCORERECSIZE;
        const scorerec &score = scoretable[i];
        memcpy(at, score.scorename, MAXSCORENAME);
        at[MAXSCORENAME - 1] = 0;
        PutInt32(at + MAXSCORENAME, score.scorevalue);
        PutWord(at + MAXSCORENAME + 4, score.scorelevel);
        PutWord(at + MAXSCORENAME + 6, score.scoreepisode);
    }
    PutInt32(bytes + AT_EFFECT, keepStored ? stored.effect : effectmode);
    PutInt32(bytes + AT_MUSIC, keepStored ? stored.music : musicmode);
    PutInt32(bytes + AT_DIGI, keepStored ? stored.digi : digimode);
    bytes[AT_USEMOUSE] = usemouse;
    bytes[AT_USEJOYSTICK] = usejoystick;
    PutTable(bytes + AT_MOVEKEYS, moveKeys, NUMMOVEKEYS);
    PutTable(bytes + AT_KEYBINDINGS, keyBindings, NUMBUTTONS);
    PutTable(bytes + AT_MOUSEBINDINGS, mouseBindings, 4);
    PutTable(bytes + AT_JOYBINDINGS, joyBindings, 32);
    PutInt32(bytes + AT_VIEWSIZE, viewsizenum);
    PutInt32(bytes + AT_SENSITIVITY, mousespeed);

    char path[300];
    ConfigPath(path, sizeof path);
    if (keptPath[0] && strcmp(keptPath, path) == 0) {
        DescribeKeptFile("configuration", path, why, size);
        return false;
    }
    pf_openfault fault;
    configwrite w = {bytes, OpenExisting(path, &fault)};
    if (fault == PF_OPEN_NOT_REGULAR) {
        snprintf(why, size, "The configuration file \"%s\" is not a regular file; it was not replaced.", path);
        return false;
    }
    // Its bytes past the layout could not be kept.
    if (fault == PF_OPEN_UNREADABLE) {
        DescribeKeptFile("configuration", path, why, size);
        return false;
    }
    int cause = 0;
    const bool written = PF_ReplaceFile(path, WriteConfig, &w, &cause);
    if (w.old)
        fclose(w.old);
    if (written)
        return true;
    snprintf(why, size, "The configuration file \"%s\" could not be written (%s); the one before is kept.", path,
             strerror(cause));
    return false;
}
