#include "support/testdata.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/audio_archive.h"
#include "bytes.h"
#include "formats/map_archive.h"
#include "formats/pagefile.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"

static std::string scratch;
static pid_t scratchOwner;

// Death tests end forked children through exit, which runs this too: only the process that made
// the directory removes it.
static void RemoveScratch()
{
    if (getpid() != scratchOwner || chdir("/tmp") != 0)
        return;
    std::string command = "rm -rf '" + scratch + "'";
    if (system(command.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", scratch.c_str());
}

static void EnterScratch()
{
    if (scratch.empty()) {
        char pattern[] = "/tmp/bk-test-XXXXXX";
        if (!mkdtemp(pattern) || chdir(pattern) != 0) {
            fprintf(stderr, "no scratch directory for the test data\n");
            exit(2);
        }
        scratch = pattern;
        scratchOwner = getpid();
        atexit(RemoveScratch);
    }
    strcpy(dataExt, "tst");
}

static void Write(const char *base, const FgBytes &bytes)
{
    if (!FG_WriteFile(std::string(base) + "." + dataExt, bytes)) {
        fprintf(stderr, "could not write %s\n", base);
        exit(2);
    }
}

void UseTestPages(const std::vector<TestWallPage> &walls, uint32_t spritePages)
{
    EnterScratch();
    std::vector<FgPage> pages;
    for (const TestWallPage &wall : walls)
        pages.push_back({true, wall});
    FgSprite empty;
    std::memset(empty.pixels, 255, sizeof empty.pixels);
    empty.transparent = 255;
    for (uint32_t i = 0; i < spritePages; i++)
        pages.push_back({true, FG_EncodeSprite(empty)});
    const uint32_t soundStart = static_cast<uint32_t>(pages.size());
    FgPage info;
    FG_DigiPages({}, 4096, pages, info);
    info.present = !info.bytes.empty();
    pages.push_back(info);
    Write("vswap", FG_WritePageFile(pages, static_cast<uint32_t>(walls.size()), soundStart));
    PM_Release();
    PM_Load();
}

// Level set-up loads the sound effects, so a map comes with an audio archive of one-step effects.
static void WriteTestAudio()
{
    std::vector<FgBytes> chunks(NUMAUDIOCHUNKS);
    for (int i = 0; i < SOUNDCOUNT; i++) {
        chunks[STARTPCSOUNDS + i] = FG_PcSoundChunk({0, {1}});
        FgAdlibSound adlib = {0, {}, 4, {1}};
        adlib.instrument[6] = 0xF0;
        chunks[ADLIBSOUNDCHUNK + i] = FG_AdlibSoundChunk(adlib);
    }
    FgBytes head, data;
    FG_WriteAudioArchive(chunks, head, data);
    Write("audiohed", head);
    Write("audiot", data);
}

void UseTestMap(int32_t mapnum, const uint16_t *plane0, const uint16_t *plane1)
{
    // A run tag no test map uses as a word.
    const uint16_t tag = 0xABCD;
    EnterScratch();
    std::vector<FgMapSlot> slots(NUMMAPS);
    slots[mapnum].present = true;
    slots[mapnum].name = "test";
    slots[mapnum].planes[0] = FG_CompressPlane(plane0, tag);
    slots[mapnum].planes[1] = FG_CompressPlane(plane1, tag);
    FgBytes head, maps;
    FG_WriteMapArchive(slots, tag, head, maps);
    Write("maphead", head);
    Write("gamemaps", maps);
    WriteTestAudio();
    // Level set-up refuses walls without pages: a test that brought no page file of its own gets
    // blank pages for every wall code.
    if (!spritestartpage)
        UseTestPages(std::vector<TestWallPage>(2 * 63, TestWallPage(4096)), 0);
    CA_Close();
    CA_OpenMaps();
    CA_OpenAudio();
}
