// The player: placement at the map's start, turning, walking and strafing with collision, using
// the tile ahead (doors, pushwalls, the elevator switch), the four weapons with their attack
// frames and hit-scan aiming, and the view's turn during the victory run.
#pragma once

#include <cstdint>

#include "world/level.h"

// The wall code of the elevator switch, and the one it shows once thrown.
constexpr uint8_t ELEVATORTILE = 21;
constexpr uint8_t THROWNSWITCH = 22;

enum : int32_t { WEAPON_KNIFE, WEAPON_PISTOL, WEAPON_MACHINEGUN, WEAPON_CHAINGUN, NUMWEAPONS };

// Half the side of the player's collision box, and the nearest he comes to a shootable actor.
constexpr int32_t PLAYERSIZE = 0x5800;
constexpr int32_t MINACTORDIST = 0x10000;

// One step of a weapon's attack: how long it lasts, what it does when it ends, the weapon
// picture shown during it.
enum : int8_t { ATTACK_END = -1, ATTACK_NONE, ATTACK_FIRE, ATTACK_STAB, ATTACK_REPEAT, ATTACK_BURST };
struct attackstep {
    int8_t tics;
    int8_t attack;
    int8_t pose;
};
extern const attackstep weaponframes[NUMWEAPONS][4];

// The player's two states: control and attack.
extern staterec playerControlState;
extern staterec playerAttackState;

// Speeds handed to PushPlayer in this pass; enemies aim worse at a player moving fast.
extern int32_t thrustTotal;
// Turning input not yet turned into whole degrees.
extern int16_t turnRemainder;
// The player's position in 1/256 tile after his last move, where line-of-sight tests start.
extern uint16_t playerFineX;
extern uint16_t playerFineY;
// Debug: moves may pass through walls inside the map's border.
extern bool walkThroughWalls;

// facingCode 0 north, 1 east, 2 south, 3 west.
void PlacePlayerStart(int32_t x, int32_t y, int32_t facingCode);
void T_PlayerControl(objrec *actor);
void T_PlayerAttack(objrec *actor);
void ApplyControls(objrec *actor);
// Moves the player `speed` along `angle` (whole degrees) with collision, and updates his tile
// and zone.
void PushPlayer(int32_t angle, int32_t speed);
void SlideMove(int32_t xmove, int32_t ymove);
bool PlayerFits(objrec *actor);
void UseFacingTile();
void BeginAttack();
void ReadWeaponKeys();
// The nearest shootable actor drawn in the aiming window at a depth below `limit`, or null.
objrec *FindTarget(int32_t limit);
void KnifeStrike(objrec *actor);
void FireGun(objrec *actor);
void VictoryTurn();
