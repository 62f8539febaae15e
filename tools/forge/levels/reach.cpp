// Path search over a level's compiled planes (see reach.h for the walking rules).
#include "levels/reach.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

inline bool InMap(int x, int y) { return x >= 0 && y >= 0 && x < LV_SIZE && y < LV_SIZE; }

bool BlocksWalking(int objectCode)
{
    return IsStaticCode(objectCode) && StaticKindOf(objectCode - CODE_STATIC_FIRST) == STATIC_KIND_BLOCKING;
}

// One arrangement of the pushwalls: for each pushwall (in tile order) the tile its block came to
// rest on, or -1 while it has not been pushed.
using World = std::vector<int>;

struct Search {
    const LvLevel *level;
    std::vector<int> pushwalls;          // tile indices of the plane-1 pushwall codes
    std::vector<int16_t> pushwallIndex;  // tile -> index into pushwalls, or -1
};

// Where the moved blocks of world w rest, as a mark per tile.
std::vector<bool> Resting(const World &w)
{
    std::vector<bool> rest(LV_TILES, false);
    for (int t : w)
        if (t >= 0)
            rest[t] = true;
    return rest;
}

// What tile i is in world w: 0 blocked, 1 open floor, 2 door (passage east-west), 3 door
// (passage north-south).
int TileKind(const Search &s, const World &w, const std::vector<bool> &rest, int i, uint8_t keys)
{
    if (rest[i])
        return 0;
    int pw = s.pushwallIndex[i];
    if (pw >= 0)
        return w[pw] >= 0 ? 1 : 0;
    int c0 = s.level->plane[0][i];
    if (IsFloorCode(c0) || c0 == CODE_AMBUSH)
        return BlocksWalking(s.level->plane[1][i]) ? 0 : 1;
    if (IsDoorCode(c0)) {
        DoorLock lock = DoorLockOf(c0);
        if (lock >= LOCK_KEY1 && lock <= LOCK_KEY4 && !(lock <= LOCK_KEY2 && (keys >> (lock - 1) & 1)))
            return 0;
        return DoorIsVertical(c0) ? 2 : 3;
    }
    return 0;
}

bool StepAllowed(int kind, int dir)
{
    if (kind == 2)
        return dir == 0 || dir == 2;
    if (kind == 3)
        return dir == 1 || dir == 3;
    return kind == 1;
}

uint8_t KeysAt(const LvLevel &level, int i)
{
    int c1 = level.plane[1][i];
    if (c1 == StaticCode(STATIC_KEY1) || BossDropsKey(c1))
        return 1;
    if (c1 == StaticCode(STATIC_KEY2))
        return 2;
    return 0;
}

// Floods world w from the start, picking up keys until no new one is found; marks what it
// reaches in `seen` and returns the keys held at the end.
uint8_t Flood(const Search &s, const World &w, int start, std::vector<bool> &seen)
{
    std::vector<bool> rest = Resting(w);
    uint8_t keys = 0;
    for (;;) {
        seen.assign(LV_TILES, false);
        std::vector<int> stack = {start};
        seen[start] = true;
        uint8_t found = keys;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            found |= KeysAt(*s.level, i);
            int x = i % LV_SIZE, y = i / LV_SIZE;
            int here = TileKind(s, w, rest, i, keys);
            for (int d = 0; d < 4; d++) {
                int nx = x + LV_DX[d], ny = y + LV_DY[d];
                if (!InMap(nx, ny))
                    continue;
                int j = ny * LV_SIZE + nx;
                if (seen[j] || !StepAllowed(here, d) || !StepAllowed(TileKind(s, w, rest, j, keys), d))
                    continue;
                seen[j] = true;
                stack.push_back(j);
            }
        }
        if (found == keys)
            return keys;
        keys = found;
    }
}

// Whether a block may move into tile (x, y) of a world whose blocks rest on `rest`.
bool TargetFree(const Search &s, const std::vector<bool> &rest, int x, int y)
{
    return InMap(x, y) && LV_PushTargetFree(*s.level, x, y) && !rest[y * LV_SIZE + x];
}

}  // namespace

bool LV_PushTargetFree(const LvLevel &level, int x, int y)
{
    if (!InMap(x, y))
        return false;
    int i = y * LV_SIZE + x;
    int c0 = level.plane[0][i], c1 = level.plane[1][i];
    if (!IsFloorCode(c0) && c0 != CODE_AMBUSH)
        return false;
    return !BlocksWalking(c1) && ActorCodeOf(c1).cls == ACTOR_NONE;
}

void LV_Explore(const LvLevel &level, const uint8_t *goal, LvReach *out)
{
    memset(out, 0, sizeof *out);
    out->trapPushwall = -1;
    Search s{&level, {}, std::vector<int16_t>(LV_TILES, -1)};
    int start = -1;
    for (int i = 0; i < LV_TILES; i++) {
        int c1 = level.plane[1][i];
        if (c1 == CODE_PUSHWALL && IsWallCode(level.plane[0][i])) {
            s.pushwallIndex[i] = int16_t(s.pushwalls.size());
            s.pushwalls.push_back(i);
        }
        if (c1 >= CODE_START_FIRST && c1 < CODE_START_FIRST + 4 && start < 0)
            start = i;
    }
    if (start < 0)
        return;

    // The worlds in the order found, each with the push that made it, whether the player can
    // get to a goal in it, and the worlds one push further.
    std::map<World, int> known;
    std::vector<World> worlds;
    std::vector<int> madeBy;
    std::vector<bool> atGoal, expanded;
    std::vector<std::vector<int>> next;
    worlds.push_back(World(s.pushwalls.size(), -1));
    known[worlds[0]] = 0;
    madeBy.push_back(-1);
    std::vector<bool> seen;
    for (size_t wi = 0; wi < worlds.size(); wi++) {
        World w = worlds[wi];
        out->worlds++;
        out->keys |= Flood(s, w, start, seen);
        std::vector<bool> rest = Resting(w);
        bool goalHere = false;
        for (int i = 0; i < LV_TILES; i++)
            if (seen[i]) {
                out->reached[i] = true;
                goalHere |= goal && goal[i];
            }
        atGoal.push_back(goalHere);
        expanded.push_back(true);
        next.emplace_back();
        for (size_t p = 0; p < s.pushwalls.size(); p++) {
            if (w[p] >= 0)
                continue;
            int px = s.pushwalls[p] % LV_SIZE, py = s.pushwalls[p] / LV_SIZE;
            for (int d = 0; d < 4; d++) {
                int fx = px - LV_DX[d], fy = py - LV_DY[d];   // where the player stands to push
                if (!InMap(fx, fy) || !seen[fy * LV_SIZE + fx] || !TargetFree(s, rest, px + LV_DX[d], py + LV_DY[d]))
                    continue;
                out->pushed[s.pushwalls[p]] = true;
                if (int(known.size()) >= LV_REACH_MAX_WORLDS) {
                    out->gaveUp = true;
                    expanded[wi] = false;
                    continue;
                }
                int steps = TargetFree(s, rest, px + 2 * LV_DX[d], py + 2 * LV_DY[d]) ? 2 : 1;
                World after = w;
                after[p] = (py + steps * LV_DY[d]) * LV_SIZE + px + steps * LV_DX[d];
                auto [it, added] = known.emplace(after, int(worlds.size()));
                next[wi].push_back(it->second);
                if (added) {
                    worlds.push_back(after);
                    madeBy.push_back(s.pushwalls[p]);
                }
            }
        }
    }
    if (!goal || !atGoal[0])
        return;
    // A world is sound when a goal can be reached in it or after further pushes; a world cut off
    // from every goal is a trap, made by the push that led to it. Worlds the search did not
    // expand count as sound.
    std::vector<bool> sound(worlds.size());
    for (size_t i = 0; i < worlds.size(); i++)
        sound[i] = atGoal[i] || !expanded[i];
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < worlds.size(); i++)
            for (int j : next[i])
                if (!sound[i] && sound[j]) {
                    sound[i] = true;
                    changed = true;
                }
    }
    for (size_t i = 0; i < worlds.size(); i++)
        if (!sound[i]) {
            out->trapPushwall = madeBy[i];
            return;
        }
}
