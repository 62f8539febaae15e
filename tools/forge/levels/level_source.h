// Level sources: the record a level compiles to, the meaning of its map codes as the levels use
// them, and the text form kept in data/levels/.
//
// A level is two 64 x 64 planes of 16-bit map codes (plane 0: walls, doors, floor areas; plane 1:
// objects), stored row by row (index y * 64 + x), plus the header fields the map archive and the
// game need. The text form holds a header, one legend per plane mapping a character to a code,
// and the two planes as 64 lines of 64 characters; see LV_ParseText for the grammar.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int LV_SIZE = 64;
inline constexpr int LV_TILES = LV_SIZE * LV_SIZE;
inline constexpr int LV_NAME_MAX = 15;   // the name travels in the map header's 16 name bytes
inline constexpr int LV_EPISODES = 6;
inline constexpr int LV_PER_EPISODE = 10;

struct LvLevel {
    char name[LV_NAME_MAX + 1];
    int episode;      // 1..6
    int level;        // 1..10 within the episode; 9 is the boss level, 10 the secret one
    int parSeconds;   // 0 = no par time
    uint16_t plane[2][LV_TILES];
};

// Plane 0.
inline constexpr uint16_t CODE_DOOR_FIRST = 90;    // 90..101: even = leaf north-south
inline constexpr uint16_t CODE_DOOR_LAST = 101;
inline constexpr uint16_t CODE_AMBUSH = 106;
inline constexpr uint16_t CODE_FLOOR_FIRST = 107;  // area 0; under an elevator switch: secret exit
inline constexpr uint16_t CODE_FLOOR_LAST = 143;   // area 36
inline constexpr int LV_AREAS = 37;

enum DoorLock : uint8_t { LOCK_NONE, LOCK_KEY1, LOCK_KEY2, LOCK_KEY3, LOCK_KEY4, LOCK_ELEVATOR };

inline bool IsWallCode(int c) { return c >= 1 && c <= 63; }
inline bool IsDoorCode(int c) { return c >= CODE_DOOR_FIRST && c <= CODE_DOOR_LAST; }
inline bool IsFloorCode(int c) { return c >= CODE_FLOOR_FIRST && c <= CODE_FLOOR_LAST; }
// A door whose leaf runs north-south; its passage goes east-west.
inline bool DoorIsVertical(int c) { return (c - CODE_DOOR_FIRST) % 2 == 0; }
inline DoorLock DoorLockOf(int c) { return DoorLock((c - CODE_DOOR_FIRST) / 2); }
inline uint16_t DoorCode(bool vertical, DoorLock lock) { return uint16_t(CODE_DOOR_FIRST + 2 * lock + (vertical ? 0 : 1)); }
inline uint16_t FloorCode(int area) { return uint16_t(CODE_FLOOR_FIRST + area); }

// Plane 1.
inline constexpr uint16_t CODE_START_FIRST = 19;   // 19..22: facing north, east, south, west
inline constexpr uint16_t CODE_STATIC_FIRST = 23;  // 23 + static type
inline constexpr uint16_t CODE_STATIC_LAST = 72;
inline constexpr uint16_t CODE_TURN_FIRST = 90;    // 90..97: turn to direction code - 90
inline constexpr uint16_t CODE_PUSHWALL = 98;
inline constexpr uint16_t CODE_VICTORY = 99;
inline constexpr uint16_t CODE_DEAD_GUARD = 124;

enum StaticKind : uint8_t { STATIC_KIND_PLAIN, STATIC_KIND_BLOCKING, STATIC_KIND_ITEM, STATIC_KIND_TREASURE, STATIC_KIND_KEY1, STATIC_KIND_KEY2 };

// The static types with a use in play (map code = CODE_STATIC_FIRST + type); what the other,
// decorative types show is the art set's choice, so the levels pick those by kind only.
enum StaticType : uint8_t {
    STATIC_SCRAPS = 6, STATIC_KEY1 = 20, STATIC_KEY2 = 21, STATIC_MEAL = 24, STATIC_MEDKIT = 25,
    STATIC_CLIP = 26, STATIC_MACHINEGUN = 27, STATIC_CHAINGUN = 28, STATIC_TREASURE1 = 29,
    STATIC_TREASURE2 = 30, STATIC_TREASURE3 = 31, STATIC_TREASURE4 = 32, STATIC_EXTRALIFE = 33,
    STATIC_TYPES = 50,   // 49 is the invisible end record
};

// The kind of static type t (0..49; 49 is the invisible end record), as the game's static table
// gives it.
StaticKind StaticKindOf(int type);
inline bool IsStaticCode(int c) { return c >= CODE_STATIC_FIRST && c <= CODE_STATIC_LAST; }
inline uint16_t StaticCode(int type) { return uint16_t(CODE_STATIC_FIRST + type); }

enum ActorClass : uint8_t {
    ACTOR_NONE, ACTOR_STANDING, ACTOR_PATROL, ACTOR_STANDING_DOG, ACTOR_BOSS, ACTOR_GHOST, ACTOR_DEAD_GUARD,
};

enum EnemyKind : uint8_t { ENEMY_GUARD, ENEMY_OFFICER, ENEMY_ELITE, ENEMY_DOG, ENEMY_MUTANT, ENEMY_KINDS };

// What a plane-1 code spawns: its class, the enemy kind (for standing and patrolling enemies),
// the facing 0 east, 1 north, 2 west, 3 south, and the lowest difficulty at which it appears
// (0, 2 or 3).
struct ActorCode {
    ActorClass cls;
    EnemyKind kind;
    int facing;
    int minDifficulty;
};
ActorCode ActorCodeOf(int code);
// The plane-1 code of an ordinary enemy; tier 0, 1, 2 spawns from difficulty 0, 2, 3.
uint16_t EnemyCode(EnemyKind kind, bool patrol, int facing, int tier);

// Bosses (plane-1 codes).
inline constexpr uint16_t BOSS_GUN = 214;        // drops key 1; the level ends on the victory tile
inline constexpr uint16_t BOSS_DART = 196;
inline constexpr uint16_t BOSS_DECOY = 160;      // ends nothing
inline constexpr uint16_t BOSS_ARMOUR = 178;
inline constexpr uint16_t BOSS_GUN2 = 197;       // like BOSS_GUN
inline constexpr uint16_t BOSS_ROCKET = 215;
inline constexpr uint16_t BOSS_ROCKET2 = 179;
inline bool BossDropsKey(int code) { return code == BOSS_GUN || code == BOSS_GUN2; }

// A short description of a map code of plane p, used in legends and messages.
std::string LV_DescribeCode(int p, int code);

// Parses a level source. `source` names it in messages ("data/levels/e1l1.txt"). The grammar:
//   ; comment (a whole line; also allowed inside the grids' blank lines, never in a grid row)
//   name <text, 1..15 characters>
//   episode <1..6>
//   level <1..10>
//   par <m:ss> | par none
//   legend walls | legend objects, then lines "<char> <code> [description]"
//   grid walls | grid objects, then 64 lines of exactly 64 legend characters
// A legend character is any printable character except space and ';'. Every header line, both
// legends and both grids must be present; the legend comes before its grid.
bool LV_ParseText(const std::string &text, const std::string &source, LvLevel *out, std::string *error);

// Sets header field `field` (name, episode, level or par) from its text form, as a level source
// writes it; false with the reason in `why` when the value does not fit the field.
bool LV_SetHeaderField(LvLevel *out, const std::string &field, const std::string &value, std::string *why);
// A par time as a level source writes it: "m:ss", or "none" for 0.
std::string LV_ParText(int seconds);

// Writes the text form of a level; LV_ParseText reads it back to the same record. Fails only
// when a plane uses more distinct codes than there are legend characters.
bool LV_WriteText(const LvLevel &level, std::string *text, std::string *error);

// "e2l10 \"Name\"": how messages name a level.
std::string LV_LevelLabel(const LvLevel &level);

// The file name of a level's source in the level directory: "e1l01.txt".
std::string LV_SourceName(int episode, int level);

// The level directory of the source tree (data/levels).
std::string LV_SourceDir();
