// The level generator's population: what stands and lies in the laid-out rooms.
#include <algorithm>
#include <cstdlib>

#include "levels/generator_state.h"
#include "levels/reach.h"

namespace lvgen {

namespace {

// Enemy mix by episode, in parts of 100 per kind (guard, officer, elite, dog, mutant).
constexpr int ENEMY_MIX[LV_EPISODES][ENEMY_KINDS] = {
    {72, 8, 0, 20, 0},   {50, 15, 0, 15, 20}, {40, 30, 15, 15, 0},
    {30, 20, 35, 15, 0}, {20, 15, 20, 10, 35}, {20, 20, 30, 10, 20},
};

// The decorative static types each episode furnishes its rooms with.
constexpr int EPISODE_BLOCKERS[LV_EPISODES][4] = {
    {1, 7, 16, 12}, {35, 18, 17, 8}, {2, 11, 22, 10}, {1, 39, 16, 45}, {13, 40, 3, 5}, {46, 36, 37, 7},
};
constexpr int EPISODE_PLAIN[LV_EPISODES][3] = {
    {4, 14, 9}, {0, 19, 44}, {4, 23, 15}, {14, 42, 47}, {14, 41, 43}, {9, 19, 47},
};

// Free floor tiles of a leaf, in a shuffled order.
std::vector<int> FreeTiles(Gen &g, int leaf)
{
    std::vector<int> tiles;
    const Rect &r = g.leaves[leaf].r;
    for (int y = r.y0; y <= r.y1; y++)
        for (int x = r.x0; x <= r.x1; x++)
            if (Free(g, leaf, x, y))
                tiles.push_back(y * LV_SIZE + x);
    for (int i = int(tiles.size()) - 1; i > 0; i--)
        std::swap(tiles[i], tiles[g.rng.Range(0, i)]);
    return tiles;
}

bool PutObject(Gen &g, int leaf, int code)
{
    std::vector<int> tiles = FreeTiles(g, leaf);
    if (tiles.empty())
        return false;
    g.p1[tiles[0]] = uint16_t(code);
    return true;
}

EnemyKind PickKind(Gen &g, bool allowDog)
{
    for (;;) {
        int roll = g.rng.Range(0, 99);
        for (int k = 0; k < ENEMY_KINDS; k++) {
            roll -= ENEMY_MIX[g.episode - 1][k];
            if (roll < 0) {
                if (k == ENEMY_DOG && !allowDog)
                    break;
                // Officers and elites come in later in the first episodes.
                if (k == ENEMY_OFFICER && g.episode == 1 && g.level < 4 && g.role == ROLE_ORDINARY)
                    break;
                if (k == ENEMY_MUTANT && g.episode == 2 && g.level < 3 && g.role == ROLE_ORDINARY)
                    break;
                return EnemyKind(k);
            }
        }
    }
}

// A patrol round the inner ring of a room of at least 5 x 5, or up and down a corridor.
void AddPatrol(Gen &g, int leaf)
{
    const Rect &r = g.leaves[leaf].r;
    std::vector<std::pair<int, int>> route;
    std::vector<std::pair<int, int>> marks;   // tile index, turn code
    int startTile = -1, facing = 0;
    auto ti = [](int x, int y) { return y * LV_SIZE + x; };
    if (r.W() >= 5 && r.H() >= 5) {
        int x0 = r.x0 + 1, y0 = r.y0 + 1, x1 = r.x1 - 1, y1 = r.y1 - 1;
        for (int x = x0; x <= x1; x++) {
            route.push_back({x, y0});
            route.push_back({x, y1});
        }
        for (int y = y0 + 1; y < y1; y++) {
            route.push_back({x0, y});
            route.push_back({x1, y});
        }
        marks = {{ti(x0, y0), CODE_TURN_FIRST + 0}, {ti(x1, y0), CODE_TURN_FIRST + 6},
                 {ti(x1, y1), CODE_TURN_FIRST + 4}, {ti(x0, y1), CODE_TURN_FIRST + 2}};
        startTile = ti(g.rng.Range(x0 + 1, x1 - 1), y0);
        facing = 0;
    } else if (r.H() <= 2 && r.W() >= 7) {
        for (int x = r.x0; x <= r.x1; x++)
            route.push_back({x, r.y0});
        marks = {{ti(r.x0, r.y0), CODE_TURN_FIRST + 0}, {ti(r.x1, r.y0), CODE_TURN_FIRST + 4}};
        startTile = ti(g.rng.Range(r.x0 + 1, r.x1 - 2), r.y0);
        facing = 0;
    } else if (r.W() <= 2 && r.H() >= 7) {
        for (int y = r.y0; y <= r.y1; y++)
            route.push_back({r.x0, y});
        marks = {{ti(r.x0, r.y0), CODE_TURN_FIRST + 6}, {ti(r.x0, r.y1), CODE_TURN_FIRST + 2}};
        startTile = ti(r.x0, g.rng.Range(r.y0 + 2, r.y1 - 1));
        facing = 1;
    } else {
        return;
    }
    for (auto [x, y] : route)
        if (Tile(g, 1, x, y) != 0 || !IsFloorCode(Tile(g, 0, x, y)) || g.leafOf[ti(x, y)] != leaf)
            return;
    for (auto [x, y] : route)
        Reserve(g, x, y);
    for (auto [t, code] : marks)
        g.p1[t] = uint16_t(code);
    int tiers = 1 + (g.rng.Chance(50) ? 1 : 0) + (g.rng.Chance(50) ? 1 : 0);
    EnemyKind kind = PickKind(g, true);
    g.p1[startTile] = EnemyCode(kind, true, facing, 0);
    g.enemyCount++;
    // A second walker at the higher difficulties, on the same route and the same way round.
    if (tiers > 1 && route.size() >= 12 && r.W() >= 5 && r.H() >= 5) {
        int x = r.x0 + 1 + (r.x1 - r.x0 - 2) / 2, y = r.y1 - 1;
        if (g.p1[ti(x, y)] == 0 && x > r.x0 + 1 && x < r.x1 - 1) {
            g.p1[ti(x, y)] = EnemyCode(PickKind(g, true), true, 2, tiers - 1);
            g.enemyCount++;
        }
    }
}

// The facing (0 east, 1 north, 2 west, 3 south) from (x, y) towards the middle of rect r.
int FacingToward(const Rect &r, int x, int y)
{
    int dx = (r.x0 + r.x1) / 2 - x, dy = (r.y0 + r.y1) / 2 - y;
    if (std::abs(dx) >= std::abs(dy))
        return dx >= 0 ? 0 : 2;
    return dy >= 0 ? 3 : 1;
}

void AddEnemies(Gen &g, int leaf, int count, int tier)
{
    const Leaf &l = g.leaves[leaf];
    for (int i = 0; i < count && g.enemyCount < g.enemyLimit; i++) {
        std::vector<int> tiles = FreeTiles(g, leaf);
        if (tiles.empty())
            return;
        int t = tiles[0], x = t % LV_SIZE, y = t / LV_SIZE;
        EnemyKind kind = PickKind(g, false);
        g.p1[t] = EnemyCode(kind, false, FacingToward(l.r, x, y), tier);
        g.enemyCount++;
        if (leaf != g.start && g.rng.Chance(g.p.ambushPercent))
            g.p0[t] = CODE_AMBUSH;
    }
}

// Rounds n/100 up or down at random in proportion.
int Share(Gen &g, int hundredths) { return hundredths / 100 + (g.rng.Range(0, 99) < hundredths % 100 ? 1 : 0); }

void Furnish(Gen &g, int leaf)
{
    const Leaf &l = g.leaves[leaf];
    const Rect &r = l.r;
    int ep = g.episode - 1;
    if (l.kind == LEAF_EXIT || l.kind == LEAF_VICTORY)
        return;
    // Pillars in a grid in wide rooms (stone ones in the widest), lights down the middle, a few
    // blockers along the walls.
    if (r.W() >= 9 && r.H() >= 9 && g.rng.Chance(45)) {
        int step = g.rng.Range(3, 4);
        for (int y = r.y0 + 2; y <= r.y1 - 2; y += step)
            for (int x = r.x0 + 2; x <= r.x1 - 2; x += step)
                if (Free(g, leaf, x, y)) {
                    g.p0[y * LV_SIZE + x] = WALL_PENDING;
                    g.leafOf[y * LV_SIZE + x] = -1;
                }
    } else if (r.W() >= 7 && r.H() >= 7 && g.rng.Chance(45) && l.kind != LEAF_ARENA) {
        int type = EPISODE_BLOCKERS[ep][g.rng.Range(0, 3)];
        for (int y = r.y0 + 2; y <= r.y1 - 2; y += 3)
            for (int x = r.x0 + 2; x <= r.x1 - 2; x += 3)
                if (Free(g, leaf, x, y))
                    SetTile(g, 1, x, y, StaticCode(type));
    }
    if (r.W() >= 3 && r.H() >= 3) {
        int type = EPISODE_PLAIN[ep][g.rng.Range(0, 2)];
        bool across = r.W() >= r.H();
        int mid = across ? (r.y0 + r.y1) / 2 : (r.x0 + r.x1) / 2;
        for (int a = (across ? r.x0 : r.y0) + 1; a <= (across ? r.x1 : r.y1) - 1; a += 4) {
            int x = across ? a : mid, y = across ? mid : a;
            if (Free(g, leaf, x, y) && g.rng.Chance(70))
                SetTile(g, 1, x, y, StaticCode(type));
        }
    }
    if (r.W() >= 4 && r.H() >= 4 && l.kind != LEAF_SECRET_ROOM) {
        int type = EPISODE_BLOCKERS[ep][g.rng.Range(0, 3)];
        for (int x = r.x0 + 2; x <= r.x1 - 2; x += 2)
            for (int y : {r.y0, r.y1})
                if (Free(g, leaf, x, y) && !Reserved(g, x - 1, y) && !Reserved(g, x + 1, y) &&
                    g.rng.Chance(20))
                    SetTile(g, 1, x, y, StaticCode(type));
    }
}

void AddItems(Gen &g, int leaf)
{
    const Leaf &l = g.leaves[leaf];
    int size = l.r.W() * l.r.H();
    if (l.kind == LEAF_SECRET_ROOM) {
        int n = 2 + std::min(6, size / 6);
        for (int i = 0; i < n; i++)
            PutObject(g, leaf, StaticCode(STATIC_TREASURE1 + std::min(3, g.rng.Range(0, 3) + g.rng.Range(0, 1))));
        if (g.rng.Chance(30))
            PutObject(g, leaf, StaticCode(STATIC_EXTRALIFE));
        else if (g.level >= 4 && g.rng.Chance(35))
            PutObject(g, leaf, StaticCode(STATIC_CHAINGUN));
        else
            PutObject(g, leaf, StaticCode(g.rng.Chance(50) ? STATIC_MEDKIT : STATIC_CLIP));
        return;
    }
    if (l.kind == LEAF_EXIT || l.kind == LEAF_VICTORY)
        return;
    if (g.rng.Chance(g.p.itemPercent))
        PutObject(g, leaf, StaticCode(STATIC_CLIP));
    if (g.rng.Chance(g.p.itemPercent / 2 + 10))
        PutObject(g, leaf, StaticCode(g.rng.Chance(35) ? STATIC_MEDKIT : g.rng.Chance(60) ? STATIC_MEAL : STATIC_SCRAPS));
    if (g.rng.Chance(g.p.itemPercent - 20))
        for (int i = g.rng.Range(1, 3); i > 0; i--)
            PutObject(g, leaf, StaticCode(STATIC_TREASURE1 + (g.rng.Chance(25) ? 1 : 0) + (g.rng.Chance(8) ? 1 : 0)));
}

// The wall look of tile (x, y): the family of the room it faces, now and then decorated.
uint16_t WallLookAt(Gen &g, int x, int y)
{
    int leaf = -1;
    for (int d = 0; d < 4 && leaf < 0; d++) {
        int nx = x + LV_DX[d], ny = y + LV_DY[d];
        if (nx >= 0 && ny >= 0 && nx < LV_SIZE && ny < LV_SIZE)
            leaf = g.leafOf[ny * LV_SIZE + nx];
    }
    WallFamily fam = leaf >= 0 ? g.leaves[leaf].family : g.mainFamily;
    if (leaf < 0)
        return WallCode(fam, LOOK_PLAIN);
    static const WallLook decorated[] = {LOOK_BANNER, LOOK_PAINTING, LOOK_SHIELD, LOOK_SIGN, LOOK_WINDOW};
    static const WallLook worn[] = {LOOK_MOSSY, LOOK_CRACKED};
    int roll = g.rng.Range(0, 99);
    uint16_t code = 0;
    if (roll < 7 && Tile(g, 1, x, y) != CODE_PUSHWALL)
        code = WallCode(fam, decorated[g.rng.Range(0, 4)]);
    else if (roll < 7 + 3 + g.episode)
        code = WallCode(fam, worn[g.rng.Range(0, 1)]);
    else if (roll < 40)
        code = WallCode(fam, LOOK_PLAIN2);
    return code ? code : WallCode(fam, LOOK_PLAIN);
}

// Gives every wall still pending its look by theme.
void DressWalls(Gen &g)
{
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++)
            if (g.p0[y * LV_SIZE + x] == WALL_PENDING)
                g.p0[y * LV_SIZE + x] = g.elevatorWall[y * LV_SIZE + x] ? (g.rng.Chance(25) ? 23 : 20) : WallLookAt(g, x, y);
}

// The guard of a first level's first fight: in the room beyond the start room's door at
// (doorX, doorY), three steps in from it (or as far in as the room allows) and looking away from
// it, on every difficulty. False when that room has no place for him.
bool FirstGuard(Gen &g, int doorX, int doorY)
{
    if (doorX < 0)
        return false;
    static const int STEP[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};   // east, north, west, south
    for (int facing = 0; facing < 4; facing++) {
        int x = doorX + STEP[facing][0], y = doorY + STEP[facing][1];
        int room = g.leafOf[y * LV_SIZE + x];
        if (room < 0 || room == g.start || g.leaves[room].kind != LEAF_ROOM)
            continue;
        for (int steps = 3; steps >= 2; steps--) {
            int gx = doorX + STEP[facing][0] * steps, gy = doorY + STEP[facing][1] * steps;
            if (Free(g, room, gx, gy)) {
                g.p1[gy * LV_SIZE + gx] = EnemyCode(ENEMY_GUARD, false, facing, 0);
                g.enemyCount++;
                return true;
            }
        }
        return false;
    }
    return false;
}

// The player start in the middle of the start room, facing a way out of it: its first door in the
// wall around it, whose tile goes to doorX, doorY (-1 when the room has none).
void PlaceStart(Gen &g, int &doorX, int &doorY)
{
    const Rect &r = g.leaves[g.start].r;
    int x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
    int facing = r.W() >= r.H() ? 0 : 3;
    for (int wy = r.y0 - 1; wy <= r.y1 + 1 && doorX < 0; wy++)
        for (int wx = r.x0 - 1; wx <= r.x1 + 1 && doorX < 0; wx++)
            if (!r.Has(wx, wy) && IsDoorCode(Tile(g, 0, wx, wy))) {
                int dx = wx - x, dy = wy - y;
                facing = std::abs(dx) >= std::abs(dy) ? (dx > 0 ? 0 : 2) : (dy > 0 ? 3 : 1);
                doorX = wx;
                doorY = wy;
            }
    static const int START_CODE[4] = {CODE_START_FIRST + 1, CODE_START_FIRST, CODE_START_FIRST + 3, CODE_START_FIRST + 2};
    SetTile(g, 1, x, y, START_CODE[facing]);
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (r.Has(x + dx, y + dy))
                Reserve(g, x + dx, y + dy);
}

// The boss in the middle of the arena with the room around him kept clear, his guards in the
// arena's corners from the middle difficulty on, and the victory tile at the end of its corridor.
void PlaceBoss(Gen &g)
{
    if (g.arena >= 0) {
        const Rect &r = g.leaves[g.arena].r;
        int bx = (r.x0 + r.x1) / 2, by = (r.y0 + r.y1) / 2;
        SetTile(g, 1, bx, by, LV_EpisodeBoss(g.episode));
        for (int dy = -2; dy <= 2; dy++)
            for (int dx = -2; dx <= 2; dx++)
                Reserve(g, bx + dx, by + dy);
        for (int c = 0; c < 4; c++) {
            int x = c & 1 ? r.x1 - 1 : r.x0 + 1, y = c & 2 ? r.y1 - 1 : r.y0 + 1;
            if (Tile(g, 1, x, y) == 0 && !Reserved(g, x, y))
                SetTile(g, 1, x, y, EnemyCode(g.episode >= 3 ? ENEMY_ELITE : ENEMY_GUARD, false, FacingToward(r, x, y), c < 2 ? 1 : 2));
        }
    }
    if (g.victory >= 0) {
        const Rect &r = g.leaves[g.victory].r;
        int x = r.x0 + 1, y = r.y1 - 1;
        SetTile(g, 1, x, y, CODE_VICTORY);
        for (int ty = y - 6; ty <= y + 1; ty++)
            Reserve(g, x, ty);
    }
}

// The start room and the rooms beside it, whole rooms, since a neighbour may be one part of a
// room of several.
std::vector<bool> RoomsBesideTheStart(const Gen &g)
{
    std::vector<int> areas{g.leaves[g.start].area};
    for (const Edge &e : g.edges)
        if (e.a == g.start || e.b == g.start)
            areas.push_back(g.leaves[e.a == g.start ? e.b : e.a].area);
    std::vector<bool> beside(g.leaves.size(), false);
    for (size_t i = 0; i < g.leaves.size(); i++)
        beside[i] = std::find(areas.begin(), areas.end(), g.leaves[i].area) != areas.end();
    return beside;
}

// The machine gun early in the episode, a few rooms in.
void PlaceMachineGun(Gen &g)
{
    if (g.level > 2 || g.role != ROLE_ORDINARY)
        return;
    int pick = -1;
    for (int i = 0; i < int(g.leaves.size()); i++)
        if (g.leaves[i].kind == LEAF_ROOM && i != g.start && g.leaves[i].zone == 0 &&
            (pick < 0 || std::abs(g.leaves[i].depth - 3) < std::abs(g.leaves[pick].depth - 3)))
            pick = i;
    if (pick >= 0)
        PutObject(g, pick, StaticCode(STATIC_MACHINEGUN));
}

// Items in every room, and in the rooms that are not quiet the easiest difficulty's enemies, as
// many as the level's density gives its floorTiles spread by room size, with more for the harder
// difficulties.
void AddItemsAndEnemies(Gen &g, const std::vector<bool> &quiet, int floorTiles)
{
    int total0 = floorTiles * g.p.density10000 / 100;   // hundredths of an enemy
    for (int i = 0; i < int(g.leaves.size()); i++) {
        const Leaf &l = g.leaves[i];
        if (!Active(g, i))
            continue;
        AddItems(g, i);
        if (l.kind != LEAF_ROOM && l.kind != LEAF_ARENA)
            continue;
        int size = l.r.W() * l.r.H();
        int share = total0 * size / std::max(1, floorTiles);
        if (i == g.start || quiet[i])
            continue;
        AddEnemies(g, i, Share(g, share), 0);
        AddEnemies(g, i, Share(g, share * 55 / 100), 1);
        AddEnemies(g, i, Share(g, share * 55 / 100), 2);
    }
}

// Each harder difficulty brings at least a few more enemies of its own, into the fight rooms.
void AddDifficultyEnemies(Gen &g, const std::vector<int> &fightRooms)
{
    for (int tier = 1; tier <= 2; tier++) {
        int have = 0, base = 0;
        for (int i = 0; i < LV_TILES; i++) {
            ActorCode a = ActorCodeOf(g.p1[i]);
            if (a.cls == ACTOR_STANDING || a.cls == ACTOR_PATROL) {
                have += a.minDifficulty == tier + 1;
                base += a.minDifficulty == 0;
            }
        }
        for (int want = std::max(3, base / 3); have < want && g.enemyCount < g.enemyLimit; have++)
            AddEnemies(g, fightRooms[g.rng.Range(0, int(fightRooms.size()) - 1)], 1, tier);
    }
}

// Enough ammunition and food for the normal difficulty's enemies, spread over the fight rooms.
void SupplyFightRooms(Gen &g, const std::vector<int> &fightRooms)
{
    int enemies = 0, clips = 0, food = 0;
    for (int i = 0; i < LV_TILES; i++) {
        ActorCode a = ActorCodeOf(g.p1[i]);
        enemies += (a.cls == ACTOR_STANDING || a.cls == ACTOR_PATROL) && a.minDifficulty <= 2;
        clips += g.p1[i] == StaticCode(STATIC_CLIP);
        food += g.p1[i] == StaticCode(STATIC_MEDKIT) || g.p1[i] == StaticCode(STATIC_MEAL);
    }
    for (int tries = 0; clips < enemies / 3 && tries < 100; tries++)
        clips += PutObject(g, fightRooms[g.rng.Range(0, int(fightRooms.size()) - 1)], StaticCode(STATIC_CLIP));
    for (int tries = 0; food < enemies / 5 && tries < 100; tries++)
        food += PutObject(g, fightRooms[g.rng.Range(0, int(fightRooms.size()) - 1)],
                          StaticCode(g.rng.Chance(40) ? STATIC_MEDKIT : STATIC_MEAL));
}

// The secret levels' own dwellers: ghosts in the crypts, a decoy elsewhere.
void AddSecretDwellers(Gen &g)
{
    std::vector<int> rooms;
    for (int i = 0; i < int(g.leaves.size()); i++)
        if (g.leaves[i].kind == LEAF_ROOM && i != g.start && g.leaves[i].zone == 0)
            rooms.push_back(i);
    if (rooms.empty())
        return;
    int room = rooms[g.rng.Range(0, int(rooms.size()) - 1)];
    if (g.episode % 3 == 1)
        for (int k = 0; k < 4; k++)
            PutObject(g, room, 224 + k);
    else
        PutObject(g, room, BOSS_DECOY);
}

}  // namespace

bool PopulateLevel(Gen &g)
{
    int doorX = -1, doorY = -1;
    PlaceStart(g, doorX, doorY);
    PlaceBoss(g);

    // On a first level the start room and the rooms beside it are quiet but for one guard
    // behind the door the player faces, standing a few steps in with his back to it: the first
    // fight is one the player opens.
    std::vector<bool> quiet(g.leaves.size(), false);
    if (FirstLevel(g.level)) {
        quiet = RoomsBesideTheStart(g);
        if (!FirstGuard(g, doorX, doorY))
            return false;
    }

    // Keys, then what stands in and lies about the rooms.
    for (size_t k = 0; k < g.keyRooms.size(); k++)
        if (!PutObject(g, g.keyRooms[k], StaticCode(g.lockKinds[k] == LOCK_KEY1 ? STATIC_KEY1 : STATIC_KEY2)))
            return false;
    // The floor before the furniture takes any of it.
    const int floorTiles = FloorTiles(g);
    bool rockets = LV_EpisodeBoss(g.episode) == BOSS_ROCKET || LV_EpisodeBoss(g.episode) == BOSS_ROCKET2;
    g.enemyLimit = g.role == ROLE_BOSS && rockets ? 90 : 135;
    for (int i = 0; i < int(g.leaves.size()); i++) {
        const Leaf &l = g.leaves[i];
        if (l.kind != LEAF_ROOM && l.kind != LEAF_ARENA)
            continue;
        if (!quiet[i] && i != g.start && g.rng.Chance(g.p.patrolPercent))
            AddPatrol(g, i);
    }
    for (int i = 0; i < int(g.leaves.size()); i++)
        if (Active(g, i))
            Furnish(g, i);
    PlaceMachineGun(g);
    AddItemsAndEnemies(g, quiet, floorTiles);
    std::vector<int> fightRooms;
    for (int i = 0; i < int(g.leaves.size()); i++)
        if ((g.leaves[i].kind == LEAF_ROOM || g.leaves[i].kind == LEAF_ARENA) && i != g.start && !quiet[i])
            fightRooms.push_back(i);
    if (fightRooms.empty())
        return false;
    AddDifficultyEnemies(g, fightRooms);
    SupplyFightRooms(g, fightRooms);
    if (g.role == ROLE_SECRET)
        AddSecretDwellers(g);
    if (g.rng.Chance(40)) {
        int i = g.rng.Range(0, int(g.leaves.size()) - 1);
        if (g.leaves[i].kind == LEAF_ROOM && i != g.start)
            PutObject(g, i, CODE_DEAD_GUARD);
    }

    DressWalls(g);
    return true;
}

}  // namespace lvgen
