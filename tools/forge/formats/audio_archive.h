// Writer of the audio archive: PC-speaker and AdLib effect records, songs, offsets.
#pragma once

#include <vector>

#include "content.h"

FgBytes FG_PcSoundChunk(const FgPcSound &sound);
FgBytes FG_AdlibSoundChunk(const FgAdlibSound &sound);
// u16 length of the events in bytes, then 4 bytes per event.
FgBytes FG_SongChunk(const FgSong &song);

// audiohed: one u32 offset per chunk plus the end offset; audiot: the chunks back to back.
void FG_WriteAudioArchive(const std::vector<FgBytes> &chunks, FgBytes &audiohed, FgBytes &audiot);
