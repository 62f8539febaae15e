// The demo recorder: the program's own start-up, level set-up and play loop, run headless with
// the dummy SDL drivers under virtual time, while an autopilot works the keys pass by pass. The
// autopilot explores the level by sight: it heads for the nearest tile it has not yet seen (the
// renderer's visgrid tells what the last frame showed) or an item it has seen and not yet stood
// on, through doors it can open, and looks along its way as far ahead as the way runs straight,
// so that the view shows rooms and corridors rather than the wall beside it. It turns to the
// enemies it can see and fires at whatever the weapon's aim would hit.
#include "commands.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frame/headless.h"
#include "frame/options.h"
#include "frame/program.h"
#include "game/demos.h"
#include "game/doors_statics.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "game/sight_damage.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// Each demo ends after this many passes of 4 tics (about 70 seconds), well inside the buffer.
constexpr int DEMOPASSES = 1200;
// Enemies further than this (16.16) are left alone.
constexpr int32_t SIGHTRANGE = 10 << 16;
// Passes without moving before the autopilot gives up on the tile it heads for.
constexpr int STUCKPASSES = 40;

struct autopilot {
    uint16_t visits[MAPSIZE][MAPSIZE];
    uint8_t seen[MAPSIZE][MAPSIZE];
    int passes;
    int stillPasses;
    int32_t lastX, lastY;
};
autopilot pilot;

bool IsEnemy(const objrec *actor)
{
    return actor != player && actor->hitsLeft > 0 && (actor->actorFlags & TARGETABLE) && actor->kind >= KIND_GUARD &&
           actor->kind != KIND_DART && actor->kind != KIND_FLAME && actor->kind != KIND_ROCKET;
}

// The nearest enemy within range in an area the player can reach with a clear shot, or null.
objrec *VisibleEnemy()
{
    objrec *best = nullptr;
    int64_t bestDistance = 0;
    for (objrec *actor = player->nextActor; actor; actor = actor->nextActor) {
        if (!IsEnemy(actor) || !playerareas[actor->zone])
            continue;
        const int64_t dx = actor->posX - player->posX, dy = actor->posY - player->posY;
        if (std::llabs(dx) > SIGHTRANGE || std::llabs(dy) > SIGHTRANGE || !ClearShotToPlayer(actor))
            continue;
        const int64_t distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = actor;
            bestDistance = distance;
        }
    }
    return best;
}

// Whole degrees from the player to a point (16.16), 0 east, counter-clockwise; y grows south.
int32_t AngleTo(int32_t x, int32_t y)
{
    const double angle = std::atan2(static_cast<double>(player->posY) - y, static_cast<double>(x) - player->posX);
    int32_t degrees = static_cast<int32_t>(std::lround(angle * 180 / M_PI));
    return degrees < 0 ? degrees + 360 : degrees;
}

// The turn left (positive) or right that brings the view to `angle`, -180..180.
int32_t TurnTo(int32_t angle)
{
    int32_t error = angle - player->facing;
    while (error > 180)
        error -= 360;
    while (error < -180)
        error += 360;
    return error;
}

int32_t DoorAt(int32_t x, int32_t y)
{
    return tilegrid[x][y] & 0x80 ? tilegrid[x][y] & 0x3F : -1;
}

bool Passable(int32_t x, int32_t y)
{
    if (x <= 0 || y <= 0 || x >= MAPSIZE - 1 || y >= MAPSIZE - 1)
        return false;
    const int32_t door = DoorAt(x, y);
    if (door >= 0) {
        const int32_t lock = doorlist[door].lockType;
        return lock == 0 || (lock <= 4 && (gamerec.keyMask & (1 << (lock - 1))));
    }
    if (tilegrid[x][y])
        return false;
    return actorgrid[x][y] == 0 || GridHoldsActor(actorgrid[x][y]);
}

// Whether an item lies on (x, y) that the player would take by walking there.
bool ItemAt(int32_t x, int32_t y)
{
    for (const statrec *s = statlist; s < laststatobj; s++)
        if (s->sprite != -1 && (s->staticFlags & PICKUP) && s->cellX == x && s->cellY == y)
            return true;
    return false;
}

// Whether the player, as wide as he is, can walk in a straight line from where he stands to the
// middle of tile (x, y) without touching a wall or a closed door.
bool StraightTo(int32_t x, int32_t y)
{
    const int64_t tx = (int64_t{x} << 16) + 0x8000, ty = (int64_t{y} << 16) + 0x8000;
    const int64_t dx = tx - player->posX, dy = ty - player->posY;
    const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    if (length < 1)
        return true;
    // Three lines: the middle and both shoulders, a little wider than the player's own reach.
    const int64_t sideX = static_cast<int64_t>(-dy / length * 0x6800), sideY = static_cast<int64_t>(dx / length * 0x6800);
    for (int side = -1; side <= 1; side++)
        for (int k = 0; k <= 16; k++) {
            const int64_t px = player->posX + dx * k / 16 + side * sideX, py = player->posY + dy * k / 16 + side * sideY;
            const int32_t cx = static_cast<int32_t>(px >> 16), cy = static_cast<int32_t>(py >> 16);
            if ((cx != player->cellX || cy != player->cellY) && (!Passable(cx, cy) || pilot.visits[cx][cy] == 0xFFFF))
                return false;
        }
    return true;
}

// Where the autopilot goes first: a tile not yet seen, or an item seen and not yet stood on ...
bool Unexplored(int32_t x, int32_t y)
{
    return !pilot.seen[x][y] || (ItemAt(x, y) && !pilot.visits[x][y]);
}

// ... and once it has seen everything it can reach, a tile not yet stood on.
bool Untrodden(int32_t x, int32_t y) { return !pilot.visits[x][y]; }

// The way to the nearest tile that `wanted` accepts, never through one given up on: its first tile in
// *stepX, *stepY and the furthest of its next LOOKAHEAD tiles that the player can walk to in a
// straight line in *aimX, *aimY. False when there is no such tile.
constexpr int LOOKAHEAD = 5;
bool NextStep(bool (*wanted)(int32_t, int32_t), int32_t *stepX, int32_t *stepY, int32_t *aimX, int32_t *aimY)
{
    static int16_t from[MAPSIZE][MAPSIZE];
    static int16_t queue[MAPSIZE * MAPSIZE];
    std::memset(from, -1, sizeof from);
    const int32_t start = player->cellX * MAPSIZE + player->cellY;
    int head = 0, tail = 0;
    queue[tail++] = static_cast<int16_t>(start);
    from[player->cellX][player->cellY] = static_cast<int16_t>(start);
    int32_t goal = -1;
    while (head < tail) {
        const int32_t cell = queue[head++];
        const int32_t x = cell / MAPSIZE, y = cell % MAPSIZE;
        if (cell != start && wanted(x, y)) {
            goal = cell;
            break;
        }
        static const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
        for (int d = 0; d < 4; d++) {
            const int32_t nx = x + dx[d], ny = y + dy[d];
            if (Passable(nx, ny) && pilot.visits[nx][ny] != 0xFFFF && from[nx][ny] < 0) {
                from[nx][ny] = static_cast<int16_t>(cell);
                queue[tail++] = static_cast<int16_t>(nx * MAPSIZE + ny);
            }
        }
    }
    if (goal < 0)
        return false;
    int32_t way[MAPSIZE * MAPSIZE];
    int length = 0;
    for (int32_t cell = goal; cell != start; cell = from[cell / MAPSIZE][cell % MAPSIZE])
        way[length++] = cell;
    *stepX = way[length - 1] / MAPSIZE;
    *stepY = way[length - 1] % MAPSIZE;
    *aimX = *stepX;
    *aimY = *stepY;
    for (int k = length - 2; k >= 0 && k >= length - LOOKAHEAD; k--) {
        const int32_t x = way[k] / MAPSIZE, y = way[k] % MAPSIZE;
        if (DoorAt(x, y) >= 0 || !StraightTo(x, y))
            break;
        *aimX = x;
        *aimY = y;
    }
    return true;
}

void Hold(int key, bool down)
{
    keydown[key] = down ? 1 : 0;
}

// Runs after every shown frame of the recording and sets the keys of the next pass.
void AutopilotPass()
{
    for (int key : {SDLK_UP, SDLK_LEFT, SDLK_RIGHT, SDLK_LCTRL, SDLK_SPACE, SDLK_LSHIFT})
        Hold(key, false);
    if (++pilot.passes >= DEMOPASSES) {
        levelend = LEVEL_COMPLETED;
        return;
    }
    if (pilot.visits[player->cellX][player->cellY] < 0xFFFE)
        pilot.visits[player->cellX][player->cellY]++;
    for (int32_t x = 0; x < MAPSIZE; x++)
        for (int32_t y = 0; y < MAPSIZE; y++)
            pilot.seen[x][y] |= visgrid[x][y];
    pilot.seen[player->cellX][player->cellY] = 1;
    pilot.stillPasses = player->posX == pilot.lastX && player->posY == pilot.lastY ? pilot.stillPasses + 1 : 0;
    pilot.lastX = player->posX;
    pilot.lastY = player->posY;

    if (objrec *enemy = VisibleEnemy()) {
        const int32_t turn = TurnTo(AngleTo(enemy->posX, enemy->posY));
        Hold(turn > 0 ? SDLK_LEFT : SDLK_RIGHT, std::abs(turn) > 3);
        // Shots only where the aim would hit; with the knife alone, close in first.
        if (FindTarget(0x7FFFFFFF))
            Hold(SDLK_LCTRL, pilot.passes % 8 < 6);
        if (gamerec.ammo == 0)
            Hold(SDLK_UP, std::abs(turn) < 30);
        return;
    }

    int32_t x, y, aimX, aimY;
    if (!NextStep(Unexplored, &x, &y, &aimX, &aimY) && !NextStep(Untrodden, &x, &y, &aimX, &aimY))
        return;
    if (pilot.stillPasses > STUCKPASSES) {
        // Whatever holds the way there, leave that tile be and find another way.
        pilot.visits[x][y] = 0xFFFF;
        pilot.stillPasses = 0;
    }
    const int32_t turn = TurnTo(AngleTo((aimX << 16) + 0x8000, (aimY << 16) + 0x8000));
    Hold(turn > 0 ? SDLK_LEFT : SDLK_RIGHT, std::abs(turn) > 8);
    const int32_t door = DoorAt(x, y);
    if (door >= 0 && doorlist[door].doorAction != DOOR_OPEN && doorlist[door].doorAction != DOOR_OPENING) {
        if (std::abs(turn) <= 20)
            Hold(SDLK_SPACE, pilot.passes % 2 == 0);
        Hold(SDLK_UP, false);
        return;
    }
    Hold(SDLK_UP, std::abs(turn) < 50);
    Hold(SDLK_LSHIFT, std::abs(turn) < 15);
}

}  // namespace

bool FG_RecordDemos(const std::string &dataDir, const std::vector<int> &maps, std::vector<FgDemo> &demos,
                    std::string &error)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(dataDir.c_str()) != 0) {
        error = "cannot enter " + dataDir + " to record the demos";
        return false;
    }
    PF_UseVirtualTime(0);
    StartupHeadless(320, 200, 8);

    demos.assign(FG_DEMOCOUNT, FgDemo{});
    for (int d = 0; d < FG_DEMOCOUNT; d++) {
        if (maps[(size_t)d] < 0)
            continue;
        pilot = autopilot{};
        IN_ResetKeys();
        StartNewGame(DIFF_HARD, maps[(size_t)d] / 10);
        gamerec.levelIndex = static_cast<int16_t>(maps[(size_t)d] % 10);
        newGameStarted = false;
        BeginDemoRecording(maps[(size_t)d]);
        SetupLevel();
        playkeys.checkCombos = AutopilotPass;
        PlayLevel();
        playkeys.checkCombos = nullptr;
        const uint32_t length = EndDemoRecording();
        demos[(size_t)d].bytes.assign(DemoBuffer(), DemoBuffer() + length);
        FreeDemoBuffer();
    }

    ShutdownSystem();
    PF_UseRealTime();
    if (chdir(cwd) != 0) {
        error = "cannot go back to the working directory after recording the demos";
        return false;
    }
    return true;
}
