// The digitized-sound generator: the sound table, the three families' synthesis and the
// one-off recipes.
#include "audio/digitized.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "audio/common.h"

namespace {

// Held as a double so that i / FS gives a time in seconds without integer division. Every filter
// coefficient below is worked out from it as well.
constexpr double FS = FG_DIGIRATE;
constexpr double PI = std::numbers::pi;

using Buffer = std::vector<double>;

// Two-pole resonator, peak gain close to one at its centre.
struct Resonator {
    // a0 scales the input, b1 and b2 feed back the last two outputs y1 and y2. Tune touches only
    // the coefficients, so a resonator can be retuned at every sample while it goes on ringing.
    double a0 = 0, b1 = 0, b2 = 0, y1 = 0, y2 = 0;
    void Tune(double hz, double bandwidth)
    {
        // Kept below half the sample rate: above that the cosine would fold the centre back to a
        // lower pitch.
        hz = std::min(hz, FS * 0.48);
        // The pole radius. A positive bandwidth keeps it below 1, so the ringing dies away; the
        // narrower the band, the closer it comes to 1 and the longer the ring.
        double r = std::exp(-PI * bandwidth / FS);
        b1 = 2 * r * std::cos(2 * PI * hz / FS);
        b2 = -r * r;
        // Roughly cancels the gain the poles have at the centre, so narrow and wide bands come out
        // about equally loud. The small constant keeps some input flowing when the sine is near
        // zero.
        a0 = (1 - r) * 2 * std::sin(2 * PI * hz / FS) + 1e-4;
    }
    double Run(double x)
    {
        double y = a0 * x + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct OnePole {
    double y = 0;
    // Moves y a part of the way towards x, the part being set by hz at each call, so the cutoff
    // may change from sample to sample. Callers take x minus the result as a high-pass, or feed in
    // noise with a low hz to get a slow random wobble.
    double Low(double x, double hz)
    {
        y += (1 - std::exp(-2 * PI * hz / FS)) * (x - y);
        return y;
    }
};

int Samples(double seconds) { return static_cast<int>(seconds * FS); }

// Adds a copy of the sound `seconds` later, within the buffer's present length: a tail past the
// end is lost, and a delay as long as the buffer adds nothing.
void AddEcho(Buffer &b, double seconds, double gain)
{
    int d = Samples(seconds);
    // Runs from the end backwards so that b[i - d] has not been changed yet. Going forwards would
    // echo the echo and give a whole train of repeats.
    for (size_t i = b.size(); i-- > static_cast<size_t>(d);)
        b[i] += gain * b[i - d];
}

// A latch or impact: a decaying low tone under a short bright click.
void AddClunk(Buffer &b, FG_Random &rnd, double at, double hz, double level)
{
    // Mixes into what the buffer already holds and never lengthens it, so the buffer must be sized
    // first; a clunk near the end is cut off there.
    int start = Samples(at);
    OnePole hp;
    for (int i = 0; i < Samples(0.12) && start + i < int(b.size()); i++) {
        double t = i / FS;
        double n = rnd.Signed();
        // Noise less its part below about 1500 Hz leaves the bright click, gone within a few
        // milliseconds while the tone rings on.
        double click = (n - hp.Low(n, 1500)) * std::exp(-t / 0.004);
        b[start + i] += level * (std::sin(2 * PI * hz * t) * std::exp(-t / 0.035) + 0.8 * click);
    }
}

// ---------------------------------------------------------------------------------------------
// Families

struct ShotShape {
    float seconds, decay;             // length and the noise's time constant, in seconds
    float cutoffStart, cutoffEnd;     // the noise filter falls from the first to the second (Hz)
    float thumpHz, thumpLevel;        // the low body of the report
    float echo;                       // gain of the room's first reflection
};

// Filtered noise for the report, a falling sine for its body, then two reflections. It sets the
// buffer's size itself, dropping whatever was in it.
void MakeShot(const ShotShape &s, FG_Random &rnd, Buffer &b)
{
    b.assign(Samples(s.seconds), 0.0);
    OnePole lp1, lp2;
    for (size_t i = 0; i < b.size(); i++) {
        double t = i / FS;
        // The noise grows duller faster than it grows quieter. For the pistol (3000 to 400 Hz,
        // decay 0.05) the time constant is 20 ms, so after 20 ms the cutoff is about 1360 Hz.
        double fc = s.cutoffEnd + (s.cutoffStart - s.cutoffEnd) * std::exp(-t / (0.4 * s.decay));
        // Two passes at the same cutoff give a steeper slope than one.
        double n = lp2.Low(lp1.Low(rnd.Signed(), fc), fc);
        double crack = t < 0.004 ? 2.5 : 1.0;
        // The phase bends with t, so the pitch at time t is thumpHz * (1 - t): 110 Hz has fallen
        // to 99 Hz after 0.1 s.
        double body = s.thumpLevel * std::sin(2 * PI * s.thumpHz * t * (1 - 0.5 * t)) * std::exp(-t / 0.045);
        b[i] = 1.8 * n * crack * std::exp(-t / s.decay) + body;
    }
    // The second echo also repeats the first, so a faint third one lands at 0.198 s: for the
    // pistol with gain 0.3 * 0.18 = 0.054. Shots shorter than that end before it.
    AddEcho(b, 0.071, s.echo);
    AddEcho(b, 0.127, s.echo * 0.6);
}

// A clunk level of 0 means no clunk and also no time set aside for it.
struct MechShape {
    float seconds;
    float cutoff;                     // rumble low-pass (Hz)
    float flutterHz, flutterDepth;    // roller or gear flutter of the rumble
    float scrapeFrom, scrapeTo, scrapeLevel;   // a resonant scrape gliding between two pitches
    float startClunk, endClunk;       // levels of the latch at the start and the stop at the end
};

// Lays down the moving part first, a fluttering rumble and a gliding scrape made from the same
// noise, and then mixes the latches over it.
void MakeMech(const MechShape &s, FG_Random &rnd, Buffer &b)
{
    b.assign(Samples(s.seconds), 0.0);
    OnePole lp1, lp2, wobble;
    Resonator scrape;
    // Time set aside inside `seconds` for the clunks. The door opening lasts 0.66 s and has only a
    // start clunk, so its movement begins at 0.06 s and lasts 0.60 s.
    double lead = s.startClunk > 0 ? 0.06 : 0.0;
    double tail = s.endClunk > 0 ? 0.10 : 0.0;
    double body = s.seconds - lead - tail;
    for (size_t i = 0; i < b.size(); i++) {
        double t = i / FS - lead;
        if (t < 0 || t > body)
            continue;
        // The smallest of three ramps: up over 40 ms, level at 1, down over the last 60 ms.
        double env = std::min({1.0, t / 0.04, (body - t) / 0.06});
        double n = rnd.Signed();
        double rumble = lp2.Low(lp1.Low(n, s.cutoff), s.cutoff) * 3;
        // Swings between 1 - flutterDepth and 1, so a depth of 0.5 dips the rumble to half.
        double flutter = 1 - s.flutterDepth * (0.5 + 0.5 * std::sin(2 * PI * s.flutterHz * t));
        double jitter = 1 + 0.4 * wobble.Low(rnd.Signed(), 12);
        // Glides by equal ratios, not equal steps, so scrapeFrom must not be 0. Halfway from 420
        // to 260 Hz it stands near 330 Hz, before the jitter.
        scrape.Tune(s.scrapeFrom * std::pow(double(s.scrapeTo) / s.scrapeFrom, t / body) * jitter, 40);
        b[i] = env * (rumble * flutter + s.scrapeLevel * scrape.Run(n));
    }
    if (s.startClunk > 0)
        AddClunk(b, rnd, 0.0, 130, s.startClunk);
    // Strikes 10 ms before the movement ends, so that no hole is heard between them. That leaves
    // 0.11 s of buffer, and the clunk's last 10 ms are cut.
    if (s.endClunk > 0)
        AddClunk(b, rnd, lead + body - 0.01, 95, s.endClunk);
}

// One call lasts onsetH + seconds + endBurst. `vowels` needs at least one letter, peakAt must stay
// below 1, and the pitches must be above 0 because the contour divides by them.
struct VoiceShape {
    float seconds;                    // voiced length of one call
    float f0Start, f0Peak, f0End, peakAt;   // pitch contour (Hz), the peak at a fraction of the length
    const char *vowels;               // formant targets passed through evenly
    float size;                       // formant scale: 1 a grown man, below 1 larger, above smaller
    float breath, rough, vibrato;     // aspiration, random roughness and vibrato depth (0 … 1)
    float onsetH, endBurst;           // seconds of breathy onset before and a closing burst after
    int repeats;                      // calls in a row (barks)
};

struct Formants {
    double f[3];
};

// Centres of the three lowest resonances in Hz. Any letter without a case of its own gets the
// default.
Formants VowelFormants(char v)
{
    switch (v) {
    case 'a': return {{730, 1090, 2440}};
    case 'e': return {{530, 1840, 2480}};
    case 'i': return {{300, 2200, 2900}};
    case 'o': return {{570, 840, 2410}};
    case 'u': return {{320, 870, 2240}};
    default: return {{660, 1700, 2400}};   // 'A', the open front vowel
    }
}

// A sawtooth with some noise stands for the vocal cords, and three resonators side by side shape
// it into vowels. All calls draw from the same random source, so repeated barks differ slightly.
void MakeVoice(const VoiceShape &s, FG_Random &rnd, Buffer &b)
{
    int vowels = static_cast<int>(std::string_view(s.vowels).size());
    int callLength = Samples(s.onsetH + s.seconds + s.endBurst);
    int gap = Samples(0.07);
    // The gap stands only between calls: the dog's two barks of 0.12 s each with one gap of 0.07 s
    // make 0.31 s.
    b.assign(s.repeats * callLength + (s.repeats - 1) * gap, 0.0);
    for (int call = 0; call < s.repeats; call++) {
        int base = call * (callLength + gap);
        // Fresh filters and phase for each call, so no ringing carries over the gap.
        Resonator res[3];
        OnePole tilt, jitter, flutter, burstHp;
        double phase = 0;
        for (int i = 0; i < callLength; i++) {
            // Zero where voicing starts, negative during the onset. Clamping u holds the first
            // vowel and pitch through the onset and the last ones through the burst.
            double t = i / FS - s.onsetH;
            double u = std::clamp(t / s.seconds, 0.0, 1.0);
            // Spreads the letters evenly over the voiced part. With "aou", u = 0.75 gives pos 1.5,
            // halfway from 'o' to 'u', and a first formant of 445 Hz before scaling. At u = 1 v0
            // is the last letter, so v1 is held there too.
            double pos = u * (vowels - 1);
            int v0 = static_cast<int>(pos), v1 = std::min(vowels - 1, v0 + 1);
            Formants a = VowelFormants(s.vowels[v0]), c = VowelFormants(s.vowels[v1]);
            double w = pos - v0;
            static const double bandwidths[3] = {90, 120, 170};
            for (int k = 0; k < 3; k++)
                res[k].Tune(s.size * (a.f[k] + w * (c.f[k] - a.f[k])), bandwidths[k]);

            // Both legs move by equal ratios and meet at f0Peak when u reaches peakAt.
            double f0 = u < s.peakAt ? s.f0Start * std::pow(double(s.f0Peak) / s.f0Start, u / s.peakAt)
                                     : s.f0Peak * std::pow(double(s.f0End) / s.f0Peak, (u - s.peakAt) / (1 - s.peakAt));
            f0 *= 1 + s.vibrato * std::sin(2 * PI * 5.5 * t) + s.rough * 0.6 * jitter.Low(rnd.Signed(), 25);
            // Summing the steps keeps the wave unbroken while the pitch moves; only the fraction
            // is kept, which is the place within one period.
            phase += f0 / FS;
            phase -= std::floor(phase);
            // A sawtooth from -1 to 1, its upper harmonics softened so that it sounds less like a
            // buzzer.
            double voiced = tilt.Low(2 * phase - 1, 1800);

            double env = 0, h = 0;
            // With onsetH at 0 the first t is already 0, so this branch and its division are not
            // reached.
            if (t < 0) {
                h = 0.5 * (1 + t / s.onsetH);   // the breathy onset swells into the voice
            } else if (t <= s.seconds) {
                // Rises in 30 ms and fades over the last 30 percent of the voiced part: the final
                // 0.114 s of a 0.38 s call.
                env = std::min({1.0, t / 0.03, (s.seconds - t) / (0.3 * s.seconds)});
                // Slow noise makes the loudness waver; low-passing leaves it small, hence the
                // factor 4.
                env *= 1 - s.rough * 0.7 * (0.5 + 0.5 * flutter.Low(rnd.Signed(), 40) * 4);
            }
            double noise = rnd.Signed();
            double source = env * (voiced + s.breath * noise) + h * noise;
            // The resonators run even when the source is silent, so the vowel rings out under the
            // burst.
            double out = res[0].Run(source) + 0.55 * res[1].Run(source) + 0.3 * res[2].Run(source);
            // The burst is high-passed noise added after the resonators, so it sounds like a
            // consonant and takes no vowel colour.
            if (t > s.seconds) {
                double bt = t - s.seconds;
                out += 0.5 * (noise - burstHp.Low(noise, 2000)) * std::exp(-bt / 0.012);
            }
            b[base + i] = out;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// One-off recipes

// A dog's snap: a bright burst of teeth, then a short growl.
void MakeBite(FG_Random &rnd, Buffer &b)
{
    // Made first though heard second. The order of the random draws fixes both halves, so swapping
    // them would change the sound.
    VoiceShape growl{0.28f, 120, 135, 110, 0.3f, "uo", 1.3f, 0.4f, 0.8f, 0, 0, 0, 1};
    Buffer g;
    // MakeVoice replaces the whole buffer it is given, so the growl needs one of its own to be
    // joined on afterwards.
    MakeVoice(growl, rnd, g);
    b.assign(Samples(0.06), 0.0);
    OnePole hp;
    for (size_t i = 0; i < b.size(); i++) {
        double n = rnd.Signed();
        // Over 60 ms the burst decays to under one percent, so the growl follows without a jump
        // from it.
        b[i] = 2.5 * (n - hp.Low(n, 1200)) * std::exp(-(i / FS) / 0.012);
    }
    b.insert(b.end(), g.begin(), g.end());
}

// Wet squelches: low noise bursts through a sweeping resonance.
void MakeGore(FG_Random &rnd, Buffer &b)
{
    b.assign(Samples(0.65), 0.0);
    const double starts[4] = {0.0, 0.15, 0.27, 0.42};
    // Each burst lasts 0.16 s and may overlap the next, as the first does the second at 0.15 s, so
    // they are summed. The last ends at 0.58 s of 0.65.
    for (double at : starts) {
        Resonator r;
        OnePole lp;
        int from = Samples(at);
        for (int i = 0; i < Samples(0.16) && from + i < int(b.size()); i++) {
            double t = i / FS;
            // Sweeps from 250 up to 1150 Hz, with up to 150 Hz of random shift at every sample for
            // a bubbling edge.
            r.Tune(250 + 900 * t / 0.16 + 150 * rnd.Unit(), 120);
            double n = lp.Low(rnd.Signed(), 1200);
            // Half a sine arch, starting and ending at zero so that no burst clicks.
            b[from + i] += r.Run(n) * 6 * std::sin(PI * t / 0.16) * (0.6 + 0.4 * rnd.Unit());
        }
    }
}

// A heavy armoured step: a deep thud and a metallic clank.
void MakeFootstep(FG_Random &rnd, Buffer &b)
{
    b.assign(Samples(0.35), 0.0);
    Resonator ring[2];
    // Tuned once, since the pitches stay put. Bands this narrow ring on for about 10 ms after the
    // 6 ms noise burst that strikes them.
    ring[0].Tune(820, 25);
    ring[1].Tune(1370, 35);
    for (size_t i = 0; i < b.size(); i++) {
        double t = i / FS;
        double n = rnd.Signed() * std::exp(-t / 0.006);
        b[i] = std::sin(2 * PI * 55 * t * (1 - 0.6 * t)) * std::exp(-t / 0.08) + 1.5 * (ring[0].Run(n) + ring[1].Run(n));
    }
}

// The elevator switch: two clacks of the lever and the cabin's motor starting.
void MakeSwitch(FG_Random &rnd, Buffer &b)
{
    // Both clunk levels are 0, so the motor fills its whole 0.5 s; the clacks are added separately
    // at their own pitches.
    MechShape motor{0.5f, 180, 30, 0.5f, 300, 520, 0.8f, 0, 0};
    Buffer m;
    MakeMech(motor, rnd, m);
    b.assign(Samples(0.14), 0.0);
    AddClunk(b, rnd, 0.0, 220, 1.0);
    // Only 0.07 s of the buffer remains here, so this clack is cut short where the motor comes in.
    AddClunk(b, rnd, 0.07, 160, 1.2);
    for (double &x : m)
        x *= 0.7;
    b.insert(b.end(), m.begin(), m.end());
}

// ---------------------------------------------------------------------------------------------
// The sounds, by digitized index

enum DigiKind : uint8_t { K_SHOT, K_MECH, K_VOICE, K_RECIPE };

// `kind` tells which of shot, mech, voice and recipe is used; the builders below leave the others
// empty and recipe null.
struct DigiDef {
    const char *name;
    DigiKind kind;
    ShotShape shot;
    MechShape mech;
    VoiceShape voice;
    void (*recipe)(FG_Random &, Buffer &);
    float peak;                       // loudness: the peak as a fraction of full scale
};

// These builders fill in the unused shapes and give each family its usual loudness, which a table
// line can override as its last argument.
constexpr DigiDef S(const char *name, ShotShape s, float peak = 0.95f) { return {name, K_SHOT, s, {}, {}, nullptr, peak}; }
constexpr DigiDef M(const char *name, MechShape m, float peak = 0.8f) { return {name, K_MECH, {}, m, {}, nullptr, peak}; }
constexpr DigiDef V(const char *name, VoiceShape v, float peak = 0.85f) { return {name, K_VOICE, {}, {}, v, nullptr, peak}; }
constexpr DigiDef X(const char *name, void (*r)(FG_Random &, Buffer &), float peak = 0.85f) { return {name, K_RECIPE, {}, {}, {}, r, peak}; }

// The position is the sound's number and also seeds its random source, so moving a line changes
// how that sound comes out as well as its index.
const DigiDef digis[FG_DIGICOUNT] = {
    /* 0 */ V("guard-alert", {0.38f, 140, 175, 120, 0.3f, "aa", 1.0f, 0.15f, 0.1f, 0.01f, 0.06f, 0.05f, 1}),
    /* 1 */ V("dog-alert", {0.11f, 420, 620, 380, 0.35f, "ao", 1.45f, 0.35f, 0.35f, 0, 0.01f, 0, 2}),
    /* 2 */ M("door-close", {0.62f, 240, 18, 0.5f, 420, 260, 0.5f, 0, 1.4f}),
    /* 3 */ M("door-open", {0.66f, 260, 18, 0.5f, 260, 430, 0.5f, 1.2f, 0}),
    /* 4 */ S("machinegun", {0.18f, 0.035f, 3200, 500, 95, 0.7f, 0.25f}),
    /* 5 */ S("pistol", {0.30f, 0.05f, 3000, 400, 110, 0.8f, 0.3f}),
    /* 6 */ S("chaingun", {0.14f, 0.028f, 3400, 600, 90, 0.6f, 0.2f}),
    /* 7 */ V("elite-alert", {0.34f, 150, 205, 150, 0.25f, "Ae", 1.0f, 0.15f, 0.1f, 0.01f, 0.03f, 0.05f, 1}),
    /* 8 */ V("twinboss-alert", {0.55f, 90, 125, 100, 0.35f, "oa", 0.85f, 0.12f, 0.25f, 0.02f, 0.05f, 0, 1}),
    /* 9 */ V("twinboss-death", {1.1f, 130, 140, 55, 0.1f, "aou", 0.85f, 0.2f, 0.35f, 0.03f, 0, 0, 1}),
    /* 10 */ S("boss-shot", {0.34f, 0.06f, 2200, 300, 70, 1.0f, 0.3f}),
    /* 11 */ S("elite-shot", {0.24f, 0.04f, 3400, 600, 120, 0.6f, 0.25f}),
    /* 12 */ V("guard-death1", {0.8f, 220, 265, 110, 0.2f, "aao", 1.0f, 0.25f, 0.2f, 0.03f, 0, 0, 1}),
    /* 13 */ V("guard-death2", {0.7f, 180, 185, 90, 0.1f, "oua", 1.0f, 0.2f, 0.25f, 0.02f, 0, 0, 1}),
    /* 14 */ V("spare", {0.2f, 150, 160, 140, 0.5f, "e", 1.0f, 0.1f, 0.05f, 0, 0, 0, 1}, 0.5f),
    /* 15 */ M("pushwall", {1.15f, 160, 7, 0.6f, 180, 140, 0.9f, 0.8f, 1.0f}),
    /* 16 */ V("dog-death", {0.6f, 700, 920, 300, 0.15f, "ia", 1.45f, 0.3f, 0.2f, 0.02f, 0, 0, 1}),
    /* 17 */ V("mutant-death", {1.0f, 105, 110, 65, 0.2f, "uoa", 0.9f, 0.35f, 0.7f, 0, 0.05f, 0, 1}),
    /* 18 */ V("armourboss-alert", {0.7f, 80, 112, 90, 0.3f, "oa", 0.8f, 0.2f, 0.5f, 0.02f, 0.06f, 0, 1}),
    /* 19 */ V("finalboss-death", {1.4f, 112, 118, 45, 0.1f, "aoau", 0.8f, 0.3f, 0.55f, 0.03f, 0, 0, 1}),
    /* 20 */ V("elite-death", {0.8f, 240, 250, 100, 0.1f, "aeo", 1.0f, 0.2f, 0.2f, 0.03f, 0, 0, 1}),
    /* 21 */ S("enemy-shot", {0.27f, 0.045f, 2800, 450, 105, 0.7f, 0.3f}),
    /* 22 */ X("gore", MakeGore),
    /* 23 */ V("decoy-alert", {0.8f, 300, 330, 260, 0.4f, "ou", 1.1f, 0.45f, 0.15f, 0.08f, 0.08f, 0, 1}),
    /* 24 */ V("dartboss-death", {1.0f, 300, 320, 120, 0.1f, "aou", 1.15f, 0.2f, 0.25f, 0.03f, 0, 0, 1}),
    /* 25 */ V("dartboss-alert", {0.5f, 260, 335, 280, 0.3f, "ea", 1.15f, 0.15f, 0.1f, 0.02f, 0.04f, 0.04f, 1}),
    /* 26 */ V("decoy-death", {1.0f, 350, 360, 150, 0.1f, "oau", 1.1f, 0.45f, 0.2f, 0.07f, 0, 0, 1}),
    /* 27 */ V("officer-alert", {0.36f, 130, 182, 140, 0.3f, "Ae", 0.95f, 0.15f, 0.1f, 0.01f, 0.05f, 0.05f, 1}),
    /* 28 */ V("officer-death", {0.8f, 200, 210, 90, 0.1f, "aoo", 0.95f, 0.2f, 0.25f, 0.03f, 0, 0, 1}),
    /* 29 */ X("dog-bite", MakeBite),
    /* 30 */ X("elevator-switch", MakeSwitch),
    /* 31 */ X("armourboss-step", MakeFootstep, 0.9f),
    /* 32 */ V("victory-shout", {0.7f, 160, 235, 200, 0.35f, "iea", 1.0f, 0.15f, 0.1f, 0.02f, 0.04f, 0, 1}),
    /* 33 */ V("armourboss-death", {1.3f, 100, 104, 40, 0.1f, "aou", 0.8f, 0.3f, 0.45f, 0.03f, 0, 0, 1}),
    /* 34 */ V("guard-death3", {0.42f, 160, 170, 118, 0.2f, "ao", 1.0f, 0.2f, 0.2f, 0.01f, 0, 0.03f, 1}),
    /* 35 */ V("guard-death4", {0.9f, 250, 305, 130, 0.25f, "eaa", 1.0f, 0.25f, 0.2f, 0.04f, 0, 0, 1}),
    /* 36 */ V("rocketboss-death", {1.2f, 140, 146, 55, 0.1f, "aou", 0.85f, 0.25f, 0.4f, 0.03f, 0, 0, 1}),
    /* 37 */ V("rocketboss-alert", {0.55f, 110, 152, 120, 0.3f, "ao", 0.85f, 0.15f, 0.2f, 0.02f, 0.05f, 0.05f, 1}),
    /* 38 */ V("rocketboss2-alert", {0.55f, 125, 172, 130, 0.3f, "ea", 0.9f, 0.15f, 0.2f, 0.02f, 0.05f, 0.05f, 1}),
    /* 39 */ V("rare-death", {1.0f, 400, 620, 150, 0.2f, "iou", 1.1f, 0.15f, 0.1f, 0.12f, 0, 0, 1}),
    /* 40 */ V("guard-death5", {0.6f, 200, 205, 80, 0.1f, "oo", 1.0f, 0.2f, 0.35f, 0.02f, 0, 0, 1}),
    /* 41 */ V("guard-death6", {0.75f, 280, 290, 120, 0.1f, "aeo", 1.0f, 0.4f, 0.2f, 0.03f, 0, 0, 1}),
    /* 42 */ V("guard-death7", {0.85f, 190, 242, 100, 0.3f, "aou", 1.0f, 0.25f, 0.2f, 0.04f, 0, 0, 1}),
    /* 43 */ V("twinboss2-alert", {0.6f, 95, 132, 110, 0.3f, "ao", 0.85f, 0.15f, 0.3f, 0.02f, 0.05f, 0, 1}),
    /* 44 */ V("twinboss2-death", {1.2f, 120, 125, 50, 0.1f, "aoa", 0.85f, 0.25f, 0.4f, 0.03f, 0, 0, 1}),
    /* 45 */ V("rocketboss2-death", {1.2f, 150, 156, 60, 0.1f, "aou", 0.9f, 0.25f, 0.4f, 0.03f, 0, 0, 1}),
};

}  // namespace

const char *FG_DigiName(int index) { return index >= 0 && index < FG_DIGICOUNT ? digis[index].name : nullptr; }

// Builds one sound from its table line: synthesis in doubles at any level, then fades, then
// scaling to 8 bits. An index out of range returns false and leaves `sound` untouched.
bool FG_MakeDigiSound(int index, FgDigiSound &sound)
{
    if (index < 0 || index >= FG_DIGICOUNT)
        return false;
    const DigiDef &def = digis[index];
    // A source of its own for each sound, so changing one recipe leaves the others as they were.
    FG_Random rnd(static_cast<uint32_t>(index) + 1000);
    Buffer b;
    switch (def.kind) {
    case K_SHOT: MakeShot(def.shot, rnd, b); break;
    case K_MECH: MakeMech(def.mech, rnd, b); break;
    case K_VOICE: MakeVoice(def.voice, rnd, b); break;
    case K_RECIPE: def.recipe(rnd, b); break;
    }
    // Short fades at both ends keep the mixer from clicking, then scale to the sound's loudness.
    int fade = std::min<int>(Samples(0.004), static_cast<int>(b.size() / 4));
    // At i = 0 the first and last samples become exactly zero, the resting level. The limit of a
    // quarter of the length keeps the two ramps from meeting in a very short sound.
    for (int i = 0; i < fade; i++) {
        b[i] *= double(i) / fade;
        b[b.size() - 1 - i] *= double(i) / fade;
    }
    // Starts just above zero so that a silent buffer does not divide by zero.
    double peak = 1e-9;
    for (double x : b)
        peak = std::max(peak, std::abs(x));
    // Measured after the fades, so the loudest sample that remains hits the target: a peak of 0.95
    // gives 121 steps either side of 128, reaching 7 or 249.
    double scale = def.peak * 127 / peak;
    sound.samples.clear();
    // Unsigned 8-bit samples with silence at 128. The bounds are written as long because lround
    // returns long and clamp needs one type throughout.
    for (double x : b)
        sound.samples.push_back(static_cast<uint8_t>(std::clamp(128 + std::lround(x * scale), 1L, 255L)));
    return true;
}

// The set is not looked at: every set gets the same sounds. Each one lands at its own table index,
// replacing what the vector held.
void FG_AudioDigiSounds(const FgSet &, std::vector<FgDigiSound> &sounds)
{
    sounds.assign(FG_DIGICOUNT, FgDigiSound{});
    for (int i = 0; i < FG_DIGICOUNT; i++)
        FG_MakeDigiSound(i, sounds[i]);
}
