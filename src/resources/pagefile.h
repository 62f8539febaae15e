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

// A page table as PM_ParseTable found it: where each page lies in the file and where PM_Load puts
// it in the page data, which holds the pages back to back with an alignment byte in front of every
// sprite page, and of the sound-info page, that would start at an odd place.
struct pm_page {
    uint32_t offset; // in the file; 0 for a sparse page, which holds no bytes
    uint32_t size;   // bytes it holds in the file
    uint32_t pos;    // where it starts in the page data
};

struct pm_table {
    uint32_t count, spritestart, soundstart;
    uint32_t datasize;    // what the page data needs, alignment bytes included
    bool soundinfopadded; // an alignment byte stands in front of the sound-info page
    pm_page *pages;       // count + 1 entries; the last holds only pos, just past the page data
};

// Checks the header and tables of the page file `name` of filesize bytes, whose first bytes are
// in `bytes` (the header, and the tables as far as the file holds them), as the program loads
// it: PM_Load and every reader of the forge go through here, so all of them take the same files
// and name the same page. Returns null and fills `table` (let go with PM_FreeTable) when the
// table is sound; otherwise the message of the first fault, which PM_Load ends the program with
// (in a buffer that the next call reuses), `table` then holding only the header's numbers.
const char *PM_ParseTable(const char *name, const uint8_t *bytes, uint32_t filesize, pm_table *table);
void PM_FreeTable(pm_table *table);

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
