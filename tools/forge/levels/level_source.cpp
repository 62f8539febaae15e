// Level sources: map-code meanings and the text form (parser and writer) of a level.
#include "levels/level_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "bytes.h"
#include "data_dir.h"
#include "wall_themes.h"

namespace {

// The game's static table by type: what each static is to the player.
constexpr StaticKind STATIC_KINDS[STATIC_TYPES] = {
    STATIC_KIND_PLAIN, STATIC_KIND_BLOCKING, STATIC_KIND_BLOCKING, STATIC_KIND_BLOCKING,     // 0..3
    STATIC_KIND_PLAIN, STATIC_KIND_BLOCKING, STATIC_KIND_ITEM, STATIC_KIND_BLOCKING,        // 4..7
    STATIC_KIND_BLOCKING, STATIC_KIND_PLAIN, STATIC_KIND_BLOCKING, STATIC_KIND_BLOCKING,    // 8..11
    STATIC_KIND_BLOCKING, STATIC_KIND_BLOCKING, STATIC_KIND_PLAIN, STATIC_KIND_PLAIN,       // 12..15
    STATIC_KIND_BLOCKING, STATIC_KIND_BLOCKING, STATIC_KIND_BLOCKING, STATIC_KIND_PLAIN,    // 16..19
    STATIC_KIND_KEY1, STATIC_KIND_KEY2, STATIC_KIND_BLOCKING, STATIC_KIND_PLAIN,            // 20..23
    STATIC_KIND_ITEM, STATIC_KIND_ITEM, STATIC_KIND_ITEM, STATIC_KIND_ITEM,                 // 24..27
    STATIC_KIND_ITEM, STATIC_KIND_TREASURE, STATIC_KIND_TREASURE, STATIC_KIND_TREASURE,     // 28..31
    STATIC_KIND_TREASURE, STATIC_KIND_TREASURE, STATIC_KIND_ITEM, STATIC_KIND_BLOCKING,     // 32..35
    STATIC_KIND_BLOCKING, STATIC_KIND_BLOCKING, STATIC_KIND_ITEM, STATIC_KIND_BLOCKING,     // 36..39
    STATIC_KIND_BLOCKING, STATIC_KIND_PLAIN, STATIC_KIND_PLAIN, STATIC_KIND_PLAIN,          // 40..43
    STATIC_KIND_PLAIN, STATIC_KIND_BLOCKING, STATIC_KIND_BLOCKING, STATIC_KIND_PLAIN,       // 44..47
    STATIC_KIND_ITEM, STATIC_KIND_PLAIN,                                                    // 48, 49
};

struct EnemyBases {
    uint16_t standing, patrol, tierStep;
};
// ENEMY_DOG's standing base names the undefined standing dog.
constexpr EnemyBases ENEMY_BASES[ENEMY_KINDS] = {
    {108, 112, 36}, {116, 120, 36}, {126, 130, 36}, {134, 138, 36}, {216, 220, 18},
};
constexpr const char *ENEMY_NAMES[ENEMY_KINDS] = {"guard", "officer", "elite guard", "dog", "mutant"};
// Indexed by an enemy's facing, counter-clockwise from east. Player starts use another order,
// clockwise from north, so the two tables can't be swapped.
constexpr const char *FACINGS[4] = {"east", "north", "west", "south"};
constexpr const char *DIRECTIONS[8] = {"east", "north-east", "north", "north-west",
                                       "west", "south-west", "south", "south-east"};
// The lowest difficulty at which each tier appears. Difficulties 0 and 1 share tier 0; the second
// tier joins at 2 and the third at 3.
constexpr int TIER_DIFFICULTY[3] = {0, 2, 3};

// Returns nullptr for a static without a name of its own, which sends LV_DescribeCode to its
// blocking or plain decoration text.
const char *ItemName(int type)
{
    switch (type) {
    case STATIC_SCRAPS: return "scraps";
    case STATIC_KEY1: return "key 1";
    case STATIC_KEY2: return "key 2";
    case STATIC_MEAL: return "meal";
    case STATIC_MEDKIT: return "medical kit";
    case STATIC_CLIP: return "ammunition clip";
    case STATIC_MACHINEGUN: return "machine gun";
    case STATIC_CHAINGUN: return "chain gun";
    case STATIC_TREASURE1: return "treasure 100";
    case STATIC_TREASURE2: return "treasure 500";
    case STATIC_TREASURE3: return "treasure 1000";
    case STATIC_TREASURE4: return "treasure 5000";
    case STATIC_EXTRALIFE: return "extra life";
    case 34: case 38: return "gore";
    case 48: return "dropped clip";
    case 49: return "invisible static";
    default: return nullptr;
    }
}

// The space separates words and ';' begins a comment line, so neither can stand for a code. The
// upper bound also keeps an accepted character inside the 128-entry tables of the parser and the
// writer.
bool IsLegendChar(int c) { return c > ' ' && c < 127 && c != ';'; }

// Indexed by plane. The parser matches these words and the writer prints them, so changing one
// makes existing level texts unreadable.
const char *const SECTION_NAMES[2] = {"walls", "objects"};

}  // namespace

// A type outside the table counts as plain, so callers need no range check of their own.
StaticKind StaticKindOf(int type)
{
    return type >= 0 && type < STATIC_TYPES ? STATIC_KINDS[type] : STATIC_KIND_PLAIN;
}

// Classifies an object-plane code. The codes that stand alone are matched first, then the enemy
// ranges are searched by kind, tier and stance. Anything left is ACTOR_NONE, whose other fields
// are only fillers, as the kind is for bosses and ghosts.
ActorCode ActorCodeOf(int code)
{
    switch (code) {
    case CODE_DEAD_GUARD: return {ACTOR_DEAD_GUARD, ENEMY_GUARD, 0, 0};
    case BOSS_GUN: case BOSS_DART: case BOSS_DECOY: case BOSS_ARMOUR: case BOSS_GUN2:
    case BOSS_ROCKET: case BOSS_ROCKET2:
        return {ACTOR_BOSS, ENEMY_GUARD, 0, 0};
    case 224: case 225: case 226: case 227: return {ACTOR_GHOST, ENEMY_GUARD, 0, 0};
    default: break;
    }
    for (int kind = 0; kind < ENEMY_KINDS; kind++) {
        const EnemyBases &b = ENEMY_BASES[kind];
        for (int tier = 0; tier < 3; tier++) {
            // Taking off the tier's step brings the code back to its tier-0 value. For 185, the
            // guard's tier 2 gives 185 - 72 = 113, which lies in the patrol range from 112: a
            // guard patrolling north, from difficulty 3.
            int rel = code - tier * b.tierStep;
            for (int patrol = 0; patrol < 2; patrol++) {
                int base = patrol ? b.patrol : b.standing;
                if (rel >= base && rel < base + 4) {
                    ActorClass cls = patrol ? ACTOR_PATROL : kind == ENEMY_DOG ? ACTOR_STANDING_DOG : ACTOR_STANDING;
                    return {cls, EnemyKind(kind), rel - base, TIER_DIFFICULTY[tier]};
                }
            }
        }
    }
    return {ACTOR_NONE, ENEMY_GUARD, 0, 0};
}

// The inverse of the search in ActorCodeOf. Nothing is checked here: facing must be 0..3 and tier
// 0..2, or the sum runs into another range. A standing guard with facing 4 would give 112, a
// patrolling guard.
uint16_t EnemyCode(EnemyKind kind, bool patrol, int facing, int tier)
{
    const EnemyBases &b = ENEMY_BASES[kind];
    return uint16_t((patrol ? b.patrol : b.standing) + tier * b.tierStep + facing);
}

// Describes a code of the wall plane (p == 0) or of the object plane. LV_WriteText puts the result
// behind each legend entry, where the parser skips it, so the wording can change without harm to
// existing level texts.
std::string LV_DescribeCode(int p, int code)
{
    if (code == 0)
        return "nothing";
    if (p == 0) {
        // A wall with a theme is described by the theme's name, so this comes before the general
        // wall test.
        if (const WallTheme *t = WallThemeOf(code))
            return FG_Format("wall: %s", t->name);
        if (IsWallCode(code))
            return "wall";
        if (IsDoorCode(code)) {
            static const char *const locks[6] = {"door", "door, key 1", "door, key 2", "door, key 3",
                                                 "door, key 4", "elevator door"};
            return FG_Format("%s, leaf %s", locks[DoorLockOf(code)], DoorIsVertical(code) ? "north-south" : "east-west");
        }
        if (code == CODE_AMBUSH)
            return "ambush floor";
        // Must come before the general floor test to keep its own wording.
        if (code == CODE_FLOOR_FIRST)
            return "floor, area 0 (secret exit)";
        if (IsFloorCode(code))
            return FG_Format("floor, area %d", code - CODE_FLOOR_FIRST);
        return FG_Format("unused code %d", code);
    }
    if (code >= CODE_START_FIRST && code < CODE_START_FIRST + 4) {
        // Clockwise from north, unlike FACINGS.
        static const char *const dirs[4] = {"north", "east", "south", "west"};
        return FG_Format("player start, facing %s", dirs[code - CODE_START_FIRST]);
    }
    if (IsStaticCode(code)) {
        int type = code - CODE_STATIC_FIRST;
        if (const char *item = ItemName(type))
            return FG_Format("static %d: %s", type, item);
        return FG_Format("static %d: %s", type,
                      StaticKindOf(type) == STATIC_KIND_BLOCKING ? "blocking decoration" : "decoration");
    }
    if (code >= CODE_TURN_FIRST && code < CODE_TURN_FIRST + 8)
        return FG_Format("patrol turn %s", DIRECTIONS[code - CODE_TURN_FIRST]);
    if (code == CODE_PUSHWALL)
        return "pushwall";
    if (code == CODE_VICTORY)
        return "victory tile";
    // What is left on the object plane is an actor or unused. ACTOR_NONE leaves the switch and
    // reaches the last return.
    ActorCode a = ActorCodeOf(code);
    switch (a.cls) {
    case ACTOR_DEAD_GUARD: return "dead guard";
    case ACTOR_GHOST: return FG_Format("ghost %d", code - 223);
    case ACTOR_BOSS: {
        switch (code) {
        case BOSS_GUN: return "boss: twin-gun";
        case BOSS_DART: return "boss: dart thrower";
        case BOSS_DECOY: return "boss: decoy";
        case BOSS_ARMOUR: return "boss: armoured";
        case BOSS_GUN2: return "boss: second twin-gun";
        case BOSS_ROCKET: return "boss: rocket";
        // Of the boss codes ActorCodeOf accepts, only BOSS_ROCKET2 gets here. A boss code added
        // there needs its own case, or it is described as this one.
        default: return "boss: second rocket";
        }
    }
    case ACTOR_STANDING:
    case ACTOR_STANDING_DOG:
    case ACTOR_PATROL:
        return FG_Format("%s, %s, facing %s, difficulty %d+", ENEMY_NAMES[a.kind],
                      a.cls == ACTOR_PATROL ? "patrolling" : "standing", FACINGS[a.facing], a.minDifficulty);
    case ACTOR_NONE: break;
    }
    return FG_Format("unused code %d", code);
}

std::string LV_LevelLabel(const LvLevel &level)
{
    return FG_Format("e%dl%d \"%s\"", level.episode, level.level, level.name);
}

// Sets one header field from its text. On failure `out` is left as it was and `why` gets the
// reason without a position, which the caller adds. Any field other than name, episode and level
// is read as par, so the caller must have checked the field's name.
bool LV_SetHeaderField(LvLevel *out, const std::string &field, const std::string &value, std::string *why)
{
    if (field == "name") {
        if (value.empty() || value.size() > size_t(LV_NAME_MAX)) {
            *why = FG_Format("the name must be 1..%d characters", LV_NAME_MAX);
            return false;
        }
        // A NUL would end the name early when it is written back, and no control character
        // is shown in the game's captions.
        for (unsigned char c : value)
            if (c < 32 || c == 127) {
                *why = FG_Format("the name holds the control character 0x%02X", c);
                return false;
            }
        // The extra byte is the terminating NUL, so the name array needs room for LV_NAME_MAX + 1
        // bytes.
        memcpy(out->name, value.c_str(), value.size() + 1);
        return true;
    }
    if (field == "episode" || field == "level") {
        int number = 0, used = 0;
        const int limit = field == "episode" ? LV_EPISODES : LV_PER_EPISODE;
        // %n gives the number of characters read, and comparing it with the length refuses
        // trailing text: "3x" reads 3 but uses only one of its two characters.
        if (sscanf(value.c_str(), "%d%n", &number, &used) != 1 || size_t(used) != value.size() || number < 1 ||
            number > limit) {
            *why = FG_Format("%s must be a number 1..%d", field.c_str(), limit);
            return false;
        }
        (field == "episode" ? out->episode : out->level) = number;
        return true;
    }
    // Seconds need exactly two digits, which the colon third from the end and the minimum length
    // of 4 enforce: "1:30" gives 90, while "1:5" and "12:5" are refused. "none" is stored as 0,
    // the same as "0:00".
    int m = 0, s = 0, used = 0;
    if (value == "none")
        out->parSeconds = 0;
    else if (sscanf(value.c_str(), "%d:%2d%n", &m, &s, &used) == 2 && size_t(used) == value.size() &&
             value.size() >= 4 && value[value.size() - 3] == ':' && m >= 0 && m < 100 && s >= 0 && s < 60)
        out->parSeconds = m * 60 + s;
    else {
        *why = "par must be m:ss or none";
        return false;
    }
    return true;
}

// The inverse of the par field in LV_SetHeaderField: 90 gives "1:30" and 0 gives "none". Times of
// 100 minutes or more would be written but not read back.
std::string LV_ParText(int seconds)
{
    return seconds ? FG_Format("%d:%02d", seconds / 60, seconds % 60) : std::string("none");
}

// Reads a level in one pass over its lines; `section` remembers which legend is open. `out` is
// cleared first and filled along the way, so after a failure it holds a partial level and must not
// be used. `source` only serves the error messages.
bool LV_ParseText(const std::string &text, const std::string &source, LvLevel *out, std::string *error)
{
    memset(out, 0, sizeof *out);
    std::vector<std::string> lines;
    // The <= adds an empty last line when the text ends in a newline, and gives an empty text one
    // line. A trailing '\r' is dropped below, or each grid row of a CRLF file would be one
    // character too long.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    auto fail = [&](size_t lineIndex, const std::string &msg) {
        *error = FG_Format("%s:%zu: ", source.c_str(), lineIndex + 1) + msg;
        return false;
    };

    int legend[2][128];
    bool haveLegend[2] = {false, false}, haveGrid[2] = {false, false};
    bool haveName = false, haveEpisode = false, haveLevel = false, havePar = false;
    // Filling every byte with 0xFF makes each int -1, which marks a character without a code. Zero
    // can't serve, as 0 is a valid code.
    memset(legend, -1, sizeof legend);
    int section = -1;   // legend being read, or -1

    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &line = lines[i];
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == ';')
            continue;
        // Without a blank after the word the length comes from npos and is huge; substr then stops
        // at the end of the line.
        std::string word = line.substr(first, line.find_first_of(" \t", first) - first);
        size_t restAt = line.find_first_not_of(" \t", first + word.size());
        std::string rest = restAt == std::string::npos ? "" : line.substr(restAt);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
            rest.pop_back();

        // Keywords are tested before legend entries and can't be mistaken for them, since an
        // entry's first word is a single character. A header line also closes an open legend.
        if (word == "name" || word == "episode" || word == "level" || word == "par") {
            std::string why;
            if (!LV_SetHeaderField(out, word, rest, &why))
                return fail(i, why);
            (word == "name" ? haveName : word == "episode" ? haveEpisode : word == "level" ? haveLevel : havePar) = true;
            section = -1;
        } else if (word == "legend" || word == "grid") {
            int p = rest == SECTION_NAMES[0] ? 0 : rest == SECTION_NAMES[1] ? 1 : -1;
            if (p < 0)
                return fail(i, FG_Format("%s must be followed by walls or objects", word.c_str()));
            if (word == "legend") {
                if (haveLegend[p])
                    return fail(i, FG_Format("a second legend for %s", rest.c_str()));
                haveLegend[p] = true;
                section = p;
                continue;
            }
            // Rows are turned into codes as they are read, so the legend has to be complete by
            // then.
            if (!haveLegend[p])
                return fail(i, FG_Format("grid %s comes before its legend", rest.c_str()));
            if (haveGrid[p])
                return fail(i, FG_Format("a second grid for %s", rest.c_str()));
            haveGrid[p] = true;
            section = -1;
            // The rows are taken as they stand from the very next line, without trimming or
            // skipping, so no blank or comment line may come between them.
            for (int y = 0; y < LV_SIZE; y++) {
                size_t li = i + 1 + y;
                if (li >= lines.size())
                    return fail(li - 1, FG_Format("grid %s ends after %d of %d rows", rest.c_str(), y, LV_SIZE));
                const std::string &row = lines[li];
                if (row.size() != size_t(LV_SIZE))
                    return fail(li, FG_Format("grid %s row %d has %zu characters, not %d", rest.c_str(), y, row.size(), LV_SIZE));
                for (int x = 0; x < LV_SIZE; x++) {
                    // Unsigned, so that a byte above 127 can't become a negative index; the range
                    // test must stay ahead of the lookup.
                    unsigned char c = row[x];
                    if (c >= 128 || legend[p][c] < 0)
                        return fail(li, FG_Format("tile (%d, %d): '%c' is not in the %s legend", x, y, c >= 32 && c < 127 ? c : '?', rest.c_str()));
                    out->plane[p][y * LV_SIZE + x] = uint16_t(legend[p][c]);
                }
            }
            // Skips the 64 rows just read; the loop's own increment then moves past the grid line.
            i += LV_SIZE;
        } else if (section >= 0) {
            if (word.size() != 1 || !IsLegendChar(word[0]))
                return fail(i, "a legend line is one character (not space or ';'), then its code");
            int code = 0, used = 0;
            // The code must end at a blank or at the end of the line. What follows is a
            // description and is ignored: "# 12 wall" gives 12, "# 12x" is refused.
            if (sscanf(rest.c_str(), "%d%n", &code, &used) != 1 || code < 0 || code > 0xFFFF ||
                (size_t(used) < rest.size() && rest[used] != ' ' && rest[used] != '\t'))
                return fail(i, FG_Format("legend '%c' needs a code 0..65535", word[0]));
            // One character can't have two codes, but two characters may share a code.
            if (legend[section][int(word[0])] >= 0)
                return fail(i, FG_Format("'%c' is in the %s legend twice", word[0], SECTION_NAMES[section]));
            legend[section][int(word[0])] = code;
        } else {
            return fail(i, FG_Format("unknown line \"%s\"", word.c_str()));
        }
    }
    // The legends need no check of their own, because a grid is refused without one.
    const char *missing = !haveName ? "name" : !haveEpisode ? "episode" : !haveLevel ? "level" : !havePar ? "par"
                        : !haveGrid[0] ? "grid walls" : !haveGrid[1] ? "grid objects" : nullptr;
    if (missing) {
        *error = FG_Format("%s: no %s line", source.c_str(), missing);
        return false;
    }
    return true;
}

namespace {

// The character a code prefers in the written text; 0 when it takes the next free one.
char PreferredChar(int p, int code)
{
    if (p == 0) {
        if (code == 0) return '_';
        if (code == WALL_SWITCH) return 'X';
        // One character for each door code in order, so the string must be as long as the door
        // range, at most 12 codes.
        if (IsDoorCode(code)) return "|-[{]}<(>)/\\"[code - CODE_DOOR_FIRST];
        if (code == CODE_AMBUSH) return '+';
        if (code == CODE_FLOOR_FIRST) return '0';
        // Areas 1 to 26 become 'a' to 'z', so area 3 is 'c'; area 27 starts the digits at '1'.
        if (code > CODE_FLOOR_FIRST && code < CODE_FLOOR_FIRST + 27) return char('a' + code - CODE_FLOOR_FIRST - 1);
        if (code >= CODE_FLOOR_FIRST + 27 && code < CODE_FLOOR_LAST) return char('1' + code - CODE_FLOOR_FIRST - 27);
        if (code == CODE_FLOOR_LAST) return '`';
        return 0;
    }
    if (code == 0) return '.';
    if (code >= CODE_START_FIRST && code < CODE_START_FIRST + 4) return "^>v<"[code - CODE_START_FIRST];
    // The directions as they lie on a numeric keypad: 6 is east, 9 north-east, 8 north, and so on
    // round to 3 for south-east.
    if (code >= CODE_TURN_FIRST && code < CODE_TURN_FIRST + 8) return "69874123"[code - CODE_TURN_FIRST];
    if (code == CODE_PUSHWALL) return '#';
    if (code == CODE_VICTORY) return '@';
    if (code == StaticCode(STATIC_KEY1)) return 'K';
    if (code == StaticCode(STATIC_KEY2)) return 'L';
    return 0;
}

// Where codes without a preferred character take theirs from, by plane and kind of code.
const char *CharPool(int p, int code)
{
    // The order matters, as the first free character is taken. 'X' is left out here, and 'K' and
    // 'L' below, because PreferredChar gives them to certain codes.
    if (p == 0)
        return IsWallCode(code) ? "#%&@$ABCDEFGHIJKLMNOPQRSTUVWYZ" : "";
    if (IsStaticCode(code))
        return "$*%&=:!?+~\"'(),-/[]{}_`|";
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJMNOPQRSTUVWXYZ";
}

}  // namespace

// Writes a level in the form LV_ParseText reads. Each plane's codes are counted, given characters
// (preferred ones first, then by frequency), and printed as legend and grid. `text` is set only on
// success.
bool LV_WriteText(const LvLevel &level, std::string *text, std::string *error)
{
    std::string s;
    s += "; Brakmoor level source: header, one legend per plane, then the planes as 64 x 64 grids.\n";
    s += FG_Format("name %s\nepisode %d\nlevel %d\n", level.name, level.episode, level.level);
    s += "par " + LV_ParText(level.parSeconds) + "\n";

    for (int p = 0; p < 2; p++) {
        // Ordered maps keep the legend sorted by code and make the same level give the same text
        // each time.
        std::map<int, int> count;
        for (int i = 0; i < LV_TILES; i++)
            count[level.plane[p][i]]++;
        std::map<int, char> chars;
        bool used[128] = {};
        for (auto &[code, n] : count) {
            char c = PreferredChar(p, code);
            if (c && !used[int(c)]) {
                chars[code] = c;
                used[int(c)] = true;
            }
        }
        // The rest take characters by how often they appear, so the main wall becomes '#'.
        std::vector<std::pair<int, int>> rest;
        for (auto &[code, n] : count)
            if (!chars.count(code))
                rest.push_back({-n, code});
        // The negated count puts the most frequent code first: 300 tiles sort as -300, ahead of
        // -40. Equal counts fall back to the lower code.
        std::sort(rest.begin(), rest.end());
        for (auto &[negCount, code] : rest) {
            char pick = 0;
            for (const char *pool = CharPool(p, code); *pool && !pick; pool++)
                if (!used[int(*pool)])
                    pick = *pool;
            // When the pool is empty or used up, any free legend character will do. There are 93
            // of them, so a plane can hold at most 93 different codes.
            for (int c = '!'; c < 127 && !pick; c++)
                if (IsLegendChar(c) && !used[c])
                    pick = char(c);
            if (!pick) {
                *error = FG_Format("%s: plane %d uses more codes than there are legend characters", LV_LevelLabel(level).c_str(), p);
                return false;
            }
            chars[code] = pick;
            used[int(pick)] = true;
        }
        s += FG_Format("\nlegend %s\n", SECTION_NAMES[p]);
        for (auto &[code, c] : chars)
            s += FG_Format("%c %d %s\n", c, code, LV_DescribeCode(p, code).c_str());
        s += FG_Format("\ngrid %s\n", SECTION_NAMES[p]);
        for (int y = 0; y < LV_SIZE; y++) {
            // Each code in the plane was given a character above, so this lookup never adds an
            // entry.
            for (int x = 0; x < LV_SIZE; x++)
                s += chars[level.plane[p][y * LV_SIZE + x]];
            s += '\n';
        }
    }
    *text = s;
    return true;
}

// The level is padded to two digits, so level 10 sorts after level 9: e1l09.txt, e1l10.txt.
std::string LV_SourceName(int episode, int level)
{
    return FG_Format("e%dl%02d.txt", episode, level);
}

std::string LV_SourceDir()
{
    return FG_DataDir() + "/levels";
}
