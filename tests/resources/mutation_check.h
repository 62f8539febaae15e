// Damaged data never crashes a reader: bytes of a forged set are flipped, or its files cut short,
// and the archive they belong to is loaded as start-up and the screens would load it. Each load
// must either succeed or end as a fatal error with a message; a sanitizer report or a signal
// fails the test. Shared by the tests of both editions.
#pragma once

#include "dataset_check.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"

#include "support/child_run.h"

namespace mutation {

// Each loader reads one archive of the set in the working directory the way start-up and the
// screens do, with none of the checks of LoadEverything: damaged content may be valid-looking but
// different.
inline void LoadPages()
{
    PM_Load();
    SD_BuildDigiList();
    // The sound manager checks each sound against the page data before it reads it.
    for (int i = 0; i < digicount; i++) {
        if (DigiList[i].firstpage + soundstartpage >= pagecount)
            continue;
        const uint8_t *start = PM_GetSoundPage((int32_t)DigiList[i].firstpage);
        if (DigiList[i].length <= (uint32_t)(PM_GetPageDataEnd() - start) && DigiList[i].length)
            (void)start[DigiList[i].length - 1];
    }
}

inline void LoadMaps()
{
    CA_OpenMaps();
    for (int m = 0; m < NUMMAPS; m++)
        if (mapheaders[m])
            CA_LoadMap(m);
}

inline void LoadGraphics()
{
    CA_OpenGraphics();
    // The chunks of a one-episode set end with the first end text.
    for (int c = 0; c <= ENDTEXTCHUNK; c++) {
        CA_LoadGrChunk(c);
        CA_DropGrChunk(c);
    }
}

inline void LoadAudio()
{
    CA_OpenAudio();
    CA_LoadSoundSet(1);
    CA_LoadSoundSet(2);
    for (int s = 0; s < SONGCOUNT; s++)
        CA_LoadAudioChunk(MUSICCHUNK + s);
}

inline const char *const bases[] = {"vswap", "maphead", "gamemaps", "vgadict", "vgahead", "vgagraph", "audiohed", "audiot"};
inline void (*const loaders[])() = {LoadPages, LoadMaps, LoadMaps, LoadGraphics, LoadGraphics, LoadGraphics, LoadAudio, LoadAudio};

// Runs file f's loader in a child: it must load, or end as a fatal error with a message.
inline void ExpectLoadedOrRejected(int f, int *loaded, int *rejected)
{
    ChildResult r = RunInChild([f] {
        PF_UseVirtualTime(0);
        loaders[f]();
    });
    ASSERT_TRUE(r.status == 0 || (r.status == 1 && !r.output.empty())) << "status " << r.status << ": " << r.output;
    (r.status ? *rejected : *loaded)++;
}

inline void FlipBytesInEveryFile(const char *edition)
{
    ForgeInto("bk1", edition);
    FgBytes originals[8];
    for (int f = 0; f < 8; f++)
        ASSERT_TRUE(FG_ReadFile(std::string(bases[f]) + "." + dataExt, originals[f]));

    uint32_t seed = 20261222;
    auto next = [&seed] {
        seed = seed * 1664525 + 1013904223;
        return seed >> 8;
    };
    const int MUTATIONS_PER_FILE = 12;
    int rejected = 0, loaded = 0;
    for (int f = 0; f < 8; f++) {
        for (int m = 0; m < MUTATIONS_PER_FILE; m++) {
            FgBytes bytes = originals[f];
            // Headers and tables sit at the start of the files: aim half the flips there.
            const size_t span = (m % 2 && bytes.size() > 64) ? 64 : bytes.size();
            const int flips = 1 + (int)(next() % 4);
            std::string where;
            for (int k = 0; k < flips; k++) {
                const size_t at = next() % span;
                bytes[at] ^= (uint8_t)(1 + next() % 255);
                where += " " + std::to_string(at);
            }
            ASSERT_TRUE(FG_WriteFile(std::string(bases[f]) + "." + dataExt, bytes));
            SCOPED_TRACE(std::string(bases[f]) + " flipped at" + where);
            ExpectLoadedOrRejected(f, &loaded, &rejected);
        }
        ASSERT_TRUE(FG_WriteFile(std::string(bases[f]) + "." + dataExt, originals[f]));
    }
    // Both outcomes must occur, or the mutations are not reaching the checks.
    EXPECT_GT(rejected, 0);
    EXPECT_GT(loaded, 0);
}

// A copy broken off part-way: every file cut at its start, inside its header, in its middle and one
// byte before its end, and one with bytes left over at its end.
inline void CutEveryFile(const char *edition)
{
    ForgeInto("bk1", edition);
    int rejected = 0, loaded = 0;
    for (int f = 0; f < 8; f++) {
        FgBytes original;
        ASSERT_TRUE(FG_ReadFile(std::string(bases[f]) + "." + dataExt, original));
        for (size_t length : {(size_t)0, (size_t)1, (size_t)5, (size_t)37, original.size() / 2, original.size() - 1,
                              original.size() + 3}) {
            FgBytes bytes = original;
            bytes.resize(length, 0xA5);
            ASSERT_TRUE(FG_WriteFile(std::string(bases[f]) + "." + dataExt, bytes));
            SCOPED_TRACE(std::string(bases[f]) + " of " + std::to_string(length) + " bytes instead of " +
                         std::to_string(original.size()));
            ExpectLoadedOrRejected(f, &loaded, &rejected);
        }
        ASSERT_TRUE(FG_WriteFile(std::string(bases[f]) + "." + dataExt, original));
    }
    EXPECT_GT(rejected, 0);
}

} // namespace mutation
