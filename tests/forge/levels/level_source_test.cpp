/*
 * Checks that a level survives being written as text and read back, that broken text is refused
 * with a message naming the reason, and that actor codes decode to the right class, kind, facing
 * and difficulty. The text tests begin with what LV_WriteText makes of a fixture level; those that
 * edit it search for known fragments before handing the result to LV_ParseText. They therefore
 * depend on the writer's exact wording, and a change to its format means changing the search
 * strings too. The actor test uses no level: it compares ActorCodeOf with a table and turns
 * enemies back into codes through EnemyCode.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "level_fixture.h"
#include "levels/level_source.h"

namespace {

// A level that uses many kinds of code on both planes, including ones without a preferred
// character, so the writer has to draw on its pools.
LvLevel BusyLevel()
{
    // The added rows start at y 10, below the rooms of SmallLevel, which end at y 5. The result
    // only has to pass through the text form; nothing here asks for it to be playable.
    LvLevel lv = SmallLevel();
    for (int i = 0; i < 40; i++)
        Set(lv, 0, 1 + i, 10, 1 + i);                 // walls 1..40
    for (int a = 0; a < LV_AREAS; a++)
        Set(lv, 0, 1 + a, 12, FloorCode(a));          // every floor area
    for (int c = CODE_DOOR_FIRST; c <= CODE_DOOR_LAST; c++)
        Set(lv, 0, 1 + c - CODE_DOOR_FIRST, 14, c);
    Set(lv, 0, 20, 14, CODE_AMBUSH);
    Set(lv, 0, 21, 14, 0);
    // Subtracting 20 keeps the row inside the map: code 23 lands at x 3 and code 72 at x 52.
    for (int c = 23; c <= 72; c++)
        Set(lv, 1, c - 20, 20, c);                    // every static
    for (int c = 90; c <= 99; c++)
        Set(lv, 1, c - 80, 22, c);
    // Every seventh code is enough of a sample and packs tightly: 108 goes to x 1, 115 to x 2 and
    // the last, 255, to x 22.
    for (int c = 108; c <= 259; c += 7)
        Set(lv, 1, 1 + (c - 108) / 7, 24, c);
    Set(lv, 1, 5, 5, 19);
    return lv;
}

TEST(LevelText, RoundTripsPlanesAndHeader)
{
    for (const LvLevel &lv : {SmallLevel(), BusyLevel()}) {
        std::string text, error;
        ASSERT_TRUE(LV_WriteText(lv, &text, &error)) << error;
        LvLevel back;
        ASSERT_TRUE(LV_ParseText(text, "written", &back, &error)) << error;
        EXPECT_STREQ(back.name, lv.name);
        EXPECT_EQ(back.episode, lv.episode);
        EXPECT_EQ(back.level, lv.level);
        EXPECT_EQ(back.parSeconds, lv.parSeconds);
        EXPECT_EQ(memcmp(back.plane, lv.plane, sizeof lv.plane), 0);
        // Writing the parsed level again must give identical text, so the writer's choice of
        // legend characters has to follow from the level alone.
        std::string again;
        ASSERT_TRUE(LV_WriteText(back, &again, &error)) << error;
        EXPECT_EQ(again, text);
    }
}

TEST(LevelText, ReadsHandWrittenLegendAndComments)
{
    LvLevel lv = SmallLevel();
    std::string text, error;
    ASSERT_TRUE(LV_WriteText(lv, &text, &error));
    // Comments, blank lines, indentation and a legend character of one's own choosing.
    size_t at = text.find("legend walls\n");
    text.insert(at, "; a comment\n\n   ; another\n");
    // This finds the legend entry for wall code 1, which fills most of the fixture. Only its
    // character changes, so the code it stands for stays the same.
    size_t hash = text.find("# 1 ");
    ASSERT_NE(hash, std::string::npos);
    text.replace(hash, 1, "W");
    // The grid must use the new character as well, or its tiles would be missing from the legend.
    // The loop stops at the objects legend because each plane has its own characters, and since
    // one character replaces one, the searched positions don't shift.
    for (size_t g = text.find("grid walls\n"); g < text.find("legend objects"); g++)
        if (text[g] == '#')
            text[g] = 'W';
    LvLevel back;
    ASSERT_TRUE(LV_ParseText(text, "hand", &back, &error)) << error;
    EXPECT_EQ(memcmp(back.plane, lv.plane, sizeof lv.plane), 0);
}

TEST(LevelText, ParTimeNoneAndCarriageReturns)
{
    LvLevel lv = SmallLevel();
    lv.parSeconds = 0;
    std::string text, error;
    ASSERT_TRUE(LV_WriteText(lv, &text, &error));
    EXPECT_NE(text.find("par none\n"), std::string::npos);
    std::string crlf;
    // Every line end gains a carriage return, grid rows included. A reader that kept it would see
    // 65 characters in a row of 64.
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    LvLevel back;
    ASSERT_TRUE(LV_ParseText(crlf, "crlf", &back, &error)) << error;
    EXPECT_EQ(back.parSeconds, 0);
    EXPECT_EQ(memcmp(back.plane, lv.plane, sizeof lv.plane), 0);
}

// One way to spoil a sound source, made by a single replacement in the written text.
struct BadText {
    const char *what;
    const char *find;      // replaced by `with` (first occurrence)
    const char *with;
    const char *message;   // expected in the error
};

TEST(LevelText, RejectsBrokenSourcesWithLineAndReason)
{
    // Each replacement is meant to cause one error. In "short row", for example, the first
    // character of the walls grid is dropped, which leaves row 0 with 63 characters; in "grid
    // first" the legend heading becomes a grid heading, so a grid turns up with no legend before
    // it.
    static const BadText cases[] = {
        {"no name", "name Test Rooms\n", "", "no name line"},
        {"long name", "name Test Rooms", "name A Name Far Too Long", "1..15 characters"},
        {"control character in the name", "name Test Rooms", "name Test\x7fRooms",
         "src:2: the name holds the control character 0x7F"},
        {"episode 7", "episode 1", "episode 7", "src:3: episode must be a number 1..6"},
        {"level 0", "level 2", "level 0", "level must be a number 1..10"},
        {"bad par", "par 2:00", "par 2:7", "par must be m:ss or none"},
        {"unknown line", "episode 1\n", "episode 1\nsize 64\n", "unknown line \"size\""},
        {"grid first", "legend walls\n", "grid walls\n", "comes before its legend"},
        {"bad legend code", "# 1 ", "# x ", "needs a code"},
        {"legend twice", "# 1 ", "# 1 wall\n# 2 ", "in the walls legend twice"},
        {"wide legend char", "# 1 ", "## 1 ", "one character"},
        {"unknown char", "grid walls\n#", "grid walls\nQ", "tile (0, 0): 'Q' is not in the walls legend"},
        {"short row", "grid walls\n#", "grid walls\n", "row 0 has 63 characters"},
        {"no objects grid", "grid objects\n", "; gone\n", "src:"},
    };
    std::string text, error;
    ASSERT_TRUE(LV_WriteText(SmallLevel(), &text, &error));
    for (const BadText &c : cases) {
        std::string t = text;
        size_t at = t.find(c.find);
        // If the writer stopped producing the fragment, replace would be given npos and throw, so
        // the test stops here and names the case.
        ASSERT_NE(at, std::string::npos) << c.what;
        t.replace(at, strlen(c.find), c.with);
        LvLevel lv;
        EXPECT_FALSE(LV_ParseText(t, "src", &lv, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // Three rows of 64 characters with their line ends make 195, so dropping 200 cuts into a
    // fourth row from the end and leaves the last grid incomplete.
    std::string cut = text.substr(0, text.size() - 200);
    LvLevel lv;
    EXPECT_FALSE(LV_ParseText(cut, "src", &lv, &error));
    EXPECT_NE(error.find("grid objects"), std::string::npos) << error;
}

// A map code with what it should decode to. For classes other than standing and patrol only cls is
// compared, and the remaining fields are fillers.
struct CodeCase {
    int code;
    ActorClass cls;
    EnemyKind kind;
    int facing, minDifficulty;
};

TEST(LevelCodes, ActorCodesByFamilyAndTier)
{
    static const CodeCase cases[] = {
        {108, ACTOR_STANDING, ENEMY_GUARD, 0, 0},   {147, ACTOR_STANDING, ENEMY_GUARD, 3, 2},
        {183, ACTOR_STANDING, ENEMY_GUARD, 3, 3},   {113, ACTOR_PATROL, ENEMY_GUARD, 1, 0},
        {122, ACTOR_PATROL, ENEMY_OFFICER, 2, 0},   {162, ACTOR_STANDING, ENEMY_ELITE, 0, 2},
        {213, ACTOR_PATROL, ENEMY_DOG, 3, 3},       {170, ACTOR_STANDING_DOG, ENEMY_DOG, 0, 2},
        {216, ACTOR_STANDING, ENEMY_MUTANT, 0, 0},  {241, ACTOR_PATROL, ENEMY_MUTANT, 3, 2},
        {255, ACTOR_STANDING, ENEMY_MUTANT, 3, 3},  {160, ACTOR_BOSS, ENEMY_GUARD, 0, 0},
        {124, ACTOR_DEAD_GUARD, ENEMY_GUARD, 0, 0}, {226, ACTOR_GHOST, ENEMY_GUARD, 0, 0},
        {125, ACTOR_NONE, ENEMY_GUARD, 0, 0},       {142, ACTOR_NONE, ENEMY_GUARD, 0, 0},
        {260, ACTOR_NONE, ENEMY_GUARD, 0, 0},
    };
    for (const CodeCase &c : cases) {
        ActorCode a = ActorCodeOf(c.code);
        EXPECT_EQ(a.cls, c.cls) << c.code;
        if (c.cls == ACTOR_STANDING || c.cls == ACTOR_PATROL) {
            EXPECT_EQ(a.kind, c.kind) << c.code;
            EXPECT_EQ(a.facing, c.facing) << c.code;
            EXPECT_EQ(a.minDifficulty, c.minDifficulty) << c.code;
            // EnemyCode takes a tier of 0 to 2 instead of a difficulty: minimum difficulty 0 is
            // tier 0, 2 is tier 1 and 3 is tier 2. Code 147, a standing guard from difficulty 2
            // on, must therefore come back from tier 1.
            int tier = c.minDifficulty == 0 ? 0 : c.minDifficulty - 1;
            EXPECT_EQ(EnemyCode(c.kind, c.cls == ACTOR_PATROL, c.facing, tier), c.code);
        }
    }
}

}  // namespace
