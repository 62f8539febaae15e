// Sight, damage and death.
#include "game/sight_damage.h"

#include <cstdlib>

#include "game/actors.h"
#include "game/enemies.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "game/items.h"
#include "game/doors_statics.h"
#include "platform/fatal.h"
#include "render/playscreen.h"
#include "sound/sound_manager.h"
#include "sound/positional.h"
#include "world/gamerec.h"
#include "world/level.h"

// Settles when an enemy starts to hunt the player and what damage does to either side. SightPlayer
// arms reactTimer on sight or noise, counts it down in later calls and then hands over to
// StartAttacking. HurtEnemy skips the timer and goes straight to StartAttacking, or ends in
// KillEnemy. ATTACKMODE marks an enemy already hunting, and shotHeard carries the noise of a hit
// to the others. The tables alerts and kills hold what differs by kind.
bool shotHeard;
int32_t godMode;

// Whether the door in tilegrid code `code` lets a line through where it crosses the door's tile at
// `intercept` (1/256 tile, the whole tile number included).
static bool DoorLetsThrough(uint8_t code, int32_t intercept)
{
    // The low seven bits number the door, and the unsigned cast makes a negative intercept fail. A
    // crossing halfway along tile 10 is 10 * 256 + 128 = 2688 and passes once dooropening reaches
    // that.
    const int32_t n = code & 127;
    return n < MAXDOORS && static_cast<uint32_t>(intercept) <= dooropening[n];
}

static bool TileAt(int32_t x, int32_t y, uint8_t *code)
{
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE)
        return false;
    *code = tilegrid[x][y];
    return true;
}

// Walks the grid lines crossed along `a` (the axis being stepped) from a1 to a2, following the
// other axis from b1 to b2; `swap` means a is y. Coordinates in 1/256 tile.
static bool ClearAlong(int32_t a1, int32_t b1, int32_t a2, int32_t b2, int32_t at1, int32_t at2, bool swap)
{
    // The division below counts on at1 and at2 being the tiles of a1 and a2, so that past this
    // test a1 and a2 differ.
    if (at1 == at2)
        return true;
    int32_t partial, astep;
    // partial is the distance to the first grid line: from a1 = 5 * 256 + 64 it is 192 going up,
    // 64 going down.
    if (at2 > at1) {
        partial = 256 - (a1 & 255);
        astep = 1;
    } else {
        partial = a1 & 255;
        astep = -1;
    }
    // bstep is how far b moves per whole tile of a: 128 over a distance of 512 gives 64. With
    // partial 192, b has moved 64 * 192 / 256 = 48 at the first grid line.
    int32_t bstep = (b2 - b1) * 256 / std::abs(a2 - a1);
    if (bstep > 0x7FFF)
        bstep = 0x7FFF;
    if (bstep < -0x7FFF)
        bstep = -0x7FFF;
    int32_t bfrac = b1 + ((bstep * partial) >> 8);
    // The walk starts in the tile behind the first grid line and includes the target tile: from 5
    // to 7 it tests 6 and 7, then stops at 8.
    int32_t a = at1 + astep;
    const int32_t end = at2 + astep;
    do {
        const int32_t b = bfrac >> 8;
        bfrac += bstep;
        uint8_t code = 0;
        if (!(swap ? TileAt(b, a, &code) : TileAt(a, b, &code)))
            return false;
        a += astep;
        if (code == 0)
            continue;
        // Codes 1 to 127 block the line. bfrac is already one step ahead, so taking back half a
        // step gives b at the middle of the tile.
        if (code < 128 || !DoorLetsThrough(code, bfrac - bstep / 2))
            return false;
    } while (a != end);
    return true;
}

bool ClearShotToPlayer(objrec *actor)
{
    const int32_t x1 = actor->posX >> 8, y1 = actor->posY >> 8;
    const int32_t x2 = playerFineX, y2 = playerFineY;
    // One walk tests the tiles entered across x lines, the other those entered across y lines; a
    // wall may show up in just one.
    return ClearAlong(x1, y1, x2, y2, x1 >> 8, player->cellX, false)
        && ClearAlong(y1, x1, y2, x2, y1 >> 8, player->cellY, true);
}

// Within this distance on both axes the player is noticed in any direction, without a line test.
constexpr int32_t NOTICEDIST = 0x18000;

bool CanSeePlayer(objrec *actor)
{
    if (!playerareas[actor->zone])
        return false;
    const int32_t dx = player->posX - actor->posX;
    const int32_t dy = player->posY - actor->posY;
    if (dx > -NOTICEDIST && dx < NOTICEDIST && dy > -NOTICEDIST && dy < NOTICEDIST)
        return true;
    const bool diagonalsSee = demoRecording || demoPlaying;
    // y grows southward, so a positive dy puts the player to the south. Facing northeast, dx = 1
    // tile and dy = 2 tiles is rejected, while dy = -2 tiles passes.
    switch (actor->heading) {
    case DIR_EAST: if (dx < 0) return false; break;
    case DIR_WEST: if (dx > 0) return false; break;
    case DIR_NORTH: if (dy > 0) return false; break;
    case DIR_SOUTH: if (dy < 0) return false; break;
    case DIR_NORTHEAST: if (!diagonalsSee && dy > dx) return false; break;
    case DIR_NORTHWEST: if (!diagonalsSee && dy > -dx) return false; break;
    case DIR_SOUTHWEST: if (!diagonalsSee && dx > dy) return false; break;
    case DIR_SOUTHEAST: if (!diagonalsSee && -dx > dy) return false; break;
    default: break;
    }
    return ClearShotToPlayer(actor);
}

bool SightPlayer(objrec *actor)
{
    if (actor->actorFlags & ATTACKMODE)
        PF_Fatal("An actor in ATTACKMODE called SightPlayer!");
    // A running timer means the player was already noticed, so sight is not tested again. With
    // frametics 3, a timer of 10 goes 7, 4, 1, -2 and the hunt starts in the fourth call.
    if (actor->reactTimer) {
        actor->reactTimer = static_cast<int16_t>(actor->reactTimer - frametics);
        if (actor->reactTimer > 0)
            return false;
        actor->reactTimer = 0;
        StartAttacking(actor);
        return true;
    }
    if (!playerareas[actor->zone])
        return false;
    // A lurking enemy ignores noise and waits until it sees the player; for the others either one
    // is enough.
    if (actor->actorFlags & LURKING) {
        if (!CanSeePlayer(actor))
            return false;
        actor->actorFlags &= ~LURKING;
    } else if (!shotHeard && !CanSeePlayer(actor)) {
        return false;
    }
    // A RandomByte of 200 gives a guard 1 + 50 = 51 and a dog 1 + 25 = 26. The added 1 matters
    // because a timer of 0 reads as not noticed.
    int32_t delay;
    switch (actor->kind) {
    case KIND_GUARD: delay = 1 + RandomByte() / 4; break;
    case KIND_OFFICER: delay = 2; break;
    case KIND_ELITE: delay = 1 + RandomByte() / 6; break;
    case KIND_DOG: delay = 1 + RandomByte() / 8; break;
    case KIND_MUTANT: delay = 1 + RandomByte() / 6; break;
    case KIND_GUNBOSS:
    case KIND_DARTBOSS:
    case KIND_DECOY:
    case KIND_ARMOURBOSS:
    case KIND_FINALBOSS:
    case KIND_GUNBOSS2:
    case KIND_ROCKETBOSS:
    case KIND_ROCKETBOSS2: delay = 1; break;
    default: return false;
    }
    actor->reactTimer = static_cast<int16_t>(delay);
    return false;
}

struct alertrec {
    int32_t kind;
    int16_t effect;     // -1: none
    bool positioned;    // played at the actor's position, else centred
    int32_t paceFactor; // 0: the pace is set to fixedPace
};

static const alertrec alerts[] = {
    {KIND_GUARD, 21, true, 3},       {KIND_OFFICER, 66, true, 5},    {KIND_ELITE, 51, true, 4},
    {KIND_DOG, 41, true, 2},         {KIND_GUNBOSS, 55, false, 0},   {KIND_DARTBOSS, 64, false, 3},
    {KIND_DECOY, 62, false, 3},      {KIND_ARMOURBOSS, 53, false, 3}, {KIND_MUTANT, -1, false, 3},
    {KIND_FINALBOSS, 53, false, 5},  {KIND_GUNBOSS2, 82, false, 3},  {KIND_ROCKETBOSS, 80, false, 3},
    {KIND_ROCKETBOSS2, 81, false, 3},
};
// The twin-gun boss runs at this pace once it hunts, whatever it walked at before.
constexpr int32_t GUNBOSSPACE = 1536;

static void PlayEffect(int32_t effect, bool positioned, const objrec *actor)
{
    if (positioned)
        SD_PlaySoundFromActor(effect, actor);
    else
        SD_PlaySound(effect);
}

// Must run once per enemy, since the pace is multiplied: a guard at 512 goes to 1536, and a second
// call would make it 4608. Both callers here test ATTACKMODE first.
void StartAttacking(objrec *actor)
{
    for (const alertrec &alert : alerts) {
        if (alert.kind != actor->kind)
            continue;
        if (alert.effect >= 0)
            PlayEffect(alert.effect, alert.positioned, actor);
        if (staterec *hunt = HuntState(actor->kind))
            EnterState(actor, hunt);
        actor->pace = alert.paceFactor ? actor->pace * alert.paceFactor : GUNBOSSPACE;
        break;
    }
    actor->actorFlags |= ATTACKMODE | FRESHATTACK;
    if (actor->stepLeft < 0)
        actor->stepLeft = 0;
}

void HurtEnemy(objrec *actor, int32_t damage)
{
    shotHeard = true;
    const bool aware = actor->actorFlags & ATTACKMODE;
    // An unaware enemy takes double: 13 points against 25 hits left become 26 and kill, where an
    // aware one would keep 12.
    if (!aware)
        damage *= 2;
    actor->hitsLeft = static_cast<int16_t>(actor->hitsLeft - damage);
    if (actor->hitsLeft <= 0) {
        KillEnemy(actor);
        return;
    }
    // Hunting is entered first so that a pain state, if the kind has one, replaces the hunt state.
    // PainState is told whether hitsLeft is even.
    if (!aware)
        StartAttacking(actor);
    if (staterec *pain = PainState(actor->kind, (actor->hitsLeft & 1) == 0))
        EnterState(actor, pain);
}

struct killrec {
    int32_t kind;
    int32_t points;
    int32_t drop;       // -1: nothing
    bool marksReplay;   // the kill position starts the death replay
};

// ITEM_DROPCLIP for the elite guard becomes the machine gun while the player has only the pistol.
static const killrec kills[] = {
    {KIND_GUARD, 100, ITEM_DROPCLIP, false},     {KIND_OFFICER, 400, ITEM_DROPCLIP, false},
    {KIND_ELITE, 500, ITEM_DROPCLIP, false},     {KIND_DOG, 200, -1, false},
    {KIND_GUNBOSS, 5000, ITEM_KEY1, false},      {KIND_DARTBOSS, 5000, -1, true},
    {KIND_DECOY, 2000, -1, false},               {KIND_ARMOURBOSS, 5000, -1, false},
    {KIND_MUTANT, 700, ITEM_DROPCLIP, false},    {KIND_FINALBOSS, 5000, -1, true},
    {KIND_GUNBOSS2, 5000, ITEM_KEY1, false},     {KIND_ROCKETBOSS, 5000, -1, true},
    {KIND_ROCKETBOSS2, 5000, -1, true},
};

void KillEnemy(objrec *actor)
{
    actor->cellX = static_cast<uint16_t>(actor->posX >> 16);
    actor->cellY = static_cast<uint16_t>(actor->posY >> 16);
    for (const killrec &kill : kills) {
        if (kill.kind != actor->kind)
            continue;
        AddScore(kill.points);
        if (staterec *die = DeathState(actor->kind))
            EnterState(actor, die);
        int32_t drop = kill.drop;
        if (actor->kind == KIND_ELITE && gamerec.bestWeapon < WEAPON_MACHINEGUN)
            drop = ITEM_MACHINEGUN;
        if (drop >= 0)
            PlaceItemType(drop, actor->cellX, actor->cellY);
        // The place stored is where the player stood at the kill, not the boss's own.
        if (kill.marksReplay) {
            gamerec.bossKillX = player->posX;
            gamerec.bossKillY = player->posY;
        }
        break;
    }
    gamerec.killsMade++;
    actor->actorFlags &= ~TARGETABLE;
    if (actor->cellX < MAPSIZE && actor->cellY < MAPSIZE)
        actorgrid[actor->cellX][actor->cellY] = 0;
    actor->actorFlags |= YIELDGRID;
}

void HurtPlayer(int32_t points, objrec *attacker)
{
    lastAttacker = attacker;
    if (gamerec.inVictory)
        return;
    // The shift quarters the damage and rounds down: 10 becomes 2, and 3 becomes 0. The flash
    // below gets the reduced value too.
    if (gamerec.difficulty == DIFF_BABY)
        points >>= 2;
    if (godMode == 0)
        gamerec.health = static_cast<int16_t>(gamerec.health - points);
    if (gamerec.health <= 0) {
        gamerec.health = 0;
        levelend = LEVEL_DIED;
        killer = attacker;
    }
    if (godMode != 2)
        BeginDamageFlash(points);
    ShowHealth();
    ShowFace();
}
