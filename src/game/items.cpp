// Scoring, the face's glances and the items the player picks up.
#include "game/items.h"

#include "game/play_loop.h"
#include "game/doors_statics.h"
#include "platform/options.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/audio_chunks.h"
#include "sound/sound_manager.h"
#include "world/gamerec.h"
#include "world/level.h"

// Turns what the player gains into changes of gamerec and redraws the status bar figures that
// changed. CollectItem is the way in for items lying on the map: it checks that the item is of
// use, plays its sound, and hands the gain to AddScore, AwardAmmo, AwardWeapon or Heal. The two
// timers link the pick-ups to AnimateFace, because the chain gun's grin holds back the random
// glances.
int32_t faceTimer;

bool GrinSounding()
{
    return SD_EffectPlaying() && playingeffect == SND_CHAINGUN;
}

int32_t grinTimer;

constexpr int32_t GRINPASSES = 38;

void AnimateFace()
{
    // The grin returns before any random byte is drawn, so its length shifts the random sequence.
    // A demo therefore counts passes, which are the same on every run.
    if (!demoRecording && !demoPlaying) {
        if (GrinSounding())
            return;
    } else if (grinTimer > 0) {
        grinTimer--;
        return;
    }
    faceTimer += frametics;
    // The longer since the last glance, the likelier the next; past 255 tics it is certain.
    if (faceTimer > RandomByte()) {
        // The top two bits give 0 to 3, and 3 becomes 1, so face 1 is drawn twice as often as 0 or
        // 2.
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
    // The threshold moves on even when the lives are already full, so the loop ends.
    while (gamerec.score >= gamerec.nextLifeScore) {
        gamerec.nextLifeScore += EXTRALIFEPOINTS;
        GiveExtraLife();
    }
    ShowScore();
}

void AwardAmmo(int32_t rounds)
{
    // This has to be tested before the rounds are added, since a count of 0 is what shows the gun
    // was empty.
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
    // The range test comes first because it guards the index into itemEffects.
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
        // The third key sets bit 2, which adds 4 to the mask.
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
    // Reached only after a gain; MarkMapItems also skips slots with sprite -1.
    item->sprite = -1;
}
