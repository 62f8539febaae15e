// The audio archive: the offset file, every chunk on its own, and both effect sets as the sound
// manager loads them. The input holds the two files (see FZ_SplitParts): audiohed, then audiot.
#include "fuzz/harness.h"
#include "resources/audio_archive.h"


namespace {

int32_t chunkToLoad;
int32_t modeToLoad;

void Open()
{
    CA_OpenAudio();
}

void LoadOne()
{
    if (chunkToLoad >= ADLIBSOUNDCHUNK && chunkToLoad < ADLIBSOUNDCHUNK + SOUNDCOUNT)
        CA_LoadAdlibSound(chunkToLoad);
    else
        CA_LoadAudioChunk(chunkToLoad);
}

void LoadSet()
{
    CA_LoadSoundSet(modeToLoad);
}

void Run(const uint8_t *data, size_t size)
{
    const std::vector<std::string> parts = FZ_SplitParts(data, size, 2);
    FZ_WriteFile("audiohed.bk6", reinterpret_cast<const uint8_t *>(parts[0].data()), parts[0].size());
    FZ_WriteFile("audiot.bk6", reinterpret_cast<const uint8_t *>(parts[1].data()), parts[1].size());
    if (!FZ_Try(Open))
        return;
    for (chunkToLoad = 0; chunkToLoad < NUMAUDIOCHUNKS; chunkToLoad++) {
        FZ_Try(LoadOne);
        CA_DropAudioChunk(chunkToLoad);
    }
    for (modeToLoad = 1; modeToLoad <= 2; modeToLoad++)
        FZ_Try(LoadSet);
}

}  // namespace

extern const fuzztarget fuzz_audio = {"audio", nullptr, Run};
