// The audio archive: the forge's effect and song records against the engine's chunk loader, the
// effect sets of each sound mode, and damaged archives.
#include "res_fixture.h"
#include "resources/audio_archive.h"
#include "resources/graphics_chunks.h"

#include "formats/audio_archive.h"

namespace {

// Builds a whole audio archive in memory through the forge, writes it as the audiohed and audiot
// pair, and reads it back through the engine's loader. SetUp fills `chunks` with records whose
// bytes follow from their index, so the tests can compute what a loaded chunk must hold. A test
// may change `chunks` first; WriteArchive then has to run before CA_OpenAudio, and the CA_Load
// calls come after that. The loaded chunks appear in the engine's global audiochunks table, which
// the tests inspect directly.
class AudioArchive : public ResourceDir {
  protected:
    void SetUp() override
    {
        ResourceDir::SetUp();
        for (int e = 0; e < SOUNDCOUNT; e++) {
            // Lengths cycle through 3 to 6 bytes, so neighbouring chunks differ in size as well as
            // content: effect 5 carries four bytes of value 5.
            FgPcSound pc{(uint16_t)(e + 1), FgBytes((size_t)(3 + e % 4), (uint8_t)e)};
            chunks.push_back(FG_PcSoundChunk(pc));
        }
        for (int e = 0; e < SOUNDCOUNT; e++) {
            FgAdlibSound sound{};
            sound.priority = (uint16_t)(100 + e);
            // Each instrument byte is effect number plus position, so a field read from the wrong
            // place shows a wrong value.
            for (int k = 0; k < 16; k++)
                sound.instrument[k] = (uint8_t)(e + k);
            sound.block = (uint8_t)(e % 8);
            sound.steps.assign((size_t)(1 + e % 9), (uint8_t)(200 - e));
            chunks.push_back(FG_AdlibSoundChunk(sound));
        }
        // Pads with empty chunks up to MUSICCHUNK, so that song s lands at index MUSICCHUNK + s,
        // where the loader looks for it.
        chunks.resize(MUSICCHUNK);
        for (int s = 0; s < SONGCOUNT; s++) {
            FgSong song;
            // Song s has s + 1 events, so every song differs in length.
            for (int i = 0; i <= s; i++)
                song.events.push_back({(uint8_t)(0xA1 + i % 8), (uint8_t)s, (uint16_t)(i * 10)});
            chunks.push_back(FG_SongChunk(song));
        }
    }
    void WriteArchive(const std::vector<FgBytes> &which)
    {
        FgBytes head, data;
        FG_WriteAudioArchive(which, head, data);
        Write("audiohed", head);
        Write("audiot", data);
    }
    std::vector<FgBytes> chunks;
};

TEST_F(AudioArchive, EffectSetsFollowTheSoundMode)
{
    WriteArchive(chunks);
    CA_OpenAudio();
    // One offset more than there are chunks: a chunk ends where the next begins, and the last one
    // needs an end too.
    EXPECT_EQ(audiostartcount, (uint32_t)NUMAUDIOCHUNKS + 1);

    CA_LoadSoundSet(0); // off: the AdLib records are loaded all the same
    uint8_t *adlib0 = audiochunks[ADLIBSOUNDCHUNK];
    ASSERT_NE(adlib0, nullptr);
    EXPECT_EQ(audiochunks[0], nullptr);
    // Effect 10 by SetUp's formulas: 1 + 10 % 9 = 2 steps, priority 100 + 10, instrument bytes 10
    // and 19 at positions 0 and 9, block 10 % 8 = 2, steps of 200 - 10 = 190.
    const adlibsoundrec *rec = (const adlibsoundrec *)audiochunks[ADLIBSOUNDCHUNK + 10];
    EXPECT_EQ(rec->length, 2u);
    EXPECT_EQ(rec->priority, 110);
    EXPECT_EQ(rec->inst.mChar, 10);
    EXPECT_EQ(rec->inst.cWave, 19);
    EXPECT_EQ(rec->block, 2);
    EXPECT_EQ(rec->data[1], 190);

    CA_LoadSoundSet(2); // off to AdLib: nothing new
    EXPECT_EQ(audiochunks[ADLIBSOUNDCHUNK], adlib0);
    CA_LoadSoundSet(0); // AdLib to off: the records go and come back
    // The pointer has to be fetched again, because the change of mode above replaced the records.
    adlib0 = audiochunks[ADLIBSOUNDCHUNK];
    CA_LoadSoundSet(1); // off to PC speaker: PC chunks come, the AdLib records stay
    EXPECT_EQ(audiochunks[ADLIBSOUNDCHUNK], adlib0);
    for (int e = 0; e < SOUNDCOUNT; e++) {
        ASSERT_NE(audiochunks[e], nullptr) << e;
        EXPECT_EQ(0, memcmp(audiochunks[e], chunks[(size_t)e].data(), chunks[(size_t)e].size())) << e;
    }
    CA_LoadSoundSet(2); // PC speaker to AdLib: the PC chunks go
    for (int e = 0; e < SOUNDCOUNT; e++)
        EXPECT_EQ(audiochunks[e], nullptr) << e;
    EXPECT_EQ(cachedsoundmode, 2);
}

TEST_F(AudioArchive, SongsLoadOnceAndDrop)
{
    // Song 3 without a length field: its first word is 0, so the whole chunk is event data.
    chunks[MUSICCHUNK + 3] = {0x00, 0x00, 0x10, 0x00, 0xA1, 0x22, 0x05, 0x00};
    WriteArchive(chunks);
    CA_OpenAudio();
    for (int s = 0; s < SONGCOUNT; s++) {
        const int32_t chunk = MUSICCHUNK + s;
        EXPECT_EQ(CA_LoadAudioChunk(chunk), chunks[(size_t)chunk].size());
        EXPECT_EQ(0, memcmp(audiochunks[chunk], chunks[(size_t)chunk].data(), chunks[(size_t)chunk].size()));
    }
    // A loaded chunk is not read again.
    audiochunks[MUSICCHUNK][2] ^= 0xFF;
    // The size is returned for a chunk already in memory too; the flipped byte below survives only
    // if the file was not read again.
    EXPECT_EQ(CA_LoadAudioChunk(MUSICCHUNK), chunks[MUSICCHUNK].size());
    EXPECT_EQ(audiochunks[MUSICCHUNK][2], chunks[MUSICCHUNK][2] ^ 0xFF);
    CA_DropAudioChunk(MUSICCHUNK);
    EXPECT_EQ(audiochunks[MUSICCHUNK], nullptr);
    // After the drop the chunk comes from the file, which restores the byte flipped in memory.
    CA_LoadAudioChunk(MUSICCHUNK);
    EXPECT_EQ(audiochunks[MUSICCHUNK][2], chunks[MUSICCHUNK][2]);
}

TEST_F(AudioArchive, DamagedArchivesEndWithAMessage)
{
    EXPECT_FATAL(CA_OpenAudio(), "Can't open audiohed.bk6!");
    Write("audiohed", {});
    EXPECT_FATAL(CA_OpenAudio(), "Can't open audiohed.bk6!\naudiohed.bk6 is empty: it holds no audio chunk offsets");
    // Eight zero bytes make two offsets, enough to get past the empty-file check, so the missing
    // audiot is reported next.
    Write("audiohed", FgBytes(8, 0));
    EXPECT_FATAL(CA_OpenAudio(), "Can't open audiot.bk6!");

    struct Case {
        const char *name;
        int32_t chunk;
        int32_t mode; // effect set to load, or -1 to load `chunk` alone
        void (*damage)(std::vector<FgBytes> &chunks);
        // Matched as a regular expression, hence the escaped parentheses.
        const char *message;
    };
    const Case cases[] = {
        {"a chunk past the offset table", MUSICCHUNK + 5, -1, [](std::vector<FgBytes> &c) { c.resize(MUSICCHUNK + 5); },
         "audiohed.bk6 holds no audio chunk 266 \\(267 offsets\\)"},
        {"a chunk number past every table", 5000, -1, [](std::vector<FgBytes> &) {}, "audiohed.bk6 holds no audio chunk 5000"},
        {"an AdLib chunk shorter than its header", ADLIBSOUNDCHUNK + 4, 2,
         [](std::vector<FgBytes> &c) { c[ADLIBSOUNDCHUNK + 4].resize(10); },
         "audiot.bk6: AdLib effect chunk 91 is 10 bytes, shorter than its 23-byte header"},
        {"an AdLib length past its chunk", ADLIBSOUNDCHUNK + 6, 0,
         [](std::vector<FgBytes> &c) { FG_Set32(c[ADLIBSOUNDCHUNK + 6], 0, 500); },
         "audiot.bk6: AdLib effect chunk 93 claims 500 steps but holds 7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so the cases do not add up.
        std::vector<FgBytes> damaged = chunks;
        c.damage(damaged);
        WriteArchive(damaged);
        // Opening must succeed even on these archives: the damage is reported only when the chunk
        // or effect set is loaded.
        CA_OpenAudio();
        if (c.mode < 0) {
            EXPECT_FATAL(CA_LoadAudioChunk(c.chunk), c.message);
        } else {
            EXPECT_FATAL(CA_LoadSoundSet(c.mode), c.message);
        }
        CA_Close();
    }
    // Offsets that decrease, and one past the data file.
    FgBytes head, data;
    FG_WriteAudioArchive(chunks, head, data);
    // Entry n + 1 of the table is the end of chunk n. Entry 3 therefore makes chunk 2 end at 2,
    // before its own start, and entry 8 makes chunk 7 end at 2^30, far beyond the data.
    FG_Set32(head, 4 * 3, 2);
    FG_Set32(head, 4 * 8, 1u << 30);
    Write("audiohed", head);
    Write("audiot", data);
    CA_OpenAudio();
    EXPECT_FATAL(CA_LoadAudioChunk(2), "audiohed.bk6: audio chunk 2 \\(offsets .* to 2\\) does not lie in audiot.bk6");
    EXPECT_FATAL(CA_LoadAudioChunk(7), "audio chunk 7 \\(offsets .* to 1073741824\\) does not lie in audiot.bk6");
}

} // namespace
