// The sound-effect generator: the effect descriptions and the two record builders.
#include "audio/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/common.h"

namespace {

// The ten instrument bytes in record order: 0x20, 0x23, 0x40, 0x43, 0x60, 0x63, 0x80, 0x83,
// 0xE0, 0xE3 (modulator, carrier alternating). Every patch keeps a non-zero sustain/release
// byte on both operators; the player rejects an instrument whose two are both zero.
enum SfxPatch : uint8_t { P_BLIP, P_CHIME, P_BRASS, P_GUN, P_BOOM, P_THUD, P_BUZZ, P_VOICE, P_WHOOSH, P_MOTOR, P_COUNT };

const uint8_t patches[P_COUNT][10] = {
    // P_BLIP: a soft, sustained sine with a touch of brightness, for the menus.
    {0x21, 0x21, 0x2A, 0x04, 0xF1, 0xF1, 0x0F, 0x0F, 0x00, 0x00},
    // P_CHIME: a struck bell (modulator at seven times the carrier), decaying.
    {0x07, 0x01, 0x1C, 0x00, 0xF3, 0xF3, 0xF4, 0xF5, 0x00, 0x00},
    // P_BRASS: the modulator swells in after the carrier, as a horn does.
    {0x21, 0x21, 0x14, 0x00, 0x85, 0xA4, 0x17, 0x07, 0x00, 0x00},
    // P_GUN: full-depth modulation far above the carrier; the steps jitter the pitch into noise.
    {0x0F, 0x03, 0x00, 0x00, 0xF5, 0xF7, 0xF8, 0xF8, 0x00, 0x00},
    // P_BOOM: the same idea an octave below the played pitch, decaying slowly.
    {0x01, 0x00, 0x00, 0x00, 0xF4, 0xF5, 0xF4, 0xF4, 0x00, 0x00},
    // P_THUD: a bright strike that dulls at once.
    {0x01, 0x01, 0x0E, 0x00, 0xF8, 0xF6, 0xF6, 0xF6, 0x00, 0x00},
    // P_BUZZ: a held, hollow buzz.
    {0x21, 0x21, 0x12, 0x02, 0xF0, 0xF0, 0x05, 0x05, 0x00, 0x01},
    // P_VOICE: a nasal held tone with vibrato, for cries when no digitized sound plays.
    {0x62, 0x61, 0x18, 0x00, 0xC3, 0xE2, 0x25, 0x15, 0x00, 0x01},
    // P_WHOOSH: noise-like swish with a soft onset.
    {0x0F, 0x22, 0x00, 0x06, 0xF2, 0x82, 0x03, 0x05, 0x00, 0x00},
    // P_MOTOR: a low grinding drone.
    {0x23, 0x21, 0x0C, 0x00, 0xF0, 0xF0, 0x05, 0x05, 0x01, 0x00},
};

// Operator multiple by register value, as a factor of the F-number pitch.
const double multiples[16] = {0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 12, 15, 15};

enum SegKind : uint8_t { S_END, S_TONE, S_NOISE, S_WARBLE, S_REST };

// One stretch of an effect: `steps` steps whose pitch runs from `from` to `to` Hz on a
// logarithmic scale; S_NOISE scatters each step by ± depth of the pitch, S_WARBLE swings it by
// ± depth with a period of `period` steps.
struct SfxSeg {
    SegKind kind;
    uint8_t steps;
    uint16_t from, to;
    float depth;
    uint8_t period;
};

constexpr SfxSeg T(int steps, int from, int to) { return {S_TONE, uint8_t(steps), uint16_t(from), uint16_t(to), 0, 0}; }
constexpr SfxSeg N(int steps, int from, int to, float depth) { return {S_NOISE, uint8_t(steps), uint16_t(from), uint16_t(to), depth, 0}; }
constexpr SfxSeg W(int steps, int from, int to, float depth, int period) { return {S_WARBLE, uint8_t(steps), uint16_t(from), uint16_t(to), depth, uint8_t(period)}; }
constexpr SfxSeg R(int steps) { return {S_REST, uint8_t(steps), 0, 0, 0, 0}; }

constexpr int MAXSEGS = 10;

struct SfxDef {
    const char *name;
    uint16_t priority;
    SfxPatch patch;
    SfxSeg segs[MAXSEGS];
};

// Priorities by what must be heard: menu and bump sounds give way to everything; shots replace
// one another; doors and mechanisms; pickups and the bosses' missiles and bites; blasts; enemies
// noticing the player; death cries; the rewards and events the game waits on (chain gun grin,
// extra life, elevator, player's death).
enum : uint16_t {
    PRI_UNUSED = 0, PRI_STEP = 5, PRI_MENU = 10, PRI_SHOT = 20, PRI_USE = 25, PRI_MECH = 30,
    PRI_PICKUP = 40, PRI_ATTACK = 40, PRI_BLAST = 45, PRI_ALERT = 50, PRI_BOSSALERT = 55, PRI_TALLY = 50, PRI_DEATH = 60,
    PRI_REWARD = 70, PRI_EVENT = 80, PRI_DYING = 90,
};

// The numbers the game never plays: a short plain tone, so their records are still well formed.
constexpr SfxDef UNUSED = {"unused", PRI_UNUSED, P_BLIP, {T(6, 440, 440)}};

const SfxDef effects[FG_EFFECTCOUNT] = {
    /* 0 */ {"bump", PRI_STEP, P_THUD, {T(8, 95, 60), R(2)}},
    /* 1 */ UNUSED,
    /* 2 */ UNUSED,
    /* 3 */ UNUSED,
    /* 4 */ {"menu-move", PRI_MENU, P_BLIP, {T(4, 660, 700), R(2)}},
    /* 5 */ {"menu-step", PRI_MENU, P_BLIP, {T(3, 990, 990), R(1)}},
    /* 6 */ {"no-way", PRI_MECH, P_BUZZ, {T(12, 140, 136), R(3), T(16, 110, 104)}},
    /* 7 */ UNUSED,
    /* 8 */ {"dart-throw", PRI_ATTACK, P_WHOOSH, {N(24, 700, 300, 0.25f)}},
    /* 9 */ {"player-dies", PRI_DYING, P_VOICE, {T(16, 370, 340), W(80, 340, 110, 0.06f, 9), R(8)}},
    /* 10 */ {"dog-death", PRI_DEATH, P_VOICE, {T(8, 900, 1150), W(40, 1150, 300, 0.05f, 5)}},
    /* 11 */ {"chaingun", PRI_SHOT, P_GUN, {N(10, 320, 150, 0.45f)}},
    /* 12 */ {"key", PRI_PICKUP, P_CHIME, {T(10, 1319, 1319), R(1), T(24, 1760, 1760)}},
    /* 13 */ UNUSED,
    /* 14 */ UNUSED,
    /* 15 */ UNUSED,
    /* 16 */ UNUSED,
    /* 17 */ UNUSED,
    /* 18 */ {"door-open", PRI_MECH, P_MOTOR, {T(4, 90, 70), N(44, 80, 115, 0.15f), T(6, 90, 60)}},
    /* 19 */ {"door-close", PRI_MECH, P_MOTOR, {N(38, 115, 80, 0.15f), R(1), T(8, 75, 48)}},
    /* 20 */ {"use-nothing", PRI_USE, P_BUZZ, {T(10, 200, 180), R(2)}},
    /* 21 */ {"guard-alert", PRI_ALERT, P_VOICE, {T(6, 300, 420), W(18, 420, 380, 0.03f, 6), T(8, 380, 250)}},
    /* 22 */ {"guard-death1", PRI_DEATH, P_VOICE, {T(10, 500, 450), W(50, 450, 150, 0.05f, 7)}},
    /* 23 */ {"knife", PRI_SHOT, P_WHOOSH, {N(18, 900, 1500, 0.3f)}},
    /* 24 */ {"pistol", PRI_SHOT, P_GUN, {N(18, 420, 120, 0.45f)}},
    /* 25 */ {"guard-death2", PRI_DEATH, P_VOICE, {T(6, 600, 640), W(56, 640, 130, 0.04f, 8)}},
    /* 26 */ {"machinegun", PRI_SHOT, P_GUN, {N(12, 360, 140, 0.45f)}},
    /* 27 */ UNUSED,
    /* 28 */ {"button-bound", PRI_MENU, P_BLIP, {T(8, 880, 1320)}},
    /* 29 */ {"guard-death3", PRI_DEATH, P_VOICE, {T(6, 350, 400), W(30, 400, 200, 0.06f, 5)}},
    /* 30 */ {"machinegun-pickup", PRI_PICKUP, P_BRASS, {T(8, 392, 392), R(1), T(8, 494, 494), R(1), T(22, 587, 587)}},
    /* 31 */ {"clip", PRI_PICKUP, P_CHIME, {T(4, 1500, 1500), R(2), T(8, 1800, 1800)}},
    /* 32 */ {"menu-yes", PRI_MENU, P_BLIP, {T(6, 660, 660), R(1), T(10, 990, 990)}},
    /* 33 */ {"food", PRI_PICKUP, P_CHIME, {T(8, 440, 520), R(2), T(12, 520, 660)}},
    /* 34 */ {"medkit", PRI_PICKUP, P_CHIME, {T(6, 523, 523), R(1), T(6, 659, 659), R(1), T(6, 784, 784), R(1), T(18, 1047, 1047)}},
    /* 35 */ {"treasure1", PRI_PICKUP, P_CHIME, {T(8, 1568, 1568), R(1), T(20, 2093, 2093)}},
    /* 36 */ {"treasure2", PRI_PICKUP, P_CHIME, {T(6, 1319, 1319), R(1), T(6, 1760, 1760), R(1), T(20, 2093, 2093)}},
    /* 37 */ {"treasure3", PRI_PICKUP, P_CHIME, {T(6, 1760, 1760), R(1), T(6, 2349, 2349), R(1), T(22, 2637, 2637)}},
    /* 38 */ {"chaingun-pickup", PRI_REWARD, P_BRASS, {T(12, 392, 392), R(1), T(12, 523, 523), R(1), T(12, 659, 659), R(1), T(60, 784, 784)}},
    /* 39 */ {"menu-back", PRI_MENU, P_BLIP, {T(6, 990, 990), R(1), T(10, 660, 660)}},
    /* 40 */ {"elevator", PRI_EVENT, P_MOTOR, {T(6, 130, 80), R(4), N(60, 140, 230, 0.08f), T(10, 230, 200)}},
    /* 41 */ {"dog-alert", PRI_ALERT, P_VOICE, {T(8, 450, 680), R(6), T(8, 450, 680)}},
    /* 42 */ {"tally-tick", PRI_TALLY, P_BLIP, {T(8, 1760, 1760), R(4)}},
    /* 43 */ {"tally-done", PRI_TALLY, P_CHIME, {T(12, 1047, 1047), R(1), T(30, 1568, 1568)}},
    /* 44 */ {"extra-life", PRI_REWARD, P_BRASS, {T(10, 523, 523), R(1), T(10, 659, 659), R(1), T(10, 784, 784), R(1), T(70, 1047, 1047)}},
    /* 45 */ {"treasure4", PRI_PICKUP, P_CHIME, {T(5, 1047, 1047), R(1), T(5, 1319, 1319), R(1), T(5, 1568, 1568), R(1), T(30, 2093, 2093)}},
    /* 46 */ {"pushwall", PRI_MECH, P_MOTOR, {N(120, 62, 72, 0.25f), T(8, 60, 45)}},
    /* 47 */ {"tally-none", PRI_TALLY, P_BUZZ, {T(20, 220, 200), R(2), T(34, 185, 120)}},
    /* 48 */ {"tally-perfect", PRI_TALLY, P_BRASS, {T(8, 523, 523), R(1), T(8, 659, 659), R(1), T(8, 784, 784), R(1), T(8, 659, 659), R(1), T(40, 1047, 1047)}},
    /* 49 */ UNUSED,
    /* 50 */ {"twinboss-death", PRI_DEATH, P_VOICE, {T(10, 300, 330), W(90, 330, 70, 0.07f, 10)}},
    /* 51 */ {"elite-alert", PRI_ALERT, P_VOICE, {T(5, 380, 520), T(12, 520, 520), T(6, 520, 300)}},
    /* 52 */ {"mutant-death", PRI_DEATH, P_VOICE, {W(56, 260, 180, 0.3f, 4)}},
    /* 53 */ {"armourboss-alert", PRI_BOSSALERT, P_VOICE, {T(10, 150, 220), W(40, 220, 180, 0.05f, 8)}},
    /* 54 */ {"finalboss-death", PRI_DEATH, P_VOICE, {T(10, 240, 260), W(120, 260, 60, 0.08f, 11)}},
    /* 55 */ {"twinboss-alert", PRI_BOSSALERT, P_VOICE, {T(8, 200, 300), W(30, 300, 260, 0.04f, 7)}},
    /* 56 */ {"elite-death", PRI_DEATH, P_VOICE, {T(8, 550, 600), W(44, 600, 200, 0.05f, 6)}},
    /* 57 */ {"armourboss-death", PRI_DEATH, P_VOICE, {T(8, 200, 230), W(100, 230, 55, 0.07f, 10)}},
    /* 58 */ {"enemy-shot", PRI_SHOT, P_GUN, {N(16, 360, 130, 0.45f)}},
    /* 59 */ {"boss-shot", PRI_SHOT, P_GUN, {N(14, 260, 100, 0.5f)}},
    /* 60 */ {"elite-shot", PRI_SHOT, P_GUN, {N(14, 460, 160, 0.45f)}},
    /* 61 */ {"gore", PRI_PICKUP, P_BOOM, {W(14, 160, 120, 0.4f, 3), R(3), W(20, 140, 90, 0.4f, 3)}},
    /* 62 */ {"decoy-alert", PRI_ALERT, P_VOICE, {W(44, 600, 660, 0.25f, 5)}},
    /* 63 */ {"dartboss-death", PRI_DEATH, P_VOICE, {T(8, 700, 760), W(90, 760, 150, 0.06f, 8)}},
    /* 64 */ {"dartboss-alert", PRI_BOSSALERT, P_VOICE, {T(6, 500, 800), W(24, 800, 700, 0.04f, 6)}},
    /* 65 */ {"decoy-death", PRI_DEATH, P_VOICE, {W(70, 560, 180, 0.25f, 5)}},
    /* 66 */ {"officer-alert", PRI_ALERT, P_VOICE, {T(6, 350, 500), W(14, 500, 420, 0.03f, 6)}},
    /* 67 */ {"officer-death", PRI_DEATH, P_VOICE, {T(10, 480, 480), W(46, 480, 160, 0.05f, 7)}},
    /* 68 */ {"dog-bite", PRI_ATTACK, P_GUN, {N(8, 800, 400, 0.3f), R(2), N(6, 600, 300, 0.3f)}},
    /* 69 */ {"flame", PRI_ATTACK, P_WHOOSH, {N(50, 200, 420, 0.5f)}},
    /* 70 */ {"armourboss-step", PRI_STEP, P_THUD, {T(10, 70, 45)}},
    /* 71 */ UNUSED,
    /* 72 */ {"victory-shout", PRI_EVENT, P_VOICE, {T(10, 300, 450), W(60, 450, 470, 0.04f, 8), T(10, 470, 350)}},
    /* 73 */ {"guard-death4", PRI_DEATH, P_VOICE, {T(4, 420, 520), W(40, 520, 240, 0.05f, 6)}},
    /* 74 */ {"guard-death5", PRI_DEATH, P_VOICE, {T(12, 380, 380), R(2), W(40, 360, 170, 0.06f, 7)}},
    /* 75 */ {"rare-death", PRI_DEATH, P_VOICE, {W(80, 1200, 200, 0.08f, 6)}},
    /* 76 */ {"guard-death6", PRI_DEATH, P_VOICE, {T(8, 330, 300), W(44, 300, 120, 0.05f, 8)}},
    /* 77 */ {"guard-death7", PRI_DEATH, P_VOICE, {T(6, 560, 700), W(36, 700, 300, 0.06f, 5)}},
    /* 78 */ {"guard-death8", PRI_DEATH, P_VOICE, {W(20, 450, 420, 0.05f, 5), W(30, 420, 200, 0.05f, 6)}},
    /* 79 */ {"rocketboss-death", PRI_DEATH, P_VOICE, {T(8, 350, 380), W(100, 380, 60, 0.07f, 9)}},
    /* 80 */ {"rocketboss-alert", PRI_BOSSALERT, P_VOICE, {T(8, 250, 350), W(30, 350, 300, 0.04f, 7)}},
    /* 81 */ {"rocketboss2-alert", PRI_BOSSALERT, P_VOICE, {T(8, 300, 450), W(28, 450, 400, 0.04f, 7)}},
    /* 82 */ {"twinboss2-alert", PRI_BOSSALERT, P_VOICE, {T(8, 220, 340), W(30, 340, 290, 0.04f, 7)}},
    /* 83 */ {"twinboss2-death", PRI_DEATH, P_VOICE, {T(10, 330, 360), W(90, 360, 80, 0.07f, 9)}},
    /* 84 */ {"rocketboss2-death", PRI_DEATH, P_VOICE, {T(8, 420, 460), W(100, 460, 70, 0.07f, 9)}},
    /* 85 */ {"rocket-launch", PRI_ATTACK, P_WHOOSH, {N(40, 150, 520, 0.3f)}},
    /* 86 */ {"rocket-explode", PRI_BLAST, P_BOOM, {N(80, 130, 40, 0.5f)}},
};

bool ValidEffect(int effect) { return effect >= 0 && effect < FG_EFFECTCOUNT; }

// The pitch of every step of an effect in Hz, 0 for a rest.
std::vector<double> EffectPitches(int effect)
{
    const SfxDef &def = effects[effect];
    FG_Random rnd(static_cast<uint32_t>(effect) + 1);
    std::vector<double> steps;
    for (const SfxSeg &seg : def.segs) {
        if (seg.kind == S_END)
            break;
        for (int i = 0; i < seg.steps; i++) {
            if (seg.kind == S_REST) {
                steps.push_back(0);
                continue;
            }
            double t = seg.steps > 1 ? double(i) / (seg.steps - 1) : 0;
            double hz = seg.from * std::pow(double(seg.to) / seg.from, t);
            if (seg.kind == S_NOISE)
                hz *= 1 + seg.depth * rnd.Signed();
            else if (seg.kind == S_WARBLE)
                hz *= 1 + seg.depth * std::sin(2 * std::numbers::pi * i / seg.period);
            steps.push_back(hz);
        }
    }
    return steps;
}

}  // namespace

bool FG_SoundPlayed(int effect) { return ValidEffect(effect) && effects[effect].priority != PRI_UNUSED; }

const char *FG_SoundName(int effect) { return ValidEffect(effect) ? effects[effect].name : nullptr; }

bool FG_MakeEffect(int effect, FgPcSound &pc, FgAdlibSound &adlib)
{
    if (!ValidEffect(effect))
        return false;
    const SfxDef &def = effects[effect];
    const uint8_t *patch = patches[def.patch];
    std::vector<double> pitches = EffectPitches(effect);

    pc.priority = def.priority;
    pc.data.clear();
    for (double hz : pitches) {
        long divisor = hz > 0 ? std::lround(1193182.0 / (60.0 * hz)) : 0;
        pc.data.push_back(static_cast<uint8_t>(hz > 0 ? std::clamp(divisor, 1L, 255L) : 0));
    }

    // One block for the whole effect: the lowest in which the highest step still fits the
    // 8-bit F-number, so low steps keep as much precision as they can.
    double top = *std::max_element(pitches.begin(), pitches.end());
    double perStep = multiples[patch[1] & 15];
    int block = 0;
    while (block < 7 && top / (FG_OplHertzPerStep(block) * perStep) > 255)
        block++;
    adlib.priority = def.priority;
    for (int i = 0; i < 16; i++)
        adlib.instrument[i] = i < 10 ? patch[i] : 0;
    adlib.block = static_cast<uint8_t>(block);
    adlib.steps.clear();
    for (double hz : pitches) {
        long f = hz > 0 ? std::lround(hz / (FG_OplHertzPerStep(block) * perStep)) : 0;
        adlib.steps.push_back(static_cast<uint8_t>(hz > 0 ? std::clamp(f, 1L, 255L) : 0));
    }
    return true;
}

void FG_AudioEffects(const FgSet &, std::vector<FgPcSound> &pc, std::vector<FgAdlibSound> &adlib)
{
    pc.assign(FG_EFFECTCOUNT, FgPcSound{});
    adlib.assign(FG_EFFECTCOUNT, FgAdlibSound{});
    for (int e = 0; e < FG_EFFECTCOUNT; e++)
        FG_MakeEffect(e, pc[e], adlib[e]);
}
