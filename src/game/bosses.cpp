// Bosses, projectiles, the death replay and the victory run.
#include "game/bosses.h"

#include <cmath>

#include "game/actors.h"
#include "game/enemies.h"
#include "game/game_loop.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "game/sight_damage.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "render/sprites.h"
#include "resources/graphics_chunks.h"
#include "resources/map_archive.h"
#include "sound/positional.h"
#include "sound/sound_manager.h"
#include "video/pictures.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/trig.h"

// Drives the bosses, their projectiles, the replayed death and the victory run through one table
// of linked states. The enum numbers the rows of bossstates, so both must keep the same order.
// Hunt routines move a boss and from time to time put it into its shooting states, whose actions
// fire shots or call Launch; a launched projectile then moves by T_Fly until it meets a wall or
// the player. A death that ends in A_ReplayKill is played twice, and gamerec.inVictory tells the
// first showing from the second, which ends the level.
enum : int32_t {
    GB_STAND, GB_HUNT1, GB_HUNT2, GB_HUNT3, GB_HUNT4, GB_HUNT5, GB_HUNT6,
    GB_SHOOT1, GB_SHOOT2, GB_SHOOT3, GB_SHOOT4, GB_SHOOT5, GB_SHOOT6, GB_SHOOT7, GB_SHOOT8,
    GB_DIE1, GB_DIE2, GB_DIE3, GB_DIE4,
    G2_STAND, G2_HUNT1, G2_HUNT2, G2_HUNT3, G2_HUNT4, G2_HUNT5, G2_HUNT6,
    G2_SHOOT1, G2_SHOOT2, G2_SHOOT3, G2_SHOOT4, G2_SHOOT5, G2_SHOOT6, G2_SHOOT7, G2_SHOOT8,
    G2_DIE1, G2_DIE2, G2_DIE3, G2_DIE4,
    DB_STAND, DB_HUNT1, DB_HUNT2, DB_HUNT3, DB_HUNT4, DB_HUNT5, DB_HUNT6,
    DB_THROW1, DB_THROW2, DB_DIE1, DB_DIE2, DB_DIE3, DB_DIE4, DB_DIE5, DB_DIE6, DB_REPLAY,
    RB_STAND, RB_HUNT1, RB_HUNT2, RB_HUNT3, RB_HUNT4, RB_HUNT5, RB_HUNT6,
    RB_THROW1, RB_THROW2, RB_DIE1, RB_DIE2, RB_DIE3, RB_DIE4, RB_DIE5, RB_DIE6, RB_REPLAY,
    R2_STAND, R2_HUNT1, R2_HUNT2, R2_HUNT3, R2_HUNT4, R2_HUNT5, R2_HUNT6,
    R2_THROW1, R2_THROW2, R2_THROW3, R2_THROW4, R2_THROW5, R2_THROW6,
    R2_DIE1, R2_DIE2, R2_DIE3, R2_DIE4, R2_DIE5, R2_DIE6, R2_REPLAY,
    DC_STAND, DC_HUNT1, DC_HUNT2, DC_HUNT3, DC_HUNT4, DC_HUNT5, DC_HUNT6,
    DC_FIRE1, DC_FIRE2, DC_FIRE3, DC_FIRE4, DC_FIRE5, DC_FIRE6, DC_FIRE7, DC_FIRE8, DC_FIRE9,
    DC_DIE1, DC_DIE2, DC_DIE3, DC_DIE4, DC_DIE5, DC_DIE6,
    AB_STAND, AB_HUNT1, AB_HUNT2, AB_HUNT3, AB_HUNT4, AB_HUNT5, AB_HUNT6,
    AB_SHOOT1, AB_SHOOT2, AB_SHOOT3, AB_SHOOT4, AB_SHOOT5, AB_SHOOT6,
    AB_DIE1, AB_DIE2, AB_DIE3, AB_DIE4,
    FB_HUNT1, FB_HUNT2, FB_HUNT3, FB_HUNT4, FB_HUNT5, FB_HUNT6,
    FB_SHOOT1, FB_SHOOT2, FB_SHOOT3, FB_SHOOT4, FB_SHOOT5, FB_SHOOT6,
    FB_DIE1, FB_DIE2, FB_DIE3, FB_DIE4, FB_DIE5, FB_DIE6, FB_DIE7, FB_DIE8, FB_DIE9, FB_DIE10,
    FB_REPLAY,
    DART_FLY1, DART_FLY2, DART_FLY3, DART_FLY4,
    FLAME_FLY1, FLAME_FLY2,
    ROCKET_FLY,
    SMOKE1, SMOKE2, SMOKE3, SMOKE4,
    BOOM1, BOOM2, BOOM3,
    VR_RUN1, VR_RUN2, VR_RUN3, VR_RUN4, VR_RUN5, VR_RUN6,
    VR_JUMP1, VR_JUMP2, VR_JUMP3, VR_JUMP4,
    PLAYER_REPLAY,
    BS_COUNT,
};

// Gives the address of a row as a constant, which lets the rows below point at one another,
// forwards and backwards, inside the table's own initializer. The index is not checked.
static constexpr staterec *To(int32_t s)
{
    return &bossstates[s];
}

// Each row holds the eight-view flag, the picture, the duration in tics, the routine run while the
// state lasts, the routine run as it ends, and the next state. A row added or removed here needs
// the same change in the enum, because a shift would silently send each later link to the wrong
// row. The table is not const, since the die2 durations are written at placement.
staterec bossstates[BS_COUNT] = {
    // Twin-gun boss.
    {0, 296, 0, T_Idle, nullptr, To(GB_STAND)},
    {0, 296, 10, T_Hunt, nullptr, To(GB_HUNT2)},
    {0, 296, 3, nullptr, nullptr, To(GB_HUNT3)},
    {0, 297, 8, T_Hunt, nullptr, To(GB_HUNT4)},
    {0, 298, 10, T_Hunt, nullptr, To(GB_HUNT5)},
    {0, 298, 3, nullptr, nullptr, To(GB_HUNT6)},
    {0, 299, 8, T_Hunt, nullptr, To(GB_HUNT1)},
    {0, 300, 30, nullptr, nullptr, To(GB_SHOOT2)},
    {0, 301, 10, nullptr, A_GunShot, To(GB_SHOOT3)},
    {0, 302, 10, nullptr, A_GunShot, To(GB_SHOOT4)},
    {0, 301, 10, nullptr, A_GunShot, To(GB_SHOOT5)},
    {0, 302, 10, nullptr, A_GunShot, To(GB_SHOOT6)},
    {0, 301, 10, nullptr, A_GunShot, To(GB_SHOOT7)},
    {0, 302, 10, nullptr, A_GunShot, To(GB_SHOOT8)},
    {0, 300, 10, nullptr, nullptr, To(GB_HUNT1)},
    {0, 304, 15, nullptr, A_DyingCry, To(GB_DIE2)},
    {0, 305, 15, nullptr, nullptr, To(GB_DIE3)},
    {0, 306, 15, nullptr, nullptr, To(GB_DIE4)},
    {0, 303, 0, nullptr, nullptr, To(GB_DIE4)},

    // Second twin-gun boss.
    {0, 385, 0, T_Idle, nullptr, To(G2_STAND)},
    {0, 385, 10, T_Hunt, nullptr, To(G2_HUNT2)},
    {0, 385, 3, nullptr, nullptr, To(G2_HUNT3)},
    {0, 386, 8, T_Hunt, nullptr, To(G2_HUNT4)},
    {0, 387, 10, T_Hunt, nullptr, To(G2_HUNT5)},
    {0, 387, 3, nullptr, nullptr, To(G2_HUNT6)},
    {0, 388, 8, T_Hunt, nullptr, To(G2_HUNT1)},
    {0, 389, 30, nullptr, nullptr, To(G2_SHOOT2)},
    {0, 390, 10, nullptr, A_GunShot, To(G2_SHOOT3)},
    {0, 391, 10, nullptr, A_GunShot, To(G2_SHOOT4)},
    {0, 390, 10, nullptr, A_GunShot, To(G2_SHOOT5)},
    {0, 391, 10, nullptr, A_GunShot, To(G2_SHOOT6)},
    {0, 390, 10, nullptr, A_GunShot, To(G2_SHOOT7)},
    {0, 391, 10, nullptr, A_GunShot, To(G2_SHOOT8)},
    {0, 389, 10, nullptr, nullptr, To(G2_HUNT1)},
    {0, 393, 15, nullptr, A_DyingCry, To(G2_DIE2)},
    {0, 394, 15, nullptr, nullptr, To(G2_DIE3)},
    {0, 395, 15, nullptr, nullptr, To(G2_DIE4)},
    {0, 392, 0, nullptr, nullptr, To(G2_DIE4)},

    // Dart boss. The duration of die2 is set when the boss is placed.
    {0, 307, 0, T_Idle, nullptr, To(DB_STAND)},
    {0, 307, 10, T_ThrowerHunt, nullptr, To(DB_HUNT2)},
    {0, 307, 3, nullptr, nullptr, To(DB_HUNT3)},
    {0, 308, 8, T_ThrowerHunt, nullptr, To(DB_HUNT4)},
    {0, 309, 10, T_ThrowerHunt, nullptr, To(DB_HUNT5)},
    {0, 309, 3, nullptr, nullptr, To(DB_HUNT6)},
    {0, 310, 8, T_ThrowerHunt, nullptr, To(DB_HUNT1)},
    {0, 311, 30, nullptr, nullptr, To(DB_THROW2)},
    {0, 312, 10, nullptr, A_ThrowDart, To(DB_HUNT1)},
    {0, 307, 10, nullptr, A_DyingCry, To(DB_DIE2)},
    {0, 307, 10, nullptr, nullptr, To(DB_DIE3)},
    {0, 313, 10, nullptr, nullptr, To(DB_DIE4)},
    {0, 314, 10, nullptr, nullptr, To(DB_DIE5)},
    {0, 315, 10, nullptr, nullptr, To(DB_DIE6)},
    {0, 316, 20, nullptr, A_ReplayKill, To(DB_DIE6)},
    {0, 307, 1, nullptr, nullptr, To(DB_DIE1)},

    // Rocket boss.
    {0, 360, 0, T_Idle, nullptr, To(RB_STAND)},
    {0, 360, 10, T_ThrowerHunt, nullptr, To(RB_HUNT2)},
    {0, 360, 3, nullptr, nullptr, To(RB_HUNT3)},
    {0, 361, 8, T_ThrowerHunt, nullptr, To(RB_HUNT4)},
    {0, 362, 10, T_ThrowerHunt, nullptr, To(RB_HUNT5)},
    {0, 362, 3, nullptr, nullptr, To(RB_HUNT6)},
    {0, 363, 8, T_ThrowerHunt, nullptr, To(RB_HUNT1)},
    {0, 364, 30, nullptr, nullptr, To(RB_THROW2)},
    {0, 365, 10, nullptr, A_LaunchRocket, To(RB_HUNT1)},
    {0, 360, 1, nullptr, A_DyingCry, To(RB_DIE2)},
    {0, 360, 10, nullptr, nullptr, To(RB_DIE3)},
    {0, 366, 10, nullptr, nullptr, To(RB_DIE4)},
    {0, 367, 10, nullptr, nullptr, To(RB_DIE5)},
    {0, 368, 10, nullptr, nullptr, To(RB_DIE6)},
    {0, 369, 20, nullptr, A_ReplayKill, To(RB_DIE6)},
    {0, 360, 1, nullptr, nullptr, To(RB_DIE1)},

    // Second rocket boss: a rocket, then four shots.
    {0, 396, 0, T_Idle, nullptr, To(R2_STAND)},
    {0, 396, 10, T_ThrowerHunt, nullptr, To(R2_HUNT2)},
    {0, 396, 3, nullptr, nullptr, To(R2_HUNT3)},
    {0, 397, 8, T_ThrowerHunt, nullptr, To(R2_HUNT4)},
    {0, 398, 10, T_ThrowerHunt, nullptr, To(R2_HUNT5)},
    {0, 398, 3, nullptr, nullptr, To(R2_HUNT6)},
    {0, 399, 8, T_ThrowerHunt, nullptr, To(R2_HUNT1)},
    {0, 400, 30, nullptr, nullptr, To(R2_THROW2)},
    {0, 401, 10, nullptr, A_LaunchRocket, To(R2_THROW3)},
    {0, 402, 10, nullptr, A_GunShot, To(R2_THROW4)},
    {0, 403, 10, nullptr, A_GunShot, To(R2_THROW5)},
    {0, 402, 10, nullptr, A_GunShot, To(R2_THROW6)},
    {0, 403, 10, nullptr, A_GunShot, To(R2_HUNT1)},
    {0, 396, 1, nullptr, A_DyingCry, To(R2_DIE2)},
    {0, 396, 10, nullptr, nullptr, To(R2_DIE3)},
    {0, 404, 10, nullptr, nullptr, To(R2_DIE4)},
    {0, 405, 10, nullptr, nullptr, To(R2_DIE5)},
    {0, 406, 10, nullptr, nullptr, To(R2_DIE6)},
    {0, 407, 20, nullptr, A_ReplayKill, To(R2_DIE6)},
    {0, 396, 1, nullptr, nullptr, To(R2_DIE1)},

    // Decoy: eight breaths of fire in a row.
    {0, 321, 0, T_Idle, nullptr, To(DC_STAND)},
    {0, 321, 10, T_DecoyHunt, nullptr, To(DC_HUNT2)},
    {0, 321, 3, nullptr, nullptr, To(DC_HUNT3)},
    {0, 322, 8, T_DecoyHunt, nullptr, To(DC_HUNT4)},
    {0, 323, 10, T_DecoyHunt, nullptr, To(DC_HUNT5)},
    {0, 323, 3, nullptr, nullptr, To(DC_HUNT6)},
    {0, 324, 8, T_DecoyHunt, nullptr, To(DC_HUNT1)},
    {0, 325, 8, nullptr, A_BreatheFire, To(DC_FIRE2)},
    {0, 325, 8, nullptr, A_BreatheFire, To(DC_FIRE3)},
    {0, 325, 8, nullptr, A_BreatheFire, To(DC_FIRE4)},
    {0, 325, 8, nullptr, A_BreatheFire, To(DC_FIRE5)},
    {0, 325, 8, nullptr, A_BreatheFire, To(DC_FIRE6)},
    {0, 325, 8, nullptr, A_BreatheFire, To(DC_FIRE7)},
    {0, 325, 8, nullptr, A_BreatheFire, To(DC_FIRE8)},
    {0, 325, 8, nullptr, A_BreatheFire, To(DC_FIRE9)},
    {0, 325, 8, nullptr, nullptr, To(DC_HUNT1)},
    {0, 328, 10, nullptr, A_DyingCry, To(DC_DIE2)},
    {0, 329, 10, nullptr, nullptr, To(DC_DIE3)},
    {0, 330, 10, nullptr, nullptr, To(DC_DIE4)},
    {0, 331, 10, nullptr, nullptr, To(DC_DIE5)},
    {0, 332, 10, nullptr, nullptr, To(DC_DIE6)},
    {0, 333, 0, nullptr, nullptr, To(DC_DIE6)},

    // Armoured boss: its steps are heard in the player's areas; its death leaves the empty armour
    // and lets out the final boss.
    {0, 334, 0, T_Idle, nullptr, To(AB_STAND)},
    {0, 334, 10, T_Hunt, A_ArmourStep, To(AB_HUNT2)},
    {0, 334, 6, nullptr, nullptr, To(AB_HUNT3)},
    {0, 335, 8, T_Hunt, nullptr, To(AB_HUNT4)},
    {0, 336, 10, T_Hunt, A_ArmourStep, To(AB_HUNT5)},
    {0, 336, 6, nullptr, nullptr, To(AB_HUNT6)},
    {0, 337, 8, T_Hunt, nullptr, To(AB_HUNT1)},
    {0, 338, 30, nullptr, nullptr, To(AB_SHOOT2)},
    {0, 339, 10, nullptr, A_GunShot, To(AB_SHOOT3)},
    {0, 340, 10, nullptr, A_GunShot, To(AB_SHOOT4)},
    {0, 339, 10, nullptr, A_GunShot, To(AB_SHOOT5)},
    {0, 340, 10, nullptr, A_GunShot, To(AB_SHOOT6)},
    {0, 339, 10, nullptr, A_GunShot, To(AB_HUNT1)},
    {0, 342, 10, nullptr, A_DyingCry, To(AB_DIE2)},
    {0, 343, 10, nullptr, nullptr, To(AB_DIE3)},
    {0, 344, 10, nullptr, A_ShedArmour, To(AB_DIE4)},
    {0, 341, 0, nullptr, nullptr, To(AB_DIE4)},

    // Final boss. The duration of die2 is set when a decoy or an armoured boss is placed.
    {0, 345, 6, T_Hunt, nullptr, To(FB_HUNT2)},
    {0, 345, 4, nullptr, nullptr, To(FB_HUNT3)},
    {0, 346, 2, T_Hunt, nullptr, To(FB_HUNT4)},
    {0, 347, 6, T_Hunt, nullptr, To(FB_HUNT5)},
    {0, 347, 4, nullptr, nullptr, To(FB_HUNT6)},
    {0, 348, 2, T_Hunt, nullptr, To(FB_HUNT1)},
    {0, 349, 30, nullptr, nullptr, To(FB_SHOOT2)},
    {0, 350, 10, nullptr, A_GunShot, To(FB_SHOOT3)},
    {0, 351, 10, nullptr, A_GunShot, To(FB_SHOOT4)},
    {0, 350, 10, nullptr, A_GunShot, To(FB_SHOOT5)},
    {0, 351, 10, nullptr, A_GunShot, To(FB_SHOOT6)},
    {0, 350, 10, nullptr, A_GunShot, To(FB_HUNT1)},
    {0, 345, 1, nullptr, A_DyingCry, To(FB_DIE2)},
    {0, 345, 10, nullptr, nullptr, To(FB_DIE3)},
    {0, 353, 10, nullptr, A_EatSound, To(FB_DIE4)},
    {0, 354, 10, nullptr, nullptr, To(FB_DIE5)},
    {0, 355, 10, nullptr, nullptr, To(FB_DIE6)},
    {0, 356, 10, nullptr, nullptr, To(FB_DIE7)},
    {0, 357, 10, nullptr, nullptr, To(FB_DIE8)},
    {0, 358, 10, nullptr, nullptr, To(FB_DIE9)},
    {0, 359, 10, nullptr, nullptr, To(FB_DIE10)},
    {0, 352, 20, nullptr, A_ReplayKill, To(FB_DIE10)},
    {0, 345, 10, nullptr, nullptr, To(FB_DIE1)},

    // Dart.
    {0, 317, 6, T_Fly, nullptr, To(DART_FLY2)},
    {0, 318, 6, T_Fly, nullptr, To(DART_FLY3)},
    {0, 319, 6, T_Fly, nullptr, To(DART_FLY4)},
    {0, 320, 6, T_Fly, nullptr, To(DART_FLY1)},
    // Flame: it moves only as each state ends.
    {0, 326, 6, nullptr, T_Fly, To(FLAME_FLY2)},
    {0, 327, 6, nullptr, T_Fly, To(FLAME_FLY1)},
    // Rocket, drawn from eight sides, leaving smoke as it goes.
    {1, 370, 3, T_Fly, A_RocketTrail, To(ROCKET_FLY)},
    {0, 378, 3, nullptr, nullptr, To(SMOKE2)},
    {0, 379, 3, nullptr, nullptr, To(SMOKE3)},
    {0, 380, 3, nullptr, nullptr, To(SMOKE4)},
    {0, 381, 3, nullptr, nullptr, nullptr},
    {0, 382, 6, nullptr, nullptr, To(BOOM2)},
    {0, 383, 6, nullptr, nullptr, To(BOOM3)},
    {0, 384, 6, nullptr, nullptr, nullptr},

    // The figure of the victory run.
    {0, 408, 12, T_VictoryRun, nullptr, To(VR_RUN2)},
    {0, 408, 3, nullptr, nullptr, To(VR_RUN3)},
    {0, 409, 8, T_VictoryRun, nullptr, To(VR_RUN4)},
    {0, 410, 12, T_VictoryRun, nullptr, To(VR_RUN5)},
    {0, 410, 3, nullptr, nullptr, To(VR_RUN6)},
    {0, 411, 8, T_VictoryRun, nullptr, To(VR_RUN1)},
    {0, 412, 14, T_VictoryJump, nullptr, To(VR_JUMP2)},
    {0, 413, 14, T_VictoryJump, A_VictoryShout, To(VR_JUMP3)},
    {0, 414, 14, T_VictoryJump, nullptr, To(VR_JUMP4)},
    {0, 415, 300, nullptr, A_VictoryDone, To(VR_JUMP4)},

    // The player during the death replay.
    {0, 0, 0, nullptr, nullptr, nullptr},
};
const int32_t BOSSSTATECOUNT = BS_COUNT;

staterec &playerReplayState = bossstates[PLAYER_REPLAY];

// After the kind come the standing, hunting, shooting and dying states, the state that waits for
// the dying cry, and the replay state. The decoy and the armoured boss name the final boss's die2
// as their waiting state. The final boss has no standing state because A_ShedArmour creates it
// already hunting. Only the four kinds whose death reaches A_ReplayKill have a replay state.
static const bossrec bosses[] = {
    {KIND_GUNBOSS, To(GB_STAND), To(GB_HUNT1), To(GB_SHOOT1), To(GB_DIE1), nullptr, nullptr},
    {KIND_GUNBOSS2, To(G2_STAND), To(G2_HUNT1), To(G2_SHOOT1), To(G2_DIE1), nullptr, nullptr},
    {KIND_DARTBOSS, To(DB_STAND), To(DB_HUNT1), To(DB_THROW1), To(DB_DIE1), To(DB_DIE2), To(DB_REPLAY)},
    {KIND_ROCKETBOSS, To(RB_STAND), To(RB_HUNT1), To(RB_THROW1), To(RB_DIE1), To(RB_DIE2), To(RB_REPLAY)},
    {KIND_ROCKETBOSS2, To(R2_STAND), To(R2_HUNT1), To(R2_THROW1), To(R2_DIE1), To(R2_DIE2), To(R2_REPLAY)},
    {KIND_DECOY, To(DC_STAND), To(DC_HUNT1), To(DC_FIRE1), To(DC_DIE1), To(FB_DIE2), nullptr},
    {KIND_ARMOURBOSS, To(AB_STAND), To(AB_HUNT1), To(AB_SHOOT1), To(AB_DIE1), To(FB_DIE2), nullptr},
    {KIND_FINALBOSS, nullptr, To(FB_HUNT1), To(FB_SHOOT1), To(FB_DIE1), To(FB_DIE2), To(FB_REPLAY)},
};

// Searches the table by kind and returns null for a kind that is not in it. T_ThrowerHunt and
// A_ReplayKill use the result without a test, so their states may only be given to kinds listed
// above, with the member they read filled in.
const bossrec *BossOf(int32_t kind)
{
    for (const bossrec &b : bosses)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

staterec *VictoryRunState()
{
    return To(VR_RUN1);
}

// Returns a null-terminated list of the states in which a launched kind enters a chain; the
// remaining states follow through their next links. Rockets and the victory figure have two
// entries because code, not a link, moves them to the burst or the jump. The arrays are static, so
// the pointer stays valid after the call, and an unknown kind gets an empty list instead of null.
staterec *const *LaunchedStates(int32_t kind)
{
    static staterec *const darts[] = {To(DART_FLY1), nullptr};
    static staterec *const flames[] = {To(FLAME_FLY1), nullptr};
    static staterec *const rockets[] = {To(ROCKET_FLY), To(BOOM1), nullptr};
    static staterec *const smoke[] = {To(SMOKE1), nullptr};
    static staterec *const figure[] = {To(VR_RUN1), To(VR_JUMP1), nullptr};
    static staterec *const none[] = {nullptr};
    switch (kind) {
    case KIND_DART: return darts;
    case KIND_FLAME: return flames;
    case KIND_ROCKET: return rockets;
    case KIND_INERT: return smoke;
    case KIND_VICTOR: return figure;
    default: return none;
    }
}

// A full turn in every angle computation of the projectiles and the replay camera.
constexpr double FULLTURN = 6.283185314;

// Gives the direction in whole degrees, 0 for east and counting anticlockwise, always within 0 to
// 359 so that it can index costab and sintab. Fractions are cut off, and two equal points give 0.
int16_t ProjectileFacing(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    // Map y grows southwards, so the difference is taken the other way round: a target due north
    // gives a positive dy, an angle of a quarter turn and a facing of 90.
    const double dy = static_cast<float>(fromY - toY);
    const double dx = static_cast<float>(toX - fromX);
    float a = static_cast<float>(std::atan2(dy, dx));
    if (a < 0)
        a = static_cast<float>(a + FULLTURN);
    int32_t facing = static_cast<int32_t>(a / FULLTURN * 360.0);
    // A tiny negative angle rounds up to a whole turn in single precision.
    if (facing >= 360)
        facing -= 360;
    return static_cast<int16_t>(facing);
}

// True when any tile under the box of half-size `half` around the actor holds a marker; tiles off
// the map count as blocked.
static bool BoxBlocked(const objrec *actor, int32_t half)
{
    // The shift turns 16.16 positions into tiles. With half 0x2000, a centre at 0x51000 spans
    // 0x4F000 to 0x53000 and so touches tiles 4 and 5, while 0x58000 touches only tile 5.
    const int32_t x0 = (actor->posX - half) >> 16, x1 = (actor->posX + half) >> 16;
    const int32_t y0 = (actor->posY - half) >> 16, y1 = (actor->posY + half) >> 16;
    for (int32_t y = y0; y <= y1; y++)
        for (int32_t x = x0; x <= x1; x++) {
            // This has to come before the grid is read, since a box at the map's edge can reach
            // tile -1 or MAPSIZE.
            if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE)
                return true;
            // A cell that holds an actor counts as free, so projectiles fly over other actors and
            // only fixed obstacles stop them.
            const uintptr_t cell = actorgrid[x][y];
            if (cell && !GridHoldsActor(cell))
                return true;
        }
    return false;
}

// Half the side of a projectile's box against walls.
constexpr int32_t PROJECTILESIZE = 0x2000;
// A projectile this close to the player on both axes hits him.
constexpr int32_t PROJECTILEREACH = 0xC000;

// The half-size of 0x2000 is an eighth of a tile, so the box is a quarter of a tile wide and can
// pass close to a corner.
bool ProjectileClear(const objrec *actor)
{
    return !BoxBlocked(actor, PROJECTILESIZE);
}

// The same test with the player's own size, because the replay camera is the player's actor and
// must fit where it is put.
bool ReplaySpotFree(const objrec *actor)
{
    return !BoxBlocked(actor, PLAYERSIZE);
}

// Boss within this many tiles (Chebyshev) keeps walking away from the player between throws.
constexpr int32_t KEEPAWAY = 4;

// Hunt for the bosses that throw: keep at a distance, dodge while the player is in the line of
// fire, chase otherwise. It can leave in three ways: into the shooting state, standing still
// because no heading was found, or after walking.
void T_ThrowerHunt(objrec *actor)
{
    const int32_t d = TileDistance(actor);
    bool dodge = false;
    if (ClearShotToPlayer(actor)) {
        actor->outOfSight = 0;
        // The limit grows with the tics that have passed, so slow and fast frames give a similar
        // rate of throws: with frametics at 2, a byte below 16 starts one. No throw begins while
        // the free list is empty, as the projectile will need a record from it.
        if (RandomByte() < frametics * 8 && actorfree) {
            EnterState(actor, BossOf(actor->kind)->shoot);
            return;
        }
        dodge = true;
    } else {
        actor->outOfSight = 1;
    }
    // A boss without a heading cannot walk, so one is picked at once; if none is possible, it
    // waits for the next pass and tries again.
    if (actor->heading == DIR_NONE) {
        if (dodge)
            PickDodgeHeading(actor);
        else
            PickChaseHeading(actor);
        if (actor->heading == DIR_NONE)
            return;
    }
    // WalkTiles gets the routine that picks the following headings. Being near outranks dodging:
    // at a distance of 3 the boss flees even with a clear shot, at 4 it dodges or chases.
    const actorroutine choose = d < KEEPAWAY ? PickFleeHeading : dodge ? PickDodgeHeading : PickChaseHeading;
    WalkTiles(actor, choose, WALK_DOORSALWAYSSTEP);
}

// Works like T_ThrowerHunt with a quarter of its firing limit, frametics * 2 instead of frametics
// * 8. The decoy never keeps its distance and picks dodging headings even when it has no clear
// shot.
void T_DecoyHunt(objrec *actor)
{
    if (ClearShotToPlayer(actor)) {
        actor->outOfSight = 0;
        if (RandomByte() < frametics * 2 && actorfree) {
            EnterState(actor, To(DC_FIRE1));
            return;
        }
    } else {
        actor->outOfSight = 1;
    }
    if (actor->heading == DIR_NONE) {
        PickDodgeHeading(actor);
        if (actor->heading == DIR_NONE)
            return;
    }
    WalkTiles(actor, PickDodgeHeading, WALK_NODOORS);
}

// Creates a projectile at the shooter's exact position, aimed at where the player is now. The
// facing is not updated in flight, so a player who moves aside can escape it. The kind given here
// later decides the damage and the ending in T_Fly.
static void Launch(objrec *actor, staterec *fly, int32_t kind, int32_t pace, int effect)
{
    const int16_t facing = ProjectileFacing(actor->posX, actor->posY, player->posX, player->posY);
    objrec *p = GetNewActor();
    p->curState = fly;
    // Overrides the duration in the table, so the first flying state lasts a single tic.
    p->stateTics = 1;
    p->cellX = actor->cellX;
    p->cellY = actor->cellY;
    p->posX = actor->posX;
    p->posY = actor->posY;
    p->kind = kind;
    // Flight goes by facing alone; the tile heading that walking actors use stays empty.
    p->heading = DIR_NONE;
    p->facing = facing;
    p->pace = pace;
    p->actorFlags = NOGRID;
    p->awake = 1;
    SD_PlaySoundFromActor(effect, p);
}

// Runs as the second throwing state ends, so the dart leaves 30 + 10 = 40 tics after the boss
// decided to throw.
void A_ThrowDart(objrec *actor)
{
    Launch(actor, To(DART_FLY1), KIND_DART, DARTPACE, 8);
}

// Shared by both rocket bosses; the second one goes on to four gun shots before it hunts again.
void A_LaunchRocket(objrec *actor)
{
    Launch(actor, To(ROCKET_FLY), KIND_ROCKET, ROCKETPACE, 85);
}

// Called by eight states in a row, 8 tics apart, so records can run out in the middle of a burst.
// The test is therefore repeated for each flame, and an empty free list sends the decoy back to
// hunting instead of asking GetNewActor for a record.
void A_BreatheFire(objrec *actor)
{
    if (!actorfree) {
        EnterState(actor, To(DC_HUNT1));
        return;
    }
    Launch(actor, To(FLAME_FLY1), KIND_FLAME, FLAMEPACE, 69);
}

// The farthest a projectile moves along one axis in one pass.
constexpr int32_t MAXFLIGHTSTEP = 0x10000;

// Moves a projectile by its facing, then tests walls, then the player. Walls come first, so a
// projectile that touches both in one pass does no damage. Darts and rockets run this throughout
// their states, flames only as each state ends.
void T_Fly(objrec *actor)
{
    const int32_t speed = actor->pace * frametics;
    int32_t dx = FixMul(speed, costab[actor->facing]);
    // The sine is negated because the angles count anticlockwise while map y grows southwards.
    int32_t dy = -FixMul(speed, sintab[actor->facing]);
    if (dx > MAXFLIGHTSTEP)
        dx = MAXFLIGHTSTEP;
    if (dy > MAXFLIGHTSTEP)
        dy = MAXFLIGHTSTEP;
    actor->posX += dx;
    actor->posY += dy;

    if (!ProjectileClear(actor)) {
        // A rocket stays in the list to show its burst; other kinds get a null state, the same end
        // that the last smoke and burst states lead to.
        if (actor->kind == KIND_ROCKET) {
            SD_PlaySoundAt(86, actor->posX, actor->posY);
            EnterState(actor, To(BOOM1));
        } else {
            actor->curState = nullptr;
        }
        return;
    }

    const int32_t ox = actor->posX - player->posX, oy = actor->posY - player->posY;
    // The reach of 0xC000 is three quarters of a tile and the limits are exclusive: an offset of
    // 0xBFFF on both axes hits, 0xC000 on either one misses.
    if (ox > -PROJECTILEREACH && ox < PROJECTILEREACH && oy > -PROJECTILEREACH && oy < PROJECTILEREACH) {
        // A random byte of 200 gives 25 points, which makes 25 for a flame, 45 for a dart and 55
        // for a rocket.
        int32_t damage = RandomByte() >> 3;
        if (actor->kind == KIND_DART)
            damage += 20;
        else if (actor->kind == KIND_ROCKET)
            damage += 30;
        // The projectile itself is passed as the attacker, not the boss that fired it.
        HurtPlayer(damage, actor);
        actor->curState = nullptr;
        return;
    }

    // Only a projectile that is still flying gets here. The wall test has already rejected
    // positions off the map, so the tile numbers are not negative and fit the casts.
    actor->cellX = static_cast<uint16_t>(actor->posX >> 16);
    actor->cellY = static_cast<uint16_t>(actor->posY >> 16);
}

// Runs at the end of each 3-tic rocket state and leaves a puff at the rocket's current place. The
// puff has no pace and no routine, so it stays there until its chain ends in a null state.
void A_RocketTrail(objrec *actor)
{
    objrec *smoke = GetNewActor();
    smoke->curState = To(SMOKE1);
    // The first picture is held for 6 tics instead of the table's 3, so a puff lasts 6 + 3 + 3 + 3
    // = 15 tics.
    smoke->stateTics = 6;
    smoke->cellX = actor->cellX;
    smoke->cellY = actor->cellY;
    smoke->posX = actor->posX;
    smoke->posY = actor->posY;
    smoke->kind = KIND_INERT;
    smoke->awake = 1;
    smoke->actorFlags = NOGRID;
}

// Creates the final boss while the dying actor goes on to its last state and remains as the empty
// armour. PlaceActor is given only a tile, so the exact position, the heading and the rest of the
// current step are copied afterwards; without them the new boss would start out of line with its
// step.
void A_ShedArmour(objrec *actor)
{
    static const int16_t hits[4] = {500, 700, 800, 900};
    objrec *boss = PlaceActor(actor->cellX, actor->cellY, To(FB_HUNT1));
    boss->pace = 2560;
    boss->posX = actor->posX;
    boss->posY = actor->posY;
    boss->stepLeft = actor->stepLeft;
    boss->heading = actor->heading;
    boss->kind = KIND_FINALBOSS;
    // The flags come from a dying actor, so YIELDGRID has to be removed and TARGETABLE added
    // before the new boss can be fought.
    boss->actorFlags = (actor->actorFlags & ~YIELDGRID) | TARGETABLE;
    // The mask keeps the index within the four entries: difficulty 0 gives 500 hit points, 3 gives
    // 900.
    boss->hitsLeft = hits[gamerec.difficulty & 3];
}

// Called as the first and fourth hunting states end. One round takes 10 + 6 + 8 + 10 + 6 + 8 = 48
// tics, so the steps sound 24 tics apart.
void A_ArmourStep(objrec *actor)
{
    if (playerareas[actor->zone])
        SD_PlaySoundFromActor(70, actor);
}

// Played without a position, unlike the armour's steps, so it does not depend on where the boss
// stands.
void A_EatSound(objrec *)
{
    SD_PlaySound(61);
}

// The pause before the replay's caption and before the level ends.
constexpr uint32_t REPLAYPAUSE = 800;
// The camera starts this far from the boss and backs away by REPLAYSTEP until the player fits.
constexpr int32_t REPLAYDISTANCE = 0x14000;
// A sixteenth of a tile, so the tried distances run 1.25, 1.3125, 1.375 tiles and so on.
constexpr int32_t REPLAYSTEP = 0x1000;
// Beyond this no spot can be free: the camera stays where the player fired from.
constexpr int32_t REPLAYMAXDISTANCE = MAPSIZE * 0x10000;
// Turns the player's actor into the camera. The line from the place of the killing shot to the
// boss fixes the facing, and the camera is then moved along that line, so the boss stays straight
// ahead at whatever distance is found.
static void PlaceReplayCamera(const objrec *boss)
{
    // This state has no routines and no next state, so the player's controls do not act during the
    // replay.
    player->curState = &playerReplayState;
    player->stateTics = 0;
    replayCaptionState = &playerReplayState;
    player->posX = gamerec.bossKillX;
    player->posY = gamerec.bossKillY;
    player->facing = ProjectileFacing(player->posX, player->posY, boss->posX, boss->posY);

    for (int32_t dist = REPLAYDISTANCE; dist <= REPLAYMAXDISTANCE; dist += REPLAYSTEP) {
        // Goes backwards from the boss, against the facing. With facing 0 the first try is 0x14000
        // west of the boss on the same y; the sine is added because y grows southwards.
        player->posX = boss->posX - FixMul(dist, costab[player->facing]);
        player->posY = boss->posY + FixMul(dist, sintab[player->facing]);
        if (ReplaySpotFree(player))
            break;
    }
    // The loop may have run out without a free spot, which leaves the last tried position in the
    // player. The test is repeated to tell the two cases apart.
    if (!ReplaySpotFree(player)) {
        player->posX = gamerec.bossKillX;
        player->posY = gamerec.bossKillY;
    }

    // The fine and the tile coordinates are copies of the position and have to follow the move:
    // 0x58000 gives a fine value of 0x580 and tile 5.
    playerFineX = static_cast<uint16_t>(player->posX >> 8);
    playerFineY = static_cast<uint16_t>(player->posY >> 8);
    player->cellX = static_cast<uint16_t>(player->posX >> 16);
    player->cellY = static_cast<uint16_t>(player->posY >> 16);
}

// Reached at the end of the last dying state. The first time it sets up the replay, whose state
// leads back to die1; the whole death then runs again and comes here a second time.
void A_ReplayKill(objrec *actor)
{
    EndPaletteFlash();
    PF_Delay(REPLAYPAUSE);
    // Set during the first visit, so finding it set means that the replay has been shown and the
    // level can end.
    if (gamerec.inVictory) {
        levelend = LEVEL_VICTORIOUS;
        return;
    }
    if (flipBuffered)
        VH_Present();
    gamerec.inVictory = 1;
    if (gamescreens.replayCaption)
        gamescreens.replayCaption();
    PlaceReplayCamera(actor);
    DrawViewBorder();
    dissolvenext = true;
    // Replaces the last dying state, which links to itself. The pointer is not null for the dart
    // boss, both rocket bosses and the final boss, the only ones whose states call this routine.
    EnterState(actor, BossOf(actor->kind)->replay);
}

// Speeds of the victory figure, 16.16 per tic.
constexpr int32_t VICTORYRUNSPEED = 2048;
// Slower than the run: the three moving jump states of 14 tics each cover about 42 * 680 = 28560,
// less than half a tile.
constexpr int32_t VICTORYJUMPSPEED = 680;

// The figure follows the turn markers, or runs straight on without them, and jumps at the tile
// centre that ends its count of tiles in aux.
static void NextVictoryStep(objrec *actor)
{
    // The heading is picked before the count is tested, also at the centre where the jump starts.
    // With aux at 3 the jump begins at the third centre.
    PickPathHeading(actor);
    actor->aux = static_cast<int16_t>(actor->aux - 1);
    if (actor->aux <= 0)
        EnterState(actor, To(VR_JUMP1));
}

// Passes NextVictoryStep to be called at tile centres. Two of the six run states have no routine,
// so a round of 46 tics moves the figure for 40 of them: 40 * 2048 is 1.25 tiles.
void T_VictoryRun(objrec *actor)
{
    WalkToTileCentres(actor, VICTORYRUNSPEED * frametics, NextVictoryStep, nullptr);
}

// Moves straight along without stopping at tile centres, so no new heading is picked and aux is no
// longer counted.
void T_VictoryJump(objrec *actor)
{
    MoveObj(actor, VICTORYJUMPSPEED * frametics);
}

// Runs as the second jump state ends, about 28 tics after the jump began.
void A_VictoryShout(objrec *actor)
{
    SD_PlaySoundFromActor(72, actor);
}

// Runs after the last jump picture has been held for 300 tics, and ends the level with the same
// value as A_ReplayKill.
void A_VictoryDone(objrec *)
{
    levelend = LEVEL_VICTORIOUS;
}
