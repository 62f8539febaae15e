// The status bar's live elements, scoring and the items the player picks up.
#include "game/items.h"

#include "frame/program.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/projection.h"
#include "resources/audio_chunks.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/pictures.h"
#include "video/screen.h"

int32_t faceTimer;
int32_t grinTimer;

constexpr int32_t GRINPASSES = 38;

static bool StatusHidden()
{
    return viewsizenum == 21 && inLevel;
}

int32_t StatusScreenX(int32_t x)
{
    const uint32_t s = scaleFactor;
    return static_cast<int32_t>(((screenWidth - 320 * s) / 16 + static_cast<uint32_t>(x) / 8 * s) * 8);
}

int32_t StatusScreenY(int32_t y)
{
    return static_cast<int32_t>(screenHeight - static_cast<uint32_t>(40 - y) * scaleFactor);
}

void StatusPicture(int32_t x, int32_t y, int32_t k)
{
    if (k < 0 || k >= LATCHPICCOUNT)
        ExitProgram("StatusPicture: latch picture %i does not exist", static_cast<int>(k));
    SDL_Surface *latch = latchsurfaces[2 + k];
    if (StatusHidden() || !latch || !drawBuffer)
        return;
    const int64_t right = StatusScreenX(x) + (int64_t)latch->w * scaleFactor;
    const int64_t bottom = StatusScreenY(y) + (int64_t)latch->h * scaleFactor;
    if (right > screenWidth || bottom > screenHeight)
        ExitProgram("Status-bar picture %i (%i x %i) does not fit at bar position %i, %i!", static_cast<int>(k),
                    latch->w, latch->h, static_cast<int>(x), static_cast<int>(y));
    VL_LatchToScreenScaledCoord(latch, 0, 0, latch->w, latch->h, StatusScreenX(x), StatusScreenY(y));
}

void StatusNumber(int32_t x, int32_t width, int32_t value)
{
    char digits[12];
    int32_t count = 0;
    uint32_t rest = static_cast<uint32_t>(value < 0 ? 0 : value);
    do {
        digits[count++] = static_cast<char>(rest % 10);
        rest /= 10;
    } while (rest);
    // digits[] holds the number from its last digit on; the cells fill left to right.
    int32_t cell = x;
    for (int32_t i = count; i < width; i++)
        StatusPicture(8 * cell++, 16, LATCH_BLANK);
    for (int32_t i = (count < width ? count : width) - 1; i >= 0; i--)
        StatusPicture(8 * cell++, 16, LATCH_DIGIT0 + digits[i]);
}

static bool GrinSounding()
{
    return SD_EffectPlaying() && playingeffect == SND_CHAINGUN;
}

int32_t FaceLatch()
{
    if (GrinSounding())
        return LATCH_GRIN;
    if (gamerec.health > 0) {
        int32_t row = (MAXHEALTH - gamerec.health) / 16;
        row = row < 0 ? 0 : row > 6 ? 6 : row;
        const int32_t frame = gamerec.faceIndex < 0 || gamerec.faceIndex > 2 ? 0 : gamerec.faceIndex;
        return LATCH_FACE + 3 * row + frame;
    }
    return lastAttacker && lastAttacker->kind == KIND_DART ? LATCH_DARTDEAD : LATCH_DEAD;
}

void ShowFace()
{
    StatusPicture(136, 4, FaceLatch());
}

void ShowHealth()
{
    StatusNumber(21, 3, gamerec.health);
}

void ShowLives()
{
    StatusNumber(14, 1, gamerec.lives);
}

void ShowScore()
{
    StatusNumber(6, 6, gamerec.score);
}

void ShowAmmo()
{
    StatusNumber(27, 2, gamerec.ammo);
}

void ShowKeys()
{
    StatusPicture(240, 4, gamerec.keyMask & 1 ? LATCH_KEY1 : LATCH_KEYEMPTY);
    StatusPicture(240, 20, gamerec.keyMask & 2 ? LATCH_KEY2 : LATCH_KEYEMPTY);
}

// No weapon is in hand (-1) while the player dies.
void ShowWeapon()
{
    if (gamerec.weapon >= 0 && gamerec.weapon <= 3)
        StatusPicture(256, 8, LATCH_KNIFE + gamerec.weapon);
}

void AnimateFace()
{
    if (!demoRecording && !demoPlaying) {
        if (GrinSounding())
            return;
    } else if (grinTimer > 0) {
        grinTimer--;
        return;
    }
    faceTimer += frametics;
    if (faceTimer > RandomByte()) {
        int16_t glance = static_cast<int16_t>(RandomByte() >> 6);
        gamerec.faceIndex = glance == 3 ? 1 : glance;
        faceTimer = 0;
        ShowFace();
    }
}

void GiveExtraLife()
{
    if (gamerec.lives < MAXLIVES)
        gamerec.lives++;
    ShowLives();
    SD_PlaySound(SND_EXTRALIFE);
}

void AddScore(int32_t points)
{
    gamerec.score += points;
    while (gamerec.score >= gamerec.nextLifeScore) {
        gamerec.nextLifeScore += EXTRALIFEPOINTS;
        GiveExtraLife();
    }
    ShowScore();
}

void AwardAmmo(int32_t rounds)
{
    if (gamerec.ammo == 0 && gamerec.attackPhase == 0) {
        gamerec.weapon = gamerec.selectedWeapon;
        ShowWeapon();
    }
    int32_t ammo = gamerec.ammo + rounds;
    gamerec.ammo = static_cast<int16_t>(ammo > MAXAMMO ? MAXAMMO : ammo);
    ShowAmmo();
}

void AwardWeapon(int32_t weapon)
{
    AwardAmmo(6);
    if (gamerec.bestWeapon < weapon) {
        gamerec.bestWeapon = gamerec.weapon = gamerec.selectedWeapon = weapon;
        ShowWeapon();
    }
}

static void Heal(int32_t points)
{
    int32_t health = gamerec.health + points;
    gamerec.health = static_cast<int16_t>(health > MAXHEALTH ? MAXHEALTH : health);
    ShowHealth();
    ShowFace();
}

static void FindTreasure(int32_t points)
{
    AddScore(points);
    gamerec.treasureFound++;
}

// The effect of each item type; -1 for the statics that are not items.
static const int itemEffects[ITEM_EXTRALIFE + 1] = {
    -1, -1, SND_GORE, SND_FOOD, SND_MEDKIT, SND_KEY, SND_KEY, SND_KEY, SND_KEY, SND_TREASURE1,
    SND_TREASURE2, SND_TREASURE3, SND_TREASURE4, SND_AMMO, SND_AMMO, SND_MACHINEGUN, SND_CHAINGUN, SND_FOOD,
    SND_EXTRALIFE,
};

static bool CanUse(uint8_t type)
{
    switch (type) {
    case ITEM_GORE:
        return gamerec.health <= 10;
    case ITEM_SCRAPS:
    case ITEM_MEDKIT:
    case ITEM_MEAL:
        return gamerec.health < MAXHEALTH;
    case ITEM_CLIP:
    case ITEM_DROPCLIP:
        return gamerec.ammo < MAXAMMO;
    default:
        return true;
    }
}

void CollectItem(statrec *item)
{
    const uint8_t type = item->itemType;
    if (type > ITEM_EXTRALIFE || itemEffects[type] < 0 || !CanUse(type))
        return;
    SD_PlaySound(itemEffects[type]);
    switch (type) {
    case ITEM_GORE:
        Heal(1);
        break;
    case ITEM_SCRAPS:
        Heal(4);
        break;
    case ITEM_MEDKIT:
        Heal(25);
        break;
    case ITEM_MEAL:
        Heal(10);
        break;
    case ITEM_KEY1:
    case ITEM_KEY2:
    case ITEM_KEY3:
    case ITEM_KEY4:
        gamerec.keyMask = static_cast<int16_t>(gamerec.keyMask | 1 << (type - ITEM_KEY1));
        ShowKeys();
        break;
    case ITEM_TREASURE1:
        FindTreasure(100);
        break;
    case ITEM_TREASURE2:
        FindTreasure(500);
        break;
    case ITEM_TREASURE3:
        FindTreasure(1000);
        break;
    case ITEM_TREASURE4:
        FindTreasure(5000);
        break;
    case ITEM_CLIP:
        AwardAmmo(8);
        break;
    case ITEM_DROPCLIP:
        AwardAmmo(4);
        break;
    case ITEM_MACHINEGUN:
        AwardWeapon(2);
        break;
    case ITEM_CHAINGUN:
        grinTimer = GRINPASSES;
        AwardWeapon(3);
        if (viewsizenum != 21)
            StatusPicture(136, 4, LATCH_GRIN);
        faceTimer = 0;
        break;
    case ITEM_EXTRALIFE:
        Heal(99);
        AwardAmmo(25);
        GiveExtraLife();
        gamerec.treasureFound++;
        break;
    }
    BeginBonusFlash();
    item->sprite = -1;
}
