// Which routine supplies each kind of content. Swap a placeholder for the real provider here.
#include "fg_content.h"

#include "audio/fg_digi.h"
#include "audio/fg_music.h"
#include "audio/fg_sfx.h"

const FgProviders fgProviders = {
    FG_PlaceholderWalls,
    FG_PlaceholderSprites,
    FG_PlaceholderPictures,
    FG_PlaceholderFonts,
    FG_PlaceholderTiles,
    FG_PlaceholderLevels,
    FG_AudioEffects,
    FG_AudioDigiSounds,
    FG_AudioSongs,
    FG_PlaceholderDemos,
    FG_PlaceholderEndTexts,
};
