// Writes the seed inputs of every fuzz target from the forged six-episode set: small files of each
// format made of the set's own pages, maps, chunks, levels and saved games, so that the fuzzers
// start from inputs that pass every check. Usage: fuzz-seeds OUTDIR (one folder per target).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/map_archive.h"
#include "formats/pagefile.h"
#include "frame/config.h"
#include "fuzz/harness.h"
#include "fuzz/play.h"
#include "game/level_setup.h"
#include "game/sight_damage.h"
#include "levels/tiled_map.h"
#include "menus/savegame.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

std::string outDir;
std::string dataDir = BRAKMOOR_BUILD_DIR "/data/bk6";

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteSeed(const char *target, const std::string &name, const std::string &bytes)
{
    const std::string dir = outDir + "/" + target;
    mkdir(dir.c_str(), 0755);
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

std::string AsString(const FgBytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

uint32_t Get(const std::string &s, size_t at, int width)
{
    uint32_t v = 0;
    for (int b = 0; b < width && at + b < s.size(); b++)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + b])) << (8 * b);
    return v;
}

void Put(std::string &s, uint32_t v, int width)
{
    for (int b = 0; b < width; b++)
        s.push_back(static_cast<char>(v >> (8 * b)));
}

// A few walls and sprites and the first two digitized sounds of the set's page file, with a new
// sound-info page for them.
void PageFileSeed()
{
    std::vector<FgPage> pages;
    auto take = [&](uint32_t page) {
        FgPage p;
        const uint8_t *bytes = PM_GetPage(static_cast<int32_t>(page));
        p.bytes.assign(bytes, bytes + PM_GetPageSize(static_cast<int32_t>(page)));
        pages.push_back(p);
    };
    for (uint32_t w = 0; w < 3; w++)
        take(w);
    for (uint32_t s = 0; s < 4; s++)
        take(spritestartpage + s);
    FgPage info;
    uint32_t kept = 0;
    for (int32_t d = 0; d < 2 && d < digicount; d++) {
        const uint32_t first = DigiList[d].firstpage;
        const uint32_t end = d + 1 < digicount ? DigiList[d + 1].firstpage : first + 1;
        FG_Put16(info.bytes, kept);
        FG_Put16(info.bytes, DigiList[d].length & 0xFFFF);
        for (uint32_t page = first; page < end; page++, kept++)
            take(soundstartpage + page);
    }
    pages.push_back(info);
    WriteSeed("pagefile", "forged-small", AsString(FG_WritePageFile(pages, 3, 7)));
}

// One archive per map of the first episodes, each holding only that map in its own slot.
void MapSeeds()
{
    const std::string gamemaps = ReadFile(dataDir + "/gamemaps.bk6");
    for (int m = 0; m < 12; m++) {
        if (!mapheaders[m])
            continue;
        std::vector<FgMapSlot> slots(static_cast<size_t>(m + 1));
        FgMapSlot &slot = slots[static_cast<size_t>(m)];
        slot.present = true;
        slot.name = std::string(reinterpret_cast<const char *>(mapheaders[m]->spare), 16).c_str();
        for (int p = 0; p < 2; p++) {
            const std::string plane = gamemaps.substr(static_cast<size_t>(mapheaders[m]->planeoffset[p]),
                                                      mapheaders[m]->planesize[p]);
            slot.planes[p].assign(plane.begin(), plane.end());
        }
        FgBytes head, maps;
        FG_WriteMapArchive(slots, rlewtag, head, maps);
        WriteSeed("maps", "map" + std::to_string(m), FZ_JoinParts({AsString(head), AsString(maps)}));
    }
}

// The set's tree and a few of its chunks as they are stored; every other chunk absent.
void GraphicsSeed(const char *name, const std::vector<int> &keep)
{
    const std::string dict = ReadFile(dataDir + "/vgadict.bk6");
    const std::string graph = ReadFile(dataDir + "/vgagraph.bk6");
    std::string head, data;
    for (int c = 0; c <= NUMCHUNKS; c++) {
        if (c < NUMCHUNKS && std::find(keep.begin(), keep.end(), c) != keep.end() && grstarts[c] >= 0) {
            int next = c + 1;
            while (grstarts[next] < 0)
                next++;
            Put(head, static_cast<uint32_t>(data.size()), 3);
            data += graph.substr(static_cast<size_t>(grstarts[c]), static_cast<size_t>(grstarts[next] - grstarts[c]));
        } else {
            Put(head, c == NUMCHUNKS ? static_cast<uint32_t>(data.size()) : 0xFFFFFF, 3);
        }
    }
    WriteSeed("graphics", name, FZ_JoinParts({dict, head, data}));
}

// Every effect of the set, and its songs cut to their first events.
void AudioSeed()
{
    const std::string head = ReadFile(dataDir + "/audiohed.bk6");
    const std::string audio = ReadFile(dataDir + "/audiot.bk6");
    std::string newHead, newData;
    const uint32_t count = static_cast<uint32_t>(head.size() / 4);
    for (uint32_t c = 0; c + 1 < count; c++) {
        Put(newHead, static_cast<uint32_t>(newData.size()), 4);
        const uint32_t start = Get(head, 4 * c, 4), stop = Get(head, 4 * c + 4, 4);
        std::string chunk = audio.substr(start, stop - start);
        if (c >= MUSICCHUNK && chunk.size() > 2 + 16 * 4) {
            chunk.resize(2 + 16 * 4);
            chunk[0] = 16 * 4;
            chunk[1] = 0;
        }
        newData += chunk;
    }
    Put(newHead, static_cast<uint32_t>(newData.size()), 4);
    WriteSeed("audio", "forged-short-songs", FZ_JoinParts({newHead, newData}));
}

// The set's demos cut to their first 300 passes (three bytes each after the 4-byte header).
void DemoSeeds()
{
    for (int n = 0; n < 4; n++) {
        CA_LoadGrChunk(DEMOCHUNK + n);
        if (grchunks[DEMOCHUNK + n]) {
            std::string demo(reinterpret_cast<const char *>(grchunks[DEMOCHUNK + n]), grchunksizes[DEMOCHUNK + n]);
            const size_t length = std::min<size_t>(Get(demo, 1, 2), 4 + 300 * 3);
            demo.resize(std::min(demo.size(), length));
            demo[1] = static_cast<char>(length);
            demo[2] = static_cast<char>(length >> 8);
            WriteSeed("demo", "demo" + std::to_string(n), demo);
        }
        CA_DropGrChunk(DEMOCHUNK + n);
    }
}

void WriteSavedGameSeed(const std::string &name)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *file = open_memstream(&buffer, &size);
    if (SaveGameData(file, 0, 0)) {
        std::fflush(file);
        WriteSeed("savegame", name, std::string(buffer, size));
    }
    std::fclose(file);
    std::free(buffer);
}

// Games saved a little way into levels of several episodes, on every difficulty, as the loader
// reads them (after the name); and on each episode's boss level with every enemy roused, so that
// bosses hunting and throwing and their projectiles in flight are among the records a fuzzer
// moves from actor to actor. The player lives through it, as in any game that can be saved.
void SavedGameSeeds()
{
    godMode = 1;
    for (int i = 0; i < 8; i++) {
        StartNewGame(i % 4, i % 6);
        gamerec.levelIndex = i % 9;
        SetupLevel();
        FZ_PlayPasses(60 + 40 * i);
        WriteSavedGameSeed("e" + std::to_string(i % 6 + 1) + "l" + std::to_string(i % 9 + 1));
    }
    for (int episode = 0; episode < 6; episode++) {
        StartNewGame(DIFF_HARD, episode);
        gamerec.levelIndex = 8;
        SetupLevel();
        FZ_RouseEnemies();
        FZ_PlayPasses(40);
        WriteSavedGameSeed("e" + std::to_string(episode + 1) + "boss");
    }
    godMode = 0;
}

void LevelSeeds()
{
    for (const char *name : {"e1l01", "e1l09", "e2l05", "e3l10", "e6l09"})
        WriteSeed("levels", name, ReadFile(std::string(BRAKMOOR_SOURCE_DIR "/data/levels/") + name + ".txt"));
}

// Two of the same levels as the Tiled maps the export writes.
void TiledMapSeeds()
{
    for (const char *name : {"e1l01", "e6l09"}) {
        LvLevel level;
        std::string error;
        const std::string path = std::string(BRAKMOOR_SOURCE_DIR "/data/levels/") + name + ".txt";
        if (LV_ParseText(ReadFile(path), path, &level, &error))
            WriteSeed("tiledmap", name, LV_WriteTmx(level, [](int, int code) { return std::to_string(code) + ".png"; }, {}));
    }
}

// The forged end texts, and one of them cut short before its ^E.
void EndTextSeeds()
{
    for (int e = 0; e < 6; e++) {
        CA_LoadGrChunk(ENDTEXTCHUNK + e);
        const std::string text(reinterpret_cast<const char *>(grchunks[ENDTEXTCHUNK + e]),
                               grchunksizes[ENDTEXTCHUNK + e]);
        WriteSeed("endtext", "e" + std::to_string(e + 1), text);
        if (e == 0)
            WriteSeed("endtext", "e1-cut", text.substr(0, text.size() / 2));
        CA_DropGrChunk(ENDTEXTCHUNK + e);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    char cwd[4096];
    outDir = argv[1][0] == '/' ? argv[1] : std::string(getcwd(cwd, sizeof cwd)) + "/" + argv[1];
    mkdir(outDir.c_str(), 0755);
    FZ_StartProgram();
    if (chdir(dataDir.c_str()) != 0)
        return 1;
    PageFileSeed();
    MapSeeds();
    GraphicsSeed("forged-few-chunks", {PICSIZECHUNK, FONTCHUNK, FONTCHUNK + 1, FIRSTPICCHUNK, FIRSTPICCHUNK + 1,
                                       STATUSBARPIC, TILE8CHUNK, DEMOCHUNK, ENDTEXTCHUNK});
    GraphicsSeed("forged-table-only", {PICSIZECHUNK});
    AudioSeed();
    DemoSeeds();
    EndTextSeeds();
    if (chdir(FZ_ScratchDir().c_str()) != 0)
        return 1;
    char why[300];
    if (!SaveConfig(why, sizeof why))
        return 1;
    // The first byte says what stands at the file's name: 0 the file, 1 a directory, 2 a loop of
    // links, 3 a file nobody may read, 4 nothing.
    const std::string config = ReadFile(configFileName);
    WriteSeed("config", "defaults", std::string(1, '\0') + config);
    WriteSeed("config", "longer", std::string(1, '\0') + config + std::string(100, '\x5a'));
    WriteSeed("config", "unreadable", std::string(1, '\3') + config);
    for (char form : {'\1', '\2', '\4'})
        WriteSeed("config", std::string("form") + char('0' + form), std::string(1, form));
    LevelSeeds();
    TiledMapSeeds();
    SavedGameSeeds();
    return 0;
}
