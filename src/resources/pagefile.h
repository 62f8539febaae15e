// The page file: every wall texture, sprite and digitized sound as numbered pages, read whole into
// memory once at start-up and handed out as pointers until shut-down. Owns the page data, the page
// pointer table and the digitized-sound list built from the last page.
#pragma once

#include <cstdint>

struct digiinfo {
    uint32_t firstpage; // counted from soundstartpage
    uint32_t length;    // full length in bytes
};

extern uint32_t pagecount;
extern uint32_t spritestartpage;
extern uint32_t soundstartpage;
extern uint8_t **pageptrs; // pagecount + 1 entries; the last points just past the page data
extern bool soundinfopadded;
extern char pagefilename[16];  // the page file's name, for messages

// Built by SD_BuildDigiList; allocated with malloc, freed by the sound manager's shut-down.
extern digiinfo *DigiList;
extern int32_t digicount;

void PM_Load();
void PM_Release();
void SD_BuildDigiList();

[[noreturn]] void PM_PageError(const char *routine, int32_t page);

inline uint8_t *PM_GetPage(int32_t page)
{
    if (page < 0 || (uint32_t)page >= pagecount)
        PM_PageError("PM_GetPage", page);
    return pageptrs[page];
}

inline uint32_t PM_GetPageSize(int32_t page)
{
    if (page < 0 || (uint32_t)page >= pagecount)
        PM_PageError("PM_GetPageSize", page);
    return (uint32_t)(pageptrs[page + 1] - pageptrs[page]);
}

inline uint8_t *PM_GetWallPage(int32_t n) { return PM_GetPage(n); }
inline uint8_t *PM_GetSpritePage(int32_t n) { return PM_GetPage((int32_t)spritestartpage + n); }
inline uint8_t *PM_GetSoundPage(int32_t n) { return PM_GetPage((int32_t)soundstartpage + n); }

// Just past the data of the last page: a digitized sound must end at or before it.
inline uint8_t *PM_GetPageDataEnd() { return pageptrs[pagecount]; }
