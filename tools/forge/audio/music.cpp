// The composer: song descriptions, mood templates, OPL patches and the register-stream writer.
#include "audio/music.h"

#include <algorithm>
#include <cstdlib>

#include "audio/common.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Instruments

// Operator registers 0x20, 0x40, 0x60, 0x80, 0xE0 of modulator and carrier, then 0xC0 (feedback
// in bits 1-3; connection bit 0 clear, so the modulator shapes the carrier and only the carrier's
// level sets the loudness).
struct MusPatch {
    uint8_t mod[5], car[5];
    uint8_t c0;
};

enum PatchId : uint8_t { M_BRASS, M_FLUTE, M_SQUARE, M_BELL, M_STRINGS, M_ORGAN, M_PLUCK, M_BASS, M_SYNBASS, M_COUNT };

const MusPatch musPatches[M_COUNT] = {
    /* M_BRASS   */ {{0x21, 0x17, 0x74, 0x16, 0x00}, {0x21, 0x00, 0x86, 0x06, 0x00}, 0x0C},
    /* M_FLUTE   */ {{0x61, 0x2C, 0x62, 0x24, 0x00}, {0x61, 0x00, 0x74, 0x16, 0x00}, 0x0A},
    /* M_SQUARE  */ {{0x22, 0x1A, 0xF1, 0x13, 0x00}, {0x21, 0x00, 0xF2, 0x14, 0x00}, 0x0C},
    /* M_BELL    */ {{0x07, 0x1E, 0xF3, 0xF4, 0x00}, {0x01, 0x00, 0xF3, 0xF5, 0x00}, 0x04},
    /* M_STRINGS */ {{0x61, 0x1E, 0x61, 0x13, 0x00}, {0x61, 0x00, 0x52, 0x05, 0x00}, 0x06},
    /* M_ORGAN   */ {{0x22, 0x24, 0xF0, 0x05, 0x00}, {0x21, 0x00, 0xF0, 0x05, 0x00}, 0x06},
    /* M_PLUCK   */ {{0x01, 0x1C, 0xF2, 0xF3, 0x00}, {0x01, 0x00, 0xF2, 0xF4, 0x00}, 0x06},
    /* M_BASS    */ {{0x01, 0x14, 0xF4, 0xF6, 0x00}, {0x01, 0x00, 0xF3, 0xF6, 0x00}, 0x0A},
    /* M_SYNBASS */ {{0x21, 0x12, 0xF2, 0x14, 0x01}, {0x21, 0x00, 0xF2, 0x05, 0x00}, 0x0C},
};

// Rhythm-mode percussion: the bass drum uses both operators of channel 6; channel 7 holds the
// hi-hat (modulator) and the snare (carrier), channel 8 the tom-tom (modulator) and the cymbal
// (carrier). Channel 7's pitch colours the hi-hat and snare noise, channel 8's tunes the tom.
const uint8_t kickMod[5] = {0x01, 0x0E, 0xF8, 0xF8, 0x00};
const uint8_t kickCar[5] = {0x01, 0x12, 0xF7, 0xF7, 0x00};
const uint8_t kickC0 = 0x04;
const uint8_t hihatOp[5] = {0x01, 0x1A, 0xF9, 0xF9, 0x00};
const uint8_t snareOp[5] = {0x00, 0x12, 0xF7, 0xF7, 0x00};
const uint8_t tomOp[5] = {0x02, 0x12, 0xF6, 0xF6, 0x00};
const uint8_t cymbalOp[5] = {0x01, 0x16, 0xF4, 0xF4, 0x00};
constexpr double KICK_HZ = 62, CH7_HZ = 380, TOM_HZ = 110;

// Attenuation (0.75 dB units) on every sounding operator of a song, so that an AdLib effect at
// full level on channel 0 can play over the loudest passage without the chip's output clipping.
constexpr int MUSIC_HEADROOM = 6;

enum DrumBit : uint8_t { D_HH = 0x01, D_CY = 0x02, D_TT = 0x04, D_SD = 0x08, D_BD = 0x10 };
constexpr uint8_t RHYTHM_ON = 0x20, VIBRATO_DEEP = 0x40;

// ---------------------------------------------------------------------------------------------
// Songs

enum Scale : uint8_t { SC_MAJOR, SC_MINOR, SC_HARMONIC, SC_DORIAN, SC_PHRYGIAN, SC_MIXOLYDIAN, SC_COUNT };
const int scaleSteps[SC_COUNT][7] = {
    {0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 11},
    {0, 2, 3, 5, 7, 9, 10}, {0, 1, 3, 5, 7, 8, 10}, {0, 2, 4, 5, 7, 9, 10},
};

enum Mood : uint8_t { MOOD_TENSE, MOOD_DRIVING, MOOD_BOSS, MOOD_SECRET, MOOD_HEROIC, MOOD_CALM, MOOD_LIGHT, MOOD_PROUD, MOOD_TRIUMPH, MOOD_COUNT };

struct SongDef {
    const char *name;
    bool played;
    Mood mood;
    uint8_t key;        // pitch class of the tonic, 0 = C
    Scale scale;
    uint8_t bpm;
};

const SongDef songs[FG_SONGCOUNT] = {
    /* 0 */ {"secret-1", true, MOOD_SECRET, 2, SC_DORIAN, 126},
    /* 1 */ {"secret-2", true, MOOD_SECRET, 4, SC_DORIAN, 132},
    /* 2 */ {"boss-1", true, MOOD_BOSS, 0, SC_HARMONIC, 152},
    /* 3 */ {"floor-1a", true, MOOD_TENSE, 9, SC_MINOR, 116},
    /* 4 */ {"floor-2d", true, MOOD_DRIVING, 6, SC_PHRYGIAN, 128},
    /* 5 */ {"unused-5", false, MOOD_CALM, 0, SC_MAJOR, 90},
    /* 6 */ {"floor-3a", true, MOOD_TENSE, 11, SC_HARMONIC, 112},
    /* 7 */ {"title", true, MOOD_HEROIC, 2, SC_MAJOR, 100},
    /* 8 */ {"floor-2a", true, MOOD_DRIVING, 4, SC_MINOR, 124},
    /* 9 */ {"floor-1c", true, MOOD_TENSE, 0, SC_DORIAN, 120},
    /* 10 */ {"unused-10", false, MOOD_LIGHT, 7, SC_MAJOR, 110},
    /* 11 */ {"floor-1b", true, MOOD_DRIVING, 7, SC_MINOR, 132},
    /* 12 */ {"floor-1d", true, MOOD_TENSE, 2, SC_HARMONIC, 108},
    /* 13 */ {"unused-13", false, MOOD_TENSE, 5, SC_MINOR, 112},
    /* 14 */ {"menu", true, MOOD_CALM, 5, SC_MAJOR, 84},
    /* 15 */ {"secret-6", true, MOOD_SECRET, 9, SC_PHRYGIAN, 120},
    /* 16 */ {"intermission", true, MOOD_LIGHT, 7, SC_MAJOR, 112},
    /* 17 */ {"floor-2c", true, MOOD_TENSE, 1, SC_MINOR, 118},
    /* 18 */ {"floor-2b", true, MOOD_TENSE, 10, SC_HARMONIC, 104},
    /* 19 */ {"boss-2", true, MOOD_BOSS, 4, SC_PHRYGIAN, 160},
    /* 20 */ {"floor-3b", true, MOOD_DRIVING, 3, SC_MINOR, 136},
    /* 21 */ {"floor-3d", true, MOOD_TENSE, 8, SC_HARMONIC, 114},
    /* 22 */ {"floor-3c", true, MOOD_DRIVING, 2, SC_DORIAN, 140},
    /* 23 */ {"high-scores", true, MOOD_PROUD, 9, SC_MAJOR, 120},
    /* 24 */ {"victory", true, MOOD_TRIUMPH, 0, SC_MAJOR, 108},
    /* 25 */ {"unused-25", false, MOOD_PROUD, 10, SC_MIXOLYDIAN, 116},
    /* 26 */ {"secret-3", true, MOOD_SECRET, 6, SC_DORIAN, 128},
};

// ---------------------------------------------------------------------------------------------
// Mood templates

enum Feel : uint8_t { F_DRIVE, F_MARCH, F_CALM, F_SHUFFLE, F_BOSS, F_HALF, F_COUNT };
enum BassStyle : uint8_t { B_EIGHTHS, B_ROOTFIFTH, B_HALF, B_WALK, B_GALLOP };
enum ChordStyle : uint8_t { C_PAD, C_STAB, C_PULSE, C_HALF };

constexpr int BARSTEPS = 16;      // sixteenth notes in a bar of four beats
constexpr int SECTIONBARS = 8;

// Eight bars of chord roots as scale degrees (0 = the tonic chord).
using Progression = int8_t[SECTIONBARS];
const Progression minorProgs[] = {
    {0, 0, 5, 6, 0, 0, 5, 4}, {0, 3, 5, 4, 0, 3, 6, 4}, {0, 5, 3, 4, 0, 5, 3, 4},
    {0, 6, 5, 6, 0, 6, 5, 4}, {0, 0, 3, 3, 5, 5, 4, 4}, {0, 1, 0, 1, 0, 5, 4, 4},
};
const Progression majorProgs[] = {
    {0, 4, 5, 3, 0, 4, 3, 4}, {0, 3, 4, 0, 0, 3, 4, 4}, {0, 5, 3, 4, 0, 5, 3, 4},
    {0, 0, 3, 3, 4, 4, 0, 4}, {0, 2, 3, 4, 0, 2, 1, 4},
};

struct MoodDef {
    uint8_t leads[2], basses[2], chords[2];
    Feel feels[2];
    BassStyle bassStyles[2];
    ChordStyle chordStyles[2];
    bool major;
    bool fanfare;                // the tune opens on a rising arpeggio of the chord
    uint8_t density[2];          // melody rhythm density range, 0 … 2
    uint8_t leadVolume, bassVolume, chordVolume;   // extra carrier attenuation, 0.75 dB units
};

const MoodDef moods[MOOD_COUNT] = {
    /* TENSE   */ {{M_SQUARE, M_FLUTE}, {M_SYNBASS, M_BASS}, {M_STRINGS, M_ORGAN}, {F_HALF, F_DRIVE}, {B_EIGHTHS, B_ROOTFIFTH}, {C_PAD, C_HALF}, false, false, {0, 1}, 10, 17, 26},
    /* DRIVING */ {{M_SQUARE, M_BRASS}, {M_SYNBASS, M_BASS}, {M_ORGAN, M_PLUCK}, {F_DRIVE, F_DRIVE}, {B_EIGHTHS, B_GALLOP}, {C_STAB, C_PULSE}, false, false, {1, 2}, 10, 17, 26},
    /* BOSS    */ {{M_BRASS, M_SQUARE}, {M_SYNBASS, M_SYNBASS}, {M_ORGAN, M_STRINGS}, {F_BOSS, F_BOSS}, {B_GALLOP, B_EIGHTHS}, {C_STAB, C_PAD}, false, false, {1, 2}, 9, 17, 27},
    /* SECRET  */ {{M_BELL, M_FLUTE}, {M_BASS, M_BASS}, {M_PLUCK, M_ORGAN}, {F_SHUFFLE, F_SHUFFLE}, {B_WALK, B_WALK}, {C_STAB, C_PULSE}, false, false, {1, 2}, 9, 17, 26},
    /* HEROIC  */ {{M_BRASS, M_BRASS}, {M_BASS, M_SYNBASS}, {M_STRINGS, M_STRINGS}, {F_MARCH, F_MARCH}, {B_ROOTFIFTH, B_ROOTFIFTH}, {C_PAD, C_PULSE}, true, true, {0, 1}, 8, 17, 25},
    /* CALM    */ {{M_FLUTE, M_BELL}, {M_BASS, M_BASS}, {M_STRINGS, M_STRINGS}, {F_CALM, F_CALM}, {B_HALF, B_HALF}, {C_PAD, C_PAD}, true, false, {0, 0}, 9, 18, 25},
    /* LIGHT   */ {{M_BELL, M_FLUTE}, {M_BASS, M_BASS}, {M_PLUCK, M_PLUCK}, {F_SHUFFLE, F_SHUFFLE}, {B_WALK, B_WALK}, {C_PULSE, C_STAB}, true, false, {1, 1}, 9, 17, 25},
    /* PROUD   */ {{M_BRASS, M_SQUARE}, {M_BASS, M_BASS}, {M_ORGAN, M_STRINGS}, {F_DRIVE, F_DRIVE}, {B_ROOTFIFTH, B_EIGHTHS}, {C_STAB, C_PAD}, true, true, {1, 1}, 9, 17, 26},
    /* TRIUMPH */ {{M_BRASS, M_BRASS}, {M_SYNBASS, M_BASS}, {M_STRINGS, M_STRINGS}, {F_MARCH, F_MARCH}, {B_ROOTFIFTH, B_EIGHTHS}, {C_PULSE, C_PAD}, true, true, {1, 1}, 8, 17, 25},
};

// Drum patterns, one mask per sixteenth: bass drum, snare, hi-hat strings for readability.
struct DrumPattern {
    const char *kick, *snare, *hihat;
};
const DrumPattern drumPatterns[F_COUNT] = {
    /* F_DRIVE   */ {"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x."},
    /* F_MARCH   */ {"x.......x.......", "....x..x....x.xx", "..x...x...x...x."},
    /* F_CALM    */ {"x.........x.....", "................", "..x...x...x...x."},
    /* F_SHUFFLE */ {"x.....x.x.....x.", "....x.......x...", "x.x.x.x.x.x.x.x."},   // swung
    /* F_BOSS    */ {"x.x...x.x.x...x.", "....x.......x...", "xxxxxxxxxxxxxxxx"},
    /* F_HALF    */ {"x.........x.....", "........x.......", "x.x.x.x.x.x.x.x."},
};

// Melody rhythm cells, one bar each: 'x' starts a note, '-' holds it, '.' rests.
const char *const cellsByDensity[3][5] = {
    {"x-------x-------", "x-----x-x-------", "x---x---x-------", "x-------x---x---", "x-----------x---"},
    {"x---x---x-x-x---", "x-x-x---x---x---", "x--x--x-x-------", "x---x-x-x---x-x-", "x-x---x-x-x-x---"},
    {"x-xxx-x-x-xxx-x-", "xxx-x-x-xxx-x---", "x-x-x-x-x-x-x-x-", "x-xx-xx-x-x-x-x-", "x-x-xxx-x---x-x-"},
};
const char *const cadenceCells[3] = {"x---x---x-------", "x-x-x-----------", "x---------------"};

// ---------------------------------------------------------------------------------------------
// The register stream

struct MusEvent {
    uint32_t time;      // ticks from the song's start
    uint8_t order;      // at equal times: set-up, key-offs, key-ons, percussion, the song's end
    uint8_t reg, value;
};

enum : uint8_t { ORD_SETUP, ORD_OFF, ORD_ON, ORD_DRUM, ORD_END };

struct Composer {
    const SongDef &def;
    const MoodDef &mood;
    FG_Random rnd;
    std::vector<MusEvent> events;
    uint32_t bpm;
    uint8_t drumsHeld = 0;
    const uint8_t rhythmBase = RHYTHM_ON | VIBRATO_DEEP;
    bool swing = false;     // every second eighth a third of a sixteenth late, for the shuffles

    explicit Composer(int song)
        : def(songs[song]), mood(moods[def.mood]), rnd(static_cast<uint32_t>(song) * 7919u + 17u), bpm(def.bpm)
    {
    }

    uint32_t Tick(int step) const
    {
        int64_t sixteenths = int64_t(step) * 3 + (swing && step % 4 == 2 ? 1 : 0);
        return static_cast<uint32_t>(sixteenths * 60 * FG_MUSIC_TICKRATE / 12 / bpm);
    }

    void Write(uint32_t time, uint8_t order, int reg, int value)
    {
        events.push_back({time, order, static_cast<uint8_t>(reg), static_cast<uint8_t>(value)});
    }

    static int OperatorOffset(int channel, int carrier) { return (channel / 3) * 8 + channel % 3 + 3 * carrier; }

    void WriteOperator(int offset, const uint8_t regs[5], int extraAttenuation)
    {
        static const uint8_t groups[5] = {0x20, 0x40, 0x60, 0x80, 0xE0};
        for (int g = 0; g < 5; g++) {
            int v = regs[g];
            if (g == 1)
                v = (v & 0xC0) | std::min(63, (v & 63) + extraAttenuation);
            Write(0, ORD_SETUP, groups[g] + offset, v);
        }
    }

    void SetupMelodic(int channel, PatchId patch, int volume)
    {
        const MusPatch &p = musPatches[patch];
        WriteOperator(OperatorOffset(channel, 0), p.mod, 0);
        WriteOperator(OperatorOffset(channel, 1), p.car, volume + MUSIC_HEADROOM);
        Write(0, ORD_SETUP, 0xC0 + channel, p.c0);
    }

    // The pitch of a percussion channel, written without its key-on bit: rhythm mode keys it.
    void SetPitch(uint32_t time, uint8_t order, int channel, double hz)
    {
        FG_OplPitch pitch = FG_PitchFor(hz);
        Write(time, order, 0xA0 + channel, pitch.fnum & 0xFF);
        Write(time, order, 0xB0 + channel, (pitch.block << 2) | (pitch.fnum >> 8));
    }

    void SetupPercussion()
    {
        WriteOperator(OperatorOffset(6, 0), kickMod, 0);
        WriteOperator(OperatorOffset(6, 1), kickCar, MUSIC_HEADROOM);
        Write(0, ORD_SETUP, 0xC6, kickC0);
        WriteOperator(OperatorOffset(7, 0), hihatOp, MUSIC_HEADROOM);
        WriteOperator(OperatorOffset(7, 1), snareOp, MUSIC_HEADROOM);
        WriteOperator(OperatorOffset(8, 0), tomOp, MUSIC_HEADROOM);
        WriteOperator(OperatorOffset(8, 1), cymbalOp, MUSIC_HEADROOM);
        Write(0, ORD_SETUP, 0xC7, 0);
        Write(0, ORD_SETUP, 0xC8, 0);
        SetPitch(0, ORD_SETUP, 6, KICK_HZ);
        SetPitch(0, ORD_SETUP, 7, CH7_HZ);
        TomPitch(0, TOM_HZ);
        Write(0, ORD_SETUP, 0xBD, rhythmBase);
    }

    // A note from sixteenth `start` lasting `length` sixteenths, released a little before its end
    // so that a following note on the channel starts afresh.
    void Note(int channel, int midi, int start, int length, int songEnd)
    {
        int end = std::min(start + length, songEnd);
        if (end <= start)
            return;
        uint32_t on = Tick(start), off = Tick(end);
        off -= std::min<uint32_t>(7, (off - on) / 4);
        FG_OplPitch pitch = FG_PitchFor(FG_MidiHertz(midi));
        int high = (pitch.block << 2) | (pitch.fnum >> 8);
        Write(on, ORD_ON, 0xA0 + channel, pitch.fnum & 0xFF);
        Write(on, ORD_ON, 0xB0 + channel, 0x20 | high);
        Write(off, ORD_OFF, 0xB0 + channel, high);
    }

    // Tunes the tom-tom (and with it the cymbal's colour) for the next hit.
    void TomPitch(int step, double hz)
    {
        SetPitch(Tick(step), step ? ORD_ON : ORD_SETUP, 8, hz / 2);    // the tom's operator plays at multiple 2
    }

    void Drums(int step, uint8_t hits)
    {
        if (!hits)
            return;
        uint32_t t = Tick(step);
        if (drumsHeld & hits)
            Write(t, ORD_DRUM, 0xBD, rhythmBase | (drumsHeld & ~hits));
        drumsHeld |= hits;
        Write(t, ORD_DRUM, 0xBD, rhythmBase | drumsHeld);
    }

    void Finish(uint32_t endTime, FgSong &song)
    {
        Write(endTime, ORD_END, 0xBD, rhythmBase);
        std::stable_sort(events.begin(), events.end(), [](const MusEvent &a, const MusEvent &b) {
            return a.time != b.time ? a.time < b.time : a.order < b.order;
        });
        song.events.clear();
        for (size_t i = 0; i < events.size(); i++) {
            uint32_t delay = i + 1 < events.size() ? events[i + 1].time - events[i].time : 0;
            song.events.push_back({events[i].reg, events[i].value, static_cast<uint16_t>(delay)});
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Writing the parts

enum SectionKind : uint8_t { SEC_A, SEC_A2, SEC_B, SEC_BREAK };
const SectionKind form[] = {SEC_A, SEC_A2, SEC_B, SEC_A, SEC_BREAK, SEC_B, SEC_A2, SEC_A};
constexpr int MAXSECTIONS = sizeof form / sizeof form[0];

struct Harmony {
    int key;
    const int *scale;
    // MIDI note of scale degree d (any integer) above the given base octave note.
    int Degree(int base, int d) const
    {
        int octave = d >= 0 ? d / 7 : -((6 - d) / 7);
        return base + key + 12 * octave + scale[d - 7 * octave];
    }
};

struct MotifNote {
    int start, length;       // sixteenths from the motif's start
    int offset;              // scale degrees above the bar's chord root
};

struct Melody {
    std::vector<MotifNote> notes;
};

const char *PickCell(FG_Random &rnd, int density) { return cellsByDensity[density][rnd.Below(5)]; }

// Notes of a rhythm cell placed at `barStart` sixteenths.
void CellNotes(const char *cell, int barStart, std::vector<MotifNote> &out)
{
    for (int i = 0; i < BARSTEPS; i++) {
        if (cell[i] != 'x')
            continue;
        int len = 1;
        while (i + len < BARSTEPS && cell[i + len] == '-')
            len++;
        out.push_back({barStart + i, len, 0});
    }
}

// Chooses pitches for a run of notes as offsets above each bar's chord root: chord tones on the
// strong beats, mostly steps in between, kept within a singable range around the tonic.
void ShapeMelody(FG_Random &rnd, std::vector<MotifNote> &notes, const int8_t *roots, int firstBar, int &degree)
{
    static const int moves[] = {-2, -1, -1, 1, 1, 2, 0, -3, 3};
    for (MotifNote &n : notes) {
        int root = roots[firstBar + n.start / BARSTEPS];
        int pos = n.start % BARSTEPS;
        if (pos == 0 || pos == 8) {
            int best = degree, bestDist = 99;
            for (int tone = -7; tone <= 14; tone++) {
                int step = (tone % 7 + 7) % 7;
                if (step != 0 && step != 2 && step != 4)
                    continue;   // only the root, third and fifth of the triad
                int cand = root + tone;
                int dist = std::abs(cand - degree) * 2 + (cand == degree ? 1 : 0);
                if (dist < bestDist) {
                    bestDist = dist;
                    best = cand;
                }
            }
            degree = best;
        } else {
            degree += moves[rnd.Below(9)];
        }
        if (degree > 9)
            degree -= 2 + rnd.Below(2);
        if (degree < -2)
            degree += 2 + rnd.Below(2);
        n.offset = degree - root;
    }
}

// What a song takes from its mood, chosen once: the chord progressions of its A and B tunes, the
// feel, the bass and chord styles, the melody's density and the two motifs, with the registers
// its parts play in.
struct Arrangement {
    Harmony h;
    const Progression *progs;
    int progA, progB;
    Feel feel;
    BassStyle bassStyle;
    ChordStyle chordStyle, chordStyleB;   // the B tune changes the accompaniment
    int density;
    int leadBase, bassBase;
    int songEnd;                          // in sixteenths
    std::vector<MotifNote> shapedA, shapedB;
};

// Chooses the arrangement and sets the instruments up.
Arrangement Arrange(Composer &c, int sections)
{
    const SongDef &def = c.def;
    const MoodDef &mood = c.mood;
    FG_Random &rnd = c.rnd;
    Arrangement a{};
    a.h = Harmony{def.key, scaleSteps[def.scale]};
    a.progs = mood.major ? majorProgs : minorProgs;
    int progCount = mood.major ? int(std::size(majorProgs)) : int(std::size(minorProgs));
    a.progA = rnd.Below(progCount);
    a.progB = (a.progA + 1 + rnd.Below(progCount - 1)) % progCount;

    PatchId lead = PatchId(mood.leads[rnd.Below(2)]);
    PatchId bass = PatchId(mood.basses[rnd.Below(2)]);
    PatchId chord = PatchId(mood.chords[rnd.Below(2)]);
    a.feel = mood.feels[rnd.Below(2)];
    c.swing = a.feel == F_SHUFFLE;
    a.bassStyle = mood.bassStyles[rnd.Below(2)];
    int chordChoice = rnd.Below(2);
    a.chordStyle = mood.chordStyles[chordChoice];
    a.chordStyleB = mood.chordStyles[1 - chordChoice];
    a.density = mood.density[0] + rnd.Below(mood.density[1] - mood.density[0] + 1);

    c.SetupMelodic(1, lead, mood.leadVolume);
    c.SetupMelodic(2, bass, mood.bassVolume);
    for (int ch = 3; ch <= 5; ch++)
        c.SetupMelodic(ch, chord, mood.chordVolume);
    c.SetupPercussion();

    // Octave bases: the melody around middle C, the bass two octaves lower, keys above F# a
    // step down so every song sits in the same register.
    int shift = def.key > 6 ? -12 : 0;
    a.leadBase = 60 + shift;
    a.bassBase = 36 + shift;
    a.songEnd = sections * SECTIONBARS * BARSTEPS;
    return a;
}

// The motifs: two bars of rhythm each, for the A and B tunes, shaped over their progressions.
void WriteMotifs(Composer &c, Arrangement &a)
{
    FG_Random &rnd = c.rnd;
    auto motifRhythm = [&](int dens) {
        std::vector<MotifNote> m;
        CellNotes(PickCell(rnd, dens), 0, m);
        CellNotes(PickCell(rnd, dens), BARSTEPS, m);
        return m;
    };
    std::vector<MotifNote> motifA = motifRhythm(a.density), motifB = motifRhythm(std::min(2, a.density + 1));
    int degree = 4;
    a.shapedA = motifA;
    a.shapedB = motifB;
    ShapeMelody(rnd, a.shapedA, a.progs[a.progA], 0, degree);
    if (c.mood.fanfare) {
        // Root, third, fifth and octave on the first notes, so the call rings out over each chord
        // the motif returns on.
        static const int arpeggio[4] = {0, 2, 4, 7};
        for (size_t i = 0; i < a.shapedA.size() && i < 4 && a.shapedA[i].start < BARSTEPS; i++)
            a.shapedA[i].offset = arpeggio[i];
    }
    degree = 2;
    ShapeMelody(rnd, a.shapedB, a.progs[a.progB], 0, degree);
}

// The melody of a section: the motif, the motif over the next chords, the motif again (a varied
// copy in A2), then a cadence phrase that comes to rest on a chord tone; in the break, long chord
// tones an octave down.
void WriteMelody(Composer &c, const Arrangement &a, SectionKind kind, const int8_t *roots, int sectionStart)
{
    FG_Random &rnd = c.rnd;
    if (kind == SEC_BREAK) {
        for (int bar = 0; bar < SECTIONBARS; bar += 2)
            c.Note(1, a.h.Degree(a.leadBase - 12, roots[bar] + 2 * rnd.Below(3)), sectionStart + bar * BARSTEPS,
                   2 * BARSTEPS, a.songEnd);
        return;
    }
    const std::vector<MotifNote> &motif = kind == SEC_B ? a.shapedB : a.shapedA;
    std::vector<MotifNote> phrase;
    for (int rep = 0; rep < 3; rep++)
        for (MotifNote n : motif) {
            n.start += rep * 2 * BARSTEPS;
            phrase.push_back(n);
        }
    std::vector<MotifNote> tail;
    CellNotes(PickCell(rnd, a.density), 6 * BARSTEPS, tail);
    CellNotes(cadenceCells[rnd.Below(3)], 7 * BARSTEPS, tail);
    int d = phrase.back().offset + roots[5];
    ShapeMelody(rnd, tail, roots, 0, d);
    if (kind == SEC_A2) {
        std::vector<MotifNote> varied(phrase.begin() + motif.size() * 2, phrase.end());
        int vd = varied.front().offset + roots[4];
        ShapeMelody(rnd, varied, roots, 0, vd);
        std::copy(varied.begin(), varied.end(), phrase.begin() + motif.size() * 2);
    }
    phrase.insert(phrase.end(), tail.begin(), tail.end());
    for (const MotifNote &n : phrase) {
        int root = roots[n.start / BARSTEPS];
        c.Note(1, a.h.Degree(a.leadBase, root + n.offset), sectionStart + n.start, n.length, a.songEnd);
    }
}

// The bass of a bar on chord `root`, the next bar's being `next`.
void WriteBass(Composer &c, const Arrangement &a, int barStart, int root, int next)
{
    const int songEnd = a.songEnd;
    int r = a.h.Degree(a.bassBase, root), fifth = a.h.Degree(a.bassBase, root + 4);
    switch (a.bassStyle) {
    case B_EIGHTHS:
        for (int i = 0; i < 8; i++)
            c.Note(2, i == 6 ? fifth : i == 7 ? r + 12 : r, barStart + 2 * i, 2, songEnd);
        break;
    case B_ROOTFIFTH:
        for (int i = 0; i < 4; i++)
            c.Note(2, i % 2 ? fifth : r, barStart + 4 * i, 3, songEnd);
        break;
    case B_HALF:
        c.Note(2, r, barStart, 8, songEnd);
        c.Note(2, fifth, barStart + 8, 8, songEnd);
        break;
    case B_WALK: {
        int approach = a.h.Degree(a.bassBase, next + (c.rnd.Below(2) ? 1 : -1));
        int walk[4] = {r, a.h.Degree(a.bassBase, root + 2), fifth, approach};
        for (int i = 0; i < 4; i++)
            c.Note(2, walk[i], barStart + 4 * i, 4, songEnd);
        break;
    }
    case B_GALLOP:
        for (int i = 0; i < 4; i++) {
            int n = i == 3 ? r + 12 : r;
            c.Note(2, n, barStart + 4 * i, 2, songEnd);
            c.Note(2, n, barStart + 4 * i + 2, 1, songEnd);
            c.Note(2, n, barStart + 4 * i + 3, 1, songEnd);
        }
        break;
    }
}

// The chords of a bar: a triad on the root, each voice moved to the octave nearest its last note
// (prevVoicing, updated), played in `style`.
void WriteChords(Composer &c, const Arrangement &a, ChordStyle style, int barStart, int root, int prevVoicing[3])
{
    const int songEnd = a.songEnd;
    int voicing[3];
    for (int v = 0; v < 3; v++) {
        int note = a.h.Degree(a.leadBase - 12, root + 2 * v);
        while (note - prevVoicing[v] > 6)
            note -= 12;
        while (prevVoicing[v] - note > 6)
            note += 12;
        voicing[v] = note;
        prevVoicing[v] = note;
    }
    for (int v = 0; v < 3; v++) {
        switch (style) {
        case C_PAD:
            c.Note(3 + v, voicing[v], barStart, BARSTEPS, songEnd);
            break;
        case C_HALF:
            c.Note(3 + v, voicing[v], barStart, 8, songEnd);
            c.Note(3 + v, voicing[v], barStart + 8, 8, songEnd);
            break;
        case C_STAB:
            for (int i = 0; i < 4; i++)
                c.Note(3 + v, voicing[v], barStart + 4 * i + 2, 2, songEnd);
            break;
        case C_PULSE:
            for (int i = 0; i < 4; i++)
                c.Note(3 + v, voicing[v], barStart + 4 * i, 3, songEnd);
            break;
        }
    }
}

// The percussion of bar `bar` of section `section`: the pattern of the feel, a cymbal on each
// section's first beat, a tom fill in its last bar, and only the hi-hat's quarters during the
// break.
void WriteDrums(Composer &c, Feel feel, SectionKind kind, int section, int bar, int barStart)
{
    const DrumPattern &pat = drumPatterns[feel];
    bool fill = bar == SECTIONBARS - 1;
    for (int i = 0; i < BARSTEPS; i++) {
        uint8_t hits = 0;
        if (kind == SEC_BREAK) {
            if (i % 4 == 0)
                hits |= D_HH;
            if (bar % 2 == 0 && i == 0)
                hits |= D_BD;
        } else if (fill && i >= 8) {
            if (i == 8 || i == 10 || i == 12) {
                hits |= D_TT;
                c.TomPitch(barStart + i, TOM_HZ * (1.4 - 0.2 * (i - 8) / 2));   // a falling run
            }
            if (i >= 14)
                hits |= D_SD;
            if (i == 8)
                hits |= D_BD;
        } else {
            if (pat.kick[i] == 'x')
                hits |= D_BD;
            if (pat.snare[i] == 'x')
                hits |= D_SD;
            if (pat.hihat[i] == 'x')
                hits |= D_HH;
        }
        if (bar == 0 && i == 0) {
            hits |= D_CY;
            if (section > 0)
                c.TomPitch(barStart, TOM_HZ);   // back from the last fill's run
        }
        c.Drums(barStart + i, hits);
    }
}

// The whole song, section by section in the order of the form: the melody, then bar by bar the
// bass, the chords and the drums.
void WriteSong(Composer &c, int sections)
{
    Arrangement a = Arrange(c, sections);
    WriteMotifs(c, a);
    int prevVoicing[3] = {a.leadBase - 5, a.leadBase - 1, a.leadBase + 2};
    for (int s = 0; s < sections; s++) {
        SectionKind kind = form[s];
        int8_t roots[SECTIONBARS];
        std::copy(std::begin(a.progs[kind == SEC_B ? a.progB : a.progA]), std::end(a.progs[kind == SEC_B ? a.progB : a.progA]), roots);
        if (s == sections - 1)
            roots[SECTIONBARS - 1] = 4;    // end on the dominant, which leads back to the start
        int sectionStart = s * SECTIONBARS * BARSTEPS;
        WriteMelody(c, a, kind, roots, sectionStart);
        for (int bar = 0; bar < SECTIONBARS; bar++) {
            int barStart = sectionStart + bar * BARSTEPS;
            int root = roots[bar];
            int next = bar + 1 < SECTIONBARS ? roots[bar + 1] : 0;
            WriteBass(c, a, barStart, root, next);
            WriteChords(c, a, kind == SEC_BREAK ? C_PAD : kind == SEC_B ? a.chordStyleB : a.chordStyle, barStart, root,
                        prevVoicing);
            WriteDrums(c, a.feel, kind, s, bar, barStart);
        }
    }
}

int SectionsFor(const SongDef &def)
{
    // Eight bars of four beats each; enough sections for at least 75 seconds.
    double seconds = SECTIONBARS * 4 * 60.0 / def.bpm;
    int n = 4;
    while (n < MAXSECTIONS && n * seconds < 75)
        n++;
    return n;
}

}  // namespace

bool FG_SongPlayed(int song) { return song >= 0 && song < FG_SONGCOUNT && songs[song].played; }

const char *FG_SongName(int song) { return song >= 0 && song < FG_SONGCOUNT ? songs[song].name : nullptr; }

bool FG_ComposeSong(int song, FgSong &out)
{
    if (song < 0 || song >= FG_SONGCOUNT)
        return false;
    Composer c(song);
    int sections = SectionsFor(c.def);
    WriteSong(c, sections);
    c.Finish(c.Tick(sections * SECTIONBARS * BARSTEPS), out);
    return true;
}

void FG_AudioSongs(const FgSet &, std::vector<FgSong> &songs)
{
    songs.assign(FG_SONGCOUNT, FgSong{});
    for (int s = 0; s < FG_SONGCOUNT; s++)
        FG_ComposeSong(s, songs[s]);
}

uint32_t FG_SongLoopTicks(const FgSong &song)
{
    uint32_t ticks = 1;
    for (size_t i = 0; i + 1 < song.events.size(); i++)
        ticks += song.events[i].delay;
    return ticks;
}
