/*
 * Loads the page file in two steps, first checking its tables and then copying the data.
 * PM_ParseTable works on the table bytes and the file size alone; it fills a pm_table with each
 * page's place in the file and in memory, or returns a fault text. PM_Load feeds it, copies the
 * header numbers into the globals, ends the program on a fault and otherwise fills pagedata page
 * by page. SD_BuildDigiList derives the sound list from the last page, so it needs a finished
 * load.
 */
#include "resources/pagefile.h"

#include <algorithm>
#include <cstdarg>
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
static uint8_t *pmtables;
static pm_table pmtable;

// Three words: the page count, the first sprite page and the first sound page.
static constexpr uint32_t HEADERSIZE = 6;
static constexpr uint32_t WALLPAGESIZE = 4096;

static uint32_t Word(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}

// Formats into one static buffer, so a text lasts until the next call and must not be freed. The
// attribute lets the compiler check the arguments against the format.
static const char *Fault(const char *format, ...) __attribute__((format(printf, 1, 2)));
static const char *Fault(const char *format, ...)
{
    static char message[260];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    return message;
}

// Lets go of what the parse built before it found `fault`: the header's numbers stay.
static const char *Refuse(pm_table *table, const char *fault)
{
    free(table->pages);
    *table = {table->count, table->spritestart, table->soundstart, 0, false, nullptr};
    return fault;
}

// Returns null on success; the caller then owns table->pages and frees it with PM_FreeTable.
// `bytes` has to hold the header and tables as far as the file does, since the reads are checked
// against filesize. After a fault pages is null, while header numbers already read remain.
const char *PM_ParseTable(const char *name, const uint8_t *bytes, uint32_t filesize, pm_table *table)
{
    *table = {};
    if (filesize < HEADERSIZE)
        return Fault("%s is too short: %u bytes, its header needs %u", name, filesize, HEADERSIZE);
    const uint32_t count = table->count = Word(bytes);
    const uint32_t spritestart = table->spritestart = Word(bytes + 2);
    const uint32_t soundstart = table->soundstart = Word(bytes + 4);
    if (!count)
        return Fault("%s holds no pages; the last page lists the digitized sounds", name);
    // Equal starts mean there are no sprites. soundstart has to be below count, so the last page
    // is neither a wall nor a sprite.
    if (spritestart > soundstart || soundstart >= count)
        return Fault("%s: sprites from page %u and sounds from page %u do not fit its %u pages", name, spritestart,
                     soundstart, count);
    // Each page takes 4 bytes of offset and 2 of length; a count read from one word keeps this at
    // 393216 or less, so it cannot overflow.
    const uint32_t tablesize = HEADERSIZE + 6 * count;
    if (filesize < tablesize)
        return Fault("%s is cut short: the tables of its %u pages need %u bytes, the file holds %u", name, count,
                     tablesize, filesize);

    // The offset after the last page's is the end of the file.
    const uint8_t *offsets = bytes + HEADERSIZE, *lengths = offsets + 4 * count;
    auto offset = [&](uint32_t i) { return i < count ? Word(offsets + 4 * i) | Word(offsets + 4 * i + 2) << 16 : filesize; };
    const uint32_t datastart = offset(0);
    for (uint32_t i = 0; i < count; i++) {
        if (offset(i) && (offset(i) < datastart || offset(i) >= filesize))
            return Fault("Illegal page offset for page %i: %u (filesize: %u)\n%s: the page lies outside the page data",
                         (int)i, offset(i), filesize, name);
    }

    // Dry run of the padding: a sprite that would land on an odd position moves up one byte, and
    // so does what follows. A sprite 4801 bytes behind datastart, with no padding before it, goes
    // to 4802.
    uint32_t alignment = 0;
    for (uint32_t i = spritestart; i < soundstart && i < count; i++) {
        if (offset(i) && ((offset(i) - datastart + alignment) & 1))
            alignment++;
    }
    // The page at the end is aligned as well, whether or not a sprite comes before it.
    if ((offset(count - 1) - datastart + alignment) & 1)
        alignment++;
    const uint32_t datasize = table->datasize = filesize - datastart + alignment;

    // One entry more than there are pages, for the position where the data ends.
    pm_page *pages = table->pages = (pm_page *)calloc(count + 1, sizeof *pages);
    if (!pages)
        PF_OUT_OF_MEMORY("ox_pm");
    uint32_t pos = 0;
    for (uint32_t i = 0; i < count; i++) {
        // Has to choose the pages that the dry run chose, so that pos stays within datasize.
        const bool aligned = (i >= spritestart && i < soundstart) || i == count - 1;
        if (aligned && (pos & 1)) {
            if (pos >= datasize)
                return Refuse(table, Fault("%s: page %i lies beyond the page data (damaged page table)", name, (int)i));
            pos++;
            // SD_BuildDigiList needs to know of this byte, because it lies between the sound data
            // and the info page.
            if (i == count - 1)
                table->soundinfopadded = true;
        }
        // Set before the sparse test, so a sparse page has size 0 and the position where the data
        // after it may begin.
        pages[i] = {offset(i), 0, pos};
        if (!offset(i))
            continue;
        uint32_t size;
        // Offsets 1000 and 1705 give a size of 705. A sparse neighbour has no offset to measure
        // against, so the length table steps in.
        if (offset(i + 1)) {
            if (offset(i + 1) < offset(i))
                return Refuse(table, Fault("%s: page %i starts at %u, before page %i at %u (page offsets must not decrease)",
                                           name, (int)i + 1, offset(i + 1), (int)i, offset(i)));
            size = offset(i + 1) - offset(i);
        } else {
            size = Word(lengths + 2 * i);
        }
        // offset(i) is below filesize and pos at most datasize, so neither subtraction wraps.
        if (size > filesize - offset(i) || size > datasize - pos)
            return Refuse(table, Fault("%s: page %i (%u bytes at offset %u) runs past the page data (file size %u)",
                                       name, (int)i, size, offset(i), filesize));
        // Sparse wall pages have left the loop body by now; this holds for stored ones.
        if (i < spritestart && size < WALLPAGESIZE)
            return Refuse(table, Fault("%s: wall page %i holds %u bytes, a wall page needs %u", name, (int)i, size,
                                       WALLPAGESIZE));
        pages[i].size = size;
        pos += size;
    }
    pages[count].pos = pos;
    return nullptr;
}

void PM_FreeTable(pm_table *table)
{
    free(table->pages);
    *table = {};
}

void PM_Load()
{
    // Loading again (another data set, a test's next fixture) replaces what the last load held.
    PM_Release();
    snprintf(pagefilename, sizeof pagefilename, "vswap.%s", dataExt);
    const char *name = pagefilename;
    uint32_t filesize = 0;
    pmfile = CA_OpenDataFile(name, &filesize);

    // The header says how long the tables behind it are; the parse checks the one and the other.
    uint8_t header[HEADERSIZE];
    // A file shorter than the header reads as zeros here, and PM_ParseTable reports it from
    // filesize.
    CA_ReadAt(pmfile, 0, header, HEADERSIZE);
    // Limited to the file's size, so a damaged count cannot ask for more than there is; the parse
    // then finds the tables cut short.
    const uint32_t tablesize = std::min(filesize, HEADERSIZE + 6 * Word(header));
    pmtables = (uint8_t *)malloc(tablesize ? tablesize : 1);
    if (!pmtables)
        PF_OUT_OF_MEMORY("ox_pm");
    CA_ReadAt(pmfile, 0, pmtables, tablesize);
    const char *fault = PM_ParseTable(name, pmtables, filesize, &pmtable);
    // These are set before the fault is acted on, so they hold the header's numbers even when the
    // load fails.
    pagecount = pmtable.count;
    spritestartpage = pmtable.spritestart;
    soundstartpage = pmtable.soundstart;
    if (fault)
        PF_Fatal("%s", fault);
    const uint32_t count = pagecount;

    // A sparse wall page points at the data that follows it; the zeroed slack after the last page
    // keeps the 4096 bytes the ray caster reads from it inside the allocation.
    pagedata = (uint8_t *)calloc(pmtable.datasize + WALLPAGESIZE, 1);
    pageptrs = (uint8_t **)malloc((count + 1) * sizeof *pageptrs);
    if (!pagedata || !pageptrs)
        PF_OUT_OF_MEMORY("ox_pm");
    // Includes entry count, whose pointer marks the end of the last page.
    for (uint32_t i = 0; i <= count; i++)
        pageptrs[i] = pagedata + pmtable.pages[i].pos;
    for (uint32_t i = 0; i < count; i++) {
        const pm_page &page = pmtable.pages[i];
        // Sparse pages are skipped, and padding bytes keep the zero that calloc gave them.
        if (page.offset)
            CA_ReadAt(pmfile, page.offset, pagedata + page.pos, page.size);
    }
    soundinfopadded = pmtable.soundinfopadded;
    fclose(pmfile);
    // Cleared at once, since PM_Release would otherwise close the file a second time.
    pmfile = nullptr;
    free(pmtables);
    pmtables = nullptr;
    PM_FreeTable(&pmtable);
}

// May run at any point of a load, because whatever is not held is null. DigiList is left alone.
void PM_Release()
{
    if (pmfile)
        fclose(pmfile);
    pmfile = nullptr;
    free(pmtables);
    pmtables = nullptr;
    PM_FreeTable(&pmtable);
    free(pageptrs);
    free(pagedata);
    pageptrs = nullptr;
    pagedata = nullptr;
    pagecount = 0;
    soundinfopadded = false;
}

// A record's two words are the first page, relative to soundstartpage, and the low half of the
// length. The upper half has no room in the record and is worked out from the page sizes.
void SD_BuildDigiList()
{
    const int32_t infopage = (int32_t)pagecount - 1;
    const uint8_t *info = PM_GetPage(infopage);
    // Only whole records count: a page of 10 bytes gives 2.
    const uint32_t records = (PM_GetPageSize(infopage) & 0xFFFF) / 4;
    digicount = (int32_t)records;
    free(DigiList);
    // Asks for at least one entry, because malloc(0) may return null and would pass for a lack of
    // memory.
    DigiList = (digiinfo *)malloc((records ? records : 1) * sizeof *DigiList);
    if (!DigiList)
        PF_OUT_OF_MEMORY("ox_pm");

    for (uint32_t i = 0; i < records; i++) {
        const uint8_t *rec = info + 4 * i;
        const uint32_t first = (uint32_t)(rec[0] | rec[1] << 8);
        const uint32_t low = (uint32_t)(rec[2] | rec[3] << 8);
        DigiList[i].firstpage = first;
        // With 600 pages, a first page of 599 or more ends the list, and digicount becomes the
        // number of records before it.
        if (first >= pagecount - 1) {
            digicount = (int32_t)i;
            break;
        }
        uint32_t endpage = pagecount - 1;
        if (i + 1 < records) {
            const uint32_t next = (uint32_t)(rec[4] | rec[5] << 8);
            if (next) {
                // Capped below, so that the info page is not added up as sound data.
                endpage = soundstartpage + next;
                if (endpage > pagecount - 1)
                    endpage = pagecount - 1;
            }
        }
        uint32_t sum = 0;
        for (uint32_t page = soundstartpage + first; page < endpage; page++)
            sum += PM_GetPageSize((int32_t)page);
        // A sum of 0 is left alone, as taking one off would wrap.
        if (endpage == pagecount - 1 && soundinfopadded && sum)
            sum--;
        // With 70000 bytes of pages and low = 4000, the remainder 4464 is large enough and the
        // length is 65536 + 4000 = 69536. With 131100 and low = 65000, the remainder is only 28,
        // so one 65536 comes off and the length is 130536.
        if (sum >= 0x10000 && (sum & 0xFFFF) < low)
            sum -= 0x10000;
        DigiList[i].length = (sum & 0xFFFF0000u) + low;
    }
}
