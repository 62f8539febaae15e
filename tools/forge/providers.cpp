// Which routine supplies each kind of content. Swap a placeholder for the real provider here.
#include "content.h"

#include "art/providers.h"
#include "audio/digitized.h"
#include "audio/music.h"
#include "audio/effects.h"
#include "levels/provider.h"
#include "texts/endtexts.h"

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
