// The FM synthesizer: a software model of the two-operator, nine-channel OPL2 chip that plays the
// AdLib effects and the music. It owns the one chip instance and the shared level and wave tables.
// Pure computation: no threads, no timers, no I/O. Registers are written exactly as a program
// would write the chip's register port; SYN_Render turns the current state into samples at the
// output rate given at creation.
//
// Units are the chip's own: envelope attenuation in 0.1875 dB steps (0 loudest, 511 silent), wave
// entries in 1/256 of 6 dB with the sign in bit 0, phase counters in 16.16 over a 1024-entry period.
#pragma once

#include <cstdint>

constexpr uint32_t SYN_CLOCK = 3579545;    // the chip's clock in Hz
constexpr int SYN_LEVELTABLE = 6144;       // length of the level table; a wave value this large is silence
constexpr int SYN_WAVETABLE = 4 * 1024;

enum synenvstate : uint8_t { ENV_OFF, ENV_RELEASE, ENV_SUSTAIN, ENV_DECAY, ENV_ATTACK };

// Key flags: a melodic key-on (register 0xB0 group) and a rhythm key-on (register 0xBD) hold an
// operator independently; it is released only when both have let go.
constexpr uint32_t SYN_KEY_MELODIC = 1;
constexpr uint32_t SYN_KEY_RHYTHM = 2;

struct synop {
    int32_t attackIndex, decayIndex, releaseIndex;   // 0 for rate 0, else 16 + 4 × rate
    uint8_t ksrShift;           // 2, or 0 with the key-scale-rate bit
    uint8_t kslShift;           // 31 (none), 1 (3 dB an octave), 2 (1.5 dB), 0 (6 dB)
    uint8_t ksr;                // key-scale rate the selectors were last computed with
    uint8_t multiple;           // twice the chip's frequency multiple
    uint32_t phase;             // 16.16 position in the wave period
    uint32_t phaseStep;
    uint32_t currentStep;       // phaseStep with the vibrato of the present vibrato position
    uint8_t feedbackShift;      // modulators only: 0 or 8 … 14
    uint8_t connection;         // modulators only: 1 additive, 0 frequency modulation
    int32_t prevOut[2];         // modulators only: last two outputs, for feedback
    uint8_t sustainFlag;
    uint8_t state;              // synenvstate
    uint32_t totalLevel;        // register TL × 4
    uint32_t totalLevelKsl;     // total level plus key scaling
    int32_t attenuation;        // envelope, 0 … 511
    uint32_t sustainLevel;
    uint8_t attackShift, attackRow, decayShift, decayRow, releaseShift, releaseRow;
    uint32_t envMask;           // the state's rate: counter bits that must be 0 for a step, all ones when frozen
    uint8_t envShift, envRow;
    uint32_t keyFlags;
    uint32_t tremoloMask;       // all ones with tremolo on
    uint8_t vibrato;
    uint32_t waveOffset;        // 0, 1024, 2048, 3072
};

struct synchannel {
    synop op[2];                // 0 modulator, 1 carrier
    uint32_t blockFnum;         // block × 1024 + F-number
    uint32_t basePhaseStep;
    uint32_t kslBase;
    uint8_t keyCode;
};

struct synchip {
    synchannel channels[9];
    uint32_t envCounter, envTimer, envTimerStep, envTimerOverflow;
    uint8_t rhythm;             // low 6 bits of 0xBD
    uint32_t phaseSteps[1024];  // by F-number, before the block shift
    uint8_t tremoloDepth;       // bit 7 of 0xBD
    uint8_t vibratoDepth;       // 8 with bit 6 of 0xBD, else 0
    uint32_t tremoloCounter, tremoloStep, vibratoCounter, vibratoStep;   // 8.24
    uint32_t noise;             // 23-bit shift register
    uint32_t noisePhase, noiseStep;
    uint8_t waveSelectCapable, waveSelect;
    uint32_t timer1, timer2;    // stored, never run
    uint8_t timerFlags, status, statusMask;
    uint8_t mode;               // register 8; only note-select (0x40) is used
    uint32_t clock, rate;
    double freqBase;
    int32_t vibratoIndex;       // of the sample being computed
    int32_t stepsVibratoIndex;  // the vibrato position the operators' current steps are for, or −1
    uint32_t envMaskAll;        // every operator's envMask and-ed together …
    uint8_t envMasksChanged;    // … once more before the next envelope step when set
};

// Creates the one synthesizer for the given clock and output rate: 0 on success, −1 when one
// already exists or memory runs out.
int SYN_Create(uint32_t clock, uint32_t rate);
// Releases the synthesizer so a later SYN_Create may make one for another rate.
void SYN_Destroy();
void SYN_Reset();
void SYN_WriteReg(uint8_t reg, uint8_t value);
// Fills `frames` stereo frames of signed 16-bit samples (the same mono value on both sides).
void SYN_Render(int16_t *buffer, int32_t frames);

// Read-only view of the chip, null before SYN_Create; for inspection and tests.
const synchip *SYN_Chip();
// The shared tables, built by the first SYN_Create.
const int32_t *SYN_LevelTable();
const uint32_t *SYN_WaveTable();
