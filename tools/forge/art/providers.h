// The art set's providers for the data-set builder (signatures of content.h).
#pragma once

#include "content.h"

void ART_ProvideWalls(const FgSet &set, std::vector<FgImage64> &walls);
void ART_ProvideSprites(const FgSet &set, std::vector<FgSprite> &sprites);
void ART_ProvidePictures(const FgSet &set, std::vector<FgPicture> &pictures);
void ART_ProvideFonts(const FgSet &set, FgFont fonts[2]);
void ART_ProvideTiles(const FgSet &set, std::vector<FgTile> &tiles);
