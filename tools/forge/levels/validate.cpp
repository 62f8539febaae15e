// The level validator (rules in validate.h).
#include "levels/validate.h"

#include <cstdarg>
#include <cstdio>

#include "levels/reach.h"
#include "wall_themes.h"

namespace {

// After the secret level the game goes on at this level index (0-based) of each episode, so the
// secret exit sits one level earlier.
constexpr int SECRET_RETURN_INDEX[LV_EPISODES] = {1, 1, 7, 3, 5, 3};
// Indexed by episode less one. The entries are plane 1 map codes: CheckBoss compares them directly
// with the codes it finds there, and Goals marks their tiles.
constexpr int EPISODE_BOSS[LV_EPISODES] = {BOSS_GUN, BOSS_DART, BOSS_ARMOUR, BOSS_GUN2, BOSS_ROCKET, BOSS_ROCKET2};

// Indexed by the value of LvRule, so the order must follow the enum. A rule added there without a
// name here leaves a null pointer, which LV_FormatProblem would then append to a string.
constexpr const char *RULE_NAMES[RULE_COUNT] = {
    "header", "codes", "border", "start", "door", "area", "reach", "key", "elevator", "secret exit",
    "boss", "pushwall", "patrol", "placement", "limits", "set-up",
};

// Counts above these limits are reported under RULE_LIMITS; a count equal to the limit still
// passes.
constexpr int MAX_STATICS = 399;
constexpr int MAX_DOORS = 64;
constexpr int MAX_ACTORS = 149;          // 150 records, one of them the player
constexpr int MAX_ACTORS_ROCKETS = 110;  // rockets leave a trail of smoke actors
// Rows are episode less one, columns level less one, for the first eight levels only;
// LV_ParSeconds answers 0 for the others. Episode 1, level 4 gives 210 seconds, which CheckHeader
// prints as 3:30.
constexpr int PAR_SECONDS[LV_EPISODES][8] = {
    {90, 120, 120, 210, 180, 180, 150, 150}, {90, 210, 180, 120, 240, 360, 60, 180},
    {90, 90, 150, 150, 210, 150, 120, 360},  {120, 120, 90, 60, 270, 210, 120, 270},
    {150, 90, 150, 150, 240, 180, 270, 210}, {390, 240, 270, 360, 300, 330, 330, 510},
};

// The state the rule functions share: the level under test and the growing list of problems. It
// keeps a reference, so the level must outlive it. Problems stay in the order the checks run, not
// sorted by tile.
struct Checker {
    const LvLevel &lv;
    std::vector<LvProblem> problems;

    // Planes are stored row by row, so tile (3, 2) is entry 2 * 64 + 3 = 131. Neither reader tests
    // its range: call In first, or go through Floor, when a coordinate may lie off the map.
    int C0(int x, int y) const { return lv.plane[0][y * LV_SIZE + x]; }
    int C1(int x, int y) const { return lv.plane[1][y * LV_SIZE + x]; }
    static bool In(int x, int y) { return x >= 0 && y >= 0 && x < LV_SIZE && y < LV_SIZE; }
    // In is tested before the plane is read, so callers may pass neighbours of edge tiles; a tile
    // off the map simply counts as not floor.
    bool Floor(int x, int y) const { return In(x, y) && IsFloorCode(C0(x, y)); }
    bool FloorOrAmbush(int x, int y) const { return In(x, y) && (IsFloorCode(C0(x, y)) || C0(x, y) == CODE_AMBUSH); }
    bool Blocking(int x, int y) const
    {
        // The static test has to come first, because StaticKindOf is given an offset from the
        // first static code. Coordinates are not checked here; OpenFloor and PatrolCanEnter
        // establish them beforehand.
        return IsStaticCode(C1(x, y)) && StaticKindOf(C1(x, y) - CODE_STATIC_FIRST) == STATIC_KIND_BLOCKING;
    }

    // The hidden object pointer counts as argument 1, which makes fmt the fifth for the format
    // check. Pass -1, -1 for a problem of the whole level. Text beyond 299 characters is cut off.
    void Add(LvRule rule, int x, int y, const char *fmt, ...) __attribute__((format(printf, 5, 6)))
    {
        char buf[300];
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        problems.push_back({rule, x, y, buf});
    }
};

bool IsStartCode(int c) { return c >= CODE_START_FIRST && c < CODE_START_FIRST + 4; }
// The offset from the first turn code, 0 to 7, is itself the heading CheckPatrols walks on; offset
// 2 is north.
bool IsTurnCode(int c) { return c >= CODE_TURN_FIRST && c < CODE_TURN_FIRST + 8; }

void CheckHeader(Checker &k)
{
    const LvLevel &lv = k.lv;
    // The return matters: LV_ParSeconds below indexes its table by these numbers without a range
    // check of its own.
    if (lv.episode < 1 || lv.episode > LV_EPISODES || lv.level < 1 || lv.level > LV_PER_EPISODE) {
        k.Add(RULE_HEADER, -1, -1, "episode %d level %d is outside 1..6 and 1..10", lv.episode, lv.level);
        return;
    }
    if (lv.name[0] == 0)
        k.Add(RULE_HEADER, -1, -1, "the level has no name");
    // For levels 9 and 10 this is 0, so those levels must carry a par time of zero to pass.
    int par = LV_ParSeconds(lv.episode, lv.level);
    if (lv.parSeconds != par)
        k.Add(RULE_HEADER, -1, -1, "par time %d:%02d differs from the game's %d:%02d for this level",
              lv.parSeconds / 60, lv.parSeconds % 60, par / 60, par % 60);
}

void CheckCodes(Checker &k)
{
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            // Each plane is judged on its own here, so one tile can yield two problems. Whether
            // the two codes fit together is left to the later rules.
            int c0 = k.C0(x, y), c1 = k.C1(x, y);
            bool good0 = (IsWallCode(c0) && c0 != WALL_SWITCH_THROWN) || c0 == CODE_AMBUSH || IsFloorCode(c0) ||
                         (IsDoorCode(c0) && DoorLockOf(c0) != LOCK_KEY3 && DoorLockOf(c0) != LOCK_KEY4);
            if (!good0) {
                // A door code can only get this far with lock 3 or 4, since good0 accepts the
                // other locks; that is why the second text needs no further test.
                const char *why = c0 == 0 ? "code 0 is open floor without an area"
                                : IsDoorCode(c0) ? "locks 3 and 4 need keys no item provides"
                                : c0 == WALL_SWITCH_THROWN ? "the thrown switch is made by the game, not placed"
                                : "this wall or floor code is not one the game draws or handles";
                k.Add(RULE_CODES, x, y, "plane 0 code %d: %s", c0, why);
            }
            // The class is looked up for every code, and ACTOR_NONE marks those that are no actor.
            // The standing dog is singled out because it has an actor class but is still refused.
            ActorClass cls = ActorCodeOf(c1).cls;
            bool good1 = c1 == 0 || IsStartCode(c1) || IsStaticCode(c1) || IsTurnCode(c1) || c1 == CODE_PUSHWALL ||
                         c1 == CODE_VICTORY || (cls != ACTOR_NONE && cls != ACTOR_STANDING_DOG);
            if (!good1)
                k.Add(RULE_CODES, x, y, "plane 1 code %d: %s", c1,
                      cls == ACTOR_STANDING_DOG ? "dogs have no standing state" : "the game ignores this code");
        }
}

void CheckBorder(Checker &k)
{
    // Walks the ring clockwise in four runs of 63 tiles, each stopping short of the next corner,
    // so the 252 tiles are visited once each. For example, i = 63 gives side 1, t = 0, the corner
    // (63, 0), and i = 189 gives (0, 63).
    for (int i = 0; i < 4 * (LV_SIZE - 1); i++) {
        int side = i / (LV_SIZE - 1), t = i % (LV_SIZE - 1);
        int x = side == 0 ? t : side == 1 ? LV_SIZE - 1 : side == 2 ? LV_SIZE - 1 - t : 0;
        int y = side == 0 ? 0 : side == 1 ? t : side == 2 ? LV_SIZE - 1 : LV_SIZE - 1 - t;
        int c0 = k.C0(x, y);
        // A tile gets one problem at most: what lies in plane 1 is looked at only when the wall
        // itself is good.
        if (!IsWallCode(c0) || c0 == WALL_SWITCH)
            k.Add(RULE_BORDER, x, y, "the outer ring must be solid wall, not %s", LV_DescribeCode(0, c0).c_str());
        else if (k.C1(x, y) != 0)
            k.Add(RULE_BORDER, x, y, "%s on the outer ring", LV_DescribeCode(1, k.C1(x, y)).c_str());
    }
}

// The tile a patroller placed at (x, y) claims at once.
void PatrolFirstTile(int x, int y, int facing, int *nx, int *ny)
{
    *nx = x + LV_DX[facing];
    *ny = y + LV_DY[facing];
}

// Leaves the first start in row order in startX and startY, or -1 in both when there is none.
// LV_Validate relies on that -1 to skip the path search.
void CheckStart(Checker &k, int *startX, int *startY)
{
    int count = 0;
    *startX = *startY = -1;
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++)
            if (IsStartCode(k.C1(x, y))) {
                if (count++ == 0) {
                    *startX = x;
                    *startY = y;
                } else {
                    k.Add(RULE_START, x, y, "a second player start");
                }
            }
    // Without a start the tests below would have no tile to judge, and the message would read the
    // plane at (-1, -1).
    if (count == 0) {
        k.Add(RULE_START, -1, -1, "the level has no player start");
        return;
    }
    if (!k.Floor(*startX, *startY))
        k.Add(RULE_START, *startX, *startY, "the player start must be on a floor area, not %s",
              LV_DescribeCode(0, k.C0(*startX, *startY)).c_str());
    // This needs a second pass, because a patroller may come before the start in row order and the
    // start must be known first.
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            ActorCode a = ActorCodeOf(k.C1(x, y));
            int nx, ny;
            PatrolFirstTile(x, y, a.facing, &nx, &ny);
            if (a.cls == ACTOR_PATROL && nx == *startX && ny == *startY)
                k.Add(RULE_START, x, y, "this patroller steps onto the player start at once");
        }
}

void CheckDoors(Checker &k, int *doorCount)
{
    *doorCount = 0;
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            int c0 = k.C0(x, y);
            if (!IsDoorCode(c0))
                continue;
            ++*doorCount;
            // Leaving here also keeps the reads below on the map, since they go one tile out in
            // each direction without a range check.
            if (x == 0 || y == 0 || x == LV_SIZE - 1 || y == LV_SIZE - 1)
                continue;   // the border rule reports it
            bool vertical = DoorIsVertical(c0);
            // (fx, fy) is a step along the leaf, and the swapped pair (fy, fx) is a step through
            // the doorway. A north-south door at (10, 5) has its frame at (10, 4) and (10, 6) and
            // its passage at (9, 5) and (11, 5).
            int fx = vertical ? 0 : 1, fy = vertical ? 1 : 0;
            const char *leaf = vertical ? "north-south" : "east-west";
            for (int s = -1; s <= 1; s += 2) {
                int jx = x + s * fx, jy = y + s * fy;   // frame tile
                int c = k.C0(jx, jy);
                if (!IsWallCode(c))
                    k.Add(RULE_DOOR, x, y, "a door whose leaf runs %s needs walls at both ends of the leaf; (%d, %d) is %s",
                          leaf, jx, jy, LV_DescribeCode(0, c).c_str());
                else if (c == WALL_SWITCH || k.C1(jx, jy) == CODE_PUSHWALL)
                    k.Add(RULE_DOOR, x, y, "the door frame (%d, %d) is a %s; the frame mark would spoil it", jx, jy,
                          c == WALL_SWITCH ? "elevator switch" : "pushwall");
                int px = x + s * fy, py = y + s * fx;   // passage tile
                // Floor is stricter than FloorOrAmbush, so an ambush tile right beside a door is
                // reported too.
                if (!k.Floor(px, py))
                    k.Add(RULE_DOOR, x, y, "the door's passage tile (%d, %d) must be a floor area, not %s", px, py,
                          LV_DescribeCode(0, k.C0(px, py)).c_str());
            }
            int c1 = k.C1(x, y);
            // Turn markers are allowed because patrol routes may run through doors, and
            // CheckPatrols reads markers on door tiles as on any others.
            if (c1 != 0 && !IsTurnCode(c1))
                k.Add(RULE_DOOR, x, y, "%s in a doorway", LV_DescribeCode(1, c1).c_str());
        }
    if (*doorCount > MAX_DOORS)
        k.Add(RULE_LIMITS, -1, -1, "%d doors; the game holds %d", *doorCount, MAX_DOORS);
}

// Floor regions: tiles joined without crossing a door. Ambush tiles belong to the region of
// their floor neighbours. Returns each tile's region (-1 for non-floor) and one tile per region.
void FloorRegions(const Checker &k, std::vector<int> &region, std::vector<int> &firstTile)
{
    // A flood fill with its own stack instead of recursion. Region numbers are indices into
    // firstTile, whose entries are the first tile of each region in row order. Walls divide
    // regions as doors do, so a room behind a pushwall is a region of its own.
    region.assign(LV_TILES, -1);
    firstTile.clear();
    for (int i = 0; i < LV_TILES; i++) {
        if (region[i] >= 0 || !k.FloorOrAmbush(i % LV_SIZE, i / LV_SIZE))
            continue;
        int r = int(firstTile.size());
        firstTile.push_back(i);
        std::vector<int> stack = {i};
        // Tiles are marked when pushed, not when popped; otherwise a tile could be pushed again by
        // several neighbours before its turn came.
        region[i] = r;
        while (!stack.empty()) {
            int t = stack.back();
            stack.pop_back();
            for (int d = 0; d < 4; d++) {
                int nx = t % LV_SIZE + LV_DX[d], ny = t / LV_SIZE + LV_DY[d];
                // nx and ny may be off the map. FloorOrAmbush rejects such tiles before region is
                // indexed, so the order of the two tests must stay.
                if (k.FloorOrAmbush(nx, ny) && region[ny * LV_SIZE + nx] < 0) {
                    region[ny * LV_SIZE + nx] = r;
                    stack.push_back(ny * LV_SIZE + nx);
                }
            }
        }
    }
}

void CheckAreas(Checker &k, const std::vector<int> &region)
{
    // For each area, the region where it was first met, or -1 while unused. A later tile of the
    // same area in another region shows that the area is split; reported then limits this to one
    // problem per area.
    std::vector<int> areaRegion(LV_AREAS, -1);
    std::vector<bool> reported(LV_AREAS, false);
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            int c = k.C0(x, y);
            if (c == CODE_AMBUSH) {
                bool neighbour = false;
                for (int d = 0; d < 4; d++)
                    neighbour |= k.Floor(x + LV_DX[d], y + LV_DY[d]);
                if (!neighbour)
                    k.Add(RULE_AREA, x, y, "an ambush tile needs a floor-area neighbour to take its area from");
                // An ambush tile has no area number of its own, so it takes no part in the
                // comparisons below.
                continue;
            }
            if (!IsFloorCode(c))
                continue;
            for (int d = 0; d < 2; d++) {   // east and north neighbours: each pair once
                int nx = x + LV_DX[d], ny = y + LV_DY[d];
                if (k.Floor(nx, ny) && k.C0(nx, ny) != c)
                    k.Add(RULE_AREA, x, y, "areas %d and %d meet at (%d, %d) without a door between them",
                          c - CODE_FLOOR_FIRST, k.C0(nx, ny) - CODE_FLOOR_FIRST, nx, ny);
            }
            int area = c - CODE_FLOOR_FIRST, r = region[y * LV_SIZE + x];
            if (areaRegion[area] < 0)
                areaRegion[area] = r;
            else if (areaRegion[area] != r && !reported[area]) {
                reported[area] = true;
                k.Add(RULE_AREA, x, y, "area %d is used by two separate parts of the level", area);
            }
        }
}

void CheckReach(Checker &k, const LvReach &reach, const std::vector<int> &region, const std::vector<int> &firstTile)
{
    if (reach.gaveUp)
        k.Add(RULE_REACH, -1, -1, "more than %d pushwall arrangements; the path search gave up", LV_REACH_MAX_WORLDS);
    // Works in two steps: a region with no reached tile is reported once as a whole, and only then
    // are single objects checked, in regions that were reached at least in part. That way a closed
    // room does not also list each item in it.
    std::vector<bool> regionReached(firstTile.size(), false);
    for (int i = 0; i < LV_TILES; i++)
        if (reach.reached[i] && region[i] >= 0)
            regionReached[region[i]] = true;
    for (size_t r = 0; r < firstTile.size(); r++)
        if (!regionReached[r]) {
            int x = firstTile[r] % LV_SIZE, y = firstTile[r] / LV_SIZE;
            k.Add(RULE_REACH, x, y, "the floor here (%s) cannot be reached from the start", LV_DescribeCode(0, k.C0(x, y)).c_str());
        }
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            int c1 = k.C1(x, y);
            // The region test must come first, since -1 cannot index regionReached. What passes is
            // a tile not reached itself although its region was.
            if (region[y * LV_SIZE + x] < 0 || !regionReached[region[y * LV_SIZE + x]] || reach.reached[y * LV_SIZE + x])
                continue;
            // The comparison relies on the order of the static kinds: STATIC_KIND_ITEM and
            // whatever follows it count as things the player should be able to get to.
            bool item = IsStaticCode(c1) && StaticKindOf(c1 - CODE_STATIC_FIRST) >= STATIC_KIND_ITEM;
            if (item || ActorCodeOf(c1).cls == ACTOR_BOSS || c1 == CODE_VICTORY)
                k.Add(RULE_REACH, x, y, "%s cannot be reached", LV_DescribeCode(1, c1).c_str());
        }
}

void CheckKeys(Checker &k, const LvReach &reach)
{
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            int c0 = k.C0(x, y);
            if (!IsDoorCode(c0))
                continue;
            DoorLock lock = DoorLockOf(c0);
            if (lock != LOCK_KEY1 && lock != LOCK_KEY2)
                continue;
            // Bit lock - 1 of keys tells whether the search ever got that key, so lock 2 tests bit
            // 1. If it never did, the door is reported and its sides need no look.
            if (!(reach.keys >> (lock - 1) & 1)) {
                k.Add(RULE_KEY, x, y, "this door needs key %d, which no path from the start reaches before it", int(lock));
                continue;
            }
            // The key can be had, yet the door may still be shut to the search. That is reported
            // only if a tile beside the door was reached; when none was, the door itself is not
            // what stops the path.
            bool nearSide = false;
            for (int d = 0; d < 4; d++) {
                int nx = x + LV_DX[d], ny = y + LV_DY[d];
                nearSide |= Checker::In(nx, ny) && reach.reached[ny * LV_SIZE + nx];
            }
            if (nearSide && !reach.reached[y * LV_SIZE + x])
                k.Add(RULE_KEY, x, y, "this door needs key %d, which no path from the start reaches before it", int(lock));
        }
}

// Whether the region of floor tile t touches an elevator door.
bool RegionHasElevatorDoor(const Checker &k, const std::vector<int> &region, int t)
{
    // The loops leave out the border so that both passage tiles lie on the map. Tile t must be
    // floor: its region is then 0 or more and cannot match the -1 of a wall beside the door.
    for (int y = 1; y < LV_SIZE - 1; y++)
        for (int x = 1; x < LV_SIZE - 1; x++) {
            int c0 = k.C0(x, y);
            if (!IsDoorCode(c0) || DoorLockOf(c0) != LOCK_ELEVATOR)
                continue;
            bool vertical = DoorIsVertical(c0);
            for (int s = -1; s <= 1; s += 2) {
                int px = x + (vertical ? s : 0), py = y + (vertical ? 0 : s);
                if (region[py * LV_SIZE + px] == region[t])
                    return true;
            }
        }
    return false;
}

void CheckElevators(Checker &k, const LvReach &reach, const std::vector<int> &region)
{
    LvRole role = LV_RoleOf(k.lv.level);
    // True on a single level per episode, the one whose switch must also offer the secret exit.
    bool wantSecret = role == ROLE_ORDINARY && k.lv.level == LV_SecretExitLevel(k.lv.episode);
    bool exitFound = false, secretFound = false, any107 = false;
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            // This comes before the switch test on purpose: the floor code is noted wherever it
            // lies on the map, not just beside a switch.
            any107 |= k.C0(x, y) == CODE_FLOOR_FIRST;
            if (k.C0(x, y) != WALL_SWITCH)
                continue;
            if (role == ROLE_BOSS) {
                k.Add(RULE_ELEVATOR, x, y, "the boss level ends with the boss, not by elevator");
                continue;
            }
            bool standing = false;
            // The two sides are judged separately, so one switch can serve as the ordinary exit
            // from one side and as the secret exit from the other.
            for (int s = -1; s <= 1; s += 2) {   // the switch works only from the west or east
                int sx = x + s;
                if (!Checker::In(sx, y) || !k.Floor(sx, y))
                    continue;
                standing = true;
                int t = y * LV_SIZE + sx;
                if (!RegionHasElevatorDoor(k, region, t))
                    k.Add(RULE_ELEVATOR, x, y, "the switch's room at (%d, %d) has no elevator door", sx, y);
                // An unreached side still counts as a standing place and must still have its
                // elevator door, but it provides no exit.
                if (!reach.reached[t])
                    continue;
                // Only ordinary levels treat the first floor code as the secret exit; on the
                // secret level a switch used from it is a normal exit.
                if (k.C0(sx, y) == CODE_FLOOR_FIRST && role == ROLE_ORDINARY)
                    secretFound = true;
                else
                    exitFound = true;
            }
            if (!standing)
                k.Add(RULE_ELEVATOR, x, y, "the switch needs a floor tile west or east of it to be used from");
        }
    if (role != ROLE_BOSS && !exitFound)
        k.Add(RULE_ELEVATOR, -1, -1, "no elevator switch (code %d) can be reached and used from an ordinary floor tile", WALL_SWITCH);
    if (wantSecret && !secretFound)
        k.Add(RULE_SECRET, -1, -1, "this level leads to the secret level: it needs a reachable switch used from floor code %d",
              CODE_FLOOR_FIRST);
    // wantSecret is also false on boss and secret levels, so the code is refused there as well.
    if (!wantSecret && any107)
        k.Add(RULE_SECRET, -1, -1, "floor code %d (the secret exit's floor) belongs only on level %d of this episode",
              CODE_FLOOR_FIRST, LV_SecretExitLevel(k.lv.episode));
}

bool OpenFloor(const Checker &k, int x, int y)
{
    // Floor has to be asked first, as it also checks the range that Blocking takes for granted.
    return k.Floor(x, y) && !k.Blocking(x, y);
}

void CheckBoss(Checker &k, const LvReach &reach)
{
    LvRole role = LV_RoleOf(k.lv.level);
    int want = LV_EpisodeBoss(k.lv.episode);
    int bosses = 0, victories = 0, keyDoors = 0;
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            int c0 = k.C0(x, y), c1 = k.C1(x, y);
            keyDoors += IsDoorCode(c0) && DoorLockOf(c0) == LOCK_KEY1;
            if (c1 == CODE_VICTORY) {
                victories++;
                // The tile has been counted already, so on the level of a boss that drops no key
                // it gives this problem and the level-wide one at the end.
                if (role != ROLE_BOSS || !BossDropsKey(want)) {
                    k.Add(RULE_BOSS, x, y, "the victory tile ends the game; only a twin-gun boss level uses it");
                    continue;
                }
                // The victory figure appears south of the tile and runs north six tiles.
                for (int ty = y - 6; ty <= y + 1; ty++)
                    if (!Checker::In(x, ty) || !OpenFloor(k, x, ty)) {
                        // The run covers eight tiles, from six north of the tile to one south: for
                        // a victory tile at y = 20, rows 14 to 21. Only the first obstacle is
                        // named.
                        k.Add(RULE_BOSS, x, y, "the victory run needs open floor from (%d, %d) to (%d, %d); (%d, %d) is not",
                              x, y - 6, x, y + 1, x, ty);
                        break;
                    }
            }
            // BOSS_DECOY is passed over here, so it may stand on any level and does not count
            // towards the one boss required.
            if (ActorCodeOf(c1).cls != ACTOR_BOSS || c1 == BOSS_DECOY)
                continue;
            if (role != ROLE_BOSS) {
                k.Add(RULE_BOSS, x, y, "%s belongs on the episode's boss level only", LV_DescribeCode(1, c1).c_str());
                continue;
            }
            if (c1 != want) {
                // The + 6 skips the first six characters of the description, so it depends on
                // LV_DescribeCode opening with a prefix of that length. The pointers stay valid
                // because the temporary strings live until the call to Add has ended.
                k.Add(RULE_BOSS, x, y, "this episode's boss is the %s, not the %s", LV_DescribeCode(1, want).c_str() + 6,
                      LV_DescribeCode(1, c1).c_str() + 6);
                continue;
            }
            bosses++;
            if (LV_BossReplays(c1))
                for (int dy = -2; dy <= 2; dy++)
                    for (int dx = -2; dx <= 2; dx++)
                        if (!OpenFloor(k, x + dx, y + dy)) {
                            k.Add(RULE_BOSS, x, y, "the death replay needs open floor two tiles around the boss; (%d, %d) is not",
                                  x + dx, y + dy);
                            // Ends both loops after the first obstacle, since 3 is past the limit
                            // of each; a plain break would leave only the inner one and report
                            // again for the next row.
                            dx = dy = 3;
                        }
        }
    if (role != ROLE_BOSS)
        return;
    if (bosses != 1)
        k.Add(RULE_BOSS, -1, -1, "the boss level needs exactly one %s, it has %d", LV_DescribeCode(1, want).c_str(), bosses);
    // A boss that drops a key does not end the level itself, so there must be a key-1 door and a
    // victory tile that the search reached. For other bosses any victory tile is an error.
    if (BossDropsKey(want)) {
        if (keyDoors == 0)
            k.Add(RULE_BOSS, -1, -1, "the boss drops key 1: the level needs a key-1 door leading to the victory tile");
        bool victoryReached = false;
        for (int i = 0; i < LV_TILES; i++)
            victoryReached |= k.lv.plane[1][i] == CODE_VICTORY && reach.reached[i];
        if (!victoryReached)
            k.Add(RULE_BOSS, -1, -1, "no victory tile (code %d) can be reached", CODE_VICTORY);
    } else if (victories) {
        k.Add(RULE_BOSS, -1, -1, "this boss ends the level by itself; the level needs no victory tile");
    }
}

void CheckPushwalls(Checker &k, const LvReach &reach)
{
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            if (k.C1(x, y) != CODE_PUSHWALL)
                continue;
            int c0 = k.C0(x, y);
            // Refusing border tiles here also lets the loop below read the tile next to the wall
            // without a range check.
            if (!IsWallCode(c0) || c0 == WALL_SWITCH || x == 0 || y == 0 || x == LV_SIZE - 1 || y == LV_SIZE - 1) {
                k.Add(RULE_PUSHWALL, x, y, "a pushwall must be an inner wall block, not %s", LV_DescribeCode(0, c0).c_str());
                continue;
            }
            if (!reach.pushed[y * LV_SIZE + x]) {
                k.Add(RULE_PUSHWALL, x, y, "no reachable side can push this wall: the tile beyond it must be free floor");
                continue;
            }
            // d is the direction of the push, so the player stands on the opposite side. Pushed
            // east, a wall at (10, 10) is pushed from (9, 10), moves over (11, 10) and comes to
            // (12, 10), which must not be a door. That last tile can lie off the map, hence the In
            // test.
            for (int d = 0; d < 4; d++) {
                int fx = x - LV_DX[d], fy = y - LV_DY[d];
                int bx = x + 2 * LV_DX[d], by = y + 2 * LV_DY[d];
                if (reach.reached[fy * LV_SIZE + fx] && LV_PushTargetFree(k.lv, x + LV_DX[d], y + LV_DY[d]) &&
                    Checker::In(bx, by) && IsDoorCode(k.C0(bx, by)))
                    k.Add(RULE_PUSHWALL, x, y, "pushed from (%d, %d) the wall would slide into the doorway (%d, %d)", fx, fy, bx, by);
            }
        }
}

// What a patroller's step test meets on tile (x, y): true when it may enter.
bool PatrolCanEnter(const Checker &k, int x, int y, bool dog, bool diagonalTest)
{
    if (!Checker::In(x, y))
        return false;
    int c0 = k.C0(x, y), c1 = k.C1(x, y);
    // Doors let a patroller through only on a straight step and never a dog, so this must be
    // settled before the floor test, which would refuse any door.
    if (IsDoorCode(c0))
        return !dog && !diagonalTest;
    if (!k.FloorOrAmbush(x, y) || k.Blocking(x, y) || c1 == CODE_PUSHWALL)
        return false;
    // Another patroller's starting tile does not block the way, but standing enemies and bosses
    // do.
    ActorClass cls = ActorCodeOf(c1).cls;
    return cls != ACTOR_STANDING && cls != ACTOR_BOSS;
}

void CheckPatrols(Checker &k)
{
    // Headings 0..7: east, north-east, north, north-west, west, south-west, south, south-east.
    static const int HX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    // Rows count downwards, so north is -1. The four facings are the even headings: facing 1
    // becomes heading 2, which is (0, -1).
    static const int HY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    // The route states seen, marked with the number of the patroller that saw them.
    std::vector<int> seen(LV_TILES * 8, -1);
    // Raised before each walk, so it never equals the initial -1. Marking states with it saves
    // clearing the whole table for each patroller.
    int walker = 0;
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            ActorCode a = ActorCodeOf(k.C1(x, y));
            if (a.cls != ACTOR_PATROL)
                continue;
            bool dog = a.kind == ENEMY_DOG;
            int cx, cy, heading = 2 * a.facing;
            PatrolFirstTile(x, y, a.facing, &cx, &cy);
            if (!PatrolCanEnter(k, cx, cy, dog, dog)) {
                k.Add(RULE_PATROL, x, y, "the patroller faces a tile it cannot enter, (%d, %d)", cx, cy);
                continue;
            }
            walker++;
            // The next step depends only on tile and heading, and there are 64 * 64 * 8 = 32768
            // such states, so the walk must either stop at an obstacle or come back to a state it
            // has seen.
            for (;;) {
                int c1 = k.C1(cx, cy);
                // The marker is applied before the state is formed, so the state holds the heading
                // the patroller leaves with. Without a marker the old heading is kept.
                if (IsTurnCode(c1))
                    heading = c1 - CODE_TURN_FIRST;
                int state = (cy * LV_SIZE + cx) * 8 + heading;
                if (seen[state] == walker)
                    break;   // back on a tile in the same heading: the route is closed
                seen[state] = walker;
                int nx = cx + HX[heading], ny = cy + HY[heading];
                // Even headings are straight and test one tile. A diagonal step also needs both
                // tiles beside it: north-east from (10, 10) tests (11, 9), (11, 10) and (10, 9),
                // none of which may be a door.
                bool ok = heading % 2 == 0 ? PatrolCanEnter(k, nx, ny, dog, dog)
                                           : PatrolCanEnter(k, nx, ny, dog, true) && PatrolCanEnter(k, nx, cy, dog, true) &&
                                                 PatrolCanEnter(k, cx, ny, dog, true);
                if (!ok) {
                    // The problem is placed on the patroller's own tile, while the text names the
                    // tile where its route ends.
                    k.Add(RULE_PATROL, x, y, "the patrol route stops at (%d, %d): a turn marker must lead it on", cx, cy);
                    break;
                }
                cx = nx;
                cy = ny;
            }
        }
}

void CheckPlacement(Checker &k)
{
    int statics = 0, actors = 0, rocketBosses = 0;
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            int c0 = k.C0(x, y), c1 = k.C1(x, y);
            if (c1 == 0 || c1 == CODE_PUSHWALL || IsStartCode(c1) || IsDoorCode(c0))
                continue;   // the pushwall, start and door rules cover these
            ActorCode a = ActorCodeOf(c1);
            // Counting comes before the ambush test below, whose continue would otherwise leave
            // enemies on ambush tiles out of the totals.
            if (IsStaticCode(c1))
                statics++;
            if (a.cls != ACTOR_NONE)
                actors++;
            rocketBosses += c1 == BOSS_ROCKET || c1 == BOSS_ROCKET2;
            if (c0 == CODE_AMBUSH) {
                // Objects without an actor class, such as statics, pass on an ambush tile.
                if (a.cls != ACTOR_STANDING && a.cls != ACTOR_NONE)
                    k.Add(RULE_PLACEMENT, x, y, "only standing enemies lie in ambush; %s cannot stand on an ambush tile",
                          LV_DescribeCode(1, c1).c_str());
                continue;
            }
            if (!IsFloorCode(c0))
                k.Add(RULE_PLACEMENT, x, y, "%s must stand on a floor area, not %s", LV_DescribeCode(1, c1).c_str(),
                      LV_DescribeCode(0, c0).c_str());
        }
    if (statics > MAX_STATICS)
        k.Add(RULE_LIMITS, -1, -1, "%d statics; the game holds %d", statics, MAX_STATICS);
    // A single rocket boss is enough to lower the limit from 149 to 110.
    int maxActors = rocketBosses ? MAX_ACTORS_ROCKETS : MAX_ACTORS;
    if (actors > maxActors)
        k.Add(RULE_LIMITS, -1, -1, "%d actors at the hardest difficulty; at most %d fit%s", actors, maxActors,
              rocketBosses ? " beside a rocket boss's smoke" : "");
}

// The tiles that end the level: where the player stands to use an exit switch, or on the boss
// level the boss's tile (a boss that ends the level) or the victory tile.
std::vector<uint8_t> Goals(const Checker &k)
{
    std::vector<uint8_t> goal(LV_TILES, 0);
    LvRole role = LV_RoleOf(k.lv.level);
    int boss = LV_EpisodeBoss(k.lv.episode);
    for (int y = 0; y < LV_SIZE; y++)
        for (int x = 0; x < LV_SIZE; x++) {
            int c1 = k.C1(x, y);
            if (role == ROLE_BOSS) {
                // A boss that drops a key leaves the level open until the victory tile, so that
                // tile is the goal in its place.
                goal[y * LV_SIZE + x] = BossDropsKey(boss) ? c1 == CODE_VICTORY : c1 == boss;
                continue;
            }
            if (k.C0(x, y) != WALL_SWITCH)
                continue;
            // On an ordinary level the secret exit's floor is no goal, so a path that leads only
            // there does not count as finishing. Floor is tested first, which keeps the index on
            // the map.
            for (int s = -1; s <= 1; s += 2)
                if (k.Floor(x + s, y) && (role == ROLE_SECRET || k.C0(x + s, y) != CODE_FLOOR_FIRST))
                    goal[y * LV_SIZE + x + s] = 1;
        }
    return goal;
}

}  // namespace

const char *LV_RuleName(LvRule rule)
{
    return rule >= 0 && rule < RULE_COUNT ? RULE_NAMES[rule] : "?";
}

std::string LV_FormatProblem(const LvLevel &level, const LvProblem &p)
{
    char where[40] = "";
    // Problems of the whole level carry x = -1 and get no tile prefix.
    if (p.x >= 0)
        snprintf(where, sizeof where, "tile (%d, %d): ", p.x, p.y);
    return LV_LevelLabel(level) + ": " + where + LV_RuleName(p.rule) + ": " + p.message;
}

LvRole LV_RoleOf(int level)
{
    return level == 9 ? ROLE_BOSS : level == 10 ? ROLE_SECRET : ROLE_ORDINARY;
}

int LV_SecretExitLevel(int episode)
{
    // Needs an episode from 1 to 6. For episode 3 the entry is 7: level 7 holds the secret exit,
    // and play resumes at index 7, which is level 8.
    return SECRET_RETURN_INDEX[episode - 1];   // index + 1 is the 1-based level before the return
}

int LV_EpisodeBoss(int episode)
{
    return EPISODE_BOSS[episode - 1];
}

int LV_ParSeconds(int episode, int level)
{
    // The level test keeps levels 9 and 10 away from a table that has only eight columns.
    return level <= 8 ? PAR_SECONDS[episode - 1][level - 1] : 0;
}

bool LV_BossReplays(int code)
{
    // For these bosses CheckBoss demands open floor in the five by five tiles around them.
    return code == BOSS_DART || code == BOSS_ARMOUR || code == BOSS_ROCKET || code == BOSS_ROCKET2;
}

std::vector<LvProblem> LV_Validate(const LvLevel &level)
{
    Checker k{level, {}};
    CheckHeader(k);
    // Any header problem ends the run, even a mere par time mismatch. The later checks look up
    // episode tables without a range test, so they must not run with a bad episode number.
    if (!k.problems.empty())
        return k.problems;
    CheckCodes(k);
    CheckBorder(k);
    int sx, sy, doors;
    CheckStart(k, &sx, &sy);
    CheckDoors(k, &doors);
    std::vector<int> region, firstTile;
    FloorRegions(k, region, firstTile);
    CheckAreas(k, region);
    CheckPlacement(k);
    CheckPatrols(k);
    // The checks so far need no start. Those below rest on the path search, which has nowhere to
    // begin without one, so the problems found up to here are returned.
    if (sx < 0)
        return k.problems;
    std::vector<uint8_t> goal = Goals(k);
    LvReach reach;
    // The goals must be filled in beforehand, as the search takes them to tell whether a push can
    // cut off the end. The checks that follow only read its result.
    LV_Explore(level, goal.data(), &reach);
    if (reach.trapPushwall >= 0)
        k.Add(RULE_PUSHWALL, reach.trapPushwall % LV_SIZE, reach.trapPushwall / LV_SIZE,
              "pushing this wall can shut the way to the level's end");
    CheckReach(k, reach, region, firstTile);
    CheckKeys(k, reach);
    CheckElevators(k, reach, region);
    CheckBoss(k, reach);
    CheckPushwalls(k, reach);
    return k.problems;
}
