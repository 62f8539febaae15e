// Levels as Tiled maps: every map of both forged sets written as TMX and read back to the same
// planes and header, maps with codes the game does not know, the JSON form of a map, and maps the
// reader refuses, each with a message naming the file and, where there is one, the line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/read_set.h"
#include "level_fixture.h"
#include "levels/tiled_map.h"
#include "levels/validate.h"

namespace {

// Names the picture for a code, as LV_WriteTmx asks for it: plane 0, code 999 gives walls/999.png.
// No such picture has to exist for these tests.
std::string Image(int plane, int code)
{
    return (plane ? "objects/" : "walls/") + std::to_string(code) + ".png";
}

void ExpectSameLevel(const LvLevel &a, const LvLevel &b)
{
    EXPECT_STREQ(a.name, b.name);
    EXPECT_EQ(a.episode, b.episode);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.parSeconds, b.parSeconds);
    // Comparing the planes one at a time lets a failure say which of them differs.
    for (int p = 0; p < 2; p++)
        EXPECT_EQ(memcmp(a.plane[p], b.plane[p], sizeof a.plane[p]), 0) << "plane " << p;
}

TEST(TiledMap, EveryMapOfBothSetsComesBackFromTmxAsItWas)
{
    for (const char *dir : {"bk6", "bk1-share"}) {
        SCOPED_TRACE(dir);
        FgLoadedSet set;
        std::string error;
        // The sets are read from the build directory, so they must have been forged before this
        // test runs.
        ASSERT_TRUE(FG_LoadSet(std::string(BRAKMOOR_BUILD_DIR "/data/") + dir, set, error)) << error;
        int maps = 0;
        for (size_t slot = 0; slot < set.maps.size(); slot++) {
            if (!set.maps[slot].present)
                continue;
            SCOPED_TRACE(slot);
            maps++;
            LvLevel level{};
            // Strictly less, to leave room for the terminating zero that strcpy adds.
            ASSERT_LT(set.maps[slot].name.size(), sizeof level.name);
            strcpy(level.name, set.maps[slot].name.c_str());
            // Slot 23 is episode 3 level 4.
            level.episode = (int)slot / 10 + 1;
            level.level = (int)slot % 10 + 1;
            // The par time is looked up by episode and level instead of being read from the loaded
            // map.
            level.parSeconds = LV_ParSeconds(level.episode, level.level);
            memcpy(level.plane, set.maps[slot].planes, sizeof level.plane);
            // The song text holds angle brackets, an ampersand and quotes, all of which have to be
            // escaped inside an XML attribute. It is also a property with no field in LvLevel, so
            // the reader has to accept it without a place to put it.
            const std::string tmx = LV_WriteTmx(level, Image, {{"song", "a <quoted> & \"noted\" song"}});
            LvLevel back;
            ASSERT_TRUE(LV_ParseTiledMap(tmx, "map.tmx", &back, &error)) << error;
            ExpectSameLevel(level, back);
        }
        // The count keeps the test from passing on a set whose slots are all empty.
        EXPECT_EQ(maps, std::string(dir) == "bk6" ? 60 : 10);
    }
}

// A map another tool wrote may hold any 16-bit code; each gets a tile of its own and comes back.
TEST(TiledMap, CodesTheGameDoesNotKnowComeBackToo)
{
    LvLevel level = SmallLevel();
    Set(level, 0, 3, 3, 999);
    Set(level, 0, 4, 3, 65535);
    Set(level, 1, 5, 3, 65535);
    Set(level, 1, 5, 4, 1);
    const std::string tmx = LV_WriteTmx(level, Image, {});
    // Tile ids start at 0 and codes at 1, so code 65535, the largest a plane can hold, has id
    // 65534. The picture is named after the code itself, hence 999 in the next check.
    EXPECT_NE(tmx.find("<tile id=\"65534\">"), std::string::npos);
    EXPECT_NE(tmx.find("source=\"walls/999.png\""), std::string::npos);
    LvLevel back;
    std::string error;
    ASSERT_TRUE(LV_ParseTiledMap(tmx, "odd.tmx", &back, &error)) << error;
    ExpectSameLevel(level, back);
}

// The JSON the editor exports of a map: the same level, with the tilesets' first numbers as the
// editor counts them.
TEST(TiledMap, TheEditorsJsonFormReadsToTheSameLevel)
{
    const LvLevel level = SmallLevel();
    std::string walls, objects;
    // A number in a layer is the tileset's first number plus the tile id, and the id is the code
    // less one. Walls start at 1, so their numbers equal their codes; objects start at 200, so
    // code 20 is written as 219. An object code of 0 stays 0, which means no tile.
    for (int i = 0; i < LV_TILES; i++) {
        walls += (i ? "," : "") + std::to_string(level.plane[0][i]);
        objects += (i ? "," : "") + std::to_string(level.plane[1][i] ? level.plane[1][i] + 199 : 0);
    }
    // The walls tileset lists no tiles at all, so codes have to be worked out from the numbers and
    // not from that list. The escaped slash in the image path is valid JSON that the reader must
    // take.
    const std::string json =
        "{ \"type\":\"map\", \"orientation\":\"orthogonal\", \"infinite\":false, \"width\":64, \"height\":64,\n"
        " \"properties\":[{\"name\":\"name\",\"type\":\"string\",\"value\":\"Test Rooms\"},\n"
        "  {\"name\":\"episode\",\"type\":\"int\",\"value\":1}, {\"name\":\"level\",\"type\":\"int\",\"value\":2},\n"
        "  {\"name\":\"par\",\"type\":\"string\",\"value\":\"2:00\"}],\n"
        " \"tilesets\":[{\"firstgid\":1,\"name\":\"walls\",\"tilecount\":200,\"tiles\":[]},\n"
        "  {\"firstgid\":200,\"name\":\"objects\",\"tiles\":[{\"id\":19,\"image\":\"tiles\\/start-east.png\"}]}],\n"
        " \"layers\":[{\"type\":\"tilelayer\",\"name\":\"walls\",\"width\":64,\"height\":64,\"data\":[" + walls + "]},\n"
        "  {\"type\":\"tilelayer\",\"name\":\"objects\",\"width\":64,\"height\":64,\"data\":[" + objects + "]}]}\n";
    LvLevel back;
    std::string error;
    ASSERT_TRUE(LV_ParseTiledMap(json, "rooms.json", &back, &error)) << error;
    ExpectSameLevel(level, back);
}

TEST(TiledMap, RefusesWhatIsNoLevelAndSaysWhere)
{
    const std::string good = LV_WriteTmx(SmallLevel(), Image, {});
    const struct {
        const char *from, *to, *message;
    } cases[] = {
        {"orientation=\"orthogonal\" render", "orientation=\"isometric\" render", "the map is isometric"},
        {"width=\"64\" height=\"64\" tilewidth", "width=\"32\" height=\"64\" tilewidth", "the map is 32 x 64 tiles"},
        {"infinite=\"0\"", "infinite=\"1\"", "the map is infinite"},
        {"<data encoding=\"csv\">", "<data encoding=\"base64\">", "the layer's data is not CSV"},
        {"<data encoding=\"csv\">", "<data encoding=\"csv\" compression=\"zlib\">", "is not CSV"},
        {"<property name=\"name\" value=\"Test Rooms\"/>", "", "the map has no property name"},
        {"value=\"2:00\"", "value=\"2:99\"", "map property par: par must be m:ss or none"},
        {"value=\"Test Rooms\"", "value=\"Sixteen and more\"", "the name must be 1..15 characters"},
        {"<map ", "<!-- edited -->\n<map ", "odd.tmx: line 2: a comment"},
        {"<map ", "<!DOCTYPE map>\n<map ", "line 2: a document type"},
        {" <layer id=\"1\"", " <objectgroup id=\"3\" name=\"notes\"/>\n <layer id=\"1\"", "the objectgroup \"notes\""},
        {"name=\"objects\" width", "name=\"things\" width", "the tile layer \"things\" is neither"},
        {"name=\"walls\" tilewidth", "source=\"walls.tsx\" tilewidth", "kept in a file of its own"},
        {"\n1,1,1,", "\n2147483649,1,1,", "layer \"walls\", tile (0, 0): the tile is flipped"},
        {"\n1,1,1,", "\n60000,1,1,", "the number 60000 names no tile"},
        {"\n1,1,1,", "\n1,1;1,", "separated by commas"},
        {"\n1,1,1,", "\n1,x,1,", "not a tile number"},
        {"</map>", "", "<map> (line 2) is never closed"},
        {"value=\"Test Rooms\"", "value=\"T &nbsp; R\"", "the entity &nbsp; is not one of XML's own five"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        std::string text = good;
        // A change in the writer's wording would make from disappear, and replace would then
        // throw; stopping here shows which fragment is missing.
        ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
        text.replace(text.find(c.from), strlen(c.from), c.to);
        LvLevel level;
        std::string error;
        EXPECT_FALSE(LV_ParseTiledMap(text, "odd.tmx", &level, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message begins with the file name.
        EXPECT_EQ(error.rfind("odd.tmx: ", 0), 0u) << error;
    }
    // A walls tile in the objects layer is the wrong plane's.
    std::string crossed = good;
    // The search starts at the objects layer, because the walls layer has a data element of its
    // own further up. 22 is the length of the opening tag with its line end, which puts cells on
    // the first number.
    const size_t cells = crossed.find("<data encoding=\"csv\">\n", crossed.find("name=\"objects\" width")) + 22;
    // Confirms that the offset really points at an empty first cell. Writing 5 there then gives a
    // number from the range of the walls tileset.
    ASSERT_EQ(crossed.substr(cells, 2), "0,");
    crossed.replace(cells, 1, "5");
    LvLevel level;
    std::string error;
    EXPECT_FALSE(LV_ParseTiledMap(crossed, "odd.tmx", &level, &error));
    EXPECT_NE(error.find("a tile of the tileset \"walls\"; this layer takes the tiles of \"objects\""), std::string::npos)
        << error;
}

}  // namespace
