// The audio archive writer: the inverse of the engine's audio chunk loader.
#include "audio_archive.h"

// Encodes effects and songs as byte records and joins them into one archive. The three chunk
// functions work independently, and FG_WriteAudioArchive then stores their results in the order
// given, so a chunk's number is its position in the vector.
FgBytes FG_PcSoundChunk(const FgPcSound &sound)
{
    FgBytes out;
    FG_Put32(out, (uint32_t)sound.data.size());
    FG_Put16(out, sound.priority);
    FG_Append(out, sound.data);
    return out;
}

FgBytes FG_AdlibSoundChunk(const FgAdlibSound &sound)
{
    FgBytes out;
    FG_Put32(out, (uint32_t)sound.steps.size());
    FG_Put16(out, sound.priority);
    out.insert(out.end(), sound.instrument, sound.instrument + 16);
    FG_Put8(out, sound.block);
    FG_Append(out, sound.steps);
    return out;
}

FgBytes FG_SongChunk(const FgSong &song)
{
    FgBytes out;
    // Callers must keep songs to 16383 events, or the byte count outgrows this field.
    FG_Put16(out, (uint32_t)(song.events.size() * 4));
    for (const FgOplEvent &event : song.events) {
        FG_Put8(out, event.reg);
        FG_Put8(out, event.value);
        FG_Put16(out, event.delay);
    }
    return out;
}

void FG_WriteAudioArchive(const std::vector<FgBytes> &chunks, FgBytes &audiohed, FgBytes &audiot)
{
    audiohed.clear();
    audiot.clear();
    for (const FgBytes &chunk : chunks) {
        // The offset is taken before the chunk is appended, so an empty chunk has the same offset
        // as its successor.
        FG_Put32(audiohed, (uint32_t)audiot.size());
        FG_Append(audiot, chunk);
    }
    FG_Put32(audiohed, (uint32_t)audiot.size());
}
