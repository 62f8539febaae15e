// The level generator's working state, shared by its two parts: the layout (generate.cpp:
// rooms, connections, elevators, secrets) and the population (populate.cpp: start, boss,
// keys, enemies, patrols, items, furniture, wall looks). Not for other modules.
#pragma once

#include <cstdint>
#include <vector>

#include "levels/level_source.h"
#include "levels/validate.h"
#include "wall_themes.h"

namespace lvgen {

struct Rng {
    uint32_t s;
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + int(Next() % uint32_t(hi - lo + 1)); }
    bool Chance(int percent) { return int(Next() % 100) < percent; }
};

struct Rect {
    int x0, y0, x1, y1;
    int W() const { return x1 - x0 + 1; }
    int H() const { return y1 - y0 + 1; }
    bool Has(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

enum LeafKind { LEAF_ROOM, LEAF_VOID, LEAF_EXIT, LEAF_SECRET_EXIT, LEAF_SECRET_ROOM, LEAF_ARENA, LEAF_VICTORY };

struct Leaf {
    Rect r;
    LeafKind kind = LEAF_ROOM;
    int parent = -1, parentEdge = -1, depth = 0, zone = 0, area = 0;
    WallFamily family = FAMILY_GREY;
};

// Two leaves side by side: their floors face each other across one wall line, over [lo, hi].
struct Edge {
    int a, b;
    bool column;   // the wall line is a column x = line (doors there have leaves running north-south)
    int line, lo, hi;
};

struct Params {
    int extentW, extentH;
    int maxRoom, stopPercent, voidPercent, corridorPercent, loopPercent, dfsPercent;
    int locks, secrets, patrolPercent, ambushPercent, itemPercent, openPercent;
    int density10000;   // tier-0 enemies per 10000 floor tiles
};

struct Gen {
    int episode = 1, level = 1;
    LvRole role = ROLE_ORDINARY;
    bool secretExit = false;
    Rng rng{1};
    Params p{};
    std::vector<Leaf> leaves;
    std::vector<Edge> edges;
    int start = -1, target = -1, arena = -1, victory = -1;
    uint16_t *p0 = nullptr, *p1 = nullptr;
    std::vector<int> leafOf;   // tile -> leaf, -1 for walls
    std::vector<bool> reserved;
    std::vector<bool> elevatorWall;
    std::vector<bool> open;       // edges opened into one room (no wall, no door)
    std::vector<int> group;       // leaf -> the leaf whose area it shares
    std::vector<int> keyRooms;    // for each lock, the room its key lies in
    WallFamily mainFamily = FAMILY_GREY;
    std::vector<int> lockEdges;   // edges on the way to the target that are locked, in order
    std::vector<DoorLock> lockKinds;
    int enemyCount = 0, enemyLimit = 0;
};

// Level 1 of every episode is where a player starts it: it is laid out and peopled to teach.
inline bool FirstLevel(int level) { return level == 1; }

inline bool Active(const Gen &g, int leaf) { return g.leaves[leaf].kind != LEAF_VOID; }
inline void SetTile(Gen &g, int p, int x, int y, int code) { (p ? g.p1 : g.p0)[y * LV_SIZE + x] = uint16_t(code); }
inline int Tile(const Gen &g, int p, int x, int y) { return (p ? g.p1 : g.p0)[y * LV_SIZE + x]; }
inline bool Reserved(const Gen &g, int x, int y) { return g.reserved[y * LV_SIZE + x]; }
// Whether (x, y) is floor of `leaf` with nothing on it and nothing kept clear there.
inline bool Free(const Gen &g, int leaf, int x, int y)
{
    int i = y * LV_SIZE + x;
    return g.leafOf[i] == leaf && IsFloorCode(g.p0[i]) && g.p1[i] == 0 && !g.reserved[i];
}
inline void Reserve(Gen &g, int x, int y) { g.reserved[y * LV_SIZE + x] = true; }
inline int FloorTiles(const Gen &g)
{
    int tiles = 0;
    for (int i = 0; i < LV_TILES; i++)
        tiles += IsFloorCode(g.p0[i]);
    return tiles;
}

constexpr int WALL_PENDING = 1;   // solid until the theme pass picks the look

// Places the start, the boss, the keys, enemies, patrols, items and furniture into a laid-out
// level and gives the walls their looks; false when the level cannot take them.
bool PopulateLevel(Gen &g);

}  // namespace lvgen
