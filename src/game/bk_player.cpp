// The player. Only the placement at the map's start is here yet; the control state does nothing
// until movement and weapons exist.
#include "game/bk_player.h"

#include "game/bk_game.h"
#include "game/bk_play.h"
#include "resources/ox_ca.h"

static staterec playerControl = {0, 0, 0, nullptr, nullptr, &playerControl};

void PlacePlayerStart(int32_t x, int32_t y, int32_t facingCode)
{
    player->cellX = static_cast<uint16_t>(x);
    player->cellY = static_cast<uint16_t>(y);
    player->kind = KIND_PLAYER;
    player->awake = 1;
    player->posX = x * 0x10000 + 0x8000;
    player->posY = y * 0x10000 + 0x8000;
    player->curState = &playerControl;
    player->actorFlags = NOGRID;
    int32_t facing = (1 - facingCode) * 90;
    player->facing = static_cast<int16_t>(facing < 0 ? facing + 360 : facing);
    player->zone = static_cast<uint8_t>(mapplanes[0][y * MAPSIZE + x] - AREATILE);
    for (uint8_t &area : playerareas)
        area = 0;
    if (player->zone < NUMAREAS)
        playerareas[player->zone] = 1;
}
