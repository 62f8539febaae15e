// The level generator (see generate.h for what it lays out).
#include "levels/generate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "levels/generator_state.h"
#include "levels/reach.h"

using namespace lvgen;

namespace {

constexpr int ATTEMPTS = 400;
constexpr int MAX_ROOMS = 35;   // areas 1..35; area 0 is the secret elevator's

constexpr const char *LEVEL_NAMES[LV_EPISODES][LV_PER_EPISODE] = {
    {"Gatehouse", "Barracks", "Cellar Vaults", "The Armoury", "Old Chapel", "Kennel Yards", "Stone Galleries",
     "Warden's Hall", "Warden's Keep", "Forgotten Crypt"},
    {"Flooded Steps", "Blue Cisterns", "Prison Block", "Sunken Wards", "The Oubliette", "Drowned Chapel",
     "Deep Cells", "Slime Works", "Pit of Needles", "Hidden Grotto"},
    {"Manor Gates", "Long Gallery", "The Library", "Servants' Wing", "Ballroom", "Wine Cellar", "Trophy Rooms",
     "Red Study", "Iron Hall", "Painted Attic"},
    {"Brick Yards", "The Foundry", "Rampart Walk", "Powder Store", "Officers' Mess", "Signal Tower", "Gun Works",
     "The Citadel", "Twin Bastion", "Mossy Cistern"},
    {"Loading Bay", "Cold Storage", "Test Halls", "Pump Station", "Reactor Ring", "Isolation", "Specimen Vats",
     "Control Deck", "Rocket Silo", "Sealed Vault"},
    {"Sand Gate", "Dune Temple", "Catacombs", "Rock Halls", "The Ossuary", "High Sanctum", "Cavern Works",
     "Last Bastion", "Black Summit", "Gilded Tomb"},
};

// Wall families of each episode: the main one, then the ones its levels take turns with.
constexpr WallFamily EPISODE_FAMILIES[LV_EPISODES][3] = {
    {FAMILY_GREY, FAMILY_WOOD, FAMILY_BLUE},  {FAMILY_BLUE, FAMILY_ROCK, FAMILY_GREY},
    {FAMILY_WOOD, FAMILY_BRICK, FAMILY_GREY}, {FAMILY_BRICK, FAMILY_GREY, FAMILY_METAL},
    {FAMILY_METAL, FAMILY_BLUE, FAMILY_BRICK}, {FAMILY_SAND, FAMILY_ROCK, FAMILY_METAL},
};

Params ParamsFor(int episode, int level, Rng &rng)
{
    LvRole role = LV_RoleOf(level);
    int t = role == ROLE_ORDINARY ? (level - 1) * 100 / 7 : role == ROLE_BOSS ? 60 : 85;   // 0..100
    int g = (episode - 1) * 100 / 5;
    Params p{};
    int base = 32 + 22 * t / 100 + 6 * g / 100;
    p.extentW = std::clamp(base + rng.Range(-3, 4), 26, 62);
    p.extentH = std::clamp(base + rng.Range(-4, 3), 26, 62);
    p.maxRoom = std::max(7, std::max(p.extentW, p.extentH) / 4 + 1);
    p.stopPercent = 55;
    p.voidPercent = 10 + rng.Range(0, 8);
    p.corridorPercent = 12 + rng.Range(0, 10);
    p.loopPercent = 15 + rng.Range(0, 15);
    p.dfsPercent = 40 + rng.Range(0, 40);
    p.locks = level <= 2 ? 0 : level <= 5 ? 1 : 2;
    p.secrets = 1 + (level >= 4) + (level >= 7);
    p.patrolPercent = 25 + 25 * t / 100;
    p.ambushPercent = episode == 1 && level <= 2 ? 0 : 8 + 20 * t / 100;
    p.itemPercent = 55;
    p.openPercent = 15 + rng.Range(0, 20);
    p.density10000 = 100 + 150 * t / 100 + 90 * g / 100;
    // Each ordinary level leans to one of four ways of cutting its space.
    switch ((episode * 3 + level * 5) % 4) {
    case 1:   // halls
        p.maxRoom += 5;
        p.stopPercent = 70;
        p.corridorPercent = 8;
        break;
    case 2:   // cramped quarters and passages
        p.maxRoom = 7 + 4 * t / 100;
        p.stopPercent = 45;
        p.corridorPercent = 30;
        p.loopPercent = 30;
        break;
    case 3:   // one winding way
        p.dfsPercent = 95;
        p.corridorPercent = 25;
        p.loopPercent = 6;
        break;
    default: break;
    }
    if (FirstLevel(level)) {
        // The first level of an episode teaches: rooms of many sizes and few doors, nobody lying
        // in wait, few guards on their rounds.
        p.maxRoom = std::max(p.maxRoom, 13);
        p.stopPercent = 70;
        p.corridorPercent = 10;
        p.ambushPercent = 0;
        p.patrolPercent = 15;
    }
    if (role == ROLE_SECRET) {
        p.extentW = p.extentH = 58;
        p.maxRoom = 9;
        p.stopPercent = 35;
        p.voidPercent = 6;
        p.corridorPercent = 25;
        p.loopPercent = 35;
        p.locks = 1;
        p.secrets = 4;
        p.itemPercent = 80;
    } else if (role == ROLE_BOSS) {
        p.extentW = 50 + rng.Range(0, 8);
        p.extentH = 46 + rng.Range(0, 8);
        p.locks = 1;
        p.secrets = 2;
        p.itemPercent = 75;
    }
    return p;
}

// Binary space partition of r into leaves separated by one-tile walls.
void Split(Gen &g, Rect r)
{
    const int minSize = 3;
    bool canV = r.W() >= 2 * minSize + 1, canH = r.H() >= 2 * minSize + 1;
    bool small = r.W() <= g.p.maxRoom && r.H() <= g.p.maxRoom;
    if ((!canV && !canH) || (small && g.rng.Chance(g.p.stopPercent))) {
        g.leaves.push_back(Leaf{r});
        return;
    }
    bool vertical = canV && (!canH || r.W() > r.H() || (r.W() == r.H() && g.rng.Chance(50)));
    int len = vertical ? r.W() : r.H(), other = vertical ? r.H() : r.W();
    int cut;
    if (other >= 10 && len >= 12 && g.rng.Chance(g.p.corridorPercent)) {
        int width = g.rng.Range(1, 2);   // a corridor along one side
        cut = g.rng.Chance(50) ? width : len - 1 - width;
    } else {
        cut = g.rng.Range(minSize, len - 1 - minSize);
    }
    Rect a = r, b = r;
    if (vertical) {
        a.x1 = r.x0 + cut - 1;
        b.x0 = r.x0 + cut + 1;
    } else {
        a.y1 = r.y0 + cut - 1;
        b.y0 = r.y0 + cut + 1;
    }
    Split(g, a);
    Split(g, b);
}

void FindEdges(Gen &g)
{
    g.edges.clear();
    for (int a = 0; a < int(g.leaves.size()); a++)
        for (int b = 0; b < int(g.leaves.size()); b++) {
            const Rect &ra = g.leaves[a].r, &rb = g.leaves[b].r;
            if (ra.x1 + 2 == rb.x0) {
                int lo = std::max(ra.y0, rb.y0), hi = std::min(ra.y1, rb.y1);
                if (lo <= hi)
                    g.edges.push_back({a, b, true, ra.x1 + 1, lo, hi});
            }
            if (ra.y1 + 2 == rb.y0) {
                int lo = std::max(ra.x0, rb.x0), hi = std::min(ra.x1, rb.x1);
                if (lo <= hi)
                    g.edges.push_back({a, b, false, ra.y1 + 1, lo, hi});
            }
        }
}

int Other(const Edge &e, int leaf) { return e.a == leaf ? e.b : e.a; }

// Hop distances from `from` over the edges between active leaves.
std::vector<int> Distances(const Gen &g, int from)
{
    std::vector<int> d(g.leaves.size(), -1);
    std::vector<int> queue = {from};
    d[from] = 0;
    for (size_t q = 0; q < queue.size(); q++)
        for (const Edge &e : g.edges) {
            if (e.a != queue[q] && e.b != queue[q])
                continue;
            int o = Other(e, queue[q]);
            if (Active(g, o) && d[o] < 0 && g.leaves[o].kind != LEAF_VICTORY) {
                d[o] = d[queue[q]] + 1;
                queue.push_back(o);
            }
        }
    return d;
}

int Children(const Gen &g, int leaf)
{
    int n = 0;
    for (const Leaf &l : g.leaves)
        n += l.parent == leaf && l.kind != LEAF_VOID;
    return n;
}

int GroupOf(const Gen &g, int leaf)
{
    while (g.group[leaf] != leaf)
        leaf = g.group[leaf];
    return leaf;
}

int CountGroups(const Gen &g)
{
    int n = 0;
    for (int i = 0; i < int(g.leaves.size()); i++)
        n += g.leaves[i].kind != LEAF_VOID && GroupOf(g, i) == i;
    return n;
}

bool IsTreeLeaf(const Gen &g, int leaf) { return leaf != g.start && Children(g, leaf) == 0 && Active(g, leaf); }

void BuildTree(Gen &g)
{
    std::vector<bool> in(g.leaves.size(), false);
    in[g.start] = true;
    int last = g.start;
    for (;;) {
        std::vector<int> frontier, fromLast;
        for (int i = 0; i < int(g.edges.size()); i++) {
            const Edge &e = g.edges[i];
            if (in[e.a] == in[e.b])
                continue;
            int outside = in[e.a] ? e.b : e.a;
            if (!Active(g, outside) || g.leaves[outside].kind == LEAF_VICTORY)
                continue;
            frontier.push_back(i);
            if (e.a == last || e.b == last)
                fromLast.push_back(i);
        }
        if (frontier.empty())
            break;
        const std::vector<int> &pool = !fromLast.empty() && g.rng.Chance(g.p.dfsPercent) ? fromLast : frontier;
        int ei = pool[g.rng.Range(0, int(pool.size()) - 1)];
        const Edge &e = g.edges[ei];
        int child = in[e.a] ? e.b : e.a, parent = Other(e, child);
        in[child] = true;
        g.leaves[child].parent = parent;
        g.leaves[child].parentEdge = ei;
        g.leaves[child].depth = g.leaves[parent].depth + 1;
        last = child;
    }
    for (int i = 0; i < int(g.leaves.size()); i++)
        if (!in[i] && g.leaves[i].kind != LEAF_VICTORY)
            g.leaves[i].kind = LEAF_VOID;
}

// Mapping between a leaf's local frame (u along the side facing `side`, v the depth from that
// side into the leaf) and tiles. side: 0 east, 1 north, 2 west, 3 south.
struct Frame {
    Rect r;
    int side;
    bool Column() const { return side == 0 || side == 2; }   // the facing wall is a column
    int ULo() const { return Column() ? r.y0 : r.x0; }
    int UHi() const { return Column() ? r.y1 : r.x1; }
    int Depth() const { return Column() ? r.W() : r.H(); }
    int X(int u, int v) const { return side == 2 ? r.x0 + v : side == 0 ? r.x1 - v : u; }
    int Y(int u, int v) const { return side == 1 ? r.y0 + v : side == 3 ? r.y1 - v : u; }
};

// The side of leaf `leaf` that edge e crosses.
int EdgeSide(const Gen &g, const Edge &e, int leaf)
{
    const Rect &r = g.leaves[leaf].r;
    if (e.column)
        return e.line < r.x0 ? 2 : 0;
    return e.line < r.y0 ? 1 : 3;
}

// Carves floor for leaf `leaf` over rect r with its area.
void CarveFloor(Gen &g, int leaf, const Rect &r, int area)
{
    for (int y = r.y0; y <= r.y1; y++)
        for (int x = r.x0; x <= r.x1; x++) {
            SetTile(g, 0, x, y, FloorCode(area));
            g.leafOf[y * LV_SIZE + x] = leaf;
        }
}

// The position along edge e where a connection goes: one whose tile has no door or pushwall
// beside it. -1 when there is none.
int PickOnEdge(Gen &g, const Edge &e, int lo, int hi)
{
    std::vector<int> spots;
    for (int u = lo; u <= hi; u++) {
        int x = e.column ? e.line : u, y = e.column ? u : e.line;
        bool clear = true;
        for (int d = 0; d < 4; d++) {
            int nx = x + LV_DX[d], ny = y + LV_DY[d];
            int c0 = Tile(g, 0, nx, ny), c1 = Tile(g, 1, nx, ny);
            clear &= !IsDoorCode(c0) && c1 != CODE_PUSHWALL && c0 != WALL_SWITCH;
        }
        if (clear)
            spots.push_back(u);
    }
    if (spots.empty())
        return -1;
    // Doors sit towards the middle of the shared stretch more often than at its ends.
    int a = g.rng.Range(0, int(spots.size()) - 1), b = g.rng.Range(0, int(spots.size()) - 1);
    return spots[(a + b) / 2];
}

bool PlaceDoor(Gen &g, const Edge &e, DoorLock lock)
{
    int u = PickOnEdge(g, e, e.lo, e.hi);
    if (u < 0)
        return false;
    int x = e.column ? e.line : u, y = e.column ? u : e.line;
    SetTile(g, 0, x, y, DoorCode(e.column, lock));
    for (int s = -1; s <= 1; s += 2)
        Reserve(g, x + (e.column ? s : 0), y + (e.column ? 0 : s));
    return true;
}

// The elevator cabin in the part of leaf `leaf` from depth v0 on, entered at u = ud through
// depth v0 - 1. Marks its walls, places the switch and returns false when it does not fit.
bool CarveCabin(Gen &g, int leaf, const Frame &f, int v0, int ud, int area)
{
    int ulo = std::max(ud - 1, f.ULo()), uhi = std::min(ud + 1, f.UHi());
    int v1 = std::min(v0 + 2, f.Depth() - 1);
    if (v1 < v0)
        return false;
    for (int v = v0; v <= v1; v++)
        for (int u = ulo; u <= uhi; u++)
            CarveFloor(g, leaf, Rect{f.X(u, v), f.Y(u, v), f.X(u, v), f.Y(u, v)}, area);
    // The switch: on the far wall when that wall is a column, else on the side wall east of the
    // cabin (the switch works only on east and west faces).
    int sx, sy;
    if (f.Column()) {
        sx = f.X(ud, v1 + 1);
        sy = f.Y(ud, v1 + 1);
    } else {
        int vm = (v0 + v1) / 2;
        sx = std::max(f.X(ulo, vm), f.X(uhi, vm)) + 1;
        sy = f.Y(ulo, vm);
    }
    for (int v = v0 - 1; v <= v1 + 1; v++)
        for (int u = ulo - 1; u <= uhi + 1; u++) {
            int x = f.X(u, v), y = f.Y(u, v);
            if (x >= 0 && y >= 0 && x < LV_SIZE && y < LV_SIZE && !IsFloorCode(Tile(g, 0, x, y)) &&
                !IsDoorCode(Tile(g, 0, x, y)))
                g.elevatorWall[y * LV_SIZE + x] = true;
        }
    SetTile(g, 0, sx, sy, WALL_SWITCH);
    for (int v = v0; v <= v1; v++)
        for (int u = ulo; u <= uhi; u++)
            Reserve(g, f.X(u, v), f.Y(u, v));
    return true;
}

bool CarveExit(Gen &g, int leaf)
{
    const Leaf &l = g.leaves[leaf];
    const Edge &e = g.edges[l.parentEdge];
    Frame f{l.r, EdgeSide(g, e, leaf)};
    int u = PickOnEdge(g, e, e.lo, e.hi);
    if (u < 0)
        return false;
    int x = e.column ? e.line : u, y = e.column ? u : e.line;
    if (!CarveCabin(g, leaf, f, 0, u, l.area))
        return false;
    SetTile(g, 0, x, y, DoorCode(e.column, LOCK_ELEVATOR));
    for (int s = -1; s <= 1; s += 2)
        Reserve(g, x + (e.column ? s : 0), y + (e.column ? 0 : s));
    return true;
}

// The hidden elevator: a pushwall from the parent opens an anteroom two tiles deep, an
// elevator door leads from it into the cabin of area 0.
bool CarveSecretExit(Gen &g, int leaf)
{
    const Leaf &l = g.leaves[leaf];
    const Edge &e = g.edges[l.parentEdge];
    Frame f{l.r, EdgeSide(g, e, leaf)};
    if (f.UHi() - f.ULo() < 2 || f.Depth() < 4)
        return false;
    int up = PickOnEdge(g, e, std::max(e.lo, f.ULo()), std::min(e.hi, f.UHi()));
    if (up < 0)
        return false;
    for (int v = 0; v <= 1; v++)
        for (int u = f.ULo(); u <= f.UHi(); u++)
            CarveFloor(g, leaf, Rect{f.X(u, v), f.Y(u, v), f.X(u, v), f.Y(u, v)}, l.area);
    int ud = up + 1 <= f.UHi() ? up + 1 : up - 1;
    if (!CarveCabin(g, leaf, f, 3, ud, 0))
        return false;
    SetTile(g, 0, f.X(ud, 2), f.Y(ud, 2), DoorCode(f.Column(), LOCK_ELEVATOR));
    int px = e.column ? e.line : up, py = e.column ? up : e.line;
    SetTile(g, 1, px, py, CODE_PUSHWALL);
    Reserve(g, f.X(up, 0), f.Y(up, 0));
    Reserve(g, f.X(up, 1), f.Y(up, 1));
    Reserve(g, f.X(ud, 1), f.Y(ud, 1));
    Reserve(g, 2 * px - f.X(up, 0), 2 * py - f.Y(up, 0));
    return true;
}

bool CarveSecretRoom(Gen &g, int leaf)
{
    const Leaf &l = g.leaves[leaf];
    const Edge &e = g.edges[l.parentEdge];
    Frame f{l.r, EdgeSide(g, e, leaf)};
    CarveFloor(g, leaf, l.r, l.area);
    int up = PickOnEdge(g, e, e.lo, e.hi);
    if (up < 0)
        return false;
    int px = e.column ? e.line : up, py = e.column ? up : e.line;
    SetTile(g, 1, px, py, CODE_PUSHWALL);
    Reserve(g, f.X(up, 0), f.Y(up, 0));
    Reserve(g, f.X(up, 1), f.Y(up, 1));
    Reserve(g, 2 * px - f.X(up, 0), 2 * py - f.Y(up, 0));
    return true;
}

// Clears what the last attempt left and fills the level with walls whose look comes later.
void BeginAttempt(Gen &g, LvLevel *lv)
{
    g.leaves.clear();
    g.lockEdges.clear();
    g.lockKinds.clear();
    g.start = g.target = g.arena = g.victory = -1;
    g.enemyCount = 0;
    memset(lv->plane, 0, sizeof lv->plane);
    g.p0 = lv->plane[0];
    g.p1 = lv->plane[1];
    g.leafOf.assign(LV_TILES, -1);
    g.reserved.assign(LV_TILES, false);
    g.elevatorWall.assign(LV_TILES, false);
    g.p = ParamsFor(g.episode, g.level, g.rng);
    for (int i = 0; i < LV_TILES; i++)
        g.p0[i] = WALL_PENDING;
}

// A boss level: the arena on the west or east side, the victory corridor beside it, the rest cut up.
void CutBossLevel(Gen &g, const Rect &root)
{
    int aw = g.rng.Range(13, 16), ah = g.rng.Range(13, 16);
    bool west = g.rng.Chance(50);
    bool gunBoss = BossDropsKey(LV_EpisodeBoss(g.episode));
    Rect arenaR{west ? root.x0 : root.x1 - aw + 1, root.y0 + g.rng.Range(0, root.H() - ah), 0, 0};
    arenaR.x1 = arenaR.x0 + aw - 1;
    arenaR.y1 = arenaR.y0 + ah - 1;
    Rect victoryR{west ? arenaR.x1 + 2 : arenaR.x0 - 4, arenaR.y0 + 1, 0, arenaR.y1 - 1};
    victoryR.x1 = victoryR.x0 + 2;
    int stripX0 = gunBoss ? (west ? victoryR.x1 + 2 : root.x0) : (west ? arenaR.x1 + 2 : root.x0);
    int stripX1 = gunBoss ? (west ? root.x1 : victoryR.x0 - 2) : (west ? root.x1 : arenaR.x0 - 2);
    Leaf a{arenaR};
    a.kind = LEAF_ARENA;
    g.leaves.push_back(a);
    g.arena = 0;
    if (gunBoss) {
        Leaf v{victoryR};
        v.kind = LEAF_VICTORY;
        g.leaves.push_back(v);
        g.victory = 1;
    }
    // Above and below the arena (and the corridor), then the strip beyond them.
    Rect colRest{west ? root.x0 : (gunBoss ? victoryR.x0 : arenaR.x0), 0,
                 west ? (gunBoss ? victoryR.x1 : arenaR.x1) : root.x1, 0};
    if (arenaR.y0 - 2 >= root.y0 + 2) {
        colRest.y0 = root.y0;
        colRest.y1 = arenaR.y0 - 2;
        Split(g, colRest);
    }
    if (arenaR.y1 + 2 <= root.y1 - 2) {
        colRest.y0 = arenaR.y1 + 2;
        colRest.y1 = root.y1;
        Split(g, colRest);
    }
    Split(g, Rect{stripX0, root.y0, stripX1, root.y1});
}

// Cuts the level's extent into leaves and finds where they touch; when the space falls into more
// pieces than the areas can number, it is cut coarser.
void CutSpace(Gen &g)
{
    Rect root;
    root.x0 = g.rng.Range(1, LV_SIZE - 1 - g.p.extentW);
    root.y0 = g.rng.Range(1, LV_SIZE - 1 - g.p.extentH);
    root.x1 = root.x0 + g.p.extentW - 1;
    root.y1 = root.y0 + g.p.extentH - 1;
    for (;;) {
        g.leaves.clear();
        g.arena = g.victory = -1;
        if (g.role == ROLE_BOSS)
            CutBossLevel(g, root);
        else
            Split(g, root);
        if (int(g.leaves.size()) <= 50 || g.p.maxRoom >= 20)
            break;
        g.p.maxRoom += 2;
    }
    FindEdges(g);
}

// The start: the far end of the level from a random room (from the arena on boss levels); the
// tree of the ways through the level grows from it, with the victory corridor hung on the arena.
bool GrowTree(Gen &g)
{
    int probe = g.arena;
    if (probe < 0) {
        std::vector<int> rooms;
        for (size_t i = 0; i < g.leaves.size(); i++)
            if (g.leaves[i].kind == LEAF_ROOM)
                rooms.push_back(int(i));
        if (rooms.empty())
            return false;
        probe = rooms[g.rng.Range(0, int(rooms.size()) - 1)];
    }
    std::vector<int> d = Distances(g, probe);
    // A first level starts the player in a room with space to turn round in.
    const int startSize = FirstLevel(g.level) ? 5 : 3;
    int best = -1;
    for (size_t i = 0; i < g.leaves.size(); i++)
        if (g.leaves[i].kind == LEAF_ROOM && d[i] >= 0 && g.leaves[i].r.W() >= startSize &&
            g.leaves[i].r.H() >= startSize && (best < 0 || d[i] > d[best]))
            best = int(i);
    if (best < 0)
        return false;
    g.start = best;
    BuildTree(g);
    if (g.arena >= 0 && !Active(g, g.arena))
        return false;
    if (g.victory >= 0) {
        int ei = -1;
        for (int i = 0; i < int(g.edges.size()); i++)
            if ((g.edges[i].a == g.arena && g.edges[i].b == g.victory) || (g.edges[i].b == g.arena && g.edges[i].a == g.victory))
                ei = i;
        if (ei < 0)
            return false;
        g.leaves[g.victory].parent = g.arena;
        g.leaves[g.victory].parentEdge = ei;
        g.leaves[g.victory].depth = g.leaves[g.arena].depth + 1;
    }
    return true;
}

// Some rooms open into their neighbour on the tree with no wall between: one room of two parts.
void OpenRooms(Gen &g)
{
    g.open.assign(g.edges.size(), false);
    g.group.resize(g.leaves.size());
    for (int i = 0; i < int(g.leaves.size()); i++)
        g.group[i] = i;
    for (int i = 0; i < int(g.leaves.size()); i++) {
        const Leaf &l = g.leaves[i];
        if (l.kind != LEAF_ROOM || l.parent < 0 || g.leaves[l.parent].kind != LEAF_ROOM || !g.rng.Chance(g.p.openPercent))
            continue;
        // A first level's start room keeps its walls, so that its neighbours' enemies stay out of sight.
        if (FirstLevel(g.level) && (i == g.start || l.parent == g.start))
            continue;
        g.open[l.parentEdge] = true;
        g.group[GroupOf(g, i)] = GroupOf(g, l.parent);
    }
}

// Keeps within the areas: prunes rooms at the ends of the tree, the ones that are rooms of their
// own first.
bool PruneToAreas(Gen &g)
{
    while (CountGroups(g) > MAX_ROOMS) {
        std::vector<int> ends, alone;
        for (int i = 0; i < int(g.leaves.size()); i++)
            if (g.leaves[i].kind == LEAF_ROOM && IsTreeLeaf(g, i)) {
                ends.push_back(i);
                if (GroupOf(g, i) == i)
                    alone.push_back(i);
            }
        const std::vector<int> &pool = alone.empty() ? ends : alone;
        if (pool.empty())
            return false;
        int cut = pool[g.rng.Range(0, int(pool.size()) - 1)];
        g.leaves[cut].kind = LEAF_VOID;
        g.group[cut] = cut;   // an end of the tree: no other part of a room hangs on it
    }
    return true;
}

// The target: the arena, or the deepest end of the tree as the elevator.
bool ChooseTarget(Gen &g)
{
    if (g.arena >= 0) {
        g.target = g.arena;
    } else {
        for (int i = 0; i < int(g.leaves.size()); i++)
            if (g.leaves[i].kind == LEAF_ROOM && IsTreeLeaf(g, i) && !g.open[g.leaves[i].parentEdge] &&
                (g.target < 0 || g.leaves[i].depth > g.leaves[g.target].depth))
                g.target = i;
        if (g.target < 0)
            return false;
        g.leaves[g.target].kind = LEAF_EXIT;
    }
    return g.leaves[g.target].depth >= 2;
}

// Locks along the way to the target, and the zones they make: the number of locks between the
// start and each room.
bool PlaceLocks(Gen &g)
{
    std::vector<int> path;   // edges with doors from the start to the target
    for (int l = g.target; g.leaves[l].parent >= 0; l = g.leaves[l].parent)
        if (!g.open[g.leaves[l].parentEdge])
            path.insert(path.begin(), g.leaves[l].parentEdge);
    int lockable = int(path.size()) - (g.arena >= 0 ? 0 : 1);   // not the elevator's own door
    int locks = std::min(g.p.locks, (lockable - 1) / 2);
    bool gunBoss = g.victory >= 0;
    for (int k = 0; k < locks; k++) {
        int at = 1 + (lockable - 1) * (k + 1) / (locks + 1) + g.rng.Range(-1, 0);
        at = std::clamp(at, 1, lockable - 1);
        if (!g.lockEdges.empty() && at <= std::find(path.begin(), path.end(), g.lockEdges.back()) - path.begin())
            continue;
        g.lockEdges.push_back(path[at]);
        g.lockKinds.push_back(gunBoss ? LOCK_KEY2 : k == 0 ? LOCK_KEY1 : LOCK_KEY2);
        if (gunBoss)
            break;
    }
    if (g.p.locks > 0 && g.lockEdges.empty())
        return false;
    for (int i = 0; i < int(g.leaves.size()); i++) {
        int z = 0;
        for (int l = i; l >= 0 && g.leaves[l].parent >= 0; l = g.leaves[l].parent)
            z += std::count(g.lockEdges.begin(), g.lockEdges.end(), g.leaves[l].parentEdge) > 0;
        g.leaves[i].zone = z;
    }
    return true;
}

// The rooms at the ends of the tree, off the way to the target and behind a door, that `ok` takes:
// where the special rooms go.
template <typename Accept>
std::vector<int> SideRooms(const Gen &g, const std::vector<bool> &onPath, Accept ok)
{
    std::vector<int> c;
    for (int i = 0; i < int(g.leaves.size()); i++)
        if (g.leaves[i].kind == LEAF_ROOM && IsTreeLeaf(g, i) && !onPath[i] && !g.open[g.leaves[i].parentEdge] && ok(i))
            c.push_back(i);
    return c;
}

// Each key lies in a room of the zone before its lock, off the way if possible.
void PlaceKeyRooms(Gen &g, const std::vector<bool> &onPath)
{
    std::vector<int> &keyRooms = g.keyRooms;
    keyRooms.assign(g.lockEdges.size(), -1);
    for (size_t k = 0; k < g.lockEdges.size(); k++) {
        int zone = int(k);
        int pick = -1;
        for (int i = 0; i < int(g.leaves.size()); i++) {
            const Leaf &l = g.leaves[i];
            if (l.kind != LEAF_ROOM || l.zone != zone || i == g.start)
                continue;
            bool better = pick < 0 || (!onPath[i] && onPath[pick]) ||
                          (onPath[i] == onPath[pick] && l.depth > g.leaves[pick].depth);
            if (better)
                pick = i;
        }
        if (pick < 0)
            pick = g.start;
        keyRooms[k] = pick;
    }
}

// Special rooms at the ends of the tree: the hidden elevator, the rooms of the keys, then the
// secret rooms, as many as the level wants and the keys leave; `secretCount` says how many.
bool PlaceSpecialRooms(Gen &g, int &secretCount)
{
    std::vector<bool> onPath(g.leaves.size(), false);
    for (int l = g.target; l >= 0; l = g.leaves[l].parent)
        onPath[l] = true;
    if (g.secretExit) {
        std::vector<int> c = SideRooms(g, onPath, [&](int i) {
            const Leaf &l = g.leaves[i];
            Frame f{l.r, EdgeSide(g, g.edges[l.parentEdge], i)};
            return f.UHi() - f.ULo() >= 2 && f.Depth() >= 4;
        });
        if (c.empty())
            return false;
        g.leaves[c[g.rng.Range(0, int(c.size()) - 1)]].kind = LEAF_SECRET_EXIT;
    }
    PlaceKeyRooms(g, onPath);
    std::vector<int> secretRooms = SideRooms(g, onPath, [&](int i) {
        const Rect &r = g.leaves[i].r;
        return r.W() >= 2 && r.H() >= 2 && r.W() * r.H() <= 90;
    });
    for (int i = int(secretRooms.size()) - 1; i > 0; i--)
        std::swap(secretRooms[i], secretRooms[g.rng.Range(0, i)]);
    secretCount = 0;
    for (int i : secretRooms)
        if (secretCount < g.p.secrets && std::find(g.keyRooms.begin(), g.keyRooms.end(), i) == g.keyRooms.end()) {
            g.leaves[i].kind = LEAF_SECRET_ROOM;
            secretCount++;
        }
    return true;
}

// Areas and wall families, then the floors of the rooms that have one of their own.
void CarveRooms(Gen &g)
{
    int area = 1;
    WallFamily main = EPISODE_FAMILIES[g.episode - 1][0];
    g.mainFamily = main;
    WallFamily second = EPISODE_FAMILIES[g.episode - 1][1 + g.level % 2];
    for (int i = 0; i < int(g.leaves.size()); i++)
        if (Active(g, i) && GroupOf(g, i) == i) {
            g.leaves[i].area = area++;
            g.leaves[i].family = g.rng.Chance(30) ? second : main;
        }
    for (int i = 0; i < int(g.leaves.size()); i++) {
        Leaf &l = g.leaves[i];
        if (!Active(g, i))
            continue;
        l.area = g.leaves[GroupOf(g, i)].area;
        l.family = g.leaves[GroupOf(g, i)].family;
        if (l.kind == LEAF_ARENA)
            l.family = second;
        if (l.kind == LEAF_ROOM || l.kind == LEAF_ARENA || l.kind == LEAF_VICTORY || l.kind == LEAF_SECRET_ROOM)
            CarveFloor(g, i, l.r, l.area);
    }
}

// Connections: the tree, then loops within a zone between ordinary rooms.
bool Connect(Gen &g)
{
    for (int i = 0; i < int(g.leaves.size()); i++) {
        const Leaf &l = g.leaves[i];
        if (!Active(g, i) || l.parent < 0)
            continue;
        if (g.open[l.parentEdge]) {
            // Open the wall between the two parts, keeping a stub at each end of a long stretch.
            const Edge &e = g.edges[l.parentEdge];
            int lo = e.hi - e.lo >= 3 ? e.lo + 1 : e.lo, hi = e.hi - e.lo >= 3 ? e.hi - 1 : e.hi;
            for (int u = lo; u <= hi; u++) {
                int x = e.column ? e.line : u, y = e.column ? u : e.line;
                SetTile(g, 0, x, y, FloorCode(l.area));
                g.leafOf[y * LV_SIZE + x] = i;
            }
            continue;
        }
        bool ok = true;
        switch (l.kind) {
        case LEAF_EXIT: ok = CarveExit(g, i); break;
        case LEAF_SECRET_EXIT: ok = CarveSecretExit(g, i); break;
        case LEAF_SECRET_ROOM: ok = CarveSecretRoom(g, i); break;
        case LEAF_VICTORY: ok = PlaceDoor(g, g.edges[l.parentEdge], LOCK_KEY1); break;
        default: {
            auto it = std::find(g.lockEdges.begin(), g.lockEdges.end(), l.parentEdge);
            ok = PlaceDoor(g, g.edges[l.parentEdge], it == g.lockEdges.end() ? LOCK_NONE : g.lockKinds[it - g.lockEdges.begin()]);
        }
        }
        if (!ok)
            return false;
    }
    for (int ei = 0; ei < int(g.edges.size()); ei++) {
        const Edge &e = g.edges[ei];
        const Leaf &a = g.leaves[e.a], &b = g.leaves[e.b];
        bool plain = (a.kind == LEAF_ROOM || a.kind == LEAF_ARENA) && (b.kind == LEAF_ROOM || b.kind == LEAF_ARENA);
        if (!plain || a.parentEdge == ei || b.parentEdge == ei || a.zone != b.zone || GroupOf(g, e.a) == GroupOf(g, e.b) ||
            !g.rng.Chance(g.p.loopPercent))
            continue;
        PlaceDoor(g, e, LOCK_NONE);
    }
    return true;
}

// The levels of an episode grow: an ordinary level's floor lies within a band by its place.
bool FloorWithinBand(const Gen &g)
{
    const int floorTiles = FloorTiles(g);
    if (g.role == ROLE_ORDINARY) {
        int t = (g.level - 1) * 100 / 7;
        if (floorTiles < 400 + 500 * t / 100 || floorTiles > 700 + 800 * t / 100)
            return false;
    }
    return true;
}

// One try at a level from the generator's present seed: the layout stage by stage, each of which
// may refuse it, then the population.
bool Attempt(Gen &g, LvLevel *lv)
{
    BeginAttempt(g, lv);
    CutSpace(g);
    for (size_t i = 0; i < g.leaves.size(); i++)
        if (g.leaves[i].kind == LEAF_ROOM && g.rng.Chance(g.p.voidPercent))
            g.leaves[i].kind = LEAF_VOID;
    if (!GrowTree(g))
        return false;
    OpenRooms(g);
    int secretCount = 0;
    if (!PruneToAreas(g) || !ChooseTarget(g) || !PlaceLocks(g) || !PlaceSpecialRooms(g, secretCount))
        return false;
    CarveRooms(g);
    if (!Connect(g) || !FloorWithinBand(g) || secretCount == 0)
        return false;
    return PopulateLevel(g);
}
}  // namespace

bool LV_Generate(int episode, int level, LvLevel *out, std::string *error)
{
    if (episode < 1 || episode > LV_EPISODES || level < 1 || level > LV_PER_EPISODE) {
        *error = "no such level";
        return false;
    }
    memset(out, 0, sizeof *out);
    snprintf(out->name, sizeof out->name, "%s", LEVEL_NAMES[episode - 1][level - 1]);
    out->episode = episode;
    out->level = level;
    out->parSeconds = LV_ParSeconds(episode, level);
    Gen g;
    g.episode = episode;
    g.level = level;
    g.role = LV_RoleOf(level);
    g.secretExit = g.role == ROLE_ORDINARY && level == LV_SecretExitLevel(episode);
    std::string last = "no layout fitted";
    for (int attempt = 0; attempt < ATTEMPTS; attempt++) {
        g.rng.s = 0x9E3779B9u * uint32_t(episode * 97 + level * 13 + attempt * 7919 + 1);
        for (int i = 0; i < 4; i++)
            g.rng.Next();
        if (!Attempt(g, out))
            continue;
        std::vector<LvProblem> problems = LV_Validate(*out);
        if (problems.empty())
            return true;
        last = LV_FormatProblem(*out, problems[0]);
    }
    *error = LV_LevelLabel(*out) + ": no layout passed the validator; the last refusal: " + last;
    return false;
}
