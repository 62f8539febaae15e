// Forges a whole data set into the test's directory and loads every part of it through the readers,
// as start-up and the screens would.
#pragma once

#include "dataset.h"
#include "res_fixture.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"

// Forges a data set into the current directory and then reads it all back through the engine's
// loaders. ForgeInto comes first, since it also sets the globals dataExt and missingEpisodes that
// describe the set; LoadEverything then takes the same episode count. A failed ASSERT leaves only
// the helper it stands in, so a caller has to check for fatal failures itself before going on.
inline void ForgeInto(const char *setName, const char *edition)
{
    FgSet set;
    std::string error;
    ASSERT_TRUE(FG_ParseSet(setName, edition, set, error)) << error;
    FgDataFiles files;
    ASSERT_TRUE(FG_BuildDataSet(set, fgProviders, files, error)) << error;
    ASSERT_TRUE(FG_WriteDataSet(set, files, ".", error)) << error;
    strcpy(dataExt, set.ext);
    missingEpisodes = 6 - set.episodes;
}

inline void LoadEverything(int episodes)
{
    PM_Load();
    SD_BuildDigiList();
    EXPECT_EQ(digicount, 46);
    for (int i = 0; i < digicount; i++) {
        const uint8_t *start = PM_GetSoundPage((int32_t)DigiList[i].firstpage);
        // A sound may end exactly at the end of the page data, but not run past it.
        EXPECT_LE(start + DigiList[i].length, PM_GetPageDataEnd()) << "sound " << i;
    }
    free(DigiList);
    DigiList = nullptr;

    CA_OpenMaps();
    for (int m = 0; m < NUMMAPS; m++) {
        // Ten maps to an episode, without gaps: with one episode, maps 0 to 9 must exist and the
        // rest must not.
        ASSERT_EQ(mapheaders[m] != nullptr, m < episodes * 10) << "map " << m;
        if (mapheaders[m])
            CA_LoadMap(m);
    }

    CA_OpenGraphics();
    ASSERT_TRUE(CA_PicSizesLoaded());
    EXPECT_EQ(picsizes[STATUSBARPIC - FIRSTPICCHUNK].width, 320);
    EXPECT_EQ(picsizes[STATUSBARPIC - FIRSTPICCHUNK].height, 40);
    for (int c = 0; c < ENDTEXTCHUNK + episodes; c++) {
        CA_LoadGrChunk(c);
        // Loading a chunk strictly between these two must leave its pointer null.
        const bool unused = c > TILE8CHUNK && c < DEMOCHUNK;
        EXPECT_EQ(grchunks[c] != nullptr, !unused) << "chunk " << c;
        CA_DropGrChunk(c);
    }

    CA_OpenAudio();
    for (int32_t mode : {0, 1, 2, 0})
        CA_LoadSoundSet(mode);
    for (int s = 0; s < SONGCOUNT; s++) {
        EXPECT_GE(CA_LoadAudioChunk(MUSICCHUNK + s), 6u);
        CA_DropAudioChunk(MUSICCHUNK + s);
    }
}
