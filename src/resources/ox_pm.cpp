/*
 * Loads the page file into one zeroed block and builds the list of digitized sounds from its last
 * page. PM_Load reads the header and both tables, works out how many padding bytes are needed,
 * then copies the pages one behind the other and records their addresses in pageptrs.
 * SD_BuildDigiList has to run after it, since it reads the last page and depends on pagecount,
 * soundstartpage and soundinfopadded. PM_Release drops the pages but leaves DigiList, which the
 * next SD_BuildDigiList replaces.
 */
#include "resources/ox_pm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint32_t pagecount;
uint32_t spritestartpage;
uint32_t soundstartpage;
// Holds pagecount + 1 addresses into pagedata; the extra one marks the end of the last page.
uint8_t **pageptrs;
bool soundinfopadded;

digiinfo *DigiList;
int32_t digicount;

static uint8_t *pagedata;

void CA_OpenFailed(const char *name)
{
    ExitProgram("Can't open %s!\n", name);
}

void PM_PageError(const char *routine, int32_t page)
{
    ExitProgram("%s: Tried to access illegal page: %i", routine, page);
}

// Words are stored low byte first; a file that ends too early gives 0.
static uint32_t ReadWord(FILE *file)
{
    uint8_t bytes[2] = {0, 0};
    if (fread(bytes, 1, 2, file) != 2)
        return 0;
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8;
}

void PM_Load()
{
    // Loading again (another data set, a test's next fixture) replaces what the last load held.
    PM_Release();
    char name[16];
    snprintf(name, sizeof name, "vswap.%s", dataExt);
    FILE *file = fopen(name, "rb");
    if (!file)
        CA_OpenFailed(name);

    pagecount = ReadWord(file);
    spritestartpage = ReadWord(file);
    soundstartpage = ReadWord(file);
    const uint32_t count = pagecount;

    // Zeroed, so a file cut short inside its tables reads as sparse pages, never as garbage.
    uint32_t *offsets = (uint32_t *)calloc(count + 1, sizeof *offsets);
    uint16_t *lengths = (uint16_t *)calloc(count + 1, sizeof *lengths);
    if (!offsets || !lengths)
        BK_OUT_OF_MEMORY();
    uint8_t raw[4];
    for (uint32_t i = 0; i < count; i++) {
        if (fread(raw, 1, 4, file) != 4)
            break;
        offsets[i] = (uint32_t)raw[0] | (uint32_t)raw[1] << 8 | (uint32_t)raw[2] << 16 | (uint32_t)raw[3] << 24;
    }
    for (uint32_t i = 0; i < count; i++) {
        if (fread(raw, 1, 2, file) != 2)
            break;
        lengths[i] = (uint16_t)(raw[0] | raw[1] << 8);
    }

    fseek(file, 0, SEEK_END);
    const long end = ftell(file);
    const uint32_t filesize = end < 0 ? 0 : (uint32_t)end;
    // With the file size as an extra entry, the last page gets its size from the next offset like
    // the others.
    offsets[count] = filesize;
    const uint32_t datastart = offsets[0];

    for (uint32_t i = 0; i < count; i++) {
        // Offset 0 marks a sparse page, which has no data in the file.
        if (offsets[i] && (offsets[i] < datastart || offsets[i] >= filesize))
            ExitProgram("Illegal page offset for page %i: %u (filesize: %u)", (int)i, offsets[i], filesize);
    }

    uint32_t alignment = 0;
    // Counts the padding the copy loop will insert to start sprite pages at even positions.
    // Sprites 4096, 4801 and 5500 bytes behind datastart need one byte before the second and,
    // since that shifts the third to 5501, another before the third.
    for (uint32_t i = spritestartpage; i < soundstartpage && i < count; i++) {
        if (offsets[i] && ((offsets[i] - datastart + alignment) & 1))
            alignment++;
    }
    if (count && ((offsets[count - 1] - datastart + alignment) & 1))
        alignment++;

    const uint32_t datasize = filesize - datastart + alignment;
    pagedata = (uint8_t *)calloc(datasize ? datasize : 1, 1);
    pageptrs = (uint8_t **)malloc((count + 1) * sizeof *pageptrs);
    if (!pagedata || !pageptrs)
        BK_OUT_OF_MEMORY();

    uint32_t pos = 0;
    for (uint32_t i = 0; i < count; i++) {
        // Must pick the same pages as the counting above, or datasize would not match what is
        // written.
        const bool aligned = (i >= spritestartpage && i < soundstartpage) || i == count - 1;
        if (aligned && (pos & 1)) {
            if (pos >= datasize)
                ExitProgram("%s: page %i lies beyond the page data (damaged page table)", name, (int)i);
            pagedata[pos++] = 0;
            if (i == count - 1)
                soundinfopadded = true;
        }
        pageptrs[i] = pagedata + pos;
        if (!offsets[i])
            continue;
        uint32_t size;
        // The distance to the next page gives the size; when that page is sparse, the stored
        // length is used instead.
        if (offsets[i + 1]) {
            if (offsets[i + 1] < offsets[i])
                ExitProgram("%s: page %i starts at %u, before page %i at %u (page offsets must not decrease)",
                            name, (int)i + 1, offsets[i + 1], (int)i, offsets[i]);
            size = offsets[i + 1] - offsets[i];
        } else {
            size = lengths[i];
        }
        // Checks both the bytes left in the file and the room left in pagedata before the read.
        if (size > filesize - offsets[i] || size > datasize - pos)
            ExitProgram("%s: page %i (%u bytes at offset %u) runs past the page data (filesize: %u)", name,
                        (int)i, size, offsets[i], filesize);
        fseek(file, (long)offsets[i], SEEK_SET);
        if (fread(pagedata + pos, 1, size, file) != size) {
            // Short reads are not an error of the format; what is missing stays zero.
        }
        pos += size;
    }
    pageptrs[count] = pagedata + pos;
    free(offsets);
    free(lengths);
    fclose(file);
}

// Works before the first load and twice in a row, because free accepts null and the pointers are
// cleared.
void PM_Release()
{
    free(pageptrs);
    free(pagedata);
    pageptrs = nullptr;
    pagedata = nullptr;
    pagecount = 0;
    soundinfopadded = false;
}

// A 4-byte record holds a first page, counted from soundstartpage, and the low 16 bits of the
// length; the upper bits come from the total size of the sound's pages.
void SD_BuildDigiList()
{
    const int32_t infopage = (int32_t)pagecount - 1;
    const uint8_t *info = PM_GetPage(infopage);
    const uint32_t records = (PM_GetPageSize(infopage) & 0xFFFF) / 4;
    digicount = (int32_t)records;
    free(DigiList);
    DigiList = (digiinfo *)malloc((records ? records : 1) * sizeof *DigiList);
    if (!DigiList)
        BK_OUT_OF_MEMORY();

    for (uint32_t i = 0; i < records; i++) {
        const uint8_t *rec = info + 4 * i;
        const uint32_t first = (uint32_t)(rec[0] | rec[1] << 8);
        const uint32_t low = (uint32_t)(rec[2] | rec[3] << 8);
        DigiList[i].firstpage = first;
        // A first page this high ends the list; digicount leaves out this record and those behind
        // it.
        if (first >= pagecount - 1) {
            digicount = (int32_t)i;
            break;
        }
        // A sound runs up to the next record's first page, or up to the info page when there is no
        // next record or it says 0.
        uint32_t endpage = pagecount - 1;
        if (i + 1 < records) {
            const uint32_t next = (uint32_t)(rec[4] | rec[5] << 8);
            if (next) {
                endpage = soundstartpage + next;
                if (endpage > pagecount - 1)
                    endpage = pagecount - 1;
            }
        }
        uint32_t sum = 0;
        for (uint32_t page = soundstartpage + first; page < endpage; page++)
            sum += PM_GetPageSize((int32_t)page);
        // Takes out the padding byte that PM_Load put before the info page.
        if (endpage == pagecount - 1 && soundinfopadded && sum)
            sum--;
        // The total may have crossed a 64K border that the sound does not reach: 0x20010 with low
        // = 0xFF00 drops to 0x10010, and the length becomes 0x1FF00.
        if (sum >= 0x10000 && (sum & 0xFFFF) < low)
            sum -= 0x10000;
        DigiList[i].length = (sum & 0xFFFF0000u) + low;
    }
}
