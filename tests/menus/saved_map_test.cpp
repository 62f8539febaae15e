// The player's map kept beside a saved game: it comes back with the game, and a map file that is
// missing (a game saved before there was a map), left from another game or damaged leaves the
// loaded game with an empty map and nothing else changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menus/saved_map.h"
#include "menus/savegame.h"
#include "support/panel_fixture.h"
#include "world/level.h"
#include "world/seen_tiles.h"

namespace {

using bytes = std::vector<uint8_t>;

bytes ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string &path, const bytes &b)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A pattern no transposition or shift of the grid keeps.
void SeePattern(int k)
{
    for (int x = 0; x < MAPSIZE; x++)
        for (int y = 0; y < MAPSIZE; y++)
            seengrid[x][y] = (x * 7 + y * 3 + k) % 5 == 0 || (x == 1 && y == 62);
}

bool Seen(int k)
{
    for (int x = 0; x < MAPSIZE; x++)
        for (int y = 0; y < MAPSIZE; y++)
            if (seengrid[x][y] != ((x * 7 + y * 3 + k) % 5 == 0 || (x == 1 && y == 62)))
                return false;
    return true;
}

bool NothingSeen()
{
    return std::count(&seengrid[0][0], &seengrid[0][0] + MAPSIZE * MAPSIZE, 0) == MAPSIZE * MAPSIZE;
}

TEST_F(Slots, TheMapComesBackWithTheSavedGameOrNotAtAll)
{
    StartGame();
    char game[300], map[300];
    SaveSlotPath(3, game, sizeof game);
    SavedMapPath(3, map, sizeof map);
    EXPECT_EQ(std::filesystem::path(map).filename(), "savemap3." + std::string(dataExt));

    // The map file of another game saved in the same slot, with the player a step further on.
    player->posX += 0x4000;
    SeePattern(2);
    ASSERT_TRUE(SaveTheGame(3, "other", 0, 0));
    const bytes otherMap = ReadFile(map);
    player->posX -= 0x4000;

    const struct {
        const char *name;
        void (*spoil)(const std::string &map, const bytes &otherMap);
        bool comesBack;
    } cases[] = {
        {"as saved", [](const std::string &, const bytes &) {}, true},
        {"saved before there was a map", [](const std::string &m, const bytes &) { std::filesystem::remove(m); },
         false},
        {"left from another game", [](const std::string &m, const bytes &o) { WriteFile(m, o); }, false},
        {"a seen tile changed",
         [](const std::string &m, const bytes &) {
             bytes b = ReadFile(m);
             b[4 + 100] ^= 0x10;
             WriteFile(m, b);
         },
         false},
        {"cut short",
         [](const std::string &m, const bytes &) {
             bytes b = ReadFile(m);
             b.resize(b.size() - 1);
             WriteFile(m, b);
         },
         false},
        {"run on",
         [](const std::string &m, const bytes &) {
             bytes b = ReadFile(m);
             b.push_back(0);
             WriteFile(m, b);
         },
         false},
        {"a directory by its name",
         [](const std::string &m, const bytes &) {
             std::filesystem::remove(m);
             std::filesystem::create_directory(m);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(map);
        SeePattern(0);
        ASSERT_TRUE(SaveTheGame(3, "mine", 0, 0));
        const bytes saved = ReadFile(game);
        c.spoil(map, otherMap);
        SeePattern(4);
        loadingSavedGame = true;
        ASSERT_TRUE(LoadTheGame(3, 0, 0)) << "the game loads whatever became of its map";
        EXPECT_EQ(c.comesBack ? Seen(0) : NothingSeen(), true);
        EXPECT_EQ(ReadFile(game), saved) << "the saved game is left as it was";
    }
    std::filesystem::remove_all(map);
}

}  // namespace
