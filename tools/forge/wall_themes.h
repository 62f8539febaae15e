// Wall codes by theme: which plane-0 wall code shows which kind of wall.
//
// The levels choose their walls from these families and the art set paints code c with the look
// named here (pages 2c - 2 and 2c - 1), so a level's theme reads the same in the forge and on
// screen. Codes 21 and 22 are fixed by the game (the elevator switch and the thrown switch); every
// other assignment is the project's own. Codes above WALL_CODE_LAST are not used by any level.
#pragma once

#include <cstdint>

enum WallFamily : uint8_t {
    FAMILY_GREY,       // grey stone blocks
    FAMILY_BLUE,       // blue stone
    FAMILY_WOOD,       // wood panelling
    FAMILY_ELEVATOR,   // elevator cabin walls and the switch
    FAMILY_BRICK,      // red brick
    FAMILY_METAL,      // metal plates
    FAMILY_SAND,       // brown sandstone
    FAMILY_ROCK,       // rough cave rock
    FAMILY_COUNT
};

enum WallLook : uint8_t {
    LOOK_PLAIN,        // the family's main pattern
    LOOK_PLAIN2,       // a second plain pattern, to break up long walls
    LOOK_MOSSY,
    LOOK_CRACKED,
    LOOK_BANNER,
    LOOK_PAINTING,
    LOOK_SHIELD,
    LOOK_SIGN,
    LOOK_WINDOW,
    LOOK_SWITCH,       // elevator switch, up
    LOOK_SWITCH_THROWN // elevator switch, down (what code 21 becomes when used)
};

struct WallTheme {
    uint8_t code;
    WallFamily family;
    WallLook look;
    const char *name;
};

inline constexpr uint8_t WALL_SWITCH = 21;
inline constexpr uint8_t WALL_SWITCH_THROWN = 22;

inline constexpr WallTheme WALL_THEMES[] = {
    {1, FAMILY_GREY, LOOK_PLAIN, "grey stone"},
    {2, FAMILY_GREY, LOOK_PLAIN2, "grey stone, large blocks"},
    {3, FAMILY_GREY, LOOK_BANNER, "grey stone with banner"},
    {4, FAMILY_GREY, LOOK_SHIELD, "grey stone with shield"},
    {5, FAMILY_GREY, LOOK_MOSSY, "mossy grey stone"},
    {6, FAMILY_GREY, LOOK_CRACKED, "cracked grey stone"},
    {7, FAMILY_GREY, LOOK_WINDOW, "grey stone with barred window"},
    {8, FAMILY_BLUE, LOOK_PLAIN, "blue stone"},
    {9, FAMILY_BLUE, LOOK_PLAIN2, "blue stone, large blocks"},
    {10, FAMILY_BLUE, LOOK_BANNER, "blue stone with banner"},
    {11, FAMILY_BLUE, LOOK_SIGN, "blue stone with sign"},
    {12, FAMILY_BLUE, LOOK_MOSSY, "mossy blue stone"},
    {13, FAMILY_BLUE, LOOK_CRACKED, "cracked blue stone"},
    {14, FAMILY_WOOD, LOOK_PLAIN, "wood panelling"},
    {15, FAMILY_WOOD, LOOK_PLAIN2, "dark wood panelling"},
    {16, FAMILY_WOOD, LOOK_PAINTING, "wood with painting"},
    {17, FAMILY_WOOD, LOOK_SHIELD, "wood with shield"},
    {18, FAMILY_WOOD, LOOK_BANNER, "wood with banner"},
    {19, FAMILY_WOOD, LOOK_WINDOW, "wood with window"},
    {20, FAMILY_ELEVATOR, LOOK_PLAIN, "elevator wall"},
    {21, FAMILY_ELEVATOR, LOOK_SWITCH, "elevator switch"},
    {22, FAMILY_ELEVATOR, LOOK_SWITCH_THROWN, "elevator switch, thrown"},
    {23, FAMILY_ELEVATOR, LOOK_PLAIN2, "elevator wall with lamp"},
    {24, FAMILY_BRICK, LOOK_PLAIN, "red brick"},
    {25, FAMILY_BRICK, LOOK_PLAIN2, "dark red brick"},
    {26, FAMILY_BRICK, LOOK_BANNER, "red brick with banner"},
    {27, FAMILY_BRICK, LOOK_PAINTING, "red brick with painting"},
    {28, FAMILY_BRICK, LOOK_MOSSY, "mossy red brick"},
    {29, FAMILY_BRICK, LOOK_CRACKED, "cracked red brick"},
    {30, FAMILY_BRICK, LOOK_WINDOW, "red brick with window"},
    {31, FAMILY_METAL, LOOK_PLAIN, "metal plates"},
    {32, FAMILY_METAL, LOOK_PLAIN2, "riveted metal"},
    {33, FAMILY_METAL, LOOK_SIGN, "metal with warning sign"},
    {34, FAMILY_METAL, LOOK_WINDOW, "metal with grille"},
    {35, FAMILY_METAL, LOOK_CRACKED, "dented, rusty metal"},
    {36, FAMILY_METAL, LOOK_SHIELD, "metal with emblem"},
    {37, FAMILY_SAND, LOOK_PLAIN, "sandstone"},
    {38, FAMILY_SAND, LOOK_PLAIN2, "sandstone, large blocks"},
    {39, FAMILY_SAND, LOOK_BANNER, "sandstone with banner"},
    {40, FAMILY_SAND, LOOK_PAINTING, "sandstone with relief"},
    {41, FAMILY_SAND, LOOK_MOSSY, "mossy sandstone"},
    {42, FAMILY_SAND, LOOK_CRACKED, "cracked sandstone"},
    {43, FAMILY_ROCK, LOOK_PLAIN, "cave rock"},
    {44, FAMILY_ROCK, LOOK_MOSSY, "mossy cave rock"},
    {45, FAMILY_ROCK, LOOK_CRACKED, "cracked cave rock"},
};

inline constexpr int WALL_THEME_COUNT = sizeof WALL_THEMES / sizeof WALL_THEMES[0];
inline constexpr uint8_t WALL_CODE_LAST = 45;

// The code of `look` in `family`, or 0 when the family has no such look.
constexpr uint8_t WallCode(WallFamily family, WallLook look)
{
    for (const WallTheme &t : WALL_THEMES)
        if (t.family == family && t.look == look)
            return t.code;
    return 0;
}

// The theme entry of wall code `code`, or nullptr when no theme uses it.
constexpr const WallTheme *WallThemeOf(int code)
{
    return code >= 1 && code <= WALL_THEME_COUNT ? &WALL_THEMES[code - 1] : nullptr;
}

constexpr bool WallThemesInCodeOrder()
{
    for (int i = 0; i < WALL_THEME_COUNT; i++)
        if (WALL_THEMES[i].code != i + 1)
            return false;
    return true;
}

static_assert(WallThemesInCodeOrder(), "WallThemeOf indexes the table by code");
static_assert(WALL_THEMES[WALL_SWITCH - 1].look == LOOK_SWITCH);
static_assert(WALL_THEMES[WALL_SWITCH_THROWN - 1].look == LOOK_SWITCH_THROWN);
static_assert(WALL_THEMES[WALL_THEME_COUNT - 1].code == WALL_CODE_LAST);
