// The OPL2 model: register decoding, envelope generator, LFOs, noise and the operator output
// stages. Everything transcendental is evaluated once into the level and wave tables; per sample
// the work is integer look-ups for the 18 operators.
#include "sound/synth.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

synchip *chip;

bool tablesBuilt;
// The sum of an audible attenuation (below QUIET, times 16) and any wave value stays below twice
// the table's length: the upper half is silence, so a look-up needs no test.
int32_t levelTable[2 * SYN_LEVELTABLE];
uint32_t waveTable[SYN_WAVETABLE];

// Twice the chip's multiples, so that the ½ of value 0 stays an integer.
const uint8_t multipleTable[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

const uint8_t kslBaseRow[16] = {0,   96,  128, 148, 160, 172, 180, 188,
                                192, 200, 204, 208, 212, 216, 220, 224};

const uint8_t envIncrements[15][8] = {
    {0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 1, 0, 1}, {0, 1, 1, 1, 0, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 2},
    {1, 2, 1, 2, 1, 2, 1, 2}, {1, 2, 2, 2, 1, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 2, 4, 2, 2, 2, 4}, {2, 4, 2, 4, 2, 4, 2, 4}, {2, 4, 4, 4, 2, 4, 4, 4},
    {4, 4, 4, 4, 4, 4, 4, 4}, {8, 8, 8, 8, 8, 8, 8, 8}, {0, 0, 0, 0, 0, 0, 0, 0},
};
constexpr uint8_t ROW_INSTANT = 13;   // attack straight to full level
constexpr uint8_t ROW_FROZEN = 14;    // no change

constexpr int TREMOLO_LENGTH = 210;
uint8_t tremoloTable[TREMOLO_LENGTH];

const int8_t vibratoTable[128] = {
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,   1, 0, 0, 0, -1, 0, 0, 0,
    1, 0, 0, 0, -1, 0, 0, 0,  2, 1, 0, -1, -2, -1, 0, 1,
    1, 0, 0, 0, -1, 0, 0, 0,  3, 1, 0, -1, -3, -1, 0, 1,
    2, 1, 0, -1, -2, -1, 0, 1, 4, 2, 0, -2, -4, -2, 0, 2,
    2, 1, 0, -1, -2, -1, 0, 1, 5, 2, 0, -2, -5, -2, 0, 2,
    3, 1, 0, -1, -3, -1, 0, 1, 6, 3, 0, -3, -6, -3, 0, 3,
    3, 1, 0, -1, -3, -1, 0, 1, 7, 3, 0, -3, -7, -3, 0, 3,
};

// Low 5 bits of an operator register → operator number (2 × channel + carrier), −1 for the gaps.
const int8_t operatorMap[32] = {
    0,  2,  4,  1,  3,  5,  -1, -1, 6,  8,  10, 7,  9,  11, -1, -1,
    12, 14, 16, 13, 15, 17, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};

uint8_t rateShift[96];
uint8_t rateRow[96];

constexpr int32_t SILENT = 511;
constexpr int32_t QUIET = SYN_LEVELTABLE >> 4;   // attenuations from here on contribute nothing

void SYN_BuildTables()
{
    for (int x = 0; x < 256; x++) {
        double m = 65536.0 / std::pow(2.0, (x + 1) / 256.0);
        int32_t n = static_cast<int32_t>(std::floor(m)) >> 4;
        n = (n >> 1) + (n & 1);
        n *= 2;
        for (int i = 0; i < 12; i++) {
            levelTable[2 * x + 512 * i] = n >> i;
            levelTable[2 * x + 1 + 512 * i] = -(n >> i);
        }
    }
    for (int i = 0; i < 1024; i++) {
        double m = std::sin((2 * i + 1) * M_PI / 1024);
        double o = 8 * std::log2(1.0 / std::fabs(m)) * 32;
        int32_t n = static_cast<int32_t>(2 * o);
        n = (n >> 1) + (n & 1);
        waveTable[i] = static_cast<uint32_t>(n * 2 + (m < 0 ? 1 : 0));
    }
    for (int i = 0; i < 1024; i++) {
        waveTable[1024 + i] = (i & 512) ? SYN_LEVELTABLE : waveTable[i];
        waveTable[2048 + i] = waveTable[i & 511];
        waveTable[3072 + i] = (i & 256) ? SYN_LEVELTABLE : waveTable[i & 255];
    }

    int t = 0;
    for (int i = 0; i < 7; i++)
        tremoloTable[t++] = 0;
    for (int v = 1; v <= 25; v++)
        for (int k = 0; k < 4; k++)
            tremoloTable[t++] = static_cast<uint8_t>(v);
    for (int k = 0; k < 3; k++)
        tremoloTable[t++] = 26;
    for (int v = 25; v >= 1; v--)
        for (int k = 0; k < 4; k++)
            tremoloTable[t++] = static_cast<uint8_t>(v);

    for (int i = 0; i < 96; i++) {
        if (i < 16) {
            rateShift[i] = 0;
            rateRow[i] = ROW_FROZEN;
        } else if (i < 64) {
            rateShift[i] = static_cast<uint8_t>(12 - (i - 16) / 4);
            rateRow[i] = static_cast<uint8_t>(i % 4);
        } else if (i < 76) {
            rateShift[i] = 0;
            rateRow[i] = static_cast<uint8_t>(i - 64);
        } else {
            rateShift[i] = 0;
            rateRow[i] = 12;
        }
    }
    tablesBuilt = true;
}

void SYN_SetRates()
{
    double f = chip->rate ? (chip->clock / 72.0) / chip->rate : 0.0;
    chip->freqBase = f;
    for (int i = 0; i < 1024; i++)
        chip->phaseSteps[i] = static_cast<uint32_t>(i * 64 * f * 64);
    chip->tremoloStep = static_cast<uint32_t>(f * 262144);
    chip->vibratoStep = static_cast<uint32_t>(f * 16384);
    chip->noiseStep = static_cast<uint32_t>(f * 65536);
    chip->envTimerStep = static_cast<uint32_t>(f * 65536);
    chip->envTimerOverflow = 65536;
}

// The rate the envelope steps at in its present state: a step falls on the counter values whose
// bits under envMask are 0 (all ones while nothing changes).
void SelectEnvelope(synop *op)
{
    chip->envMasksChanged = 1;
    uint8_t shift = 0, row = ROW_FROZEN;
    switch (op->state) {
    case ENV_ATTACK:
        shift = op->attackShift;
        row = op->attackRow;
        break;
    case ENV_DECAY:
        shift = op->decayShift;
        row = op->decayRow;
        break;
    case ENV_SUSTAIN:
        if (op->sustainFlag) {
            op->envMask = ~0u;
            return;
        }
        shift = op->releaseShift;
        row = op->releaseRow;
        break;
    case ENV_RELEASE:
        shift = op->releaseShift;
        row = op->releaseRow;
        break;
    default:
        op->envMask = ~0u;
        return;
    }
    op->envShift = shift;
    op->envRow = row;
    op->envMask = (1u << shift) - 1;
}

void SelectAttack(synop *op)
{
    int index = op->attackIndex + op->ksr;
    if (index >= 78) {
        op->attackShift = 0;
        op->attackRow = ROW_INSTANT;
    } else {
        op->attackShift = rateShift[index];
        op->attackRow = rateRow[index];
    }
    SelectEnvelope(op);
}

void SelectDecay(synop *op)
{
    op->decayShift = rateShift[op->decayIndex + op->ksr];
    op->decayRow = rateRow[op->decayIndex + op->ksr];
    SelectEnvelope(op);
}

void SelectRelease(synop *op)
{
    op->releaseShift = rateShift[op->releaseIndex + op->ksr];
    op->releaseRow = rateRow[op->releaseIndex + op->ksr];
    SelectEnvelope(op);
}

void SYN_UpdateRates(synchannel *ch, synop *op)
{
    op->phaseStep = ch->basePhaseStep * op->multiple;
    chip->stepsVibratoIndex = -1;
    uint8_t ksr = ch->keyCode >> op->ksrShift;
    if (ksr != op->ksr) {
        op->ksr = ksr;
        SelectAttack(op);
        SelectDecay(op);
        SelectRelease(op);
    }
}

void SYN_KeyOn(synop *op, uint32_t flag)
{
    if (!op->keyFlags) {
        op->phase = 0;
        op->state = ENV_ATTACK;
        SelectEnvelope(op);
    }
    op->keyFlags |= flag;
}

void SYN_KeyOff(synop *op, uint32_t flag)
{
    if (!op->keyFlags)
        return;
    op->keyFlags &= ~flag;
    if (!op->keyFlags && op->state > ENV_RELEASE) {
        op->state = ENV_RELEASE;
        SelectEnvelope(op);
    }
}

void RhythmKey(synop *op, bool on)
{
    if (on)
        SYN_KeyOn(op, SYN_KEY_RHYTHM);
    else
        SYN_KeyOff(op, SYN_KEY_RHYTHM);
}

int32_t RateIndex(int rate)
{
    return rate ? 16 + 4 * rate : 0;
}

void WriteOperatorGroup(uint8_t reg, uint8_t v)
{
    int slot = operatorMap[reg & 0x1F];
    if (slot < 0)
        return;
    synchannel *ch = &chip->channels[slot / 2];
    synop *op = &ch->op[slot & 1];
    switch (reg & 0xE0) {
    case 0x20:
        op->multiple = multipleTable[v & 15];
        op->ksrShift = (v & 0x10) ? 0 : 2;
        op->sustainFlag = v & 0x20;
        op->vibrato = v & 0x40;
        op->tremoloMask = (v & 0x80) ? ~0u : 0;
        SYN_UpdateRates(ch, op);
        SelectEnvelope(op);
        break;
    case 0x40: {
        // Key-scale level 1 is 3 dB an octave, 2 is 1.5 dB, 3 is 6 dB, as on the chip.
        static const uint8_t kslShifts[4] = {31, 1, 2, 0};
        op->kslShift = kslShifts[v >> 6];
        op->totalLevel = (v & 63) * 4u;
        op->totalLevelKsl = op->totalLevel + (ch->kslBase >> op->kslShift);
        break;
    }
    case 0x60:
        op->attackIndex = RateIndex(v >> 4);
        op->decayIndex = RateIndex(v & 15);
        SelectAttack(op);
        SelectDecay(op);
        break;
    case 0x80:
        op->sustainLevel = (v >> 4) == 15 ? 496u : 16u * (v >> 4);
        op->releaseIndex = RateIndex(v & 15);
        SelectRelease(op);
        break;
    case 0xE0:
        if (chip->waveSelect)
            op->waveOffset = (v & 3) * 1024u;
        break;
    }
}

void WriteRhythm(uint8_t v)
{
    chip->tremoloDepth = v & 0x80;
    chip->vibratoDepth = (v & 0x40) ? 8 : 0;
    chip->rhythm = v & 0x3F;
    synchannel *ch = chip->channels;
    bool on = v & 0x20;
    RhythmKey(&ch[6].op[0], on && (v & 0x10));   // bass drum
    RhythmKey(&ch[6].op[1], on && (v & 0x10));
    RhythmKey(&ch[7].op[1], on && (v & 0x08));   // snare drum
    RhythmKey(&ch[8].op[0], on && (v & 0x04));   // tom-tom
    RhythmKey(&ch[8].op[1], on && (v & 0x02));   // top cymbal
    RhythmKey(&ch[7].op[0], on && (v & 0x01));   // hi-hat
}

void WriteFrequency(uint8_t reg, uint8_t v)
{
    int c = reg & 15;
    if (c > 8)
        return;
    synchannel *ch = &chip->channels[c];
    uint32_t value;
    if (reg & 0x10) {
        value = ((v & 0x1Fu) << 8) | (ch->blockFnum & 0xFF);
        if (v & 0x20) {
            SYN_KeyOn(&ch->op[0], SYN_KEY_MELODIC);
            SYN_KeyOn(&ch->op[1], SYN_KEY_MELODIC);
        } else {
            SYN_KeyOff(&ch->op[0], SYN_KEY_MELODIC);
            SYN_KeyOff(&ch->op[1], SYN_KEY_MELODIC);
        }
    } else {
        value = (ch->blockFnum & 0x1F00) | v;
    }
    if (value == ch->blockFnum)
        return;
    ch->blockFnum = value;
    uint32_t block = value >> 10;
    ch->kslBase = (kslBaseRow[(value >> 6) & 15] >= 32 * (7 - block))
                      ? kslBaseRow[(value >> 6) & 15] - 32 * (7 - block)
                      : 0;
    ch->basePhaseStep = chip->phaseSteps[value & 1023] >> (7 - block);
    uint32_t noteBit = (chip->mode & 0x40) ? (value >> 8) & 1 : (value >> 9) & 1;
    ch->keyCode = static_cast<uint8_t>(block * 2 + noteBit);
    for (synop &op : ch->op) {
        op.totalLevelKsl = op.totalLevel + (ch->kslBase >> op.kslShift);
        SYN_UpdateRates(ch, &op);
    }
}

void WriteConnection(uint8_t reg, uint8_t v)
{
    int c = reg & 15;
    if (c > 8)
        return;
    synchannel *ch = &chip->channels[c];
    synop *mod = &ch->op[0];
    mod->feedbackShift = ((v >> 1) & 7) ? static_cast<uint8_t>(((v >> 1) & 7) + 7) : 0;
    mod->connection = v & 1;
}

void WriteControl(uint8_t reg, uint8_t v)
{
    switch (reg) {
    case 1:
        if (chip->waveSelectCapable)
            chip->waveSelect = v & 0x20;
        break;
    case 2:
        chip->timer1 = (256u - v) * 4;
        break;
    case 3:
        chip->timer2 = (256u - v) * 16;
        break;
    case 4:
        if (v & 0x80) {
            chip->status = 0;
        } else {
            chip->timerFlags = v & 3;
            chip->statusMask = v & 0x78;
        }
        break;
    case 8:
        chip->mode = v;
        break;
    }
}

// Attenuation of an operator for this sample; QUIET or more is inaudible.
inline uint32_t Level(const synop *op, uint32_t tremolo)
{
    return op->totalLevelKsl + static_cast<uint32_t>(op->attenuation) + (tremolo & op->tremoloMask);
}

// An operator as a block sees it: whether it is heard, and its output for a wave position as
// levels[wave[position]].
struct opstage {
    bool audible;
    const int32_t *levels;
    const uint32_t *wave;
};

opstage Stage(const synop *op, uint32_t tremolo)
{
    const uint32_t level = Level(op, tremolo);
    return {level < QUIET, levelTable + (level < QUIET ? level * 16 : 0), waveTable + op->waveOffset};
}

inline int32_t Out(const opstage &op, uint32_t position)
{
    return op.levels[op.wave[position & 1023]];
}

// One envelope step, on a counter value the envelope's rate steps at.
void StepEnvelope(synop *op, uint32_t counter)
{
    // A frozen envelope's mask lets the counter's wrap to 0 through.
    if (op->envMask == ~0u)
        return;
    int32_t inc = envIncrements[op->envRow][(counter >> op->envShift) & 7];
    switch (op->state) {
    case ENV_ATTACK:
        op->attenuation += (~op->attenuation * inc) >> 3;
        if (op->attenuation <= 0) {
            op->attenuation = 0;
            op->state = ENV_DECAY;
            SelectEnvelope(op);
        }
        break;
    case ENV_DECAY:
        op->attenuation += inc;
        if (op->attenuation >= static_cast<int32_t>(op->sustainLevel)) {
            op->state = ENV_SUSTAIN;
            SelectEnvelope(op);
        }
        break;
    case ENV_SUSTAIN:
        op->attenuation += inc;
        if (op->attenuation > SILENT)
            op->attenuation = SILENT;
        break;
    case ENV_RELEASE:
        op->attenuation += inc;
        if (op->attenuation >= SILENT) {
            op->attenuation = SILENT;
            op->state = ENV_OFF;
            SelectEnvelope(op);
        }
        break;
    }
}

// The bits of the envelope counter under every operator's mask: a counter value with any of them
// set steps no envelope.
void CombineEnvelopeMasks()
{
    uint32_t all = ~0u;
    for (const synchannel &ch : chip->channels)
        for (const synop &op : ch.op)
            all &= op.envMask;
    chip->envMaskAll = all;
    chip->envMasksChanged = 0;
}

// Every operator's phase step with the vibrato of position `index`.
void SelectSteps(int32_t index)
{
    for (synchannel &ch : chip->channels) {
        int32_t vib = vibratoTable[index + 16 * ((ch.blockFnum >> 7) & 7)];
        for (synop &op : ch.op) {
            if (op.vibrato && vib) {
                uint32_t copy = ch.blockFnum + static_cast<uint32_t>(vib);
                op.currentStep = (chip->phaseSteps[copy & 1023] >> (7 - ((copy >> 10) & 7))) * op.multiple;
            } else {
                op.currentStep = op.phaseStep;
            }
        }
    }
    chip->stepsVibratoIndex = index;
}

// The envelope clock's ticks that follow one sample, each stepping the envelopes due on it.
void EnvelopeTicks()
{
    chip->envTimer += chip->envTimerStep;
    while (chip->envTimer >= chip->envTimerOverflow) {
        chip->envTimer -= chip->envTimerOverflow;
        chip->envCounter++;
        if (chip->envMasksChanged)
            CombineEnvelopeMasks();
        if (chip->envCounter & chip->envMaskAll)
            continue;
        for (synchannel &ch : chip->channels)
            for (synop &op : ch.op)
                if (!(chip->envCounter & op.envMask))
                    StepEnvelope(&op, chip->envCounter);
    }
}

void NoiseTick()
{
    if (chip->noise & 1)
        chip->noise ^= 0x800302;
    chip->noise >>= 1;
}

// The noise register over `samples` samples: it shifts once for every whole turn of its phase.
void StepNoise(uint32_t samples)
{
    const uint64_t phase = chip->noisePhase + static_cast<uint64_t>(chip->noiseStep) * samples;
    chip->noisePhase = static_cast<uint32_t>(phase & 0xFFFF);
    for (uint64_t k = phase >> 16; k; k--)
        NoiseTick();
}

// The most samples rendered as one block: the mix of a block is kept on the stack.
constexpr int32_t BLOCK = 512;

// How many samples from the present one on, at most `limit`, an LFO keeps the table index it has
// now: its counter (already advanced for the present sample) moves by `step` a sample and the index
// is counter >> 24. No step never moves it.
int32_t SamplesOnIndex(uint32_t counter, uint32_t step, int32_t limit)
{
    if (!step)
        return limit;
    const uint64_t next = (static_cast<uint64_t>(counter >> 24) + 1) << 24;
    const uint64_t samples = (next - counter - 1) / step + 1;
    return samples < static_cast<uint64_t>(limit) ? static_cast<int32_t>(samples) : limit;
}

// What bounds a block, from the operators as they are at its first sample.
struct blockplan {
    uint32_t heardMask;     // the envelope masks of the operators heard or rising, and-ed together
    uint32_t unheard;       // a bit for every other operator (2 × channel + k) whose envelope moves
    bool tremolo, vibrato;  // some operator follows the LFO
};

// An envelope step can change what a block sounds like only for an operator heard now, or rising.
// Any other envelope only falls further: the operator stays unheard for the rest of the block and
// its steps can be made at the block's end.
blockplan Plan(uint32_t tremolo)
{
    blockplan plan{~0u, 0, false, false};
    for (int i = 0; i < 18; i++) {
        const synop &op = chip->channels[i / 2].op[i & 1];
        if (op.state == ENV_ATTACK || Level(&op, tremolo) < QUIET)
            plan.heardMask &= op.envMask;
        else if (op.envMask != ~0u)
            plan.unheard |= 1u << i;
        plan.tremolo |= op.tremoloMask != 0;
        plan.vibrato |= op.vibrato != 0;
    }
    return plan;
}

// How many samples from the present one on, at most `limit`, pass before an envelope under `mask`
// steps: the block's last sample is the one after which that step falls.
int32_t SamplesToEnvelopeStep(uint32_t mask, int32_t limit)
{
    if (!chip->envTimerStep)
        return limit;
    // The first counter value at which such an envelope steps, and the ticks until then.
    const uint64_t next = (static_cast<uint64_t>(chip->envCounter) | mask) + 1;
    const uint64_t ticks = next - chip->envCounter;
    const uint64_t timer = ticks * chip->envTimerOverflow - chip->envTimer;
    const uint64_t samples = (timer + chip->envTimerStep - 1) / chip->envTimerStep;
    return samples < static_cast<uint64_t>(limit) ? static_cast<int32_t>(samples) : limit;
}

// The steps of an operator's envelope on the counter values after `from`, `ticks` of them.
void StepEnvelopeOver(synop *op, uint32_t from, uint32_t ticks)
{
    while (op->envMask != ~0u) {
        // The distance to the next counter value whose bits under the mask are 0.
        const uint32_t gap = (op->envMask & ~from) + 1;
        if (gap > ticks)
            return;
        from += gap;
        ticks -= gap;
        StepEnvelope(op, from);
    }
}

// A two-operator voice over n samples of one block, in which its operators' levels, steps and
// waves do not change: added into mix, phases and feedback carried on. The modulator gives its
// output of the sample before, to the carrier's phase or (additive) to the mix, and its last two
// outputs feed back into its own phase. The bass drum is such a voice heard twice as loud, whose
// additive modulator is not heard at all.
template <bool BASS_DRUM>
void VoiceBlock(synchannel *ch, uint32_t tremolo, int32_t *mix, int32_t n)
{
    synop *mod = &ch->op[0], *car = &ch->op[1];
    const opstage m = Stage(mod, tremolo), c = Stage(car, tremolo);
    const uint32_t modStep = mod->currentStep, carStep = car->currentStep;
    int32_t prev0 = mod->prevOut[0], prev1 = mod->prevOut[1];
    if (!m.audible && !c.audible && !prev1) {
        mod->prevOut[0] = 0;
        mod->phase += modStep * static_cast<uint32_t>(n);
        car->phase += carStep * static_cast<uint32_t>(n);
        return;
    }
    const uint8_t feedbackShift = mod->feedbackShift;
    const bool toCarrier = !mod->connection, heard = mod->connection && !BASS_DRUM;
    uint32_t modPhase = mod->phase, carPhase = car->phase;
    for (int32_t i = 0; i < n; i++) {
        const int32_t feedback = prev0 + prev1;
        const int32_t delayed = prev1;
        prev0 = prev1;
        prev1 = 0;
        if (m.audible) {
            const uint32_t offset = feedbackShift ? static_cast<uint32_t>(feedback) << feedbackShift : 0;
            prev1 = Out(m, ((modPhase & ~0xFFFFu) + offset) >> 16);
        }
        int32_t out = heard ? delayed : 0;
        if (c.audible)
            out += Out(c, (carPhase >> 16) + (toCarrier ? static_cast<uint32_t>(delayed) : 0));
        mix[i] += BASS_DRUM ? 2 * out : out;
        modPhase += modStep;
        carPhase += carStep;
    }
    mod->phase = modPhase;
    car->phase = carPhase;
    mod->prevOut[0] = prev0;
    mod->prevOut[1] = prev1;
}

// The four percussion voices of channels 7 and 8 over n samples of one block, twice as loud as a
// melodic voice. Hi-hat, snare and cymbal read their waves at a few fixed positions chosen by bits
// of the hi-hat's and the cymbal's phases and by the noise register, which moves under them.
void PercussionBlock(uint32_t tremolo, int32_t *mix, int32_t n)
{
    synop *hh = &chip->channels[7].op[0], *sd = &chip->channels[7].op[1];
    synop *tt = &chip->channels[8].op[0], *tc = &chip->channels[8].op[1];
    const opstage h = Stage(hh, tremolo), s = Stage(sd, tremolo), t = Stage(tt, tremolo), c = Stage(tc, tremolo);
    if (!h.audible && !s.audible && !t.audible && !c.audible) {
        for (synop *op : {hh, sd, tt, tc})
            op->phase += op->currentStep * static_cast<uint32_t>(n);
        StepNoise(static_cast<uint32_t>(n));
        return;
    }
    for (int32_t i = 0; i < n; i++) {
        const uint32_t noise = chip->noise & 1;
        const uint32_t hhPhase = hh->phase >> 16, tcPhase = tc->phase >> 16;
        const bool hhBits = (((hhPhase >> 2) ^ (hhPhase >> 7)) & 1) | ((hhPhase >> 3) & 1);
        const bool tcBits = ((tcPhase >> 3) ^ (tcPhase >> 5)) & 1;
        int32_t out = 0;
        if (h.audible) {
            uint32_t position = (hhBits || tcBits) ? 0x234 : 0xD0;
            if (noise)
                position = (position & 0x200) ? 0x2D0 : 0x34;
            out += Out(h, position);
        }
        if (s.audible)
            out += Out(s, ((hhPhase & 0x100) ? 0x200 : 0x100) ^ (noise ? 0x100 : 0));
        if (t.audible)
            out += Out(t, tt->phase >> 16);
        if (c.audible)
            out += Out(c, (hhBits || tcBits) ? 0x300 : 0x100);
        mix[i] += 2 * out;
        for (synop *op : {hh, sd, tt, tc})
            op->phase += op->currentStep;
        chip->noisePhase += chip->noiseStep;
        for (uint32_t k = chip->noisePhase >> 16; k; k--)
            NoiseTick();
        chip->noisePhase &= 0xFFFF;
    }
}

} // namespace

int SYN_Create(uint32_t clock, uint32_t rate)
{
    if (chip)
        return -1;
    if (!tablesBuilt)
        SYN_BuildTables();
    chip = static_cast<synchip *>(calloc(1, sizeof(synchip)));
    if (!chip)
        return -1;
    chip->waveSelectCapable = 1;
    chip->clock = clock;
    chip->rate = rate;
    SYN_SetRates();
    SYN_Reset();
    return 0;
}

void SYN_Destroy()
{
    free(chip);
    chip = nullptr;
}

void SYN_Reset()
{
    chip->envTimer = chip->envCounter = 0;
    chip->noise = 1;
    chip->mode = 0;
    chip->status = 0;
    chip->timerFlags = 0;
    for (uint8_t r = 1; r <= 4; r++)
        SYN_WriteReg(r, 0);
    for (int r = 0xFF; r >= 0x20; r--)
        SYN_WriteReg(static_cast<uint8_t>(r), 0);
    for (synchannel &ch : chip->channels) {
        for (synop &op : ch.op) {
            op.waveOffset = 0;
            op.state = ENV_OFF;
            op.attenuation = SILENT;
            SelectEnvelope(&op);
        }
    }
}

void SYN_WriteReg(uint8_t reg, uint8_t value)
{
    switch (reg & 0xE0) {
    case 0x00:
        WriteControl(reg, value);
        break;
    case 0xA0:
        if (reg == 0xBD)
            WriteRhythm(value);
        else
            WriteFrequency(reg, value);
        break;
    case 0xC0:
        if ((reg & 0x1F) <= 8)
            WriteConnection(reg, value);
        break;
    default:
        WriteOperatorGroup(reg, value);
        break;
    }
}

// The samples are made in blocks over which no operator's level or step changes: between
// envelope steps, and between moves of the tremolo and vibrato positions where an operator follows
// them. Within a block each channel is rendered on its own, a silent one not at all; the mix, the
// phases and the chip's state come out as if every sample had been made in turn.
void SYN_Render(int16_t *buffer, int32_t frames)
{
    const bool rhythmMode = chip->rhythm & 0x20;
    const int melodic = rhythmMode ? 6 : 9;
    constexpr uint32_t TREMOLO_END = static_cast<uint32_t>(TREMOLO_LENGTH) << 24;
    int32_t mix[BLOCK];
    while (frames > 0) {
        chip->tremoloCounter += chip->tremoloStep;
        if (chip->tremoloCounter >= TREMOLO_END)
            chip->tremoloCounter -= TREMOLO_END;
        const uint32_t tremolo = tremoloTable[chip->tremoloCounter >> 24] >> (chip->tremoloDepth ? 0 : 2);
        chip->vibratoCounter += chip->vibratoStep;
        chip->vibratoIndex = static_cast<int32_t>((chip->vibratoCounter >> 24) & 7) + chip->vibratoDepth;
        if (chip->vibratoIndex != chip->stepsVibratoIndex)
            SelectSteps(chip->vibratoIndex);

        const blockplan plan = Plan(tremolo);
        int32_t n = SamplesToEnvelopeStep(plan.heardMask, frames < BLOCK ? frames : BLOCK);
        if (plan.tremolo)
            n = SamplesOnIndex(chip->tremoloCounter, chip->tremoloStep, n);
        if (plan.vibrato)
            n = SamplesOnIndex(chip->vibratoCounter, chip->vibratoStep, n);

        memset(mix, 0, sizeof mix[0] * static_cast<size_t>(n));
        for (int c = 0; c < melodic; c++)
            VoiceBlock<false>(&chip->channels[c], tremolo, mix, n);
        if (rhythmMode) {
            VoiceBlock<true>(&chip->channels[6], tremolo, mix, n);
            PercussionBlock(tremolo, mix, n);
        } else {
            StepNoise(static_cast<uint32_t>(n));
        }
        for (int32_t i = 0; i < n; i++) {
            int32_t sample = mix[i] * 4;
            if (sample > 32767)
                sample = 32767;
            else if (sample < -32768)
                sample = -32768;
            buffer[2 * i] = buffer[2 * i + 1] = static_cast<int16_t>(sample);
        }

        // The rest of the block's samples: the LFOs move on (the tremolo's index, and so its wrap,
        // only where no operator follows it); the envelope clock ticks on, stepping until after
        // the last sample only the envelopes that cannot be heard.
        const uint32_t more = static_cast<uint32_t>(n - 1);
        chip->tremoloCounter =
            static_cast<uint32_t>((chip->tremoloCounter + static_cast<uint64_t>(chip->tremoloStep) * more) % TREMOLO_END);
        chip->vibratoCounter += chip->vibratoStep * more;
        chip->vibratoIndex = static_cast<int32_t>((chip->vibratoCounter >> 24) & 7) + chip->vibratoDepth;
        if (chip->vibratoIndex != chip->stepsVibratoIndex)
            SelectSteps(chip->vibratoIndex);
        const uint64_t timer = chip->envTimer + static_cast<uint64_t>(chip->envTimerStep) * more;
        const uint32_t ticks = static_cast<uint32_t>(timer / chip->envTimerOverflow);
        if (ticks)
            for (uint32_t ops = plan.unheard; ops; ops &= ops - 1) {
                const int i = __builtin_ctz(ops);
                StepEnvelopeOver(&chip->channels[i / 2].op[i & 1], chip->envCounter, ticks);
            }
        chip->envCounter += ticks;
        chip->envTimer = static_cast<uint32_t>(timer % chip->envTimerOverflow);
        EnvelopeTicks();

        buffer += 2 * n;
        frames -= n;
    }
}

const synchip *SYN_Chip()
{
    return chip;
}

const int32_t *SYN_LevelTable()
{
    return levelTable;
}

const uint32_t *SYN_WaveTable()
{
    return waveTable;
}
