// The player's behaviour: the two tick routines of his states run everything from the
// player-control record filled by the play loop each pass.
#include "game/player.h"

#include <cstdlib>
#include <initializer_list>

#include "game/bosses.h"
#include "game/enemies.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/sight_damage.h"
#include "game/items.h"
#include "game/doors_statics.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/audio_chunks.h"
#include "resources/map_archive.h"
#include "sound/sound_manager.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/trig.h"

// Plane codes the player reacts to.
constexpr uint16_t PUSHABLETILE = 98;
constexpr uint16_t EXITTILE = 99;
constexpr uint16_t SECRETEXITFLOOR = 107;

// A move is capped just below one player size, so it can never jump over a wall's edge.
constexpr int32_t MAXTHRUST = 0xAFFF;
// One and a half tiles in 16.16 fixed point, compared with a target's viewDepth in KnifeStrike.
constexpr int32_t KNIFEREACH = 0x18000;
// Controller units per unit of speed forward and sideways, backward, and per degree turned.
constexpr int32_t FORWARDSCALE = 150;
constexpr int32_t BACKWARDSCALE = 100;
// Twenty units make one degree, so a controlDX of 100 in a one-tic pass turns 5 degrees.
// ApplyControls keeps what is left over in turnRemainder.
constexpr int32_t TURNSCALE = 20;

// Rows go by weapon, columns by attackPhase; an entry holds tics, attack and pose. The attack runs
// when the timer runs out, so a pistol begun at tic 0 passes its empty first step at 6, fires at
// 12 and ends at 24. Column 3 must stay ATTACK_END: T_PlayerAttack raises attackPhase after the
// other steps and reads the next pose from this table, so a row without an end there would be read
// past its last entry.
const attackstep weaponframes[NUMWEAPONS][4] = {
    {{6, ATTACK_NONE, 1}, {6, ATTACK_STAB, 2}, {6, ATTACK_NONE, 3}, {6, ATTACK_END, 4}},
    {{6, ATTACK_NONE, 1}, {6, ATTACK_FIRE, 2}, {6, ATTACK_NONE, 3}, {6, ATTACK_END, 4}},
    {{6, ATTACK_NONE, 1}, {6, ATTACK_FIRE, 2}, {6, ATTACK_REPEAT, 3}, {6, ATTACK_END, 4}},
    {{6, ATTACK_NONE, 1}, {6, ATTACK_FIRE, 2}, {6, ATTACK_BURST, 3}, {6, ATTACK_END, 4}},
};

// The two states switch by assignment to curState: BeginAttack puts the player into the attack
// state, and T_PlayerAttack puts him back at ATTACK_END or when the weapon or step is out of
// range.
staterec playerControlState = {0, 0, 0, T_PlayerControl, nullptr, nullptr};
staterec playerAttackState = {0, 0, 0, T_PlayerAttack, nullptr, nullptr};

// Sum of the speeds asked for since ApplyControls last cleared it, added before the MAXTHRUST cap
// and whether or not the move was blocked.
int32_t thrustTotal;
// Turn units not yet worth a whole degree, carried from pass to pass so that slow turns add up
// instead of being lost. It keeps the sign of the turn and stays below TURNSCALE in size.
int16_t turnRemainder;
uint16_t playerFineX;
uint16_t playerFineY;
// Lets SlideMove accept a blocked position, as long as it lies inside the outer edge of the map.
bool walkThroughWalls;

static int32_t NormalAngle(int32_t angle)
{
    // The remainder keeps the sign of the dividend, so -90 stays -90 and needs ANGLES added before
    // it can index the trig tables.
    angle %= ANGLES;
    return angle < 0 ? angle + ANGLES : angle;
}

static uint16_t PlaneCode(int32_t plane, int32_t x, int32_t y)
{
    // Outside the map the code reads as 0, which matches none of the codes compared with here. The
    // planes are stored row by row, unlike tilegrid and actorgrid, which are indexed [x][y].
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE)
        return 0;
    return mapplanes[plane][y * MAPSIZE + x];
}

void PlacePlayerStart(int32_t x, int32_t y, int32_t facingCode)
{
    player->cellX = static_cast<uint16_t>(x);
    player->cellY = static_cast<uint16_t>(y);
    player->kind = KIND_PLAYER;
    player->awake = 1;
    player->posX = x * 0x10000 + 0x8000;
    player->posY = y * 0x10000 + 0x8000;
    player->curState = &playerControlState;
    player->actorFlags = NOGRID;
    // Codes 0, 1, 2 and 3 give 90, 0, 270 and 180 degrees: north, east, south and west. Code 2,
    // for example, gives -90, which becomes 270.
    int32_t facing = (1 - facingCode) * 90;
    player->facing = static_cast<int16_t>(facing < 0 ? facing + 360 : facing);
    // A move of no length, made for its side effect: PushPlayer works out the zone from the floor
    // code under the player. It needs the position set above, and the area marking below needs the
    // zone.
    PushPlayer(0, 0);
    for (uint8_t &area : playerareas)
        area = 0;
    if (player->zone < NUMAREAS)
        playerareas[player->zone] = 1;
}

static void UpdateFinePosition(objrec *actor)
{
    // Positions are 16.16 fixed point; the fine position keeps 8 bits of fraction. A posX of
    // 0x1D8000, the middle of column 29, gives playerFineX 0x1D80 and cellX 29.
    playerFineX = static_cast<uint16_t>(actor->posX >> 8);
    playerFineY = static_cast<uint16_t>(actor->posY >> 8);
    actor->cellX = static_cast<uint16_t>(actor->posX >> 16);
    actor->cellY = static_cast<uint16_t>(actor->posY >> 16);
}

void T_PlayerControl(objrec *actor)
{
    if (gamerec.inVictory) {
        VictoryTurn();
        return;
    }
    AnimateFace();
    // Weapon keys are read before the fire button, so an attack begun on this pass uses the weapon
    // just chosen.
    ReadWeaponKeys();
    // Called on every pass the button is held, not just on a new press: a pushwall may be tried
    // while holding it, and UseFacingTile itself asks for a new press for doors and elevators.
    if (buttonsNow[BUTTON_USE])
        UseFacingTile();
    if (buttonsNow[BUTTON_FIRE] && !buttonsBefore[BUTTON_FIRE])
        BeginAttack();
    ApplyControls(actor);
    // ApplyControls can start the victory run through PushPlayer, so the flag is tested again
    // after the move.
    if (gamerec.inVictory)
        return;
    UpdateFinePosition(actor);
}

// A weapon and step from a damaged saved game must not index past the frame tables.
static bool AttackInRange()
{
    return gamerec.weapon >= WEAPON_KNIFE && gamerec.weapon < NUMWEAPONS && gamerec.attackPhase >= 0 &&
           gamerec.attackPhase < 4;
}

void T_PlayerAttack(objrec *actor)
{
    AnimateFace();
    if (gamerec.inVictory) {
        VictoryTurn();
        return;
    }
    // A press that begins during an attack is wiped, so the ATTACK_REPEAT and ATTACK_BURST steps
    // below do not take it for a held trigger. A button already down before keeps its state.
    for (int32_t b : {BUTTON_USE, BUTTON_FIRE}) {
        if (buttonsNow[b] && !buttonsBefore[b])
            buttonsNow[b] = 0;
    }
    ApplyControls(actor);
    if (gamerec.inVictory)
        return;
    UpdateFinePosition(actor);

    gamerec.attackTimer = static_cast<int16_t>(gamerec.attackTimer - frametics);
    // A long pass can cover several steps. With 2 tics left and 10 frametics the timer falls to
    // -8: one step raises it to -2, a second to 4, and the loop stops. Overrun is carried on, so
    // the firing rate does not depend on the frame rate.
    while (gamerec.attackTimer <= 0) {
        if (!AttackInRange()) {
            actor->curState = &playerControlState;
            gamerec.attackPhase = gamerec.weaponPose = 0;
            return;
        }
        const attackstep &step = weaponframes[gamerec.weapon][gamerec.attackPhase];
        switch (step.attack) {
        case ATTACK_END:
            actor->curState = &playerControlState;
            // Without ammunition the knife comes out, but selectedWeapon is left as it was. Once
            // there is ammunition again, the end of the next attack brings the selected weapon
            // back.
            if (!gamerec.ammo) {
                gamerec.weapon = WEAPON_KNIFE;
                ShowWeapon();
            } else if (gamerec.weapon != gamerec.selectedWeapon) {
                gamerec.weapon = gamerec.selectedWeapon;
                ShowWeapon();
            }
            gamerec.weaponPose = 0;
            gamerec.attackPhase = 0;
            return;
        case ATTACK_BURST:
            if (!gamerec.ammo)
                break;
            // Going back two here and forward one below leads to step 1, which fires again. As
            // this step also fires through the fallthrough, a held trigger gives a shot every 6
            // tics; ATTACK_REPEAT loops the same way without firing, giving one every 12.
            if (buttonsNow[BUTTON_FIRE])
                gamerec.attackPhase = static_cast<int16_t>(gamerec.attackPhase - 2);
            [[fallthrough]];
        case ATTACK_FIRE:
            if (!gamerec.ammo) {
                // With nothing to fire, one extra step is skipped: from step 1 the attack goes
                // straight to step 3, its end.
                gamerec.attackPhase++;
            } else {
                FireGun(actor);
                gamerec.ammo--;
                ShowAmmo();
            }
            break;
        case ATTACK_STAB:
            KnifeStrike(actor);
            break;
        case ATTACK_REPEAT:
            if (gamerec.ammo && buttonsNow[BUTTON_FIRE])
                gamerec.attackPhase = static_cast<int16_t>(gamerec.attackPhase - 2);
            break;
        default:
            break;
        }
        gamerec.attackTimer = static_cast<int16_t>(gamerec.attackTimer + step.tics);
        gamerec.attackPhase++;
        gamerec.weaponPose = weaponframes[gamerec.weapon][gamerec.attackPhase].pose;
    }
}

void BeginAttack()
{
    if (gamerec.weapon < WEAPON_KNIFE || gamerec.weapon >= NUMWEAPONS)
        return;
    // Marks the press as used, so that T_PlayerAttack sees a held trigger rather than a new press
    // to wipe.
    buttonsBefore[BUTTON_FIRE] = 1;
    player->curState = &playerAttackState;
    gamerec.attackPhase = 0;
    gamerec.attackTimer = weaponframes[gamerec.weapon][0].tics;
    gamerec.weaponPose = weaponframes[gamerec.weapon][0].pose;
}

// A sideways move of `amount` controller units, > 0 to the right of facing f.
static void Sidestep(int32_t f, int32_t amount)
{
    if (amount > 0)
        PushPlayer(NormalAngle(f - 90), amount * FORWARDSCALE);
    else if (amount < 0)
        PushPlayer(NormalAngle(f + 90), -amount * FORWARDSCALE);
}

void ApplyControls(objrec *actor)
{
    thrustTotal = 0;
    int32_t f = actor->facing;
    uint32_t base = static_cast<uint32_t>(frametics) * (buttonsNow[BUTTON_RUN] ? 10500u : 5250u);
    // Strafe keys move at six tenths of the base speed: 3150 per tic walking, 6300 running. These
    // moves and the sidestep use the facing from before this pass's turn.
    int32_t strafe = static_cast<int32_t>(static_cast<float>(base) * 0.6f);
    if (buttonsNow[BUTTON_STRAFELEFT])
        PushPlayer(NormalAngle(f + 90), strafe);
    if (buttonsNow[BUTTON_STRAFERIGHT])
        PushPlayer(NormalAngle(f - 90), strafe);

    if (buttonsNow[BUTTON_STRAFE]) {
        Sidestep(f, controlDX);
    } else {
        Sidestep(f, controlStrafe);
        // With 15 units left over and controlDX 30, the sum 45 turns 2 degrees and leaves 5.
        // Angles grow to the left, so a right turn is subtracted from the facing.
        turnRemainder = static_cast<int16_t>(turnRemainder + controlDX);
        int32_t units = turnRemainder / TURNSCALE;
        turnRemainder = static_cast<int16_t>(turnRemainder - units * TURNSCALE);
        int32_t facing = actor->facing - units;
        if (facing < 0)
            facing += ANGLES;
        else if (facing >= ANGLES)
            facing -= ANGLES;
        actor->facing = static_cast<int16_t>(facing);
    }

    // The facing is read again so that forward and backward movement follows the turn just made.
    // Backward uses the smaller scale, two thirds of the forward speed.
    f = actor->facing;
    if (controlDY < 0)
        PushPlayer(f, -controlDY * FORWARDSCALE);
    else if (controlDY > 0)
        PushPlayer(NormalAngle(f + 180), controlDY * BACKWARDSCALE);
}

// The product recorded demos were made with: truncating, by magnitude, with a full table value
// taken as 0xFFFF.
static int32_t DemoProduct(int32_t speed, int32_t value)
{
    bool negative = value < 0;
    // A speed of 3150 along an axis gives 3149 here, since 3150 * 0xFFFF is shifted down and cut.
    // Signs are set aside first so that negative products are cut towards zero too.
    uint32_t magnitude = value == 0x10000 || value == -0x10000 ? 0xFFFFu
                                                               : static_cast<uint32_t>(negative ? -value : value);
    uint32_t amount = static_cast<uint32_t>(speed);
    if (speed < 0) {
        amount = static_cast<uint32_t>(-static_cast<int64_t>(speed));
        negative = !negative;
    }
    int32_t result = static_cast<int32_t>((static_cast<uint64_t>(amount) * magnitude) >> 16);
    return negative ? -result : result;
}

void PushPlayer(int32_t angle, int32_t speed)
{
    thrustTotal += speed;
    if (speed > MAXTHRUST)
        speed = MAXTHRUST;
    angle = NormalAngle(angle);
    int32_t xmove, ymove;
    // Recording and playing must share the same arithmetic: a difference of one unit in a move
    // would add up and lead the player off the recorded path.
    if (demoRecording || demoPlaying) {
        xmove = DemoProduct(speed, costab[angle]);
        // Map rows grow southward while angle 90 points north, hence the minus sign.
        ymove = -DemoProduct(speed, sintab[angle]);
    } else {
        xmove = FixMul(speed, costab[angle]);
        ymove = -FixMul(speed, sintab[angle]);
    }
    SlideMove(xmove, ymove);

    // Cell and zone are refreshed after each push, not once a pass, because the exit test below
    // reads the cell. Up to four pushes can come from one ApplyControls.
    player->cellX = static_cast<uint16_t>(player->posX >> 16);
    player->cellY = static_cast<uint16_t>(player->posY >> 16);
    player->zone = static_cast<uint8_t>((PlaneCode(0, player->cellX, player->cellY) & 0xFF) - AREATILE);

    // Several moves of one pass may end on the trigger; only the first starts the run.
    if (PlaneCode(1, player->cellX, player->cellY) == EXITTILE && !gamerec.inVictory) {
        // The figure is placed by tile, then moved to the player's exact position, so the run
        // starts where he stands.
        objrec *figure = PlaceActor(player->cellX, player->cellY + 1, VictoryRunState());
        figure->posX = player->posX;
        figure->posY = player->posY;
        figure->kind = KIND_VICTOR;
        figure->heading = DIR_NORTH;
        figure->aux = 6;
        gamerec.inVictory = 1;
    }
}

void SlideMove(int32_t xmove, int32_t ymove)
{
    int32_t bx = player->posX, by = player->posY;
    player->posX = bx + xmove;
    player->posY = by + ymove;
    if (PlayerFits(player))
        return;
    if (walkThroughWalls && player->posX > 0x20000 && player->posX < 0x3F0000 && player->posY > 0x20000 &&
        player->posY < 0x3F0000)
        return;
    if (!SD_EffectPlaying())
        SD_PlaySound(SND_HITWALL);
    // The blocked move is tried again with its x part alone, then its y part alone, which makes
    // the player slide along walls. If neither fits, he stays where he was.
    player->posX = bx + xmove;
    player->posY = by;
    if (PlayerFits(player))
        return;
    player->posX = bx;
    player->posY = by + ymove;
    if (PlayerFits(player))
        return;
    player->posX = bx;
    player->posY = by;
}

static int32_t ClampTile(int32_t t)
{
    return t < 0 ? 0 : t >= MAPSIZE ? MAPSIZE - 1 : t;
}

// Whether the box meets the pushwall block on its way out of (pushwallX, pushwallY); offsets are
// in 64ths of a tile, 1024 each.
static bool MeetsMovingPushwall(const objrec *actor)
{
    // Only the block's trailing face is tested, since the player can enter just the part it has
    // left. Moving north from row 10 with offset 16, that face lies at (640 - 16 + 63) * 1024, and
    // the box must stay south of it.
    switch (pushwallDir) {
    case 0: return actor->posY - PLAYERSIZE <= (pushwallY * 64 - pushwallOffset + 63) * 1024;
    case 1: return actor->posX + PLAYERSIZE >= (pushwallX * 64 + pushwallOffset) * 1024;
    case 2: return actor->posY + PLAYERSIZE >= (pushwallY * 64 + pushwallOffset) * 1024;
    case 3: return actor->posX - PLAYERSIZE <= (pushwallX * 64 - pushwallOffset + 63) * 1024;
    default: return false;
    }
}

bool PlayerFits(objrec *actor)
{
    // The box may touch up to four tiles if it is smaller than one. The shift rounds down, so a
    // box edge just below 0 gives -1 and is refused by the range test.
    int32_t xl = (actor->posX - PLAYERSIZE) >> 16, xh = (actor->posX + PLAYERSIZE) >> 16;
    int32_t yl = (actor->posY - PLAYERSIZE) >> 16, yh = (actor->posY + PLAYERSIZE) >> 16;
    if (xl < 0 || yl < 0 || xh >= MAPSIZE || yh >= MAPSIZE)
        return false;
    for (int32_t y = yl; y <= yh; y++) {
        for (int32_t x = xl; x <= xh; x++) {
            // Zero is open floor and actors are left to the distance test below; any other value
            // is solid, apart from the tile a pushwall is leaving.
            uintptr_t g = actorgrid[x][y];
            if (!g || GridHoldsActor(g))
                continue;
            if (tilegrid[x][y] == PUSHMARK && x == pushwallX && y == pushwallY) {
                if (MeetsMovingPushwall(actor))
                    return false;
                continue;
            }
            return false;
        }
    }
    // The search goes one tile beyond the box, because an actor registered in a neighbouring tile
    // can still be too close. Distance is tested on each axis separately, so the space kept around
    // an actor is square.
    for (int32_t y = ClampTile(yl - 1); y <= ClampTile(yh + 1); y++) {
        for (int32_t x = ClampTile(xl - 1); x <= ClampTile(xh + 1); x++) {
            objrec *other = GridActor(actorgrid[x][y]);
            if (!other || other == player || !(other->actorFlags & TARGETABLE))
                continue;
            int32_t dx = actor->posX - other->posX, dy = actor->posY - other->posY;
            if (dx >= -MINACTORDIST && dx <= MINACTORDIST && dy >= -MINACTORDIST && dy <= MINACTORDIST)
                return false;
        }
    }
    return true;
}

void UseFacingTile()
{
    int32_t f = player->facing;
    int32_t x = player->cellX, y = player->cellY, dir;
    bool elevatorOk = false;
    // Each facing picks a quarter circle: 45 counts as north and 315 as south. Directions 0 to 3
    // are north, east, south and west, and elevator switches work only when facing east or west.
    if (f < 45 || f > 315) {
        x++;
        dir = 1;
        elevatorOk = true;
    } else if (f < 135) {
        y--;
        dir = 0;
    } else if (f < 225) {
        x--;
        dir = 3;
        elevatorOk = true;
    } else {
        y++;
        dir = 2;
    }
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE) {
        SD_PlaySound(SND_DONOTHING);
        return;
    }
    uint8_t code = tilegrid[x][y];
    if (PlaneCode(1, x, y) == PUSHABLETILE) {
        StartPushwall(x, y, dir);
        return;
    }
    if (!buttonsBefore[BUTTON_USE]) {
        if (code == ELEVATORTILE && elevatorOk) {
            buttonsBefore[BUTTON_USE] = 1;
            tilegrid[x][y] = THROWNSWITCH;
            // The floor the player stands on, not the switch, decides between the secret and the
            // normal exit.
            levelend = PlaneCode(0, player->cellX, player->cellY) == SECRETEXITFLOOR ? LEVEL_SECRET
                                                                                     : LEVEL_COMPLETED;
            SD_PlaySound(SND_LEVELDONE);
            SD_WaitEffectDone();
            return;
        }
        // The high bit marks a door and the low seven bits give its number: 0x85 is door 5, taken
        // only if that many doors exist.
        if ((code & 0x80) && (code & 0x7F) < doorcount) {
            buttonsBefore[BUTTON_USE] = 1;
            ToggleDoor(code & 0x7F);
            return;
        }
    }
    SD_PlaySound(SND_DONOTHING);
}

static bool NewlyPressed(int32_t button)
{
    return buttonsNow[button] && !buttonsBefore[button];
}

void ReadWeaponKeys()
{
    if (!gamerec.ammo)
        return;
    // Capped so that a larger bestWeapon cannot select a row beyond the weapon tables.
    const int32_t best = gamerec.bestWeapon < NUMWEAPONS ? gamerec.bestWeapon : NUMWEAPONS - 1;
    int32_t chosen;
    // Next and previous wrap within the weapons owned: with the machine gun as best, next from it
    // gives the knife, and previous from the knife gives the machine gun.
    if (NewlyPressed(BUTTON_NEXTWEAPON)) {
        chosen = gamerec.weapon + 1;
        if (chosen > best)
            chosen = WEAPON_KNIFE;
    } else if (NewlyPressed(BUTTON_PREVWEAPON)) {
        chosen = gamerec.weapon - 1;
        if (chosen < WEAPON_KNIFE)
            chosen = best;
    } else {
        chosen = -1;
        for (int32_t i = WEAPON_KNIFE; i <= best; i++) {
            // Relies on the weapon buttons following BUTTON_KNIFE in weapon order. Being held is
            // enough here, and the lowest weapon wins if several are down.
            if (buttonsNow[BUTTON_KNIFE + i]) {
                chosen = i;
                break;
            }
        }
        if (chosen < 0)
            return;
    }
    gamerec.selectedWeapon = gamerec.weapon = chosen;
    ShowWeapon();
}

objrec *FindTarget(int32_t limit)
{
    objrec *closest = nullptr;
    for (objrec *actor = player->nextActor; actor; actor = actor->nextActor) {
        if ((actor->actorFlags & (TARGETABLE | ONSCREEN)) != (TARGETABLE | ONSCREEN))
            continue;
        if (std::abs(actor->screenX - viewmidx) >= aimwindow)
            continue;
        // The comparison is strict, which lets FireGun pass the last target's depth as the limit
        // and get a nearer one. At equal depth the first in the list is kept.
        if (actor->viewDepth < limit) {
            limit = actor->viewDepth;
            closest = actor;
        }
    }
    return closest;
}

void KnifeStrike(objrec *)
{
    SD_PlaySound(SND_ATKKNIFE);
    objrec *target = FindTarget(0x7FFFFFFF);
    if (!target || target->viewDepth > KNIFEREACH)
        return;
    HurtEnemy(target, RandomByte() >> 4);
}

void FireGun(objrec *)
{
    static const int gunsounds[NUMWEAPONS] = {SND_ATKPISTOL, SND_ATKPISTOL, SND_ATKMACHINEGUN, SND_ATKCHAINGUN};
    SD_PlaySound(gunsounds[gamerec.weapon]);
    shotHeard = true;

    // A target behind a wall lets the shot go on to actors strictly nearer than it.
    objrec *target = FindTarget(0x7FFFFFFF);
    // Each round asks for a smaller depth than the last, so the search ends with a clear target or
    // none.
    while (target && !ClearShotToPlayer(target))
        target = FindTarget(target->viewDepth);
    if (!target)
        return;

    int32_t dx = std::abs(target->cellX - player->cellX);
    int32_t dy = std::abs(target->cellY - player->cellY);
    // Distance in tiles is the larger of the two axis distances, so a diagonal step counts as one.
    int32_t d = dx > dy ? dx : dy;
    int32_t damage;
    if (d < 2) {
        damage = RandomByte() / 4;
    } else if (d < 4) {
        damage = RandomByte() / 6;
    } else {
        // Far shots can miss. At 10 tiles, random bytes 0 to 119 miss, 120 cases in 256; from 22
        // tiles on every shot misses, as 255 / 12 is 21.
        if (RandomByte() / 12 < d)
            return;
        damage = RandomByte() / 6;
    }
    HurtEnemy(target, damage);
}

void VictoryTurn()
{
    int32_t t = frametics;
    // Turns 3 degrees a tic towards 270, south, and stops there exactly, so a long pass cannot
    // swing past it.
    if (player->facing > 270) {
        player->facing = static_cast<int16_t>(player->facing - 3 * t < 270 ? 270 : player->facing - 3 * t);
    } else if (player->facing < 270) {
        player->facing = static_cast<int16_t>(player->facing + 3 * t > 270 ? 270 : player->facing + 3 * t);
    }
    // The goal lies a little over five tiles north of the top edge of the player's row. It stays
    // put because both tick routines return after this call without refreshing cellY; updating the
    // cell on the way would push the goal further north.
    int32_t target = player->cellY * 0x10000 - 0x53000;
    if (player->posY > target) {
        // A sixteenth of a tile per tic, written straight to the position without PlayerFits, so
        // walls do not stop this movement.
        player->posY -= t * 4096;
        if (player->posY < target)
            player->posY = target;
    }
}
