// Playback of effect records and songs through a synthesizer, WAV images and the audio export.
#include "audio/render.h"

#include <cstdio>

#include "audio/digitized.h"
#include "audio/effects.h"
#include "audio/music.h"
#include "progress.h"

namespace {

// Plays AdLib effects and songs through the synthesizer routines handed in and packs the samples
// as WAV files. The two renderers follow one pattern: start the chip afresh, then alternate
// register writes with runs of rendered frames, so timing comes purely from how many frames are
// drawn between writes. FG_ExportAudio gets the sounds from the providers and passes them to
// FG_WriteSounds, which renders, wraps and writes them one by one. The chip behind the routines is
// shared state, so renders must run one after another.
constexpr int STEPTICKS = FG_MUSIC_TICKRATE / FG_SFX_STEPRATE;

// The reset has to come first, as it would undo the waveform write. Beginning every render here
// keeps notes and patches of the sound before it from leaking in.
void StartChip(const FG_SynthOps &synth)
{
    synth.reset();
    synth.write(0x01, 0x20);    // waveform selection on, as the sound manager leaves it
}

// Appends the left half of each stereo frame, so the output is mono. Work goes in chunks of at
// most 256 frames to fit the buffer: 600 frames are drawn as 256, 256 and 88.
void RenderFrames(const FG_SynthOps &synth, std::vector<int16_t> &out, uint32_t frames)
{
    int16_t buffer[2 * 256];
    while (frames) {
        uint32_t n = frames < 256 ? frames : 256;
        synth.render(buffer, static_cast<int32_t>(n));
        for (uint32_t i = 0; i < n; i++)
            out.push_back(buffer[2 * i]);
        frames -= n;
    }
}

FgBytes WavImage(const uint8_t *data, uint32_t bytes, uint32_t rate, uint16_t bits)
{
    FgBytes out;
    uint16_t block = bits / 8;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts all that follows this field: 4 bytes of "WAVE", 24 of the fmt chunk and
    // 8 of the data chunk's header make 36, so 1000 bytes of samples give 1036.
    FG_Put32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    FG_Put32(out, 16);
    FG_Put16(out, 1);            // PCM
    FG_Put16(out, 1);            // mono
    FG_Put32(out, rate);
    // Bytes per second; with one channel a block is a single sample, so 16 bits at 44100 Hz give
    // 88200.
    FG_Put32(out, rate * block);
    FG_Put16(out, block);
    FG_Put16(out, bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    FG_Put32(out, bytes);
    out.insert(out.end(), data, data + bytes);
    return out;
}

bool Export(const std::string &dir, const char *kind, int number, const char *name, const FgBytes &image, std::string &error)
{
    char file[96];
    // The number is padded to two digits, so files sort in index order up to 99. A null name, as
    // for an index beyond the name table, becomes "extra".
    std::snprintf(file, sizeof file, "%s-%02d-%s.wav", kind, number, name ? name : "extra");
    std::string path = dir + "/" + file;
    if (FG_WriteFile(path, image))
        return true;
    error = "cannot write " + path;
    return false;
}

}  // namespace

std::vector<int16_t> FG_RenderAdlibSound(const FG_SynthOps &synth, const FgAdlibSound &sound, uint32_t rate, uint32_t tailFrames)
{
    // The order matches the bytes of the instrument record: modulator and carrier of channel 0 in
    // turn, for each register group.
    static const uint8_t regs[10] = {0x20, 0x23, 0x40, 0x43, 0x60, 0x63, 0x80, 0x83, 0xE0, 0xE3};
    std::vector<int16_t> out;
    StartChip(synth);
    for (int i = 0; i < 10; i++)
        synth.write(regs[i], sound.instrument[i]);
    synth.write(0xC0, 0);
    // Key-on bit and octave for register 0xB0: block 5 gives (5 | 8) << 2 = 0x34, which is key-on
    // 0x20 plus 5 in bits 2 to 4. The two high frequency bits stay 0, so a step's byte in 0xA0
    // alone sets the pitch within the octave.
    uint8_t keyOn = static_cast<uint8_t>(((sound.block & 7) | 8) << 2);
    // Whole frames per tick come first, then ticks per step: at 44100 Hz, 63 frames times 5 ticks
    // is 315. The division drops any remainder, so rates that are multiples of 700 keep exact
    // time.
    uint32_t stepFrames = rate / FG_MUSIC_TICKRATE * STEPTICKS;
    for (uint8_t f : sound.steps) {
        // A zero step releases the key. Successive nonzero steps leave it down, so the pitch moves
        // without a new attack.
        if (f) {
            synth.write(0xA0, f);
            synth.write(0xB0, keyOn);
        } else {
            synth.write(0xB0, 0);
        }
        RenderFrames(synth, out, stepFrames);
    }
    // Releases a note still held by the last step, so the tail holds its decay.
    synth.write(0xB0, 0);
    RenderFrames(synth, out, tailFrames);
    return out;
}

std::vector<int16_t> FG_RenderSong(const FG_SynthOps &synth, const FgSong &song, uint32_t rate, int passes)
{
    std::vector<int16_t> out;
    StartChip(synth);
    uint32_t tickFrames = rate / FG_MUSIC_TICKRATE;
    uint32_t loopTicks = FG_SongLoopTicks(song);
    // The chip is not reset between passes, so notes still sounding at the end of one carry into
    // the next, as in a looping song.
    for (int pass = 0; pass < passes; pass++) {
        // The writes of tick t come before its samples; one tick after the last write the song
        // starts again.
        size_t pos = 0;
        uint32_t next = 0;
        for (uint32_t tick = 0; tick < loopTicks; tick++) {
            // Events with delay 0 leave next at the current tick, so a whole group of writes goes
            // out before any sample is drawn. A delay of 3 at tick 10 holds the next event until
            // tick 13.
            while (pos < song.events.size() && next <= tick) {
                synth.write(song.events[pos].reg, song.events[pos].value);
                next = tick + song.events[pos].delay;
                pos++;
            }
            RenderFrames(synth, out, tickFrames);
        }
    }
    return out;
}

FgBytes FG_WavImage16(const std::vector<int16_t> &samples, uint32_t rate)
{
    FgBytes data;
    // The cast keeps the two's-complement bits: -2 becomes 0xFFFE and is stored as FE FF.
    for (int16_t s : samples)
        FG_Put16(data, static_cast<uint16_t>(s));
    return WavImage(data.data(), static_cast<uint32_t>(data.size()), rate, 16);
}

FgBytes FG_WavImage8(const FgBytes &samples, uint32_t rate)
{
    return WavImage(samples.data(), static_cast<uint32_t>(samples.size()), rate, 8);
}

// Stops at the first file that fails and leaves those already written in place.
bool FG_WriteSounds(const std::vector<FgAdlibSound> &adlib, const std::vector<FgDigiSound> &digis,
                    const std::vector<FgSong> &songs, const FG_SynthOps &synth, uint32_t rate, const std::string &dir,
                    std::string &error)
{
    FgProgress progress("exporting the sounds", adlib.size() + digis.size() + songs.size());
    for (size_t e = 0; e < adlib.size(); e++) {
        progress.Step();
        // The tail of rate / 4 frames is a quarter of a second.
        if (!Export(dir, "effect", int(e), FG_SoundName(int(e)), FG_WavImage16(FG_RenderAdlibSound(synth, adlib[e], rate, rate / 4), rate), error))
            return false;
    }
    for (size_t d = 0; d < digis.size(); d++) {
        progress.Step();
        // The rate in the header must match the samples: converted ones are at `rate`, stored ones
        // still at FG_DIGIRATE.
        const FgBytes image = synth.convertDigi ? FG_WavImage16(synth.convertDigi(digis[d].samples, rate), rate)
                                                : FG_WavImage8(digis[d].samples, FG_DIGIRATE);
        if (!Export(dir, "digi", int(d), FG_DigiName(int(d)), image, error))
            return false;
    }
    for (size_t s = 0; s < songs.size(); s++) {
        progress.Step();
        if (!Export(dir, "song", int(s), FG_SongName(int(s)), FG_WavImage16(FG_RenderSong(synth, songs[s], rate, 1), rate), error))
            return false;
    }
    return true;
}

bool FG_ExportAudio(const FgSet &set, const FgProviders &providers, const FG_SynthOps &synth, uint32_t rate,
                    const std::string &dir, std::string &error)
{
    std::vector<FgPcSound> pc;
    std::vector<FgAdlibSound> adlib;
    // The provider delivers both renditions of the effects at once; the PC speaker ones are not
    // exported.
    providers.effects(set, pc, adlib);
    std::vector<FgDigiSound> digis;
    providers.digisounds(set, digis);
    std::vector<FgSong> songs;
    providers.songs(set, songs);
    return FG_WriteSounds(adlib, digis, songs, synth, rate, dir, error);
}
