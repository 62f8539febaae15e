// The sounds of a data set as WAV files: the AdLib effects and songs read back from the audio
// archive and played through the engine's OPL2 emulator, the digitized sounds through the sound
// manager's own conversion to the mixing rate.
#include <cstring>

#include "audio/music.h"
#include "commands.h"
#include "sound/sound_manager.h"
#include "sound/synth.h"

namespace {

constexpr uint32_t EXPORTRATE = 44100;
// A song pass longer than this (a damaged delay can make one last for days) is cut here.
constexpr uint32_t SONGTICKSMAX = 10 * 60 * 700;

std::vector<int16_t> ConvertDigi(const FgBytes &samples, uint32_t rate)
{
    const uint32_t frames = SD_DigitizedFrames((uint32_t)samples.size(), rate);
    FgBytes bytes((size_t)frames * 2);
    if (frames)
        SD_ConvertDigitized(samples.data(), (uint32_t)samples.size(), bytes.data(), frames);
    std::vector<int16_t> out(frames);
    for (uint32_t i = 0; i < frames; i++)
        out[i] = (int16_t)FG_Get16(&bytes[2 * (size_t)i]);
    return out;
}

// A song chunk as the sound manager reads it: a length word, or none when the first word is 0.
FgSong SongOf(const FgBytes &chunk)
{
    FgSong song;
    if (chunk.size() < 2)
        return song;
    size_t at = 2, end = 2 + FG_Get16(&chunk[0]);
    if (end == 2) {
        at = 0;
        end = chunk.size();
    }
    end = std::min(end, chunk.size());
    uint32_t ticks = 0;
    for (; at + 4 <= end && ticks < SONGTICKSMAX; at += 4) {
        FgOplEvent e{chunk[at], chunk[at + 1], (uint16_t)FG_Get16(&chunk[at + 2])};
        e.delay = (uint16_t)std::min<uint32_t>(e.delay, SONGTICKSMAX - ticks);
        ticks += e.delay;
        song.events.push_back(e);
    }
    return song;
}

}  // namespace

bool FG_StartEngineSynth(uint32_t rate, FG_SynthOps &ops)
{
    if (SYN_Create(SYN_CLOCK, rate) != 0)
        return false;
    ops = {SYN_Reset, SYN_WriteReg, SYN_Render, ConvertDigi};
    return true;
}

bool FG_ExportSounds(const FgLoadedSet &set, const std::string &outdir, std::string &error)
{
    std::vector<FgAdlibSound> adlib(SOUNDCOUNT);
    FgBytes chunk;
    for (int e = 0; e < SOUNDCOUNT; e++) {
        FgAdlibSound &sound = adlib[(size_t)e];
        sound = {};
        if (!FG_LoadedAudioChunk(set, ADLIBSOUNDCHUNK + e, chunk) || chunk.size() < ADLIBHEADERSIZE)
            continue;   // an effect the archive does not hold plays as silence
        sound.priority = (uint16_t)FG_Get16(&chunk[4]);
        memcpy(sound.instrument, &chunk[6], 16);
        sound.block = chunk[22];
        const size_t steps = std::min<size_t>(FG_Get32(&chunk[0]), chunk.size() - ADLIBHEADERSIZE);
        sound.steps.assign(chunk.begin() + ADLIBHEADERSIZE, chunk.begin() + (long)(ADLIBHEADERSIZE + steps));
    }
    std::vector<FgDigiSound> digis(set.digis.size());
    for (size_t d = 0; d < digis.size(); d++)
        digis[d].samples = FG_LoadedDigiSamples(set, (int)d);
    std::vector<FgSong> songs(SONGCOUNT);
    for (int s = 0; s < SONGCOUNT; s++)
        if (FG_LoadedAudioChunk(set, MUSICCHUNK + s, chunk))
            songs[(size_t)s] = SongOf(chunk);
    FG_SynthOps synth;
    if (!FG_StartEngineSynth(EXPORTRATE, synth)) {
        error = "the synthesizer cannot start";
        return false;
    }
    return FG_WriteSounds(adlib, digis, songs, synth, EXPORTRATE, outdir, error);
}
