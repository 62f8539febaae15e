#include "resources/pagefile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fatal.h"
#include "platform/options.h"
#include "resources/datafile.h"

uint32_t pagecount;
uint32_t spritestartpage;
uint32_t soundstartpage;
uint8_t **pageptrs;
bool soundinfopadded;
char pagefilename[16];

digiinfo *DigiList;
int32_t digicount;

static uint8_t *pagedata;

void PM_PageError(const char *routine, int32_t page)
{
    PF_Fatal("%s: Tried to access illegal page: %i", routine, page);
}

// What a load holds while it reads: kept here and let go by PM_Release, so that a damaged file that
// ends the program half-way through the tables leaves nothing behind.
static FILE *pmfile;
static uint32_t *pmoffsets;
static uint16_t *pmlengths;

static constexpr uint32_t HEADERSIZE = 6;
static constexpr uint32_t WALLPAGESIZE = 4096;

static uint32_t Word(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}

void PM_Load()
{
    // Loading again (another data set, a test's next fixture) replaces what the last load held.
    PM_Release();
    snprintf(pagefilename, sizeof pagefilename, "vswap.%s", dataExt);
    const char *name = pagefilename;
    uint32_t filesize = 0;
    pmfile = CA_OpenDataFile(name, &filesize);

    uint8_t header[HEADERSIZE];
    if (filesize < HEADERSIZE)
        PF_Fatal("%s is too short: %u bytes, its header needs %u", name, filesize, HEADERSIZE);
    CA_ReadAt(pmfile, 0, header, HEADERSIZE);
    pagecount = Word(header);
    spritestartpage = Word(header + 2);
    soundstartpage = Word(header + 4);
    const uint32_t count = pagecount;
    if (!count)
        PF_Fatal("%s holds no pages; the last page lists the digitized sounds", name);
    if (spritestartpage > soundstartpage || soundstartpage >= count)
        PF_Fatal("%s: sprites from page %u and sounds from page %u do not fit its %u pages", name, spritestartpage,
                 soundstartpage, count);
    const uint32_t tablesize = HEADERSIZE + 6 * count;
    if (filesize < tablesize)
        PF_Fatal("%s is cut short: the tables of its %u pages need %u bytes, the file holds %u", name, count, tablesize,
                 filesize);

    pmoffsets = (uint32_t *)calloc(count + 1, sizeof *pmoffsets);
    pmlengths = (uint16_t *)calloc(count + 1, sizeof *pmlengths);
    uint8_t *tables = (uint8_t *)malloc(6 * count);
    if (!pmoffsets || !pmlengths || !tables)
        PF_OUT_OF_MEMORY("ox_pm");
    CA_ReadAt(pmfile, HEADERSIZE, tables, 6 * count);
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t *raw = tables + 4 * i;
        pmoffsets[i] = Word(raw) | Word(raw + 2) << 16;
        pmlengths[i] = (uint16_t)Word(tables + 4 * count + 2 * i);
    }
    free(tables);
    uint32_t *offsets = pmoffsets;
    const uint16_t *lengths = pmlengths;
    offsets[count] = filesize;
    const uint32_t datastart = offsets[0];

    for (uint32_t i = 0; i < count; i++) {
        if (offsets[i] && (offsets[i] < datastart || offsets[i] >= filesize))
            PF_Fatal("%s: page %i lies at offset %u, outside the page data (file size %u)", name, (int)i, offsets[i],
                     filesize);
    }

    uint32_t alignment = 0;
    for (uint32_t i = spritestartpage; i < soundstartpage && i < count; i++) {
        if (offsets[i] && ((offsets[i] - datastart + alignment) & 1))
            alignment++;
    }
    if (count && ((offsets[count - 1] - datastart + alignment) & 1))
        alignment++;

    // A sparse wall page points at the data that follows it; the zeroed slack after the last page
    // keeps the 4096 bytes the ray caster reads from it inside the allocation.
    const uint32_t datasize = filesize - datastart + alignment;
    pagedata = (uint8_t *)calloc(datasize + WALLPAGESIZE, 1);
    pageptrs = (uint8_t **)malloc((count + 1) * sizeof *pageptrs);
    if (!pagedata || !pageptrs)
        PF_OUT_OF_MEMORY("ox_pm");

    uint32_t pos = 0;
    for (uint32_t i = 0; i < count; i++) {
        const bool aligned = (i >= spritestartpage && i < soundstartpage) || i == count - 1;
        if (aligned && (pos & 1)) {
            if (pos >= datasize)
                PF_Fatal("%s: page %i lies beyond the page data (damaged page table)", name, (int)i);
            pagedata[pos++] = 0;
            if (i == count - 1)
                soundinfopadded = true;
        }
        pageptrs[i] = pagedata + pos;
        if (!offsets[i])
            continue;
        uint32_t size;
        if (offsets[i + 1]) {
            if (offsets[i + 1] < offsets[i])
                PF_Fatal("%s: page %i starts at %u, before page %i at %u (page offsets must not decrease)", name,
                         (int)i + 1, offsets[i + 1], (int)i, offsets[i]);
            size = offsets[i + 1] - offsets[i];
        } else {
            size = lengths[i];
        }
        if (size > filesize - offsets[i] || size > datasize - pos)
            PF_Fatal("%s: page %i (%u bytes at offset %u) runs past the page data (file size %u)", name, (int)i, size,
                     offsets[i], filesize);
        if (i < spritestartpage && size < WALLPAGESIZE)
            PF_Fatal("%s: wall page %i holds %u bytes, a wall page needs %u", name, (int)i, size, WALLPAGESIZE);
        CA_ReadAt(pmfile, offsets[i], pagedata + pos, size);
        pos += size;
    }
    pageptrs[count] = pagedata + pos;
    fclose(pmfile);
    pmfile = nullptr;
    free(pmoffsets);
    free(pmlengths);
    pmoffsets = nullptr;
    pmlengths = nullptr;
}

void PM_Release()
{
    if (pmfile)
        fclose(pmfile);
    pmfile = nullptr;
    free(pmoffsets);
    free(pmlengths);
    pmoffsets = nullptr;
    pmlengths = nullptr;
    free(pageptrs);
    free(pagedata);
    pageptrs = nullptr;
    pagedata = nullptr;
    pagecount = 0;
    soundinfopadded = false;
}

void SD_BuildDigiList()
{
    const int32_t infopage = (int32_t)pagecount - 1;
    const uint8_t *info = PM_GetPage(infopage);
    const uint32_t records = (PM_GetPageSize(infopage) & 0xFFFF) / 4;
    digicount = (int32_t)records;
    free(DigiList);
    DigiList = (digiinfo *)malloc((records ? records : 1) * sizeof *DigiList);
    if (!DigiList)
        PF_OUT_OF_MEMORY("ox_pm");

    for (uint32_t i = 0; i < records; i++) {
        const uint8_t *rec = info + 4 * i;
        const uint32_t first = (uint32_t)(rec[0] | rec[1] << 8);
        const uint32_t low = (uint32_t)(rec[2] | rec[3] << 8);
        DigiList[i].firstpage = first;
        if (first >= pagecount - 1) {
            digicount = (int32_t)i;
            break;
        }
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
        if (endpage == pagecount - 1 && soundinfopadded && sum)
            sum--;
        if (sum >= 0x10000 && (sum & 0xFFFF) < low)
            sum -= 0x10000;
        DigiList[i].length = (sum & 0xFFFF0000u) + low;
    }
}
