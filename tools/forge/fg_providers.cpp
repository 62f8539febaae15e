// Which routine supplies each kind of content. Swap a placeholder for the real provider here.
#include "fg_content.h"

const FgProviders fgProviders = {
    FG_PlaceholderWalls,
    FG_PlaceholderSprites,
    FG_PlaceholderPictures,
    FG_PlaceholderFonts,
    FG_PlaceholderTiles,
    FG_PlaceholderLevels,
    FG_PlaceholderEffects,
    FG_PlaceholderDigiSounds,
    FG_PlaceholderSongs,
    FG_PlaceholderDemos,
    FG_PlaceholderEndTexts,
};
