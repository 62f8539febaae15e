// Which routine supplies each kind of content. Swap a placeholder for the real provider here.
#include "fg_content.h"

#include "art/fg_art_providers.h"
#include "audio/fg_digi.h"
#include "audio/fg_music.h"
#include "audio/fg_sfx.h"
#include "levels/lv_provider.h"
#include "texts/fg_texts.h"

const FgProviders fgProviders = {
    ART_ProvideWalls,
    ART_ProvideSprites,
    ART_ProvidePictures,
    ART_ProvideFonts,
    ART_ProvideTiles,
    LV_ProvideLevels,
    FG_AudioEffects,
    FG_AudioDigiSounds,
    FG_AudioSongs,
    FG_PlaceholderDemos,
    TXT_ProvideEndTexts,
};
